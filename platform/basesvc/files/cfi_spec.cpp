// Splitting a file specification into directory and file name.
#include <cstdio>
#include <string_view>

#include "basesvc/files/cfi.h"
#include "basesvc/errors/error.h"

namespace {

// The texts go into the catalogue when they may be needed (a reset of the
// catalogue forgets them).
void register_texts() {
  ERROR_register_message(CFI_ERR_BAD_CHARACTER, "The file specification contains an invalid character");
  ERROR_register_message(CFI_ERR_TOO_LONG, "The file specification is too long");
}

bool fits(std::string_view text, char *out, int size) {
  if (out == nullptr || size <= 0 || text.size() >= static_cast<std::size_t>(size))
    return false;
  text.copy(out, text.size());
  out[text.size()] = '\0';
  return true;
}

} // namespace

int CFI_parse_spec(const char *spec, char *directory, int directory_size, char *file, int file_size) {
  register_texts();
  const std::string_view text = spec != nullptr ? spec : "";
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F)
      return CFI_ERR_BAD_CHARACTER;
  const std::size_t split = text.find_last_of("/\\");
  const std::size_t file_start = split == std::string_view::npos ? 0 : split + 1;
  if (!fits(text.substr(0, file_start), directory, directory_size) || !fits(text.substr(file_start), file, file_size))
    return CFI_ERR_TOO_LONG;
  return 0;
}
