// What the system log's writer did, seen through its race points: each
// write(2) that returned (the thread and the log's own clock) and each time
// the writer thread woke. Tests check the log's promises against these
// rather than against how long a statement took.
#pragma once
#include <atomic>
#include <cstddef>
#include <ctime>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

#include "basesvc/session/race_points.h"

// The log's clock: coarse, in milliseconds.
inline long long log_clock_ms() {
  timespec now {};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// While it lives, records the log's writes (the first WRITES_KEPT of them)
// and counts the writer thread's wakes. One at a time.
class log_writes_s {
public:
  struct write_s {
    pid_t thread;
    long long ms;
  };
  static constexpr std::size_t WRITES_KEPT = 4096;

  log_writes_s() {
    count_.store(0);
    wakes_.store(0);
    BASE__set_race_point_for_tests(seen);
  }
  ~log_writes_s() { BASE__set_race_point_for_tests(nullptr); }
  log_writes_s(const log_writes_s &) = delete;
  log_writes_s &operator=(const log_writes_s &) = delete;

  std::size_t count() const { return count_.load(); }
  std::size_t wakes() const { return wakes_.load(); }
  write_s at(std::size_t i) const { return writes_[i < WRITES_KEPT ? i : WRITES_KEPT - 1]; }

  // Whether this thread wrote to the log among the writes from `before`
  // on, though the write before them (recorded: the log was written
  // while this lived) was less than a second before `end_ms`: lines
  // written one by one instead of gathered.
  bool wrote_before_a_second_passed(std::size_t before, long long end_ms) const {
    constexpr long long SECOND_MS = 1000;
    if (before == 0)
      return false;
    const bool recent = at(before - 1).ms > end_ms - SECOND_MS;
    for (std::size_t i = before; i < count(); ++i)
      if (at(i).thread == gettid() && recent)
        return true;
    return false;
  }

private:
  static void seen(const char *where) {
    const std::string_view point = where;
    if (point == "system log: a write returned") {
      const std::size_t i = count_.fetch_add(1);
      if (i < WRITES_KEPT)
        writes_[i] = {gettid(), log_clock_ms()};
    } else if (point == "system log: the writer thread wakes") {
      wakes_.fetch_add(1);
    }
  }

  static inline std::atomic<std::size_t> count_{0};
  static inline std::atomic<std::size_t> wakes_{0};
  static inline write_s writes_[WRITES_KEPT] = {};
};
