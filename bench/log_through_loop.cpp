// The system log written while the event loop runs: each step of the
// session is a user's action that logs a line, then idle work that logs a
// line on each of its passes, all through the headless loop's own passes
// (the loop takes the action, goes idle, runs the work procedure until it
// is done). Beside it the same loop whose action and idle work format the
// same lines and write them to a file of their own through a plain stdio
// stream buffered in blocks of 64 KiB, and the same loop logging nothing.
// "ratio" is the loop with its lines in the log over the loop with its
// plain lines, per line, at 100,000 lines; "line_ratio" the same with the
// loop's own cost (the loop logging nothing) taken off both: a line in the
// log against a plain buffered line.
//
// Times are the process's CPU time, not the thread's: the log may hand its
// writes to a thread of its own, and waking that thread costs the process
// too. The counters beside the ratio say how the lines reached the file:
// write(2) calls per 1,000 lines, counted by the kernel for the whole
// process (/proc/self/io), and voluntary context switches per 1,000 lines
// (a thread woken and put back to sleep shows there).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/errors/log_file_status.h"
#include "bench_pair.h"
#include "headless/headless.h"
#include "session_reset.h"
#include <kvui/evt.h>

namespace {

namespace fs = std::filesystem;

constexpr int SMALL_LINES = 1000, LARGE_LINES = 100000;
// Each step: the action's line, then one line on each idle pass.
constexpr int IDLE_PASSES = 3;
constexpr int LINES_PER_STEP = 1 + IDLE_PASSES;
constexpr std::size_t PLAIN_BLOCK_BYTES = 64 * 1024;
constexpr double PER_THOUSAND = 1000.0;
// About the length of the lines the library logs for a command.
constexpr const char *LINE_FORMAT = "session: %s of step %d, pass %d: what the session did, as its lines say it";

enum class lines_t { system_log, plain_file, none };

struct loop_run_s {
  lines_t lines = lines_t::none;
  std::FILE *plain = nullptr;
  int steps = 0;
  int step = 0;
  int idle_left = 0;
};

void write_line(const loop_run_s &run, const char *what) {
  switch (run.lines) {
  case lines_t::system_log: ERROR_lprintf(LINE_FORMAT, what, run.step, run.idle_left); break;
  case lines_t::plain_file:
    std::fprintf(run.plain, LINE_FORMAT, what, run.step, run.idle_left);
    std::fputc('\n', run.plain);
    break;
  case lines_t::none: break;
  }
}

void queue_step(loop_run_s &run);

// The idle work: a line a pass; its last pass queues the next step's
// action, or ends the loop after the last step.
bool idle_work(void *data) {
  loop_run_s &run = *static_cast<loop_run_s *>(data);
  write_line(run, "idle work");
  if (--run.idle_left > 0)
    return false;
  if (++run.step < run.steps)
    queue_step(run);
  else
    EVT_loop_set_return_value(1);
  return true;
}

// The user's action: a line, then idle work for the loop's next passes.
// Queued one at a time, so that the loop goes idle between actions as it
// does when a person works.
void queue_step(loop_run_s &run) {
  HL_queue_call(
      [&run] {
        write_line(run, "command");
        run.idle_left = IDLE_PASSES;
        EVT_add_workproc(idle_work, &run);
      },
      "a command that logs");
}

// `lines` lines (rounded down to whole steps) through a top-level loop,
// all of them in their file at the end.
void run_loop(lines_t lines, int count, std::FILE *plain) {
  loop_run_s run;
  run.lines = lines;
  run.plain = plain;
  run.steps = count / LINES_PER_STEP;
  queue_step(run);
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  if (lines == lines_t::system_log)
    ERROR_flush_log();
  else if (lines == lines_t::plain_file)
    std::fflush(plain);
}

double process_cpu_ns() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// The process's write(2) calls so far, as the kernel counts them; -1 where
// it does not say.
double write_calls() {
  std::FILE *io = std::fopen("/proc/self/io", "r");
  if (io == nullptr)
    return -1;
  char line[128];
  double calls = -1;
  while (std::fgets(line, sizeof line, io) != nullptr)
    if (std::strncmp(line, "syscw:", 6) == 0)
      calls = std::strtod(line + 6, nullptr);
  std::fclose(io);
  return calls;
}

double voluntary_switches() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_nvcsw);
}

