// Menubar commands run as DA2 functions of the command loop; a command that
// fails is rolled back through the undo journal to the mark it began at.
#include "datakeep/undo.h"
#include <kvui/app.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/ui_states.h>
#include <kvui/ui_te.h>
#include <kvui/uierror.h>
#include "kvui/base/session_state.h"
#include "kvui/session/apps/app_switch_internal.h"
#include "kvui/session/apps/commands/commands_internal.h"

namespace kvui::app {
namespace {

constexpr int kNoButton = -1;
// A code whose report shows no box.
constexpr int kNoBoxCode = 65;
constexpr int kNotShownCode = 66;
constexpr int kCompletionDone = 1;

struct state_s {
  UI_TE_command_fn_t command = nullptr;
  int modal_button = kNoButton;
};
state_s s;
const kvui::session_registration reg{"command wrappers", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// The failure is kept for the completion before it goes on to the loop; a
// command that succeeds leaves no earlier failure to be shown as its own.
void run_command() {
  forget_failure();
  try {
    if (s.command != nullptr)
      s.command();
  } catch (const ERROR_exception_s &error) {
    record_failure(error);
    throw;
  }
}

int always() { return 1; }

int recover_on_failure(int how) {
  if (how == KVUI_DA2_FAILED)
    UI_TE_try_to_recover(last_failure().code, nullptr, true);
  return kCompletionDone;
}

int modal_completion(int how) {
  set_menubar_toggle(s.modal_button, false);
  s.modal_button = kNoButton;
  return recover_on_failure(how);
}

void start(void *client_data, KVUI_da2_completion_fn_t completion) {
  s.command = reinterpret_cast<UI_TE_command_fn_t>(client_data);
  KVUI_enter_global_da2(UI_APP_event_loop, run_command, always, completion);
}

bool not_shown(int code) {
  return code == kNotShownCode || code == UIERROR_SILENT_CODE_903 ||
         code == UIERROR_SILENT_CODE_580012;
}

// Reports a code: false when the code is one that is never shown.
bool report_code(int code, const char *title) {
  if (code == 0) {
    ERROR_check(false, "error_code != ERROR_OK");
    return false;
  }
  if (not_shown(code))
    return false;
  if (title != nullptr && code != kNoBoxCode) {
    const std::string text = decoded_or_unknown(code);
    show_box(ERROR_MB, title, text.c_str());
  }
  return true;
}

} // namespace
} // namespace kvui::app

using namespace kvui::app;

int UI_TE_command(int, void *client_data, MB_callback_info_t *) {
  if (client_data != nullptr)
    start(client_data, recover_on_failure);
  return MB_CB_CONTINUE;
}

int UI_TE_modal_command(int button_id, void *client_data, MB_callback_info_t *info) {
  if (client_data == nullptr || info == nullptr || !info->toggle_state)
    return MB_CB_CONTINUE;
  s.modal_button = button_id;
  start(client_data, modal_completion);
  return MB_CB_CONTINUE;
}

int UI_TE_ask_modal_command_button() { return s.modal_button; }

int UI_TE_try_to_recover(int code, const char *title, bool regenerate) {
  const UNDO_mark_t active = UI_TE_ask_active_mark();
  UNDO_mark_t next = UNDO_NO_MARK;
  if (const int error = UNDO_KV_ask_next_vis_mark(active, &next); error != 0) {
    report_code(error, title);
    return error;
  }
  UNDO_mark_t target = next;
  if (target == UNDO_NO_MARK && active != UNDO_NO_MARK && UNDO_KV_mark_exists(active))
    target = active;
  bool rolled_back = false;
  if (target != UNDO_NO_MARK) {
    if (const int error = UNDO_KV_undo_to_mark(target); error != 0) {
      report_code(error, title);
      return error;
    }
    if (target == next)
      if (const int error = UNDO_KV_delete_mark(next); error != 0) {
        report_code(error, title);
        return error;
      }
    rolled_back = true;
  }
  if (!report_code(code, title))
    return code;
  // Recovery is reported as done only when the journal went back somewhere.
  if (!rolled_back) {
    kvUIupdateMessage(UI_STATUS_AREA, UI_TE_NOT_RECOVERED_TEXT);
    return code;
  }
  if (regenerate)
    regenerate_display();
  kvUIupdateMessage(UI_STATUS_AREA, UI_TE_RECOVERED_TEXT);
  return 0;
}
