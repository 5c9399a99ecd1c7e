// Stands in for the window layout interface until it is built: the main window is never being moved.
#include <kvui/mt_init.h>

bool LAYUI_is_moving_main_window() { return false; }
