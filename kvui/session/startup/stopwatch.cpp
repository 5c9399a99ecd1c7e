// The general stopwatch and the macro record timer.
#include <cstdio>

#include "kvui/session/startup/uicom_state.h"
#include <kvui/uicom.h>

using kvui::uicom::state;

void UICLOCK_start() { state().stopwatch.start(); }

// Prints nothing when the stopwatch was never started or an earlier report stopped it. A nonzero
// stop halts it after this reading, so later reports stay silent until UICLOCK_start runs again.
void UICLOCK_report(int stop) {
  auto &stopwatch = state().stopwatch;
  if (!stopwatch.running)
    return;
  const CLOCK_reading_s reading = stopwatch.read(stop != 0);
  std::printf("uiclock - cpu: %6.2f elapsed: %6.2f\n", reading.cpu, reading.real);
  std::fflush(stdout);
}

void UICLOCK_recordtimer_start() { state().record_timer.start(); }

// Answers false and leaves both outputs untouched when the record timer is not running. Either
// pointer may be null to skip that value.
bool UICLOCK_recordtimer_report(bool stop, double *cpu, double *elapsed) {
  auto &timer = state().record_timer;
  if (!timer.running)
    return false;
  const CLOCK_reading_s reading = timer.read(stop);
  if (cpu)
    *cpu = reading.cpu;
  if (elapsed)
    *elapsed = reading.real;
  return true;
}
