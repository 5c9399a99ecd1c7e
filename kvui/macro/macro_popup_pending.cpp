// Least form of the view pop-up's menu info: the position of the view
// pop-up is kept for the menu to come.
#include <array>
#include <string>

#include <kvui/uipopup.h>
#include "kvui/base/session_state.h"

namespace {
struct popup_info_s {
  std::string name;
  int view = -1;
  std::array<double, 3> point{};
};
popup_info_s g_info;
const kvui::session_registration registration{"view pop-up info", [] { g_info = popup_info_s{}; }};
} // namespace

void UIPOPUP_set_menu_info(const char *name, int view, const double point[3]) {
  g_info.name = name != nullptr ? name : "";
  g_info.view = view;
  if (point != nullptr)
    g_info.point = {point[0], point[1], point[2]};
}
