// Work procedures: called by the windowing layer when it is idle, one pass
// over all of them at a time. A record that finished or was removed during
// a pass is marked and freed at the start of the next pass, so the pass can
// keep walking the list whatever its callbacks do.
#include "kvui/session/events/event_bridge.h"
#include "kvui/session/events/event_list_index.h"

#include <exception>

#include "basesvc/errors/error.h"

namespace kvui::evt {
namespace {

inline constexpr std::int32_t STATE_IDLE = 0;
inline constexpr std::int32_t STATE_DONE = 1; // running, finished, or removed during a pass

struct Workprocs {
  record_list<EVT_registered_workproc_s> list;
  int count = 0;
  bool dispatching = false;
  // The record whose proc runs, and whether it was removed meanwhile (its
  // state is already STATE_DONE then, so the mark alone cannot tell).
  EVT_registered_workproc_s *running = nullptr;
  bool running_removed = false;
};
Workprocs workprocs;

void stop_idle_calls() { call_slot_void(procs_table(), &EVT_procs_table_s::stop_workprocs); }
void start_idle_calls() { call_slot_void(procs_table(), &EVT_procs_table_s::start_workprocs); }

bool in_list(const EVT_registered_workproc_s *record) { return workprocs.list.contains(record); }

void uncount() {
  if (--workprocs.count == 0)
    stop_idle_calls();
}

void unlink_and_free(EVT_registered_workproc_s *record) {
  workprocs.list.unlink(record);
  workprocs.list.free(record);
  uncount();
}

void free_done() {
  for (auto *record = workprocs.list.head(); record != nullptr;) {
    EVT_registered_workproc_s *const next = record->next;
    if (record->state == STATE_DONE) {
      if (tracing(TOKEN_PROCS))
        ERROR_trace(text::FREEING_WORKPROC, workprocs.count);
      unlink_and_free(record);
    }
    record = next;
  }
}

// Marks a pass as running. When a procedure raises, idle calls are stopped
// and started again (the windowing layer may have given up on them) before
// the error goes on.
class PassGuard {
public:
  PassGuard() { workprocs.dispatching = true; }
  PassGuard(const PassGuard &) = delete;
  PassGuard &operator=(const PassGuard &) = delete;
  ~PassGuard() {
    workprocs.dispatching = false;
    workprocs.running = nullptr;
    if (std::uncaught_exceptions() > exceptions_ && workprocs.count > 0) {
      stop_idle_calls();
      start_idle_calls();
    }
  }

private:
  int exceptions_ = std::uncaught_exceptions();
};

void run_one(EVT_registered_workproc_s *record) {
  record->state = STATE_DONE;
  workprocs.running = record;
  workprocs.running_removed = false;
  const bool finished = record->proc(record->client_data);
  if (!finished && !workprocs.running_removed)
    record->state = STATE_IDLE;
  workprocs.running = nullptr;
}

} // namespace

void reset_workprocs() {
  workprocs.list.free_all();
  workprocs = {};
}

} // namespace kvui::evt

using namespace kvui::evt;

EVT_registered_workproc_s *EVT_add_workproc(EVT_workproc_t proc, void *client_data) {
  // A record without a proc could never be called; none is made.
  if (!ERROR_check(proc != nullptr, "proc != NULL"))
    return nullptr;
  auto *record = workprocs.list.make_front(EVT_registered_workproc_s{proc, client_data, nullptr, STATE_IDLE});
  if (record == nullptr)
    return nullptr;
  if (tracing(TOKEN_PROCS))
    ERROR_trace(text::ADDING_WORKPROC, workprocs.count);
  if (++workprocs.count == 1)
    start_idle_calls();
  return record;
}

void EVT_remove_workproc(EVT_registered_workproc_s *workproc_id) {
  if (workproc_id == nullptr || !in_list(workproc_id))
    return;
  if (tracing(TOKEN_PROCS))
    ERROR_trace(text::REMOVING_WORKPROC, workprocs.count);
  if (workprocs.dispatching) {
    workproc_id->state = STATE_DONE;
    if (workproc_id == workprocs.running)
      workprocs.running_removed = true;
    return;
  }
  unlink_and_free(workproc_id);
}

bool EVT__dispatch_workproc_cbs() {
  if (workprocs.dispatching)
    return false;
  free_done();
  {
    PassGuard guard;
    // Records added during the pass go in front of the head and wait for
    // the next pass; marked records stay linked, so `next` stays valid.
    for (auto *record = workprocs.list.head(); record != nullptr; record = record->next)
      if (record->state != STATE_DONE)
        run_one(record);
  }
  return workprocs.count == 0;
}
