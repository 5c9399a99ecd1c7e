// What only the current release's dialog manager has: the debug level of
// the dialog stack, the removal of one event callback by its client data,
// the components' part in freeing items and in dialog callbacks, and the
// session's callback dispatcher.
#include "kvui/session/dialogs/dlg_create_state.h"
#include "kvui/session/dialogs/dlg_internal.h"
#include "kvui/session/dialogs/stack/dlg_stack_internal.h"
#include <kvui/component.h>
#include <kvui/desc_ops.h>

using namespace kvui::dlg_stack;

void DLG_begin_debug() { begin_level(TILE_debug, "DLG_begin_debug"); }

void DLG_end_debug() {
  end_level(TILE_debug, true);
  trace("DLG_end_debug");
}

void kvui::dlg::remove_event_cb(EVT_event_proc_t proc, void *client_data) {
  EVT_remove_event_cb(proc, client_data);
}

void kvui::dlg::free_component(KVUI_descriptor_s *desc) { DESC_free_component(desc); }

void kvui::dlg::free_component_mt_items(KVUI_descriptor_s *desc) {
  DESC_free_component_mt_items(desc);
}

bool kvui::run::iterate_component_callbacks(int dialog, int reason, KVUI_descriptor_s **cursor,
                                            DLG_cb_data_s **cb_data, KVUI_cb_fn_t *callback,
                                            void **client_data) {
  return DESC_iterate_component_dialog_cb(dialog, reason, cursor, cb_data, callback, client_data);
}

void kvui::run::dispatch_item_callback(int reason, KVUI_cb_fn_t callback, DLG_cb_data_s *cb_data,
                                       void *client_data, void *call_data) {
  Tarvex::UI::Tools::Dispatcher::Instance().Dispatch(reason, callback, cb_data, client_data,
                                                     call_data);
}
