// Stands for the Detailed Filtering and attribute-filter dialogs' toggles
// until those dialogs are built: the toolbar's toggles open nothing, and
// closing sets the toggle off as the dialogs will.
#include <kvui/mb.h>
#include <kvui/sel_ui.h>

void SEL_open_detailed_filtering_dialog() {}
void SEL_close_detailed_filtering_dialog() { MB_main_set_toggle_state(SEL_BUTTON_DETAILED_FILTERING, false); }
void SEL_open_attribute_filter_dialog() {}
void SEL_close_attribute_filter_dialog() { MB_main_set_toggle_state(SEL_BUTTON_ATTRIBUTE, false); }
// No attribute filter is kept yet: there is nothing to clear or grey.
void SEL_set_attribute_filter_reset(bool) {}
void SEL_set_attribute_filter_sensitivity(bool) {}
