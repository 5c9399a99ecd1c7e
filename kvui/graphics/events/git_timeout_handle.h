// A time-out the engine keeps a handle of: removed at most once (the handle
// is cleared), and armed again only after the pending one is removed.
#pragma once
#include <kvui/evt.h>

namespace git {

inline void remove_timeout(EVT_registered_timeout_s *&handle) {
  if (handle != nullptr)
    EVT_remove_timeout(handle);
  handle = nullptr;
}

inline void rearm_timeout(EVT_registered_timeout_s *&handle, EVT_timeout_proc_t proc, void *data, unsigned ms) {
  remove_timeout(handle);
  handle = EVT_add_timeout(proc, data, ms);
}

} // namespace git
