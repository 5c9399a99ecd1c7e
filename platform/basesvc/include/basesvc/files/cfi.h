// The file-specification service: the file-type registry (a file's type
// from its name, a type's name and extension), splitting a specification,
// and the system's temporary directory.
#pragma once

// File types of the registry. A type given by a name pattern, and a name
// without a known extension, are type 0.
inline constexpr int CFI_UNKNOWN_FILE_TYPE = 0;
inline constexpr int CFI_PATTERN_FILE_TYPE = 0;
inline constexpr int CFI_PART_FILE_TYPE = 2;
inline constexpr int CFI_PROGRAM_FILE_TYPE = 6; // programs of the application's language
inline constexpr int CFI_USER_TOOL_FILE_TYPE = 18;
inline constexpr int CFI_MENU_FILE_TYPE = 63;
inline constexpr int CFI_CDF_FILE_TYPE = 66; // colour definition files
inline constexpr int CFI_LISTING_FILE_TYPE = 79;
inline constexpr int CFI_ALL_FILES_TYPE = 80; // a filter of every file; no extension
inline constexpr int CFI_DIRECTORY_TYPE = 100; // asks a directory walk for directories
inline constexpr int CFI_DIALOG_FILE_TYPE = 101;
inline constexpr int CFI_MACRO_FILE_TYPE = 108;
inline constexpr int CFI_TOOLBAR_FILE_TYPE = 111;
inline constexpr int CFI_SHARED_LIBRARY_FILE_TYPE = 115; // user-function programs
inline constexpr int CFI_HTML_FILE_TYPE = 132;
inline constexpr int CFI_KNOWLEDGE_FILE_TYPE = 140;
inline constexpr int CFI_BITMAP_FILE_TYPE = 147;
inline constexpr int CFI_BITMAP_ARCHIVE_FILE_TYPE = 148;
inline constexpr int CFI_JPEG_FILE_TYPE = 162;
inline constexpr int CFI_PNG_FILE_TYPE = 163;
inline constexpr int CFI_TIFF_FILE_TYPE = 164;
inline constexpr int CFI_GIF_FILE_TYPE = 165;
inline constexpr int CFI_XPM_FILE_TYPE = 166;
inline constexpr int CFI_METAFILE_TYPE = 167;
inline constexpr int CFI_ARCHIVE_FILE_TYPE = 178; // user-function programs
inline constexpr int CFI_CLASS_FILE_TYPE = 179;   // user-function programs
inline constexpr int CFI_MTX_TYPE = 194;          // profile and role files
inline constexpr int CFI_RWS_TYPE = 195;          // registry workspace files
inline constexpr int CFI_JOURNAL_FILE_TYPE = 200;
inline constexpr int CFI_SYSTEM_LOG_FILE_TYPE = 201;
inline constexpr int CFI_MACRO_LIST_FILE_TYPE = 202;
inline constexpr int CFI_POINT_FILE_TYPE = 203;

// The type of a file by the extension of its name (the text after the
// last dot of its last component, compared ignoring case);
// CFI_UNKNOWN_FILE_TYPE for a name without a known one or a null name.
int CFI_get_file_type(const char *path);
// The extension of a type, with its dot (".men"); null for a type without one.
const char *CFI_ask_type_extension(int type);

// The registry's descriptive name and extension (without its dot, "" for
// none) of a type; null for a type the registry does not hold.
const char *FTR_ask_type_name(int type);
const char *FTR_ask_type_extension(int type);
// The type registered for an extension (without its dot, compared without
// case); 0 when none.
int FTR_ask_type_of_extension(const char *extension);

// The temporary directory (TMPDIR, else /tmp) when it is an existing
// directory, else null. The text stays the service's.
const char *CFI_ask_temporary_directory();

// Splits a file specification into its directory (up to and with the last
// "/" or "\", "" when none) and file name; 0, or an error code that
// ERROR_decode words. Control characters are refused.
inline constexpr int CFI_ERR_BAD_CHARACTER = 1950001;
inline constexpr int CFI_ERR_TOO_LONG = 1950002;
int CFI_parse_spec(const char *spec, char *directory, int directory_size, char *file, int file_size);

// ---- A file's state on disk ----
// Expands environment references ("${NAME}", "$NAME") in a file name into
// `expanded` (`size` characters): 0, or 1 when a variable is not set or
// the result does not fit.
int CFI_expand_filename(const char *name, char *expanded, int size);
// Answers of CFI_ask_file_exist.
inline constexpr int CFI_FILE_EXISTS = 0;
inline constexpr int CFI_FILE_MISSING = 1;
// Whether a name stands for something on disk (links followed): 0 it
// does, 1 it does not, -1 when it cannot be told (a bad name, a directory
// on the way that cannot be searched; errno says why).
int CFI_ask_file_exist(const char *path);
// What an existing name stands for: 0 with CFI_DIRECTORY_TYPE for a
// directory, the type by extension for a regular file, -1 for anything
// else (a pipe, a device node) and for a name that cannot be asked (errno
// then says why; it is left as it was for a name that stands for something
// else).
int CFI_ask_file_type(const char *path, int *type);
// The directory a file name lies in ("." for a bare name), into
// `directory` (`size` characters): 0, or 1 when it does not fit or the
// name is bad.
int CFI_ask_directory(const char *path, char *directory, int size);
// Whether the running user may write the file or directory: 0 yes, 1 no,
// -1 when it cannot be asked (errno says why).
int CFI_query_file_permissions(const char *path);
