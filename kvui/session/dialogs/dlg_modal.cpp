// The modal run of a dialog: its nested event loop, the navigation decision
// after each return of the loop, and the finishing of the dialog after its
// run.
#include <kvui/app.h>
#include <kvui/desc_ops.h>
#include "kvui/session/dialogs/dlg_create_state.h"
#include "kvui/session/dialogs/dlg_internal.h"
#include <kvui/evt.h>
#include <kvui/macro.h>
#include <kvui/tile.h>
#include <kvui/ui_states.h>
#include "kvui/base/window_tables.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/session/dialogs/stack/dlg_active_internal.h"

using namespace kvui::run;

namespace {

// Runs a dialog's modal session. modal_loop enters a nested event loop and, after each return,
// decides whether to go round again, by dispatching the OK, Back or Cancel callbacks or, for a top
// dialog, by finishing a rewind or stopping when a pending state is set. finish_dialog then
// restores the prompt, runs the end callbacks (copying item values to the application unless the
// user went back or cancelled), deactivates or frees the dialog, records the response the last top
// dialog is rebuilt with, and tells any enclosing loop whether to return.
// DLG__dispatch_navigation_cbs shares build() state with these and undoes rewind or pending
// changes before rethrowing an error.
constexpr int kChangeStateDialogEnded = 3;
constexpr const char *kTooDeepLine =
    "Dialog %d is not run: %d event loops already stand one inside another and at most %d may\n";

// Any other response maps to the null reason, which the dispatch treats as a validation pass only.
int navigation_reason(int response) {
  switch (response) {
  case DLG_RESPONSE_OK:
    return KVUI_OK_REASON;
  case DLG_RESPONSE_BACK:
    return KVUI_BACK_REASON;
  case DLG_RESPONSE_CANCEL:
    return KVUI_CANCEL_REASON;
  default:
    return KVUI_NULL_REASON;
  }
}

// A dialog opened from each dialog's callback nests one more event loop
// each time; past the bound its run is refused with the system's error, so
// that the stack cannot overflow and the session goes on.
void check_loop_depth(int dialog) {
  // The loop index is 0-based and -1 with no loop, so running counts the loops already standing;
  // with index 4, running is 5 and the run is refused when 5 is at least DLG_MAX_LOOP_DEPTH.
  const int running = EVT_loop_ask_current_index() + 1;
  if (running < DLG_MAX_LOOP_DEPTH)
    return;
  ERROR_lprintf(kTooDeepLine, dialog, running, DLG_MAX_LOOP_DEPTH);
  ERROR_register_message(DLG_ERR_TOO_DEEP, DLG_ERR_TOO_DEEP_TEXT);
  ERROR_raise(DLG_ERR_TOO_DEEP);
}

void enter_loop(int dialog, KVUI_descriptor_s *descriptors, KVUI_selection_s *selection,
                int *response) {
  // The depth is checked before any loop attribute is set up.
  check_loop_depth(dialog);
  const KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  EVT_loop_attributes_s attributes;
  EVT_loop_init_attributes(&attributes);
  attributes.tile_widget = TILE_ask_dialog_handle(h->tile_dialog);
  attributes.modal = h->modal;
  attributes.dialog = dialog;
  attributes.accelerator_cb = DLG__accelerator_handler;
  EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, descriptors, selection, response, &attributes);
}

// With no prior tile dialog the saved prompt, if any, returns; otherwise the prompt of the active
// dialog beneath, or an empty line when it has none, and no change when no active dialog owns that
// tile.
void restore_prompt(const KVUI_dialog_header_s *h) {
  const TILE_dialog_index_t prior = DLG_ask_prior_tile_dialog(h->tile_dialog);
  if (prior == TILE_NULL_DIALOG_INDEX) {
    if (build().saved_prompt)
      set_prompt_line(*build().saved_prompt);
    return;
  }
  const int beneath = DLG__find_active_tile_dialog(prior);
  if (beneath != DLG_NULL_DIALOG) {
    const char *prompt = DLG_ask_prompt(beneath);
    set_prompt_line(prompt != nullptr ? prompt : "");
  }
}

// The response the last top dialog is rebuilt with. A top dialog that ends
// here counts as the stranded one it is about to become, so that its own OK
// leaves it to be rebuilt.
void record_last_response(int dialog, const int *response) {
  build_state_s &b = build();
  const KVUI_dialog_header_s *top =
      b.last_top_dialog != DLG_NULL_DIALOG ? DLG__ask_header(b.last_top_dialog) : nullptr;
  const bool stranded_top = top != nullptr && top->status == DLG_HEADER_ACTIVE &&
                            (top->stranded || (b.last_top_dialog == dialog && top->top));
  const bool from_da2 = DLG_ask_current_tile() == TILE_beneath_top && !kvUIinGlobalDa2();
  // Only a stranded top dialog keeps response[0], and then only when the dialog ends from the tile
  // beneath the top outside the global da2 or no da2 thread is asked for; every other case records
  // 0.
  b.last_response = stranded_top && (from_da2 || !DLG_ask_thread_if_da2()) ? response[0] : 0;
  // A no-rebuild marker in the second slot overrides whatever was recorded.
  if (response[1] == DLG_NO_REBUILD_RESPONSE)
    b.last_response = DLG_NO_REBUILD_RESPONSE;
}

