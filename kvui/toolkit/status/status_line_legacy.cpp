// Texts of the legacy message tables that older code still passes: lines
// and menu entries separated by "*", decoded into the fixed buffers those
// callers own. Every copy is cut to its buffer.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "basesvc/errors/error.h"
#include <kvui/gt.h>
#include "kvui/toolkit/boxes/message_boxes_internal.h"

namespace {

using namespace kvui::mt;

constexpr char SEPARATOR = '*';
constexpr std::string_view CUE_JOINER = " - ";
constexpr const char *ALTERNATE_ACTION = "Alternate Action";
constexpr int ENTRY_MAX_LENGTH = KVUI_LEGACY_LINE_SIZE - 1;

// A null message, null text or non-positive length all give an empty string; otherwise exactly
// length bytes are taken.
std::string message_text(const C_MSG_PTR *message) {
  if (message == nullptr || message->text == nullptr || message->length <= 0)
    return {};
  return {message->text, static_cast<std::size_t>(message->length)};
}

// Splitting "a**b" gives "a", "" and "b": empty pieces are kept and there is always at least one
// piece.
std::vector<std::string> split(const std::string &text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(SEPARATOR, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos)
      return parts;
    start = end + 1;
  }
}

std::string without_trailing_blanks(std::string line) {
  while (!line.empty() && line.back() == ' ')
    line.pop_back();
  return line;
}

// The text of a message, translated unless it is native.
std::string source_text(const C_MSG_PTR *message, bool native, bool *found) {
  const std::string raw = message_text(message);
  *found = native;
  if (native)
    return raw;
  return translate(raw.c_str(), found);
}

// Runs of blanks become one blank; an entry of blanks and dashes only is
// empty.
std::string tidy_entry(const std::string &entry) {
  // Keeps a blank only when the tidy text so far is non-empty and does not already end in a blank,
  // so "  a   b" becomes " a b".
  std::string tidy;
  for (char c : entry)
    if (c != ' ' || tidy.empty() || tidy.back() != ' ')
      tidy.push_back(c);
  // An entry such as " - -- " has nothing but blanks and dashes and is cleared.
  if (tidy.find_first_not_of(" -") == std::string::npos)
    tidy.clear();
  return tidy;
}

} // namespace

int kvUIdecodeKVmessage(const C_MSG_PTR *message, bool native, bool alternate,
                        KVUI_legacy_line_t *lines) {
  if (lines == nullptr) {
    ERROR_check(false, "msgList != NULL");
    return 0;
  }
  bool found = false;
  const std::string text = source_text(message, native, &found);
  int count = 0;
  // An empty text yields no lines at all; empty pieces inside a non-empty text still use a line
  // each.
  if (!text.empty()) {
    for (const std::string &part : split(text)) {
      // Pieces beyond KVUI_LEGACY_MAX_LINES are dropped without a report.
      if (count == KVUI_LEGACY_MAX_LINES)
        break;
      std::string line = without_trailing_blanks(part);
      // When the whole text was neither native nor found, each line is translated on its own.
      if (!found)
        line = translate(line.c_str());
      fit_text(line, lines[count++], KVUI_LEGACY_LINE_SIZE);
    }
  }
  // Unused lines are set empty so callers can test line[0] for the end.
  for (int i = count; i < KVUI_LEGACY_MAX_LINES; ++i)
    lines[i][0] = '\0';
  // The alternate-action text always goes into the last line and the count becomes the maximum;
  // with every line already filled, nothing is added.
  if (alternate && count < KVUI_LEGACY_MAX_LINES) {
    fit_text(translate(ALTERNATE_ACTION), lines[KVUI_LEGACY_MAX_LINES - 1], KVUI_LEGACY_LINE_SIZE);
    count = KVUI_LEGACY_MAX_LINES;
  }
  return count;
}

void kvUIbuildCue(char *cue, int size, const char *text, const char *extra) {
  // Builds "text - extra" from the translations of both, or just the text when extra is null or
  // empty, and cuts it to size.
  std::string built = translate(text != nullptr ? text : "");
  if (extra != nullptr && *extra != '\0')
    built.append(CUE_JOINER).append(translate(extra));
  fit_text(built, cue, size);
}

void kvUIconvertMessages(const C_MSG_PTR *message, bool native, bool alternate, char *cue,
                         char *alternate_text) {
  KVUI_legacy_line_t lines[KVUI_LEGACY_MAX_LINES];
  kvUIdecodeKVmessage(message, native, alternate, lines);
  if (cue != nullptr) {
    // The cue joins the first two decoded lines with " - "; the second is left out when empty.
    std::string built = lines[0];
    if (lines[1][0] != '\0')
      built.append(CUE_JOINER).append(lines[1]);
    fit_text(built, cue, KVUI_CUE_SIZE);
  }
  if (alternate && alternate_text != nullptr)
    fit_text(lines[KVUI_LEGACY_MAX_LINES - 1], alternate_text, KVUI_LEGACY_LINE_SIZE);
}

int kvUIconvertMenu(const C_MSG_PTR *message, bool native, int count,
                    KVUI_legacy_line_t *entries) {
  if (!ERROR_check(entries != nullptr, "entries != NULL"))
    return 0;
  // A count above the limit is reported and cut to the limit; a negative count becomes zero below.
  if (count > KVUI_MENU_MAX_ENTRIES) {
    ERROR_check(false, "noOfEntries <= MAX_LINES");
    count = KVUI_MENU_MAX_ENTRIES;
  }
  count = std::max(count, 0);
  bool found = false;
  const std::string text = source_text(message, native, &found);
  const std::vector<std::string> parts = text.empty() ? std::vector<std::string>{} : split(text);
  const int available = static_cast<int>(parts.size());
  // Having fewer pieces than requested is noted only when error checking is on, and only the
  // available pieces become entries.
  if (available < count && ERROR_ask_checking_level() > 0)
    ERROR_note("Not enough menu string *s found. Expecting %d found %d", count, available);
  const int made = std::min(count, available);
  for (int i = 0; i < made; ++i) {
    // Untranslated entries would be converted to the session's locale,
    // which is the text's own encoding (UTF-8) here.
    std::string entry = parts[static_cast<std::size_t>(i)];
    // An entry of KVUI_LEGACY_LINE_SIZE characters or more is reported and cut to ENTRY_MAX_LENGTH
    // before tidying.
    if (entry.size() >= static_cast<std::size_t>(KVUI_LEGACY_LINE_SIZE)) {
      char report[KVUI_LEGACY_LINE_SIZE + 96];
      std::snprintf(report, sizeof report, "Menu entry '%s' too long, max length is %d",
                    entry.c_str(), ENTRY_MAX_LENGTH);
      ERROR_internal(report);
      ERROR_lprintf("**Menu entry '%s' too long, max length is %d\n", entry.c_str(),
                    ENTRY_MAX_LENGTH);
      entry = cut_text(entry, ENTRY_MAX_LENGTH);
    }
    fit_text(tidy_entry(entry), entries[i], KVUI_LEGACY_LINE_SIZE);
  }
  // Requested entries beyond the available pieces are emptied; the return value counts only the
  // entries that were filled.
  for (int i = made; i < count; ++i)
    entries[i][0] = '\0';
  return made;
}
