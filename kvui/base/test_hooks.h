// What tests reach inside the library beyond its exported families: switches
// that put a module in a state a session reaches only through subsystems not
// built here, and counters that make internal work visible. Tests link the
// library's objects; this header is never installed.
#pragma once
#include <cstdint>
#include <string>
#include <kvui/dialog_runner.h>
#include <kvui/dlg_stack.h>
#include <kvui/dlg.h>
#include <kvui/dlg_gwif.h>
#include <kvui/dlg_run.h>
#include <kvui/kvtl.h>
#include <kvui/layui.h>
#include <kvui/mb.h>
#include <kvui/mt_file.h>
#include <kvui/mt_boxes.h>
#include <kvui/qjexit.h>
#include <kvui/sel.h>
#include <kvui/state_monitor.h>
#include <kvui/tbr.h>
#include <kvui/tnl.h>
#include <kvui/app.h>
#include <kvui/autolog.h>
#include <kvui/ui_te.h>

struct MT_component_s;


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

// ---- UI states ----
// Display-settings saves still to be restored.
int UI_STATES__ask_display_saves_open();

// ---- Graphics interaction ----
// The counts of reports the selection model made.
struct GIT_report_counts_s {
  int added;
  int removed;
  int added_persistent;
  int removed_persistent;
  int freed_lists;
};
GIT_report_counts_s GIT__ask_report_counts();
// The trace lines of the budget left, and a budget of a given size.
int GIT__ask_trace_budget_for_tests();
void GIT__set_trace_budget_for_tests(int lines);
// What graphics interaction does when the user asks for a popup over an
// object of the context (null_tag: none) at the context's point in its
// view: the list the context's popup callback built (null: none).
struct KVUI_selection_s;
struct DYN_POP_manager_list_s;
DYN_POP_manager_list_s *GIT__build_popup(KVUI_selection_s *context, std::uint32_t object);

// ---- Persistent-selection clients ----
// What the clients were told.
struct PSCM_notice_counts_s {
  int retained;
  int cleared;
  int filter_resets;
};
PSCM_notice_counts_s PSCM__ask_notice_counts();

// ---- Selection user interface ----
// How often the toolbar was brought up to date.
int SEL__ask_toolbar_update_count();
// How often the toolbar's filter controls were brought up to date.
int SEL__ask_toolbar_filter_update_count();

// ---- Selection lists ----
// Slots of selection lists looked at so far by the walks and the reads by
// position (a search of a list's holes counts a slot a probe): a piece of
// work's steps are the difference of two readings.
long SEL__ask_list_steps_for_tests();

// ---- Selection context stacks ----
// Whether the stacks have been started.
bool SEL__is_stack_started_for_tests();

// ---- Customization ----
// Command-model records freed while on are the next ones made, at the same
// address (as a plain allocator may hand one back); the reset turns it off.
void AMX__reuse_record_places_at_once_for_tests(bool on);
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
// The command-usage record as before its first use (read again at the next).
void MB__reset_mru_for_tests();
// No navigators registered, no layouts read or captured.
void TBR__reset_navigators_for_tests();

// Whether the standard button binds several instances to one action.
bool MB__ask_multiple_instance_binding(int id);

// ---- Questions only tests ask ----
// What a module holds, asked by tests to see inside it; no caller of the
// library needs them, so they are not exported.

// Dialog runner: the command's menubar name as the runner last found it,
// the series' current index, whether it runs.
const char *DIALOG_RUNNER_ask_menubar_name(const DIALOG_RUNNER_command_s *command);
int DIALOG_RUNNER_ask_current_index(const DIALOG_RUNNER_series_s *series);
bool DIALOG_RUNNER_is_running(const DIALOG_RUNNER_series_s *series);

// Dialog stack: the owner the next placed dialog's level gets; the number
// of entries the stack has room for (0 before start-up); the tile of entry
// `position` (null for an empty or out-of-range entry); the first active
// dialog with this selection context (DLG_NULL_DIALOG none).
TILE_owner_e_t DLG__ask_current_owner();
int DLG__ask_stack_num_entries();
TILE__tile_s *DLG__ask_stack_entry(int position);
int DLG__find_active_selection_dialog(const KVUI_selection_s *selection);

// Dialog lists: the number of elements; the dialog at `position` from the
// front (DLG_NULL_DIALOG past the end).
int DLG__ask_list_num_elems(DLG_list_t list);
int DLG__ask_list_dialog_at(DLG_list_t list, int position);
std::uint8_t DLG_ask_header_option(int dialog);
int DLG_ask_gwif_count();

// Dialog build state.
bool DLG_is_in_cancel_cb();
int DLG_ask_last_response();
int DLG_ask_rebuild_state();
int DLG_ask_last_top_dialog(unsigned *dialog_id);
bool DLG_is_top_dialog_showing();

// Tree lists: live trees, trees still recorded as in a dialog, what a tree
// was told (false for a tree that is not live), whether the engine and the
// schema modules were started.
int TL__ask_num_trees();
int KVTL__ask_num_dialog_trees();
bool TL__ask_tree_state(const TL_tree_list_s *tree, TL__tree_state_s *state);
bool TL__is_initialized();
// One CUSTOM 25 line's text handed to the tree-list macro's reader, as the
// macro engine hands it over in playback.
bool KVTL__read_custom_line(const char *text, const char *comment);

// The "Stretch Graphics" flag (0 or 1).
int LAYUI_ask_stretch_graphics();

// The registered menubar action's kind (-1 when no action has the name), and
// how many actions are registered.
int MB_ask_action_kind(const char *name);
int MB_ask_num_actions();

// The text a file-name component holds.
const char *MT__ask_filename_component_text(MT_component_s *component);
// Slots in the modeless message table.
int MT__ask_nonmodal_table_size();

// The row of an exit number: its state, variable and entry.
int QJEXIT__ask_row(int exit_number, const char **variable, const char **entry);

// Selection: the level the default mode button was saved at; whether a
// restore after inheritance is arranged; scopes saved and still to be
// restored.
int SEL__ask_default_mode_level();
bool SEL__ask_restore_after_inherit();
int SEL_ask_scope_stack_depth();

// The open object monitor's dialog handle (null when closed), and how many
// refreshes a monitor has run.
void *STATE__ask_object_monitor();
int STATE__ask_monitor_refreshes(void *monitor_dialog);

// What the toolbar items of an edit id were last given (the store keeps
// it; the items show nothing), and how many items show it in a list of
// what capacity.
const char *TBR__ask_edit_text(int edit_id);
bool TBR__ask_edit_sens(int edit_id);
int TBR__ask_edit_item_count(int edit_id);
int TBR__ask_edit_item_capacity(int edit_id);

// The thumbnail-list manager's allocated and used slots, and the list in a
// slot.
int TNL_ask_manager_allocated();
int TNL_ask_manager_used();
TNL_thumbnail_list_s *TNL_ask_manager_entry(int index);

// The help topic last set for an application ("" before any).
const char *UI_APP_ask_help_topic();
AUTOLOG_dialog_mode_t UI_AUTOLOG_ask_dialog_mode();
// The button of the running modal command, -1 for none.
int UI_TE_ask_modal_command_button();
