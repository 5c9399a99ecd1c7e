// Item callbacks that call the application's entry directly, without the
// Dispatcher and the value road (tab switches, spin buttons, autocomplete,
// scales, graphics windows, drawing areas, construction, text
// verification), and the standard item callbacks that end a modal loop with
// an item as the response.
#include <cmath>
#include <exception>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/dlg.h>
#include <kvui/dyn_pop.h>
#include <kvui/evt.h>
#include "kvui/base/guards.h"
#include "kvui/session/descriptors/desc_ops_internal.h"
#include <kvui/macro.h>

using namespace kvui::desc_ops;

namespace {

// The function and client data of an item's entry for one reason, as DESC_get_callback_parms fills
// them; both stay null until find_entry succeeds.
struct entry_s {
  KVUI_cb_fn_t callback = nullptr;
  void *client_data = nullptr;
};

// The item's enabled entry for the reason that has a function.
bool find_entry(const KVUI_descriptor_s *desc, int reason, entry_s *entry) {
  // A null item yields false before any lookup, and an enabled entry whose function is null also
  // counts as missing, so callers may call entry.callback without checking it.
  return desc != nullptr &&
         DESC_get_callback_parms(desc->callbacks, reason, &entry->callback, &entry->client_data) &&
         entry->callback != nullptr;
}

// Returns the application callback's int answer; the drawing-area callback uses it to decide
// whether to show the pop-up list.
int call_entry(KVUI_descriptor_s *desc, const entry_s &entry, void *call_data) {
  // The macro's callback flag around a direct call, popped however it ends.
  MACRO_increment_cb_flag(desc->dialog);
  // The guard decrements even when the callback throws, so every increment above is paired with
  // exactly one decrement.
  const kvui::on_exit pop_flag([] { MACRO_decrement_cb_flag(); });
  return entry.callback(DESC_ask_cb_data(desc), entry.client_data, call_data);
}

// The toolkit item index of a tab page, -1 for a page the control lacks.
int page_item_index(const KVUI_descriptor_s *tab_control, int page) {
  const KVUI_tab_control_options_s &tabs = tab_control->options.tab_control;
  // The page is checked against num_pages: with 3 pages, page 3 or -1 gives -1, while page 1 gives
  // page_mt_indices[1].
  if (tabs.page_mt_indices == nullptr || page < 0 || page >= tabs.num_pages)
    return -1;
  return tabs.page_mt_indices[page];
}

// The response slot of the current modal loop.
void end_loop_with(const KVUI_descriptor_s *desc) {
  int *response = nullptr;
  // The loop reports a two-int response slot; when it reports none, only the loop's return value
  // is set.
  EVT_loop_ask_thread_info(nullptr, nullptr, &response);
  if (response != nullptr) {
    // The first word names the responding item, the second is the fixed value 1.
    response[0] = desc->mt_index;
    response[1] = 1;
  }
  EVT_loop_set_return_value(1);
}

// "A dialog tile is current": a dialog stands above the top-level dialog.
bool dialog_tile_current() {
  const TILE_index_t tile = DLG_ask_current_tile();
  return tile != TILE_null_tile && tile != TILE_top;
}

KVUI_descriptor_s *item_of(DLG_cb_data_s *cb_data) {
  return cb_data != nullptr ? cb_data->descriptor : nullptr;
}

// The value of a toggle read into its variable, with recording suspended.
int read_toggle(KVUI_descriptor_s *desc) {
  KVUI_value_cb_s record{};
  // Reading the toggle would otherwise be recorded as an item event; recording resumes on both the
  // normal and the throwing path.
  MACRO_suspend_record();
  try {
    DESC_do_ask_value_method(desc, true, &record);
  } catch (...) {
    MACRO_resume_record();
    throw;
  }
  MACRO_resume_record();
  // Only the integer value is returned, so the text the read produced is freed here.
  SM_free(record.text_value);
  return record.integer_value;
}

void default_button(KVUI_descriptor_s *desc) {
  // Only action buttons end the loop, and only after the dispatch check, with the item's own
  // widget as the native context.
  if (desc != nullptr && desc->type == KVUI_ACTION_BUTTON && DESC_safe_to_dispatch(desc->widget, desc))
    end_loop_with(desc);
}

void default_toggle(KVUI_descriptor_s *desc) {
  if (desc == nullptr)
    return;
  // The toggle's variable is updated even when the toggle is not hot; only a hot toggle ends the
  // loop.
  read_toggle(desc);
  if (desc->hot)
    end_loop_with(desc);
}

// Runs a standard item function, logging an error it raises.
template <typename Fn> int trapped(const char *where, Fn &&fn) {
  // Only ERROR_exception_s is caught and logged, and any other exception propagates; the answer to
  // the toolkit is 0 in either case.
  try {
    fn();
  } catch (const ERROR_exception_s &error) {
    log_trapped(where, error.code());
  }
  return 0;
}

} // namespace

