// Deterministic clock sources for the timing tests: time moves only when a
// test advances it.
#pragma once
#include "basesvc/session/clock.h"

struct FakeClock {
  static inline double real = 100.0;
  static inline double cpu = 10.0;
  static double read_real() { return real; }
  static double read_cpu() { return cpu; }
  static void install() {
    real = 100.0;
    cpu = 10.0;
    CLOCK__set_sources_for_tests(read_real, read_cpu);
  }
  static void advance(double real_seconds, double cpu_seconds) {
    real += real_seconds;
    cpu += cpu_seconds;
  }
};