// The loop that encloses the dialog's own (when there is one) is told
// whether to return.
void tell_enclosing_loop(int value) {
  // An index of -1 means no loop encloses this one, so there is none to tell.
  if (EVT_loop_ask_current_index() >= 0)
    EVT_loop_set_return_value(value);
}

} // namespace

namespace kvui::run {

void modal_loop(int dialog, KVUI_descriptor_s *descriptors, bool top, KVUI_selection_s *selection,
                int *response) {
  DLG_do_nav_update_cb(DLG_ask_current());
  bool again = true;
  while (again) {
    // A paused pending state is consumed and recording suspended instead of entering the loop for
    // this round.
    if (DLG_is_pending_paused()) {
      DLG_set_pending_paused(false);
      MACRO_suspend_record_by_type(MACRO_SUSPEND_PENDING);
    } else {
      enter_loop(dialog, descriptors, selection, response);
    }
    if (!top) {
      again = DLG__dispatch_navigation_cbs(dialog, response);
    } else if (KVUI_is_any_rewind_in_progress()) {
      KVUI_rewind_finish(KVUI_REWIND_COMPLETE);
    } else if (DLG_is_pending()) {
      again = false;
    } else {
      again = DLG__dispatch_navigation_cbs(dialog, response);
    }
    // Each new round informs the selection stack that the dialog is being re-entered.
    if (again)
      sel_stack_inform_on_reentry(true);
  }
}

void end_callbacks(int dialog, int *response) {
  end_activation_notices(dialog);
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  if (h == nullptr)
    return;
  // The values the user gave become the application's, unless the user
  // went back or cancelled.
  if (response[0] != DLG_RESPONSE_CANCEL && response[0] != DLG_RESPONSE_BACK &&
      h->descriptors != nullptr && h->nextAvailable > 0) {
    // Values are copied with recording suspended.
    const auto suspended = suspend_record(0);
    DESC_update_application_vars(h->descriptors, h->nextAvailable);
  }
  // Only a dialog the macro's begin took in has an end in the macro.
  if (DLG_should_record_dialog(dialog) && !DLG_is_persistent(dialog))
    MACRO_dialog_end(1, response);
  const auto suspended = suspend_record(0);
  KVUI_value_cb_s record = reason_record(KVUI_DIALOG_END_REASON);
  record.integer_value = response[0];
  record.extra_data = response;
  run_dialog_callbacks(dialog, KVUI_DIALOG_END_REASON, &record, true);
  // Each item with its own dialog-end callback gets one call, with the callback data pointed at
  // that item first.
  for (int i = 0; h->descriptors != nullptr && i < h->nextAvailable; ++i) {
    KVUI_descriptor_s &desc = h->descriptors[i];
    KVUI_cb_fn_t callback = nullptr;
    void *client_data = nullptr;
    if (desc.callbacks == nullptr ||
        !DESC_get_callback_parms(desc.callbacks, KVUI_DIALOG_END_REASON, &callback, &client_data))
      continue;
    KVUI_value_cb_s value = reason_record(KVUI_DIALOG_END_REASON);
    value.mt_type = DESC_ask_mt_type(desc.type);
    value.item_index = DESC_ask_cb_item_index(&desc);
    DLG_set_cb_data(h->cb_data, DLG_DIALOG_DATA, dialog, &desc);
    if constexpr (kvui::earlier_release)
      callback(h->cb_data, client_data, &value);
    else
      dispatch_item_callback(KVUI_DIALOG_END_REASON, callback, h->cb_data, client_data, &value);
  }
  // Responses from Back to OK inclusive clean the step options; others leave them.
  if (response[0] >= DLG_RESPONSE_BACK && response[0] <= DLG_RESPONSE_OK)
    clean_step_options(dialog);
  kvui::call_slot_void(table(), &DLG_dialog_table_s::end_of_run, dialog);
}

void finish_dialog(int dialog, int *response, int nesting) {
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  if (h == nullptr)
    return;
  const bool top = h->top != 0;
  restore_prompt(h);
  if (h->modal)
    DLG_set_dialog_modal(dialog, false, false);
  // A pending state outside a rewind tells the enclosing loop to return.
  if (DLG_is_pending() && !KVUI_is_any_rewind_in_progress())
    tell_enclosing_loop(1);
  // A nested dialog directly inside the top dialog (nesting 1) makes the top dialog usable again.
  if (!top) {
    if (nesting == 1)
      set_top_dialog_usable(true);
  } else if (DLG_coax_back(response) == 1) {
    fill_response_from_item(dialog, response);
  }
  end_callbacks(dialog, response);
  // A top dialog keeps its header and frees only its items; other dialogs are deactivated.
  if (top) {
    kvui::dlg::free_top_dialog_items(dialog);
  } else {
    DLG_deactivate_dialog(dialog, true);
    KVUI_call_change_state(kChangeStateDialogEnded, 1);
  }
  MACRO_end_user_entry(dialog, 0);
  // Recorded before the top dialog is marked stranded, which is why record_last_response also
  // treats the ending top dialog as stranded.
  record_last_response(dialog, response);
  if (top) {
    build().top_dialog_showing = false;
    DLG_set_dialog_stranded(dialog, true);
  }
  // A nested dialog coaxed back leaves the enclosing loop running.
  const bool coaxed = nesting != 0 && DLG_coax_back(response) == 1;
  if (!coaxed && !KVUI_is_any_rewind_in_progress())
    tell_enclosing_loop(0);
  DLG_do_nav_update_cb(DLG_ask_current());
}

} // namespace kvui::run

