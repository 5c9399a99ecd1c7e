// Accelerators of a running dialog, and the callbacks macro playback
// generates without the windowing layer.
#include <kvui/dlg_gwif.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <kvui/desc_ops.h>
#include "kvui/base/protected_call.h"
#include "kvui/session/dialogs/dlg_create_state.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include <kvui/macro.h>

using namespace kvui::run;

namespace {

namespace text {
constexpr const char *CANNOT_DISPATCH =
    "Cannot dispatch event on this descriptor. Please report to UI";
constexpr const char *HANDLER = "the accelerator handler of dialog %d";
} // namespace text

// An item accelerator: a toggle flips, a button is activated. The key comes
// from the user, so the item's widget stands for the native event.
bool item_accelerator(const UICOM_accelerator_data_s *accelerator, DLG_cb_data_s *data, int item) {
  // Only accelerators without an item number of their own (mt_item -1) are handled as item
  // accelerators.
  if (accelerator->mt_item >= 0)
    return false;
  KVUI_descriptor_s *desc = kvUI__resolveDescriptor(data, item);
  // Items that are insensitive or invisible ignore their accelerator.
  if (desc == nullptr || !DESC_ask_sens(desc) || !DESC_ask_vis(desc))
    return false;
  if (desc->type == KVUI_TOGGLE) {
    int inverted = 0;
    {
      // The toggle is read and flipped while recording is suspended as pending; the simulated
      // callback then carries the new value.
      const auto suspended = suspend_record(MACRO_SUSPEND_PENDING);
      KVUI_value_cb_s value = reason_record(KVUI_NULL_REASON);
      DESC_do_ask_value_method(desc, false, &value);
      inverted = value.integer_value ? 0 : 1;
      DESC_do_set_value_method(desc, &inverted);
    }
    DESC_simulate_callback(desc->widget, 0, desc, inverted, 0, 0, KVUI_VALUE_CHANGED_REASON);
    return true;
  }
  if (desc->type == KVUI_ACTION_BUTTON) {
    DESC_simulate_callback(desc->widget, 0, desc, 0, 0, 0, KVUI_ACTIVATE_REASON);
    return true;
  }
  kvui::report_checking(std::source_location::current(), "%s", text::CANNOT_DISPATCH);
  return false;
}

// A dialog accelerator goes to the dialog's reason-41 callback.
bool dialog_accelerator(const UICOM_accelerator_data_s *accelerator, int dialog, int id) {
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  // The dialog's flags, a negative id or an empty callback list each leave the key unhandled.
  if (h == nullptr || (h->accel_flags & DLG_NO_DIALOG_ACCELERATORS) || id < 0 ||
      h->callback_list == nullptr)
    return false;
  KVUI_cb_fn_t callback = nullptr;
  void *client_data = nullptr;
  if (!own_callback(dialog, KVUI_ACCELERATOR_REASON, &callback, &client_data))
    return false;
  // The item flag is 1 exactly when the accelerator carries its own item number.
  KVUI_accelerator_cb_t record{
      KVUI_ACCELERATOR_REASON, id,
      accelerator->key,        accelerator->text,
      accelerator->modifiers,  static_cast<std::uint8_t>(accelerator->mt_item >= 0),
      accelerator->mt_item};
  DLG_set_cb_data(h->cb_data, DLG_DIALOG_DATA, dialog, nullptr);
  // The earlier release guards the application's answer: an error there
  // leaves the accelerator unhandled.
  bool handled = false;
  kvui::protected_call([&] { handled = callback(h->cb_data, client_data, &record) != 0; });
  // Only handled keys are recorded for macros.
  if (handled)
    MACRO_record_key_event(dialog, accelerator->key, accelerator->text, accelerator->modifiers);
  return handled;
}

bool handle(UICOM_accelerator_data_s *accelerator, int dialog) {
  bool field_dialog_accelerator = false;
  bool field_item_accelerator = false;
  int item_or_id = -1;
  DLG_cb_data_s *field_data = nullptr;
  // An input field that claims the key decides outright, using its own flags and callback data;
  // only when it claims nothing does the dialog's own table apply.
  if (KVUI_dialog_header_s *field = DLG_input_field_is_item_accelerator(
          accelerator, &field_dialog_accelerator, &field_item_accelerator, &item_or_id,
          &field_data)) {
    if (field_item_accelerator)
      return (field->accel_flags & DLG_NO_ITEM_ACCELERATORS) == 0 &&
             item_accelerator(accelerator, field_data, item_or_id);
    if (field_dialog_accelerator)
      return (field->accel_flags & DLG_NO_DIALOG_ACCELERATORS) == 0 &&
             dialog_accelerator(accelerator, DLG_ask_header_dialog(field), item_or_id);
  }
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  if (h == nullptr)
    return false;
  // Item accelerators of the dialog are looked up only when its dialog_vis is zero; a key matching
  // no item falls through to the dialog accelerators, where a negative id is refused.
  if (h->dialog_vis == 0) {
    if (h->accel_flags & DLG_NO_ITEM_ACCELERATORS)
      return false;
    const int item =
        DLG_ask_accelerator_mt_item(h->item_accels, h->item_accel_count, accelerator, nullptr);
    if (item >= 0)
      return item_accelerator(accelerator, h->cb_data, item);
  }
  const int id = DLG_ask_accelerator_id(h->dialog_accels, h->dialog_accel_count, accelerator);
  return dialog_accelerator(accelerator, dialog, id);
}

} // namespace

