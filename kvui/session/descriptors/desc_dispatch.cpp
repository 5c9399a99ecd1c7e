// The road of an item event: the windowing layer calls an item callback;
// the event must belong to a live item; a callback that opens a dialog first
// has the dialogs above its dialog closed; the value record is filled, the
// macro records the event, the item's value is read into the record and the
// application's variable, and the application's callback for the reason is
// called through the Dispatcher.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/dbar.h>
#include <kvui/dlg.h>
#include <kvui/dlg_gwif.h>
#include "kvui/base/guards.h"
#include "kvui/base/protected_call.h"
#include "kvui/session/descriptors/desc_internal.h"
#include "kvui/session/descriptors/desc_ops_internal.h"
#include <kvui/macro.h>
#include <kvui/mt_boxes.h>
#include <kvui/ui_states.h>

using namespace kvui::desc_ops;

namespace {

void internal_error(const char *format, int value) {
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  ERROR_internal(text);
}

// The value record's international text is the dispatcher's to free.
void free_text_value(KVUI_value_cb_s &record) {
  SM_free(record.text_value);
  record.text_value = nullptr;
}

bool is_text_item(int type) {
  return type == KVUI_STRING || type == KVUI_TEXT || type == KVUI_WIDE_TEXT ||
         type == KVUI_MULTI_LINE_TEXT;
}

// A value change of these items is typing: it shows no working indicator.
bool is_typed_value(int type) {
  return type == KVUI_REAL || type == KVUI_INTEGER || is_text_item(type) ||
         type == KVUI_LIST_SELECTION_BOX;
}

// The state the application's callback runs in, restored however it ends.
// An error leaves the Dispatcher's switches as the application had set them
// before the call (a switch turned off inside the failed callback is turned
// back), the record's text freed and the dialog-bar verification on.
class callback_scope {
public:
  callback_scope(int dialog, bool bar_event, KVUI_value_cb_s &record)
      : bar_event_(bar_event), record_(record), exceptions_(std::uncaught_exceptions()) {
    if constexpr (!kvui::earlier_release)
      switches_ = dispatch_switches();
    MACRO_increment_cb_flag(dialog);
    if (bar_event_)
      DBAR_set_verify_focus_out_enabled(false);
  }
  ~callback_scope() {
    const bool failed = std::uncaught_exceptions() > exceptions_;
    if constexpr (!kvui::earlier_release)
      if (failed)
        set_dispatch_switches(switches_);
    if (bar_event_) {
      DBAR_init_verify_focus_out_cb();
      DBAR_set_verify_focus_out_enabled(true);
    }
    free_text_value(record_);
    MACRO_decrement_cb_flag();
  }
  callback_scope(const callback_scope &) = delete;
  callback_scope &operator=(const callback_scope &) = delete;

private:
  bool bar_event_;
  KVUI_value_cb_s &record_;
  int exceptions_;
  dispatch_switches_t switches_; // the current release's Dispatcher only
};

void call_application(int reason, KVUI_cb_fn_t callback, DLG_cb_data_s *cb_data,
                      void *client_data, KVUI_value_cb_s *record) {
  if constexpr (kvui::earlier_release) {
    if (callback != nullptr)
      kvui::protected_call([&] { callback(cb_data, client_data, record); });
  } else {
    dispatch(reason, callback, cb_data, client_data, record);
  }
}

// Fills the record for `reason`: defaults, then the event values a key or a
// colour tool brings in its call data.
void fill_record(KVUI_value_cb_s &record, int reason, const KVUI_descriptor_s *desc,
                 const void *call_data) {
  record.reason = reason;
  DESC_set_default_cb_values(desc, &record);
  if (call_data == nullptr)
    return;
  if (reason != KVUI_KEY_REASON &&
      !(reason == KVUI_VALUE_CHANGED_REASON && desc->type == KVUI_COLOR_TOOL))
    return;
  const auto *words = static_cast<const std::int32_t *>(call_data);
  if (words[0] != 0) {
    record.event_value1 = words[0];
    if constexpr (!kvui::earlier_release)
      record.event_value2 = words[1];
  }
}

// The core of every value-road dispatch; answers whether the callback was
// called (a switched-off reason counts as called).
bool core_dispatch(int reason, void *call_data, void *native_context, KVUI_descriptor_s *desc) {
  if (MACRO_isPlayback() && MACRO_is_value_record_suppressed())
    return false;
  bool result = false;
  KVUI_cb_fn_t callback = nullptr;
  void *client_data = nullptr;
  if (DESC_get_callback_parms(desc->callbacks, reason, &callback, &client_data)) {
    DLG_cb_data_s *cb_data = DESC_ask_cb_data(desc);
    const int dialog = desc->dialog;
    const bool bar_event = dialog == DLG_DIALOG_BAR;
    if (bar_event) {
      const bool dropped = reason == KVUI_FOCUS_OUT_REASON && !MACRO_isPlayback() &&
                           !DBAR_should_dispatch_focus_cb(desc);
      DBAR_init_verify_focus_out_cb();
      if (dropped)
        return false;
    }
    KVUI_value_cb_s record{};
    fill_record(record, reason, desc, call_data);
    MACRO_record_item_event(dialog, desc, &record);
    DESC_do_ask_value_method(desc, true, &record);
    if (native_context != nullptr && reason != KVUI_DRAG_REASON &&
        !(reason == KVUI_VALUE_CHANGED_REASON && is_typed_value(desc->type)))
      MT_set_working_indicator(true);
    const bool cleared_list =
        (desc->type == KVUI_LIST_SELECTION_BOX || desc->type == KVUI_LIST_SINGLE_SELECT) &&
        desc->dynamic_layout && record.integer_value == -2;
    if (cleared_list) {
      record.integer_value = -1;
      free_text_value(record);
    } else {
      callback_scope scope(dialog, bar_event, record);
      if (reason == KVUI_STEP_FILTER_REASON)
        DESC_step_filter_cb(native_context, desc, call_data);
      else if (reason == KVUI_STEP_UPDATE_REASON)
        DESC_step_update_cb(native_context, desc, call_data);
      call_application(reason, callback, cb_data, client_data, &record);
      result = true;
    }
  }
  if (desc->type == KVUI_PULL_DOWN)
    MT_set_working_indicator(false);
  return result;
}

// An item's dialog-launching callback. The windowing layer's call data lives
// only as long as its event, so a callback that waits for a rewind keeps the
// two words the dispatch reads of it instead of the pointer.
bool dispatch_launching(void *native_context, KVUI_descriptor_s *desc, void *call_data,
                        int reason) {
  struct event_s {
    void *call_data;
    std::int32_t call_words[2] = {0, 0};
  };
  auto event = std::make_shared<event_s>(event_s{call_data});
  launching_call_s launching;
  launching.desc = desc;
  launching.marks_da2_launcher = true;
  launching.call = [=] { return core_dispatch(reason, event->call_data, native_context, desc); };
  launching.keep = [=] {
    if (event->call_data == nullptr)
      return;
    if (reason == KVUI_KEY_REASON || desc->type == KVUI_COLOR_TOOL)
      std::memcpy(event->call_words, event->call_data, sizeof event->call_words);
    event->call_data = event->call_words;
  };
  return run_launching(std::move(launching));
}

// Numeric and text validation before activation and key dispatch; false
// when the typed input is refused.
bool validates(KVUI_descriptor_s *desc) {
  const DESC_util_table_s &table = util();
  if (desc->type == KVUI_REAL || desc->type == KVUI_INTEGER) {
    if (desc->dialog == DLG_DIALOG_BAR)
      DBAR_init_verify_focus_out_cb();
    return table.validate_number == nullptr ||
           table.validate_number(desc, desc->type == KVUI_INTEGER, false);
  }
  if (is_text_item(desc->type) && !DESC_ask_iti(desc)) {
    if (desc->dialog == DLG_DIALOG_BAR)
      DBAR_init_verify_focus_out_cb();
    return table.validate_text == nullptr || table.validate_text(desc, true);
  }
  return true;
}

// The default step callbacks: selection steps without an application
// callback for the reason.
bool default_step(void *native_context, KVUI_descriptor_s *desc, void *call_data, int reason) {
  if (MACRO_isPlayback() && MACRO_is_value_record_suppressed())
    return false;
  KVUI_value_cb_s record{};
  record.reason = reason;
  DESC_set_default_cb_values(desc, &record);
  MACRO_record_item_event(desc->dialog, desc, &record);
  DESC_do_ask_value_method(desc, true, &record);
  free_text_value(record);
  if (reason == KVUI_STEP_FILTER_REASON)
    DESC_step_filter_cb(native_context, desc, call_data);
  else
    DESC_step_update_cb(native_context, desc, call_data);
  return true;
}

bool step_reason(void *native_context, KVUI_descriptor_s *desc, void *call_data, int reason) {
  if (DESC_is_callback_enabled(desc, reason))
    return core_dispatch(reason, call_data, native_context, desc);
  return default_step(native_context, desc, call_data, reason);
}

} // namespace

