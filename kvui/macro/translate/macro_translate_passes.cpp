// The first five passes of the translation: the version line, the old
// dialog records, the item lines after APPLY and dialog ends, the old
// SET_VALUE lines, and the order of item lines and the old EVENT form.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "kvui/macro/lines/macro_line_scan.h"
#include "kvui/macro/translate/macro_translate.h"
#include "kvui/macro/translate/macro_translate_internal.h"

namespace kvui::macro::translate {

namespace {

using lines::take;
using lines::take_double;
using lines::take_int;
using lines::take_word;

// Each line that version_line reads is replaced by this line and then by the TRANSLATED_FROM line.
constexpr std::string_view NEW_VERSION_LINE = "Macro Version 2.90";
// %2.2lf prints the old version with two decimals, so 2.5 gives "2.50"; %s takes the text of
// local_time_text().
constexpr const char *TRANSLATED_FROM = "Translated from Version %2.2lf to Version 2.90 on %s";
constexpr std::string_view SELECTION_LINE = "Selection Param";
// The collect-all value the newer selection line carries.
constexpr std::string_view COLLECT_ALL = " 0";
// The old keyword and its one blank, so the kept text starts at index 10: "SET_VALUE x 3" keeps "x
// 3".
constexpr std::size_t SET_VALUE_WIDTH = 10; // "SET_VALUE "
constexpr std::string_view SET_VALUE_AS = "ASK_ITEM =";
// Indexed by the old event number: 0 gives ACTIVATE and 3 gives VALUE_CHANGED. EVENT_NAME_COUNT
// must equal the number of names, because convert_event checks the number against it.
constexpr const char *EVENT_NAMES[] = {"ACTIVATE", "DEFAULT_ACTION", "DRAG", "VALUE_CHANGED"};
constexpr int EVENT_NAME_COUNT = 4;

namespace why {
// The texts io.fail logs, together with the line last read.
constexpr const char *NO_PARENTHESIS = "an item line without \")\"";
constexpr const char *TOO_MANY_ITEMS =
    "more than 101 item lines follow one DIALOG_BEGIN line";
constexpr const char *EVENT_UNREAD = "an EVENT line that does not read as a keyword, an event number and a value";
constexpr const char *EVENT_NUMBER = "an EVENT line whose event number is not 0 to 3";
} // namespace why

// Only blanks and tabs are skipped, and a line made of nothing else becomes empty.
std::string without_leading_blanks(std::string_view line) {
  const std::size_t from = line.find_first_not_of(" \t");
  return from == std::string_view::npos ? std::string() : std::string(line.substr(from));
}

// The asctime text ends in a newline, which is removed so the time can sit inside one output line;
// 64 bytes is more than that fixed-width text needs.
std::string local_time_text() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  ::localtime_r(&now, &local);
  char buffer[64] = {};
  ::asctime_r(&local, buffer);
  std::string text = buffer;
  if (!text.empty() && text.back() == '\n')
    text.pop_back();
  return text;
}

// A line that "Macro Version %lf" reads: its version.
bool version_line(std::string_view line, double *version) {
  // "Macro" is matched literally and then cut off; take must then find "Version" and take_double
  // must read a number. A line that fails any of these steps is not a version line and is copied
  // like any other line.
  if (!line.starts_with("Macro"))
    return false;
  line.remove_prefix(5);
  if (!take(line, "Version"))
    return false;
  const std::optional<double> read = take_double(line);
  if (!read)
    return false;
  *version = *read;
  return true;
}

// An item line with the prefix and " UNKN" before its first ")".
bool write_item(pass_io &io, std::string_view prefix, std::string_view line) {
  // The marker goes in before the first ")": with "APP_", "ITEM (a b) c" becomes "APP_ITEM (a b
  // UNKN) c". A line with no ")" fails the whole pass.
  const std::size_t close = line.find(')');
  if (close == std::string_view::npos)
    return io.fail(why::NO_PARENTHESIS);
  std::string out(prefix);
  out.append(line.substr(0, close)).append(" UNKN").append(line.substr(close));
  return io.write(out);
}

bool item_line(std::string_view line) { return begins(line, "ITEM "); }
bool list_line(std::string_view line) { return begins(line, "POSITION") || begins(line, "SELECTION"); }

// The first word and the words after it.
struct words_s {
  std::string_view first;
  std::string_view second;
  std::string_view after_first; // blanks skipped
};
// after_first is what follows the first word once blanks are skipped, and stays empty when only
// blanks follow. second is the word taken next from the same text.
words_s words_of(std::string_view line) {
  words_s w;
  std::string_view rest = line;
  w.first = take_word(rest);
  const std::size_t from = rest.find_first_not_of(" \t");
  w.after_first = from == std::string_view::npos ? std::string_view() : rest.substr(from);
  w.second = take_word(rest);
  return w;
}

// An old one-line dialog record split into a begin line, titled as given,
// with the comment from the "!" on, and an end line with the rest of the
// record.
bool write_split_dialog(pass_io &io, std::string_view line, std::string_view title, std::string_view rest) {
  // The comment from "!" on goes into the begin line, and after_first holds it as well. "gtA x !
  // c" gives `DIALOG_BEGIN "gtA" ! c` and "DIALOG_END x ! c".
  std::string begin = "DIALOG_BEGIN \"";
  begin.append(title).append("\" ");
  if (const std::size_t bang = line.find('!'); bang != std::string_view::npos)
    begin.append(line.substr(bang));
  std::string end = "DIALOG_END ";
  end.append(rest);
  return io.write(begin) && io.write(end);
}

// The lines simple_changes collects while it holds a DIALOG_BEGIN line.
bool line_order_keyword(std::string_view line) {
  return begins(line, "ASK_ITEM") || begins(line, "POSITION") || begins(line, "SELECTION");
}

// Whether `text` stands in the line outside double-quoted strings.
bool holds_outside_quotes(std::string_view line, std::string_view text) {
  // Each double quote flips the state, so text between quotes is never matched. An unmatched quote
  // hides the rest of the line.
  bool quoted = false;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] == '"')
      quoted = !quoted;
    else if (!quoted && line.substr(at).starts_with(text))
      return true;
  }
  return false;
}

