// Stands for the selection toolbar's state object until it is built: there
// is no state object yet, so entering and leaving states changes nothing.
#include <kvui/sel_ui.h>

STATE_MGR_obj_s *SEL_ask_toolbar_state_obj() { return nullptr; }
void SEL_refresh_toolbar_states() {}
void SEL_set_class_dialog_state(bool) {}
