// The playback state that other subsystems ask about.
#include <kvui/macro.h>
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"

namespace {

bool g_playing = false;

} // namespace

// Paused playback (a box waiting for the user) reads as no playback.
bool MACRO_isPlayback() { return g_playing && !MACRO_is_paused(); }

void MACRO__set_playback_for_tests(bool playing) { g_playing = playing; }

namespace {
const kvui::session_registration session_registration{"macro playback", [] { MACRO__set_playback_for_tests(false); }};
} // namespace
