// The virtual clock and the time-outs armed through "EVTProcs". Time moves
// only when the user's script says so ("wait"); nothing sleeps.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "headless_internal.h"

namespace hl {
namespace {

// Due time, then arming order: ties fire in the order they were armed.
using DueKey = std::pair<std::uint64_t, std::uint64_t>;

struct Firing {
  EVT_registered_timeout_s *timeout;
  bool disarmed;
};

struct Timers {
  std::uint64_t now = 0;
  std::uint64_t armings = 0;
  std::map<DueKey, EVT_registered_timeout_s *> by_due;
  std::unordered_map<const void *, DueKey> armed;
  // Time-outs whose dispatch runs (nested loops stack them).
  std::vector<Firing> firing;
  bool workprocs_on = false;
};
Timers timers;

void disarm(const void *timeout) {
  const auto found = timers.armed.find(timeout);
  if (found == timers.armed.end())
    return;
  timers.by_due.erase(found->second);
  timers.armed.erase(found);
}

void arm(EVT_registered_timeout_s *timeout, unsigned interval_ms) {
  disarm(timeout);
  const DueKey key{timers.now + interval_ms, timers.armings++};
  timers.by_due.emplace(key, timeout);
  timers.armed.emplace(timeout, key);
}

void slot_add_timeout(EVT_registered_timeout_s *timeout, unsigned interval_ms) {
  if (timeout != nullptr)
    arm(timeout, interval_ms);
}

// After this the record is gone: it is never touched again, whatever its
// running dispatch returns.
void slot_remove_timeout(EVT_registered_timeout_s *timeout) {
  disarm(timeout);
  for (Firing &f : timers.firing)
    if (f.timeout == timeout)
      f.disarmed = true;
}

void slot_start_workprocs() { timers.workprocs_on = true; }
void slot_stop_workprocs() { timers.workprocs_on = false; }

EVT_procs_table_s procs{
    .add_timeout = slot_add_timeout,
    .remove_timeout = slot_remove_timeout,
    .start_workprocs = slot_start_workprocs,
    .stop_workprocs = slot_stop_workprocs,
};

// A reset while a dispatch runs empties the stack; the guard copes.
class FiringGuard {
public:
  explicit FiringGuard(EVT_registered_timeout_s *timeout) : index_(timers.firing.size()) {
    timers.firing.push_back({timeout, false});
  }
  FiringGuard(const FiringGuard &) = delete;
  FiringGuard &operator=(const FiringGuard &) = delete;
  ~FiringGuard() {
    if (timers.firing.size() > index_)
      timers.firing.resize(index_);
  }
  bool disarmed() const { return timers.firing.size() <= index_ || timers.firing[index_].disarmed; }

private:
  std::size_t index_;
};

} // namespace

EVT_procs_table_s *procs_table() { return &procs; }

bool fire_due_timeout() {
  if (timers.by_due.empty() || timers.by_due.begin()->first.first > timers.now)
    return false;
  EVT_registered_timeout_s *const timeout = timers.by_due.begin()->second;
  disarm(timeout);
  FiringGuard guard(timeout);
  const unsigned next = call_dispatch_timeout(timeout);
  if (next != 0 && !guard.disarmed())
    arm(timeout, next);
  return true;
}

void advance_clock(unsigned ms) {
  const std::uint64_t target = timers.now + ms;
  while (!timers.by_due.empty() && timers.by_due.begin()->first.first <= target) {
    timers.now = std::max(timers.now, timers.by_due.begin()->first.first);
    fire_due_timeout();
  }
  timers.now = std::max(timers.now, target);
}

void stop_workprocs() { timers.workprocs_on = false; }

void reset_timers() { timers = Timers{}; }

} // namespace hl

std::uint64_t HL_now_ms() { return hl::timers.now; }
bool HL_workprocs_enabled() { return hl::timers.workprocs_on; }
std::size_t HL_armed_timeouts() { return hl::timers.armed.size(); }

std::uint64_t HL_timeout_due(const void *timeout) {
  const auto found = hl::timers.armed.find(timeout);
  return found == hl::timers.armed.end() ? std::numeric_limits<std::uint64_t>::max() : found->second.first;
}
