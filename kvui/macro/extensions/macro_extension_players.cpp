// The extension lines other than timers and pauses: graphics-window
// resizes, the end of a nested file of a system-log playback, the end of a
// user entry, the selection code's sub-selection steps, the end of a
// persistent dialog, focus changes between graphics windows.
#include <cstring>
#include <string>

#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "rendersvc/vll.h"
#include "kvui/base/reports.h"
#include "kvui/macro/events/macro_event_scan.h"
#include "kvui/macro/extensions/macro_extensions_internal.h"
#include "kvui/macro/macro_internal.h"
#include <kvui/dss_lod.h>
#include <kvui/kvui_reg.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_extensions.h>
#include <kvui/macro_files.h>
#include <kvui/macro_view.h>
#include <kvui/sel.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_ui.h>
#include "kvui/base/session_state.h"

using namespace kvui::macro::events;
using namespace kvui::macro::extensions;

namespace {

namespace text {
constexpr const char *NO_RESIZE = "Can not perform resize";
constexpr const char *PLAYBACK_END = "PLAYBACK END";
constexpr const char *SUB_SELECT = "SUB_SELECT";
constexpr const char *SUB_SELECT_USAGE = "SUB_SELECT <id>";
constexpr const char *UNKNOWN_IDLE_ACTION = "Unknown idle regeneration action in SUB_SELECT line";
constexpr const char *SYNTAX = "Syntax error";
constexpr const char *FOCUS_USAGE = "FOCUS CHANGE IN/OUT window_id";
constexpr const char *FOCUS_LINE = "FOCUS CHANGE %s %d";
constexpr const char *IN = "IN";
constexpr const char *OUT = "OUT";
} // namespace text

// From this version on a WINDOW RESIZE line carries the window's values.
constexpr double RESIZE_VALUES_VERSION = 6.0;

// Sub-selection ids: the arc-centre points taken back (written once every
// SUB_SELECT_CENTRES_EVERY calls), the dynamic multi-selection cleared, the
// graphics-window selection's objects deselected, an idle regeneration step.
constexpr int SUB_SELECT_CENTRES = 1;
constexpr int SUB_SELECT_MDYN_CLEAR = 2;
constexpr int SUB_SELECT_DESELECT_IN_GS = 3;
constexpr int SUB_SELECT_IDLE_ACTION = 4;
constexpr int SUB_SELECT_CENTRES_EVERY = 50;

struct state_s {
  int centres_calls = 0;
};
state_s s;
const kvui::session_registration registration{"macro extension players", [] { s = state_s{}; }};

} // namespace

void kvui::macro::extensions::play_window_resize(const std::string &line) {
  double version = 0;
  MACRO__ask_file_version(&version);
  const bool with_values = version >= RESIZE_VALUES_VERSION;
  if (DSS_MACRO_play_window_resize(with_values ? after_two_words(line) : nullptr) == 0)
    return;
  if (with_values)
    MACRO_sync_error(text::NO_RESIZE, nullptr, nullptr, line.c_str());
  MACRO_abort_playback();
}

// Only a system log nests files; a macro file's own end is no line.
void kvui::macro::extensions::play_playback_end(const std::string &) {
  if (!MACRO__is_syslog_playback() || MACRO__ask_file_count() == 1)
    return;
  DSS_MACRO_terminate_playback();
  MACRO__pop_nested_header();
  MACRO_suspension_guard_s log_only(MACRO_SUSPEND_LOG_ONLY);
  MACRO__record_line(text::PLAYBACK_END);
}

void kvui::macro::extensions::play_user_entry_end(const std::string &) {
  MACRO_ext_set_active(MACRO_EXT_USER_ENTRY_END, false);
}

void kvui::macro::extensions::play_persistent_end(const std::string &) {}

void kvui::macro::extensions::play_sub_select(const std::string &line) {
  const scanned_s f = scan(line, "%s %d %s");
  if (f.count() < 2) {
    wrong_arguments(text::SUB_SELECT_USAGE, line);
    return;
  }
  const char *at = line.c_str();
  MACRO__skip_word(&at);
  int id = 0;
  if (!read_number(at, &id)) {
    wrong_arguments(text::SUB_SELECT_USAGE, line);
    return;
  }
  switch (id) {
  case SUB_SELECT_CENTRES: SEL_macro_remove_edge_cntrs(); break;
  case SUB_SELECT_MDYN_CLEAR: SEL_clear_mdyn_selection(); break;
  case SUB_SELECT_DESELECT_IN_GS: SEL_deselect_objects_if_in_gs(); break;
  case SUB_SELECT_IDLE_ACTION:
    if (f.count() < 3 || !DSS_LOD_idle_play_back_action(f.word(2).c_str()))
      MACRO__internal_error(text::UNKNOWN_IDLE_ACTION);
    break;
  default: break;
  }
}

void kvui::macro::extensions::play_focus_change(const std::string &line) {
  const char *rest = after_two_words(line);
  const scanned_s f = scan(rest != nullptr ? rest : "", "%s");
  int window = 0;
  const char *number = rest;
  if (rest != nullptr)
    MACRO__skip_word(&number);
  const bool read = f.count() == 1 && (f.word(0) == text::IN || f.word(0) == text::OUT) &&
                    number != nullptr && read_number(number, &window);
  if (!read) {
    MACRO_sync_error(text::SYNTAX, nullptr, text::FOCUS_USAGE, line.c_str());
    return;
  }
  const int device = VLL_ask_device_index(window);
  if (device == -1)
    return;
  KVUI_REG_change_window_focus(device, f.word(0) == text::IN ? 1 : 0);
}

// ---- Recorders ----

void MACRO_record_sub_select(int id, const char *text) {
  if (id == SUB_SELECT_CENTRES) {
    const bool first = s.centres_calls == 0;
    s.centres_calls = (s.centres_calls + 1) % SUB_SELECT_CENTRES_EVERY;
    if (!first)
      return;
  }
  if (text != nullptr)
    MACRO_log_printf("%s %d %s", text::SUB_SELECT, id, text);
  else
    MACRO_log_printf("%s %d", text::SUB_SELECT, id);
}

void MACRO_record_focus_change(int device, bool in) {
  const int window = VLL_ask_window_id(device);
  if (window > 0)
    MACRO__record_line(kvui::format(text::FOCUS_LINE, in ? text::IN : text::OUT, window).c_str());
}
