// Directory services of the common utilities: walking the directories of a
// search path and the files of one kind in them, and the per-user folder
// where the applications keep the user's files.
#pragma once

// The type that asks a walk for the directories themselves.
inline constexpr int DIR_WALK_DIRECTORIES = 100;

// Called with a directory or a file path; a non-zero answer ends the walk.
using DIR_walk_fn_t = int (*)(const char *path, void *data);

// Walks the directories that `search_path` names: environment references
// in it are expanded, and the result is a list of directories separated by
// ':'. With `type` DIR_WALK_DIRECTORIES `directory_fn` is called once per
// existing directory, in the list's order; with a file type, `file_fn` is
// called once per regular file of that type (by its extension) in each
// directory, in name order. `recurse` is kept for callers that pass it:
// sub-directories are never walked. Answers how many calls were made.
int DIR_walk_directory(const char *search_path, int type, bool recurse, DIR_walk_fn_t directory_fn,
                       DIR_walk_fn_t file_fn, void *data);

// The per-user application folder ("kvui" in XDG_CONFIG_HOME, else in
// ~/.config), made when missing; null when there is none. The text stays
// the service's.
const char *DIR_ask_velk_application_folder();
