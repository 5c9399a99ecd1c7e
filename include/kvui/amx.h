// The command model's status bar, as far as the prompt and status lines and
// the progress meter mirror their texts and meter into it. Every operation
// does nothing while the status bar has not been created.
#pragma once
#include <string>

#include <kvui/kvui_export.h>

// Area 0 is the prompt line, 1 the status line; the text is translated
// first when asked.
KVUI_EXPORT void AMX_status_bar_set_message(int area, const char *text, bool translate);
KVUI_EXPORT void AMX_status_bar_show_progress(bool show);
KVUI_EXPORT void AMX_status_bar_hide_progress();
// Answers the text the meter shows (null without a status bar).
KVUI_EXPORT const char *AMX_status_bar_set_progress_text(const char *text, bool translate);
KVUI_EXPORT void AMX_status_bar_set_progress_range(int minimum, int maximum);
KVUI_EXPORT void AMX_status_bar_set_progress_pos(int position);

// The customization manager creates the status bar with its main window.
KVUI_EXPORT void AMX__create_status_bar();
KVUI_EXPORT bool AMX__status_bar_exists();


// ---- Start-up read of customization ------------------------------------------------
// Called last by the layout registry's start-up reader: reads the UI
// preferences, the master profile, the registry workspace, the system role
// files and the user's profile file.
KVUI_EXPORT void AMX_read_profiles();
// ---- The customization manager -------------------------------------------------------
// Tells the manager whether macro recording is on.
KVUI_EXPORT void AMX__set_formwright_state(bool on);
