// The virtual clock and the time-outs armed through "EVTProcs". Time moves
// only when the user's script says so ("wait"); nothing sleeps.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "headless_internal.h"

namespace hl {
namespace {

// Due time, then arming order: ties fire in the order they were armed.
using DueKey = std::pair<std::uint64_t, std::uint64_t>;

struct Armed {
  DueKey key;
  EVT_registered_timeout_s *timeout;
  bool operator>(const Armed &other) const { return key > other.key; }
};

struct Firing {
  EVT_registered_timeout_s *timeout;
  bool disarmed;
};

struct Timers {
  std::uint64_t now = 0;
  std::uint64_t spent_us = 0; // drawing time below a millisecond, carried to the next charge
  std::uint64_t armings = 0;
  // The armed entries in two parts: `in_order` holds entries armed later
  // than every entry before them (most time-outs, since the clock only
  // moves on and intervals repeat), oldest first; `by_due` is a heap,
  // soonest first, of the others. Disarming only forgets the time-out in
  // `armed`: its entry is dropped when it comes to the front, or when stale
  // entries outnumber the armed ones.
  std::deque<Armed> in_order;
  std::vector<Armed> by_due;
  using armed_t = std::unordered_map<const void *, DueKey>;
  armed_t armed;
  // Nodes of `armed` kept for the next arming: a time-out that fires and
  // is armed again allocates nothing.
  std::vector<armed_t::node_type> spare;
  // Time-outs whose dispatch runs (nested loops stack them).
  std::vector<Firing> firing;
  bool workprocs_on = false;
};
Timers timers;

bool is_live(const Armed &entry) {
  const auto found = timers.armed.find(entry.timeout);
  return found != timers.armed.end() && found->second == entry.key;
}

void drop_stale_entries() {
  std::erase_if(timers.in_order, [](const Armed &entry) { return !is_live(entry); });
  std::erase_if(timers.by_due, [](const Armed &entry) { return !is_live(entry); });
  std::make_heap(timers.by_due.begin(), timers.by_due.end(), std::greater<>());
}

void pop_heap_front() {
  std::pop_heap(timers.by_due.begin(), timers.by_due.end(), std::greater<>());
  timers.by_due.pop_back();
}

// The soonest armed entry, null when none is armed.
const Armed *soonest() {
  while (!timers.in_order.empty() && !is_live(timers.in_order.front()))
    timers.in_order.pop_front();
  while (!timers.by_due.empty() && !is_live(timers.by_due.front()))
    pop_heap_front();
  if (timers.by_due.empty())
    return timers.in_order.empty() ? nullptr : &timers.in_order.front();
  if (timers.in_order.empty() || timers.by_due.front().key < timers.in_order.front().key)
    return &timers.by_due.front();
  return &timers.in_order.front();
}

// Takes the entry soonest() answered off its part.
void take(const Armed *entry) {
  if (!timers.in_order.empty() && entry == &timers.in_order.front())
    timers.in_order.pop_front();
  else
    pop_heap_front();
}

constexpr std::size_t SPARE_NODES = 64;

void disarm(const void *timeout) {
  auto node = timers.armed.extract(timeout);
  if (node.empty())
    return;
  if (timers.spare.size() < SPARE_NODES)
    timers.spare.push_back(std::move(node));
  if (timers.in_order.size() + timers.by_due.size() > 2 * timers.armed.size() + 64)
    drop_stale_entries();
}

void arm(EVT_registered_timeout_s *timeout, unsigned interval_ms) {
  const DueKey key{timers.now + interval_ms, timers.armings++};
  if (const auto found = timers.armed.find(timeout); found != timers.armed.end()) {
    found->second = key;
  } else if (timers.spare.empty()) {
    timers.armed.emplace(timeout, key);
  } else {
    auto node = std::move(timers.spare.back());
    timers.spare.pop_back();
    node.key() = timeout;
    node.mapped() = key;
    timers.armed.insert(std::move(node));
  }
  if (timers.in_order.empty() || timers.in_order.back().key < key) {
    timers.in_order.push_back({key, timeout});
  } else {
    timers.by_due.push_back({key, timeout});
    std::push_heap(timers.by_due.begin(), timers.by_due.end(), std::greater<>());
  }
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
  const Armed *first = soonest();
  if (first == nullptr || first->key.first > timers.now)
    return false;
  EVT_registered_timeout_s *const timeout = first->timeout;
  take(first);
  disarm(timeout);
  FiringGuard guard(timeout);
  const unsigned next = call_dispatch_timeout(timeout);
  if (next != 0 && !guard.disarmed())
    arm(timeout, next);
  return true;
}

void advance_clock(unsigned ms) {
  const std::uint64_t target = timers.now + ms;
  for (const Armed *first = soonest(); first != nullptr && first->key.first <= target; first = soonest()) {
    timers.now = std::max(timers.now, first->key.first);
    fire_due_timeout();
  }
  timers.now = std::max(timers.now, target);
}

void idle_for(unsigned ms) {
  const std::uint64_t target = timers.now + ms;
  for (int turn = 0; turn < HL_IDLE_CALL_LIMIT; ++turn) {
    const bool worked = timers.workprocs_on;
    if (worked && call_dispatch_workprocs())
      timers.workprocs_on = false;
    const Armed *first = soonest();
    if (first != nullptr && first->key.first <= target) {
      timers.now = std::max(timers.now, first->key.first);
      fire_due_timeout();
      continue;
    }
    if (!worked)
      break;
  }
  timers.now = std::max(timers.now, target);
}

void spend_clock(std::uint64_t us) {
  constexpr std::uint64_t US_PER_MS = 1000;
  timers.spent_us += us;
  timers.now += timers.spent_us / US_PER_MS;
  timers.spent_us %= US_PER_MS;
}

void stop_workprocs() { timers.workprocs_on = false; }

void reset_timers() { timers = Timers{}; }

} // namespace hl

std::uint64_t HL_now_ms() { return hl::timers.now; }
std::uint64_t HL_now_us() { return hl::timers.now * 1000 + hl::timers.spent_us; }
bool HL_workprocs_enabled() { return hl::timers.workprocs_on; }
std::size_t HL_armed_timeouts() { return hl::timers.armed.size(); }

std::uint64_t HL_timeout_due(const void *timeout) {
  const auto found = hl::timers.armed.find(timeout);
  return found == hl::timers.armed.end() ? std::numeric_limits<std::uint64_t>::max() : found->second.first;
}
