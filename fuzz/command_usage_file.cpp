// The command-usage file ("velk_mru.txt") on arbitrary bytes: it must be
// read without a crash or a hang, and the record written from it must come
// back: read and written again after a short session, every usage line is
// one it wrote (a line whose only count has aged out may go).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kvui/base/test_hooks.h"
#include "kvui/menus/menus_internal.h"
#include "session_reset.h"
#include "session_runs.h"
#include <kvui/mb.h>

namespace {

std::filesystem::path record_dir() {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path made = fuzz::scratch_dir() / "usage";
    std::filesystem::create_directories(made);
    setenv("KVII_VELK_MRU_DIR", made.c_str(), 1);
    return made;
  }();
  return dir;
}

std::string read_record() {
  std::ifstream in(record_dir() / "velk_mru.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The record without its two heading lines.
std::string usage_lines(const std::string &text) {
  std::size_t at = 0;
  for (int heading = 0; heading < 2 && at != std::string::npos; ++heading)
    at = text.find('\n', at) == std::string::npos ? std::string::npos : text.find('\n', at) + 1;
  return at == std::string::npos ? std::string() : text.substr(at);
}

// One session: the record is read at its first use and written at the end.
// Only the record starts afresh; nothing else of the session is touched.
void session() {
  MB__reset_mru_for_tests();
  MB__mru_known("FUZZ_BUTTON", nullptr);
  MB_mru_dump();
}

// The input's record is forgotten, so the input frees what it made.
void end_input() {
  MB__reset_mru_for_tests();
  fuzz::end_input();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::quiet_session();
  static const bool started = (kvui_test_reset_session(), true);
  (void)started;
  const std::filesystem::path file = record_dir() / "velk_mru.txt";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));

  session();
  const std::string first = read_record();
  if (usage_lines(first).empty()) {
    end_input();
    return 0; // nothing used: the next session starts a column of its own
  }
  session();
  const std::string second = usage_lines(read_record());
  const std::string before = usage_lines(first);
  std::size_t from = 0;
  for (std::size_t at = 0; at < second.size();) {
    const std::size_t end = second.find('\n', at) + 1;
    const std::string line = second.substr(at, end - at);
    const std::size_t found = before.find(line, from);
    if (found == std::string::npos)
      __builtin_trap(); // a line changed, or came from nowhere
    from = found + line.size();
    at = end;
  }
  end_input();
  return 0;
}
