// Dialog timing: labelled readings of one timer taken while a dialog is
// built, reported to the system log when the run stops.
#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "kvui/session/startup/uicom_state.h"
#include <kvui/uicom.h>

using kvui::uicom::dialog_timing_s;
using kvui::uicom::state;
using kvui::uicom::UICOM_dialog_timing_entry_s;

namespace {

// The report's lines, in the order they are written.
constexpr const char *REPORT_SPACER = "\n\n";
// The empty banner is printed when a run's list exists but holds no entries, as happens after
// UICOM_clear_dialog_timing.
constexpr const char *REPORT_EMPTY = "====Empty Dialog Timer ====\n";
constexpr const char *REPORT_HEADER = "==== Dialog Timing (cpu, real) (Checking level %d) ====\n";
constexpr const char *REPORT_ENTRY = "%6.3f %6.3f %s\n";
constexpr const char *REPORT_TOTAL = "%6.3f %6.3f Total (cpu, real)\n";

dialog_timing_s &timing() { return state().timing; }

// Marks and stops count only while timing is on and the timer is actually running.
bool timer_running() { return timing().on && timing().timer.running; }

// UICOM_add_dialog_timing_entry takes real time before cpu time, which is the reverse of the
// report's column order.
void append_reading(const char *label, const CLOCK_reading_s &reading) {
  UICOM_add_dialog_timing_entry(label, reading.real, reading.cpu);
}

} // namespace

// Timing is on exactly when the environment variable is set at initialisation, and nothing later
// turns it on.
void UICOM_init_dialog_timing() {
  timing().on = ENV_is_set(UICOM_DIALOG_TIMING_VARIABLE);
}

bool UICOM_is_dialog_timing_on() { return timing().on; }

bool UICOM_is_dialog_timer_running() { return timer_running(); }

// Each start drops the last run's entries, and the start label gets the first reading.
void UICOM_start_dialog_timing(const char *label) {
  if (!timing().on)
    return;
  timing().entries.emplace(); // a new run: the list starts empty
  timing().timer.start();
  append_reading(label, timing().timer.read(false));
}

void UICOM_mark_dialog_timing(const char *label) {
  if (!timer_running())
    return;
  append_reading(label, timing().timer.read(false));
}

// Returns the number of entries reported, or 0 when no timer is running.
int UICOM_stop_dialog_timing(const char *label) {
  if (!timer_running())
    return 0;
  append_reading(label, timing().timer.read(true));
  return UICOM_report_dialog_timing();
}

void UICOM_reset_dialog_timer() {
  if (timer_running())
    timing().timer.reset();
}

// The list is created on demand, so entries added before any start still form a run. A null label
// is stored as an empty string.
void UICOM_add_dialog_timing_entry(const char *label, double real, double cpu) {
  if (!timing().on)
    return;
  if (!timing().entries)
    timing().entries.emplace();
  timing().entries->push_back(UICOM_dialog_timing_entry_s{label ? label : "", real, cpu});
}

// For example, readings (cpu 0.1, real 0.2, "a") and (0.4, 0.9, "b") print "0.100 0.200 a", then
// "0.300 0.700 b", then the total 0.400 0.900. The return value is the number of entries, here 2.
int UICOM_report_dialog_timing() {
  dialog_timing_s &t = timing();
  if (!t.on || !t.entries)
    return 0;
  ERROR_lprintf("%s", REPORT_SPACER);
  const auto &entries = *t.entries;
  if (entries.empty()) {
    ERROR_lprintf("%s", REPORT_EMPTY);
    return 0;
  }
  ERROR_lprintf(REPORT_HEADER, ERROR_ask_checking_level());
  // Entries are cumulative readings: each line shows the time spent since
  // the label before it.
  const UICOM_dialog_timing_entry_s *previous = nullptr;
  for (const auto &entry : entries) {
    const double cpu = previous ? entry.cpu - previous->cpu : entry.cpu;
    const double real = previous ? entry.real - previous->real : entry.real;
    ERROR_lprintf(REPORT_ENTRY, cpu, real, entry.label.c_str());
    previous = &entry;
  }
  const UICOM_dialog_timing_entry_s &last = entries.back();
  ERROR_lprintf(REPORT_TOTAL, last.cpu, last.real);
  // The last reading is cumulative, so it is the run's total, and it is added to both the
  // since-start totals and the session totals.
  for (auto *totals : {&t.since_timer_start, &t.session}) {
    totals->real += last.real;
    totals->cpu += last.cpu;
  }
  ERROR_lprintf("%s", REPORT_SPACER);
  return static_cast<int>(entries.size());
}

// Clearing keeps the list present but empty, so the next report prints the empty banner instead of
// nothing.
void UICOM_clear_dialog_timing() {
  if (timing().on && timing().entries)
    timing().entries->clear();
}

// Only the since-start totals are cleared, while the session totals keep growing.
void UICOM_reset_timer_totals() {
  if (timing().on)
    timing().since_timer_start = {};
}

namespace {
void give_totals(const kvui::uicom::totals_s &totals, double *real, double *cpu) {
  // The totals only grow while timing is on, so they read 0 otherwise.
  if (real)
    *real = totals.real;
  if (cpu)
    *cpu = totals.cpu;
}
} // namespace

// Either out pointer may be null, and a null pointer is skipped.
void UICOM_ask_timer_totals(double *real, double *cpu) {
  give_totals(timing().since_timer_start, real, cpu);
}

void UICOM_ask_playback_totals(double *real, double *cpu) {
  give_totals(timing().session, real, cpu);
}
