// Journaling seen from the user interface: replaying a journal file with
// callbacks at its start, end and errors, the boxes that report what went
// wrong, and the menu and dialog comments written into a journal being
// recorded.
#pragma once
#include <kvui/kvui_export.h>

struct JAM_execute_error_info_s;

// ---- Comments and indicators ----------------------------------------------------
// Whether a journal is being recorded and asks for comments of the user
// interface.
KVUI_EXPORT bool UI_JAM_insert_ui_comments();
// A menu command's path; the dialog it opens then gets no comment of its own.
KVUI_EXPORT void UI_JAM_comment_menu(const char *text);
// A dialog begins (null or empty: "Untitled Dialog").
KVUI_EXPORT void UI_JAM_comment_dialog(const char *name);
// Whether KVII_JOURNAL_INDICATOR asks for the journal indicators (read once).
KVUI_EXPORT bool UI_JAM_show_indicators();
// The window journaled actions belong to; null when the layout has none.
KVUI_EXPORT void *UI_JAM_get_default_parent();

// ---- Replay -----------------------------------------------------------------------
// Replays the journal file at the path: true when it ran without an error.
KVUI_EXPORT bool UI_JAM_run_journal(const char *path);
#if KVUI_CURRENT_API()
// Runs a journal's text; the errors found are left in *info.
KVUI_EXPORT void UI_JAM_execute_source(const char *text, JAM_execute_error_info_s *info);
// Shows the errors in a box 50 ms from now (the information is copied).
KVUI_EXPORT void UI_JAM_display_journal_error(const JAM_execute_error_info_s *info);
// Raises the user's abort when the user asked to stop.
KVUI_EXPORT void UI_JAM_check_for_interrupt_cb();

// Callbacks of a replay: (reason, the journal's file name, data).
using UI_JAM_replay_cb_t = void (*)(int reason, void *call_data, void *client_data);
// Each answers the reason the callback is registered under (0 when it
// cannot be).
KVUI_EXPORT int UI_JAM_add_replay_start_cb(UI_JAM_replay_cb_t callback, void *data);
KVUI_EXPORT int UI_JAM_add_replay_end_cb(UI_JAM_replay_cb_t callback, void *data);
KVUI_EXPORT int UI_JAM_add_replay_error_cb(UI_JAM_replay_cb_t callback, void *data);
KVUI_EXPORT void UI_JAM_dispatch_start_replay_cb(const char *path);
KVUI_EXPORT void UI_JAM_dispatch_end_replay_cb(const char *path);
KVUI_EXPORT void UI_JAM_dispatch_error_during_replay_cb(const char *path);
#endif
