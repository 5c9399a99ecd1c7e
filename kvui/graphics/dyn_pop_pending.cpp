// Stands in for the pop-up menus of the graphics-window interaction until they are built: no menu is shown.
#include <kvui/dyn_pop.h>

bool DYN_POP_show_menu(void *, int, int, DYN_POP_manager_list_s *, bool) { return false; }
