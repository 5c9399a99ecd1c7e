// Extension lines: timers, pauses, graphics-window resizes, the end of a
// nested file of a system-log playback, the end of a user entry, the
// selection code's sub-selection steps, the end of a persistent dialog,
// focus changes between graphics windows and actions of the
// multiple-graphics-window layer. The line loader queues them as it meets
// them; they run before the next ordinary line is consumed.
#pragma once
#include <kvui/kvui_export.h>

// Handles of the extension rows.
inline constexpr int MACRO_EXT_TIMER_START = 0;
inline constexpr int MACRO_EXT_TIMER_STOP = 1;
inline constexpr int MACRO_EXT_PAUSE = 2;
inline constexpr int MACRO_EXT_WINDOW_RESIZE = 3;
inline constexpr int MACRO_EXT_PLAYBACK_END = 4;
inline constexpr int MACRO_EXT_USER_ENTRY_END = 5;
inline constexpr int MACRO_EXT_SUB_SELECT = 6;
inline constexpr int MACRO_EXT_PERSISTENT_END = 7;
inline constexpr int MACRO_EXT_FOCUS_CHANGE = 8;
inline constexpr int MACRO_EXT_MGW_ACTION = 9;

// The macro buttons that insert a pause and start or stop a timer.
inline constexpr int MACRO_PAUSE_BUTTON = 13320;
inline constexpr int MACRO_TIMER_BUTTON = 13321;

KVUI_EXPORT void MACRO_ext_set_active(int handle, bool active);
KVUI_EXPORT bool MACRO_ext_is_active(int handle);
// True when the line begins with an active row's keyword and was queued.
KVUI_EXPORT bool MACRO_ext_queue_line(const char *line);
KVUI_EXPORT void MACRO_ext_run_queue();
KVUI_EXPORT void MACRO_ext_clear_queue();
// Stops a running pause and lets the queue run again.
KVUI_EXPORT void MACRO_ext_shutdown();

// ---- Timers and pauses ----
// Stops a running timer as a TIMER STOP line does.
KVUI_EXPORT void MACRO_timer_shutdown();
KVUI_EXPORT bool MACRO_is_timer_running();
KVUI_EXPORT bool MACRO_is_pause_running();

// ---- Recorders called from outside the macro subsystem ----
// A focus change of a graphics device's window (in: the focus came).
KVUI_EXPORT void MACRO_record_focus_change(int device, bool in);
#if KVUI_CURRENT_API()
// An action of the multiple-graphics-window layer.
KVUI_EXPORT void MACRO_record_mgw_handler(int action, int first, int second);
#endif
