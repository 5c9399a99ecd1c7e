// The library's entry points that the layer calls back, found by name at
// first use.
#include <dlfcn.h>

#include <map>
#include <set>
#include <string>

#include "basesvc/error.h"
#include "headless_internal.h"
#include <kvui/git.h>

namespace hl {

void *find_entry(const char *name) {
  static std::map<std::string, void *> found;
  static std::set<std::string> reported;
  void *&address = found[name];
  if (address == nullptr) {
    address = dlsym(RTLD_DEFAULT, name);
    if (address == nullptr && reported.insert(name).second)
      ERROR_lprintf(text::ENTRY_MISSING, name);
  }
  return address;
}

void call_set_active_selection(void *selection, EVT_event_context_t kind, void *data) {
  if (auto fn = entry<decltype(&SEL_set_active_selection)>("SEL_set_active_selection"))
    fn(static_cast<KVUI_selection_s *>(selection), static_cast<int>(kind), data);
}

void call_unset_active_selection(void *selection, EVT_event_context_t kind, int reason) {
  if (auto fn = entry<decltype(&SEL_unset_active_selection)>("SEL_unset_active_selection"))
    fn(static_cast<KVUI_selection_s *>(selection), static_cast<int>(kind), reason);
}

void call_mgw_window_cb(int reason, int device) {
  if (auto fn = entry<decltype(&SEL_stack_pre_mgw_cb)>("SEL_stack_pre_mgw_cb"))
    fn(reason, device);
  if (auto fn = entry<decltype(&SEL_stack_post_mgw_cb)>("SEL_stack_post_mgw_cb"))
    fn(reason, device);
}

bool call_mgw_event(const GIT_mgw_event_s *event) {
  auto fn = entry<decltype(&GIT_mgw_event_cb)>("GIT_mgw_event_cb");
  return fn != nullptr && fn(event);
}

bool call_dispatch_event_cbs(EVT_callback_type_t type) {
  auto fn = entry<decltype(&EVT__dispatch_event_cbs)>("EVT__dispatch_event_cbs");
  return fn != nullptr && fn(type, false);
}

unsigned call_dispatch_timeout(EVT_registered_timeout_s *timeout) {
  auto fn = entry<decltype(&EVT__dispatch_timeout_cb)>("EVT__dispatch_timeout_cb");
  return fn != nullptr ? fn(timeout) : 0;
}

bool call_dispatch_workprocs() {
  auto fn = entry<decltype(&EVT__dispatch_workproc_cbs)>("EVT__dispatch_workproc_cbs");
  return fn == nullptr || fn();
}

void call_dispatch_update_ui() {
  using update_ui_fn = decltype(&EVT_dispatch_update_ui_callback);
  if (auto fn = entry<update_ui_fn>("EVT_dispatch_update_ui_callback"))
    fn();
}

} // namespace hl
