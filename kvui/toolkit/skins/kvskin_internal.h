// The skins' own names.
#pragma once
#include <kvui/kvskin.h>

// Declared for the skins' own files. kvskin.cpp forwards each of these to the windowing layer's
// skin table.
bool KVSKIN__ask_skin_list(int *count, char ***ids);
bool KVSKIN__ask_skin_info(char *id, char **title, char **author, char **version);
const char *KVSKIN__ask_cur_skin();
const char *KVSKIN__set_cur_skin(char *id);
