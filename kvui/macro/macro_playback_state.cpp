// The playback state that other subsystems ask about.
#include <kvui/macro.h>

namespace {

bool g_playing = false;

} // namespace

// Paused playback (a box waiting for the user) reads as no playback.
bool MACRO_isPlayback() { return g_playing && !MACRO_is_paused(); }

void MACRO__set_playback_for_tests(bool playing) { g_playing = playing; }
