// The session state behind uicom.h: memory areas, the two stopwatches and
// dialog timing, kept in one place so that a test can start afresh.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "basesvc/session/clock.h"
#include "basesvc/memory/sm.h"

namespace kvui::uicom {

// A clock-system timer created on first start and reused afterwards.
struct ui_timer_s {
  CLOCK_timer_id_t id = CLOCK_null_timer;
  bool created = false;
  bool running = false;

  // Creates the timer running on first use; else resets it and starts it
  // again when it was stopped.
  void start();
  // Reads the accumulated time, stopping the timer when asked.
  CLOCK_reading_s read(bool stop);
  // Sets the accumulated time to zero (the timer keeps its running state).
  void reset();
  // Deletes the clock timer and forgets it.
  void forget();
};

struct UICOM_dialog_timing_entry_s {
  std::string label;
  double real; // elapsed seconds since the timer was started
  double cpu;  // processor seconds since the timer was started
};

struct totals_s {
  double real = 0.0;
  double cpu = 0.0;
};

struct dialog_timing_s {
  bool on = false;
  ui_timer_s timer;
  // Created on first use and kept for the session.
  std::optional<std::vector<UICOM_dialog_timing_entry_s>> entries;
  totals_s since_timer_start;
  totals_s session; // never cleared
};

struct state_s {
  SM_area_id_t ui_area = SM_null_area_id;
  SM_area_id_t attr_area = SM_null_area_id;
  ui_timer_s stopwatch;
  ui_timer_s record_timer;
  dialog_timing_s timing;
};

state_s &state();

} // namespace kvui::uicom
