// The event loops the host and the applications enter, the returns to the
// base application, the help topic, and the clean-up after an aborted
// operation.
#include <string>

#include "basesvc/errors/error.h"
#include "commonkit/rtenv.h"
#include "datakeep/undo.h"
#include <kvui/app.h>
#include <kvui/uifw.h>
#include <kvui/dlg.h>
#include <kvui/evt.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_init.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>
#include "kvui/base/session_state.h"
#include "kvui/session/apps/app_switch_internal.h"

namespace kvui::app {
namespace {

constexpr int kPanicValue = 0;
constexpr int kPanicFlag = 0;
constexpr const char *kGatewayName = "Gateway";
constexpr const char *kNoPartTitle = " ";
// Main-menubar buttons hidden once per session, and the one kept when 3-D
// export is available.
constexpr int kHiddenButtons[] = {1044, 12317};
constexpr int kExportButton = 1063;

// The help topic is kept across entries to the event loops. buttons_hidden makes the menubar
// hiding happen once until the session state is reset.
struct state_s {
  std::string help_topic;
  bool buttons_hidden = false;
};
state_s s;
// The registration resets the state to its defaults and supplies a digest of it for the session.
const kvui::session_registration reg{"application loops", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// Waits in the top-level event loop for the user's commands, for ever.
void top_level_loop_function(int) {
  // The dialogs are reset once, before the loop starts, and not on each pass through it.
  MT_reset_dialogs();
  for (;;) {
    int response = 0;
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
    // Each return from the top-level loop finishes the rewind as complete, and then the loop waits
    // again.
    KVUI_rewind_finish(KVUI_REWIND_COMPLETE);
  }
}

// An empty topic registers no help. The topic is empty after a reset or after
// remember_help_topic(nullptr).
void set_remembered_help() {
  if (!s.help_topic.empty())
    KVUI_REG_set_application_help(s.help_topic.c_str());
}

// The legacy clean-ups of an aborted operation, in their order.
void legacy_abort_cleanups() {
  ERROR_lprintf("Abort clean-up: f7999 fm2051 KVFONT_close_all fm1410 DSS_ATTN_clear_all sys200\n");
}

} // namespace

// A null topic is stored as empty, so set_remembered_help then does nothing.
void remember_help_topic(const char *topic) { s.help_topic = topic != nullptr ? topic : ""; }

} // namespace kvui::app

using namespace kvui::app;

void UI_APP_event_loop() {
  set_remembered_help();
  switch_error_reports_on();
  kvUIenterGlobalFunction(top_level_loop_function, 0);
}

void UI_APP_task_event_loop(void *) {
  set_remembered_help();
  switch_error_reports_on();
  kvUIenter_task_function(top_level_loop_function, 0);
}

// Unlike the other loops, this one switches no error reports on. It restores the help only when
// the current application is built in.
void UI_ThirdPartyApp_event_loop() {
  APP_application_data_s current{};
  if (APP_ask_current_application(&current) && current.built_in)
    set_remembered_help();
  kvUIenterGlobalFunction(top_level_loop_function, 0);
}

void UI_APP_activate_da1_button(int button_id) {
  // When the button cannot be activated, the dialogs, the global function and the module top are
  // reset first. Either way the event loop is entered.
  if (!activate_menubar_button(button_id)) {
    MT_reset_dialogs();
    kvUIclearGlobalFunction();
    kvUIsetModuleTop();
  }
  UI_APP_event_loop();
}

void UI_APP_set_help() { set_remembered_help(); }

// The pointer comes from the stored string, so it stays valid only until the next
// remember_help_topic or session reset.
const char *UI_APP_ask_help_topic() { return s.help_topic.c_str(); }

void UI_APP_return_to_gateway() {
  // The gateway is chosen only when a root part exists; otherwise the base application without a
  // part gets the blank title.
  if (root_part_exists())
    UI_APP__change_application(APP_BASE_APPLICATION_ID, view_label(kGatewayName).c_str(), true);
  else
    UI_APP__change_application(APP_BASE_APPLICATION_WITHOUT_PART_ID, kNoPartTitle, true);
}

void UI_APP_reenter_application() {
  // Re-entry runs in this order: the panic callbacks, the current application's leave, then its
  // initialise, then the check for a loop. The escape is made with APP_CHANGE_ESCAPE plus the
  // application id.
  DLG_dispatch_panic_cbs(kPanicValue, kPanicFlag);
  APP_application_data_s current{};
  if (!APP_ask_current_application(&current))
    return;
  if (current.leave != nullptr)
    current.leave();
  if (current.initialise != nullptr)
    current.initialise();
  if (current.loop == nullptr)
    ERROR_raise(APP_ERROR_NO_LOOP);
  update_menubar();
  kvUIsetModuleTop();
  ERROR_escape(APP_CHANGE_ESCAPE + current.id);
}

void UI_APP_exit_task_environment() {
  APP_application_data_s current{};
  // When no current application is answered, the escape is skipped and the error box is shown.
  if (APP_ask_current_application(&current))
    ERROR_escape(APP_LEAVE_TASK_ESCAPE);
  show_box(ERROR_MB, "Error", "Cannot exit task environment because no task is active.");
}

void UI_APP_exit_generic_app() { smUIexitState(MB_ask_main_menubar(), KVSTATE_IN_GATEWAY); }

void UI_APP_hide_and_set_unavailable() {
  // The flag makes this happen once until the session state is reset.
  if (s.buttons_hidden)
    return;
  s.buttons_hidden = true;
  for (int button : kHiddenButtons)
    MB_hide_and_set_unavailable(MB_ask_main_menubar(), button);
  // The export button is hidden only when 3-D export is not available.
  if (!export_3d_available())
    MB_hide_and_set_unavailable(MB_ask_main_menubar(), kExportButton);
}

void UI_APP_ask_button_range(int *first, int *last) {
  *first = UI_APP_FIRST_BUTTON;
  *last = UI_APP_LAST_BUTTON;
}

void UI_ABORT_operation_aborted() {
  ABORT_clear_abort();
  ABORT_reset_lock_level();
  LM_abort_list();
  lm_abort();
  clean_up_display_after_abort();
  const char *line = UI_ABORT_MESSAGE;
  mtMessage(INFORMATION_MB, &line, 1);
  UI_HLR_cleanup();
  legacy_abort_cleanups();
  update_menubar();
}

void UI_ABORT_cleanup_and_return() {
  // Only the first abort since registration runs the clean-up; every call ends in the abort
  // escape.
  if (ABORT_is_first_abort_since_registered()) {
    ABORT_clear_first_abort();
    UI_ABORT_operation_aborted();
  }
  ERROR_escape(APP_ABORT_ESCAPE);
}
