// The recording suspension stack, the step window of the windowing layer
// and the macro buttons of the main menubar.
#include <array>
#include <cstdio>

#include "basesvc/errors/error.h"
#include "sitedefaults/cd.h"
#include "winlayer/uip.h"
#include <kvui/dlg_stack.h>
#include <kvui/layui.h>
#include <kvui/listui.h>
#include <kvui/macro_control.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>

#include "kvui/base/session_state.h"

namespace {

constexpr const char *TOO_MANY = "Too many nested suspends %d max is %d\n";
constexpr const char *SHOW_DIALOGS_DEFAULT = "KV_showPlaybackDialogs";

struct suspend_s {
  std::array<int, MACRO_MAX_SUSPENDS> types{};
  int top = -1;
  signed char show_dialogs = -1; // not asked yet
};
suspend_s s;

const kvui::session_registration reg{"macro suspensions", [] { s = suspend_s{}; }};

} // namespace

void MACRO_suspend_record_by_type(int type) {
  // Suspend and resume stay paired: a level past the deepest is reported
  // and counted on the deepest one, so that its resume pops nothing else.
  if (s.top + 1 >= MACRO_MAX_SUSPENDS) {
    char message[96];
    std::snprintf(message, sizeof message, TOO_MANY, s.top, MACRO_MAX_SUSPENDS);
    ERROR_internal(message);
  } else {
    s.types[static_cast<std::size_t>(++s.top)] = type;
  }
  MACRO_pause_playback();
}

void MACRO_suspend_record() { MACRO_suspend_record_by_type(MACRO_SUSPEND_RECORD); }
void MACRO_suspend_macro_record() { MACRO_suspend_record_by_type(MACRO_SUSPEND_ALL); }

void MACRO_resume_record() {
  if (s.top >= 0)
    --s.top;
  MACRO_resume_playback();
}

int MACRO__ask_suspend_type() {
  return s.top >= 0 ? s.types[static_cast<std::size_t>(s.top)] : MACRO_SUSPEND_NONE;
}

int MACRO_ask_suspend_count() { return s.top + 1; }

void MACRO__reset_suspend_stack() {
  s.top = -1;
  while (MACRO_is_paused())
    MACRO_resume_playback();
}

// ---- The step window ("MACRO_STEP"); without it every line passes ----
namespace {

struct step_table_s {
  void (*init)();
  void (*begin_playback)();
  void (*end_playback)();
  void (*begin_user_entry)();
  void (*end_user_entry)();
  bool (*is_step)();
  bool (*step_line)(int kind, const char *line, const char *comment, int number);
  void (*leak_window_events)();
};

const step_table_s *step_table() {
  static const auto *table = static_cast<const step_table_s *>(UIP_query_interface("MACRO_STEP"));
  return table;
}

template <typename Slot> Slot slot(Slot step_table_s::*member) {
  const step_table_s *table = step_table();
  return table != nullptr ? table->*member : nullptr;
}

} // namespace

void MACRO_initStep() {
  if (auto fn = slot(&step_table_s::init))
    fn();
}
void MACRO_beginStepPlayback() {
  if (auto fn = slot(&step_table_s::begin_playback))
    fn();
}
void MACRO_endStepPlayback() {
  if (auto fn = slot(&step_table_s::end_playback))
    fn();
}
void MACRO_beginStepUserEntry() {
  if (auto fn = slot(&step_table_s::begin_user_entry))
    fn();
}
void MACRO_endStepUserEntry() {
  if (auto fn = slot(&step_table_s::end_user_entry))
    fn();
}
bool MACRO_isStep() {
  auto fn = slot(&step_table_s::is_step);
  return fn != nullptr && fn();
}
bool MACRO_stepLine(int kind, const char *line, const char *comment, int number) {
  auto fn = slot(&step_table_s::step_line);
  return fn == nullptr || fn(kind, line, comment, number);
}
void MACRO_leakWindowEvents() {
  if (auto fn = slot(&step_table_s::leak_window_events))
    fn();
}

// ---- Showing dialogs during playback ----

bool MACRO_ask_pb_manage_state() {
  if (s.show_dialogs < 0) {
    int value = 0;
    s.show_dialogs = CD_ask_int_default(SHOW_DIALOGS_DEFAULT, &value) == 1 && value == 1 ? 1 : 0;
  }
  return s.show_dialogs == 1;
}

void MACRO_set_pb_manage_state(bool on) {
  s.show_dialogs = on ? 1 : 0;
  if (MACRO__ask_playback_state() != MACRO_STATE_IDLE)
    MACRO__set_obey_manage(on);
}

void MACRO__set_obey_manage(bool flag) {
  LISTUI_set_obey_manage(flag ? 1 : 0);
  MT_set_obey_manage(flag);
}

bool MACRO__pb_hides_dialogs() { return MACRO_isPlayback() && !MACRO_ask_pb_manage_state(); }

// ---- The macro buttons ----
namespace {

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
constexpr int ARGUMENT_RECORDING = 0;
constexpr int ARGUMENT_PLAYBACK = 1;

void sensitive(int id, bool on) { MB_main_set_sensitivity(id, on); }

} // namespace

void MACRO__set_macro_buttons(int state, int argument) {
  if (MB_ask_main_menubar() == nullptr)
    return;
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
    ERROR_check(false, "a known macro button state");
    break;
  }
}
