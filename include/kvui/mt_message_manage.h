// Whether the message layer shows its boxes. A playback that hides its
// dialogs hides the message boxes too; they show again while it is paused
// for the user, the dialogs left as they are.
#pragma once
#include <kvui/kvui_export.h>

// Hands the flag to the windowing layer together with the modeless
// messages on screen (the table's size and the table).
KVUI_EXPORT void MT__set_message_manage_state(bool flag);
