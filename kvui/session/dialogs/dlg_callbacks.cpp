// The callback data every callback receives, and the dispatch of a dialog's
// own callbacks: the windowing layer's dialog-level work, Apply, property
// page switches, sensitivity and visibility updates, items activated by
// number, the Cancel of a user function's dialog and dialog notifications.
#include "basesvc/memory/sm.h"
#include <kvui/dbar.h>
#include <kvui/desc_ops.h>
#include "kvui/base/guards.h"
#include "kvui/base/protected_call.h"
#include "kvui/session/dialogs/dlg_create_state.h"
#include <kvui/evt.h>
#include <kvui/macro.h>
#include <kvui/mt_runtime.h>
#include <kvui/uicom.h>
#include "kvui/base/window_tables.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"

using namespace kvui::run;

namespace {

namespace text {
constexpr const char *DIALOG_NOT_ACTIVE = "Dialog is not active.";
constexpr const char *WRONG_ITEM = "Wrong item index passed";
constexpr const char *STATE_UNKNOWN = "State unknown";
} // namespace text

bool is_active(int dialog) {
  const KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  return h != nullptr && h->status == DLG_HEADER_ACTIVE;
}

// Runs `fn`; an error passing out of it is logged here and raised again.
template <typename Fn> void logged(const char *where, Fn &&fn) {
  try {
    fn();
  } catch (const ERROR_exception_s &error) {
    log_passing(error, where);
    throw;
  }
}

// The upper 16 bits of mt_index must be zero. For example, 0x00000005 is outside a component and
// 0x00010005 is not. The unsigned cast makes -1 shift to 0xFFFF, so a negative index counts as
// inside.
bool outside_component(const KVUI_descriptor_s &desc) {
  return (static_cast<std::uint32_t>(desc.mt_index) >> 16) == 0;
}

int toggle_value(KVUI_descriptor_s *desc) {
  KVUI_value_cb_s value = reason_record(KVUI_NULL_REASON);
  // The value is asked for with a null-reason record, and only its integer part is answered.
  DESC_do_ask_value_method(desc, false, &value);
  return value.integer_value;
}

// The dialog whose notifications are due: the first active dialog that is
// not persistent and, when stranded, is safe.
bool notified_dialog(DLG_list_elem_s *, int dialog, unsigned, void *found) {
  const KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  if (h == nullptr || h->dialog_class == KVUI_DIALOG_CLASS_PERSISTENT)
    return false;
  if (h->stranded && !h->safe)
    return false;
  *static_cast<int *>(found) = dialog;
  return true;
}

} // namespace

// ---- Callback data ---------------------------------------------------------------

DLG_cb_data_s *DLG_allocate_cb_data() {
  // The block is zeroed and then set to dialog data with no dialog and no descriptor;
  // DLG_free_cb_data releases it.
  auto *data = static_cast<DLG_cb_data_s *>(
      SM_calloc_in_area(UICOM_ask_ui_area(), 1, sizeof(DLG_cb_data_s)));
  if (data != nullptr)
    *data = {DLG_DIALOG_DATA, DLG_NULL_DIALOG, nullptr};
  return data;
}

void DLG_free_cb_data(DLG_cb_data_s *data) {
  if (ERROR_check(data != nullptr, "data != NULL"))
    SM_free(data);
}

void DLG_set_cb_data(DLG_cb_data_s *data, int type, int index, KVUI_descriptor_s *descriptor) {
  // The type is checked first, so a bad type is logged even when data is null; a null data is
  // otherwise ignored without a message.
  if (!ERROR_check(type == DLG_DIALOG_DATA || type == DLG_DIALOG_BAR_DATA,
                   "type == DLG_DIALOG_DATA || type == DLG_DIALOG_BAR_DATA") ||
      data == nullptr)
    return;
  *data = {type, index, descriptor};
}

int DLG_ask_cb_data_type(const DLG_cb_data_s *data) { return data ? data->type : 0; }

