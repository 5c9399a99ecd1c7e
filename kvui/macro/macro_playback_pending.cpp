// Stands in for macro playback until it is built: only whether a macro is played back is kept, and a sync error is logged.
#include "basesvc/error.h"
#include <kvui/macro.h>

namespace {

bool g_playing = false;

} // namespace

// Paused playback (a box waiting for the user) reads as no playback.
bool MACRO_isPlayback() { return g_playing && !MACRO_is_paused(); }

void MACRO__set_playback_for_tests(bool playing) { g_playing = playing; }

int MACRO_sync_error(const char *what, const char *hint, const char *expected,
                     const char *found) {
  ERROR_lprintf("Macro playback out of step: %s%s%s%s%s%s%s\n", what, hint ? " " : "",
                hint ? hint : "", expected ? " " : "", expected ? expected : "",
                found ? " " : "", found ? found : "");
  return 0;
}
