// The session-global state of dialog creation, dispatch and the modal run,
// the "DLGDialog" table, and the steps they share.
#include <cstdio>

#include "kvui/base/guards.h"
#include "kvui/session/dialogs/dlg_create_state.h"
#include <kvui/macro.h>
#include "kvui/base/window_tables.h"
#include "kvui/base/session_state.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"

namespace kvui::run {

namespace {

namespace text {
// Both formats take, in order, where the error was seen, the error code, and the file and line
// where it was raised.
constexpr const char *PASSING = "%s: error %d passes (raised at %s:%d)";
constexpr const char *TRAPPED = "%s: error %d trapped (raised at %s:%d)";
} // namespace text

// Pointer handed to kvui::window_table with DLG_DIALOG_TABLE on every table() call; forget_table()
// sets it back to null, as the test reset does.
DLG_dialog_table_s *g_table = nullptr;

// The dialog's own callback list up to its null reason.
const KVUI_cb_list_s *first_entry(const KVUI_cb_list_s *list, int reason) {
  // Stops at a null list, at the KVUI_NULL_REASON terminator, or at the first entry with the
  // reason. If two entries share a reason, only the first is ever found.
  for (const KVUI_cb_list_s *entry = list; entry != nullptr && entry->reason != KVUI_NULL_REASON;
       ++entry)
    if (entry->reason == reason)
      return entry;
  // The list is null, or no entry before the terminator has the reason.
  return nullptr;
}

} // namespace

// A function-local static, so every caller in the session shares one copy.
// DLG_RUN__reset_for_tests overwrites it with a default-constructed state.
build_state_s &build() {
  static build_state_s state;
  return state;
}

dispatch_state_s &dispatch() {
  static dispatch_state_s state;
  return state;
}

// Lives as long as the library is loaded.
std::deque<std::pair<int, bool>> &persistent_modal() {
  static std::deque<std::pair<int, bool>> stack;
  return stack;
}

// Only logs through ERROR_lprintf; the caller decides whether the error goes on.
void log_passing(const ERROR_exception_s &error, const char *where) {
  ERROR_lprintf(text::PASSING, where, error.code(), error.file(), error.line());
}

void trap(const ERROR_exception_s &error, const char *where) {
  // snprintf truncates a longer message to fit the 512-byte buffer, so ERROR_internal always gets
  // a terminated string.
  char message[512];
  std::snprintf(message, sizeof message, text::TRAPPED, where, error.code(), error.file(),
                error.line());
  ERROR_internal(message);
}

DLG_dialog_table_s *table() { return kvui::window_table(g_table, DLG_DIALOG_TABLE); }
void forget_table() { g_table = nullptr; }

// Value-initialized, so every field not set here is zero; mt_type and item_index are set to -1 and
// flag_set to 1.
KVUI_value_cb_s reason_record(int reason) {
  KVUI_value_cb_s record{};
  record.reason = reason;
  record.mt_type = -1;
  record.item_index = -1;
  record.flag_set = 1;
  return record;
}

// Succeeds only when the header exists and the first entry for the reason has a non-null callback;
// an entry with a null callback counts as none. Either out pointer may be null to test only.
bool own_callback(int dialog, int reason, KVUI_cb_fn_t *callback, void **client_data) {
  const KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  const KVUI_cb_list_s *entry = h != nullptr ? first_entry(h->callback_list, reason) : nullptr;
  if (entry == nullptr || entry->callback == nullptr)
    return false;
  if (callback != nullptr)
    *callback = entry->callback;
  if (client_data != nullptr)
    *client_data = entry->client_data;
  return true;
}

// The own list is checked first. Otherwise one step of a fresh component walk (null cursor) is
// enough: the first component found answers true.
bool has_dialog_callback(int dialog, int reason) {
  if (own_callback(dialog, reason, nullptr, nullptr))
    return true;
  KVUI_descriptor_s *cursor = nullptr;
  DLG_cb_data_s *data = nullptr;
  KVUI_cb_fn_t callback = nullptr;
  void *client_data = nullptr;
  return iterate_component_dialog_cb(dialog, reason, &cursor, &data, &callback, &client_data);
}

bool run_dialog_callbacks(int dialog, int reason, void *call_data, bool own_first,
                          int *own_result) {
  bool ran = false;
  // Looks the header up again each time it runs, and points cb_data at the dialog with no item
  // before calling.
  auto run_own = [&](bool with_flag) {
    KVUI_cb_fn_t callback = nullptr;
    void *client_data = nullptr;
    KVUI_dialog_header_s *h = DLG__ask_header(dialog);
    if (h == nullptr || !own_callback(dialog, reason, &callback, &client_data))
      return;
    DLG_set_cb_data(h->cb_data, DLG_DIALOG_DATA, dialog, nullptr);
    // The macro callback flag is lowered however the callback ends.
    if (with_flag)
      MACRO_increment_cb_flag(dialog);
    // The guard lowers the flag even when the callback throws, so the raise and lower always pair
    // up.
    const kvui::on_exit lower_flag([with_flag] {
      if (with_flag)
        MACRO_decrement_cb_flag();
    });
    // *own_result is written only when the own callback actually runs; otherwise the caller's
    // value is left untouched.
    const int result = callback(h->cb_data, client_data, call_data);
    if (own_result != nullptr)
      *own_result = result;
    ran = true;
  };
  // Each walk starts from a null cursor. The component callbacks' results are dropped.
  auto run_components = [&]() {
    KVUI_descriptor_s *cursor = nullptr;
    DLG_cb_data_s *data = nullptr;
    KVUI_cb_fn_t callback = nullptr;
    void *client_data = nullptr;
    while (iterate_component_dialog_cb(dialog, reason, &cursor, &data, &callback, &client_data)) {
      callback(data, client_data, call_data);
      ran = true;
    }
  };
  // Navigation, Apply and notifications run the dialog's own callback under
  // the macro callback flag; end and activation callbacks do not.
  const bool with_flag =
      reason != KVUI_DIALOG_END_REASON && reason != KVUI_DIALOG_ACTIVATION_REASON;
  // With own_first the dialog's own callback runs before the components; without it, after them.
  if (own_first) {
    run_own(with_flag);
    run_components();
  } else {
    run_components();
    run_own(with_flag);
  }
  return ran;
}

} // namespace kvui::run

// The public way to reach the table; it goes through the same lookup as table().
DLG_dialog_table_s *DLG__ask_dialog_table() { return kvui::run::table(); }

// Returns every piece of session state in this file to its start: both state blocks, the
// persistent modal stack, the table pointer and the pending activations.
void DLG_RUN__reset_for_tests() {
  kvui::run::build() = kvui::run::build_state_s{};
  kvui::run::dispatch() = kvui::run::dispatch_state_s{};
  kvui::run::persistent_modal().clear();
  kvui::run::forget_table();
  kvui::run::forget_activations();
}

namespace {
// A namespace-scope object built at static initialization. It hands DLG_RUN__reset_for_tests to
// kvui::session_registration under this name.
const kvui::session_registration session_registration{"dialog creation and run", DLG_RUN__reset_for_tests};
} // namespace
