// Run-time dialog access: ending the modal event loop of a dialog from one
// of its callbacks.
#include <source_location>

#include <kvui/evt.h>
#include <kvui/macro.h>
#include "kvui/toolkit/access/mt_item_access_internal.h"

using namespace kvui::mtrt;

namespace {

// The argument failures are reported in every run, not only in checking
// runs: a dialog that cannot be ended would leave the user stuck.
void report_failure(const char *expression,
                    std::source_location where = std::source_location::current()) {
  ERROR_assertion_failed(where.file_name(), static_cast<int>(where.line()), expression);
}

bool is_navigation_response(int response) {
  return response == DLG_RESPONSE_OK || response == DLG_RESPONSE_CANCEL ||
         response == DLG_RESPONSE_BACK;
}

void end_innermost_loop(int response) {
  int *record = nullptr;
  EVT_loop_ask_thread_info(nullptr, nullptr, &record);
  if (record == nullptr) {
    if (MACRO_isPlayback() || MACRO_is_paused())
      return;
    ERROR_check(false, "response");
    return;
  }
  record[0] = response;
  record[1] = DLG_NO_REBUILD_RESPONSE;
  EVT_loop_set_return_value(1);
}

} // namespace

void mtEndEventLoop(void *dialog_data, int response) {
  const DLG_cb_data_s *data = as_cb_data(dialog_data);
  if (data == nullptr) {
    report_failure("NULL dialogData passed to mtEndEventLoop");
    return;
  }
  if (data->type != DLG_DIALOG_DATA) {
    report_failure("dialogData doesn't belong to a Dialog ");
    return;
  }
  if (DLG_ask_cb_data_header(data) == nullptr) {
    report_failure("dialog_data doesn't belong to a Dialog");
    return;
  }
  if (DLG_is_pending())
    return;
  const int dialog = data->index;
  const bool top = DLG_is_top(dialog);
  if (top && !is_navigation_response(response) && DLG_is_dialog_launching(dialog))
    ERROR_internal("Can not end the event loop of a new style DA1 with mtEndEventLoop.");
  const int current = DLG_ask_current();
  if (top && current != DLG_NULL_DIALOG && current != dialog && !DLG_is_top(current)) {
    // The dialogs above the top dialog are cancelled first; the response
    // waits until the top dialog runs again.
    const int pending[2] = {response, DLG_NO_REBUILD_RESPONSE};
    DLG_set_pending(pending);
    end_innermost_loop(DLG_RESPONSE_CANCEL);
    return;
  }
  end_innermost_loop(response);
}
