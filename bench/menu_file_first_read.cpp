// The first menu file a process reads, beside a read of the same file once
// the process is warm: whatever a first read pays once (tables built on
// first use, the first allocations) start-up should pay instead, so that
// "ratio" (first over warm, per line) stays near 1. Each iteration starts
// this program afresh, so that the first read really is the process's
// first; the fresh process starts the user interface as the host does, reads
// the file as the host reads it (from disk, through the exported call) and
// reports its two CPU times and the page faults each read took.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "basesvc/errors/error.h"
#include "bench_files.h"
#include "bench_pair.h"
#include "host_services.h"
#include "menu_file_text.h"
#include <kvui/ddm.h>
#include <kvui/dlg_stack.h>
#include <kvui/dss_xcb.h>
#include <kvui/git_context.h>
#include <kvui/mb.h>
#include <kvui/mt_init.h>
#include <kvui/sel.h>
#include <kvui/sm_ui.h>
#include "session_reset.h"

namespace {

constexpr const char *CHILD_FLAG = "--first-menu-file-read";
constexpr int LINES = 1000, LONG_LINES = 100000;
// The dialog area the host gives the dialog manager.
constexpr std::int16_t DIALOG_AREA_X = 0;
constexpr std::int16_t DIALOG_AREA_Y = 0;
constexpr std::uint16_t DIALOG_AREA_WIDTH = 1280;
constexpr std::uint16_t DIALOG_AREA_HEIGHT = 1024;

MB_cb_status_t nothing(int, void *, void *) { return MB_CB_CONTINUE; }

// The page faults the calling thread has taken so far.
long thread_faults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

struct read_cost_s {
  double ns = 0;
  long faults = 0;
};

// A session started as the host starts its user interface, selection,
// drops and menus (the modules' own start-up, not the host's commands),
// then one menubar read from the file.
read_cost_s read_in_fresh_session(const char *path) {
  kvui_test_reset_session();
  ERROR_capture_log(true);
  bench::register_host_services();
  STUB_register_kvui();
  STUB_register_kvui_non_batch();
  MT_init_module();
  DSS_XCB_init_interactive();
  DSS_REFRSH_init_interactive();
  smUImanage(MB_ask_main_menubar());
  DLG_manager_init(DIALOG_AREA_X, DIALOG_AREA_Y, DIALOG_AREA_WIDTH, DIALOG_AREA_HEIGHT);
  SEL_init_module();
  GIT_init_module();
  DDM_CW_init_drag_drop();
  MB_init_module();
  static const MB_action_t actions[] = {{"bench_action", nothing, nullptr, {}},
                                        {nullptr, nullptr, nullptr, {}}};
  MB_register_user_actions(actions, 2);
  MB_menubar_data_s *menubar = nullptr;
  int result = 0;
  read_cost_s cost;
  const long faults = thread_faults();
  cost.ns = bench::cpu_ns_of([&] {
    result = MB_create_menubar_from_file(path, MB_MAIN_MENUBAR, MB_OTHER_MENUBAR, 0, nullptr, &menubar);
  });
  cost.faults = thread_faults() - faults;
  if (result != 0)
    std::abort();
  return cost;
}

// In the fresh process: the first read, then a warm one.
int child(const char *path) {
  // The host opens the system log first thing, before its user interface.
  ERROR_ask_system_log();
  const read_cost_s first = read_in_fresh_session(path);
  const read_cost_s warm = read_in_fresh_session(path);
  std::printf("%f %f %ld %ld\n", first.ns, warm.ns, first.faults, warm.faults);
  return 0;
}

// Runs this program afresh on the file and reads what it reports.
bool run_child(const std::string &path, read_cost_s *first, read_cost_s *warm) {
  int out[2];
  if (pipe(out) != 0)
    return false;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execl("/proc/self/exe", "menu_file_first_read", CHILD_FLAG, path.c_str(),
          static_cast<char *>(nullptr));
    _exit(127);
  }
  close(out[1]);
  char buffer[128] = {};
  const ssize_t got = read(out[0], buffer, sizeof buffer - 1);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
         std::sscanf(buffer, "%lf %lf %ld %ld", &first->ns, &warm->ns, &first->faults,
                     &warm->faults) == 4;
}

// The menu file in a directory of its own, removed when the case ends.
struct menu_file_on_disk_s {
  std::filesystem::path directory;
  std::filesystem::path file;
  bool made = false;

  explicit menu_file_on_disk_s(const std::string &text) {
    std::string pattern = (std::filesystem::temp_directory_path() / "menu_first_read_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      return;
    directory = pattern;
    file = directory / "bench.men";
    std::ofstream out(file, std::ios::binary);
    out << text;
    made = static_cast<bool>(out.flush());
  }
  ~menu_file_on_disk_s() {
    std::error_code ignored;
    if (!directory.empty())
      std::filesystem::remove_all(directory, ignored);
  }
};

// Files of 1,000 and 100,000 lines, each first read in a fresh process
// beside its warm read there: "ratio" (first over warm) at 100,000 lines,
// "first_over_warm_1000" at 1,000, where what a first read pays once
// weighs most; "growth" is the first read's cost per line at 100,000 over
// that at 1,000.
void BM_FirstMenuFileReadOfAProcess(benchmark::State &state) {
  const std::string texts[2] = {bench::menu_file(LINES), bench::menu_file(LONG_LINES)};
  const menu_file_on_disk_s short_file(texts[0]), long_file(texts[1]);
  if (!short_file.made || !long_file.made) {
    state.SkipWithError("the menu file could not be written");
    return;
  }
  // The fresh processes' system logs go to the short file's directory and
  // are removed with it.
  const bench::scoped_tmpdir logs_here(short_file.directory);
  double first_ns[2] = {}, warm_ns[2] = {};
  double first_faults = 0;
  double warm_faults = 0;
  for (auto _ : state)
    for (int k = 0; k < 2; ++k) {
      read_cost_s first, warm;
      if (!run_child((k == 0 ? short_file : long_file).file.string(), &first, &warm)) {
        state.SkipWithError("the fresh process did not report");
        return;
      }
      first_ns[k] += first.ns;
      warm_ns[k] += warm.ns;
      if (k == 0) {
        first_faults += static_cast<double>(first.faults);
        warm_faults += static_cast<double>(warm.faults);
      }
    }
  double lines[2];
  for (int k = 0; k < 2; ++k)
    lines[k] = static_cast<double>(std::count(texts[k].begin(), texts[k].end(), '\n'));
  const double runs = static_cast<double>(state.iterations());
  bench::growth_counters(state, LINES, LONG_LINES, first_ns[0] / runs / lines[0], first_ns[1] / runs / lines[1],
                         warm_ns[0] / runs / lines[0], warm_ns[1] / runs / lines[1]);
  state.counters["first_over_warm_1000"] = warm_ns[0] > 0 ? first_ns[0] / warm_ns[0] : 0;
  // Page faults per read of the short file: a first read's extra ones are
  // the fresh memory it keeps and the code it runs for the first time.
  state.counters["first_faults"] = first_faults / runs;
  state.counters["warm_faults"] = warm_faults / runs;
}
BENCHMARK(BM_FirstMenuFileReadOfAProcess)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

// This program runs itself for each measurement, so it has its own main.
int main(int argc, char **argv) {
  if (argc > 2 && std::strcmp(argv[1], CHILD_FLAG) == 0)
    return child(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