void DESC_switch_cb(KVUI_descriptor_s *desc, KVUI_property_page_switch_cb_t *data) {
  if (desc == nullptr || data == nullptr)
    return;
  if (!ERROR_check(desc->type == KVUI_BEGIN_TAB_CONTROL, "desc->type == KVUI_BEGIN_TAB_CONTROL"))
    return;
  data->reason = KVUI_SWITCH_REASON;
  data->item_index = DESC_ask_cb_item_index(desc);
  data->word = 0;
  // Page numbers become toolkit item indices before the entry lookup, so data is rewritten even
  // when no entry is found.
  data->activated_page = page_item_index(desc, data->activated_page);
  data->deactivated_page = page_item_index(desc, data->deactivated_page);
  entry_s entry;
  if (!find_entry(desc, KVUI_SWITCH_REASON, &entry))
    return;
  // The switch is recorded only when an application entry will actually be called.
  MACRO_record_switch_event(desc->dialog, data, 1);
  try {
    call_entry(desc, entry, data);
  } catch (const ERROR_exception_s &error) {
    log_trapped("DESC_switch_cb", error.code());
  }
}

void DESC_spin_cb(KVUI_descriptor_s *desc, double *value, bool up) {
  if (desc == nullptr || value == nullptr)
    return;
  if (!ERROR_check(desc->type == KVUI_REAL || desc->type == KVUI_INTEGER,
                   "desc->type == KVUI_REAL || desc->type == KVUI_INTEGER"))
    return;
  entry_s entry;
  if (!find_entry(desc, KVUI_SPIN_REASON, &entry))
    return;
  // Integer items carry the truncated value and a zero double, real items the reverse: 3.7 becomes
  // integer_value 3, and -3.7 becomes -3.
  const bool integer = desc->type == KVUI_INTEGER;
  KVUI_spin_cb_t record{};
  record.reason = KVUI_SPIN_REASON;
  record.item_index = DESC_ask_cb_item_index(desc);
  record.mt_type = DESC_ask_mt_type(desc->type);
  record.value = integer ? 0.0 : *value;
  record.integer_value = integer ? static_cast<std::int32_t>(std::trunc(*value)) : 0;
  record.up = up ? 1 : 0;
  MACRO_record_spin_event(desc->dialog, &record);
  try {
    call_entry(desc, entry, &record);
  } catch (const ERROR_exception_s &error) {
    log_trapped("DESC_spin_cb", error.code());
    return;
  }
  *value = integer ? static_cast<double>(record.integer_value) : record.value;
}

void DESC_autocomplete_cb(KVUI_descriptor_s *desc, TEXT_s **text, int reason) {
  if (desc == nullptr || text == nullptr)
    return;
  // The result of the check is ignored, so an item of another type is still dispatched after the
  // error is reported.
  ERROR_check(desc->type == KVUI_REAL || desc->type == KVUI_INTEGER || desc->type == KVUI_STRING ||
                  desc->type == KVUI_WIDE_TEXT,
              "desc->type == KVUI_REAL || desc->type == KVUI_INTEGER || desc->type == "
              "KVUI_STRING || desc->type == KVUI_WIDE_TEXT");
  entry_s entry;
  if (find_entry(desc, reason, &entry)) {
    KVUI_autocomplete_cb_t record{reason, DESC_ask_cb_item_index(desc),
                                  DESC_ask_mt_type(desc->type), *text};
    try {
      entry.callback(DESC_ask_cb_data(desc), entry.client_data, &record);
    } catch (const ERROR_exception_s &error) {
      log_trapped("DESC_autocomplete_cb", error.code());
    }
  }
  // The text is freed and cleared whether or not an entry was found or the callback raised an
  // ERROR_exception_s.
  SM_free(*text);
  *text = nullptr;
}

// Unlike the value road, there is no dispatch check and no Dispatcher here; a null item simply
// finds no entry.
void DESC_scale_value_changed_cb(void *, KVUI_descriptor_s *desc, void *) {
  entry_s entry;
  if (!find_entry(desc, KVUI_VALUE_CHANGED_REASON, &entry))
    return;
  KVUI_value_cb_s record{};
  record.reason = KVUI_VALUE_CHANGED_REASON;
  MACRO_record_item_event(desc->dialog, desc, &record);
  DESC_do_ask_value_method(desc, true, &record);
  // The text the read produced is freed after the call, even if the callback throws.
  const kvui::on_exit free_text([&record] { SM_free(record.text_value); });
  call_entry(desc, entry, &record);
}

