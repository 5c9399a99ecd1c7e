#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "basesvc_fixture.h"
#include "basesvc/errors/log_file_status.h"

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

// A child made by fork writes only its own lines: those its parent gathered
// are the parent's to write.
TEST_F(LogTest, AForkedChildDoesNotWriteItsParentsLinesAgain) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = log_of(getpid(), "fork");
  EXPECT_EXIT(
      {
        setenv("KVUI_SYSLOG", log_of(getppid(), "fork").c_str(), 1);
        ERROR_lprintf("parent\n");
        const pid_t child = fork();
        if (child == 0) {
          ERROR_lprintf("child\n");
          std::exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(read_file(path), "child\nparent\n");
  fs::remove(path);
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
  const std::string path = this_log();
  const std::string line = unique_line("quiet line");
  ERROR_lprintf("%s\n", line.c_str());
  ASSERT_FALSE(in_file(path, line)) << "lines are still gathered, not written one by one";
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

const char *signal_name(int signal) { return sigabbrev_np(signal); }

[[noreturn]] void log_then_end_by(int signal, int lines) {
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  std::signal(signal, SIG_DFL); // as a session started from a terminal has it
  setenv("KVUI_SYSLOG", log_of(getppid(), signal_name(signal)).c_str(), 1);
  for (int i = 1; i <= lines; ++i)
    ERROR_lprintf("line %d before %s\n", i, signal_name(signal));
  kill(getpid(), signal);
  std::exit(0);
}

// Lines gathered when a signal ends the process are written by its
// handler: Ctrl-C, a closed terminal, a broken pipe, the processor or
// file-size limit, a logout. Each runs in a fresh process that logs 1,000
// lines (less than a block) and sends itself the signal.
TEST_F(LogTest, EverySignalThatEndsTheProcessFindsItsLinesInTheFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr int LINES = 1000;
  for (int signal : {SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGXCPU, SIGXFSZ, SIGTERM}) {
    SCOPED_TRACE(signal_name(signal));
    const std::string path = log_of(getpid(), signal_name(signal));
    EXPECT_EXIT(log_then_end_by(signal, LINES), testing::KilledBySignal(signal), "");
    const std::string file = read_file(path);
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), LINES);
    EXPECT_NE(file.find(std::string("\nline 1000 before ") + signal_name(signal) + "\n"), std::string::npos);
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
          setenv("KVUI_SYSLOG", log_of(getppid(), e.what).c_str(), 1);
          ERROR_lprintf("parent\n");
          const pid_t child = fork();
          if (child == 0) {
            ERROR_lprintf("child before %s\n", e.what);
            e.end();
          }
          int status = 0;
          waitpid(child, &status, 0);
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
