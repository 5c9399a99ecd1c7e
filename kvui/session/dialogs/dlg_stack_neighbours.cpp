// What the dialog stack and the active-dialog services ask of neighbouring
// services, in one place. Still waiting for:
//   - the graphics-window input fields (gwif_reset: none to reset);
//   - the user-exit table (user_function_running: no user function runs);
//   - the selection model's attention procedure (ask_attn_procedure: none);
//   - the menubar's menu files (configure_application_button: until an
//     application has configurations read from its menu files, its
//     buttons are the main menubar's);
//   - the customer-defaults file (ask_customer_default_int: no default set).
#include <kvui/app.h>
#include <kvui/desc_ops.h>
#include "kvui/session/dialogs/dlg_stack_internal.h"
#include <kvui/macro.h>
#include <kvui/mb.h>
#include <kvui/ui_states.h>

namespace kvui::dlg_stack {

// No graphics-window input field can exist yet.
void gwif_reset() {}

void set_module_top_states() { kvUIsetModuleTopStates(); }

bool rewind_to_top_in_progress() { return KVUI_is_rewind_in_progress(KVUI_REWIND_TO_TOP); }

// No user function can run without the user-exit table.
bool user_function_running() { return false; }

void reset_da2_launching_dialog() { DESC_reset_da2_dialog_launching_cb_id(); }

// The selection model has no attention procedure yet.
DLG_attn_procedure_t ask_attn_procedure() { return nullptr; }

void record_pending_response(const int pair[2], KVUI_descriptor_s *descriptor, const char *name,
                             const char *title) {
  MACRO_record_pending_response(pair, descriptor, name, title);
}

int ask_current_application() { return APP_ask_current_app_id(); }
int ask_previous_application() { return APP_ask_old_app_id(); }

void configure_application_button(int application, int key, bool on) {
  const int ids[] = {key};
  if (on)
    MB_configure_buttons(application, ids, 1, nullptr);
  else
    MB_unconfigure_buttons(application, ids, 1, nullptr);
}

// No customer-defaults file is read yet, so no default is set.
bool ask_customer_default_int(const char *, int *) { return false; }

} // namespace kvui::dlg_stack
