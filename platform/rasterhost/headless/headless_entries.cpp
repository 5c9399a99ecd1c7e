// The library's entry points that the layer calls back. The layer does not
// link against the library (the library links against the layer), so it
// finds them by name among the loaded libraries at first use.
#include <dlfcn.h>

#include "basesvc/error.h"
#include "headless_internal.h"
#include <kvui/git.h>

namespace hl {
namespace {

struct Entry {
  const char *name;
  void *address = nullptr;
  bool reported = false;
};

Entry dispatch_event_cbs{"EVT__dispatch_event_cbs"};
Entry dispatch_timeout{"EVT__dispatch_timeout_cb"};
Entry dispatch_workprocs{"EVT__dispatch_workproc_cbs"};
Entry dispatch_update_ui{"EVT_dispatch_update_ui_callback"};
Entry set_active_selection{"SEL_set_active_selection"};
Entry unset_active_selection{"SEL_unset_active_selection"};
Entry pre_mgw{"SEL_stack_pre_mgw_cb"};
Entry post_mgw{"SEL_stack_post_mgw_cb"};
Entry mgw_event{"GIT_mgw_event_cb"};

// The entry's address as `Fn`, or null (reported once) when not loaded.
template <typename Fn> Fn resolve(Entry &entry) {
  if (entry.address == nullptr) {
    entry.address = dlsym(RTLD_DEFAULT, entry.name);
    if (entry.address == nullptr && !entry.reported) {
      ERROR_lprintf(text::ENTRY_MISSING, entry.name);
      entry.reported = true;
    }
  }
  return reinterpret_cast<Fn>(entry.address);
}

} // namespace

void call_set_active_selection(void *selection, EVT_event_context_t kind, void *data) {
  if (auto fn = resolve<decltype(&SEL_set_active_selection)>(set_active_selection))
    fn(static_cast<KVUI_selection_s *>(selection), static_cast<int>(kind), data);
}

void call_unset_active_selection(void *selection, EVT_event_context_t kind, int reason) {
  if (auto fn = resolve<decltype(&SEL_unset_active_selection)>(unset_active_selection))
    fn(static_cast<KVUI_selection_s *>(selection), static_cast<int>(kind), reason);
}

void call_mgw_window_cb(int reason, int device) {
  if (auto fn = resolve<decltype(&SEL_stack_pre_mgw_cb)>(pre_mgw))
    fn(reason, device);
  if (auto fn = resolve<decltype(&SEL_stack_post_mgw_cb)>(post_mgw))
    fn(reason, device);
}

bool call_mgw_event(const GIT_mgw_event_s *event) {
  auto fn = resolve<decltype(&GIT_mgw_event_cb)>(mgw_event);
  return fn != nullptr && fn(event);
}

bool call_dispatch_event_cbs(EVT_callback_type_t type) {
  auto fn = resolve<decltype(&EVT__dispatch_event_cbs)>(dispatch_event_cbs);
  return fn != nullptr && fn(type, false);
}

unsigned call_dispatch_timeout(EVT_registered_timeout_s *timeout) {
  auto fn = resolve<decltype(&EVT__dispatch_timeout_cb)>(dispatch_timeout);
  return fn != nullptr ? fn(timeout) : 0;
}

bool call_dispatch_workprocs() {
  auto fn = resolve<decltype(&EVT__dispatch_workproc_cbs)>(dispatch_workprocs);
  return fn == nullptr || fn();
}

void call_dispatch_update_ui() {
  if (auto fn = resolve<decltype(&EVT_dispatch_update_ui_callback)>(dispatch_update_ui))
    fn();
}

} // namespace hl
