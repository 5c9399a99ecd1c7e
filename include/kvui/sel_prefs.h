// The user's selection preferences: read from the per-user registry at
// start-up, edited in the Selection Preferences dialog, applied to
// graphics interaction, highlighting and the pick records, and stored.
#pragma once
#include <kvui/kvui_export.h>

// The registry key of the values (the release mark is the registry's).
inline constexpr const char *SEL_PREFS_REGISTRY_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Selection\\";

// What the dialog edits.
struct SEL_prefs_record_s {
  double chain_tolerance;
  int preselection;       // on (1) or off
  int preselection_delay; // 0 to 100
  int confirmation;       // QuickPick on delay
  int rectangle_method;   // 0 inside ... 4 outside/crossing
  int chain_method;       // 0 simple ... 3 WCS-right
  int confirmation_delay; // 0 to 100
  int crosshairs;
  int radius;             // 0 small, 1 medium, 2 large
  int analysis_views;     // 0 highlight faces, 1 highlight edges
  int shaded_views;
  int hidden_edges;
  int thick_width;
};

// Reads the stored values and applies them (the selection model's start).
KVUI_EXPORT void SEL_read_selection_preferences();
// The record from the settings in force.
KVUI_EXPORT void SEL_fill_prefs_record(SEL_prefs_record_s *record);
// Applies and stores the record; false when the chaining tolerance was
// refused (the other settings are applied and stored all the same).
KVUI_EXPORT bool SEL_apply_prefs_record(const SEL_prefs_record_s *record);

KVUI_EXPORT int SEL_ask_confirmation_pref();
KVUI_EXPORT void SEL_set_confirmation_pref(int value);
KVUI_EXPORT int SEL_ask_collect_all_candidates();
KVUI_EXPORT void SEL_set_collect_all_candidates(int flag);
KVUI_EXPORT int SEL_ask_quick_pick_near_cursor();

// The Selection Preferences dialog (the menu button bcb_Prefs_Selection
// runs it): shows the settings in force and applies what the user sets.
KVUI_EXPORT void SEL_run_selection_preferences();

// The graphics window's boolean options of selection highlighting.
inline constexpr int SEL_WINDOW_OPTION_SHADED_VIEWS = 64;
inline constexpr int SEL_WINDOW_OPTION_ANALYSIS_VIEWS = 128;
inline constexpr int SEL_WINDOW_OPTION_HIDDEN_EDGES = 256;
inline constexpr int SEL_WINDOW_OPTION_THICK_WIDTH = 512;
