// The library's entry points that the layer calls back, found by name at
// first use.
#include <dlfcn.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "basesvc/errors/error.h"
#include "headless_internal.h"
#include <kvui/git.h>

namespace hl {

namespace {
// Looked up by the caller's text without making a string of it.
struct name_hash {
  using is_transparent = void;
  // Hashing a string_view lets find take the caller's text straight away, together with the
  // transparent std::equal_to<>.
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
} // namespace

// Found addresses are kept by name. A name whose lookup gave null is looked up again on each call,
// so a symbol that turns up later is still found, but its absence is logged only once per name,
// through `reported`.
void *find_entry(const char *name) {
  static std::unordered_map<std::string, void *, name_hash, std::equal_to<>> found;
  static std::unordered_set<std::string, name_hash, std::equal_to<>> reported;
  const std::string_view key(name);
  if (const auto known = found.find(key); known != found.end() && known->second != nullptr)
    return known->second;
  // RTLD_DEFAULT searches every object already loaded into the process's global scope.
  void *address = dlsym(RTLD_DEFAULT, name);
  found.insert_or_assign(std::string(key), address);
  if (address == nullptr && reported.emplace(key).second)
    ERROR_lprintf(text::ENTRY_MISSING, name);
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

// The pre and post callbacks are each called only when found, pre first.
void call_mgw_window_cb(int reason, int device) {
  if (auto fn = entry<decltype(&SEL_stack_pre_mgw_cb)>("SEL_stack_pre_mgw_cb"))
    fn(reason, device);
  if (auto fn = entry<decltype(&SEL_stack_post_mgw_cb)>("SEL_stack_post_mgw_cb"))
    fn(reason, device);
}

// false both when the entry is missing and when it answers false.
bool call_dispatch_event_cbs(EVT_callback_type_t type) {
  auto fn = entry<decltype(&EVT__dispatch_event_cbs)>("EVT__dispatch_event_cbs");
  return fn != nullptr && fn(type, false);
}

// While the entry is missing, each call looks it up again and returns 0.
unsigned call_dispatch_timeout(EVT_registered_timeout_s *timeout) {
  // Called for every time-out that fires: kept once found.
  static decltype(&EVT__dispatch_timeout_cb) fn = nullptr;
  if (fn == nullptr)
    fn = entry<decltype(&EVT__dispatch_timeout_cb)>("EVT__dispatch_timeout_cb");
  return fn != nullptr ? fn(timeout) : 0;
}

bool call_dispatch_workprocs() {
  auto fn = entry<decltype(&EVT__dispatch_workproc_cbs)>("EVT__dispatch_workproc_cbs");
  // Unlike the event callbacks, a missing entry counts as true here.
  return fn == nullptr || fn();
}

void call_dispatch_update_ui() {
  using update_ui_fn = decltype(&EVT_dispatch_update_ui_callback);
  if (auto fn = entry<update_ui_fn>("EVT_dispatch_update_ui_callback"))
    fn();
}

// Looked up once for the whole process through dlsym directly, bypassing find_entry, so a missing
// symbol stays null and is never logged.
dispatch_bracket_s dispatch_bracket() {
  // Looked up quietly: only one of the releases brackets its dispatch.
  static const dispatch_bracket_s bracket{
      reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "KVUI_before_dispatch")),
      reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "KVUI_after_dispatch"))};
  return bracket;
}

bool call_macro_is_playback() {
  static bool (*fn)() = nullptr;
  if (fn == nullptr)
    fn = entry<bool (*)()>("MACRO_isPlayback");
  return fn != nullptr && fn();
}

// The second argument to the entry is always null.
bool call_macro_break_event_loop(EVT_event_context_t context) {
  static bool (*fn)(int, int *) = nullptr;
  if (fn == nullptr)
    fn = entry<bool (*)(int, int *)>("MACRO_break_event_loop");
  return fn != nullptr && fn(static_cast<int>(context), nullptr);
}

} // namespace hl
