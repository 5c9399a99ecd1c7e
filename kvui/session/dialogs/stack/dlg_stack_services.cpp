// What the dialog stack and the active-dialog services ask of the rest of
// the session: module-top states, rewinds, user functions, the selection
// model's attention procedure, macro recording and customer defaults.
#include <kvui/desc_ops.h>
#include "kvui/session/dialogs/stack/dlg_stack_internal.h"
#include <kvui/macro.h>
#include <kvui/ui_states.h>

namespace kvui::dlg_stack {

void set_module_top_states() { kvUIsetModuleTopStates(); }

bool rewind_to_top_in_progress() { return KVUI_is_rewind_in_progress(KVUI_REWIND_TO_TOP); }

// No user function runs in this session.
bool user_function_running() { return false; }

void reset_da2_launching_dialog() { DESC_reset_da2_dialog_launching_cb_id(); }

// The selection model has no attention procedure here.
DLG_attn_procedure_t ask_attn_procedure() { return nullptr; }

void record_pending_response(const int pair[2], KVUI_descriptor_s *descriptor, const char *name,
                             const char *title) {
  MACRO_record_pending_response(pair, descriptor, name, title);
}

// No customer-defaults file is read, so no default is set.
bool ask_customer_default_int(const char *, int *) { return false; }

} // namespace kvui::dlg_stack
