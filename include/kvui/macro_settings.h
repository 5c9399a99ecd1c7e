// The macro settings a session starts from and keeps: the playback resize
// setting (kept in the registry), the length of an inserted pause, whether
// a user entry shows its instructions and whether translated copies of
// older macro files are kept.
#pragma once
#include <kvui/kvui_export.h>

// Whether a playback resizes the graphics window to the recorded size; read
// from the registry at start-up and stored there when the session ends.
KVUI_EXPORT bool DSS_MACRO_ask_resize_cls();
KVUI_EXPORT void DSS_MACRO_set_resize_cls(bool on);
KVUI_EXPORT void MACRO_write_registry();
// The "Resize during Playback" toggle of the menubar was pressed.
KVUI_EXPORT void MACRO__playback_resize_toggle();

// The default length of an inserted pause, in seconds.
KVUI_EXPORT void MACRO_set_pause_length(int seconds);
KVUI_EXPORT int MACRO_ask_pause_length();
// Whether a user entry shows its instructions.
KVUI_EXPORT void MACRO__set_verbose_user_entry(bool on);
KVUI_EXPORT bool MACRO_ask_verbose_user_entry();
// Whether the translated copy of an older macro file is kept.
KVUI_EXPORT void MACRO_set_save_translated_file(bool on);
KVUI_EXPORT bool MACRO_is_save_translated();

// The selection preferences were applied during playback (set), asked at
// its end and cleared at its start.
KVUI_EXPORT void DSS_MACRO_set_sel_prefs_flag();
KVUI_EXPORT bool DSS_MACRO_ask_sel_prefs_flag();
KVUI_EXPORT void DSS_MACRO_clear_sel_prefs_flag();
