// The library's entry points that the layer calls back. The layer does not
// link against the library (the library links against the layer), so it
// finds them by name among the loaded libraries at first use.
#include <dlfcn.h>

#include "basesvc/error.h"
#include "headless_internal.h"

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