bool DLG_is_dialog_data(const DLG_cb_data_s *data) {
  return data != nullptr && data->type == DLG_DIALOG_DATA;
}

int DLG_ask_cb_data_dialog(const DLG_cb_data_s *data, int type) {
  if (data == nullptr)
    return DLG_NULL_DIALOG;
  // A type mismatch is only logged, and the index is still answered.
  ERROR_check(data->type == type, "cb_data->type == type");
  return data->index;
}

KVUI_descriptor_s *DLG_ask_cb_data_descriptor(const DLG_cb_data_s *data) {
  return data ? data->descriptor : nullptr;
}

KVUI_dialog_header_s *DLG_ask_cb_data_header(const DLG_cb_data_s *data) {
  // Only dialog data of a dialog that is still active yields a header.
  if (!DLG_is_dialog_data(data) || !is_active(data->index))
    return nullptr;
  return DLG__ask_header(data->index);
}

// A negative item gives the data's own descriptor. Dialog-bar data looks the item up among the
// bar's descriptors. Dialog data converts the item relative to its own descriptor and then looks
// it up in the active dialog's array. Any other type gives null.
KVUI_descriptor_s *kvUI__resolveDescriptor(DLG_cb_data_s *data, int item) {
  if (data == nullptr)
    return nullptr;
  if (item < 0)
    return data->descriptor;
  if (data->type == DLG_DIALOG_BAR_DATA) {
    // A bar's items keep the numbers of the items the bar was built from,
    // the numbers its modify callback reports.
    return DESC_ask_single_descriptor(DBAR_ask_header_descriptors(data->index),
                                      DBAR_ask_header_num_descs(data->index), item);
  }
  if (data->type != DLG_DIALOG_DATA)
    return nullptr;
  KVUI_dialog_header_s *h = DLG_ask_cb_data_header(data);
  if (h == nullptr)
    return nullptr;
  const int converted = DESC_convert_mt_item_index(data->descriptor, item);
  return DESC_ask_single_descriptor(h->descriptors, h->nextAvailable, converted);
}

// ---- Dialog-level dispatch -------------------------------------------------------

bool DLG_is_in_dialog_apply_cb() { return dispatch().apply_dialog != DLG_NULL_DIALOG; }
bool DLG_is_post_construct_cb() { return dispatch().post_construct; }

// An inactive dialog is ignored; errors from the windowing layer's dialog_reason slot are logged
// here and raised again.
void DLG__call_dialog_callback(int dialog, int reason) {
  if (!is_active(dialog))
    return;
  const bool post_construct = reason == KVUI_POST_CONSTRUCT_REASON &&
                              DLG_ask_dialog_class(dialog) != KVUI_DIALOG_CLASS_PERSISTENT;
  // Set while the windowing layer's post-construct work runs.
  const auto scope = raise_flag(dispatch().post_construct, post_construct);
  logged("DLG__call_dialog_callback", [&] {
    kvui::call_slot_void(table(), &DLG_dialog_table_s::dialog_reason, dialog, reason);
  });
}

// The callbacks are run with a record carrying only the reason.
void DLG__dispatch_dialog_cb(int dialog, int reason) {
  if (!is_active(dialog))
    return;
  KVUI_value_cb_s record = reason_record(reason);
  run_dialog_callbacks(dialog, reason, &record, true);
}

