// Dialog lines of macros: which dialogs are open in the macro's view and
// how an event line names one of them.
//
//   DIALOG_BEGIN "<name>" <dialog id>
//   PROP_PAGE <item number> ! <page title>
//   DIALOG_PERSISTENT_END <dialog id>          (persistent dialogs, no DIALOG_END)
//   DIALOG_END <response>, <second number> ! <name>: <how it ended>
#pragma once
#include <kvui/kvui_export.h>

// Codes of dialogs that are not on the macro's dialog stack (a dialog on
// it has its level, 0 at the bottom; a stranded dialog minus its area).
inline constexpr int MACRO_CODE_SPECIAL = -10;
inline constexpr int MACRO_CODE_DIALOG_BAR = -20;
inline constexpr int MACRO_CODE_PERSISTENT = -30;
inline constexpr int MACRO_CODE_INPUT_FIELD = -40;
inline constexpr int MACRO_CODE_EXTRA_SPECIAL = -50;

// The pair an event line names a live dialog by; false for a dialog the
// macro does not know.
KVUI_EXPORT bool MACRO_ask_dialog_code(int dialog, unsigned *unique_id, int *code);
// The live dialog a recorded pair names; false when there is none.
KVUI_EXPORT bool MACRO_find_dialog_by_code(int code, unsigned unique_id, int *dialog);
// In playback: takes the termination lines of the dialog on top of the
// macro's stack; true when they were accepted (the response is kept for
// the dialog's end).
KVUI_EXPORT bool MACRO_play_dialog_end();
// In playback, while no dialog is open in the macro's view: skips the
// DIALOG_END and END_ITEM lines of dialogs a reset closed.
KVUI_EXPORT void MACRO_skip_orphan_dialog_ends();
KVUI_EXPORT bool MACRO_is_dialog_open();
