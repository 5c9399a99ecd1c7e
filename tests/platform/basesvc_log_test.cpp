#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sstream>
#include <thread>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "basesvc_fixture.h"
#include "basesvc/errors/log_file_status.h"
#include "log_writes.h"

using LogTest = BasesvcTest;

TEST_F(LogTest, CaptureKeepsLinesUntilTaken) {
  ERROR_lprintf("====Empty Dialog Timer ====\n");
  ERROR_lprintf("%6.3f %6.3f %s\n", 0.5, 1.25, "Dialog Display Cleanup");
  EXPECT_EQ(ERROR_take_captured_log(),
            "====Empty Dialog Timer ====\n 0.500  1.250 Dialog Display Cleanup\n");
  EXPECT_EQ(ERROR_take_captured_log(), "");

  ERROR_capture_log(false);
  ERROR_lprintf("not kept\n");
  ERROR_capture_log(true);
  EXPECT_EQ(ERROR_take_captured_log(), "");

  ERROR_lprintf("forgotten\n");
  ERROR__reset_for_tests();
  EXPECT_EQ(ERROR_take_captured_log(), "");
}

TEST_F(LogTest, EveryLineIsInTheFileOnceTheLogIsAskedFor) {
  std::string marker = "log line of process " + std::to_string(getpid()) + " at " +
                       std::to_string(reinterpret_cast<std::uintptr_t>(&marker));
  ERROR_lprintf("%s\n", marker.c_str());
  ERROR_note("%s (a note)", marker.c_str());
  std::string file = read_file(ERROR_ask_system_log());
  EXPECT_NE(file.find(marker + "\n"), std::string::npos);
  EXPECT_NE(file.find(marker + " (a note)\n"), std::string::npos) << "a note ends its line";
}

TEST_F(LogTest, TraceGoesToTheLogAndStandardOutput) {
  testing::internal::CaptureStdout();
  ERROR_trace("evt_procs: %d callbacks\n", 3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "evt_procs: 3 callbacks\n");
  EXPECT_EQ(log(), "evt_procs: 3 callbacks\n");
}

// Without KVUI_SYSLOG the log is a new file in the temporary directory. The
// log file is chosen once per process, so these run in a fresh one, which
// runs the test from its start (with a test directory of its own).
TEST_F(LogTest, WithoutKvuiSyslogTheLogIsAFreshTemporaryFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string tmp = dir_.string();
  EXPECT_EXIT(
      {
        unsetenv("KVUI_SYSLOG");
        setenv("TMPDIR", tmp.c_str(), 1);
        ERROR_lprintf("first line\n");
        std::string path = ERROR_ask_system_log();
        bool named = path.rfind(tmp + "/kvui-syslog-", 0) == 0;
        bool written = read_file(path) == "first line\n";
        std::fprintf(stderr, "log at %s\n", path.c_str());
        fs::remove_all(tmp); // this process's own test directory
        std::exit(named && written ? 0 : 1);
      },
      testing::ExitedWithCode(0), "log at .*kvui-syslog-");
}

TEST_F(LogTest, AnUnusableKvuiSyslogIsReportedAndTheLogGoesElsewhere) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string tmp = dir_.string();
  EXPECT_EXIT(
      {
        setenv("KVUI_SYSLOG", "/dev/null/not-a-directory/syslog", 1);
        setenv("TMPDIR", tmp.c_str(), 1);
        ERROR_lprintf("kept anyway\n");
        std::string text = read_file(ERROR_ask_system_log());
        fs::remove_all(tmp); // this process's own test directory
        std::exit(text.find("kept anyway\n") != std::string::npos ? 0 : 1);
      },
      testing::ExitedWithCode(0),
      "KVUI_SYSLOG file \"/dev/null/not-a-directory/syslog\" cannot be opened .* the system "
      "log is \".*kvui-syslog-");
}