// =============================================================================
// Dispatch
// =============================================================================
bool DESC_safe_to_dispatch(void *native_context, KVUI_descriptor_s *desc) {
  if (!DESC_is_valid_descriptor_addr(desc))
    return false;
  if (desc->dialog == DLG_DIALOG_BAR)
    return true;
  if (native_context == nullptr)
    return MACRO_isPlayback();
  if (desc->dialog == DLG_NULL_DIALOG)
    return false;
  const DESC_util_table_s &table = util();
  if (table.is_event_for_item == nullptr || !table.is_event_for_item(native_context, desc))
    return false;
  if (DLG_ask_input_field(desc->dialog))
    return DLG_is_gwif_event_safe(desc->dialog);
  return true;
}

bool DESC_dispatch_extended_cb(void *native_context, KVUI_descriptor_s *desc, void *call_data,
                               int reason) {
  if (!DESC_safe_to_dispatch(native_context, desc))
    return false;
  if (DESC_is_dialog_launching_cb(desc, reason))
    return dispatch_launching(native_context, desc, call_data, reason);
  if (desc->dialog == DLG_DIALOG_BAR)
    return core_dispatch(reason, call_data, native_context, desc);
  // The DA2 launching dialog is cleared for the dispatch and set to the
  // remembered value afterwards (-1 when the item's dialog is the top one).
  const int remembered =
      DLG_is_top(desc->dialog) ? DLG_NULL_DIALOG : state().da2_launching_dialog;
  kvui::restore_on_exit cleared(state().da2_launching_dialog, int{DLG_NULL_DIALOG});
  const bool result = core_dispatch(reason, call_data, native_context, desc);
  cleared.restore_to(remembered);
  return result;
}

