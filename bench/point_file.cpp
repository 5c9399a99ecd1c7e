// Point files at the size of a scanned surface: 1,000,000 points read into
// a working array. Per line the large file costs what a 1,000-line file
// does ("growth"), and the reader stays near a plain loop that reads the
// same lines and converts them with std::from_chars ("ratio").
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "basesvc/errors/error.h"
#include "basesvc/files/wf.h"
#include "bench_pair.h"
#include "headless/headless.h"
#include "headless/headless_files.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "session_reset.h"
#include <kvui/mt.h>
#include <kvui/pt_file.h>

namespace fs = std::filesystem;

namespace {

constexpr int SMALL_FILE = 1000;
constexpr int LARGE_FILE = 1000000;

std::string write_points(int lines) {
  const std::string file = (fs::temp_directory_path() / ("kvui-bench-points-" + std::to_string(::getpid()) +
                                                          "-" + std::to_string(lines) + ".pts"))
                               .string();
  std::ofstream out(file);
  out << "# points of a scanned surface\n";
  for (int i = 0; i < lines; ++i)
    out << i * 0.5 << ' ' << (i % 997) * 0.25 << ' ' << (i % 13) * 1.125 << '\n';
  return file;
}

void start_session() {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  HL_set_output([](const std::string &) {});
  MT__set_ui_up(true);
}

// The user chooses the file in absolute coordinates; the command reads it.
int read_file(const std::string &file, int array) {
  HL_queue_file_box_choose("Input Coordinates", "Absolute");
  HL_queue_type_name(file);
  HL_queue_accept();
  int count = 0;
  if (PT_FILE_get_pts(true, array, true, &count) != PT_FILE_READ)
    return -1;
  ERROR_take_captured_log();
  return count;
}

// The same lines read and converted plainly: three numbers a line.
int plain_read(const std::string &file, double *sum) {
  std::ifstream in(file);
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    const char *p = line.data();
    const char *end = p + line.size();
    for (int k = 0; k < 3; ++k) {
      double value = 0;
      while (p < end && *p == ' ')
        ++p;
      p = std::from_chars(p, end, value).ptr;
      *sum += value;
    }
    ++count;
  }
  return count;
}

void BM_point_file(benchmark::State &state) {
  const std::string small = write_points(SMALL_FILE);
  const std::string large = write_points(LARGE_FILE);
  start_session();
  const int array = WF_create_array("points");
  double sum = 0;
  bench::paired_growth(
      state, SMALL_FILE, LARGE_FILE,
      [&](int lines) {
        if (read_file(lines == SMALL_FILE ? small : large, array) != lines)
          state.SkipWithError("the file was not read whole");
      },
      [&](int lines) {
        if (plain_read(lines == SMALL_FILE ? small : large, &sum) != lines)
          state.SkipWithError("the plain loop missed lines");
      });
  benchmark::DoNotOptimize(sum);
  fs::remove(small);
  fs::remove(large);
}

} // namespace

BENCHMARK(BM_point_file)->Unit(benchmark::kMillisecond)->Iterations(2);
