// Stands in for the recording of menu choices until the command lines are built: the line is formatted as a recorded macro holds it and handed to the macro line writer. Macros named by user commands are handed to the file player.
#include <cstring>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"
#include <kvui/macro.h>
#include "kvui/macro/macro_internal.h"

void MACRO__set_record_for_tests(bool recording) { kvui::macro::fake_record(recording); }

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

void MACRO_record_menu_event(const char *menubar, const char *button, const char *text,
                             int toggle_state) {
  // The menubar's name goes before the comment: playback replays the
  // button on that menubar. The button's name stands for its label.
  const char *name = button != nullptr ? button : "";
  MACRO_log_printf("%s, %d, %s %s ! %s %s", "MENU", toggle_state, name,
                   menubar != nullptr ? menubar : "", name, text != nullptr ? text : "");
}
