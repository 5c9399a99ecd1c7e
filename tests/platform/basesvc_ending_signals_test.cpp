// The signals that end the process, in a process whose host has signal
// handlers of its own: the host's dispositions keep their meaning, the
// library's ending work runs once, and a host that handles a signal itself
// does that work with SYS_end_at_signal. Each case runs in a fresh process
// (a death test in the "threadsafe" style runs the test again from its
// start), where the host's handlers are set before or after the library
// takes its signals; the files it writes are named by the process that
// waits for it.
#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <pthread.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "basesvc_fixture.h"
#include "basesvc/session/race_points.h"
#include "basesvc/session/sys.h"

namespace ending_signals_test {

std::string file_for(pid_t waiting, const char *what) {
  return (fs::temp_directory_path() / ("kvui-ending-test-" + std::to_string(waiting) + "-" + what)).string();
}

constexpr const char *SESSION_LINES = "first line of the session\nlast line of the session\n";

// The library's part: lines logged to a file the test reads, which has the
// library take the signals still at their default then.
void log_session_lines(const char *what) {
  setenv("KVUI_SYSLOG", file_for(getppid(), what).c_str(), 1);
  ERROR_lprintf("first line of the session\n");
  ERROR_lprintf("last line of the session\n");
}

void say(const char *text) { (void)!write(STDERR_FILENO, text, std::strlen(text)); }

void nap_ms(long ms) {
  const timespec pause{ms / 1000, (ms % 1000) * 1000 * 1000};
  nanosleep(&pause, nullptr);
}

void no_core_files() {
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
}

struct sigaction host_action(void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  return action;
}

// "Press Ctrl-C again to quit": the handler runs once, the second Ctrl-C
// ends the process.
void say_once(int) { say("host handler ran\n"); }
[[noreturn]] void one_shot_ctrl_c() {
  const struct sigaction host = host_action(say_once, SA_RESETHAND);
  sigaction(SIGINT, &host, nullptr);
  log_session_lines("one-shot");
  raise(SIGINT);
  raise(SIGINT);
  std::exit(0);
}

// A command cancelled by Ctrl-C: the handler leaves by longjmp, so the
// mask stays the handler's (the host's own signal blocked, nothing else),
// and a logout's SIGTERM still ends the session with its lines.
sigjmp_buf g_command;
void cancel_command(int) { siglongjmp(g_command, 1); }
[[noreturn]] void cancel_by_longjmp() {
  const struct sigaction host = host_action(cancel_command, 0);
  sigaction(SIGINT, &host, nullptr);
  log_session_lines("longjmp");
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, nullptr, &before);
  if (sigsetjmp(g_command, 0) == 0) {
    raise(SIGINT);
    std::_Exit(2);
  }
  sigset_t after;
  pthread_sigmask(SIG_BLOCK, nullptr, &after);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal != SIGINT && sigismember(&after, signal) == 1 && sigismember(&before, signal) != 1) {
      std::fprintf(stderr, "signal %d is blocked\n", signal);
      std::_Exit(3);
    }
  }
  raise(SIGTERM);
  std::_Exit(4);
}

// A host that probes memory and recovers from the fault: each fault reaches
// its handler with its own code, and the handler stays.
sigjmp_buf g_probe;
volatile sig_atomic_t g_codes[3] = {};
volatile sig_atomic_t g_faults = 0;
void recover(int, siginfo_t *info, void *) {
  const int fault = g_faults;
  if (fault < 3) {
    g_codes[fault] = info->si_code;
    g_faults = fault + 1;
  }
  siglongjmp(g_probe, 1);
}
// The host's own probes, which no sanitizer looks at first.
__attribute__((no_sanitize("address", "undefined"))) void load_from(void *address) {
  (void)*static_cast<volatile char *>(address);
}
__attribute__((no_sanitize("address", "undefined"))) void store_to(void *address) {
  *static_cast<volatile char *>(address) = 1;
}
void probe(void (*touch)(void *), void *address) {
  if (sigsetjmp(g_probe, 1) == 0)
    touch(address);
}
[[noreturn]] void recover_from_faults() {
  struct sigaction host {};
  host.sa_sigaction = recover;
  host.sa_flags = SA_SIGINFO;
  sigemptyset(&host.sa_mask);
  sigaction(SIGSEGV, &host, nullptr);
  log_session_lines("faults");
  void *read_only = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
#if defined(__x86_64__)
  // Not a canonical address: the processor's general protection fault,
  // which the kernel reports as SI_KERNEL.
  probe(load_from, reinterpret_cast<void *>(0x8000000000000000ULL));
#endif
  probe(load_from, nullptr);
  probe(store_to, read_only);
  struct sigaction now {};
  sigaction(SIGSEGV, nullptr, &now);
  std::string codes;
  for (int fault = 0; fault < g_faults; ++fault)
    codes += " " + std::to_string(g_codes[fault]);
  std::fprintf(stderr, "codes%s, the handler is %s\n", codes.c_str(),
               now.sa_sigaction == recover ? "the host's" : "another");
  std::exit(0);
}

