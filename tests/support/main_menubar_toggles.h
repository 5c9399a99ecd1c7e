// A main menubar that code builds with one menu of toggle buttons of the
// given ids, as the selection toolbar's mode buttons and the listing
// window's toggle stand on the session's main menubar.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "kvui/menus/menus_internal.h"
#include <kvui/mb.h>

inline MB_menubar_data_s *make_main_menubar_toggles(std::initializer_list<int> ids) {
  constexpr int MENU_ID = MB_LAST_BUTTON_ID - 1;
  std::vector<std::string> names;
  for (const int id : ids)
    names.push_back("TEST_TOGGLE_" + std::to_string(id));
  std::vector<MB_button_definition_s> toggles;
  for (std::size_t i = 0; i < names.size(); ++i)
    toggles.push_back({std::data(ids)[i], MB_TYPE_TOGGLE, names[i].c_str(), names[i].c_str(),
                       nullptr, nullptr, nullptr, nullptr, 0});
  toggles.push_back({});
  const MB_button_definition_s top[] = {
      {MENU_ID, MB_TYPE_CASCADE, "TEST_TOGGLES", "Toggles", nullptr, nullptr, toggles.data(),
       nullptr, 0},
      {}};
  MB_menubar_data_s *menubar = MB__new_menubar(MB_MAIN_MENUBAR, nullptr, nullptr, false);
  MB__build_menubar_instances(menubar, nullptr, top);
  MB__register_button_instances(menubar, MB_ask_first_instance(menubar));
  MB_register_menubar(menubar);
  MB_set_main_menubar(menubar);
  return menubar;
}