// Activity is tested after the input is validated, so the Apply sees the state that validation
// leaves. A dialog without its own Apply callback gets nothing.
void DLG__dispatch_apply_cb(DLG_cb_data_s *data) {
  if (!ERROR_check(data != nullptr, "cb_data != NULL") || data->type != DLG_DIALOG_DATA)
    return;
  const int dialog = data->index;
  if (!DLG_validate_all_input_data(dialog) || !is_active(dialog))
    return;
  KVUI_cb_fn_t callback = nullptr;
  void *client_data = nullptr;
  if (!own_callback(dialog, KVUI_APPLY_REASON, &callback, &client_data))
    return;
  // During macro playback, the recorded items are applied before the callbacks run.
  if (MACRO_isPlayback())
    MACRO_pb_apply_items(dialog);
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  // The callback data is reset to the dialog itself, with no descriptor.
  DLG_set_cb_data(h->cb_data, DLG_DIALOG_DATA, dialog, nullptr);
  // The Apply callback works on the values the user gave.
  if (h->descriptors != nullptr && h->nextAvailable > 0)
    DESC_update_application_vars(h->descriptors, h->nextAvailable);
  working_indicator_on();
  MACRO_record_navigation_button(dialog, DLG_RESPONSE_APPLY);
  KVUI_value_cb_s record = reason_record(KVUI_APPLY_REASON);
  logged("DLG__dispatch_apply_cb", [&] {
    // apply_dialog names the dialog only while its callbacks run. The on_exit guard clears it even
    // when an error passes out, so DLG_is_in_dialog_apply_cb reads false afterwards.
    dispatch().apply_dialog = dialog;
    const kvui::on_exit clear_apply([] { dispatch().apply_dialog = DLG_NULL_DIALOG; });
    kvui::protected_call([&] { run_dialog_callbacks(dialog, KVUI_APPLY_REASON, &record, true); });
  });
}

void DLG__dispatch_page_cb(DLG_cb_data_s *data, KVUI_property_page_switch_cb_t *record) {
  if (data == nullptr || record == nullptr || data->type != DLG_DIALOG_DATA)
    return;
  const int dialog = data->index;
  // A switch is dispatched only to an active dialog that has its own switch callback.
  if (!is_active(dialog) || !own_callback(dialog, KVUI_SWITCH_REASON, nullptr, nullptr))
    return;
  record->reason = KVUI_SWITCH_REASON;
  working_indicator_on();
  MACRO_record_switch_event(dialog, record, 0);
  logged("DLG__dispatch_page_cb",
         [&] { kvui::protected_call([&] { run_dialog_callbacks(dialog, KVUI_SWITCH_REASON, record, true); }); });
}

// When no callback set the record's word, the page is switched with the flag off.
void DLG_generate_page_cb(int dialog, KVUI_property_page_switch_cb_t *record) {
  if (record == nullptr)
    return;
  DLG__dispatch_page_cb(DLG_ask_cb_data(dialog), record);
  // A callback refuses the switch by setting the record's word.
  if (record->word == 0)
    DLG_set_active_property_page(dialog, record->activated_page, false);
}

void DLG_generate_tab_switch_callback(int dialog, KVUI_property_page_switch_cb_t *record) {
  if (record != nullptr)
    MT_set_active_property_page(DLG_ask_cb_data(dialog), record->activated_page);
}

// Both callbacks are fetched once. For each non-null descriptor outside a component, visibility is
// asked before sensitivity, and only the low 8 bits of each answer are passed on.
void DLG_update_sens_and_vis_cb(DLG_cb_data_s *data, int dialog) {
  KVUI_cb_fn_t sens_cb = nullptr, vis_cb = nullptr;
  void *sens_data = nullptr, *vis_data = nullptr;
  const bool has_sens = own_callback(dialog, KVUI_SENSITIVITY_REASON, &sens_cb, &sens_data);
  const bool has_vis = own_callback(dialog, KVUI_VISIBILITY_REASON, &vis_cb, &vis_data);
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  if ((!has_sens && !has_vis) || h == nullptr)
    return;
  for (int i = 0; h->descriptors != nullptr && i < h->nextAvailable; ++i) {
    KVUI_descriptor_s &desc = h->descriptors[i];
    if (desc.type == KVUI_NULL_DESCRIPTOR || !outside_component(desc))
      continue;
    const int item = DESC_ask_cb_item_index(&desc);
    if (has_vis) {
      KVUI_value_cb_s record = reason_record(KVUI_VISIBILITY_REASON);
      record.item_index = item;
      const auto result = static_cast<std::uint8_t>(vis_cb(data, vis_data, &record));
      DLG_change_item_visibility(data, item, result);
    }
    if (has_sens) {
      KVUI_value_cb_s record = reason_record(KVUI_SENSITIVITY_REASON);
      record.item_index = item;
      const auto result = static_cast<std::uint8_t>(sens_cb(data, sens_data, &record));
      DLG_change_item_sensitivity(data, item, result);
    }
    // The callbacks may have ended the dialog.
    if (h->status != DLG_HEADER_ACTIVE)
      return;
  }
}

