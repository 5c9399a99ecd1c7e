// What happens when the user chooses a command: the windowing layer hands
// the action over, and its activate callback runs with the call data of
// its kind.
#include "kvui/customize/actions/amx_actions_internal.h"

#include <cstring>

#include "basesvc/errors/error.h"

using namespace kvui::amx;

namespace {

void launch(AMX__action_s *action, void *const *menu_path, int menu_path_count) {
  // While the user customizes, a click picks a command up instead of
  // running it; only help on context still answers.
  if (AMX__ask_customize_mode() &&
      (action == nullptr || action->name == nullptr || std::strcmp(action->name, HELP_ON_CONTEXT) != 0))
    return;
  if (action == nullptr || !action->available || action->callbacks == nullptr)
    return;
  // The callbacks record is read once the windowing layer has answered;
  // reading it meanwhile overlaps the two waits for memory.
  __builtin_prefetch(action->callbacks);
  if (!AMX__ask_action_sensitivity(action))
    return;
  AMX_button_action_cb_s call_data;
  switch (action->type) {
  case AMX_ACTION_BUTTON:
  case AMX_ACTION_USRCMD:
    call_data.reason = AMX_REASON_ACTIVATE;
    call_data.toggle_state = 0;
    break;
  case AMX_ACTION_TOGGLE: {
    const int state = AMX__ask_toggle_state(action) != 0 ? 0 : 1;
    AMX__set_toggle_state(action, state);
    call_data.reason = AMX_REASON_TOGGLE_CHANGED;
    call_data.toggle_state = static_cast<std::uint32_t>(state);
    break;
  }
  default:
    return;
  }
  call_data.path_count = 0;
  if (menu_path_count > 0)
    AMX__init_activation_path(&call_data, menu_path, menu_path_count);
  AMX_action_cb_t callback = action->callbacks->callbacks[0];
  if (callback == nullptr)
    return;
  try {
    callback(action, &call_data, action->callbacks->client_data[0]);
  } catch (const ERROR_exception_s &error) {
    // Escapes restart the command loop and go on; a failing command is
    // reported here and goes no further.
    if (error.kind() != ERROR_KIND_ERROR)
      throw;
    ERROR_note("%s (caught in %s)", error.what(), "AMX__launch_action_activate_callback");
  }
}

} // namespace

void AMX__launch_action_activate_callback(AMX__action_s *action) { launch(action, nullptr, 0); }

void AMX__launch_menu_item_activate_callback(AMX__action_s *action, void *const *widgets, int count) {
  launch(action, widgets, count);
}

void AMX__init_activation_path(AMX_button_action_cb_s *call_data, void *const *widgets, int count) {
  if (call_data == nullptr)
    return;
  ERROR_check(count >= 0 && count < AMX_ACTIVATION_PATH_LENGTH,
              "count >=0 && count < AMX_ACTIVATION_PATH_LENGTH");
  int taken = 0;
  bool gap = false;
  for (int i = 0; i < AMX_ACTIVATION_PATH_LENGTH; ++i) {
    AMX__action_item_s *item = nullptr;
    if (!gap && widgets != nullptr && i < count)
      item = native(&AMX_manager_table_s::ask_item_record, static_cast<AMX__action_item_s *>(nullptr),
                    widgets[i]);
    if (item == nullptr || item->origin == AMX_ORIGIN_CUSTOM) {
      gap = true;
      item = nullptr;
    } else {
      ++taken;
    }
    call_data->path[i] = item;
  }
  call_data->path_count = taken;
}

bool AMX__is_menu_item_activation(void *list_widget, void *widget) {
  AMX__action_list_s *list = AMX__find_action_list_by_widget(list_widget);
  if (list == nullptr || list->type != AMX_LIST_POPUPMENU)
    return false;
  AMX__action_item_s *item = AMX__find_item_by_widget(list, widget);
  return item != nullptr && item->origin != AMX_ORIGIN_CUSTOM;
}
