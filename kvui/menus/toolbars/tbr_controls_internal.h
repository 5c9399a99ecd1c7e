// What the toolbar combo boxes and option menus share: the guard of their
// enabled flag, the reporting of an application's failing callback, and
// the reading of a recorded line's fields.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "basesvc/errors/error.h"

namespace kvui::tbr {

// The fields of a recorded line, split at blanks.
std::vector<std::string_view> words(std::string_view line);
// A whole word as a 32-bit integer; false for anything else.
bool integer(std::string_view word, std::int32_t *value);

// An application callback that fails during a native event is reported
// here and goes no further; escapes of the command loop pass.
template <typename Fn> void reporting_errors(const char *where, Fn call) {
  try {
    call();
  } catch (const ERROR_exception_s &error) {
    if (error.kind() != ERROR_KIND_ERROR)
      throw;
    ERROR_note("%s (caught in %s)", error.what(), where);
  }
}

// International texts hold their characters as a zero-terminated locale
// string.
std::string locale_of(const void *text);
void *text_of(const std::string &locale);
void free_text(void *text);

} // namespace kvui::tbr
