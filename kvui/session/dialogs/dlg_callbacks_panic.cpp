// Panic clean-up of the dialogs when they are torn down after an error, the
// menubar's panic callback, and opening a dialog from another dialog's
// callback once the dialog stack has been rewound to that dialog's level.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "kvui/base/release.h"
#include "kvui/session/dialogs/dlg_create_state.h"
#include "kvui/session/dialogs/dlg_internal.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include <kvui/macro.h>
#include <kvui/tile.h>
#include <kvui/ui_states.h>

using namespace kvui::run;

namespace {

namespace text {
constexpr const char *PANIC_FAILED =
    "WARNING: Some sort of error occurred in the Panic Callback (0x%p)\n    for dialog %d. Error "
    "Code %d. As a result some UI cleanup\n    will not occur.";
// The earlier release cannot rewind to another dialog's level.
constexpr const char *NO_REWIND = "This function does not support rewind. ";
constexpr const char *ACTIVATION_FUNCTION = "DLG_activate_dialog";
constexpr const char *PERSISTENT_ACTIVATES =
    "A persistent dialog can not activate a dialog in this manner";
constexpr const char *BAD_TILE = "DLG_activate_dialog: dialog %d stands in tile %d";
} // namespace text

// ---- Panic ---------------------------------------------------------------------------

void call_panic(DLG_panic_cb_t callback, DLG_cb_data_s *data, void *client_data,
                KVUI_dialog_notify_cb_t *record, int dialog) {
  try {
    callback(data, client_data, record);
  } catch (const ERROR_exception_s &error) {
    DLG_print_lists(false, false);
    ERROR_note(text::PANIC_FAILED, reinterpret_cast<void *>(callback), dialog, error.code());
    throw;
  }
}

void panic_one(int dialog, int value, int flag) {
  dispatch_state_s &d = dispatch();
  d.post_construct = false;
  d.apply_dialog = DLG_NULL_DIALOG;
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  if (h == nullptr)
    return;
  KVUI_dialog_notify_cb_t record{KVUI_PANIC_REASON, value, flag};
  if (h->panic_cb != nullptr) {
    const DLG_panic_cb_t callback = h->panic_cb;
    void *panic_data = h->panic_data;
    DLG_set_cb_data(h->cb_data, DLG_DIALOG_DATA, dialog, nullptr);
    // Forgotten first, so that the callback runs once whatever it does.
    DLG_remove_panic_cb(dialog);
    call_panic(callback, h->cb_data, panic_data, &record, dialog);
  }
  if (d.menubar_panic != nullptr) {
    const DLG_panic_cb_t callback = d.menubar_panic;
    void *client_data = d.menubar_panic_data;
    d.menubar_panic = nullptr;
    d.menubar_panic_data = nullptr;
    call_panic(callback, h->cb_data, client_data, &record, dialog);
  }
}

// Forgets the dialogs that no longer hold a panic callback; true when one
// still may be called.
bool panic_cb_may_be_due() {
  std::erase_if(dispatch().with_panic_cb, [](const auto &entry) {
    const KVUI_dialog_header_s *h = DLG__ask_header(entry.first);
    return h == nullptr || h->status != DLG_HEADER_ACTIVE || h->panic_cb == nullptr;
  });
  return !dispatch().with_panic_cb.empty() || dispatch().menubar_panic != nullptr;
}

// Whether a dialog-launching dialog stands above `dialog` on the Active
// List. The one found is kept: dialogs are only ever pushed on top, so it
// stays above while it is on the list and newer than `dialog`. Unwinding
// nested dialogs thus asks this at every level without walking them again.
bool launching_above(int dialog, int &found) {
  const std::uint64_t order = kvui::dlg::active_order(dialog);
  if (found != DLG_NULL_DIALOG && kvui::dlg::active_order(found) > order &&
      is_launching_or_formwright(found))
    return true;
  found = DLG_NULL_DIALOG;
  const DLG_list_elem_s *elem = DLG__ask_header_elem(dialog);
  for (const DLG_list_elem_s *e = elem != nullptr ? elem->prev : nullptr; e != nullptr; e = e->prev)
    if (is_launching_or_formwright(e->dialog)) {
      found = e->dialog;
      return true;
    }
  return false;
}

// The dialogs the panic clean-up reaches, newest first: those above the
// newest dialog-launching dialog, which is not reached itself. Only the
// newest of them and those still holding a panic callback have anything
// to do.
std::vector<int> panic_targets() {
  std::vector<int> targets;
  const DLG_list_elem_s *newest = kvui::dlg::list_of(DLG_ACTIVE_LIST).first;
  if (newest == nullptr || is_launching_or_formwright(newest->dialog))
    return targets;
  std::vector<std::pair<std::uint64_t, int>> below;
  for (auto &[dialog, launching] : dispatch().with_panic_cb) {
    const std::uint64_t order = kvui::dlg::active_order(dialog);
    if (order != 0 && dialog != newest->dialog && !is_launching_or_formwright(dialog) &&
        !launching_above(dialog, launching))
      below.emplace_back(order, dialog);
  }
  std::sort(below.begin(), below.end(), std::greater<>());
  targets.push_back(newest->dialog);
  for (const auto &entry : below)
    targets.push_back(entry.second);
  return targets;
}

// ---- Activation from a dialog callback -------------------------------------------------

struct activation_s {
  DLG_activate_fn_t function;
  DLG_cb_data_s *data;
  void *client_data;
  int dialog;
};

void run_function(int dialog, DLG_activate_fn_t function, DLG_cb_data_s *data, void *client_data) {
  if (DLG_is_top(dialog)) {
    kvUIunsetModuleTop();
    function(data, client_data);
    DLG_dismiss_if_dead_da2();
    kvUIsetModuleTopStates();
    return;
  }
  ERROR_check(DLG_is_dialog_launching(dialog), "DLG_is_dialog_launching(this_dialog)");
  function(data, client_data);
  DLG_dismiss_if_dead_da2();
  DLG_manage_current_tile();
}

// Records handed to a rewind until it gives them back. Only the current
// release rewinds: the earlier one compiles the rewind's helpers unused.
std::set<activation_s *> &outstanding() {
  static std::set<activation_s *> records;
  return records;
}

[[maybe_unused]] void rewind_completion(void *client_data, int end_state) {
  auto *record = static_cast<activation_s *>(client_data);
  if (outstanding().erase(record) == 0)
    return;
  const std::unique_ptr<activation_s> owned(record);
  if (end_state == KVUI_REWIND_COMPLETE)
    run_function(owned->dialog, owned->function, owned->data, owned->client_data);
}

[[maybe_unused]] int rewind_level(int dialog) {
  const TILE_index_t tile = TILE_ask_tile_location(DLG__ask_tile_dialog(dialog));
  switch (tile) {
  case TILE_top:
    return KVUI_REWIND_TO_TOP;
  case TILE_beneath_top:
    return KVUI_REWIND_OUT_OF_SPECIAL;
  case TILE_special_function:
    return KVUI_REWIND_OUT_OF_EXTRA_SPECIAL;
  case TILE_persistent:
  case TILE_extra_special:
    kvui::report_checking(std::source_location::current(), "%s", text::PERSISTENT_ACTIVATES);
    return 0;
  default:
    if (checking())
      report(std::source_location::current(), text::BAD_TILE, dialog, static_cast<int>(tile));
    return 0;
  }
}

} // namespace

