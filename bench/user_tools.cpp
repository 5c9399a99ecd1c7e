// User tools at scale, each case the library beside a plain way of doing
// the same work, both timed at two sizes in one run ("ratio" at the large
// size; "growth" per item from the small size to the large, within 2 a
// tenfold). A user-tool file of 100,000 lines costs per line what one of
// 1,000 does, against the same lines read with std::getline. Start-up
// directories: 500 files cost per file what 50 do (a name an earlier
// directory gave is found by index, not by a walk of the table), against
// the files read with a hash set of the names given (more than 500 start-up
// tools is past what any site keeps). The stored layout: 10,000 entries,
// 25 tools attached to them and the whole layout written at exit, cost per
// entry what 100 do (a tool finds its entry by title and file name, not by
// a walk of the list), against a hash map of the entries.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <unistd.h>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "kvui/usrt/layout/usrt_layout_internal.h"
#include "bench_files.h"
#include "bench_pair.h"
#include "kvui/usrt/usrt_internal.h"
#include "session_reset.h"
#include <kvui/evt.h>
#include <kvui/mt_boxes.h>
#include <kvui/usrt.h>

namespace fs = std::filesystem;

namespace {

const fs::path &work_dir() { return bench::scratch_dir("user-tools"); }

void write(const fs::path &path, const std::string &text) { bench::write_file(path, text); }

// A user-tool file of about `lines` lines: icons with bitmaps, buttons and
// a list, each element four lines, comments between them.
std::string tool_file(int lines) {
  std::string text = "TITLE Bench\nVERSION 2\nOPTION DISMISS ON\n";
  int written = 3;
  int component = 0;
  while (written < lines) {
    const int kind = component++ % 3;
    text += kind == 0 ? "ICONS\nLABEL Icons\nCOLUMNS 4\n" : kind == 1 ? "BUTTONS\nCOLUMNS 2\n" : "LIST\nSIZE 5\n";
    written += kind == 0 ? 3 : 2;
    if (kind == 2) {
      // One list per tool: the rest of the file is its rows.
      for (int i = 0; written < lines; ++i, written += 4)
        text += "NAME Row " + std::to_string(i) + "\nTYPE USRT\nACTION tools/row" + std::to_string(i) + ".utd\n! row\n";
      break;
    }
    for (int i = 0; i < 500 && written < lines; ++i) {
      text += "NAME Entry " + std::to_string(i) + "\n";
      if (kind == 0)
        text += "BITMAP bitmaps/entry" + std::to_string(i % 40) + ".bmp\n";
      text += "TYPE MACRO\nACTION macros/entry" + std::to_string(i) + ".macro\n";
      written += kind == 0 ? 4 : 3;
    }
  }
  return text;
}

void start_session() {
  kvui_test_reset_session();
  ERROR_capture_log(true);
}

fs::path lines_file(int lines) { return work_dir() / ("lines" + std::to_string(lines) + ".utd"); }

void load_and_free(const fs::path &file) {
  if (USRT_replace_tool(1, file.c_str(), false, nullptr) != 0)
    std::abort();
  USRT__unregister_tool(1);
  ERROR_take_captured_log();
}

// The file read by the library beside the same lines read with
// std::getline, touching each line, at 1,000 and 100,000 lines.
void getline_through(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::size_t total = 0;
  while (std::getline(in, line))
    total += line.size();
  benchmark::DoNotOptimize(total);
}

void BM_UserToolFileAgainstGetline(benchmark::State &state) {
  constexpr int SMALL = 1000;
  constexpr int LARGE = 100000;
  // The tool's texts and its dialog's list take some megabytes a read:
  // pages the allocator would hand back and fault in again each time.
  static const bool held = (bench::hold_heap(std::size_t{64} << 20), true);
  (void)held;
  for (const int lines : {SMALL, LARGE})
    write(lines_file(lines), tool_file(lines));
  start_session();
  bench::paired_growth(
      state, SMALL, LARGE, [](int lines) { load_and_free(lines_file(lines)); },
      [](int lines) { getline_through(lines_file(lines)); });
}
BENCHMARK(BM_UserToolFileAgainstGetline)->Unit(benchmark::kMillisecond);

// Start-up directories of 25 tools each, every directory giving the same
// names: the first directory's tools load, the others' are found loaded.
constexpr int TOOLS_PER_DIRECTORY = 25;

std::string startup_dirs(int files) {
  const fs::path root = work_dir() / ("startup" + std::to_string(files));
  std::string list;
  for (int d = 0; d * TOOLS_PER_DIRECTORY < files; ++d) {
    const fs::path dir = root / ("custom" + std::to_string(d));
    for (int t = 0; t < TOOLS_PER_DIRECTORY; ++t)
      write(dir / "startup" / ("tool" + std::to_string(t) + ".utd"), tool_file(40));
    list += (list.empty() ? "" : ":") + dir.string();
  }
  return list;
}

// The plain way: every file of each directory's startup folder read line
// by line, a name an earlier directory gave passed over through a hash set.
void plain_startup(const std::string &dirs) {
  std::unordered_set<std::string> names;
  std::size_t total = 0;
  std::size_t from = 0;
  while (from <= dirs.size()) {
    const std::size_t colon = std::min(dirs.find(':', from), dirs.size());
    for (const auto &entry : fs::directory_iterator(fs::path(dirs.substr(from, colon - from)) / "startup")) {
      if (!names.insert(entry.path().filename().string()).second)
        continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::string line;
      while (std::getline(in, line))
        total += line.size();
    }
    from = colon + 1;
  }
  benchmark::DoNotOptimize(total);
}

void BM_StartupUserTools(benchmark::State &state) {
  constexpr int SMALL = 50;
  constexpr int LARGE = 500;
  const std::string small_dirs = startup_dirs(SMALL);
  const std::string large_dirs = startup_dirs(LARGE);
  const auto dirs = [&](int files) -> const std::string & { return files == SMALL ? small_dirs : large_dirs; };
  bench::paired_growth(
      state, SMALL, LARGE,
      [&](int files) {
        start_session();
        MT__set_ui_up(true);
        setenv("KVOPEN_CUSTOM_DIRS", dirs(files).c_str(), 1);
        USRT_init_module();
        EVT__dispatch_event_cbs(EVT_WITHIN_WHILE_LOOP, false);
        if (USRT__ask_table_size() != TOOLS_PER_DIRECTORY + 1)
          std::abort();
        ERROR_take_captured_log();
      },
      [&](int files) { plain_startup(dirs(files)); });
}
BENCHMARK(BM_StartupUserTools)->Unit(benchmark::kMillisecond);

// The stored layout: `entries` entries read at start-up, the 25 tools of a
// session attached to the last of them, and everything written at exit.
constexpr const char *LAYOUT_ROOT =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Layout\\User Tools\\";
constexpr int ATTACHED_TOOLS = 25;

std::string entry_title(int n) { return "Tool " + std::to_string(n); }
std::string entry_file(int n) { return "/site/tools/tool" + std::to_string(n) + ".utd"; }

void store_layout(int entries) {
  REG_delete_key(LAYOUT_ROOT);
  REG_suspend();
  for (int n = 1; n <= entries; ++n) {
    const std::string key = std::string(LAYOUT_ROOT) + "User Tool" + std::to_string(n) + "\\";
    REG_store_string(key.c_str(), "Title", entry_title(n).c_str());
    REG_store_string(key.c_str(), "File", entry_file(n).c_str());
    REG_store_string(key.c_str(), "Position", "1,+10+20");
  }
  REG_flush();
}

// The plain way: the entries kept in a hash map by title and file name,
// the attached tools' entries found there, and every entry written out.
void plain_layout(int entries) {
  std::unordered_map<std::string, std::string> layout;
  for (int n = 1; n <= entries; ++n)
    layout.emplace(entry_title(n) + '\n' + entry_file(n), "1,+10+20");
  for (int t = 0; t < ATTACHED_TOOLS; ++t)
    if (layout.find(entry_title(entries - t) + '\n' + entry_file(entries - t)) == layout.end())
      std::abort();
  std::string written;
  for (const auto &[key, position] : layout)
    written += key + '\n' + position + '\n';
  benchmark::DoNotOptimize(written.data());
}

void BM_UserToolsLayoutEntries(benchmark::State &state) {
  constexpr int SMALL = 100;
  constexpr int LARGE = 10000;
  start_session();
  REG__keep_in_memory_for_tests();
  std::vector<std::string> titles(ATTACHED_TOOLS);
  std::vector<std::string> files(ATTACHED_TOOLS);
  std::vector<USRT__tool_s> tools(ATTACHED_TOOLS);
  bench::paired_growth(
      state, SMALL, LARGE,
      [&](int entries) {
        store_layout(entries);
        USRT_read_registry();
        for (int t = 0; t < ATTACHED_TOOLS; ++t) {
          const int n = entries - t;
          titles[t] = entry_title(n);
          files[t] = entry_file(n);
          tools[t] = USRT__tool_s{};
          tools[t].title = titles[t].data();
          tools[t].file = files[t].data();
          if (!USRT__apply_layout(&tools[t]))
            std::abort();
        }
        USRT_write_registry();
        if (USRT__layout_entry_count() != entries)
          std::abort();
        ERROR_take_captured_log();
      },
      plain_layout);
}
BENCHMARK(BM_UserToolsLayoutEntries)->Unit(benchmark::kMillisecond);

} // namespace