// Only a regular file (or a new one) becomes the log; a pipe or a directory
// is refused at once (a pipe would block the start for ever), and so is the
// registry file, which the log would corrupt.
TEST_F(LogTest, KvuiSyslogNamingAnythingButALogFileIsRefusedWithoutWaiting) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A death test runs the test again in a new process, with a directory of
  // its own: the patterns name the files by what follows it.
  const std::string tmp = dir_.string();
  struct Case {
    const char *what;
    std::string path;
    const char *shown;
    const char *why;
  } cases[] = {
      // No reader on the pipe: the open fails at once instead of waiting.
      {"pipe", tmp + "/pipe", ".*/pipe", "(No such device or address|it is not a regular file)"},
      {"directory", tmp, "[^\"]*", "Is a directory"},
      {"device", "/dev/full", "/dev/full", "it is not a regular file"},
      {"registry", registry_file_.string(), ".*/registry.reg", "it is the registry file"},
  };
  ASSERT_EQ(mkfifo(cases[0].path.c_str(), 0600), 0);
  write_file(registry_file_, "KVUI registry 1\nKVUI registry end\n");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          alarm(10); // a blocked open fails the test instead of hanging it
          setenv("KVUI_SYSLOG", c.path.c_str(), 1);
          setenv("TMPDIR", tmp.c_str(), 1);
          ERROR_lprintf("kept anyway\n");
          const bool kept = read_file(ERROR_ask_system_log()).find("kept anyway\n") != std::string::npos;
          std::exit(kept && ERROR_ask_system_log() != c.path ? 0 : 1);
        },
        testing::ExitedWithCode(0),
        std::string("KVUI_SYSLOG file \"") + c.shown + "\" cannot be opened \\(" + c.why +
            "\\); the system log is \".*kvui-syslog-");
  }
  EXPECT_EQ(read_file(registry_file_), "KVUI registry 1\nKVUI registry end\n");
}

TEST_F(LogTest, EveryLineEndsWithItsNewlineAndControlBytesAreEscaped) {
  ERROR_lprintf("no newline given");
  ERROR_lprintf("%s", "");
  ERROR_lprintf("two\nlines");
  ERROR_lprintf("user typed \"%s\"\n", "\x1b[2J\r\a\x7f\tend");
  EXPECT_EQ(log(), "no newline given\n\ntwo\nlines\nuser typed \"\\x1b[2J\\x0d\\x07\\x7f\tend\"\n");
  testing::internal::CaptureStdout();
  ERROR_trace("trace \x1b]0;title\x07");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "trace \\x1b]0;title\\x07\n");
}

TEST_F(LogTest, ALogThatCannotBeWrittenIsReportedOnceOnStandardError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = (dir_ / "small.log").string();
  // Files may not grow past 4 KiB: writes to the log fail as on a full disk.
  const rlimit limit{4096, 4096};
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        setenv("KVUI_SYSLOG", path.c_str(), 1);
        ERROR_lprintf("%s\n", std::string(5000, 'x').c_str());
        ERROR_lprintf("lost too\n");
        ERROR_flush_log();
        std::fprintf(stderr, "end of run\n");
        std::exit(0);
      },
      testing::ExitedWithCode(0),
      "^The system log \".*/small.log\" cannot be written \\(File too large\\); its lines are "
      "lost\nend of run");
}

// A death test runs in a fresh process (its log is chosen once per
// process), which runs the test again from its start with a directory of
// its own: the file it writes is named by the process that waits for it.
std::string log_of(pid_t waiting, const char *what) {
  return (fs::temp_directory_path() / ("kvui-log-test-" + std::to_string(waiting) + "-" + what + ".log")).string();
}

// Lines are gathered and written in blocks; whatever way the process ends,
// what it gathered reaches the file: at its exit, at an abort, at a fault
// and at a signal that ends it.
TEST_F(LogTest, GatheredLinesReachTheFileHoweverTheProcessEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char *what;
    void (*end)();
  } ends[] = {
      {"exit", [] { std::exit(0); }},
      {"abort", [] { std::abort(); }},
      {"fault", [] { *static_cast<volatile int *>(nullptr) = 1; }},
      {"terminate", [] { std::raise(SIGTERM); }},
  };
  for (const auto &e : ends) {
    SCOPED_TRACE(e.what);
    const std::string path = log_of(getpid(), e.what);
    EXPECT_EXIT(
        {
          std::signal(SIGSEGV, SIG_DFL); // as a session without a sanitizer has it
          setenv("KVUI_SYSLOG", log_of(getppid(), e.what).c_str(), 1);
          ERROR_lprintf("first of %s\n", e.what);
          ERROR_note("last of %s", e.what);
          e.end();
          std::exit(0);
        },
        [](int) { return true; }, "");
    EXPECT_EQ(read_file(path), std::string("first of ") + e.what + "\nlast of " + e.what + "\n");
    fs::remove(path);
  }
}