bool DESC_dispatch_default_callback(KVUI_descriptor_s *desc) {
  if (!DESC_is_valid_descriptor_addr(desc))
    return false;
  if (desc->type == KVUI_SELECTION_STEPS) {
    if (!step_reason(nullptr, desc, nullptr, KVUI_STEP_FILTER_REASON))
      return false;
    return step_reason(nullptr, desc, nullptr, KVUI_STEP_UPDATE_REASON);
  }
  const kvui::desc::type_info_s *info = kvui::desc::type_info(desc->type);
  if (info == nullptr || info->default_reason == kvui::desc::DEFAULT_REASON_NONE) {
    kvui::note_checking(MSG_INVALID_TEMPLATE, desc->type);
    return false;
  }
  const int reason = info->default_reason;
  if (reason == KVUI_NULL_REASON)
    return false;
  return core_dispatch(reason, nullptr, nullptr, desc);
}

bool DESC_is_in_da2_dialog_launching_cb() {
  const int current = DLG_ask_current();
  return current != DLG_NULL_DIALOG && !DLG_is_top(current) && DLG_is_dialog_launching(current) &&
         current == state().da2_launching_dialog;
}

void DESC_reset_da2_dialog_launching_cb_id() { state().da2_launching_dialog = DLG_NULL_DIALOG; }

bool DESC__is_value_changed_cb() { return state().in_value_changed_cb; }

void DESC_step_update_cb(void *, KVUI_descriptor_s *desc, void *) {
  steps_update_active_step(desc);
}

void DESC_step_filter_cb(void *, KVUI_descriptor_s *desc, void *) { steps_update_filter(desc); }

// =============================================================================
// Item callbacks of the windowing layer
// =============================================================================
void DESC_activate_cb(void *native_context, KVUI_descriptor_s *desc, void *call_data) {
  if (desc == nullptr)
    return;
  if (desc->type == KVUI_BUTTON_LAYOUT && !MACRO_isPlayback())
    if (auto activate = util().button_layout_activate)
      activate(native_context, desc);
  if (!validates(desc))
    return;
  if (desc->type == KVUI_SELECTION_STEPS) {
    if (DESC_is_callback_enabled(desc, KVUI_STEP_FILTER_REASON))
      DESC_dispatch_extended_cb(native_context, desc, call_data, KVUI_STEP_FILTER_REASON);
    else if (DESC_safe_to_dispatch(native_context, desc))
      default_step(native_context, desc, call_data, KVUI_STEP_FILTER_REASON);
    return;
  }
  DESC_dispatch_extended_cb(native_context, desc, call_data, KVUI_ACTIVATE_REASON);
}

