// What dialog creation and the modal run need from parts of the system that
// are not in this library yet: the selection model, user-function state
// changes, graphics-window input fields and selection steps.
// Each keeps the least behaviour these callers need until its owner exists.
#include "kvui/session/dialogs/dlg_create_state.h"
#include "kvui/session/dialogs/dlg_internal.h"
#include <kvui/desc.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel.h>

namespace kvui::run {

// The selection stacks of the loops are not kept yet, so there is nothing
// to tell or free.
void sel_stack_inform_on_reentry(bool) {}
void sel_clear_mdyn_selection() { SEL_clear_mdyn_selection(); }
void sel_reset_loop_selection_stacks() {}
void sel_free_loop_selection_lists(int) {}

void clear_popup_in_progress() { KVUI_REG_set_popup_in_progress(0); }

// No user function watches dialog state changes yet.
void call_change_state(int, int) {}

void working_indicator_on() { MT_set_working_indicator(true); }
void working_indicator_off() { MT_set_working_indicator(false); }

// No graphics-window input field exists yet to claim an accelerator.
gwif_claim_t input_field_claims_accelerator(UICOM_accelerator_data_s *, KVUI_dialog_header_s **,
                                            int *, DLG_cb_data_s **) {
  return gwif_claim_t::none;
}

// Re-activating the step after a rewind waits for the toolkit's selection
// steps.
void set_active_step_again(int) {}
void clean_step_options(int dialog) { DESC_clean_selection_steps_options(dialog); }

bool iterate_component_dialog_cb(int dialog, int reason, KVUI_descriptor_s **cursor,
                                 DLG_cb_data_s **cb_data, KVUI_cb_fn_t *callback,
                                 void **client_data) {
#if defined(KVUI_EARLIER_RELEASE)
  (void)dialog;
  (void)reason;
  *cursor = nullptr;
  *cb_data = nullptr;
  *callback = nullptr;
  *client_data = nullptr;
  return false;
#else
  return DESC_iterate_component_dialog_cb(dialog, reason, cursor, cb_data, callback, client_data);
#endif
}

std::string ask_prompt_line() {
  const char *text = KVUI_ask_message(UI_PROMPT_AREA);
  return text != nullptr ? text : "";
}

void set_prompt_line(const std::string &text) {
  kvUIupdateMessageVerbatim(UI_PROMPT_AREA, text.c_str());
}

} // namespace kvui::run
