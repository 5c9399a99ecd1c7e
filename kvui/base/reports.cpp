/*
 * Formats printf-style text into strings and hands it to the error layer, as internal errors with
 * their source place or as log notes; the checking variants do nothing outside checking runs.
 */
#include "kvui/base/reports.h"

#include <cstdio>

#include "basesvc/errors/error.h"

namespace kvui {

std::string vformat(const char *format, std::va_list args) {
  // A va_list can be read only once, so a copy measures the text first; e.g. "%d" with 42 measures
  // 2 and the second pass writes with room 3 for the terminator. A negative length gives an empty
  // string.
  std::va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0)
    std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

std::string format(const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  return text;
}

void vreport(std::source_location where, const char *format, std::va_list args) {
  ERROR_internal(vformat(format, args).c_str(), where);
}

void report(std::source_location where, const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  vreport(where, format, args);
  va_end(args);
}

void report_checking(std::source_location where, const char *format, ...) {
  // Returning before va_start means a run that is not checking formats nothing.
  if (!checking())
    return;
  std::va_list args;
  va_start(args, format);
  vreport(where, format, args);
  va_end(args);
}

void vnote(const char *format, std::va_list args) {
  // The text goes in as a "%s" argument, so a percent sign it contains is not read as a format
  // again.
  ERROR_note("%s", vformat(format, args).c_str());
}

void note(const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  vnote(format, args);
  va_end(args);
}

void note_checking(const char *format, ...) {
  if (!checking())
    return;
  std::va_list args;
  va_start(args, format);
  vnote(format, args);
  va_end(args);
}

} // namespace kvui
