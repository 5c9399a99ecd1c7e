// Directory listings by pattern, and file specifications joined and split
// by file type.
#pragma once

// The file name of a specification without its directory ('/' or '\'
// ends a directory) into `name` (`size` characters): 0, or CFI_ERR_TOO_LONG
// (basesvc/files/cfi.h) when it does not fit. `type` names the kind of
// file (kept for callers).
int CFI_split_filespec(const char *spec, int type, char *name, int size);
// A directory joined with a file stem and the extension of `type` ("*" as
// the stem makes a pattern of every file of that type) into `out` (`size`
// characters): 0, or CFI_ERR_TOO_LONG when it does not fit.
int CFI_merge_filespec(const char *directory, const char *stem, int type, char *out, int size);

// Opens a listing of the regular files that match a pattern (a directory,
// then a file name in which '*' stands for any text): a unit for
// CFI_read_next_directory_entry and fm1161, closed with fm1400, or a
// negative file-manager status (FM_ERR_OPEN when the directory cannot be
// read). The files come in the order of their names.
int fm1060(const char *pattern);
// The next entry of a listing: 0 with its name (without the directory) in
// `name`, CFI_LISTING_END after the last one, or a negative file-manager
// status.
inline constexpr int CFI_LISTING_END = 1;
int CFI_read_next_directory_entry(int unit, char *name, int size);
// The full name (directory and name) of the entry a listing gave last into
// `out` (`size` characters): FM_OK, FM_ERR_UNIT, or FM_ERR_NAME when there
// is none or it does not fit.
int fm1161(int unit, char *out, int size);
