// Preferences of macro playback and recording: whether a playback shows its
// dialogs and whether every transform is recorded (both from the site's
// defaults, asked once), and the length check of a played custom line.
#include <string>

#include "basesvc/errors/error.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "sitedefaults/cd.h"
#include <kvui/listui.h>
#include <kvui/macro_control.h>
#include <kvui/macro_custom.h>
#include <kvui/mt_boxes.h>

#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"

namespace {

constexpr const char *SHOW_DIALOGS_DEFAULT = "KV_showPlaybackDialogs";
constexpr const char *ALL_TRANSFORMS_DEFAULT = "KV_macroRecordAllTransforms";
constexpr int DEFAULT_YES = 1;
// The record-all-transforms cache: 0 before the first ask, then the transform state.
constexpr int TRANSFORMS_NOT_ASKED = 0;

constexpr const char *CUSTOM_TOO_LONG = "String length of Line is greater than %d";
constexpr const char *CUSTOM_EXPECTED = "Custom <ID> <Line> ! <Comment>";

struct preferences_s {
  signed char show_dialogs = -1; // -1 before the first ask
  int all_transforms = TRANSFORMS_NOT_ASKED;
};
preferences_s s;

const kvui::session_registration reg{"macro preferences", [] { s = preferences_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

bool site_default_is_yes(const char *name) {
  int value = 0;
  return CD_ask_int_default(name, &value) == 1 && value == DEFAULT_YES;
}

} // namespace

// ---- Showing dialogs during playback ----

bool MACRO_ask_pb_manage_state() {
  if (s.show_dialogs < 0)
    s.show_dialogs = site_default_is_yes(SHOW_DIALOGS_DEFAULT) ? 1 : 0;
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

// ---- Recording every transform ----

bool MACRO_ask_all_transform_state() {
  if (s.all_transforms == TRANSFORMS_NOT_ASKED)
    s.all_transforms = site_default_is_yes(ALL_TRANSFORMS_DEFAULT) ? MACRO_TRANSFORMS_ALL : MACRO_TRANSFORMS_SOME;
  return s.all_transforms == MACRO_TRANSFORMS_ALL;
}

void MACRO_set_all_transform_state(bool all) {
  const int state = all ? MACRO_TRANSFORMS_ALL : MACRO_TRANSFORMS_SOME;
  if (state == s.all_transforms)
    return;
  s.all_transforms = state;
  MACRO_custom_set_transform_state(state);
}

// ---- A played custom line ----

bool MACRO__check_custom_line(const char *text, std::string *comment, const char *found) {
  const std::string_view line = text != nullptr ? text : "";
  if (line.size() > static_cast<std::size_t>(MACRO_CUSTOM_LINE_LIMIT)) {
    MACRO_sync_error(kvui::format(CUSTOM_TOO_LONG, MACRO_CUSTOM_LINE_LIMIT).c_str(), nullptr, CUSTOM_EXPECTED,
                     found != nullptr ? found : "");
    return false;
  }
  if (comment != nullptr && line.size() + comment->size() > static_cast<std::size_t>(MACRO_CUSTOM_LINE_LIMIT))
    comment->clear();
  return true;
}
