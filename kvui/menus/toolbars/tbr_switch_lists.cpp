// A switch button shows and hides other toolbars and navigators: its ON
// lines when its toggle is on and its OFF lines when it is off, always
// hiding before showing, so that two toolbars that take turns never stand
// side by side.
#include <kvui/tbr.h>

#include <string>

#include "kvui/menus/toolbars/tbr_bars_internal.h"
#include <kvui/mb.h>
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

bool has_extension(const std::string &name) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// A navigator's menu toggle is pressed when its state is not the one
// asked for (and the menubar offers it now).
void switch_navigator(const char *name, bool on) {
  bool state = false;
  if (!MB_is_menu_item_sensitive(name) || !MB_ask_toggle_state_by_name(name, &state) || state == on)
    return;
  if (const int id = MB_ask_button_id_by_name(name, nullptr, 0); id != 0)
    MB_launch_callback_by_id(id);
}

void switch_entry(const TBR__switch_entry_s &entry, bool on) {
  if (entry.name == nullptr)
    return;
  const std::string name = entry.name;
  if (!has_extension(name) && TBR__is_toggle_nav_menu_name(entry.name)) {
    switch_navigator(entry.name, on);
    return;
  }
  const std::string file = has_extension(name) ? name : name + TBR__FILE_EXTENSION;
  if (TBR__toolbar_s *toolbar = TBR__find_toolbar_by_file_part(file.c_str()))
    TBR_set_toolbar_vis(toolbar, on);
}

} // namespace

void kvui::tbr::run_switch_list(TBR__item_s *item) {
  TBR__button_data_s *button = item != nullptr ? item->button : nullptr;
  if (button == nullptr || button->switch_enabled == 0 || button->switch_list == nullptr)
    return;
  const bool toggle_on = (button->toggle_state & TBR__TOGGLE_ON) != 0;
  const TBR__switch_list_s &list = *button->switch_list;
  for (const bool pass : {false, true})
    for (int i = 0; i < list.count; ++i) {
      const bool on = (list.entries[i].state == TBR__SWITCH_ON) == toggle_on;
      if (on == pass)
        switch_entry(list.entries[i], on);
    }
}
