// The file-specification service: a file's type from its name, and the
// system's temporary directory.
#pragma once

// File types by name.
inline constexpr int CFI_UNKNOWN_FILE_TYPE = 0;
inline constexpr int CFI_PART_FILE_TYPE = 2;
inline constexpr int CFI_PROGRAM_FILE_TYPE = 6;    // programs of the application's language
inline constexpr int CFI_USER_TOOL_FILE_TYPE = 18;
inline constexpr int CFI_MENU_FILE_TYPE = 63;
inline constexpr int CFI_TOOLBAR_FILE_TYPE = 64;
inline constexpr int CFI_MACRO_FILE_TYPE = 70;
inline constexpr int CFI_TEXT_FILE_TYPE = 80;
inline constexpr int CFI_SHARED_LIBRARY_FILE_TYPE = 115;
inline constexpr int CFI_DIRECTORY_TYPE = 100; // asks a directory walk for directories
inline constexpr int CFI_MTX_TYPE = 194;       // profile and role files
inline constexpr int CFI_RWS_TYPE = 195;       // registry workspace files

// The type of a file by its extension (compared ignoring case);
// CFI_UNKNOWN_FILE_TYPE for a name without a known one or a null name.
int CFI_get_file_type(const char *path);
// The extension of a type, with its dot (".men"); null for a type without one.
const char *CFI_ask_type_extension(int type);
// The temporary directory (TMPDIR, else /tmp) when it is an existing
// directory, else null. The text stays the service's.
const char *CFI_ask_temporary_directory();

// Splits a file specification into its directory (up to and with the last
// "/" or "\", "" when none) and file name; 0, or an error code that
// ERROR_decode words. Control characters are refused.
inline constexpr int CFI_ERR_BAD_CHARACTER = 1950001;
inline constexpr int CFI_ERR_TOO_LONG = 1950002;
int CFI_parse_spec(const char *spec, char *directory, int directory_size, char *file, int file_size);
