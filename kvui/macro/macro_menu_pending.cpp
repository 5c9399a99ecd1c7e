// Macros named by user commands are handed to the file player.
#include <cstring>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include <kvui/macro.h>
#include "kvui/macro/macro_internal.h"

void MACRO_playback_from_usertool(const char *path) {
  if (MACRO_isRecord()) {
    ERROR_internal(" Playback of a macro is not allowed while recording a macro.");
    return;
  }
  // The path travels in a buffer of the player's size: a longer one is
  // refused, never cut to another file's name.
  if (path == nullptr || std::strlen(path) >= MACRO_USERTOOL_PATH_SIZE) {
    ERROR_lprintf("Macro %s not played back: the path is too long\n", path != nullptr ? path : "");
    return;
  }
  MACRO__start_playback(path);
}
