// Extension lines: lines the line loader takes out of the played stream as
// it meets them and carries out just before the next ordinary line is
// consumed, so that they never stand between a dialog and its events. The
// row table holds SUB_SELECT (the selection code's sub-selection steps,
// which every click in a graphics window writes).
#include <cstring>
#include <string>
#include <vector>

#include <kvui/dss_lod.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/sel.h>
#include <kvui/sel_pick.h>
#include "kvui/base/session_state.h"
#include "kvui/macro/events/macro_event_scan.h"
#include "kvui/macro/macro_internal.h"

using namespace kvui::macro::events;

namespace {

namespace text {
constexpr const char *SUB_SELECT = "SUB_SELECT";
constexpr const char *SUB_SELECT_USAGE = "SUB_SELECT <id>";
constexpr const char *UNKNOWN_IDLE_ACTION = "Unknown idle regeneration action in SUB_SELECT line";
} // namespace text

constexpr std::size_t MAX_QUEUED = 200;
// A queued line keeps at most this much of the played line.
constexpr std::size_t MAX_QUEUED_LINE = 543;
// Sub-selection ids: the arc-centre points taken back (written once every
// SUB_SELECT_CENTRES_EVERY calls), the dynamic multi-selection cleared, the
// graphics-window selection's objects deselected, an idle regeneration step.
constexpr int SUB_SELECT_CENTRES = 1;
constexpr int SUB_SELECT_MDYN_CLEAR = 2;
constexpr int SUB_SELECT_IDLE_ACTION = 4;
constexpr int SUB_SELECT_CENTRES_EVERY = 50;

using player_t = void (*)(const std::string &line);

struct queued_s {
  player_t player;
  std::string line;
};

struct state_s {
  std::vector<queued_s> queue;
  bool busy = false;
  int centres_calls = 0;
};
state_s s;
const kvui::session_registration registration{"macro extension queue", [] { s = state_s{}; }};

void play_sub_select(const std::string &line) {
  const scanned_s f = scan(line, "%s %d %s");
  if (f.count() < 2) {
    wrong_arguments(text::SUB_SELECT_USAGE, line);
    return;
  }
  switch (f.number(1)) {
  case SUB_SELECT_CENTRES: SEL_macro_remove_edge_cntrs(); break;
  case SUB_SELECT_MDYN_CLEAR: SEL_clear_mdyn_selection(); break;
  case SUB_SELECT_IDLE_ACTION:
    if (f.count() < 3 || !DSS_LOD_idle_play_back_action(f.word(2).c_str()))
      MACRO__internal_error(text::UNKNOWN_IDLE_ACTION);
    break;
  default: kvui::macro::play_other_sub_select(f.number(1)); break;
  }
}

struct row_s {
  const char *keyword;
  player_t player;
};
constexpr row_s ROWS[] = {{text::SUB_SELECT, play_sub_select}};

} // namespace

bool kvui::macro::queue_extension_line(const std::string &line) {
  if (s.queue.size() >= MAX_QUEUED)
    return false;
  for (const row_s &row : ROWS) {
    if (line.compare(0, std::strlen(row.keyword), row.keyword) != 0)
      continue;
    std::string kept = line.substr(0, MAX_QUEUED_LINE);
    while (!kept.empty() && (kept.back() == '\r' || kept.back() == '\n'))
      kept.pop_back();
    s.queue.push_back(queued_s{row.player, std::move(kept)});
    return true;
  }
  return false;
}

void kvui::macro::run_queued_extension_lines() {
  if (s.busy)
    return;
  s.busy = true;
  struct done_s {
    ~done_s() {
      s.queue.clear();
      s.busy = false;
    }
  } done;
  // A player may end the playback: the lines after it are dropped.
  for (std::size_t i = 0; i < s.queue.size() && MACRO_isPlayback(); ++i) {
    const queued_s entry = s.queue[i];
    entry.player(entry.line);
  }
}

void kvui::macro::drop_queued_extension_lines() { s.queue.clear(); }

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
