// The macro buttons of the main menubar: their sensitivity, labels and the
// recording indicator follow the engine's state.
#include "basesvc/errors/error.h"
#include "kvui/macro/control/macro_control_internal.h"
#include <kvui/dlg_stack.h>
#include <kvui/layui.h>
#include <kvui/macro_control.h>
#include <kvui/mb.h>

namespace {

// Menubar item identifiers handed to the MB_main_* calls; their values come from the menubar and
// are used as they stand.
enum button_t : int {
  RECORD = 13313,
  PLAYBACK = 13314,
  STEP = 13315,
  USER_ENTRY = 13317,
  USER_ENTRY_INS = 13318,
  PAUSE = 13320,
  TOOLS_LOAD = 14337,
  TOOLS_UNLOAD = 14339,
};
// Cases 1 to 3 compare the argument with these values; case 4 instead treats any nonzero argument
// as playback.
constexpr int ARGUMENT_RECORDING = 0;
constexpr int ARGUMENT_PLAYBACK = 1;

void sensitive(int id, bool on) { MB_main_set_sensitivity(id, on); }

} // namespace

// Does nothing while there is no main menubar. Each state changes only the buttons it names and
// leaves the rest as they were.
void MACRO__set_macro_buttons(int state, int argument) {
  if (MB_ask_main_menubar() == nullptr)
    return;
  // State 0 restores the idle layout; playback and recording ends call it with argument 3. State 1
  // comes at the start of a recording (argument 0) or a playback (argument 1). State 5 is set at
  // initialisation.
  switch (state) {
  case 0:
    for (const int id : {USER_ENTRY, USER_ENTRY_INS, PAUSE})
      sensitive(id, false);
    for (const int id : {RECORD, PLAYBACK, STEP, TOOLS_LOAD, TOOLS_UNLOAD})
      sensitive(id, true);
    LAYUI_hide_macro_record();
    MB_main_set_label(RECORD, "Start Record...");
    MB_main_set_label(PLAYBACK, "Playback...");
    break;
  case 1:
    // The user-entry buttons are enabled only while a dialog is current.
    if (DLG_ask_current() >= 0) {
      sensitive(USER_ENTRY, true);
      sensitive(USER_ENTRY_INS, true);
    }
    if (argument == ARGUMENT_RECORDING) {
      MB_main_set_label(RECORD, "Stop Record");
      LAYUI_show_macro_record("macro.ubm");
    }
    break;
  case 2:
    sensitive(USER_ENTRY, false);
    sensitive(USER_ENTRY_INS, false);
    LAYUI_show_macro_record("macro_entry.ubm");
    if (argument == ARGUMENT_PLAYBACK) {
      sensitive(RECORD, false);
      sensitive(PLAYBACK, true);
      MB_main_set_label(PLAYBACK, "Quit Playback");
      MACRO__set_playback_idle(false);
    }
    break;
  case 3:
    MB_main_set_label(USER_ENTRY, "User Entry");
    sensitive(USER_ENTRY_INS, true);
    if (argument == ARGUMENT_PLAYBACK) {
      LAYUI_hide_macro_record();
      MB_main_set_label(PLAYBACK, "Playback...");
      MACRO__set_playback_idle(true);
    } else {
      LAYUI_show_macro_record("macro.ubm");
    }
    break;
  case 4:
    sensitive(USER_ENTRY, true);
    sensitive(USER_ENTRY_INS, false);
    MB_main_set_label(USER_ENTRY, argument != 0 ? "User Entry Continue Playback"
                                                : "User Entry Continue Recording");
    break;
  case 5:
    sensitive(USER_ENTRY, false);
    sensitive(USER_ENTRY_INS, false);
    break;
  case 6:
    sensitive(USER_ENTRY, true);
    sensitive(USER_ENTRY_INS, true);
    break;
  default:
    // An unknown state is reported and no button is touched.
    ERROR_check(false, "a known macro button state");
    break;
  }
}
