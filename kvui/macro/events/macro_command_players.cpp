// Playback of the lines of actions outside dialog items: menu commands,
// the view pop-up menu, gestures in the graphics window with the pick-point
// display, the rewind of all dialogs, and the dynamic pop-up lines of an
// item whose activation is being played.
#include <cstdio>
#include <string>

#include <kvui/desc.h>
#include <kvui/dyn_pop.h>
#include <kvui/git.h>
#include <kvui/listui.h>
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/macro_loop.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/ui_states.h>
#include <kvui/uipopup.h>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/events/macro_dyn_pop_lines.h"
#include "kvui/macro/events/macro_event_scan.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/macro_internal.h"
#include "kvui/macro/macro_rows.h"
#include "kvui/menus/menus_internal.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss.h"
#include "rendersvc/vll.h"

using namespace kvui::macro::events;

namespace {

namespace text {
constexpr const char *MENU_USAGE = "MENU <toggle state>, <button>, <menubar id>";
constexpr const char *SYSLOG_TITLE = "Syslog Playback";
constexpr const char *SYSLOG_EXITS = "Syslog playback will exit Velk.";
constexpr const char *CONTINUE = "Do you want to continue playback?";
constexpr const char *TOOL_BAR_USAGE = "TOOL_BAR <button name> <toggle state>";
constexpr const char *NO_TOOL_BAR_BUTTON = "Macros cannot locate the recorded tool bar button";
constexpr const char *POPUP_USAGE_OLD = "POPUP <view number>, <coord x>, <coord y>, <coord z>";
constexpr const char *POPUP_USAGE = "POPUP <name> <view number>, <coord x>, <coord y>, <coord z>";
constexpr const char *NO_VIEW = "Unable to locate the recorded view.";
constexpr const char *VIEW_HINT = "Is the view set correctly? Do you have the correct part loaded?";
constexpr const char *NO_PARTS = "There are no open parts.";
constexpr const char *CURSOR_USAGE = "CURSOR_EVENT <view> <action type>, <button>, <type>";
constexpr const char *PICK_PT_DISPLAY = "PICK_PT_DISPLAY";
constexpr const char *RESET = "RESET";
constexpr const char *RESET_FAILURE = "Macro reset failure";
constexpr const char *REWIND_ERROR = "Error attempting rewind to record/playback macro";
} // namespace text

constexpr double MENUBAR_NAMES_VERSION = 4.0;
constexpr double NAMED_POPUP_VERSION = 4.2;
constexpr double VERSION_SLACK = 1e-9;
constexpr int ASSEMBLIES_TOGGLE = 12314;
constexpr int EXIT_BUTTON = 1106;
constexpr int SESSION_END_BUTTON = 1107;
constexpr int MAIN_MENUBAR_ID = 0;
// The toggle state a recording gives a button it could not find.
constexpr int UNKNOWN_TOOL_BAR_BUTTON = -1;
// The played point is shown as one temporary marker of this kind.
constexpr int PLAYED_POINT_MARKER = 3;
constexpr int PLAYED_POINT_COLOUR = 1;
constexpr int PLAYED_POINT_SIZE = 1;
constexpr int MESSAGE_BOX_CANCEL = -3;
// Rewind failures the user has seen already.
constexpr int REWIND_FAILURE_CANCELLED = KVUI_REWIND_USER_CANCELLED;
constexpr int REWIND_FAILURE_DONE = KVUI_REWIND_COMPLETE;

struct state_s {
  bool display_point = false;
};
state_s s;
const kvui::session_registration registration{"macro command players", [] { s = state_s{}; }};

bool older_than(double version) { return played_version() < version - VERSION_SLACK; }

std::string first_word(const std::string &line) {
  const scanned_s f = scan(line, "%s");
  return f.count() == 1 ? f.word(0) : std::string();
}

// ---- MENU ----

// Files before 4.0 name the two menubars by their old names.
std::string played_menubar(const std::string &recorded) {
  if (!older_than(MENUBAR_NAMES_VERSION))
    return recorded;
  if (recorded == "KVmenuBar")
    return "KVmainMenuBar";
  if (recorded == "ViewPopup")
    return "KVviewPopup";
  return recorded;
}

// A session-ending button of a system log: played at once when the message
// box that followed it was cancelled, else only when the user agrees.
bool may_end_session() {
  std::string next;
  if (MACRO__peek_line(&next, nullptr) != 0) {
    const scanned_s f = scan(next, "%s %d");
    if (f.count() == 2 && f.word(0) == "MESSAGE_BOX" && f.number(1) == MESSAGE_BOX_CANCEL)
      return true;
  }
  // The user takes part from here on: the dialogs the log plays are shown.
  MACRO__set_obey_manage(true);
  const MACRO_pause_guard_s paused;
  MT_BUTTONS_t buttons{};
  buttons.present[0] = buttons.present[1] = 1;
  buttons.label[0] = "&Yes";
  buttons.label[1] = "&No";
  buttons.response[0] = MT_RESPONSE_OK;
  buttons.response[1] = MT_RESPONSE_CANCEL;
  const char *lines[] = {text::SYSLOG_EXITS, text::CONTINUE};
  const int answer = kvui::macro::show_box(text::SYSLOG_TITLE, lines, 2, WARNING_MB, &buttons);
  if (answer != MT_RESPONSE_CANCEL)
    return true;
  MACRO__end_playback(MACRO_END_NORMAL);
  return false;
}

bool play_menu_line(const std::string &line) {
  const scanned_s f = scan(line, "%s %u, %s %s");
  if (f.count() < 4)
    return wrong_arguments(text::MENU_USAGE, line);
  const bool toggle = f.number(1) != 0;
  const std::string &button = f.word(2);
  if (button == "KV_APP_ASSEMBLIES") {
    bool state = false;
    if (MB_ask_toggle_state(MB_ask_menubar_by_id(MAIN_MENUBAR_ID), ASSEMBLIES_TOGGLE, &state) ==
            MB_RESULT_OK &&
        state == toggle)
      return true;
  }
  int id = 0;
  if (MACRO__is_syslog_playback() && MB_is_defined_button(button.c_str(), &id) &&
      (id == EXIT_BUTTON || id == SESSION_END_BUTTON) && !may_end_session())
    return false;
  return MB__replay_menu_button(played_menubar(f.word(3)).c_str(), button.c_str(), toggle);
}

// ---- TOOL_BAR ----

// The listing window's toggle on the toolbar, pressed by the user.
bool play_tool_bar_line(const std::string &line) {
  const scanned_s f = scan(line, "%s %s %d");
  if (f.count() < 3)
    return wrong_arguments(text::TOOL_BAR_USAGE, line);
  if (f.number(2) == UNKNOWN_TOOL_BAR_BUTTON) {
    MACRO_sync_error(text::NO_TOOL_BAR_BUTTON, nullptr, nullptr, line.c_str());
    return false;
  }
  LISTUI_set_lw_toggle_state(f.number(2) == 1);
  return true;
}

// ---- POPUP ----

bool play_popup_line(const std::string &line) {
  const bool named = !older_than(NAMED_POPUP_VERSION);
  const scanned_s f = scan(line, named ? "%s %s %d, %lf, %lf, %lf" : "%s %d, %lf, %lf, %lf");
  if (f.count() < (named ? 6 : 5))
    return wrong_arguments(named ? text::POPUP_USAGE : text::POPUP_USAGE_OLD, line);
  const int at = named ? 2 : 1;
  const std::string name = named ? f.word(1) : std::string(MB_VIEW_POPUP_NAME);
  const int index = f.number(at);
  int view = -1;
  try {
    view = VLL_ask_vsn(index);
  } catch (const ERROR_exception_s &) {
    view = -1;
  }
  if (view < 0) {
    MACRO_sync_error(text::NO_VIEW, text::VIEW_HINT, nullptr, line.c_str());
    return false;
  }
  const double point[3] = {f.real(at + 1), f.real(at + 2), f.real(at + 3)};
  UIPOPUP_set_menu_info(view, point);
  MACRO_log_printf("%s %s %d, %.15g, %.15g, %.15g", "POPUP", name.c_str(), index, point[0],
                   point[1], point[2]);
  return true;
}

// ---- CURSOR_EVENT ----

// The pick-point display line that may follow; false after a bad one.
bool take_pick_point_display() {
  std::string next;
  if (MACRO__peek_line(&next, nullptr) == 0 || next.find(text::PICK_PT_DISPLAY) == std::string::npos)
    return true;
  MACRO__read_line(&next);
  const scanned_s f = scan(next, "%s %s");
  if (f.count() == 2 && f.word(1) == "ON") {
    MACRO__set_disp_point_on();
    return true;
  }
  if (f.count() == 2 && f.word(1) == "OFF") {
    MACRO__set_disp_point_off();
    return true;
  }
  MACRO_sync_error(nullptr, nullptr, nullptr, nullptr);
  return false;
}

// The recorded position that follows a gesture, when the next line holds it.
bool take_position(const char *keyword, int *view, double point[3]) {
  std::string next;
  if (MACRO__peek_line(&next, nullptr) == 0 || first_word(next) != keyword)
    return false;
  if (keyword == std::string("CPOS"))
    return MACRO_pb_cpos(*view, point, nullptr);
  return MACRO_pb_cpos_wv(view, point, nullptr);
}

bool play_cursor_line(const std::string &line) {
  if (PART_ask_num_parts() <= 0) {
    MACRO_sync_error(text::NO_PARTS, nullptr, nullptr, line.c_str());
    return false;
  }
  MACRO__set_cursor_failed(false);
  const scanned_s f = scan(line, "%s %d %d,%d,%d");
  if (f.count() < 5)
    return wrong_arguments(text::CURSOR_USAGE, line);
  if (!take_pick_point_display())
    return false;
  int view = 0;
  int device = 0;
  if (!VLL_ask_vsn_and_device_index(f.number(1), &view, &device))
    return true;
  const int action = f.number(2);
  double first[3] = {0, 0, 0};
  double second[3] = {0, 0, 0};
  const bool has_first = take_position("CPOS", &view, first);
  int second_view = view;
  // A begin drag writes both of its positions as CPOS lines.
  const bool has_second = has_first && (take_position("CPOS_WV", &second_view, second) ||
                                        take_position("CPOS", &second_view, second));
  const bool accepted = GIT_inject_user_gesture(nullptr, device, view, action, f.number(3), f.number(4),
                                                has_first ? first : nullptr,
                                                has_second ? second : nullptr);
  MACRO__set_cursor_failed(!accepted);
  return true;
}

// ---- RESET ----

void report_rewind_failure(void *, int end_state) {
  if (!MACRO_isPlayback() || end_state == REWIND_FAILURE_CANCELLED || end_state == REWIND_FAILURE_DONE)
    return;
  KVUI_display_rewind_failure_msg(end_state, text::RESET_FAILURE);
}

// Rewinds every dialog; false when it failed. `waiting` tells whether the
// loop that plays the line is to go on waiting.
bool rewind_all(bool *waiting) {
  MACRO__record_line(text::RESET);
  const int result = KVUI_rewind(KVUI_REWIND_TO_TOP, report_rewind_failure, nullptr, nullptr);
  switch (result) {
  case KVUI_REWIND_IN_PROGRESS:
    return true;
  case KVUI_REWIND_UNNECESSARY:
    *waiting = true;
    return true;
  case KVUI_REWIND_REJECTED:
  case KVUI_REWIND_ABORTED:
    KVUI_display_rewind_failure_msg(result, text::RESET_FAILURE);
    *waiting = true;
    return false;
  default:
    MACRO__internal_error(text::REWIND_ERROR);
    return false;
  }
}

// The pop-up list of a pull-down item; null for any other item.
DYN_POP_manager_list_s *popup_list(KVUI_descriptor_s *descriptor) {
  if (descriptor == nullptr || descriptor->type != KVUI_PULL_DOWN || descriptor->parms == nullptr)
    return nullptr;
  return static_cast<DESC_pull_down_parms_s *>(descriptor->parms)->popup_list;
}

} // namespace

