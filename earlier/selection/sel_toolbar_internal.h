// What the earlier toolbar's files share: its combo boxes, the layers-edited
// flag, the refresh the persistent context asked for, the toggles of the
// "Disable toolbar items" dialog and the reset rule on button 2091.
#pragma once
#include <cstdint>
#include <vector>

#include <kvui/sel_earlier.h>

struct TBR_combobox_s;

namespace kvui::earlier_selection {

// The registered boxes (null before registration).
TBR_combobox_s *type_box();
TBR_combobox_s *layer_box();
TBR_combobox_s *category_box();
TBR_combobox_s *name_box();

bool layers_edited();
// The layers the layer box offers after "All": the selectable layers of the
// root part that hold objects, and the work layer even when empty.
std::vector<int> offered_layers(std::uint32_t root);
// Whether the toolbar is to look at the persistent context again, and
// that request cleared.
bool take_refresh_pending();
bool in_class_selection();

// Button 2091 available exactly when some filter-changed bit is set.
void apply_reset_rule(KVUI_selection_s *context);

// The toggles of the "Disable toolbar items" dialog.
enum debug_toggle_t { DEBUG_NAME_BOX, DEBUG_FILTERING, DEBUG_SELECTION, DEBUG_ALL, DEBUG_TOGGLES };
void set_debug_toggle(int toggle, bool on);
bool debug_toggle(int toggle);

} // namespace kvui::earlier_selection