// nohup, or a host that ignores SIGTERM: it stays ignored.
[[noreturn]] void ignore_sigterm() {
  signal(SIGTERM, SIG_IGN);
  log_session_lines("ignored");
  raise(SIGTERM);
  struct sigaction now {};
  sigaction(SIGTERM, nullptr, &now);
  std::exit(now.sa_handler == SIG_IGN ? 0 : 3);
}

// A host that owns SIGTERM does the library's ending work from its handler
// and ends the process itself.
constexpr int HOST_EXIT_STATUS = 9;
void end_as_the_host_does(int) {
  SYS_end_at_signal();
  _exit(HOST_EXIT_STATUS);
}
[[noreturn]] void host_handler_set_before_the_library() {
  const struct sigaction host = host_action(end_as_the_host_does, 0);
  sigaction(SIGTERM, &host, nullptr);
  log_session_lines("before");
  raise(SIGTERM);
  std::exit(0);
}
[[noreturn]] void host_handler_set_after_the_library() {
  log_session_lines("after");
  const struct sigaction host = host_action(end_as_the_host_does, 0);
  sigaction(SIGTERM, &host, nullptr);
  raise(SIGTERM);
  std::exit(0);
}

// Each disposition a host sets behaves as it does without the library; a
// host that handles an ending signal itself keeps the log's lines through
// SYS_end_at_signal.
TEST_F(BasesvcTest, TheHostsOwnSignalHandlingKeepsItsMeaning) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string fault_codes = std::to_string(SEGV_MAPERR) + " " + std::to_string(SEGV_ACCERR);
#if defined(__x86_64__)
  fault_codes = std::to_string(SI_KERNEL) + " " + fault_codes;
#endif
  const struct {
    const char *what;
    void (*run)();
    std::function<bool(int)> ends;
    std::string shown; // on standard error, a pattern
    bool keeps_lines;  // false: the host let the default action end it
  } cases[] = {
      {"one-shot", one_shot_ctrl_c, testing::KilledBySignal(SIGINT), "^host handler ran\n$", false},
      {"longjmp", cancel_by_longjmp, testing::KilledBySignal(SIGTERM), "^$", true},
      {"faults", recover_from_faults, testing::ExitedWithCode(0),
       "codes " + fault_codes + ", the handler is the host's", true},
      {"ignored", ignore_sigterm, testing::ExitedWithCode(0), "^$", true},
      {"before", host_handler_set_before_the_library, testing::ExitedWithCode(HOST_EXIT_STATUS), "^$", true},
      {"after", host_handler_set_after_the_library, testing::ExitedWithCode(HOST_EXIT_STATUS), "^$", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string log = file_for(getpid(), c.what);
    EXPECT_EXIT(
        {
          no_core_files();
          c.run();
        },
        c.ends, c.shown);
    // Written by the library's handler (longjmp: the SIGTERM after it), by
    // the host's call, or at the exit.
    if (c.keeps_lines) {
      EXPECT_EQ(read_file(log), SESSION_LINES);
    }
    fs::remove(log);
  }
}

// Two signals at once on two threads: the ending work runs once, the
// second signal waiting for it.
int g_marks = -1;
std::atomic<bool> g_work_begun{false};
void mark_the_work(const char *where) {
  if (std::string_view(where) != "ending work begins")
    return;
  (void)!write(g_marks, "begins\n", 7);
  g_work_begun = true;
  nap_ms(100); // the second signal lands meanwhile
}
[[noreturn]] void two_signals_on_two_threads() {
  signal(SIGTERM, SIG_DFL);
  g_marks = open(file_for(getppid(), "marks").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
  BASE__set_race_point_for_tests(mark_the_work);
  log_session_lines("once");
  std::thread other([] {
    for (;;)
      pause();
  });
  pthread_kill(other.native_handle(), SIGTERM);
  while (!g_work_begun)
    nap_ms(1);
  raise(SIGTERM);
  std::_Exit(3);
}

TEST_F(BasesvcTest, TheEndingWorkRunsOnceWhenSignalsLandOnTwoThreads) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string marks = file_for(getpid(), "marks");
  const std::string log = file_for(getpid(), "once");
  EXPECT_EXIT(two_signals_on_two_threads(), testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(read_file(marks), "begins\n");
  EXPECT_EQ(read_file(log), SESSION_LINES);
  fs::remove(marks);
  fs::remove(log);
}

} // namespace ending_signals_test