void kvui::macro::play_menu(MACRO_event_dispatch_s *) {
  std::string line;
  if (MACRO__read_line(&line))
    play_menu_line(line);
}

void kvui::macro::play_tool_bar(MACRO_event_dispatch_s *) {
  std::string line;
  if (MACRO__read_line(&line))
    play_tool_bar_line(line);
}

void kvui::macro::play_popup(MACRO_event_dispatch_s *) {
  std::string line;
  if (MACRO__read_line(&line))
    play_popup_line(line);
}

void kvui::macro::play_cursor_event(MACRO_event_dispatch_s *) {
  std::string line;
  if (MACRO__read_line(&line))
    play_cursor_line(line);
}

void kvui::macro::play_reset(MACRO_event_dispatch_s *record) {
  if (!MACRO__read_line(nullptr))
    return;
  bool waiting = false;
  rewind_all(&waiting);
  if (waiting && MACRO_isPlayback())
    record->leave = 0;
}

void kvui::macro::play_reset_action() {
  bool waiting = false;
  rewind_all(&waiting);
}

// ---- The pick-point display ----

void MACRO__set_disp_point_on() { s.display_point = true; }
void MACRO__set_disp_point_off() { s.display_point = false; }
void kvui::macro::set_disp_point_off() { MACRO__set_disp_point_off(); }

