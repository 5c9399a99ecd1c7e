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