bool DLG__accelerator_handler(UICOM_accelerator_data_s *accelerator, int dialog) {
  if (accelerator == nullptr)
    return false;
  // An error from the handlers is trapped with a message naming the dialog, and the key counts as
  // unhandled; snprintf truncates that message to the 64-byte buffer.
  try {
    return handle(accelerator, dialog);
  } catch (const ERROR_exception_s &error) {
    char where[64];
    std::snprintf(where, sizeof where, text::HANDLER, dialog);
    trap(error, where);
    return false;
  }
}

bool DLG_generate_accel_callback(int dialog, int key, const char *text, unsigned modifiers) {
  const KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  if (h == nullptr || h->status != DLG_HEADER_ACTIVE)
    return false;
  // The probe starts zeroed, and at most three characters of text are copied into it, so "abcd"
  // gives "abc".
  UICOM_accelerator_data_s probe{};
  probe.in_use = 1;
  probe.key = key;
  probe.modifiers = modifiers;
  probe.mt_item = -1;
  if (text != nullptr)
    std::memcpy(probe.text, text, strnlen(text, 3));
  const int id = DLG_ask_accelerator_id(h->dialog_accels, h->dialog_accel_count, &probe);
  // A key that matches no dialog accelerator is refused before the handler runs.
  if (id < 0)
    return false;
  probe.id = id;
  return DLG__accelerator_handler(&probe, dialog);
}

void DLG_generate_callback(int dialog, KVUI_descriptor_s *descriptor, int a, int b, int c,
                           int reason) {
  // Apply goes through the Apply dispatcher. OK, Cancel and Back become a response whose first
  // slot is the matching code and whose other slots are zero. Every other reason is simulated on
  // the descriptor without a widget.
  switch (reason) {
  case KVUI_APPLY_REASON:
    DLG__dispatch_apply_cb(DLG_ask_cb_data(dialog));
    return;
  case KVUI_OK_REASON:
  case KVUI_CANCEL_REASON:
  case KVUI_BACK_REASON: {
    // Navigation is sent only to an active, non-null dialog.
    if (!DLG_is_dialog_active(dialog))
      return;
    int response[DLG_RESPONSE_SIZE] = {reason == KVUI_OK_REASON       ? DLG_RESPONSE_OK
                                       : reason == KVUI_CANCEL_REASON ? DLG_RESPONSE_CANCEL
                                                                      : DLG_RESPONSE_BACK,
                                       0};
    DLG__dispatch_navigation_cbs(dialog, response);
    return;
  }
  default:
    DESC_simulate_callback(nullptr, 0, descriptor, a, b, c, reason);
  }
}