struct measured_s {
  double ns = 0, writes = 0, switches = 0;
};

template <typename Work> measured_s measure(Work &&work) {
  const double writes = write_calls(), switches = voluntary_switches();
  const double start = process_cpu_ns();
  work();
  const double ns = process_cpu_ns() - start;
  return {ns, write_calls() - writes, voluntary_switches() - switches};
}

void BM_LogLinesThroughTheLoop(benchmark::State &state) {
  kvui_test_reset_session();
  HL_set_output([](const std::string &) {});
  ERROR_capture_log(false);
  const std::string log = ERROR_ask_system_log();
  // Beside the log, so that both files are written to one file system.
  const std::string plain_name =
      (fs::path(log).parent_path() / ("kvui-bench-" + std::to_string(::getpid()) + "-plain.log")).string();
  std::FILE *plain = std::fopen(plain_name.c_str(), "a");
  if (plain == nullptr) {
    state.SkipWithError("the plain file could not be opened");
    return;
  }
  // The stream's own block: given no buffer, the C library keeps its
  // default size, whatever size is asked.
  std::vector<char> block(PLAIN_BLOCK_BYTES);
  std::setvbuf(plain, block.data(), _IOFBF, block.size());
  // Each run starts with both files empty and nothing gathered.
  const auto emptied = [&] {
    ERROR_ask_system_log();
    if (::truncate(log.c_str(), 0) != 0 || ::ftruncate(::fileno(plain), 0) != 0)
      state.SkipWithError("the files could not be emptied");
  };
  const int sizes[2] = {SMALL_LINES, LARGE_LINES};
  measured_s library[2], baseline[2], loop_alone[2];
  const auto add = [](measured_s &sum, const measured_s &one) {
    sum.ns += one.ns;
    sum.writes += one.writes;
    sum.switches += one.switches;
  };
  const auto size_run = [&](int k, bool timed) {
    const int lines = sizes[k];
    emptied();
    const measured_s logged = measure([&] { run_loop(lines_t::system_log, lines, plain); });
    emptied();
    const measured_s written = measure([&] { run_loop(lines_t::plain_file, lines, plain); });
    const measured_s alone = measure([&] { run_loop(lines_t::none, lines, plain); });
    if (!timed)
      return;
    add(library[k], logged);
    add(baseline[k], written);
    add(loop_alone[k], alone);
  };
  size_run(0, false);
  size_run(1, false);
  for (auto _ : state) {
    size_run(0, true);
    size_run(1, true);
  }
  emptied();
  std::fclose(plain);
  fs::remove(plain_name);
  const double runs = static_cast<double>(state.iterations());
  const auto per_line = [&](double total, int k) {
    return total / (runs * (sizes[k] / LINES_PER_STEP * LINES_PER_STEP));
  };
  bench::growth_counters(state, SMALL_LINES, LARGE_LINES, per_line(library[0].ns, 0), per_line(library[1].ns, 1),
                         per_line(baseline[0].ns, 0), per_line(baseline[1].ns, 1));
  // The loop's own share of each line, and what the lines cost beyond it.
  const double loop_ns = per_line(loop_alone[1].ns, 1);
  state.counters["loop_ns_per_line"] = loop_ns;
  const double plain_line_ns = per_line(baseline[1].ns, 1) - loop_ns;
  state.counters["line_ratio"] = plain_line_ns > 0 ? (per_line(library[1].ns, 1) - loop_ns) / plain_line_ns : 0;
  if (write_calls() >= 0) {
    state.counters["writes_per_1000_lines"] = per_line(library[1].writes, 1) * PER_THOUSAND;
    state.counters["baseline_writes_per_1000_lines"] = per_line(baseline[1].writes, 1) * PER_THOUSAND;
  }
  state.counters["switches_per_1000_lines"] = per_line(library[1].switches, 1) * PER_THOUSAND;
  state.counters["baseline_switches_per_1000_lines"] = per_line(baseline[1].switches, 1) * PER_THOUSAND;
}
BENCHMARK(BM_LogLinesThroughTheLoop)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
