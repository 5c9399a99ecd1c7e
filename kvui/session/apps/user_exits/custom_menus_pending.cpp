// Stands in for the menubar's legacy buttons until they are built: the custom menus are kept as the items they were made from, and no button name is taken.
#include "kvui/session/apps/user_exits/custom_menus_internal.h"
#include "kvui/base/session_state.h"

namespace kvui::app {
namespace {
struct state_s {
  std::vector<std::vector<std::string>> menus;
};
state_s s;
const kvui::session_registration reg{"custom menus", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};
} // namespace

bool menubar_has_button_name(const char *) { return false; }

void add_custom_menu(const QJ_UI_menubar_item_s *items, int count) {
  std::vector<std::string> menu;
  for (int i = 0; i < count; ++i)
    menu.push_back(std::to_string(items[i].type) + ":" + (items[i].name != nullptr ? items[i].name : ""));
  s.menus.push_back(std::move(menu));
}

const std::vector<std::vector<std::string>> &custom_menus() { return s.menus; }

} // namespace kvui::app
