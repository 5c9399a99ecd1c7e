// The callbacks of a tool dialog's items. Under a macro being recorded or
// played back the macro guard decides whether an entry's action runs; with
// Auto Dismiss on, the dialog goes before the action runs.
#include "basesvc/errors/error.h"
#include "kvui/usrt/dialogs/usrt_dialogs_internal.h"
#include "kvui/usrt/usrt_internal.h"
#include <kvui/desc.h>
#include <kvui/macro_boxes.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_runtime.h>

namespace {

constexpr const char *DESELECTED = "You can't deselect on single select list";
constexpr const char *NO_LIST = "No list box on user tool!";
constexpr int NO_CHOICE = -1;
// What a callback answers: the dialog may go on (and close after OK or Cancel).
constexpr int ACCEPTED = 1;

USRT__tool_s *tool_of(void *client_data) { return static_cast<USRT__tool_s *>(client_data); }
USRT__component_s *component_of(void *client_data) {
  return static_cast<USRT__component_s *>(client_data);
}

// The macro guard: true when the macro module says the function is skipped.
bool skipped_by_macro() { return MACRO_cancel_if_active(); }

void hide(USRT__tool_s *tool) {
  if (tool->dialog != nullptr)
    MT_unmanage_persistent_dialog(tool->dialog);
  tool->shown = false;
}

void auto_dismiss(USRT__tool_s *tool) {
  if (tool->dismiss_option == USRT__DISMISS_ON)
    hide(tool);
}

// The entry chosen: the value the callback reports, else the item's variable.
int chosen(void *call_data, int variable) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  return value != nullptr ? value->integer_value : variable;
}

[[noreturn]] void raise_no_row() {
  ERROR_lprintf("%s\n", DESELECTED);
  ERROR_raise(USRT_ERR_NO_LIST_ITEM);
}

// The list's row the user chose, read from the dialog; a row outside the
// list is an error.
int chosen_row(DLG_cb_data_s *dialog, const USRT__tool_s *tool, const USRT__component_s *list) {
  MT_update_dialog_data(dialog);
  if (tool->list_value < 0 || tool->list_value >= list->element_count)
    raise_no_row();
  return tool->list_value;
}

// The list's component when the tool has one; raises otherwise.
USRT__component_s *list_of(USRT__tool_s *tool) {
  if (tool->list_component < 0 || tool->list_component >= tool->component_count) {
    ERROR_lprintf("%s\n", NO_LIST);
    ERROR_raise(USRT_ERR_INTERNAL);
  }
  return &tool->components[tool->list_component];
}

} // namespace

int USRT__palette_cb(DLG_cb_data_s *dialog, void *client_data, void *call_data) {
  USRT__component_s *component = component_of(client_data);
  const int element = chosen(call_data, component->value);
  // No icon stays selected.
  component->value = NO_CHOICE;
  if (const auto *value = static_cast<const KVUI_value_cb_s *>(call_data); value != nullptr)
    MT_set_item_value(dialog, value->item_index, &component->value, false);
  if (element < 0 || element >= component->element_count)
    return ACCEPTED;
  if (component->element_kinds[element] == USRT__ACTION_MENU_BUTTON) {
    auto_dismiss(component->tool);
  } else {
    if (skipped_by_macro())
      return ACCEPTED;
    auto_dismiss(component->tool);
  }
  USRT__run_action(element, component);
  return ACCEPTED;
}

int USRT__button_cb(DLG_cb_data_s *, void *client_data, void *call_data) {
  USRT__component_s *component = component_of(client_data);
  if (skipped_by_macro())
    return ACCEPTED;
  const int element = chosen(call_data, component->value);
  auto_dismiss(component->tool);
  if (element >= 0 && element < component->element_count)
    USRT__run_action(element, component);
  return ACCEPTED;
}

int USRT__list_cb(DLG_cb_data_s *dialog, void *client_data, void *) {
  USRT__component_s *component = component_of(client_data);
  USRT__tool_s *tool = component->tool;
  if (skipped_by_macro())
    return ACCEPTED;
  const int row = chosen_row(dialog, tool, component);
  auto_dismiss(tool);
  USRT__run_action(row, component);
  return ACCEPTED;
}

int USRT__apply_cb(DLG_cb_data_s *dialog, void *client_data, void *) {
  USRT__tool_s *tool = tool_of(client_data);
  USRT__component_s *list = list_of(tool);
  if (skipped_by_macro())
    return ACCEPTED;
  USRT__run_action(chosen_row(dialog, tool, list), list);
  return ACCEPTED;
}

int USRT__ok_cb(DLG_cb_data_s *dialog, void *client_data, void *) {
  USRT__tool_s *tool = tool_of(client_data);
  USRT__component_s *list = list_of(tool);
  if (skipped_by_macro())
    return ACCEPTED;
  const int row = chosen_row(dialog, tool, list);
  hide(tool);
  USRT__run_action(row, list);
  return ACCEPTED;
}

int USRT__cancel_cb(DLG_cb_data_s *, void *client_data, void *) {
  hide(tool_of(client_data));
  return ACCEPTED;
}

int USRT__dismiss_toggle_cb(DLG_cb_data_s *dialog, void *client_data, void *call_data) {
  USRT__tool_s *tool = tool_of(client_data);
  const int wanted = chosen(call_data, tool->dismiss_option) != 0 ? USRT__DISMISS_ON : USRT__DISMISS_OFF;
  if (skipped_by_macro()) {
    // The toggle shows the choice that stands.
    int stored = tool->dismiss_option;
    if (const auto *value = static_cast<const KVUI_value_cb_s *>(call_data); value != nullptr)
      MT_set_item_value(dialog, value->item_index, &stored, false);
    return ACCEPTED;
  }
  tool->dismiss_option = wanted;
  return ACCEPTED;
}
