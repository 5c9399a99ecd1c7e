// The first menu file a process reads, beside a read of the same file once
// the process is warm: whatever a first read pays once (tables built on
// first use, the first allocations) start-up should pay instead, so that
// "ratio" (first over warm, per line) stays near 1. Each iteration starts
// this program afresh, so that the first read really is the process's
// first; the fresh process reports its two CPU times on its output.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "basesvc/error.h"
#include "bench_pair.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include <kvui/mb.h>
#include "session_reset.h"

namespace {

constexpr const char *CHILD_FLAG = "--first-menu-file-read";
constexpr int LINES = 1000;

MB_cb_status_t nothing(int, void *, void *) { return MB_CB_CONTINUE; }

// A create file of about `lines` lines: menus of 20 buttons with labels,
// accelerators and actions.
std::string menu_file(int lines) {
  const int menus = std::max(1, lines / 90);
  std::string text = "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE Bench\nTOP_MENU\n";
  for (int m = 0; m < menus; ++m)
    text += "  CASCADE_BUTTON M" + std::to_string(m) + "\n  LABEL Menu " + std::to_string(m) + "\n";
  text += "END_OF_TOP_MENU\n";
  for (int m = 0; m < menus; ++m) {
    text += "MENU M" + std::to_string(m) + "\n";
    for (int b = 0; b < 20; ++b) {
      const std::string name = "B" + std::to_string(m) + "_" + std::to_string(b);
      text += "  BUTTON " + name + "\n  LABEL &" + name + "\n  ACCELERATOR Ctrl+" +
              static_cast<char>('A' + b) + "\n  ACTIONS bench_action\n";
      if (b % 5 == 4)
        text += "  SEPARATOR\n";
    }
    text += "END_OF_MENU\n";
  }
  return text;
}

// A session as the host starts one, then one menubar read from the text.
double read_in_fresh_session(const std::string &text) {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  MB_init_module();
  static const MB_action_t actions[] = {{"bench_action", nothing, nullptr, {}},
                                        {nullptr, nullptr, nullptr, {}}};
  MB_register_user_actions(actions, 2);
  MB_menubar_data_s *menubar = nullptr;
  int result = 0;
  const double ns = bench::cpu_ns_of([&] {
    result = kvui::menus::file::create_menubar_from_text("bench.men", text.c_str(), MB_MAIN_MENUBAR, &menubar);
  });
  if (result != 0)
    std::abort();
  return ns;
}

// In the fresh process: the first read, then a warm one.
int child() {
  const std::string text = menu_file(LINES);
  const double first = read_in_fresh_session(text);
  const double warm = read_in_fresh_session(text);
  std::printf("%f %f\n", first, warm);
  return 0;
}

// Runs this program afresh and reads its two times.
bool run_child(double *first, double *warm) {
  int out[2];
  if (pipe(out) != 0)
    return false;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execl("/proc/self/exe", "menu_file_first_read", CHILD_FLAG, static_cast<char *>(nullptr));
    _exit(127);
  }
  close(out[1]);
  char buffer[128] = {};
  const ssize_t got = read(out[0], buffer, sizeof buffer - 1);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return got > 0 && std::sscanf(buffer, "%lf %lf", first, warm) == 2;
}

void BM_FirstMenuFileReadOfAProcess(benchmark::State &state) {
  double first_ns = 0;
  double warm_ns = 0;
  for (auto _ : state) {
    double first = 0, warm = 0;
    if (!run_child(&first, &warm)) {
      state.SkipWithError("the fresh process did not report");
      return;
    }
    first_ns += first;
    warm_ns += warm;
  }
  const std::string text = menu_file(LINES);
  const auto lines = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
  const double runs = static_cast<double>(state.iterations());
  state.counters["first_ns_per_line"] = first_ns / runs / lines;
  state.counters["warm_ns_per_line"] = warm_ns / runs / lines;
  state.counters["ratio"] = warm_ns > 0 ? first_ns / warm_ns : 0;
}
BENCHMARK(BM_FirstMenuFileReadOfAProcess)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

// This program runs itself for each measurement, so it has its own main.
int main(int argc, char **argv) {
  if (argc > 1 && std::strcmp(argv[1], CHILD_FLAG) == 0)
    return child();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
