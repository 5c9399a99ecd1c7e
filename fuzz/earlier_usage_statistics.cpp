// The usage-statistics file over arbitrary text: read as the user's file,
// written back as the end of a session writes it, and read again. The
// second read must hold the same entries (those with time counted) and the
// same date lines with the session's own after them; no input may crash or
// hang the reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "basesvc/text/text.h"
#include "earlier/macro/macro_stats_internal.h"
#include "kvui/base/session_state.h"
#include "session_runs.h"
#include <kvui/macro_stats.h>

namespace {

using table_t = std::map<std::string, std::pair<int, int>>;

table_t entries_with_time() {
  table_t out;
  MACRO_stats_ask_entries(
      [](const MACRO_stats_entry_t &entry, void *data) {
        if (entry.total_seconds != 0)
          (*static_cast<table_t *>(data))[entry.key] = {entry.use_count, entry.total_seconds};
        return true;
      },
      &out);
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::quiet_session();
  static const std::filesystem::path file = [] {
    setenv(MACRO_STATS_DIR_VARIABLE, fuzz::scratch_dir().c_str(), 1);
    return fuzz::scratch_dir() / (std::string(MACH_ask_username()) + MACRO_STATS_FILE_EXTENSION);
  }();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));

  kvui::reset_session();
  kvui::earlier::read_stats_file();
  const table_t first = entries_with_time();
  const std::vector<std::string> first_dates = kvui::earlier::stats_date_lines();
  MACRO_stats_start_timing("Fuzzed session"); // a key with no time: not written
  MACRO_stats_dump();

  kvui::reset_session();
  kvui::earlier::read_stats_file();
  const table_t second = entries_with_time();
  const std::vector<std::string> second_dates = kvui::earlier::stats_date_lines();
  if (second != first)
    __builtin_trap(); // an entry changed, was lost or came from nowhere
  if (second_dates.size() != first_dates.size() + 1 ||
      !std::equal(first_dates.begin(), first_dates.end(), second_dates.begin()))
    __builtin_trap(); // earlier sessions' dates must come first, in order
  kvui::reset_session();
  fuzz::end_input();
  return 0;
}