// In a death test's child: the session logs "parent" to `log`, forks a
// child that logs `child_line` and ends by `child_end`, waits for it (so
// that the file is whole when the test reads it) and gives its status.
int parent_and_child(const std::string &log, const std::string &child_line, void (*child_end)()) {
  setenv("KVUI_SYSLOG", log.c_str(), 1);
  ERROR_lprintf("parent\n");
  const pid_t child = fork();
  if (child == 0) {
    ERROR_lprintf("%s\n", child_line.c_str());
    child_end();
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// A fork: the lines the parent gathered are written before it, once, so
// that a parent that leaves by _exit right after (a daemon's start) loses
// none; the child starts empty and writes only its own.
TEST_F(LogTest, AForkWritesTheParentsLinesOnceHoweverTheParentLeaves) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char *what;
    void (*leave)();
  } ends[] = {
      {"exit", [] { std::exit(0); }},
      {"_exit", [] { _exit(0); }},
  };
  for (const auto &e : ends) {
    SCOPED_TRACE(e.what);
    const std::string path = log_of(getpid(), e.what);
    EXPECT_EXIT(
        {
          parent_and_child(log_of(getppid(), e.what), "child", [] { std::exit(0); });
          e.leave();
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_file(path), "parent\nchild\n");
    fs::remove(path);
  }
}

// Lines of the running session reach the file without waiting for its
// end. The log file of this process, just written (a line is gathered and
// the file made whole), so that the next lines are gathered again.
std::string this_log() {
  ERROR_lprintf("the log is read\n");
  return ERROR_ask_system_log();
}

bool in_file(const std::string &path, const std::string &line) {
  return read_file(path).find(line + "\n") != std::string::npos;
}

std::string unique_line(const char *what) {
  static int count = 0;
  return std::string(what) + " of process " + std::to_string(getpid()) + " number " + std::to_string(++count);
}

// Nothing more comes, yet the line is in the file within about a second:
// someone reading the log (or a process killed outright) loses at most
// the last second.
TEST_F(LogTest, AGatheredLineReachesTheFileWithinASecondWithoutAnotherLine) {
  const log_writes_s writes;
  const std::string path = this_log();
  const std::string line = unique_line("quiet line");
  const std::size_t before = writes.count();
  ERROR_lprintf("%s\n", line.c_str());
  ASSERT_FALSE(writes.wrote_before_a_second_passed(before, log_clock_ms()))
      << "lines are still gathered, not written one by one";
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!in_file(path, line) && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(in_file(path, line));
}

// A report of an error may be the last thing the process says: it is in
// the file at once, with every line before it.
TEST_F(LogTest, AnErrorReportIsInTheFileAtOnce) {
  const struct {
    const char *what;
    void (*report)(const char *text);
  } reports[] = {
      {"internal error", [](const char *text) { ERROR_internal(text); }},
      {"failed assertion", [](const char *text) { ERROR_assertion_failed("here.cpp", 7, text); }},
  };
  const std::string path = this_log();
  for (const auto &r : reports) {
    SCOPED_TRACE(r.what);
    const std::string before = unique_line("line before the report");
    const std::string report = unique_line(r.what);
    ERROR_lprintf("%s\n", before.c_str());
    r.report(report.c_str());
    const std::string file = read_file(path);
    EXPECT_NE(file.find(before + "\n"), std::string::npos);
    EXPECT_NE(file.find(report), std::string::npos);
  }
}

std::string signal_name(int signal) {
  if (signal >= SIGRTMIN && signal <= SIGRTMAX)
    return "RTMIN+" + std::to_string(signal - SIGRTMIN);
  return sigabbrev_np(signal);
}

[[noreturn]] void log_then_end_by(int signal, int lines) {
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  std::signal(signal, SIG_DFL); // as a session started from a terminal has it
  const std::string name = signal_name(signal);
  setenv("KVUI_SYSLOG", log_of(getppid(), name.c_str()).c_str(), 1);
  for (int i = 1; i <= lines; ++i)
    ERROR_lprintf("line %d before %s\n", i, name.c_str());
  kill(getpid(), signal);
  std::exit(0);
}

// Lines gathered when a signal ends the process are written by its
// handler, for every signal whose default action ends the process: Ctrl-C,
// a closed terminal, a broken pipe, the processor or file-size limit, a
// logout, `kill -USR1`, a forgotten alarm, a profiling timer, a sandbox's
// SIGSYS, the real-time signals, and the faults sent by kill. Each runs in
// a fresh process that logs 1,000 lines (less than a block) and sends
// itself the signal.
TEST_F(LogTest, EverySignalThatEndsTheProcessFindsItsLinesInTheFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr int LINES = 1000;
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE,
                              SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM,   SIGSTKFLT, SIGXCPU,
                              SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR,  SIGSYS};
  for (int signal : {SIGRTMIN, SIGRTMIN + 1, SIGRTMAX})
    signals.push_back(signal);
  for (int signal : signals) {
    const std::string name = signal_name(signal);
    SCOPED_TRACE(name);
    const std::string path = log_of(getpid(), name.c_str());
    EXPECT_EXIT(log_then_end_by(signal, LINES), testing::KilledBySignal(signal), "");
    const std::string file = read_file(path);
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), LINES);
    EXPECT_NE(file.find("\nline 1000 before " + name + "\n"), std::string::npos);
    fs::remove(path);
  }
}

