// Reading macro list files: an optional first line naming the error macro,
// then one macro file name a line.
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "kvui/macro/runs/macro_runs.h"

namespace kvui::macro::runs {
namespace {

// Only line-end blanks count here: unlike is_word_gap, \v and \f stay at the end of a name.
bool is_trailing_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Strips from the end only, so leading blanks stay part of the name: " a.mac \r\n" gives " a.mac".
std::string without_trailing_blanks(std::string line) {
  while (!line.empty() && is_trailing_blank(line.back()))
    line.pop_back();
  return line;
}

bool is_word_gap(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The next blank-separated word of `text` from *at on, empty when none.
std::string next_word(std::string_view text, std::size_t *at) {
  // Skips gaps, then takes the run up to the next gap and leaves *at just past it. On "IFERR
  // err.mac" from 0 it gives "IFERR" with *at 5, then "err.mac" with *at 13; past the end it gives
  // "".
  std::size_t begin = *at;
  while (begin < text.size() && is_word_gap(text[begin]))
    ++begin;
  std::size_t end = begin;
  while (end < text.size() && !is_word_gap(text[end]))
    ++end;
  *at = end;
  return std::string(text.substr(begin, end - begin));
}

} // namespace

bool open_list(const char *path, list_reader_s *list, std::string *why) {
  CFI_text_limits_s limits;
  limits.max_line = LIST_LINE_MAX;
  CFI_text_file_s *opened = nullptr;
  // On failure the reader is left as it was; on success any held line from an earlier list is
  // dropped.
  if (CFI_open_text_file(path, limits, &opened, why) != 0)
    return false;
  list->file.reset(opened);
  list->held.clear();
  list->has_held = false;
  return true;
}

bool read_error_macro_line(list_reader_s *list, std::string *error_macro) {
  error_macro->clear();
  std::string line, why;
  if (list->file == nullptr)
    return false;
  const int got = CFI_read_text_line(list->file.get(), &line, &why);
  if (got != 0) {
    // End of file only ends the header; any other read error is kept in fault, so that the next
    // call to next_macro_name reports it.
    if (got != CFI_END_OF_FILE)
      list->fault = why;
    return false;
  }
  if (line.find(ERROR_MACRO_KEYWORD) == std::string::npos) {
    // Kept unstripped: next_macro_name serves it before reading on and strips it like any other
    // line.
    list->held = std::move(line);
    list->has_held = true;
    return false;
  }
  // The keyword, then the error macro's name.
  std::size_t at = 0;
  // The first word is dropped unread; the name is the second word, empty when the line has only
  // one.
  next_word(line, &at);
  *error_macro = next_word(line, &at);
  return true;
}

int next_macro_name(list_reader_s *list, std::string *name, std::string *why) {
  name->clear();
  if (!list->fault.empty()) {
    *why = std::exchange(list->fault, {});
    list->file.reset();
    return -1;
  }
  while (true) {
    std::string line;
    if (list->has_held) {
      list->has_held = false;
      line = std::move(list->held);
    } else {
      if (list->file == nullptr)
        return 0;
      const int got = CFI_read_text_line(list->file.get(), &line, why);
      if (got == CFI_END_OF_FILE)
        return 0;
      if (got != 0)
        return -1;
    }
    line = without_trailing_blanks(std::move(line));
    // A name is text: a line with a NUL would name another file than it shows.
    if (line.find('\0') != std::string::npos) {
      *why = "line " + std::to_string(CFI_ask_text_line_number(list->file.get())) +
             " holds a NUL character";
      list->file.reset();
      return -1;
    }
    // A line of blanks strips to empty and is skipped, not taken as a name.
    if (!line.empty()) {
      *name = std::move(line);
      return 1;
    }
  }
}

bool is_list_name(const char *name) {
  // strrchr finds the last dot, so only the text after it counts: "runs.LXT" and "runs.lxt" are
  // lists, while "runs.Lxt" and "runs.LXT.bak" are not.
  const char *dot = name != nullptr ? std::strrchr(name, '.') : nullptr;
  return dot != nullptr && (std::strstr(dot, ".LXT") != nullptr || std::strstr(dot, ".lxt") != nullptr);
}

} // namespace kvui::macro::runs
