// The line writers' and box players' way to the macro files.
#include "kvui/macro/lines/macro_line_io.h"

#include <cctype>

#include "basesvc/error.h"
#include "kvui/base/session_state.h"
#include <kvui/macro.h>
#include "kvui/macro/dialogs/macro_dialog_stack.h"
#include "kvui/macro/macro_lines.h"

namespace kvui::macro::lines {

namespace {
constexpr char QUOTE = '"';
constexpr char COMMENT = '!';
constexpr const char *ECHO_PREFIX = "&MACRO";
constexpr const char *SUSPENDED_PREFIX = "!!!";
// The version this system writes in every header.
constexpr double WRITTEN_VERSION = 7.5;
constexpr int DEFAULT_PLAYBACK_LEVEL = 5;

// The line up to its comment: a "!" outside double quotes.
std::string without_comment(const std::string &line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == QUOTE)
      quoted = !quoted;
    else if (line[i] == COMMENT && !quoted)
      return line.substr(0, i);
  }
  return line;
}
} // namespace

// A line recorded while recording is suspended reaches the system log
// only, marked as not recorded.
void record(const std::string &line) {
  // A line ends at its first line feed: the rest would read as lines of
  // their own.
  const std::string one_line = line.substr(0, line.find('\n'));
  if (MACRO_ask_suspend_count() > 0) {
    ERROR_lprintf("%s%s %s\n", SUSPENDED_PREFIX, ECHO_PREFIX, one_line.c_str());
    return;
  }
  ERROR_lprintf("%s %s\n", ECHO_PREFIX, one_line.c_str());
  keep_recorded_line(one_line);
}

bool read(std::string *line) {
  std::string whole;
  if (!MACRO_isPlayback() || !has_next_line() || !read_line(&whole))
    return false;
  if (line != nullptr)
    *line = without_comment(whole);
  return true;
}

// Looking past the last line ends the playback.
bool peek(std::string *line) {
  std::string whole;
  if (!MACRO_isPlayback() || !peek_line(&whole))
    return false;
  if (line != nullptr)
    *line = without_comment(whole);
  return true;
}

// The files played here carry no header yet: they are this system's own.
double file_version() { return WRITTEN_VERSION; }

int indentation() { return dialogs::indentation(); }

void record_error(const char *first, const char *second) {
  ERROR_lprintf("%s: %s %s\n", "Macro Record Error", first != nullptr ? first : "",
                second != nullptr ? second : "");
}

// Recording to a file is the recording control's: nothing runs to stop
// until it is.
void abort_recording() {}

// User entry is not offered yet: the macro answers every box it recorded.
bool user_entry_for_file_dialogs() { return false; }

// Unattended runs are not offered yet.
bool unattended_run() { return false; }

// Only macro files play yet.
bool syslog_playback() { return false; }

namespace {
bool g_cursor_failed = false;
const kvui::session_registration cursor_registration{"macro cursor event",
                                                     [] { g_cursor_failed = false; }};
} // namespace

bool cursor_failed() { return g_cursor_failed; }
void set_cursor_failed(bool failed) { g_cursor_failed = failed; }

// The level every playback starts at.
int playback_level() { return DEFAULT_PLAYBACK_LEVEL; }

bool contains_outside_quotes(std::string_view line, std::string_view word) {
  if (word.empty())
    return true;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == QUOTE)
      quoted = !quoted;
    else if (!quoted && line.substr(i, word.size()) == word)
      return true;
  }
  return false;
}

bool begins_with(std::string_view line, std::string_view keyword) {
  std::size_t first = 0;
  while (first < line.size() && std::isspace(static_cast<unsigned char>(line[first])) != 0)
    ++first;
  return line.substr(first).starts_with(keyword);
}

} // namespace kvui::macro::lines
