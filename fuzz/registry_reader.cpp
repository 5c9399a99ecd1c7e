// The registry file reader on arbitrary text: it must answer, never crash,
// hang or leak, and every refusal must say why. The same text, read as the
// values of the user tools' stored layout (three lines to a key: Title,
// File and Position), must be read without a crash, keep no more entries
// than there are keys, and come back unchanged once written: read, write,
// read again and write again give the same registry.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "kvui/usrt/layout/usrt_layout_internal.h"
#include <kvui/usrt.h>

namespace {

constexpr const char *LAYOUT_ROOT =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Layout\\User Tools\\";
constexpr const char *VALUES[] = {"Title", "File", "Position"};
constexpr std::size_t MAX_KEYS = 16;

void layout_round_trip(const std::string &text) {
  static const bool quiet = (REG__keep_in_memory_for_tests(), ERROR_capture_log(true), true);
  (void)quiet;
  REG_delete_key(LAYOUT_ROOT);
  std::istringstream lines(text);
  std::string line;
  std::size_t keys = 0;
  for (std::size_t n = 0; keys < MAX_KEYS && std::getline(lines, line); ++n) {
    const std::string key = std::string(LAYOUT_ROOT) + "User Tool" + std::to_string(n / 3 + 1) + "\\";
    REG_store_string(key.c_str(), VALUES[n % 3], line.c_str());
    keys = n / 3 + 1;
  }
  USRT_read_registry();
  if (static_cast<std::size_t>(USRT__layout_entry_count()) > keys)
    __builtin_trap(); // an entry that no key gave
  USRT_write_registry();
  const std::string written = REG__ask_text();
  USRT_read_registry();
  USRT_write_registry();
  if (REG__ask_text() != written)
    __builtin_trap(); // what was written did not come back as it was
  REG_delete_key(LAYOUT_ROOT);
  USRT_read_registry(); // the input frees what it made
  ERROR_take_captured_log();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  std::string error;
  if (!REG__parse_text(text, &error) && error.empty())
    __builtin_trap();
  layout_round_trip(text);
  return 0;
}