namespace kvui::run {

void forget_activations() {
  if constexpr (!kvui::earlier_release) {
    for (activation_s *record : outstanding())
      delete record;
    outstanding().clear();
  }
}

} // namespace kvui::run

void DLG_dispatch_panic_cbs(int value, int flag) {
  working_indicator_on();
  const int current = DLG_ask_current();
  if (current != DLG_NULL_DIALOG && is_launching_or_formwright(current)) {
    panic_one(current, value, flag);
    return;
  }
  // Unwinding many nested dialogs calls this once per dialog: without a
  // callback to call, nothing is looked at.
  if (!panic_cb_may_be_due()) {
    MACRO_reset_cb_flags();
    return;
  }
  // Collected first: the callbacks may change the list.
  for (int dialog : panic_targets())
    panic_one(dialog, value, flag);
  MACRO_reset_cb_flags();
}

void DLG_set_menubar_panic(DLG_panic_cb_t callback, void *data) {
  dispatch_state_s &d = dispatch();
  if (d.menubar_panic != nullptr && callback != nullptr &&
      (callback != d.menubar_panic || data != d.menubar_panic_data))
    d.menubar_panic(nullptr, d.menubar_panic_data, nullptr);
  d.menubar_panic = callback;
  d.menubar_panic_data = callback != nullptr ? data : nullptr;
}

bool DLG_ask_menubar_panic(DLG_panic_cb_t *callback, void **data) {
  const dispatch_state_s &d = dispatch();
  if (callback != nullptr)
    *callback = d.menubar_panic;
  if (data != nullptr)
    *data = d.menubar_panic_data;
  return d.menubar_panic != nullptr;
}

void DLG_activate_dialog(DLG_cb_data_s *data, DLG_activate_fn_t function, void *client_data) {
  const int current = DLG_ask_current();
  if (!ERROR_check(current != DLG_NULL_DIALOG, "current_dialog != DLG_NULL_DIALOG") ||
      data == nullptr || function == nullptr)
    return;
  const int dialog = data->index;
  if constexpr (kvui::earlier_release) {
    if (dialog == current)
      run_function(dialog, function, data, client_data);
    else if (checking())
      ERROR_internal(text::NO_REWIND);
  } else {
    if (dialog == current) {
      try {
        run_function(dialog, function, data, client_data);
      } catch (const ERROR_exception_s &error) {
        trap(error, text::ACTIVATION_FUNCTION);
      }
      return;
    }
    const int level = rewind_level(dialog);
    if (level == 0)
      return;
    auto record =
        std::make_unique<activation_s>(activation_s{function, data, client_data, dialog});
    activation_s *handed = record.release();
    outstanding().insert(handed);
    const int status = KVUI_rewind(level, rewind_completion, handed, nullptr);
    // Unless the rewind keeps it for later, the record is done with; a
    // completion that already ran has freed it.
    if (status != KVUI_REWIND_IN_PROGRESS && outstanding().erase(handed) != 0)
      delete handed;
  }
}
