// The quick-customization pop-up: over one or more bars, a cascade per bar
// whose menu holds a toggle for each offered entry (showing its key) that
// shows or hides it, and an entry that resets the bar; under them the
// Customize command. Only the last pop-up made is kept.
#include <kvui/amx_profiles.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include <kvui/amx_accel.h>
#include <kvui/desc.h>

#include "kvui/base/session_state.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/accelerators/amx_accel_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

using namespace kvui::amx;

namespace {

constexpr const char *POPUP_NAME = "QuickCustomize";
constexpr const char *CASCADE_NAME = "CustCascadeAction%d";
constexpr const char *TOGGLE_NAME = "CustToggleVisAction%d_%s";
constexpr const char *RESET_NAME = "CustCascadeActionReset_%s";
constexpr const char *ENTRY_ITEM = "CustItem";
constexpr const char *RESET_ITEM = "ResetItem";
constexpr const char *CUSTOMIZE_ACTION = "KV_TOOLS_CUSTOMIZE";
constexpr int QUICK_TOGGLE_MARK = 1;

// A bar a reset entry acts on, checked before use: the bar may go while
// the pop-up is up.
struct reset_target_s {
  AMX__action_list_s *list = nullptr;
  std::string name;
};

struct state_s {
  AMX__action_list_s *popup = nullptr;
  std::string popup_name;
  std::deque<reset_target_s> reset_targets;
  // The bar item each toggle of the pop-up shows, checked before use.
  std::deque<item_ref_t> toggle_targets;
};
state_s s;
const kvui::session_registration reg{"quick customization", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

std::string formatted(const char *format, int index, const char *name) {
  char text[512];
  std::snprintf(text, sizeof text, format, index, name);
  return text;
}

std::string formatted(const char *format, int index) {
  char text[64];
  std::snprintf(text, sizeof text, format, index);
  return text;
}

std::string formatted(const char *format, const char *name) {
  char text[512];
  std::snprintf(text, sizeof text, format, name);
  return text;
}

const char *name_of(const AMX__action_list_s *list) { return list->name != nullptr ? list->name : ""; }

// A pop-up goes with every command it made: each cascade's menu first, then
// the command (the Customize command is the session's own and stays).
void destroy_popup(AMX__action_list_s *popup) {
  const std::vector<AMX__action_item_s *> items(popup->items.begin(), popup->items.end());
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    AMX__action_s *action = (*it)->action;
    if (action == nullptr)
      continue;
    if (action->type == AMX_ACTION_CASCADE && action->cascade_list != nullptr) {
      AMX__action_list_s *menu = action->cascade_list;
      AMX__set_cascade_list(action, nullptr);
      destroy_popup(menu);
    }
    if (!same_text(action->name, CUSTOMIZE_ACTION))
      AMX__destroy_action(action);
  }
  AMX__destroy_action_list(popup);
}

void destroy_previous() {
  if (s.popup != nullptr && is_live_list(s.popup, s.popup_name)) {
    destroy_popup(s.popup);
    // Only now is no entry left that points at these.
    s.reset_targets.clear();
    s.toggle_targets.clear();
  }
  s.popup = nullptr;
  s.popup_name.clear();
}

void remember(AMX__action_list_s *popup) {
  s.popup = popup;
  s.popup_name = name_of(popup);
}

// The toggle's client data is the bar's item as remembered; an item gone
// since is left.
void on_toggle(AMX__action_s *, AMX_button_action_cb_s *call_data, void *data) {
  const auto *target = static_cast<const item_ref_t *>(data);
  if (call_data == nullptr || call_data->reason != AMX_REASON_TOGGLE_CHANGED || target == nullptr)
    return;
  AMX__action_item_s *item = recall_item(*target);
  if (item == nullptr)
    return;
  AMX__set_item_visibility(item, call_data->toggle_state != 0);
  item->changed |= AMX_ITEM_CHANGED_VISIBILITY;
}

void on_reset(AMX__action_s *, AMX_button_action_cb_s *call_data, void *data) {
  const auto *target = static_cast<const reset_target_s *>(data);
  if (call_data == nullptr || call_data->reason != AMX_REASON_ACTIVATE || target == nullptr ||
      !is_live_list(target->list, target->name))
    return;
  AMX__action_list_s *list = target->list;
  const bool recursive = list->type == AMX_LIST_MENUBAR || names(list, VIEW_POPUP_MENU);
  AMX__reset_action_list(list, false, recursive);
}

const char *reset_title(const AMX__action_list_s *list) {
  if (list->type == AMX_LIST_POPUPMENU)
    return "Reset Menu";
  if (list->type == AMX_LIST_POPUPBAR)
    return "Reset Drop-down";
  return "Reset Toolbar";
}

void mark_quick_toggle(AMX__action_s *toggle) {
  if (toggle->widget != nullptr)
    native_void(&AMX_manager_table_s::mark_quick_customization, toggle->widget, QUICK_TOGGLE_MARK);
}

// The toggle shows the first key of the command that is in force and not
// overridden, as the user would type it.
void show_key(AMX__action_s *toggle, AMX__action_s *action) {
  if (!runs_command(action))
    return;
  for (const AMX__accel_s &record : action->accelerators) {
    AMX__action_s *over = nullptr;
    if (AMX__ask_accelerator_binding(&record, action, nullptr, &over) && over == nullptr) {
      AMX__update_accelerator_text(toggle, AMX__accelerator_display_text(record.text.c_str()).c_str());
      return;
    }
  }
}

bool offered(const AMX__action_item_s *item) {
  return !item->separator && item->listed && item->action != nullptr && item->action->available;
}

void add_toggle(AMX__action_list_s *popup, AMX__action_list_s *list, AMX__action_item_s *item, int index) {
  AMX__action_s *toggle = AMX__create_toggle_action(formatted(TOGGLE_NAME, index, name_of(list)).c_str());
  if (toggle == nullptr)
    return;
  mark_quick_toggle(toggle);
  AMX__set_action_title(toggle, item->title != nullptr ? item->title : item->action->title);
  AMX__set_action_image(toggle, item->image != nullptr ? item->image : item->action->image);
  show_key(toggle, item->action);
  s.toggle_targets.push_back(remember_item(item));
  AMX__add_action_callback(toggle, 0, on_toggle, &s.toggle_targets.back());
  AMX__add_action_item(ENTRY_ITEM, popup, toggle, -1);
  if (item->origin == AMX_ORIGIN_CUSTOM)
    AMX__set_action_sensitivity(toggle, false);
  if (item->visible)
    AMX__set_toggle_state(toggle, 1);
}

void add_reset(AMX__action_list_s *popup, AMX__action_list_s *list) {
  AMX__add_separator_item(popup, -1);
  AMX__action_s *reset = AMX__create_button_action(formatted(RESET_NAME, name_of(list)).c_str());
  if (reset == nullptr)
    return;
  AMX__set_action_title(reset, DESC_translate_string(reset_title(list)));
  s.reset_targets.push_back(reset_target_s{list, name_of(list)});
  AMX__add_action_callback(reset, 0, on_reset, &s.reset_targets.back());
  AMX__add_action_item(RESET_ITEM, popup, reset, -1);
}

// The menu of one bar: into the given pop-up, or a new one named like the
// cascade that opens it.
AMX__action_list_s *sub_menu(AMX__action_list_s *popup, AMX__action_s *cascade, AMX__action_list_s *list,
                             bool with_reset) {
  if (popup == nullptr) {
    popup = AMX__create_popup_menu(cascade != nullptr ? cascade->name : POPUP_NAME);
    if (popup == nullptr)
      return nullptr;
    AMX__set_action_list_customizable(popup, false);
  }
  // The bar's items as they stand now: a toggle made below never joins it.
  const std::vector<AMX__action_item_s *> items(list->items.begin(), list->items.end());
  for (std::size_t i = 0; i < items.size(); ++i)
    if (offered(items[i]))
      add_toggle(popup, list, items[i], static_cast<int>(i));
  if (with_reset)
    add_reset(popup, list);
  if (cascade != nullptr)
    AMX__set_cascade_list(cascade, popup);
  return popup;
}

bool offers_sub_menu(const AMX__action_list_s *list) {
  if (list->type == AMX_LIST_STATUSBAR)
    return false;
  return list->type != AMX_LIST_MENUBAR || AMX__is_menubar_customization_allowed();
}

void add_bar(AMX__action_list_s *popup, AMX__action_list_s *list, int index) {
  AMX__action_s *cascade = AMX__create_cascade_action(formatted(CASCADE_NAME, index).c_str());
  if (cascade == nullptr)
    return;
  if (list->title != nullptr)
    AMX__set_action_title(cascade, list->title);
  AMX__add_action_item(ENTRY_ITEM, popup, cascade, -1);
  if (list->origin != AMX_ORIGIN_CUSTOM && offers_sub_menu(list) &&
      sub_menu(nullptr, cascade, list, true) != nullptr)
    return;
  AMX__set_action_sensitivity(cascade, false);
}

} // namespace