void kvui::macro::show_played_point(int view, const double values[3]) {
  if (!s.display_point)
    return;
  // A temporary marker lives under a label: the caller's open one, else its own.
  const bool own_label = DSS_TEMP__ask_open_label() == 0;
  if (own_label)
    DSS_TEMP_new_label();
  DSS_TEMP_display_markers(view, 1, values, PLAYED_POINT_MARKER, PLAYED_POINT_COLOUR,
                           PLAYED_POINT_SIZE);
  if (own_label)
    DSS_TEMP_end_label();
  DSS_update_ws_immediate();
}

// ---- Dynamic pop-up lines of an activated item ----

void MACRO_pb_dyn_pop_lines(KVUI_descriptor_s *descriptor) {
  std::string next;
  while (MACRO_isPlayback() && MACRO__peek_line(&next, nullptr) != 0) {
    if (next.find("EVENT FOCUS_OUT") != std::string::npos) {
      MACRO__read_line(&next);
      if (!kvui::macro::play_focus_out_line(next))
        return;
      continue;
    }
    if (next.find("DYN_POP_TOGGLE") == std::string::npos &&
        next.find("DYN_POP_BUTTON") == std::string::npos)
      return;
    MACRO__read_line(&next);
    play_dyn_pop_choice(popup_list(descriptor), next);
    return;
  }
}
