// Least forms of the pop-up menus until they are built: no dynamic pop-up
// choice can be played yet.
#include <kvui/dyn_pop.h>

bool DYN_POP_macro_playback_action(DYN_POP_manager_list_s *, DYN_POP_item_type_t, int, int) {
  return false;
}
