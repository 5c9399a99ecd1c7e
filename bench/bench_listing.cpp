// The listing window at the scale of a large assembly's information
// listing: 100,000 lines (10 MB) added, then saved with "Save As"'s save
// through the system services. The baseline writes the same bytes with
// stdio and syncs them, as the save does before it replaces the file.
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

constexpr int LINES = 100000;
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
  bench::paired(
      state, LINES,
      [&] {
        listUIcleanText();
        for (const std::string &line : lines)
          listUIaddLine(line.c_str());
        if (listUIsaveListing(file.c_str()) != 0)
          state.SkipWithError("the listing was not saved");
      },
      [&] {
        std::FILE *out = std::fopen(plain.c_str(), "w");
        for (const std::string &line : lines) {
          std::fputs(line.c_str(), out);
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
