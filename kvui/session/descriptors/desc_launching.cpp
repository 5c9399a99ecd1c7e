// Callbacks that may open dialogs: an item's dialog-launching callback and a
// tree event on an entry that asks for its dialog. Such a callback runs with
// its dialog on top, so the dialogs launched above it are rewound first.
#include <memory>
#include <utility>

#include "basesvc/errors/error.h"
#include "kvui/base/guards.h"
#include "kvui/session/descriptors/desc_ops_internal.h"
#include <kvui/desc_ops.h>
#include <kvui/dlg.h>
#include <kvui/dlg_stack.h>
#include <kvui/ui_states.h>

namespace kvui::desc_ops {
namespace {

// Out of module top for the call, and the module-top states set again
// afterwards (also after an error).
bool run_at_top(const std::function<bool()> &call) {
  kvUIunsetModuleTop();
  const kvui::on_exit back_to_top([] { kvUIsetModuleTopStates(); });
  const bool result = call();
  DLG_dismiss_if_dead_da2();
  return result;
}

bool run_beside(const launching_call_s &launching) {
  bool result = false;
  if (launching.marks_da2_launcher) {
    try {
      // The DA2 launching dialog is put back however the call ends.
      const kvui::restore_on_exit launcher(state().da2_launching_dialog, launching.desc->dialog);
      result = launching.call();
    } catch (...) {
      state().da2_launching_dialog = DLG_NULL_DIALOG;
      throw;
    }
  } else {
    result = launching.call();
  }
  DLG_dismiss_if_dead_da2();
  DLG_manage_current_tile();
  return result;
}

void rewound(void *client_data, int end_state) {
  if (!ERROR_check(client_data != nullptr, "client_data != NULL"))
    return;
  const std::unique_ptr<launching_call_s> waiting(static_cast<launching_call_s *>(client_data));
  // The item may have gone with its dialog while the rewind ran.
  if (end_state == KVUI_REWIND_COMPLETE && DESC_is_valid_descriptor_addr(waiting->desc)) {
    run_at_top(waiting->call);
    return;
  }
  if (end_state != KVUI_REWIND_COMPLETE)
    KVUI_display_rewind_failure_msg(end_state, MSG_CANNOT_TERMINATE);
  if (waiting->not_run)
    waiting->not_run();
}

bool rewind_then_run(launching_call_s launching) {
  if (launching.keep)
    launching.keep();
  auto waiting = std::make_unique<launching_call_s>(std::move(launching));
  const int rewind = KVUI_rewind(KVUI_REWIND_TO_TOP, rewound, waiting.get(), nullptr);
  if (rewind == KVUI_REWIND_IN_PROGRESS) {
    waiting.release(); // the completion frees it
    return true;
  }
  if (rewind == KVUI_REWIND_UNNECESSARY)
    ERROR_internal(MSG_CONTACT_UI_TEAM);
  else
    KVUI_display_rewind_failure_msg(rewind, MSG_UNABLE_TO_CANCEL);
  return false;
}

} // namespace

bool run_launching(launching_call_s launching) {
  if (!DLG_is_top(launching.desc->dialog))
    return run_beside(launching);
  if (launching.marks_da2_launcher)
    state().da2_launching_dialog = DLG_NULL_DIALOG;
  if (DLG_is_top(DLG_ask_current()))
    return run_at_top(launching.call);
  return rewind_then_run(std::move(launching));
}

} // namespace kvui::desc_ops
