// What only the current release's dialog manager has: the debug level of
// the dialog stack, and the removal of one event callback by its client data.
#include "kvui/session/dialogs/dlg_internal.h"
#include "kvui/session/dialogs/dlg_stack_internal.h"

using namespace kvui::dlg_stack;

void DLG_begin_debug() { begin_level(TILE_debug, "DLG_begin_debug"); }

void DLG_end_debug() {
  end_level(TILE_debug, true);
  trace("DLG_end_debug");
}

void kvui::dlg::remove_event_cb(EVT_event_proc_t proc, void *client_data) {
  EVT_remove_event_cb(proc, client_data);
}