void DLG_dispatch_item_cb(DLG_cb_data_s *data, int item, int) {
  if (!ERROR_check(data != nullptr, "cb_data != NULL"))
    return;
  KVUI_descriptor_s *desc = kvUI__resolveDescriptor(data, item);
  // Only action buttons and toggles can be activated by number; other items, and dialogs no longer
  // active, are reported in checking runs.
  if (desc == nullptr || (desc->type != KVUI_ACTION_BUTTON && desc->type != KVUI_TOGGLE)) {
    kvui::report_checking(std::source_location::current(), "%s", text::WRONG_ITEM);
    return;
  }
  if (!is_active(data->index)) {
    kvui::report_checking(std::source_location::current(), "%s", text::DIALOG_NOT_ACTIVE);
    return;
  }
  // The item's own widget stands for the native event, so that the
  // dispatch takes it for an event of this item.
  if (desc->type == KVUI_ACTION_BUTTON) {
    DESC_activate_cb(desc->widget, desc, nullptr);
    return;
  }
  {
    // The value is flipped with recording suspended. The block ends the suspension before the
    // value-changed dispatch; a value of 3 becomes 0 and 0 becomes 1.
    const auto suspended = suspend_record(0);
    const int inverted = toggle_value(desc) ? 0 : 1;
    DESC_do_set_value_method(desc, &inverted);
  }
  DESC_dispatch_extended_cb(desc->widget, desc, nullptr, KVUI_VALUE_CHANGED_REASON);
}

void DLG_call_cancel_cb() {
  int *response = nullptr;
  // The response array comes from the event loop's thread info; without one nothing is done.
  // Otherwise Cancel goes in its first slot and the loop's return value is set to 1.
  EVT_loop_ask_thread_info(nullptr, nullptr, &response);
  if (response == nullptr)
    return;
  response[0] = DLG_RESPONSE_CANCEL;
  EVT_loop_set_return_value(1);
}

void DLG_dispatch_dialog_notify_cbs(int reason, int flag, int value) {
  KVUI_dialog_notify_cb_t record{reason, value, flag};
  // Special and exception modes always notify with value -1; file and menu operations keep the
  // given value; any other reason is an internal error and notifies nobody.
  switch (reason) {
  case KVUI_SPECIAL_MODE_REASON:
  case KVUI_EXCEPTION_MODE_REASON:
    record.value = -1;
    break;
  case KVUI_FILE_OPERATION_REASON:
  case KVUI_MENU_OPERATION_REASON:
    break;
  default:
    ERROR_internal(text::STATE_UNKNOWN);
    return;
  }
  int dialog = DLG_NULL_DIALOG;
  // Only the first active, non-persistent dialog that is not stranded, or is stranded but safe, is
  // notified.
  DLG__walk_active_list(notified_dialog, &dialog);
  if (dialog == DLG_NULL_DIALOG)
    return;
  logged("DLG_dispatch_dialog_notify_cbs",
         [&] { run_dialog_callbacks(dialog, reason, &record, false); });
}

void kvUIdialogMenuOpNotify(int value, int flag) {
  // Value comes before flag here, and the two are passed on in the dispatcher's order.
  DLG_dispatch_dialog_notify_cbs(KVUI_MENU_OPERATION_REASON, flag, value);
}