// The old EVENT form "<keyword> <event number>, <value>..." in the newer
// one, "EVENT <event name> <the text after the first comma>".
bool convert_event(pass_io &io, std::string *line) {
  // A line with no EVENT outside quotes, or one that already holds "_EVE", is kept as it is, and
  // the pass goes on.
  if (!holds_outside_quotes(*line, "EVENT ") || holds(*line, "_EVE"))
    return true;
  std::string_view rest = *line;
  // The old keyword is read and then dropped. "ON_X 2, 5 y" reads ON_X, event 2 and the comma,
  // checks that an integer follows, and becomes "EVENT DRAG 5 y".
  const std::string_view keyword = take_word(rest);
  const std::optional<int> event = take_int(rest);
  if (keyword.empty() || !event || !take(rest, ","))
    return io.fail(why::EVENT_UNREAD);
  // The view is taken before take_int consumes the value, so the output keeps the value and
  // everything after it.
  std::string_view after_comma = rest;
  if (!take_int(rest))
    return io.fail(why::EVENT_UNREAD);
  // The range is checked only after the whole form has read, so an unreadable line reports
  // EVENT_UNREAD even when its number is out of range.
  if (*event < 0 || *event >= EVENT_NAME_COUNT)
    return io.fail(why::EVENT_NUMBER);
  const std::size_t from = after_comma.find_first_not_of(" \t");
  std::string out = "EVENT ";
  out.append(EVENT_NAMES[*event]).append(" ").append(after_comma.substr(from));
  *line = std::move(out);
  return true;
}

} // namespace

bool begins(std::string_view line, std::string_view start) { return line.starts_with(start); }
bool holds(std::string_view line, std::string_view text) { return line.find(text) != std::string_view::npos; }

// "POSITION 12 x" gives 12. When there is no first word or no integer after it, *value is left as
// it was.
bool number_after_keyword(std::string_view line, int *value) {
  if (take_word(line).empty())
    return false;
  const std::optional<int> read = take_int(line);
  if (!read)
    return false;
  *value = *read;
  return true;
}

bool change_version(pass_io &io) {
  // The time is read once, so every version line translated in one run carries the same stamp.
  const std::string now = local_time_text();
  std::string line;
  while (io.read(&line)) {
    double version = 0;
    if (version_line(line, &version)) {
      char translated[160] = {};
      const int length = std::snprintf(translated, sizeof translated, TRANSLATED_FROM, version, now.c_str());
      // snprintf returns the length the whole text needs. A result of 160 or more means the text
      // was cut, and the pass then fails instead of writing a truncated line.
      if (length < 0 || static_cast<std::size_t>(length) >= sizeof translated)
        return io.fail("a version that does not fit the translation line");
      if (!io.write(NEW_VERSION_LINE) || !io.write(translated))
        return false;
    } else if (holds(line, SELECTION_LINE)) {
      // "Selection Param 3" becomes "Selection Param 3 0". Unlike other lines, it keeps its
      // leading blanks.
      if (!io.write(line + std::string(COLLECT_ALL)))
        return false;
    } else if (!io.write(without_leading_blanks(line))) {
      return false;
    }
  }
  // io.read also returns false after a failure, so reaching the end of the loop does not by itself
  // mean success.
  return !io.failed();
}

