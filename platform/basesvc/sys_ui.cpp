// What the system services keep for the user interface.
#include <mutex>
#include <vector>

#include "basesvc/session/sys_ui.h"

namespace {

// `fns` and `client_data` grow together, so the same index in each is one registration, kept in
// the order made.
struct UiHooks {
  std::mutex lock;
  SYS_wake_evt_loop_fn_t wake = nullptr;
  std::vector<SYS_ui_event_fn_t> fns;
  std::vector<void *> client_data;
};

UiHooks &hooks() {
  static auto *all = new UiHooks;
  return *all;
}

} // namespace

void SYS_set_wake_evt_loop_fn(SYS_wake_evt_loop_fn_t fn) {
  std::lock_guard guard(hooks().lock);
  hooks().wake = fn;
}

SYS_wake_evt_loop_fn_t SYS_ask_wake_evt_loop_fn() {
  std::lock_guard guard(hooks().lock);
  return hooks().wake;
}

void SYS_wake_evt_loop() {
  // The function is read under the lock and called after the lock is released.
  if (SYS_wake_evt_loop_fn_t wake = SYS_ask_wake_evt_loop_fn())
    wake();
}

void SYS_register_ui_event_callback(SYS_ui_event_fn_t fn, void *client_data) {
  if (fn == nullptr)
    return;
  std::lock_guard guard(hooks().lock);
  hooks().fns.push_back(fn);
  hooks().client_data.push_back(client_data);
}

void SYS_ask_ui_event_callbacks(int *count, SYS_ui_event_fn_t **fns, void ***client_data) {
  std::lock_guard guard(hooks().lock);
  UiHooks &all = hooks();
  if (count != nullptr)
    *count = static_cast<int>(all.fns.size());
  // The arrays answered are the stored vectors' own storage, or null when there are none; they
  // change with a later registration or a reset.
  if (fns != nullptr)
    *fns = all.fns.empty() ? nullptr : all.fns.data();
  if (client_data != nullptr)
    *client_data = all.client_data.empty() ? nullptr : all.client_data.data();
}

void SYS__reset_ui_for_tests() {
  std::lock_guard guard(hooks().lock);
  hooks().wake = nullptr;
  hooks().fns.clear();
  hooks().client_data.clear();
}
