// The library and menu-file usage report over an arbitrary system log: it
// must answer, never crash or hang, and list exactly the tagged lines.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "headless/headless.h"
#include "headless/headless_files.h"
#include "kvui/menus/menus_internal.h"
#include "session_reset.h"
#include "session_runs.h"
#include <kvui/listui.h>

namespace {

constexpr std::string_view TAGS[] = {"KVOPEN_LOADED_LIBRARY", "MB_LOADED_MENU_FILE",
                                     "KVOPEN_LIBRARY_LOAD_FAILED", "MB_LIBRARY_LOAD_FAILED",
                                     "MB_MENU_FILE_LOAD_FAILED"};
// The head, and a separator, a title and the file line for each section.
constexpr std::size_t FIXED_LINES = 1 + 4 * 3;

std::size_t tagged_lines(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    for (std::string_view tag : TAGS)
      if (line.starts_with(tag)) {
        count += line.find(':') != std::string_view::npos ? 1 : 0;
        break;
      }
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::quiet_session();
  static const bool started = (kvui_test_reset_session(), HL_install(), listUIinit(),
                               HL_set_output([](const std::string &) {}), true); // the listing is asked, not printed
  (void)started;
  static const std::filesystem::path log = fuzz::scratch_dir() / "session.syslog";
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  std::ofstream(log, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(size));

  listUIcleanText();
  if (!kvui::menus::write_usage_report(log.c_str()))
    __builtin_trap(); // a regular file is always read
  if (HL_ask_listing().lines.size() != FIXED_LINES + tagged_lines(text))
    __builtin_trap(); // a tagged line was lost or a line was listed twice
  listUIcleanText();
  fuzz::end_input();
  return 0;
}