bool fix_dialog(pass_io &io) {
  std::string line;
  while (io.read(&line)) {
    const words_s w = words_of(line);
    bool written = true;
    // When the first word starts with DIALOG or gt, the line is an old dialog record. With BEGIN
    // as the second word only a begin line is written; otherwise the one-line record is split into
    // a begin line and an end line.
    if (w.first.starts_with("DIALOG")) {
      if (w.second == "BEGIN") {
        const std::size_t bang = line.find('!');
        // The title is the text after "!", written with two blanks after the keyword. Without a
        // "!" the title is a pair of quotes around two blanks.
        written = io.write(bang == std::string::npos ? "DIALOG_BEGIN  \"  \""
                                                     : "DIALOG_BEGIN  \"" + line.substr(bang + 1) + "\"");
      } else {
        written = write_split_dialog(io, line, " ", w.after_first);
      }
    } else if (w.first.starts_with("gt")) {
      if (w.second == "BEGIN")
        written = io.write("DIALOG_BEGIN \"" + std::string(w.first) + "\"");
      else
        written = write_split_dialog(io, line, w.first, w.after_first);
    } else if (w.first.starts_with("END")) {
      // "  END x" becomes "DIALOG_END x".
      written = io.write("DIALOG_" + without_leading_blanks(line));
    } else {
      written = io.write(line);
    }
    if (!written)
      return false;
  }
  return !io.failed();
}

bool fix_item(pass_io &io) {
  // Inside an apply block the ITEM lines get APP_; inside a dialog-end block they get END_, and
  // the held DIALOG_END line follows them, so the items move in front of it. POSITION and
  // SELECTION lines pass through without ending the block.
  enum class block_t { none, apply, dialog_end };
  block_t block = block_t::none;
  std::string held_end;
  std::string line;
  while (io.read(&line)) {
    if (block != block_t::none) {
      if (item_line(line)) {
        if (!write_item(io, block == block_t::apply ? "APP_" : "END_", line))
          return false;
        continue;
      }
      if (list_line(line)) {
        if (!io.write(line))
          return false;
        continue;
      }
      // The first line of any other kind ends the block. The held end line is written before that
      // line is handled, and that line may start a new block.
      if (block == block_t::dialog_end && !io.write(held_end))
        return false;
      block = block_t::none;
    }
    if (begins(line, "APPLY")) {
      if (!io.write(line))
        return false;
      block = block_t::apply;
    } else if (begins(line, "DIALOG_END")) {
      held_end = line;
      block = block_t::dialog_end;
    } else if (!io.write(line)) {
      return false;
    }
  }
  // When the input ends inside a dialog-end block, the held line is still written. A failed write
  // shows in io.failed().
  if (!io.failed() && block == block_t::dialog_end)
    io.write(held_end);
  return !io.failed();
}

bool fix_set_value(pass_io &io) {
  std::string line;
  while (io.read(&line)) {
    if (begins(line, "FILE_BOX")) {
      if (!io.write(line))
        return false;
      // The box's own lines stay as they are, up to and with the first
      // line that is no SET_VALUE line.
      while (io.read(&line)) {
        if (!io.write(line))
          return false;
        if (!begins(line, "SET_VAL"))
          break;
      }
    } else if (begins(line, "SET_VAL")) {
      // A line no longer than the keyword width keeps nothing after it: "SET_VAL" alone becomes
      // "ASK_ITEM =". The test only needs the prefix "SET_VAL".
      const std::string rest = line.size() > SET_VALUE_WIDTH ? line.substr(SET_VALUE_WIDTH) : std::string();
      if (!io.write(std::string(SET_VALUE_AS) + rest))
        return false;
    } else if (!io.write(line)) {
      return false;
    }
  }
  return !io.failed();
}

bool simple_changes(pass_io &io) {
  // A DIALOG_BEGIN line is held while the item lines after it are
  // collected; they are written in front of it.
  bool holding = false;
  std::string held_begin;
  std::vector<std::string> moved;
  // The collected lines are written before the held begin line: DIALOG_BEGIN, ASK_ITEM a, POSITION
  // b comes out as ASK_ITEM a, POSITION b, DIALOG_BEGIN.
  const auto release = [&] {
    for (const std::string &item : moved)
      if (!io.write(item))
        return false;
    moved.clear();
    holding = false;
    return io.write(held_begin);
  };
  std::string line;
  while (io.read(&line)) {
    // EVENT conversion runs first on every line, so the line order tests see the converted form.
    if (!convert_event(io, &line))
      return false;
    if (holding) {
      if (line_order_keyword(line)) {
        // Held lines are capped at MACRO_TRANSLATE_MAX_ITEM_LINES; one more fails the pass.
        if (moved.size() >= static_cast<std::size_t>(MACRO_TRANSLATE_MAX_ITEM_LINES))
          return io.fail(why::TOO_MANY_ITEMS);
        moved.push_back(line);
        continue;
      }
      // Any other kind of line ends the hold and is then handled below, where it may start a new
      // hold.
      if (!release())
        return false;
    }
    if (begins(line, "DIALOG_BEGIN")) {
      held_begin = line;
      holding = true;
    } else if (!io.write(line)) {
      return false;
    }
  }
  if (!io.failed() && holding)
    release();
  return !io.failed();
}

} // namespace kvui::macro::translate
