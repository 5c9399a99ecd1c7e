// The earlier release's application switch: what its files share.
#pragma once
#include <kvui/app.h>

// Task environments of the earlier release. The save operations record the
// availability and visibility of the main menu's application buttons (the
// range above), or of the current application's own buttons, and put away
// every one that could be seen or used; the restore operations set each
// back as it was.
void UI_APP__save_button_range();
void UI_APP__restore_button_range();
void UI_APP__save_app_buttons();
void UI_APP__restore_app_buttons();
// Every visible undo mark is hidden while a task runs (once per entry),
// and shown again when the task is left.
void UI_APP__hide_undo_marks();
void UI_APP__show_undo_marks();
bool UI_APP__undo_marks_hidden();
// Runs `task`, then `finish` whatever happened. The leave-task escape ends
// the task quietly; any other error is logged (its text, else "Unknown
// error code: %d") and raised again after `finish`.
void UI_APP__run_task_protected(void (*task)(void *data), void (*finish)(void *data),
                                void *data);
// Leaves an application: `keep` keeps its libraries and skips its exit
// callback (a task environment comes next); `leave` calls its leave
// callback, with `value` for the callback that takes a status.
void UI_APP__leave_application(bool keep, const APP_application_data_s *application,
                               bool leave, int value);