void DESC_value_changed_cb(void *native_context, KVUI_descriptor_s *desc, void *call_data) {
  if (!DESC_safe_to_dispatch(native_context, desc))
    return;
  // Marked as running for its duration.
  const kvui::restore_on_exit running(state().in_value_changed_cb, true);
  if (desc->type == KVUI_SELECTION_STEPS) {
    if (DESC_is_callback_enabled(desc, KVUI_STEP_UPDATE_REASON))
      DESC_dispatch_extended_cb(native_context, desc, call_data, KVUI_STEP_UPDATE_REASON);
    else
      default_step(native_context, desc, call_data, KVUI_STEP_UPDATE_REASON);
  } else {
    DESC_dispatch_extended_cb(native_context, desc, call_data, KVUI_VALUE_CHANGED_REASON);
  }
  if (auto after = util().after_value_change)
    after(native_context);
}

void DESC_drag_cb(void *native_context, KVUI_descriptor_s *desc, void *call_data) {
  if (desc != nullptr)
    DESC_dispatch_extended_cb(native_context, desc, call_data, KVUI_DRAG_REASON);
}

void DESC_default_action_cb(void *native_context, KVUI_descriptor_s *desc, void *call_data) {
  if (desc == nullptr)
    return;
  try {
    DESC_dispatch_extended_cb(native_context, desc, call_data, KVUI_DEFAULT_ACTION_REASON);
  } catch (const ERROR_exception_s &error) {
    log_trapped("DESC_default_action_cb", error.code());
  }
}

bool DESC_key_cb(KVUI_descriptor_s *desc, int key, int key2) {
  if (desc == nullptr || !DESC_is_callback_enabled(desc, KVUI_KEY_REASON))
    return false;
  if (!validates(desc))
    return false;
  std::int32_t keys[2] = {key, key2};
  const bool result = DESC_dispatch_extended_cb(desc->widget, desc, keys, KVUI_KEY_REASON);
  // A key code with bit 30 set is never reported as handled.
  if ((static_cast<unsigned>(key) & (1u << 30)) != 0)
    return false;
  return result;
}

// =============================================================================
// Events generated without the windowing layer
// =============================================================================
void DESC_simulate_callback(void *native_context, int, KVUI_descriptor_s *desc, int value, int key,
                            int key2, int reason) {
  if (!ERROR_check(desc != nullptr, "descriptor"))
    return;
  switch (reason) {
  case KVUI_VALUE_CHANGED_REASON:
    if (desc->type == KVUI_SCALE)
      DESC_scale_value_changed_cb(native_context, desc, nullptr);
    else
      DESC_value_changed_cb(native_context, desc, nullptr);
    return;
  case KVUI_DRAG_REASON:
    DESC_dispatch_extended_cb(native_context, desc, nullptr, KVUI_DRAG_REASON);
    return;
  case KVUI_FOCUS_IN_REASON:
  case KVUI_FOCUS_OUT_REASON:
    DESC_dispatch_extended_cb(desc->widget, desc, nullptr, reason);
    return;
  case KVUI_ACTIVATE_REASON:
    if (desc->type == KVUI_BUTTON_LAYOUT || desc->type == KVUI_OPTION_MENU) {
      DESC_do_set_value_method(desc, &value);
    } else if (desc->type == KVUI_OPTION_TOGGLE) {
      KVUI_value_cb_s record{};
      DESC_do_ask_value_method(desc, false, &record);
      SM_free(record.text_value);
      record.text_value = nullptr;
      if (record.extra_data != nullptr) {
        *static_cast<std::int32_t *>(record.extra_data) = value;
        DESC_do_set_value_method(desc, &record);
      }
    }
    DESC_activate_cb(native_context, desc, nullptr);
    if (desc->type == KVUI_PULL_DOWN && MACRO_isPlayback())
      MACRO_pb_dyn_pop_lines(desc);
    return;
  case KVUI_DEFAULT_ACTION_REASON:
    DESC_default_action_cb(native_context, desc, nullptr);
    return;
  case KVUI_STEP_UPDATE_REASON:
    steps_set_step(desc, value);
    DESC_value_changed_cb(native_context, desc, nullptr);
    return;
  case KVUI_STEP_FILTER_REASON:
    steps_set_filter(desc, steps_ask_active_step(desc), value);
    DESC_activate_cb(native_context, desc, nullptr);
    return;
  case KVUI_KEY_REASON:
    DESC_key_cb(desc, key, key2);
    return;
  default:
    internal_error(MSG_ILLEGAL_REASON, reason);
    return;
  }
}
