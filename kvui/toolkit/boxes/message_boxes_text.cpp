// Texts of boxes and lines: translation and bounded copies that never cut
// a character in two.
#include <algorithm>
#include <cstring>

#include <kvui/desc.h>
#include "kvui/toolkit/boxes/message_boxes_internal.h"

namespace kvui::mt {

const char *translate(const char *text, bool *found) {
  const char *translated = text != nullptr ? DESC_translate_string(text) : nullptr;
  if (found != nullptr)
    *found = translated != nullptr && translated != text;
  return translated != nullptr ? translated : (text != nullptr ? text : "");
}

std::string cut_text(const std::string &text, std::size_t max_bytes) {
  if (text.size() <= max_bytes)
    return text;
  std::size_t end = max_bytes;
  // Back off the continuation bytes of a character that would not fit.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  return text.substr(0, end);
}

void fit_text(const std::string &text, char *buffer, int size) {
  if (buffer == nullptr || size <= 0)
    return;
  const std::string fitted = cut_text(text, static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, fitted.data(), fitted.size());
  buffer[fitted.size()] = '\0';
}

} // namespace kvui::mt
