// Pending: the quick-customization pop-up of one bar, as far as the item
// edit menus use it: a toggle per offered item of the bar that shows or
// hides it, and a reset entry when the bar can be reset.
#include <kvui/amx_profiles.h>

#include <string>
#include <vector>

#include "kvui/base/session_state.h"
#include "kvui/customize/actions/amx_actions_internal.h"

namespace {

// The names given to the pop-up and its commands. A toggle's name carries the item's position in
// the bar and the bar's name, so the item at position 3 of a bar named "Edit" gets
// "CustToggleVisAction3_Edit"; the reset entry carries only the bar's name.
constexpr const char *POPUP_NAME = "QuickCustomize";
constexpr const char *TOGGLE_NAME = "CustToggleVisAction%d_%s";
constexpr const char *RESET_NAME = "CustCascadeActionReset_%s";
constexpr const char *ENTRY_ITEM = "CustItem";
constexpr const char *RESET_ITEM = "ResetItem";

// The last pop-up made and every command made for it, in order of making, so that the next open
// can take them all down.
struct state_s {
  AMX__action_list_s *popup = nullptr;
  std::vector<AMX__action_s *> made;
};
state_s s;
// A session reset starts again from an empty state.
const kvui::session_registration reg{"quick customization", [] { s = state_s{}; }};

std::string formatted(const char *format, int index, const char *name) {
  char text[512];
  std::snprintf(text, sizeof text, format, index, name);
  return text;
}

// The pop-up list goes first, then its commands in reverse order of making. The state is emptied
// afterwards, so a second call finds nothing to destroy.
void destroy_previous() {
  if (s.popup != nullptr)
    AMX__destroy_action_list(s.popup);
  for (auto it = s.made.rbegin(); it != s.made.rend(); ++it)
    AMX__destroy_action(*it);
  s = state_s{};
}

// The toggle's client data is the bar's item; an item gone since is left.
void on_toggle(AMX__action_s *, AMX_button_action_cb_s *call_data, void *data) {
  // The data pointer is the bar's item itself, given when the toggle was made; is_live_item turns
  // away an item removed while the pop-up was up.
  auto *item = static_cast<AMX__action_item_s *>(data);
  if (call_data == nullptr || call_data->reason != AMX_REASON_TOGGLE_CHANGED || !kvui::amx::is_live_item(item))
    return;
  AMX__set_item_visibility(item, call_data->toggle_state != 0);
  item->changed |= AMX_ITEM_CHANGED_VISIBILITY;
}

void on_reset(AMX__action_s *, AMX_button_action_cb_s *call_data, void *data) {
  auto *list = static_cast<AMX__action_list_s *>(data);
  if (call_data == nullptr || call_data->reason != AMX_REASON_ACTIVATE || list == nullptr)
    return;
  // Menu bars and lists named as the view pop-up menu are reset together with what they hold; any
  // other bar is reset alone.
  const bool recursive = list->type == AMX_LIST_MENUBAR || kvui::amx::names(list, kvui::amx::VIEW_POPUP_MENU);
  AMX__reset_action_list(list, false, recursive);
}

const char *reset_title(const AMX__action_list_s *list) {
  if (list->type == AMX_LIST_POPUPMENU)
    return "Reset Menu";
  if (list->type == AMX_LIST_POPUPBAR)
    return "Reset Drop-down";
  return "Reset Toolbar";
}

// Only offered items get a toggle: not a separator, listed, and with an available action. The
// index counts every item, skipped ones too, so a toggle's number is the item's position in the
// bar: for separator, Cut, Copy the toggles are numbered 1 and 2.
void fill(AMX__action_list_s *popup, AMX__action_list_s *list, bool with_reset) {
  const char *name = list->name != nullptr ? list->name : "";
  int index = 0;
  for (AMX__action_item_s *item : list->items) {
    const int i = index++;
    if (item->separator || !item->listed || item->action == nullptr || !item->action->available)
      continue;
    AMX__action_s *toggle = AMX__create_toggle_action(formatted(TOGGLE_NAME, i, name).c_str());
    if (toggle == nullptr)
      continue;
    // Kept as soon as made, so destroy_previous takes it down with the pop-up.
    s.made.push_back(toggle);
    AMX__set_action_title(toggle, item->title != nullptr ? item->title : item->action->title);
    AMX__set_action_image(toggle, item->image != nullptr ? item->image : item->action->image);
    AMX__add_action_callback(toggle, 0, on_toggle, item);
    AMX__add_action_item(ENTRY_ITEM, popup, toggle, -1);
    // Items of custom origin still show their state but cannot be toggled here.
    AMX__set_action_sensitivity(toggle, item->origin != AMX_ORIGIN_CUSTOM);
    AMX__set_toggle_state(toggle, item->visible ? 1 : 0);
  }
  if (!with_reset)
    return;
  AMX__add_separator_item(popup, -1);
  char reset_name[512];
  std::snprintf(reset_name, sizeof reset_name, RESET_NAME, name);
  AMX__action_s *reset = AMX__create_button_action(reset_name);
  if (reset == nullptr)
    return;
  s.made.push_back(reset);
  AMX__set_action_title(reset, reset_title(list));
  AMX__add_action_callback(reset, 0, on_reset, list);
  AMX__add_action_item(RESET_ITEM, popup, reset, -1);
}

} // namespace

// Only one pop-up lives at a time, so the previous one and its commands go first. A bar gets a
// reset entry only when it has a reset callback, and a null list gives an empty pop-up.
AMX__action_list_s *AMX__open_bar_quick_customization(AMX__action_list_s *list) {
  destroy_previous();
  AMX__action_list_s *popup = AMX__create_popup_menu(POPUP_NAME);
  if (popup == nullptr)
    return nullptr;
  AMX__set_action_list_customizable(popup, false);
  s.popup = popup;
  if (list != nullptr)
    fill(popup, list, list->reset_cb != nullptr);
  return popup;
}
