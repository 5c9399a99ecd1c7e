// The listing window at the scale of a large assembly's information
// listing: 100,000 lines (10 MB) added, then saved with "Save As"'s save
// through the system services, beside a listing of 1,000 lines ("growth",
// per line). The baseline writes the same bytes with stdio and syncs them,
// as the save does before it replaces the file ("ratio").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/files/uistubs.h"
#include "bench_pair.h"
#include "headless/headless.h"
#include <kvui/listui.h>
#include "session_reset.h"

namespace fs = std::filesystem;

namespace {

constexpr int SMALL_LINES = 1000, LINES = 100000;
constexpr int LINE_LENGTH = 99; // with its line end, 100 bytes a line: 10 MB

std::vector<std::string> make_lines() {
  std::vector<std::string> lines;
  lines.reserve(LINES);
  for (int i = 0; i < LINES; ++i) {
    std::string line = "Object " + std::to_string(i) + " ";
    line.resize(LINE_LENGTH, '.');
    lines.push_back(std::move(line));
  }
  return lines;
}

void BM_add_and_save(benchmark::State &state) {
  const std::vector<std::string> lines = make_lines();
  const std::string file = (fs::temp_directory_path() / ("kvui-bench-listing-" + std::to_string(::getpid()))).string();
  const std::string plain = file + ".plain";
  kvui_test_reset_session();
  ERROR_capture_log(true);
  HL_set_output([](const std::string &) {});
  listUIinit();
  bench::paired_growth(
      state, SMALL_LINES, LINES,
      [&](int count) {
        listUIcleanText();
        for (int i = 0; i < count; ++i)
          listUIaddLine(lines[static_cast<std::size_t>(i)].c_str());
        if (listUIsaveListing(file.c_str()) != 0)
          state.SkipWithError("the listing was not saved");
      },
      [&](int count) {
        std::FILE *out = std::fopen(plain.c_str(), "w");
        for (int i = 0; i < count; ++i) {
          std::fputs(lines[static_cast<std::size_t>(i)].c_str(), out);
          std::fputc('\n', out);
        }
        std::fflush(out);
        ::fsync(::fileno(out));
        std::fclose(out);
      });
  fs::remove(file);
  fs::remove(plain);
}

} // namespace

BENCHMARK(BM_add_and_save)->Unit(benchmark::kMillisecond)->Iterations(3);
