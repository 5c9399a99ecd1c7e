// Session-wide helpers of the user interface: the two named memory areas in
// which dialogs live, a general stopwatch, the macro record timer, and dialog
// timing (a switchable trace of labelled time stamps taken while a dialog is
// built, reported to the system log).
#pragma once
#include "basesvc/memory/sm.h"
#include <kvui/kvui_export.h>

// ---- Memory areas ----------------------------------------------------------
// Names and granule of the two areas.
inline constexpr const char *UICOM_UI_AREA_NAME = "UI Tools Area";
inline constexpr const char *UICOM_ATTR_AREA_NAME = "MT item attributes area";
inline constexpr int UICOM_AREA_GRANULE = 4096;

// Creates "UI Tools Area" and then "MT item attributes area". Called once, as
// the first step of the toolkit's start-up.
KVUI_EXPORT void UICOM_create_areas();
// The stored identifiers; SM_null_area_id until the areas are created (a
// checking run then reports the failed assertion).
KVUI_EXPORT SM_area_id_t UICOM_ask_ui_area();
KVUI_EXPORT SM_area_id_t UICOM_ask_attr_area();

// ---- General stopwatch -----------------------------------------------------
// The first call creates the timer running; later calls reset it (and start
// it again when it was stopped).
KVUI_EXPORT void UICLOCK_start();
// Does nothing unless the stopwatch runs; else prints its reading to standard
// output ("uiclock - cpu: ... elapsed: ..."), stopping it when `stop` is
// non-zero.
KVUI_EXPORT void UICLOCK_report(int stop);

// ---- Macro record timer ----------------------------------------------------
KVUI_EXPORT void UICLOCK_recordtimer_start();
// False, with both outputs untouched, when the timer does not run; else
// stores the cpu and elapsed seconds (stopping the timer when asked) and
// answers true.
KVUI_EXPORT bool UICLOCK_recordtimer_report(bool stop, double *cpu, double *elapsed);

// ---- Dialog timing ---------------------------------------------------------
// Everything below is a no-op (or answers false or 0) while dialog timing is
// off. It is switched on once at start-up when DIALOG_TIMING is set.
inline constexpr const char *UICOM_DIALOG_TIMING_VARIABLE = "DIALOG_TIMING";

KVUI_EXPORT void UICOM_init_dialog_timing();
KVUI_EXPORT bool UICOM_is_dialog_timing_on();
KVUI_EXPORT bool UICOM_is_dialog_timer_running();
// Empties the entry list, (re)starts the timer and records the first entry.
KVUI_EXPORT void UICOM_start_dialog_timing(const char *label);
// Records an entry when the timer runs.
KVUI_EXPORT void UICOM_mark_dialog_timing(const char *label);
// When the timer runs: stops it, records the last entry and writes the
// report. Answers the report's result (0 when nothing ran).
KVUI_EXPORT int UICOM_stop_dialog_timing(const char *label);
// Resets the timer when it runs.
KVUI_EXPORT void UICOM_reset_dialog_timer();
// Appends one entry (cumulative readings of the timer, in seconds).
KVUI_EXPORT void UICOM_add_dialog_timing_entry(const char *label, double real, double cpu);
// Writes the report to the system log and adds the run's totals to both
// pairs of totals. Answers the number of entries reported (0 when nothing
// was reported or the list is empty).
KVUI_EXPORT int UICOM_report_dialog_timing();
KVUI_EXPORT void UICOM_clear_dialog_timing();
// Clears the totals since the last macro TIMER START.
KVUI_EXPORT void UICOM_reset_timer_totals();
// The totals since the last TIMER START, and the session totals.
KVUI_EXPORT void UICOM_ask_timer_totals(double *real, double *cpu);
KVUI_EXPORT void UICOM_ask_playback_totals(double *real, double *cpu);

