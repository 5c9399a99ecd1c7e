// User entry: a place in a macro where, during playback, the user fills a
// dialog in by hand and playback resumes on the continue button. While
// recording, the actions until the continue button are the entry's
// defaults, which a playback may take instead of asking the user.
#pragma once
#include <kvui/kvui_export.h>

// The "User Entry" buttons (13317 without, 13318 with instructions); the
// press during an active entry is the continue.
KVUI_EXPORT bool MACRO_user_entry(bool with_instructions);
#if KVUI_CURRENT_API()
// The managed file dialog starts an entry by itself.
KVUI_EXPORT void MACRO_user_entry_from_managed_file_dialog();
#endif
// Recording or playback starts: the buttons are offered when a dialog is
// open and no entry is active.
KVUI_EXPORT void MACRO_offer_user_entry();
// Playback starts or ends, recording stops: per-dialog state cleared.
KVUI_EXPORT void MACRO_reset_user_entry_dialog();
// The dialog manager is reset: an active entry ends, the buttons go
// insensitive.
KVUI_EXPORT void MACRO_cancel_user_entry();
// Around an entry inside the file box: the entry indicator and a paused
// playback, or neither.
KVUI_EXPORT void MACRO_show_user_entry_bar(bool show);
KVUI_EXPORT bool MACRO_ask_user_entry_continue_ready();
// Off while the user makes an entry in playback: recorded values are then
// not applied to the dialog.
KVUI_EXPORT bool MACRO_ask_recorded_values_switch();
KVUI_EXPORT bool MACRO_ask_user_entry_active();

// Preferences of playback: offer the "User Entry Default" box, and take
// every entry's recorded defaults without asking.
KVUI_EXPORT void MACRO_set_def_user_entry_dialog(bool on);
KVUI_EXPORT bool MACRO_ask_def_user_entry_dialog();
KVUI_EXPORT void MACRO_set_ue_pb_with_defaults(bool on);
KVUI_EXPORT bool MACRO_ask_ue_pb_with_defaults();
// User entry for file dialogs (the toggle 13319).
KVUI_EXPORT void MACRO_set_user_entry_fsd(bool on);
KVUI_EXPORT bool MACRO_ask_user_entry_fsd();
