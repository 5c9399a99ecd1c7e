// The recorded lines and texts of the toolbar controls.
#include "kvui/menus/toolbars/tbr_controls_internal.h"

#include <charconv>

#include "basesvc/memory/sm.h"

namespace kvui::tbr {

// Splits at the six ASCII blanks. The views point into line's characters, so its storage must
// outlive the result; "  a\tbc " gives {"a", "bc"}.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < line.size()) {
    at = line.find_first_not_of(" \t\r\n\v\f", at);
    if (at == std::string_view::npos)
      break;
    std::size_t end = line.find_first_of(" \t\r\n\v\f", at);
    if (end == std::string_view::npos)
      end = line.size();
    out.push_back(line.substr(at, end - at));
    at = end;
  }
  return out;
}

// One leading '+' is skipped. What remains must be non-empty, fully consumed and within 32-bit
// range, so "+" and "12x" give false.
bool integer(std::string_view word, std::int32_t *value) {
  const char *first = word.data();
  const char *last = word.data() + word.size();
  if (first != last && *first == '+')
    ++first;
  const auto [end, error] = std::from_chars(first, last, *value);
  return error == std::errc() && end == last && first != last;
}

std::string locale_of(const void *text) { return text != nullptr ? static_cast<const char *>(text) : ""; }

// The copy is released with free_text.
void *text_of(const std::string &locale) { return SM_string_copy(locale.c_str()); }

void free_text(void *text) { SM_free(text); }

} // namespace kvui::tbr
