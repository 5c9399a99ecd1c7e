// The user's line script, as the host reads it from a file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const bool installed = (HL_install(), true);
  (void)installed;
  std::string error;
  const bool accepted = HL_load_script_text(std::string(reinterpret_cast<const char *>(data), size), &error);
  if (accepted != error.empty() || (!accepted && HL_pending_actions() != 0))
    __builtin_trap();
  HL_reset();
  return 0;
}
