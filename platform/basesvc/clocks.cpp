// Stopwatch timers: each accumulates real and cpu time while it runs.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "basesvc/session/clock.h"
#include "basesvc/errors/error.h"
#include "basesvc_internal.h"

namespace {

// CLOCK_create_timer refuses the slot at this index, so ids run from 0 to 32767.
constexpr std::size_t kMaxTimers = 32768; // ids are 16-bit, -1 is the null timer

double real_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double cpu_seconds() {
  timespec now{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0)
    return 0.0;
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The totals are current only after settle. While the timer runs, the time since real_since and
// cpu_since is still outside them.
struct Timer {
  bool running = false;
  double real = 0.0; // accumulated up to the last stop or reset
  double cpu = 0.0;
  double real_since = 0.0; // source readings when it last started
  double cpu_since = 0.0;
};

// The clocks belong to the user-interface thread, like the rest of the session.
struct Clocks {
  CLOCK_source_fn_t real_source = real_seconds;
  CLOCK_source_fn_t cpu_source = cpu_seconds;
  std::vector<std::optional<Timer>> timers;
};

Clocks &clocks() {
  static auto *all = new Clocks;
  return *all;
}

// A negative, too-large or deleted id is reported as an internal error and gives null, so every
// public call then does nothing.
Timer *find(CLOCK_timer_id_t id) {
  Clocks &all = clocks();
  if (id < 0 || static_cast<std::size_t>(id) >= all.timers.size() || !all.timers[id]) {
    ERROR_internal(basesvc::format("clock timer %d does not exist", id).c_str());
    return nullptr;
  }
  return &*all.timers[id];
}

void begin(Timer &timer) {
  timer.running = true;
  timer.real_since = clocks().real_source();
  timer.cpu_since = clocks().cpu_source();
}

// Moves the time since the last start into the accumulated totals.
void settle(Timer &timer) {
  if (!timer.running)
    return;
  double real = clocks().real_source();
  double cpu = clocks().cpu_source();
  timer.real += real - timer.real_since;
  timer.cpu += cpu - timer.cpu_since;
  // Moving the base point keeps the next settle from counting the same span twice. For example, a
  // timer started at 10 and read at 13 and then at 15 gives totals of 3 and then 5.
  timer.real_since = real;
  timer.cpu_since = cpu;
}

} // namespace

CLOCK_timer_id_t CLOCK_create_timer(bool start) {
  Clocks &all = clocks();
  // First fit: the lowest free slot is reused before the vector grows by one.
  std::size_t slot = 0;
  while (slot < all.timers.size() && all.timers[slot])
    ++slot;
  if (slot == kMaxTimers) {
    ERROR_internal("no clock timer left: every timer id is in use");
    return CLOCK_null_timer;
  }
  if (slot == all.timers.size())
    all.timers.emplace_back();
  all.timers[slot].emplace();
  if (start)
    begin(*all.timers[slot]);
  return static_cast<CLOCK_timer_id_t>(slot);
}

// The reading is settled before the stop, so the time up to now is included. The middle field of
// the reading is always 0.
CLOCK_reading_s CLOCK_read_timer(CLOCK_timer_id_t id, bool stop) {
  Timer *timer = find(id);
  if (!timer)
    return {0.0, 0.0, 0.0};
  settle(*timer);
  if (stop)
    timer->running = false;
  return {timer->cpu, 0.0, timer->real};
}

// A running timer restarts from zero at the current source readings instead of stopping.
void CLOCK_reset_timer(CLOCK_timer_id_t id) {
  if (Timer *timer = find(id)) {
    timer->real = timer->cpu = 0.0;
    if (timer->running)
      begin(*timer);
  }
}

// Starting a timer that is already running does nothing, so its base point is not moved and no
// time is lost.
void CLOCK_start_timer(CLOCK_timer_id_t id) {
  if (Timer *timer = find(id); timer && !timer->running)
    begin(*timer);
}

bool CLOCK_is_timer_running(CLOCK_timer_id_t id) {
  Timer *timer = find(id);
  return timer && timer->running;
}

void CLOCK_delete_timer(CLOCK_timer_id_t id) {
  if (find(id))
    clocks().timers[id].reset();
}

double CLOCK_cpu() { return clocks().cpu_source(); }

// A null source restores the default one.
void CLOCK__set_sources_for_tests(CLOCK_source_fn_t real, CLOCK_source_fn_t cpu) {
  clocks().real_source = real ? real : real_seconds;
  clocks().cpu_source = cpu ? cpu : cpu_seconds;
}

// Both arguments are ignored. The fixed format gives 19 characters, which fit in the buffer.
std::string CLOCK_ask_date_time_text(int, int) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
  return text;
}

long RAND_lrand48() { return lrand48(); }