bool DESC_dispatch_mgw_cb(void *native_context, int, int reason, KVUI_descriptor_s *desc,
                          KVUI_mgw_cb_t *event) {
  entry_s entry;
  // The event goes to the application only for a graphics-window item whose entry for the reason
  // has a function.
  if (!DESC_safe_to_dispatch(native_context, desc) || desc->type != KVUI_GRAPHICS_WINDOW ||
      !find_entry(desc, reason, &entry))
    return false;
  call_entry(desc, entry, event);
  return true;
}

void DESC_dispatch_drawing_area_cb(int, KVUI_descriptor_s *desc, KVUI_drawing_area_cb_t *event) {
  entry_s entry;
  if (event == nullptr || !find_entry(desc, event->reason, &entry))
    return;
  MACRO_record_drawing_event(nullptr, desc, event);
  // The list is emptied before the call so that only entries the callback adds are shown.
  if (event->popup_list != nullptr) {
    event->popup_list->first = nullptr;
    event->popup_list->count = 0;
  }
  const int answer = call_entry(desc, entry, event);
  // The menu appears only for a pop-up event, a nonzero callback answer and a non-empty list.
  if (event->reason == KVUI_POPUP_REASON && answer != 0 && event->popup_list != nullptr &&
      event->popup_list->first != nullptr)
    DYN_POP_show_menu(DESC_ask_graphics_item_handle(desc), event->x, event->y, event->popup_list,
                      false);
}

void DESC__constructor_cb(KVUI_descriptor_s *desc) {
  entry_s entry;
  if (!find_entry(desc, KVUI_CONSTRUCT_REASON, &entry))
    return;
  KVUI_construct_cb_t record{KVUI_CONSTRUCT_REASON, DESC_ask_mt_type(desc->type),
                             DESC_ask_cb_item_index(desc), {0, 0}};
  // Construction calls the entry without the macro callback flag and without trapping errors.
  entry.callback(DESC_ask_cb_data(desc), entry.client_data, &record);
}

void DESC_ask_text_extended_result(KVUI_descriptor_s *desc, KVUI_text_verify_cb_t *verify) {
  if (desc == nullptr)
    return;
  ERROR_check(desc->type == KVUI_STRING || desc->type == KVUI_WIDE_TEXT ||
                  desc->type == KVUI_MULTI_LINE_TEXT,
              "desc->type == KVUI_STRING || desc->type == KVUI_WIDE_TEXT || desc->type == "
              "KVUI_MULTI_LINE_TEXT");
  entry_s entry;
  if (!find_entry(desc, KVUI_MODIFY_VERIFY_REASON, &entry))
    return;
  // The verification is recorded before the application sees and may change it.
  MACRO_record_mv_cb(desc, verify);
  entry.callback(DESC_ask_cb_data(desc), entry.client_data, verify);
}

// =============================================================================
// Standard item callbacks
// =============================================================================
int DESC_default_button_cb(DLG_cb_data_s *cb_data, void *, void *) {
  return trapped("DESC_default_button_cb", [&] { default_button(item_of(cb_data)); });
}

int DESC_default_da1_button_cb(DLG_cb_data_s *cb_data, void *, void *) {
  return trapped("DESC_default_da1_button_cb", [&] {
    KVUI_descriptor_s *desc = item_of(cb_data);
    // With a dialog tile above the top-level dialog, the button leaves a pending response of 1
    // instead of ending the loop.
    if (desc != nullptr && dialog_tile_current())
      kvUI__setPendingResponse(1, desc);
    else
      default_button(desc);
  });
}

int DESC_default_toggle_cb(DLG_cb_data_s *cb_data, void *, void *) {
  return trapped("DESC_default_toggle_cb", [&] { default_toggle(item_of(cb_data)); });
}

int DESC_default_da1_toggle_cb(DLG_cb_data_s *cb_data, void *, void *) {
  return trapped("DESC_default_da1_toggle_cb", [&] {
    KVUI_descriptor_s *desc = item_of(cb_data);
    // A hot toggle under a dialog tile leaves its freshly read value as the pending response;
    // otherwise the standard toggle handling applies.
    if (desc != nullptr && dialog_tile_current() && desc->hot)
      kvUI__setPendingResponse(read_toggle(desc), desc);
    else
      default_toggle(desc);
  });
}
