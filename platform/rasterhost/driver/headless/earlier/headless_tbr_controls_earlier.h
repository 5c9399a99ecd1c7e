// The controls on the earlier release's native toolbars in the headless
// windowing layer: what each toolbar item of a combo box or an option menu
// shows, as the library sent it.
#pragma once
#include <string>
#include <vector>

void HL_install_tbr_controls_earlier();
void HL_reset_tbr_controls_earlier();

struct HL_earlier_control_item_s {
  std::string file;    // of the toolbar that holds it
  std::string table;   // the table the library sends its changes through
  std::vector<std::string> entries;
  int selected = -1;
  std::string text;    // an editable box's text
};
// What the item shows; false when the layer never made it.
bool HL_ask_earlier_control_item(const void *item, HL_earlier_control_item_s *out);
// How often the manager was asked to refresh.
int HL_earlier_tbr_manager_refreshes();
// "TBR_MANAGER" slots 2 and 3.
void HL__tbr_manager_refresh();
void HL__tbr_manager_create_item(const char *file, void *toolbar, void *item);
