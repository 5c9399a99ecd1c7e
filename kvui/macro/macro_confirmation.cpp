// CONFIRMATION lines: the choice made in an object confirmation or a quick
// pick, written while recording and handed back to the one that is up
// while playing back.
#include <cstdio>
#include <cstring>
#include <string>

#include <kvui/git_context.h>
#include <kvui/macro.h>
#include <kvui/macro_confirmation.h>
#include <kvui/mt_boxes.h>
#include <kvui/ui_qp.h>

#include <kvui/macro_control.h>

#include "kvui/macro/events/macro_event_scan.h"
#include "kvui/macro/macro_internal.h"

namespace {

constexpr const char *KEYWORD = "CONFIRMATION";
constexpr int CONF_ACCEPTED = 0;
constexpr int CONF_NOT_UP = 2;

namespace text {
constexpr const char *USAGE = "%s <confirmation index>\n";
constexpr const char *RANGE = "%s -3 or 0 through %d\n";
constexpr const char *NOT_PREPARED =
    "KV Selection is not prepared to confirm on objects, the Quick Pick is not present.";
} // namespace text

// The chosen index of a CONFIRMATION line; false when it has none.
bool parse(const char *line, int *value) {
  char keyword[32] = {};
  return std::sscanf(line, "%31s %d", keyword, value) == 2 && std::strcmp(keyword, KEYWORD) == 0;
}

} // namespace

void MACRO_record_confirmation(int value) { MACRO_log_printf("%s %d", KEYWORD, value); }

bool MACRO__play_confirmation(const char *line) {
  if (line == nullptr)
    return false;
  int value = 0;
  if (!parse(line, &value)) {
    char usage[64];
    std::snprintf(usage, sizeof usage, text::USAGE, KEYWORD);
    return kvui::macro::events::wrong_arguments(usage, line);
  }
  int highest = -1;
  bool accepted = false;
  if (GIT_is_qp_active()) {
    accepted = UI_QP_play_back_choice(value, &highest);
  } else {
    // The confirmation dialog answers for itself whether it is up, whatever
    // the quick-pick switch says.
    const int answer = MT_CONF_playback_choice(value, &highest);
    if (answer == CONF_NOT_UP) {
      MACRO_sync_error(text::NOT_PREPARED, nullptr, nullptr, line);
      return false;
    }
    accepted = answer == CONF_ACCEPTED;
  }
  if (accepted)
    return true;
  // A choice outside the candidates is refused, never taken as another one.
  char range[64];
  std::snprintf(range, sizeof range, text::RANGE, KEYWORD, highest);
  return kvui::macro::events::wrong_arguments(range, line);
}
