// What the custom menus ask of the menubar.
#pragma once
#include <string>
#include <vector>

#include <kvui/qjexit.h>

namespace kvui::app {

// Whether a user or standard button of the main menubar has the name.
bool menubar_has_button_name(const char *name);
// Adds the checked items as legacy buttons of the main menubar.
void add_custom_menu(const QJ_UI_menubar_item_s *items, int count);
// The labels of the custom menus added, each item as "<type>:<name>".
const std::vector<std::vector<std::string>> &custom_menus();

} // namespace kvui::app
