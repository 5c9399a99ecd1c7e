// The registry file reader on arbitrary text: it must answer, never crash,
// hang or leak, and every refusal must say why.
#include <cstddef>
#include <cstdint>
#include <string>

#include "basesvc/registry/reg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  std::string error;
  if (!REG__parse_text(text, &error) && error.empty())
    __builtin_trap();
  return 0;
}