bool DLG__dispatch_navigation_cbs(int dialog, int *response) {
  if (response == nullptr)
    return false;
  const bool persistent = DLG_ask_dialog_class(dialog) == KVUI_DIALOG_CLASS_PERSISTENT;
  // Describes the innermost dialog; cleared on every way out of the dispatch.
  const auto nav_flag = raise_flag(build().in_nav_cb, !persistent);
  if (MACRO_isPlayback())
    MACRO_pb_navigation_button(&dialog, response);
  const int reason = navigation_reason(response[0]);
  // With no navigation reason the loop runs again only while input fails validation.
  if (reason == KVUI_NULL_REASON)
    return !DLG_validate_all_input_data(dialog);
  // OK with invalid input reruns the loop without calling any callback.
  if (reason == KVUI_OK_REASON && !DLG_validate_all_input_data(dialog))
    return true;
  if (!has_dialog_callback(dialog, reason))
    return false;

  build_state_s &b = build();
  MACRO_record_navigation_button(dialog, response[0]);
  bool suspended_rewind = false;
  bool pending_cancel = false;
  if (reason == KVUI_CANCEL_REASON) {
    b.in_cancel_cb = true;
    // Cancel during a rewind suspends the rewind; during a pending state it keeps the enclosing
    // loop running and resumes recording.
    if (!persistent && KVUI_is_any_rewind_in_progress()) {
      KVUI_rewind_suspend(true);
      suspended_rewind = true;
    } else if (!persistent && DLG_is_pending()) {
      tell_enclosing_loop(0);
      MACRO_resume_record();
      pending_cancel = true;
    }
  }

  bool again = false;
  try {
    KVUI_value_cb_s record = reason_record(reason);
    int accepted = 1;
    run_dialog_callbacks(dialog, reason, &record, false, &accepted);
    // A callback that clears accepted refuses the navigation, so the loop runs again.
    again = accepted == 0;
  } catch (const ERROR_exception_s &error) {
    log_passing(error, "DLG__dispatch_navigation_cbs");
    b.in_cancel_cb = false;
    if (suspended_rewind) {
      KVUI_rewind_finish(KVUI_REWIND_ERROR_RECOVERY);
    } else {
      DLG_cancel_pending();
      MACRO_end_pending_response(true);
    }
    throw;
  }

  MACRO_set_nav_response_allowed(false);
  // Allowed again only when OK was accepted on a non-persistent dialog whose OK button is not
  // sensitive.
  if (!persistent && reason == KVUI_OK_REASON && !again &&
      !DLG_is_nav_sens(dialog, DLG_OK_BUTTON_INDEX))
    MACRO_set_nav_response_allowed(true);
  b.in_cancel_cb = false;
  if (again && !persistent)
    show_if_hidden(dialog);
  // A refused cancel ends the rewind as cancelled by the user; an accepted one resumes it.
  if (suspended_rewind) {
    if (again)
      KVUI_rewind_finish(KVUI_REWIND_USER_CANCELLED);
    else
      KVUI_rewind_suspend(false);
  } else if (pending_cancel) {
    // A refused cancel drops the pending state; an accepted one tells the enclosing loop to return
    // and suspends recording.
    if (again) {
      DLG_cancel_pending();
      MACRO_end_pending_response(true);
    } else {
      tell_enclosing_loop(1);
      MACRO_suspend_record_by_type(MACRO_SUSPEND_PENDING);
    }
  }
  return again;
}
