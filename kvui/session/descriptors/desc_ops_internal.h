// What the dispatch, item-operation, method and list files share inside the
// library: their session state, the windowing layer's tables, the report
// texts and the glue to selection steps and graphics devices.
#pragma once
#include <bitset>
#include <functional>

#include <kvui/desc.h>
#include "kvui/base/release.h"
#include "winlayer/dialogs/desc_tables.h"

namespace kvui::desc_ops {

// ---- The Dispatcher's switches and calls --------------------------------------
// The current release's (dispatcher_current.cpp); the earlier release calls
// the application's callbacks directly.
using dispatch_switches_t = std::bitset<KVUI_NUM_CB_REASONS>;
dispatch_switches_t dispatch_switches();
void set_dispatch_switches(dispatch_switches_t switches);
void dispatch(int reason, KVUI_cb_fn_t callback, DLG_cb_data_s *cb_data, void *client_data,
              void *call_data);

struct state_s {
  // The dialog whose dialog-launching callback runs while it is not the top
  // dialog; DLG_NULL_DIALOG when none.
  int da2_launching_dialog = DLG_NULL_DIALOG;
  bool in_value_changed_cb = false;
  const DESC_method_table_s *method_table = nullptr;
  const DESC_list_table_s *list_table = nullptr;
};
state_s &state();

// ---- Callbacks that may open dialogs (desc_launching.cpp) ----------------------------
// A callback for an item of `desc`'s dialog that may open dialogs. For a
// dialog beneath the top level it runs beside it, then a dead DA2 dialog is
// dismissed and the current tile managed again. For a dialog at the top
// level it runs at top (out of module top, a dead DA2 dialog dismissed
// afterwards): at once when the current dialog is on top, otherwise once
// the dialogs above are rewound.
struct launching_call_s {
  KVUI_descriptor_s *desc = nullptr;
  std::function<bool()> call;
  // Before the call waits for a rewind: copy what lives only as long as the
  // windowing layer's event.
  std::function<void()> keep;
  // Instead of the call when it cannot run after all (the rewind did not
  // complete, or the item went with its dialog).
  std::function<void()> not_run;
  // An item's own dialog-launching callback: its dialog is the DA2
  // launching dialog while it runs beside the top level.
  bool marks_da2_launcher = false;
};
// The call's answer; true while a rewind runs; false when none could start.
bool run_launching(launching_call_s launching);

// The windowing layer's tables, looked up on first use and kept. A missing
// table is the layer's failure: it is reported and the wrappers do nothing.
const DESC_util_table_s &util();
const DESC_method_table_s &methods();
const DESC_list_table_s &lists();

// ---- Report texts ---------------------------------------------------------------
inline constexpr const char *MSG_WIDGET_NULL = "desc->widget is NULL";
inline constexpr const char *MSG_CONTACT_UI_TEAM = "Please contact the UI team.";
inline constexpr const char *MSG_UNABLE_TO_CANCEL = "Unable to cancel the beneath top dialog(s)";
inline constexpr const char *MSG_CANNOT_TERMINATE = "Cannot terminate beneath top dialogs";
inline constexpr const char *MSG_ILLEGAL_REASON = "Illegal callback reason (%d)\n";
inline constexpr const char *MSG_INVALID_TEMPLATE = "Invalid template type: %d";
inline constexpr const char *MSG_REAL_SCALES_ONLY =
    "You can only set decimal precision on real scales.";
inline constexpr const char *MSG_NO_CHOICE_ITEM =
    "Option menu choice (%d) does not have a corresponding menu item.";
inline constexpr const char *MSG_TAB_INVISIBLE =
    "Impossible to set tab MT item %d active while it is invisible\n";
inline constexpr const char *MSG_TAB_ERROR =
    "Error setting active tab to %d. The active tab is not changed\n";
inline constexpr const char *MSG_NULL_DESCRIPTOR = "Must pass in non-NULL descriptor.";
inline constexpr const char *MSG_TRAPPED = "%s: error %d raised by an application callback; "
                                           "it is logged and not raised further";

// Reports an error an application callback raised at a site that traps it.
void log_trapped(const char *where, int code);

// The widget check of the item operations: an item without a native widget
// reports an internal error (the call is made all the same).
void check_widget(const KVUI_descriptor_s *desc);

// ---- Selection-steps items (desc_dispatch_steps.cpp) --------------------------------
void steps_set_step(KVUI_descriptor_s *desc, int step);
int steps_ask_active_step(KVUI_descriptor_s *desc);
void steps_set_filter(KVUI_descriptor_s *desc, int step, int filter);
void steps_update_active_step(KVUI_descriptor_s *desc);
void steps_update_filter(KVUI_descriptor_s *desc);

// ---- Graphics devices of graphics-window items (desc_dispatch_steps.cpp) ------------
// The selection client kept for the device, and the display's device.
void clean_selection_client(int device);
void disconnect_display_device(int device);

} // namespace kvui::desc_ops
