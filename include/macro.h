// Macro recording and playback: what the rest of the library asks of it.
#pragma once
#include "kvui_export.h"

// True while a macro is being played back and not paused.
KVUI_EXPORT bool MACRO_isPlayback();

// Test support: puts the session in playback (not paused) or out of it.
KVUI_EXPORT void MACRO__set_playback_for_tests(bool playing);
