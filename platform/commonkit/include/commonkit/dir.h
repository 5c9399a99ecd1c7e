// Walking the directories of a search path and their files of one type,
// and the per-user application folder.
#pragma once

// A callback answers non-zero to end the walk.
using DIR_callback_fn_t = int (*)(const char *path, void *data);

// `search_path` is "$VARIABLE": the variable's directories, separated by
// ':'. Each existing directory is given to `directory_fn`; with a file type
// other than CFI_DIRECTORY_TYPE, each regular file of that type in it (in
// name order) to `file_fn`. `flag` is accepted for the callers' sake and
// changes nothing here. Answers non-zero when a callback ended the walk.
int DIR_walk_directory(const char *search_path, int file_type, bool flag, DIR_callback_fn_t directory_fn,
                       DIR_callback_fn_t file_fn, void *data);
// The user's own folder of the application ($XDG_CONFIG_HOME/kvui, else
// ~/.config/kvui), made when missing; null when there is none.
const char *DIR_ask_velk_application_folder();
