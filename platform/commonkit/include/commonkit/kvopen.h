// Walking the site's custom directories and the files that match a pattern.
#pragma once

// The custom directories are listed in KVOPEN_CUSTOM_DIRS, separated by ':'.
inline constexpr const char *KVOPEN_CUSTOM_DIRS_VARIABLE = "KVOPEN_CUSTOM_DIRS";

using KVOPEN_directory_fn_t = void (*)(const char *directory, void *data);
// Calls `fn` for every existing sub-directory `name` of the custom
// directories, in their order; answers how many it found.
int KVOPEN_process_sub_directory(const char *name, KVOPEN_directory_fn_t fn, void *data);
// Calls `fn` for every regular file matching `pattern` (a directory, then a
// name pattern with '*' and '?'), in name order; answers how many.
int KVOPEN_walk_directory(const char *pattern, KVOPEN_directory_fn_t fn, void *data);

// ---- Finding and loading the site's shared libraries ----
#include <string>

// The sub-directories of the custom directories that hold start-up code
// and applications' files.
inline constexpr const char *KVOPEN_STARTUP_SUB_DIRECTORY = "startup";
inline constexpr const char *KVOPEN_APPLICATION_SUB_DIRECTORY = "application";
// Tags of the system-log lines that each load writes.
inline constexpr const char *KVOPEN_LOADED_LIBRARY_TAG = "KVOPEN_LOADED_LIBRARY";
inline constexpr const char *KVOPEN_LOAD_FAILED_TAG = "KVOPEN_LIBRARY_LOAD_FAILED";

// The extensions (with their dot) of the modules this platform loads; the
// count.
int KVOPEN_get_loadable_module_extensions(const char *const **extensions);
// The platform's native shared-library extension, without its dot ("so").
const char *KVOPEN_get_native_shared_library_ext();
// The directory `sub` of `base`.
std::string KVOPEN_merge_sub_directory(const char *base, const char *sub);
// Looks a file of the type up in the directory: the name as given, or with
// the type's extension added when it lacks it (any type: -1). Only a plain
// name (no directory part, not "." or "..") is looked up; true and the
// path when a regular file is found.
bool KVOPEN_find_file_in_dir(const char *directory, const char *name, int type, std::string *path);
// Looks a file of the type up (as KVOPEN_find_file_in_dir does) in the
// sub-directory `sub` of each custom directory, in their order: true and
// the path of the first found.
bool KVOPEN_find_file(const char *sub, const char *name, int type, std::string *path);
// Looks a shared library up, by its name or with the native extension
// added, in the "application" sub-directories of the custom directories
// that are absolute (others are passed over and logged).
bool KVOPEN_find_shared_library(const char *name, std::string *path);
// Loads the library at an absolute path and runs its entry; each load and
// each failure is logged with its tag. A relative path, a file that is not
// regular, a library that does not load or lacks the entry fails.
using KVOPEN_entry_fn_t = int (*)(const char *file_spec, int *response);
bool KVOPEN_load_library(const char *path, const char *entry);
// Whether a name is plain: no directory part and not "." or "..".
bool KVOPEN_is_plain_name(const char *name);
