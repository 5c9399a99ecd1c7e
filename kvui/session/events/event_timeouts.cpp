// Time-outs: the windowing layer arms a timer per record ("EVTProcs" slot 0)
// and calls the dispatcher when it is due. A record removed while its
// callback runs only loses its proc; the dispatcher finishes the removal.
#include "kvui/session/events/event_bridge.h"
#include "kvui/session/events/event_list_index.h"

#include <exception>

#include "basesvc/errors/error.h"

namespace kvui::evt {
namespace {

struct Timeouts {
  record_list<EVT_registered_timeout_s> list;
  int count = 0; // for traces only
};
Timeouts timeouts;

bool in_list(const EVT_registered_timeout_s *record) { return timeouts.list.contains(record); }

// Disarms, unlinks and frees a record of the list.
void remove_now(EVT_registered_timeout_s *record) {
  if (tracing(TOKEN_PROCS))
    ERROR_trace(text::REMOVING_TIMEOUT, timeouts.count);
  call_slot_void(procs_table(), &EVT_procs_table_s::remove_timeout, record);
  if (timeouts.list.unlink(record)) {
    --timeouts.count;
    timeouts.list.free(record);
  }
}

// Clears the in-dispatch mark when the callback returns; when it raises,
// the time-out is removed as well before the error goes on.
class DispatchGuard {
public:
  explicit DispatchGuard(EVT_registered_timeout_s *record) : record_(record) { record_->in_dispatch = 1; }
  DispatchGuard(const DispatchGuard &) = delete;
  DispatchGuard &operator=(const DispatchGuard &) = delete;
  ~DispatchGuard() {
    record_->in_dispatch = 0;
    if (std::uncaught_exceptions() > exceptions_)
      remove_now(record_);
  }

private:
  EVT_registered_timeout_s *record_;
  int exceptions_ = std::uncaught_exceptions();
};

} // namespace

void reset_timeouts() {
  timeouts.list.free_all();
  timeouts = {};
}

} // namespace kvui::evt

using namespace kvui::evt;

EVT_registered_timeout_s *EVT_add_timeout(EVT_timeout_proc_t proc, void *client_data, unsigned interval_ms) {
  // A record without a proc could never be dispatched; none is made.
  if (!ERROR_check(proc != nullptr, "proc != NULL"))
    return nullptr;
  auto *record = timeouts.list.make_front(EVT_registered_timeout_s{proc, client_data, nullptr, interval_ms, 0});
  if (record == nullptr)
    return nullptr;
  ++timeouts.count;
  if (tracing(TOKEN_PROCS))
    ERROR_trace(text::ADDING_TIMEOUT, timeouts.count);
  call_slot_void(procs_table(), &EVT_procs_table_s::add_timeout, record, interval_ms);
  return record;
}

void EVT_remove_timeout(EVT_registered_timeout_s *timeout_id) {
  if (!ERROR_check(timeout_id != nullptr, "timeout_id != NULL") || !in_list(timeout_id))
    return;
  if (timeout_id->in_dispatch != 0) {
    timeout_id->proc = nullptr;
    return;
  }
  remove_now(timeout_id);
}

unsigned EVT__dispatch_timeout_cb(EVT_registered_timeout_s *timeout_id) {
  if (!ERROR_check(timeout_id != nullptr, "timeout_id != NULL"))
    return 0;
  // Called again from inside its own callback: answer without calling.
  if (timeout_id->in_dispatch != 0)
    return timeout_id->proc != nullptr ? timeout_id->interval : 0;
  if (timeout_id->proc == nullptr)
    return 0;

  if (tracing(TOKEN_PROCS))
    ERROR_trace("%s", text::DISPATCHING_TIMEOUT);
  unsigned next;
  {
    DispatchGuard guard(timeout_id);
    next = timeout_id->proc(timeout_id->client_data);
  }
  if (tracing(TOKEN_PROCS))
    ERROR_trace(text::DISPATCHED_TIMEOUT, next);
  if (next == 0 || timeout_id->proc == nullptr)
    remove_now(timeout_id);
  return next;
}
