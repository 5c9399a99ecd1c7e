// Whether the message layer shows its boxes. A playback that hides its
// dialogs hides the message boxes too; they show again while it is paused
// for the user, the dialogs left as they are.
#pragma once
#include <kvui/kvui_export.h>
