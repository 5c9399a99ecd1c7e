// Toolbar files at scale, each growth timed in one run: a toolbar file of
// 10,000 lines costs per line what one of 1,000 does ("growth" near 1), and
// 200 start-up toolbars, each then found by its file name, cost per toolbar
// what 20 do (the list is indexed by file name: no scan of every file per
// lookup, no walk of item lists).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "basesvc/error.h"
#include "bench_pair.h"
#include "session_reset.h"
#include <kvui/mt_init.h>
#include <kvui/tbr.h>

namespace fs = std::filesystem;

namespace {

const fs::path &work_dir() {
  static const fs::path dir = [] {
    fs::path made = fs::temp_directory_path() / ("kvui-bench-toolbars-" + std::to_string(getpid()));
    fs::create_directories(made);
    return made;
  }();
  return dir;
}

void write(const fs::path &path, const std::string &text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A toolbar file of about `lines` lines: buttons with labels and images,
// separators and dropdowns of eight buttons.
std::string toolbar_file(int lines) {
  std::string text = "TITLE Bench\nVERSION 170\nDOCK TOP\n";
  int written = 3;
  for (int i = 0; written < lines; ++i) {
    const std::string name = "B" + std::to_string(i);
    if (i % 20 == 19) {
      text += "BEGIN_DROPDOWN D" + name + "\nLABEL Drop " + name + "\n";
      for (int j = 0; j < 8; ++j)
        text += "BUTTON " + name + "_" + std::to_string(j) + "\nBITMAP image" + std::to_string(j) + "\n";
      text += "END_DROPDOWN\n";
      written += 19;
      continue;
    }
    text += "BUTTON " + name + "\nLABEL Button " + name + "\nBITMAP image_" + name + "\n";
    written += 3;
    if (i % 10 == 9) {
      text += "SEPARATOR\n";
      ++written;
    }
  }
  return text;
}

void start_session() {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  TBR_init_module();
}

void BM_ToolbarFileLines(benchmark::State &state) {
  constexpr int SMALL = 1000;
  constexpr int LARGE = 10000;
  for (const int lines : {SMALL, LARGE})
    write(work_dir() / ("lines" + std::to_string(lines) + ".tbr"), toolbar_file(lines));
  start_session();
  bench::growth(state, SMALL, LARGE, [](int lines) {
    const std::string path = (work_dir() / ("lines" + std::to_string(lines) + ".tbr")).string();
    TBR__toolbar_s *toolbar = TBR__load_toolbar_from_path(path.c_str(), true, TBR__LOAD_MANUAL);
    if (toolbar == nullptr)
      std::abort();
    TBR__unload_toolbar(toolbar);
    ERROR_take_captured_log();
  });
}
BENCHMARK(BM_ToolbarFileLines)->Unit(benchmark::kMillisecond);

// `count` start-up directories' toolbars loaded, then each found by name.
void BM_StartupToolbarsFoundByName(benchmark::State &state) {
  constexpr int SMALL = 20;
  constexpr int LARGE = 200;
  for (const int count : {SMALL, LARGE})
    for (int i = 0; i < count; ++i)
      write(work_dir() / ("startup" + std::to_string(count)) / "startup" / ("tool" + std::to_string(i) + ".tbr"),
            toolbar_file(30));
  bench::growth(state, SMALL, LARGE, [](int count) {
    start_session();
    setenv("KVOPEN_CUSTOM_DIRS", (work_dir() / ("startup" + std::to_string(count))).c_str(), 1);
    TBR_load_startup_toolbars();
    for (int i = 0; i < count; ++i) {
      const std::string name = "tool" + std::to_string(i);
      if (TBR__find_toolbar_by_file_part(name.c_str()) == nullptr)
        std::abort();
    }
    TBR__unload_all_toolbars();
    ERROR_take_captured_log();
  });
}
BENCHMARK(BM_StartupToolbarsFoundByName)->Unit(benchmark::kMillisecond);

} // namespace
