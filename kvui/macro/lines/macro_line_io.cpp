// The line writers' and box players' way to the macro files.
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/lines/macro_line_io.h"

#include <cctype>

#include "basesvc/errors/error.h"
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include "kvui/macro/dialogs/macro_dialog_stack.h"
#include "kvui/macro/macro_internal.h"

namespace kvui::macro::lines {

namespace {
// The only quote character known here; no escape form exists, so every double quote flips between
// quoted and unquoted text.
constexpr char QUOTE = '"';
} // namespace

void record(const std::string &line) {
  // Only the text before the first line feed is recorded: "a\nb" records "a". When there is no
  // line feed, find gives npos and the whole line is kept.
  const std::string one_line = line.substr(0, line.find('\n'));
  MACRO__record_line(one_line.c_str());
}

bool read(std::string *line) {
  // Outside playback nothing is read and `line` is left as it was.
  if (!MACRO_isPlayback())
    return false;
  std::string taken;
  const bool passed = MACRO__read_line(&taken);
  // A null `line` still takes the line off the played file, so a caller can skip a line without
  // keeping it.
  if (line != nullptr)
    *line = std::move(taken);
  return passed;
}

bool peek(std::string *line) {
  if (!MACRO_isPlayback())
    return false;
  // The peek answers the line's number, which is zero when no line is left.
  return MACRO__peek_line(line, nullptr) != 0;
}

double file_version() {
  double version = 0.0;
  MACRO__ask_file_version(&version);
  return version;
}

int indentation() { return dialogs::indentation(); }

void record_error(const char *first, const char *second) {
  // A null text becomes an empty line. The count is 2 only when a second text is given, so
  // record_error("x", nullptr) passes one line.
  const char *const lines[] = {first != nullptr ? first : "", second != nullptr ? second : ""};
  MACRO__record_error(lines, second != nullptr ? 2 : 1);
}

void abort_recording() { MACRO_abort_record(); }

bool unattended_run() { return is_unattended(); }

bool syslog_playback() { return MACRO__is_syslog_playback(); }

bool cursor_failed() { return MACRO__ask_cursor_failed(); }
void set_cursor_failed(bool failed) { MACRO__set_cursor_failed(failed); }

int playback_level() { return MACRO__ask_playback_level(); }

bool contains_outside_quotes(std::string_view line, std::string_view word) {
  // An empty word counts as found in any line, even an empty one.
  if (word.empty())
    return true;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Matches are tried only where the scan is outside quotes, so in `"OK" OK` only the second OK
    // counts.
    if (line[i] == QUOTE)
      quoted = !quoted;
    else if (!quoted && line.substr(i, word.size()) == word)
      return true;
  }
  return false;
}

bool begins_with(std::string_view line, std::string_view keyword) {
  std::size_t first = 0;
  // Leading blanks are skipped and then only a prefix is tested, so "  MESSAGE_BOX 1" begins with
  // "MESSAGE".
  while (first < line.size() && std::isspace(static_cast<unsigned char>(line[first])) != 0)
    ++first;
  return line.substr(first).starts_with(keyword);
}

} // namespace kvui::macro::lines
