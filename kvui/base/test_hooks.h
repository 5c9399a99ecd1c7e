// What tests reach inside the library beyond its exported families: switches
// that put a module in a state a session reaches only through subsystems not
// built here, and counters that make internal work visible. Tests link the
// library's objects; this header is never installed.
#pragma once
#include <cstdint>
#include <string>
#include "kvui/base/test_hooks.h"

// ---- Toolkit start-up ----
// The dialog manager's start-up reset (normally DLG_main_init, which answers
// 1 on success); null restores it. Lets a test see the failure exit.
using MT_dialog_manager_reset_fn_t = int (*)();
void MT__set_dialog_manager_reset_for_tests(MT_dialog_manager_reset_fn_t fn);

// ---- Message boxes ----
// The run environment the boxes act on (2 internal program, 4 batch
// program, 5 interactive) until the common utilities answer it; the reset
// sets 5.
void MT__set_run_environment_for_tests(int environment);

// ---- Tile dialogs ----
// Forgets the cached "TILEDialog" and "TILEArea" tables.
void TILE__forget_tables_for_tests();

// ---- State manager ----
// How many times a button's sensitivity was re-evaluated since the reset.
long SM_UI__button_updates_for_tests();

// ---- Macro hooks ----
// Puts the session in playback (not paused) or out of it.
void MACRO__set_playback_for_tests(bool playing);
// The macro engine's value-setting counter.
void MACRO__set_value_record_suppressed_for_tests(int counter);
// While on, the lines that would be recorded are kept; taking them answers
// them one per line and empties the list. Reset ends the capture and the
// pauses.
void MACRO__capture_record_for_tests(bool on);
std::string MACRO__take_recorded_lines_for_tests();
// Plays a CONTEXT_END line through its handler; false when none is set.
bool MACRO__play_context_end_for_tests();

// ---- UI states ----
// Display-settings saves still to be restored.
int UI_STATES__ask_display_saves_open();

// ---- Graphics interaction (least form) ----
// The counts of reports the selection model made.
struct GIT_report_counts_s {
  int added;
  int removed;
  int added_persistent;
  int removed_persistent;
  int freed_lists;
  int filters;
  int pushed;
  int popped;
  int unset;
  int deselect_alls;
};
GIT_report_counts_s GIT__ask_report_counts();
// What graphics interaction does when the user asks for a popup over an
// object of the context (null_tag: none): the context's popup callback's
// answer and popup.
struct KVUI_selection_s;
bool GIT__build_popup(KVUI_selection_s *context, std::uint32_t object, void **popup);

// ---- Persistent-selection clients (least form) ----
// What the clients were told.
struct PSCM_notice_counts_s {
  int retained;
  int cleared;
  int filter_resets;
};
PSCM_notice_counts_s PSCM__ask_notice_counts();

// ---- Selection user interface (least form) ----
// How often the toolbar was brought up to date.
int SEL__ask_toolbar_update_count();

// ---- Selection context stacks ----
// Whether the stacks have been started.
bool SEL__is_stack_started_for_tests();

// ---- Customization ----
// How often the profiles were read since the reset.
int AMX__ask_profile_reads_for_tests();
int AMX__ask_profile_writes_for_tests();

// ---- Layout registry ----
// A reader run as the last step of the start-up read (null: none), so a
// test can see how an error in a reader is handled.
void LAYUI__set_extra_reader_for_tests(void (*reader)());
// What the status bar shows.
struct AMX_status_bar_state_s {
  std::string lines[2];
  bool progress_shown = false;
  std::string progress_text;
  int progress_min = 0;
  int progress_max = 0;
  int progress_pos = 0;
  std::string record_indicator; // the bitmap area's record image text; empty when clear
};
AMX_status_bar_state_s AMX__ask_status_bar_state();

// ---- One module back to its start ----
// Each module registers its reset with the session-state registry, which
// tests run between sessions. A test that swaps a windowing table in the
// middle of a session resets the module that cached the old one.
void EVT__reset_for_tests();
void UICOM__reset_for_tests();
void UI_STATES__reset_for_tests();
void SEL__reset_scope_for_tests();
void DESC__reset_for_tests();
void DESC_OPS__reset_for_tests();
void DLG__reset_for_tests();
void DLG_STACK__reset_for_tests();
void SM_UI__reset_for_tests();
void MT__reset_items_for_tests();
void MT__reset_boxes_for_tests();

// Whether the standard button binds several instances to one action.
bool MB__ask_multiple_instance_binding(int id);