void *AMX__open_quick_customization(void **widgets, int count) {
  destroy_previous();
  AMX__action_list_s *popup = AMX__create_popup_menu(POPUP_NAME);
  if (popup == nullptr)
    return nullptr;
  AMX__action_s *customize = AMX__find_action_by_name(CUSTOMIZE_ACTION);
  for (int i = 0; widgets != nullptr && i < count; ++i)
    if (AMX__action_list_s *list = AMX__find_action_list_by_widget(widgets[i]))
      add_bar(popup, list, i);
  if (customize != nullptr) {
    AMX__add_separator_item(popup, -1);
    AMX__add_action_item(ENTRY_ITEM, popup, customize, -1);
    AMX__set_action_sensitivity(customize, !AMX__ask_customize_mode());
  }
  remember(popup);
  return popup->widget;
}

AMX__action_list_s *AMX__open_bar_quick_customization(AMX__action_list_s *list) {
  destroy_previous();
  AMX__action_list_s *popup = AMX__create_popup_menu(POPUP_NAME);
  if (popup == nullptr)
    return nullptr;
  AMX__set_action_list_customizable(popup, false);
  remember(popup);
  if (list != nullptr)
    sub_menu(popup, nullptr, list, list->reset_cb != nullptr);
  return popup;
}

void AMX__close_quick_customization(void *widget) {
  // The pop-up stays until the next one is made; the windowing layer only
  // says it was taken off the screen.
  (void)AMX__find_action_list_by_widget(widget);
}