// An object whose destructor logs runs after the exit writer when it was
// made before the log was opened; armed only in the process that tests it.
struct logs_at_exit_s {
  bool armed = false;
  ~logs_at_exit_s() {
    if (armed)
      ERROR_lprintf("from a static destructor\n");
  }
} g_logs_at_exit;

TEST_F(LogTest, ALineAStaticDestructorLogsAtExitReachesTheFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = log_of(getpid(), "static");
  EXPECT_EXIT(
      {
        setenv("KVUI_SYSLOG", log_of(getppid(), "static").c_str(), 1);
        ERROR_lprintf("first\n");
        g_logs_at_exit.armed = true;
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(read_file(path), "first\nfrom a static destructor\n");
  fs::remove(path);
}

// A forked child may end without running its exit writer (_exit, or exec
// of another program): its lines are in the file all the same.
TEST_F(LogTest, AForkedChildsLinesReachTheFileHoweverItEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char *what;
    void (*end)();
  } ends[] = {
      {"_exit", [] { _exit(0); }},
      {"exec", [] {
         execl("/bin/true", "true", static_cast<char *>(nullptr));
         _exit(3);
       }},
  };
  for (const auto &e : ends) {
    SCOPED_TRACE(e.what);
    const std::string path = log_of(getpid(), e.what);
    EXPECT_EXIT(
        {
          const int status =
              parent_and_child(log_of(getppid(), e.what), std::string("child before ") + e.what, e.end);
          std::exit(WIFEXITED(status) ? WEXITSTATUS(status) : 4);
        },
        testing::ExitedWithCode(0), "");
    // Each line once, in whichever order they reached the file.
    const std::string file = read_file(path);
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2) << file;
    EXPECT_NE(file.find(std::string("child before ") + e.what + "\n"), std::string::npos) << file;
    EXPECT_NE(file.find("parent\n"), std::string::npos) << file;
    fs::remove(path);
  }
}

// ---- Threads and signals ----

constexpr int LINE_PADDING = 60; // long lines fill blocks often

std::string numbered_line(int thread, long number) {
  return "thread " + std::to_string(thread) + " line " + std::to_string(number) + " " +
         std::string(LINE_PADDING, 'x');
}

void log_numbered_line(int thread, long number) { ERROR_lprintf("%s\n", numbered_line(thread, number).c_str()); }

