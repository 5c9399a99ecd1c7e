// Text helpers of the common kit.
#include "commonkit/kv_string.h"

#include <cstring>

namespace {
bool is_blank(char c) { return c == ' ' || c == '\t'; }
} // namespace

char *KV_STRING_remove_blanks(char *text) {
  if (text == nullptr)
    return nullptr;
  const char *first = text;
  while (is_blank(*first))
    ++first;
  std::size_t length = std::strlen(first);
  while (length > 0 && is_blank(first[length - 1]))
    --length;
  // Moves the kept span to the front of the buffer in place; it must be memmove because the spans
  // overlap. All-blank text becomes empty.
  std::memmove(text, first, length);
  text[length] = '\0';
  return text;
}
