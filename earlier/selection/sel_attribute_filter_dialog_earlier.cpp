// The earlier release has no persistent attribute dialog: the toolbar's
// user-attribute toggle opens nothing and goes off again when closed.
#include <kvui/mb.h>
#include <kvui/sel_ui.h>

void SEL_open_attribute_filter_dialog() {}
void SEL_close_attribute_filter_dialog() { MB_main_set_toggle_state(SEL_BUTTON_ATTRIBUTE, false); }
void SEL_set_attribute_filter_sensitivity(bool) {}