// What is wrong with the numbered lines of `threads` threads in a log, or
// "": every line whole, each thread's lines from its first on, once each
// and in order, all `lines` of them when given (else up to wherever the
// process ended). Other whole lines are left alone.
std::string fault_in_numbered_lines(const std::string &file, int threads, long lines = -1) {
  if (!file.empty() && file.back() != '\n')
    return "the last line is cut: " + file.substr(file.rfind('\n') + 1);
  std::vector<long> next(static_cast<std::size_t>(threads), 1);
  std::istringstream in(file);
  for (std::string line; std::getline(in, line);) {
    int thread = -1;
    long number = 0;
    if (std::sscanf(line.c_str(), "thread %d line %ld", &thread, &number) != 2)
      continue;
    if (thread < 0 || thread >= threads || line != numbered_line(thread, number))
      return "a broken line: " + line;
    long &expected = next[static_cast<std::size_t>(thread)];
    if (number != expected)
      return "thread " + std::to_string(thread) + ": line " + std::to_string(number) + " where line " +
             std::to_string(expected) + " belongs";
    ++expected;
  }
  for (int thread = 0; thread < threads && lines >= 0; ++thread)
    if (next[static_cast<std::size_t>(thread)] != lines + 1)
      return "thread " + std::to_string(thread) + " has " + std::to_string(next[static_cast<std::size_t>(thread)] - 1) +
             " lines";
  return "";
}

void nap_us(long us) {
  const timespec pause{us / 1000000, (us % 1000000) * 1000};
  nanosleep(&pause, nullptr);
}

// A host with a handler of its own for a signal that comes often (the
// process goes on): the library leaves it to the host, and every line of
// every thread reaches the file once, whole and in order, whichever thread
// the signals land on. A nap at each write of the log holds the file longer
// than a write would, so that a signal lands while one is under way.
constexpr int STORM_THREADS = 3;
constexpr long STORM_LINES = 50000;
std::atomic<long> g_host_signals{0};
void host_counts(int) { g_host_signals.fetch_add(1); }
void nap_at_each_write(const char *where) {
  if (std::string_view(where) == "system log: a write returned")
    nap_us(200);
}

[[noreturn]] void log_from_threads_among_host_signals() {
  struct sigaction host {};
  host.sa_handler = host_counts;
  host.sa_flags = SA_RESTART;
  sigemptyset(&host.sa_mask);
  sigaction(SIGINT, &host, nullptr);
  setenv("KVUI_SYSLOG", log_of(getppid(), "storm").c_str(), 1);
  ERROR_lprintf("the session starts\n");
  BASE__set_race_point_for_tests(nap_at_each_write);
  std::atomic<int> running{STORM_THREADS};
  std::vector<std::thread> threads;
  for (int thread = 0; thread < STORM_THREADS; ++thread)
    threads.emplace_back([thread, &running] {
      for (long number = 1; number <= STORM_LINES; ++number)
        log_numbered_line(thread, number);
      --running;
    });
  std::vector<pthread_t> loggers;
  for (std::thread &thread : threads)
    loggers.push_back(thread.native_handle());
  std::thread sender([&] {
    while (running > 0) {
      for (pthread_t logger : loggers)
        pthread_kill(logger, SIGINT);
      nap_us(50);
    }
  });
  sender.join(); // before the loggers are joined: a joined thread cannot be sent a signal
  for (std::thread &thread : threads)
    thread.join();
  std::exit(g_host_signals > 0 ? 0 : 5);
}

TEST_F(LogTest, SignalsTheHostHandlesLeaveEveryLineOfEveryThreadInTheFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = log_of(getpid(), "storm");
  EXPECT_EXIT(log_from_threads_among_host_signals(), testing::ExitedWithCode(0), "");
  EXPECT_EQ(fault_in_numbered_lines(read_file(path), STORM_THREADS, STORM_LINES), "");
  fs::remove(path);
}

// A signal ends the process while eight threads log: each thread's lines
// are in the file from its first up to some line, whole, once each; the
// lines after are lost with the process, never some in the middle. The
// ending work's write is made slow (threads that need the file meanwhile
// wait for the end) and the process lingers after it (nothing may reach
// the file then).
constexpr int ENDING_THREADS = 8;
constexpr long LINES_BEFORE_THE_SIGNAL = 2000; // each thread's, several blocks in all
std::atomic<pid_t> g_ending_thread{0};
void slow_ending(const char *where) {
  const std::string_view point = where;
  if (point == "ending work begins")
    g_ending_thread = gettid();
  else if (point == "system log: a write returned" && gettid() == g_ending_thread)
    nap_us(20 * 1000);
  else if (point == "ending work done")
    nap_us(50 * 1000);
}

