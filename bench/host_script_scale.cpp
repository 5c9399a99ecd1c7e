// The host program at the scale a user lives at: a main menubar of 1,000
// buttons, a model of 100,000 objects, and a script of user actions (menu
// choices, state changes, clicks in the graphics window) of 100,000 and of
// 1,000,000 lines. Each run is a fresh kvui-host (built beside this program);
// its CPU time and peak memory come from the kernel's accounting of the
// child. Start-up is measured by a script with no actions and taken off,
// so "growth" is the cost per action of the long script over that of the
// short one, and "peak_growth" the peak memory of the long run over that
// of the short one (flat is 1 for both). The plain baseline reads the same
// script in this process and does each action the plain way: a hash map
// from a menu path to its action, a table of states, a grid of the
// model's boxes for a click, a line written for an echo.
//
// Start-up costs seconds and the actions of a script some microseconds
// each, so each kind of run counts by its least CPU time over the
// iterations (other work on the machine only ever adds to it); a sum would
// leave the actions' share inside the spread of start-up. For the same
// reason the scripts are of 100,000 and 1,000,000 actions, not 1,000 and
// 100,000: start-up varies by a few tenths of a second from run to run,
// more than 10,000 actions cost, so only scripts of 100,000 and more show
// the actions' own cost (a script of a million lines is 20 MB, within the
// script reader's bound).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_pair.h"

extern char **environ;

namespace {

namespace fs = std::filesystem;

constexpr int MENUS = 50;
constexpr int BUTTONS_PER_MENU = 20; // 1,000 buttons
constexpr int OBJECTS = 100000;
constexpr int FIRST_OBJECT = 1000; // above the part's and the view's tags
constexpr int SHORT_SCRIPT = 100000;
constexpr int LONG_SCRIPT = 1000000;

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

constexpr int GRID_STEP = 100; // the model's objects stand on a grid of this pitch
constexpr int GRID_ROW = 1000;
constexpr int MODEL_PER_PIXEL = 100;
constexpr int STATE_COUNT = 64;

int object_x(int i) { return (i % GRID_ROW) * GRID_STEP; }
int object_y(int i) { return (i / GRID_ROW) * GRID_STEP; }

void write_model(const fs::path &path) {
  std::ofstream out(path);
  out << "part 1\nview 1 0 0 100000 100000 work\n";
  for (int i = 1; i <= OBJECTS; ++i) {
    const int x = object_x(i), y = object_y(i);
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

// The plain program's tables: each menu path's action, the states, and the
// objects by grid cell (one object a cell, as the model places them).
struct plain_host_s {
  std::unordered_map<std::string, std::string> actions;
  bool states[STATE_COUNT] = {};
  std::unordered_map<long, int> object_of_cell;
  std::FILE *out = nullptr;
  long done = 0;
};

plain_host_s plain_host() {
  plain_host_s host;
  for (int m = 0; m < MENUS; ++m)
    for (int b = 0; b < BUTTONS_PER_MENU; ++b)
      host.actions.emplace("Menu " + std::to_string(m) + " > Entry " + std::to_string(b), "host_new");
  for (int i = 1; i <= OBJECTS; ++i)
    host.object_of_cell.emplace(static_cast<long>(object_y(i) / GRID_STEP) * GRID_ROW + object_x(i) / GRID_STEP,
                                FIRST_OBJECT + i);
  return host;
}

// One line of the script, done the plain way.
void plain_action(plain_host_s &host, const std::string &line) {
  std::istringstream words(line);
  std::string verb;
  words >> verb;
  if (verb == "menu") {
    std::string path;
    std::getline(words >> std::ws, path);
    const auto found = host.actions.find(path);
    host.done += found != host.actions.end() && found->second == "host_new";
  } else if (verb == "state") {
    std::string how;
    int state = 0;
    words >> how >> state;
    host.states[state % STATE_COUNT] = how == "enter";
  } else if (verb == "click") {
    std::string where;
    int x = 0, y = 0;
    words >> where >> x >> y;
    const int model_x = x * MODEL_PER_PIXEL, model_y = y * MODEL_PER_PIXEL;
    const auto found =
        host.object_of_cell.find(static_cast<long>(model_y / GRID_STEP) * GRID_ROW + model_x / GRID_STEP);
    host.done += found != host.object_of_cell.end();
  } else if (verb == "echo") {
    std::fputs(line.c_str() + verb.size() + 1, host.out);
    std::fputc('\n', host.out);
  }
}

// CPU nanoseconds the plain program takes over the script's lines.
double plain_run_ns(plain_host_s &host, const fs::path &script) {
  return bench::cpu_ns_of([&] {
    std::ifstream in(script);
    std::string line;
    while (std::getline(in, line))
      plain_action(host, line);
  });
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
  plain_host_s plain = plain_host();
  plain.out = std::fopen("/dev/null", "w");
  run_s none, shorter, longer;
  double start_ns = HUGE_VAL, short_total_ns = HUGE_VAL, long_total_ns = HUGE_VAL;
  double plain_short_ns = HUGE_VAL, plain_long_ns = HUGE_VAL;
  double short_peak = 0, long_peak = 0, start_peak = 0;
  for (auto _ : state) {
    if (!run_host(directory, directory / "none.kvs", &none) || !run_host(directory, directory / "short.kvs", &shorter) ||
        !run_host(directory, directory / "long.kvs", &longer)) {
      state.SkipWithError("kvui-host did not run the scripts");
      break;
    }
    plain_short_ns = std::min(plain_short_ns, plain_run_ns(plain, directory / "short.kvs"));
    plain_long_ns = std::min(plain_long_ns, plain_run_ns(plain, directory / "long.kvs"));
    start_ns = std::min(start_ns, none.cpu_ns);
    short_total_ns = std::min(short_total_ns, shorter.cpu_ns);
    long_total_ns = std::min(long_total_ns, longer.cpu_ns);
    start_peak = std::max(start_peak, none.peak_bytes);
    short_peak = std::max(short_peak, shorter.peak_bytes);
    long_peak = std::max(long_peak, longer.peak_bytes);
  }
  fs::remove_all(directory);
  std::fclose(plain.out);
  benchmark::DoNotOptimize(plain.done);
  const double short_ns = short_total_ns - start_ns;
  const double long_ns = long_total_ns - start_ns;
  bench::growth_counters(state, SHORT_SCRIPT, LONG_SCRIPT, short_ns / SHORT_SCRIPT, long_ns / LONG_SCRIPT,
                         plain_short_ns / SHORT_SCRIPT, plain_long_ns / LONG_SCRIPT);
  state.counters["start_ms"] = start_ns / 1e6;
  state.counters["start_peak_mb"] = start_peak / 1e6;
  state.counters["long_peak_mb"] = long_peak / 1e6;
  state.counters["peak_growth"] = short_peak > 0 ? long_peak / short_peak : 0;
}
// A million actions take some twenty seconds: three iterations.
BENCHMARK(BM_HostScriptScale)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
