// The build state of the dialog manager (one copy for the session), shared
// by dialog creation, the dialog-level dispatch and the modal run, and the
// small services of other parts they call.
#pragma once
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <source_location>
#include <string>
#include <utility>

#include "basesvc/errors/error.h"
#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/macro.h>
#include "kvui/base/guards.h"
#include "kvui/base/reports.h"
#include "winlayer/dialogs/dlg_tables.h"

namespace kvui::run {

struct build_state_s {
  int last_top_dialog = DLG_NULL_DIALOG;
  unsigned last_top_dialog_id = DLG_NULL_DIALOG_ID;
  int rebuild_state = DLG_REBUILD_NONE;
  int last_response = 0;
  bool top_dialog_showing = true;
  int nesting = 0;
  int retries = DLG_REPLAY_RETRIES;
  // The prompt line as it was when the first dialog of an empty stack was
  // created.
  std::optional<std::string> saved_prompt;
  bool in_nav_cb = false;
  bool in_cancel_cb = false;
  bool at_top = false;
  DLG_menu_reset_fn_t menu_reset = nullptr;
  bool building_timer = false;
  // The dialog whose activation is still to be announced.
  int pending_activation = DLG_NULL_DIALOG;
};

struct dispatch_state_s {
  int apply_dialog = DLG_NULL_DIALOG;
  bool post_construct = false;
  DLG_panic_cb_t menubar_panic = nullptr;
  void *menubar_panic_data = nullptr;
  // Dialogs given a panic callback (some may have lost it since), so that
  // the clean-up after an error looks only at them; each with the
  // dialog-launching dialog last found above it, which keeps it from being
  // called while that dialog stays above it (DLG_NULL_DIALOG: none known).
  std::map<int, int> with_panic_cb;
};

build_state_s &build();
dispatch_state_s &dispatch();
// The stack of persistent modal dialogs: (dialog, flag), the back on top.
std::deque<std::pair<int, bool>> &persistent_modal();

// Raises a state flag for a scope when `on`, and lowers it however the
// scope ends.
inline auto raise_flag(bool &flag, bool on) {
  if (on)
    flag = true;
  return kvui::on_exit([&flag, on] {
    if (on)
      flag = false;
  });
}

// Macro recording is suspended until the scope ends.
inline auto suspend_record(int type) {
  MACRO_suspend_record_by_type(type);
  return kvui::on_exit([] { MACRO_resume_record(); });
}

using kvui::checking;
using kvui::report;

// Logs the error exception that passes a boundary, with where it was seen.
void log_passing(const ERROR_exception_s &error, const char *where);
// A trapped error: reported as an internal error and dropped.
void trap(const ERROR_exception_s &error, const char *where);

DLG_dialog_table_s *table();
void forget_table();
// Forgets the activations handed to a rewind that has not given them back.
void forget_activations();

// ---- Shared steps ------------------------------------------------------------
bool is_gt_class(int dialog_class);
// Dialog-launching or Formwright.
bool is_launching_or_formwright(int dialog);
// dialog_vis keeps the dialog hidden.
bool keeps_hidden(const KVUI_dialog_header_s *header);
// Shows the dialog's widgets when they are hidden and dialog_vis allows.
void show_if_hidden(int dialog);
// The part of the top dialog that a dialog above it covers (part 8 of its
// tile dialog) becomes usable or not; nothing without a top dialog.
void set_top_dialog_usable(bool usable);
void call_menu_reset(bool on);
// Fills the response from the item a replayed pending response named.
void fill_response_from_item(int dialog, int *response);
// Runs the dialog-level callbacks of a reason: the dialog's own (callback
// data (dialog, no item)) and each component's. `own_first` orders them.
// Answers whether any callback ran; *own_result the dialog's own result.
bool run_dialog_callbacks(int dialog, int reason, void *call_data, bool own_first,
                          int *own_result = nullptr);
// Whether the dialog or one of its components has a callback for the reason.
bool has_dialog_callback(int dialog, int reason);
// The dialog's own callback for a reason (first entry before the null
// reason), false when it has none.
bool own_callback(int dialog, int reason, KVUI_cb_fn_t *callback, void **client_data);
// A value record with the reason set.
KVUI_value_cb_s reason_record(int reason);

// Showing and running (dlg_create_show.cpp).
void show_and_run(int dialog, KVUI_selection_s *selection, int *response);

// The modal run (dlg_modal*.cpp).
void modal_loop(int dialog, KVUI_descriptor_s *descriptors, bool top, KVUI_selection_s *selection,
                int *response);
void finish_dialog(int dialog, int *response, int nesting);
// Activation notices: `shown` true when a dialog has been shown, false
// when the pending notices are cancelled as it ends or stops.
void activation_notices(int dialog, bool shown);
void end_activation_notices(int dialog);
void end_callbacks(int dialog, int *response);

// ---- What the runs ask outside the dialog manager (dlg_run_services.cpp) ---------
// The selection stacks of the event-loop levels.
void sel_stack_inform_on_reentry(bool reentry);
void sel_clear_mdyn_selection();
void sel_reset_loop_selection_stacks();
void sel_free_loop_selection_lists(int code);
// The pop-up-in-progress flag of the registered services.
void clear_popup_in_progress();
// Working indicator of the toolkit's boxes.
void working_indicator_on();
void working_indicator_off();
// Selection steps: active step set again, step options cleaned.
void set_active_step_again(int dialog);
void clean_step_options(int dialog);
// Components: walks the components that have a callback for `reason`.
bool iterate_component_dialog_cb(int dialog, int reason, KVUI_descriptor_s **cursor,
                                 DLG_cb_data_s **cb_data, KVUI_cb_fn_t *callback,
                                 void **client_data);
// The components' own walk (the current release's: dlg_current.cpp; the
// earlier release has no components).
bool iterate_component_callbacks(int dialog, int reason, KVUI_descriptor_s **cursor,
                                 DLG_cb_data_s **cb_data, KVUI_cb_fn_t *callback,
                                 void **client_data);
// Calls an item's callback through the session's callback dispatcher, which
// skips a reason switched off (the current release's: dlg_current.cpp; the
// earlier release calls the callback directly).
void dispatch_item_callback(int reason, KVUI_cb_fn_t callback, DLG_cb_data_s *cb_data,
                            void *client_data, void *call_data);
// The prompt line.
std::string ask_prompt_line();
void set_prompt_line(const std::string &text);

} // namespace kvui::run
