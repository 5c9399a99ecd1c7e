// The host program at the scale a user lives at: a main menubar of 1,000
// buttons, a model of 100,000 objects, and a script of user actions (menu
// choices, state changes, clicks in the graphics window) of 10,000 and of
// 80,000 lines. Each run is a fresh kvui-host (built beside this program);
// its CPU time and peak memory come from the kernel's accounting of the
// child. Start-up is measured by a script with no actions and taken off,
// so "growth" is the cost per action of the long script over that of the
// short one, and "peak_growth" the peak memory of the long run over that
// of the short one (flat is 1 for both).
//
// Start-up costs seconds and the actions of a script some microseconds
// each, so each kind of run counts by its least CPU time over the
// iterations (other work on the machine only ever adds to it); a sum would
// leave the actions' share inside the spread of start-up.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern char **environ;

namespace {

namespace fs = std::filesystem;

constexpr int MENUS = 50;
constexpr int BUTTONS_PER_MENU = 20; // 1,000 buttons
constexpr int OBJECTS = 100000;
constexpr int FIRST_OBJECT = 1000; // above the part's and the view's tags
constexpr int SHORT_SCRIPT = 10000;
constexpr int LONG_SCRIPT = 80000;

struct run_s {
  double cpu_ns = 0;
  double peak_bytes = 0;
};

fs::path host_program() {
  char self[PATH_MAX] = {};
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  return length > 0 ? fs::path(std::string(self, static_cast<std::size_t>(length))).parent_path() / "kvui-host"
                    : fs::path("kvui-host");
}

void write_menu_file(const fs::path &path) {
  std::ofstream out(path);
  out << "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE Scale\nTOP_MENU\n";
  for (int m = 0; m < MENUS; ++m)
    out << "  CASCADE_BUTTON SCALE_M" << m << "\n  LABEL Menu " << m << "\n";
  out << "END_OF_TOP_MENU\n";
  for (int m = 0; m < MENUS; ++m) {
    out << "MENU SCALE_M" << m << "\n";
    for (int b = 0; b < BUTTONS_PER_MENU; ++b)
      out << "  BUTTON SCALE_B" << m << "_" << b << "\n  LABEL Entry " << b << "\n  ACTIONS host_new\n";
    out << "END_OF_MENU\n";
  }
}

void write_model(const fs::path &path) {
  std::ofstream out(path);
  out << "part 1\nview 1 0 0 100000 100000 work\n";
  for (int i = 1; i <= OBJECTS; ++i) {
    const int x = (i % 1000) * 100, y = (i / 1000) * 100;
    out << "object " << FIRST_OBJECT + i << " type=" << (i % 3 == 0 ? 5 : 3) << " layer=" << (i % 7 + 1) << " box=1:" << x
        << "," << y << "," << x + 50 << "," << y + 50 << "\n";
  }
}

// `actions` user actions after the model and the menubar are read.
void write_script(const fs::path &path, int actions) {
  std::ofstream out(path);
  out << "model scale.kvm\nmenubar scale.men\nmode general\n";
  for (int i = 0; i < actions; ++i) {
    switch (i % 4) {
    case 0:
      out << "menu Menu " << (i / 4) % MENUS << " > Entry " << (i / 4) % BUTTONS_PER_MENU << "\n";
      break;
    case 1:
      out << "state " << ((i / 4) % 2 == 0 ? "enter" : "exit") << " 11\n";
      break;
    case 2:
      out << "click graphics " << 100 + (i * 37) % 1000 << " " << 100 + (i * 53) % 800 << "\n";
      break;
    default:
      out << "echo step " << i << "\n";
      break;
    }
  }
  out << "quit\n";
}

// Runs the host on a script; false when it could not run or failed.
bool run_host(const fs::path &directory, const fs::path &script, run_s *run) {
  const std::string program = host_program().string();
  const std::string examples = directory.string();
  const std::string script_path = script.string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  char *argv[] = {const_cast<char *>(program.c_str()), const_cast<char *>("--examples"),
                  const_cast<char *>(examples.c_str()), const_cast<char *>(script_path.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0)
    return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return false;
  const auto ns = [](const timeval &t) { return static_cast<double>(t.tv_sec) * 1e9 + t.tv_usec * 1e3; };
  run->cpu_ns = ns(usage.ru_utime) + ns(usage.ru_stime);
  run->peak_bytes = static_cast<double>(usage.ru_maxrss) * 1024;
  return true;
}

void BM_HostScriptScale(benchmark::State &state) {
  char pattern[] = "/tmp/kvui-host-scale-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const fs::path directory = pattern;
  write_menu_file(directory / "scale.men");
  write_model(directory / "scale.kvm");
  write_script(directory / "none.kvs", 0);
  write_script(directory / "short.kvs", SHORT_SCRIPT);
  write_script(directory / "long.kvs", LONG_SCRIPT);
  run_s none, shorter, longer;
  double start_ns = HUGE_VAL, short_total_ns = HUGE_VAL, long_total_ns = HUGE_VAL;
  double short_peak = 0, long_peak = 0, start_peak = 0;
  for (auto _ : state) {
    if (!run_host(directory, directory / "none.kvs", &none) || !run_host(directory, directory / "short.kvs", &shorter) ||
        !run_host(directory, directory / "long.kvs", &longer)) {
      state.SkipWithError("kvui-host did not run the scripts");
      break;
    }
    start_ns = std::min(start_ns, none.cpu_ns);
    short_total_ns = std::min(short_total_ns, shorter.cpu_ns);
    long_total_ns = std::min(long_total_ns, longer.cpu_ns);
    start_peak = std::max(start_peak, none.peak_bytes);
    short_peak = std::max(short_peak, shorter.peak_bytes);
    long_peak = std::max(long_peak, longer.peak_bytes);
  }
  fs::remove_all(directory);
  const double short_ns = short_total_ns - start_ns;
  const double long_ns = long_total_ns - start_ns;
  state.counters["start_ms"] = start_ns / 1e6;
  state.counters["short_ns_per_action"] = short_ns / SHORT_SCRIPT;
  state.counters["long_ns_per_action"] = long_ns / LONG_SCRIPT;
  state.counters["growth"] = short_ns > 0 ? (long_ns / LONG_SCRIPT) / (short_ns / SHORT_SCRIPT) : 0;
  state.counters["start_peak_mb"] = start_peak / 1e6;
  state.counters["long_peak_mb"] = long_peak / 1e6;
  state.counters["peak_growth"] = short_peak > 0 ? long_peak / short_peak : 0;
}
BENCHMARK(BM_HostScriptScale)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
