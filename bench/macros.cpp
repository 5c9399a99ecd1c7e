// Macros at the sizes of long sessions. Playback of a 100,000-line macro
// costs per line what a 1,000-line one does, with the playback's line
// memory flat; a 1,000,000-line system log with 1% macro lines costs per
// line what a 10,000-line one does; and recording a line stays near a
// plain loop that formats the same text with snprintf, writes it with a
// buffered fprintf and hands it to the system log's writer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include "headless/headless.h"
#include "macro_header.h"
#include "session_reset.h"
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/mt_boxes.h>

namespace fs = std::filesystem;

namespace {

constexpr int SMALL_MACRO = 1000;
constexpr int LARGE_MACRO = 100000;
constexpr int SMALL_LOG = 10000;
constexpr int LARGE_LOG = 1000000;
constexpr int MACRO_LINE_EVERY = 100; // 1% of a log's lines are macro lines
constexpr int RECORDED_LINES = 100000;

std::string temp_file(const std::string &name) {
  return (fs::temp_directory_path() / ("kvui-bench-" + std::to_string(::getpid()) + "-" + name)).string();
}

std::string write_macro(int lines) {
  const std::string file = temp_file(std::to_string(lines) + ".macro");
  std::ofstream out(file);
  out << macro_header();
  for (int i = 0; i < lines; ++i)
    out << "EVENT VALUE_CHANGED -2 0, " << (i % 7) << ", 0, 0, 0! Toggle\n";
  return file;
}

std::string write_log(int lines) {
  const std::string file = temp_file(std::to_string(lines) + ".syslog");
  std::ofstream out(file);
  std::string header = macro_header();
  for (std::size_t from = 0, end; (end = header.find('\n', from)) != std::string::npos; from = end + 1)
    out << "&MACRO " << header.substr(from, end - from) << '\n';
  for (int i = 0; i < lines; ++i) {
    if (i % MACRO_LINE_EVERY == 0)
      out << "12:00:00 session &MACRO MENU, 0, HOST_TOOLS_SHELL ! HOST_MAIN Say Hello\n";
    else
      out << "12:00:00 session a line of the system log that is no macro line number " << i << '\n';
  }
  return file;
}

void start_session() {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  HL_set_output([](const std::string &) {});
}

// Plays the file as the event loop feeds it: each line peeked, then read.
// Answers the lines played; the playback's line memory at its largest.
int play(const std::string &file, std::size_t *area) {
  if (!MACRO__start_playback(file.c_str()))
    return -1;
  int played = 0;
  std::string line;
  while (MACRO__peek_line(&line, nullptr) != 0 && MACRO__read_line(&line)) {
    ++played;
    if (area != nullptr && MACRO__ask_playback_area() > *area)
      *area = MACRO__ask_playback_area();
  }
  ERROR_take_captured_log();
  return played;
}

void BM_macro_playback_growth(benchmark::State &state) {
  const std::string small = write_macro(SMALL_MACRO);
  const std::string large = write_macro(LARGE_MACRO);
  start_session();
  std::size_t small_area = 0, large_area = 0;
  bench::growth(state, SMALL_MACRO, LARGE_MACRO, [&](int lines) {
    const bool is_small = lines == SMALL_MACRO;
    if (play(is_small ? small : large, is_small ? &small_area : &large_area) != lines)
      state.SkipWithError("the macro was not played whole");
  });
  state.counters["area_small_bytes"] = static_cast<double>(small_area);
  state.counters["area_large_bytes"] = static_cast<double>(large_area);
  fs::remove(small);
  fs::remove(large);
}

void BM_syslog_playback_growth(benchmark::State &state) {
  const std::string small = write_log(SMALL_LOG);
  const std::string large = write_log(LARGE_LOG);
  start_session();
  bench::growth(state, SMALL_LOG, LARGE_LOG, [&](int lines) {
    if (play(lines == SMALL_LOG ? small : large, nullptr) != lines / MACRO_LINE_EVERY)
      state.SkipWithError("the log's macro lines were not played whole");
  });
  fs::remove(small);
  fs::remove(large);
}

constexpr const char *FORMATS[] = {
    "EVENT %s %d %d, %d, %d, %x, %x! %s",
    "MENU, %d, %s ! %s %s",
    "CURSOR_EVENT %d, %d, %d ! %s",
    "ASK_ITEM %d %d %d (%s) = \"%s\"",
};

std::string format_line(int i, char *buffer, std::size_t size) {
  switch (i % 4) {
  case 0: std::snprintf(buffer, size, FORMATS[0], "VALUE_CHANGED", -2, 0, i % 9, 0, i, 0, "Toggle"); break;
  case 1: std::snprintf(buffer, size, FORMATS[1], 0, "HOST_TOOLS_SHELL", "HOST_MAIN", "Say Hello"); break;
  case 2: std::snprintf(buffer, size, FORMATS[2], i % 640, i % 480, 1, "graphics window 0"); break;
  default: std::snprintf(buffer, size, FORMATS[3], -2, i % 9, 0, "REAL", "30.5"); break;
  }
  return buffer;
}

void BM_record_against_plain_writes(benchmark::State &state) {
  start_session();
  const std::string recorded = temp_file("recorded.macro");
  const std::string plain = temp_file("plain.macro");
  MACRO_set_file_overwrite(true);
  char buffer[512];
  bench::paired(
      state, RECORDED_LINES,
      [&] {
        if (!MACRO__start_record(recorded.c_str(), false)) {
          state.SkipWithError("the recording did not start");
          return;
        }
        for (int i = 0; i < RECORDED_LINES; ++i)
          MACRO__record_line(format_line(i, buffer, sizeof buffer).c_str());
        MACRO_abort_record();
        ERROR_take_captured_log();
      },
      [&] {
        std::FILE *out = std::fopen(plain.c_str(), "w");
        if (out == nullptr)
          return;
        for (int i = 0; i < RECORDED_LINES; ++i) {
          format_line(i, buffer, sizeof buffer);
          std::fprintf(out, "%s\n", buffer);
          ERROR_lprintf("%s %s\n", "&MACRO", buffer);
        }
        std::fclose(out);
        ERROR_take_captured_log();
      });
  fs::remove(recorded);
  fs::remove(plain);
}

} // namespace

BENCHMARK(BM_macro_playback_growth)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_syslog_playback_growth)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_record_against_plain_writes)->Unit(benchmark::kMillisecond)->Iterations(2);