[[noreturn]] void log_from_threads_until_a_signal() {
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  std::signal(SIGTERM, SIG_DFL);
  alarm(60); // a process that does not end fails the test instead of hanging it
  setenv("KVUI_SYSLOG", log_of(getppid(), "threads").c_str(), 1);
  BASE__set_race_point_for_tests(slow_ending);
  static std::atomic<long> logged[ENDING_THREADS] = {};
  for (int thread = 0; thread < ENDING_THREADS; ++thread)
    std::thread([thread] {
      for (long number = 1;; ++number) {
        log_numbered_line(thread, number);
        logged[thread] = number;
      }
    }).detach();
  const auto fewest = [] {
    long least = LINES_BEFORE_THE_SIGNAL;
    for (const std::atomic<long> &count : logged)
      least = std::min(least, count.load());
    return least;
  };
  while (fewest() < LINES_BEFORE_THE_SIGNAL)
    nap_us(1000);
  kill(getpid(), SIGTERM);
  for (;;)
    pause();
}

TEST_F(LogTest, ASignalWhileThreadsLogLeavesEachThreadsLinesWholeOnceAndInOrder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = log_of(getpid(), "threads");
  EXPECT_EXIT(log_from_threads_until_a_signal(), testing::KilledBySignal(SIGTERM), "");
  const std::string file = read_file(path);
  EXPECT_EQ(fault_in_numbered_lines(file, ENDING_THREADS), "");
  EXPECT_GE(std::count(file.begin(), file.end(), '\n'), ENDING_THREADS * LINES_BEFORE_THE_SIGNAL);
  fs::remove(path);
}

// The disk stalls under a block being written (its bytes reached the file,
// the write has not returned): a signal that ends the process does not wait
// for it, and no line is written twice. The stall lasts far longer than the
// ending work waits; had the process lived to its end, the stalled thread
// leaves a mark.
constexpr long STALL_SECONDS = 10;
constexpr int LINES_BEFORE_THE_STALL = 100;
std::atomic<pid_t> g_staller{0};
std::atomic<bool> g_stalled{false};
char g_stall_over[256];
void stall_one_write(const char *where) {
  if (std::string_view(where) != "system log: a write returned" || gettid() != g_staller || g_stalled.exchange(true))
    return;
  nap_us(STALL_SECONDS * 1000 * 1000);
  close(open(g_stall_over, O_WRONLY | O_CREAT, 0600));
}

[[noreturn]] void stall_a_write_then_end() {
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  std::signal(SIGTERM, SIG_DFL);
  std::snprintf(g_stall_over, sizeof g_stall_over, "%s", log_of(getppid(), "stall-over").c_str());
  setenv("KVUI_SYSLOG", log_of(getppid(), "stall").c_str(), 1);
  for (int i = 1; i <= LINES_BEFORE_THE_STALL; ++i)
    ERROR_lprintf("line %d before the stall\n", i);
  BASE__set_race_point_for_tests(stall_one_write);
  std::thread([] {
    g_staller = gettid();
    ERROR_flush_log();
  }).detach();
  while (!g_stalled)
    nap_us(1000);
  kill(getpid(), SIGTERM);
  for (;;)
    pause();
}

TEST_F(LogTest, ASignalDuringAStalledWriteEndsTheProcessAndWritesNoLineTwice) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = log_of(getpid(), "stall");
  const std::string over = log_of(getpid(), "stall-over");
  EXPECT_EXIT(stall_a_write_then_end(), testing::KilledBySignal(SIGTERM), "");
  const std::string file = read_file(path);
  for (int i = 1; i <= LINES_BEFORE_THE_STALL; ++i) {
    const std::string line = "line " + std::to_string(i) + " before the stall\n";
    const std::size_t at = file.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    EXPECT_EQ(file.find(line, at + 1), std::string::npos) << "twice: " << line;
  }
  EXPECT_FALSE(fs::exists(over)) << "the process waited for the stalled write";
  fs::remove(path);
  fs::remove(over);
}
