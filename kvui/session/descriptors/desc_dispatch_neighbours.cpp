// Services item dispatch and the item operations need of other parts of
// the system. Still waiting for:
//   - the dialog bars (their focus-out verification is kept here);
//   - the graphics-window input fields (gwif_event_safe: none accepts);
//   - the pop-up menus (show_popup_menu shows nothing);
//   - the graphics devices (nothing to clean or disconnect);
//   - the tree-list engine (DESC_register_tree_event_handler registers
//     nothing).
#include <map>

#include "kvui/session/descriptors/desc_ops_internal.h"

namespace kvui::desc_ops {

namespace {
// Focus-out verification of dialog-bar items: the item whose focus-out is
// expected (none until the bar reports a modified item) and the switch.
struct dbar_verification_s {
  const KVUI_descriptor_s *waiting = nullptr;
  bool enabled = true;
  std::map<int, DLG_cb_data_s> cb_data;
};
dbar_verification_s &verification() {
  static dbar_verification_s session;
  return session;
}
} // namespace

DLG_cb_data_s *dbar_cb_data(int bar) { return &verification().cb_data[bar]; }

void reset_neighbours() { verification() = dbar_verification_s{}; }

bool dbar_should_dispatch_focus_cb(const KVUI_descriptor_s *desc) {
  return verification().enabled && desc != nullptr && verification().waiting == desc;
}

void dbar_init_verify_focus_out_cb() { verification().waiting = nullptr; }

void dbar_set_verify_focus_out_enabled(bool on) { verification().enabled = on; }

// No input field is registered with a manager, so none accepts events yet.
bool gwif_event_safe(int) { return false; }

// Selection-steps items: the native step and filter, and the bookkeeping
// that makes the native active step and its filter the item's own.
void steps_set_step(KVUI_descriptor_s *desc, int step) { DESC__steps_set_native_step(desc, step); }
int steps_ask_active_step(KVUI_descriptor_s *desc) { return DESC__steps_ask_native_step(desc); }
void steps_set_filter(KVUI_descriptor_s *desc, int step, int filter) {
  DESC__steps_set_native_filter(desc, step, filter);
}
void steps_update_active_step(KVUI_descriptor_s *desc) {
  const UICOM_sel_step_data_s *data = DESC_steps_get_data(desc);
  if (data != nullptr)
    DESC_steps_set_active_step(DLG_ask_cb_data(desc->dialog), data->active_step,
                               DESC__steps_ask_native_step(desc));
}
void steps_update_filter(KVUI_descriptor_s *desc) {
  if (DESC_steps_get_data(desc) == nullptr)
    return;
  const int step = DESC__steps_ask_native_step(desc);
  DESC_steps_set_step_filter(DLG_ask_cb_data(desc->dialog), step,
                             DESC__steps_ask_index_filter(desc, step));
}

// No pop-up menu can be shown yet; the list stays with its owner.
void show_popup_menu(DYN_POP_manager_list_s *, void *, int, int) {}

// No graphics device is connected to an item yet.
void clean_selection_client(int) {}
void disconnect_display_device(int) {}

} // namespace kvui::desc_ops

// The tree-list engine is not loaded yet; tree events reach no dialog.
void DESC_register_tree_event_handler() {}
