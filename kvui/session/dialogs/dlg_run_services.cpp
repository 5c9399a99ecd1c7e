// What dialog creation and the modal run ask outside the dialog manager: the
// selection stacks, registered services, the working indicator, selection
// steps, components and the prompt line.
#include "kvui/session/descriptors/steps/desc_steps_internal.h"
#include "kvui/session/dialogs/dlg_create_state.h"
#include "kvui/session/dialogs/dlg_internal.h"
#include <kvui/desc.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_steps.h>
#include <kvui/sel.h>

namespace kvui::run {

void sel_stack_inform_on_reentry(bool reentry) { SEL_STACK_inform_on_reentry(reentry); }
void sel_clear_mdyn_selection() { SEL_clear_mdyn_selection(); }
// The loop's selection stacks are reset with 0.
void sel_reset_loop_selection_stacks() { SEL_reset_threads(0); }
void sel_free_loop_selection_lists(int code) { SEL_free_sel_lists_on_exception(code); }

// Clears the popup-in-progress flag.
void clear_popup_in_progress() { KVUI_REG_set_popup_in_progress(0); }

void working_indicator_on() { MT_set_working_indicator(true); }
void working_indicator_off() { MT_set_working_indicator(false); }

void set_active_step_again(int dialog) { MT__steps_set_active_step_again(dialog); }
void clean_step_options(int dialog) { DESC_clean_selection_steps_options(dialog); }

bool iterate_component_dialog_cb(int dialog, int reason, KVUI_descriptor_s **cursor,
                                 DLG_cb_data_s **cb_data, KVUI_cb_fn_t *callback,
                                 void **client_data) {
  // The earlier release has no component callbacks: every output is cleared and false is returned,
  // so an iteration ends at once.
  if constexpr (kvui::earlier_release) {
    *cursor = nullptr;
    *cb_data = nullptr;
    *callback = nullptr;
    *client_data = nullptr;
    return false;
  } else {
    return iterate_component_callbacks(dialog, reason, cursor, cb_data, callback, client_data);
  }
}

std::string ask_prompt_line() {
  const char *text = KVUI_ask_message(UI_PROMPT_AREA);
  // A null message becomes an empty string, since a `std::string` cannot be built from a null
  // pointer.
  return text != nullptr ? text : "";
}

void set_prompt_line(const std::string &text) {
  kvUIupdateMessageVerbatim(UI_PROMPT_AREA, text.c_str());
}

} // namespace kvui::run
