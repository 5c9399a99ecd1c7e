// Extension lines: lines the line loader takes out of the played stream as
// it meets them and carries out just before the next ordinary line is
// consumed, so that they never stand between a dialog and its events.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/macro/extensions/macro_extensions_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/macro_internal.h"
#include <kvui/macro_control.h>
#include <kvui/macro_extensions.h>
#include <kvui/macro_files.h>

using namespace kvui::macro::extensions;

namespace {

constexpr const char *ILLEGAL = "Illegal extension provided:  handle = %d active = %d ";
// MACRO_ext_queue_line refuses a line once this many are waiting; queue_player does not check this
// limit.
constexpr std::size_t MAX_QUEUED = 200;

using player_t = void (*)(const std::string &line);
using shutdown_t = void (*)();

// The keyword is matched as a prefix of the played line. When shutdown is set, MACRO_ext_shutdown
// calls it while the row is active.
struct row_s {
  int handle;
  player_t player;
  const char *keyword;
  bool active_at_start;
  shutdown_t shutdown;
};

// A row's position is the index used in s.active both by MACRO_ext_set_active (by handle) and by
// MACRO_ext_queue_line (by row), so the rows must stay in handle order. The first active row whose
// keyword starts the line takes that line.
constexpr row_s ROWS[] = {
    {MACRO_EXT_TIMER_START, play_timer_start, "TIMER START", true, nullptr},
    {MACRO_EXT_TIMER_STOP, play_timer_stop, "TIMER STOP", true, nullptr},
    {MACRO_EXT_PAUSE, play_pause, "PAUSE", true, stop_pause},
    {MACRO_EXT_WINDOW_RESIZE, play_window_resize, "WINDOW RESIZE", true, nullptr},
    {MACRO_EXT_PLAYBACK_END, play_playback_end, "PLAYBACK END", true, nullptr},
    {MACRO_EXT_USER_ENTRY_END, play_user_entry_end, "USER_ENTRY_END", false, nullptr},
    {MACRO_EXT_SUB_SELECT, play_sub_select, "SUB_SELECT", true, nullptr},
    {MACRO_EXT_PERSISTENT_END, play_persistent_end, "DIALOG_PERSISTENT_END", true, nullptr},
    {MACRO_EXT_FOCUS_CHANGE, play_focus_change, "FOCUS CHANGE", true, nullptr},
    {MACRO_EXT_MGW_ACTION, play_mgw_action, "MGW ACTION", true, nullptr},
};
// The earlier release has no MGW ACTION row.
constexpr std::size_t ROW_COUNT = kvui::earlier_release ? std::size(ROWS) - 1 : std::size(ROWS);

// This is the default of state_s::active, so a session reset switches USER_ENTRY_END off again and
// every other row back on.
std::array<bool, std::size(ROWS)> active_at_start() {
  std::array<bool, std::size(ROWS)> active{};
  for (std::size_t i = 0; i < std::size(ROWS); ++i)
    active[i] = ROWS[i].active_at_start;
  return active;
}

// Holds its own copy of the line, with its line end and comment already cut.
struct queued_s {
  player_t player;
  std::string line;
};

struct state_s {
  std::array<bool, std::size(ROWS)> active = active_at_start();
  std::vector<queued_s> queue;
  // Set while the queue runs, so a player that reaches MACRO_ext_run_queue again returns at once
  // instead of replaying lines.
  bool busy = false;
};
state_s s;
const kvui::session_registration registration{"macro extension lines", [] { s = state_s{}; }};

} // namespace

void MACRO_ext_set_active(int handle, bool active) {
  // An out-of-range handle is reported only while checking and is otherwise ignored.
  if (handle < 0 || static_cast<std::size_t>(handle) >= ROW_COUNT) {
    if (kvui::checking())
      ERROR_internal(kvui::format(ILLEGAL, handle, active ? 1 : 0).c_str());
    return;
  }
  s.active[static_cast<std::size_t>(handle)] = active;
}

bool MACRO_ext_is_active(int handle) {
  return handle >= 0 && static_cast<std::size_t>(handle) < ROW_COUNT &&
         s.active[static_cast<std::size_t>(handle)];
}

// The line is kept whole: a player reads all of it or refuses it.
bool MACRO_ext_queue_line(const char *given) {
  if (given == nullptr || s.queue.size() >= MAX_QUEUED)
    return false;
  for (std::size_t i = 0; i < ROW_COUNT; ++i) {
    const row_s &row = ROWS[i];
    if (!s.active[i] || std::strncmp(given, row.keyword, std::strlen(row.keyword)) != 0)
      continue;
    std::string line = given;
    // Line ends are stripped before the comment is cut, so the player gets only the keyword and
    // its fields.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
      line.pop_back();
    MACRO__cut_comment(&line);
    s.queue.push_back(queued_s{row.player, std::move(line)});
    return true;
  }
  return false;
}

// Bypasses the keyword match, the active flags and the MAX_QUEUED limit.
void kvui::macro::extensions::queue_player(player_t player, const std::string &line) {
  s.queue.push_back(queued_s{player, line});
}

void MACRO_ext_run_queue() {
  if (s.busy)
    return;
  s.busy = true;
  // Clears the queue and busy on every way out, including a player's exception, so no line runs
  // twice.
  struct done_s {
    ~done_s() {
      s.queue.clear();
      s.busy = false;
    }
  } done;
  // A player may end the playback: the lines after it are dropped.
  for (std::size_t i = 0; i < s.queue.size() && MACRO__is_playback_running(); ++i) {
    // Copied rather than referenced, because a player that queues more lines may reallocate the
    // vector. Lines added during the run are still played, since the size is read on each pass.
    const queued_s entry = s.queue[i];
    entry.player(entry.line);
  }
}

void MACRO_ext_clear_queue() { s.queue.clear(); }

void MACRO_ext_shutdown() {
  for (std::size_t i = 0; i < ROW_COUNT; ++i)
    if (s.active[i] && ROWS[i].shutdown != nullptr)
      ROWS[i].shutdown();
  // busy is reset so the next run goes ahead, but queued lines stay until they are run or cleared.
  s.busy = false;
}

int MACRO_ext__ask_queued_count() { return static_cast<int>(s.queue.size()); }

// The engine's own names for these calls.
bool kvui::macro::queue_extension_line(const std::string &line) {
  return MACRO_ext_queue_line(line.c_str());
}
void kvui::macro::run_queued_extension_lines() { MACRO_ext_run_queue(); }
void kvui::macro::drop_queued_extension_lines() { MACRO_ext_clear_queue(); }

// ---- Shared by the players ----

const char *kvui::macro::extensions::after_two_words(const std::string &line) {
  const char *rest = line.c_str();
  MACRO__skip_word(&rest);
  MACRO__skip_word(&rest);
  // Null when nothing follows the two words, as for a bare "WINDOW RESIZE".
  return *rest != '\0' ? rest : nullptr;
}

bool kvui::macro::extensions::read_number(const char *&text, int *value) {
  const char *at = text;
  while (*at == ' ' || *at == '\t')
    ++at;
  char *end = nullptr;
  // strtol sets errno only on overflow, so it is zeroed first. On any failure text is left where
  // it was. From "  42 x" it reads 42 and leaves text at " x".
  errno = 0;
  const long read = std::strtol(at, &end, 10);
  // The explicit INT bounds matter where long is wider than int.
  if (end == at || errno == ERANGE || read < INT_MIN || read > INT_MAX)
    return false;
  *value = static_cast<int>(read);
  text = end;
  return true;
}
