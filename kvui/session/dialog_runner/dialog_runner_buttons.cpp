// The standard buttons of the dialog runner and of macro recording, and the
// palette window's operations forwarded to the windowing layer.
#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/extensions/macro_extensions_internal.h"
#include "kvui/macro/macro_internal.h"
#include "winlayer/graphics/ui_pal_tables.h"
#include <kvui/dialog_runner.h>
#include <kvui/macro_control.h>
#include <kvui/macro_extensions.h>
#include <kvui/macro_settings.h>
#include <kvui/mb.h>
#include <kvui/sm_ui.h>

namespace {
// Ids that macro_button switches on. The other macro buttons are registered below with their ids
// written out.
constexpr int MACRO_RECORD_BUTTON = 13313;
constexpr int MACRO_PLAYBACK_BUTTON = 13314;
constexpr int MACRO_STEP_BUTTON = 13315;
constexpr int MACRO_PLAYBACK_RESIZE_BUTTON = 13316;
} // namespace

namespace {

// Blocking state expressions (-1 NOT; consecutive terms are alternatives).
constexpr int RUNNER_BLOCKED[] = {-1, DIALOG_RUNNER_STATE, -1, KVSTATE_QUICK_ACCESS_OFF,
                                  ASSY_IN_SEQUENCE_PLAYBACK, MACRO_STATE_USER_ENTRY,
                                  KVSTATE_IN_USER_FUNCTION, 0};
// Each state list passed as required_states ends with 0.
constexpr int RECORD_BLOCKED[] = {KVSTATE_IN_USER_FUNCTION, ASSY_IN_SEQUENCE_PLAYBACK, 0};
constexpr int PLAYBACK_BLOCKED[] = {KVSTATE_IN_USER_FUNCTION, ASSY_IN_SEQUENCE_PLAYBACK,
                                    MACRO_STATE_RECORD, 0};
constexpr int STEP_BLOCKED[] = {KVSTATE_IN_USER_FUNCTION, MACRO_STATE_USER_ENTRY,
                                MACRO_STATE_RECORD, ASSY_IN_SEQUENCE_PLAYBACK, 0};
constexpr int ENTRY_FSD_BLOCKED[] = {-1, MACRO_STATE_RECORD, ASSY_IN_SEQUENCE_PLAYBACK, 0};
constexpr int PAUSE_BLOCKED[] = {MACRO_STATE_USER_ENTRY, ASSY_IN_SEQUENCE_PLAYBACK, -1,
                                 MACRO_STATE_RECORD, 0};

// Button kinds stored in each record's type field.
constexpr char PUSH = 98, TOGGLE = 99;

// One callback serves all three runner buttons. The id picks the direction, and any id other than
// reverse and forward stops the series.
MB_cb_status_t step(int id, void *, MB_callback_info_t *) {
  DIALOG_RUNNER_step(id == DIALOG_RUNNER_STEPREVERSE_ID   ? DIALOG_RUNNER_BACK
                     : id == DIALOG_RUNNER_STEPFORWARD_ID ? DIALOG_RUNNER_FORWARD
                                                          : DIALOG_RUNNER_STOP);
  return MB_CB_CONTINUE;
}

// Start/Stop Record, Playback (or Quit Playback), Step and the resize
// toggle, Pause and Start Timer run here; the user-entry buttons go to the
// macro's own handler.
MB_cb_status_t macro_button(int id, void *, MB_callback_info_t *) {
  switch (id) {
  case MACRO_RECORD_BUTTON:
    MACRO__start_record_button();
    break;
  case MACRO_PLAYBACK_BUTTON:
    MACRO__playback_button(false);
    break;
  case MACRO_STEP_BUTTON:
    MACRO__playback_button(true);
    break;
  case MACRO_PLAYBACK_RESIZE_BUTTON:
    MACRO__playback_resize_toggle();
    break;
  case MACRO_PAUSE_BUTTON:
    MACRO__pause_button();
    break;
  case MACRO_TIMER_BUTTON:
    MACRO__timer_button();
    break;
  default:
    kvui::macro::press_entry_or_insert_button(id);
    break;
  }
  return MB_CB_CONTINUE;
}

// Builds one standard-button record. source holds this file's name, and every button gets the same
// initial_flags.
MB_standard_buttons_t button(int id, char kind, const char *name, const int *blocked,
                             MB_button_cb_t callback, unsigned menubars) {
  MB_standard_buttons_t b{};
  b.button_id = id;
  b.type = kind;
  b.name = name;
  b.source = __FILE__;
  b.required_states = blocked;
  b.owning_menubars = menubars;
  b.initial_flags = 48;
  b.callback = callback;
  return b;
}

// s.palette is passed to kvui::window_table on each call, and a session reset clears it.
struct state_s {
  UI_PAL_table_s *palette = nullptr;
};
state_s s;
const kvui::session_registration reg{"palette window table", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

UI_PAL_table_s *palette() { return kvui::window_table(s.palette, UI_PAL_TABLE); }

} // namespace

// The runner buttons share RUNNER_BLOCKED and the step callback, and are given 1 as owning
// menubars.
void UI_DIALOG_RUNNER_register_buttons() {
  const MB_standard_buttons_t buttons[] = {
      button(DIALOG_RUNNER_STEPREVERSE_ID, PUSH, "KV_DIALOG_RUNNER_STEPREVERSE", RUNNER_BLOCKED, step, 1),
      button(DIALOG_RUNNER_STEPFORWARD_ID, PUSH, "KV_DIALOG_RUNNER_STEPFORWARD", RUNNER_BLOCKED, step, 1),
      button(DIALOG_RUNNER_STOP_ID, PUSH, "KV_DIALOG_RUNNER_STOP", RUNNER_BLOCKED, step, 1),
  };
  // The count must match the array length.
  MB_register_standard_buttons(buttons, 3);
}

// The runner button starts hidden. runner_button in the dialog runner shows it while a series runs
// and hides it again in finish.
void UI_DIALOG_RUNNER_set_button_states() {
  const int id = MB_ask_button_by_name(MB_ask_main_menubar(), DIALOG_RUNNER_BUTTON);
  if (id != 0)
    MB_hide_button(MB_ask_main_menubar(), id);
}

// The macro buttons are given 3 as owning menubars, and all of them use macro_button.
void UI_MACRO_register_buttons() {
  const MB_standard_buttons_t buttons[] = {
      button(MACRO_RECORD_BUTTON, PUSH, "KV_MACRO_RECORD", RECORD_BLOCKED, macro_button, 3),
      button(MACRO_PLAYBACK_BUTTON, PUSH, "KV_MACRO_PLAYBACK", PLAYBACK_BLOCKED, macro_button, 3),
      button(MACRO_STEP_BUTTON, PUSH, "KV_MACRO_STEP", STEP_BLOCKED, macro_button, 3),
      button(MACRO_PLAYBACK_RESIZE_BUTTON, TOGGLE, "KV_MACRO_PLAYBACK_RESIZE", nullptr, macro_button, 3),
      button(13317, PUSH, "KV_MACRO_USER_ENTRY", nullptr, macro_button, 3),
      button(13318, PUSH, "KV_MACRO_USER_ENTRY_INS", nullptr, macro_button, 3),
      button(13319, TOGGLE, "KV_MACRO_USER_ENTRY_FSD", ENTRY_FSD_BLOCKED, macro_button, 3),
      button(13320, PUSH, "KV_MACRO_PAUSE", PAUSE_BLOCKED, macro_button, 3),
      button(13321, PUSH, "KV_MACRO_START_TIMER", nullptr, macro_button, 3),
  };
  // The count must match the array length of nine.
  MB_register_standard_buttons(buttons, 9);
  // Every id in the macro range is bound for multiple instances, including ids not in the array
  // above.
  for (int id = UI_MACRO_FIRST_BUTTON_ID; id <= UI_MACRO_LAST_BUTTON_ID; ++id)
    MB_set_multiple_instance_binding(id);
}

// These palette calls forward to the slots of the palette window table.
void UI_PAL_reload_palette(UI_PAL_win_info_s *info) {
  kvui::call_slot_void(palette(), &UI_PAL_table_s::reload_palette, info);
}
void UI_PAL_reposition_tab(UI_PAL_win_info_s *info, int flag) {
  kvui::call_slot_void(palette(), &UI_PAL_table_s::reposition_tab, info, flag);
}
void UI_PAL_set_tab_width(UI_PAL_win_info_s *info, int width) {
  kvui::call_slot_void(palette(), &UI_PAL_table_s::set_tab_width, info, width);
}
int UI_PAL_ask_tab_width(UI_PAL_win_info_s *info) {
  return kvui::call_slot(palette(), &UI_PAL_table_s::ask_tab_width, 0, info);
}
