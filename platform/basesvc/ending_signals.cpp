// The signals that end the process. Whatever must reach the disk before the
// process goes (the system log's gathered lines, a running recording, the
// new files of unfinished saves) is a hook of a small fixed table, run once
// per process by whichever comes first: the library's own handler or a
// host's handler calling SYS_end_at_signal.
//
// The library takes only the signals whose default action ends the process
// and whose disposition is still the default when the first hook is added.
// A signal the host handles or ignores stays the host's: the kernel runs the
// host's handler with the host's flags and mask, never this file, so a
// one-shot handler, one left by longjmp or a fault handler that recovers
// keeps its meaning.
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "basesvc/session/race_points.h"
#include "basesvc/session/sys.h"
#include "basesvc_internal.h"

namespace {

// Every signal whose default action ends the process, but the real-time
// ones (glibc's SIGRTMIN..SIGRTMAX, known only when the program runs).
constexpr int ENDING_SIGNALS[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,
                                  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
                                  SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

// Raised by the instruction that runs, not sent: holding them back would
// not delay them (the kernel ends the process at once instead).
constexpr int RAISED_BY_INSTRUCTIONS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

// A signal on another thread while the ending work runs waits this long for
// it (longer than the hooks' own waits), then takes its default action.
constexpr long OTHER_ENDING_WAIT_MS = 2000;
constexpr long NANOSECONDS_A_MILLISECOND = 1000 * 1000;

struct handlers_s {
  std::mutex lock; // orders additions; the handler reads without it
  std::array<std::atomic<basesvc::ending_hook_fn_t>, basesvc::ENDING_HOOKS_MAX> hooks{};
  std::atomic<std::size_t> hook_count{0};
  bool installed = false;
};

// Never destroyed: a signal may arrive while static objects are destroyed.
handlers_s &handlers() {
  static auto *all = new handlers_s;
  return *all;
}

// Who does the ending work: 0 before anyone; then the process (high half)
// and thread (low half) doing it, with ENDED once it is done. A value of
// another process is a parent's, copied by fork: the child has its own.
std::atomic<std::uint64_t> g_ending{0};
constexpr std::uint64_t ENDED = std::uint64_t{1} << 31; // above any thread id

std::uint64_t this_thread_ending() {
  return (static_cast<std::uint64_t>(::getpid()) << 32) | static_cast<std::uint32_t>(::gettid());
}

bool of_this_process(std::uint64_t ending) {
  return ending != 0 && (ending >> 32) == static_cast<std::uint64_t>(::getpid());
}

void run_hooks() {
  handlers_s &all = handlers();
  const std::size_t count = all.hook_count.load(std::memory_order_acquire);
  for (std::size_t i = 0; i < count && i < all.hooks.size(); ++i)
    if (const basesvc::ending_hook_fn_t hook = all.hooks[i].load(std::memory_order_acquire))
      hook();
}

// The ending work, at most once per process. A second signal on another
// thread meanwhile waits for the first a bounded time; on the thread that
// does it (a fault inside a hook) it does not wait.
void end_once() {
  const std::uint64_t self = this_thread_ending();
  std::uint64_t seen = g_ending.load(std::memory_order_acquire);
  while (!of_this_process(seen)) {
    if (g_ending.compare_exchange_weak(seen, self, std::memory_order_acq_rel)) {
      basesvc::race_point("ending work begins");
      run_hooks();
      g_ending.store(self | ENDED, std::memory_order_release);
      basesvc::race_point("ending work done");
      return;
    }
  }
  if ((seen & ~ENDED) == self)
    return;
  for (long waited = 0; (seen & ENDED) == 0 && waited < OTHER_ENDING_WAIT_MS; ++waited) {
    basesvc::nap_a_millisecond();
    seen = g_ending.load(std::memory_order_acquire);
  }
}

// A fault the kernel raised for the instruction (not sent by anyone):
// returning runs the instruction again, which faults under the default
// disposition with its own details.
bool comes_back_by_itself(int signal, const siginfo_t *info) {
  if (info == nullptr || info->si_code <= 0)
    return false;
  switch (signal) {
  case SIGSEGV:
  case SIGFPE:
  case SIGILL:
    return true;
  case SIGBUS:
    return info->si_code != BUS_MCEERR_AO; // a memory error reported later, not by the instruction
  default:
    return false;
  }
}

// The signal's default action, now: the disposition is put back and the
// signal taken again with its own details (sender, code), unblocked so
// that it ends the process here rather than when the handler returns.
void take_default_action(int signal, siginfo_t *info) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  if (comes_back_by_itself(signal, info))
    return;
  if (info == nullptr || ::syscall(SYS_rt_tgsigqueueinfo, ::getpid(), ::gettid(), signal, info) != 0)
    ::raise(signal);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
}

void on_ending_signal(int signal, siginfo_t *info, void *) {
  const int saved_errno = errno;
  end_once();
  take_default_action(signal, info);
  errno = saved_errno; // a fault that comes back by itself returns
}

bool takes_default(int signal) {
  struct sigaction current {};
  // Whatever the flags, a handler of SIG_DFL is the default disposition.
  return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL;
}

// With the lock held, once. The handler's mask holds every signal it
// handles: one ending at a time on a thread.
void install(handlers_s &all) {
  all.installed = true;
  std::array<int, _NSIG> taken{};
  std::size_t count = 0;
  const auto take_if_default = [&](int signal) {
    if (count < taken.size() && takes_default(signal))
      taken[count++] = signal;
  };
  for (int signal : ENDING_SIGNALS)
    take_if_default(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
    take_if_default(signal);
  struct sigaction action {};
  action.sa_sigaction = on_ending_signal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < count; ++i)
    sigaddset(&action.sa_mask, taken[i]);
  for (std::size_t i = 0; i < count; ++i)
    ::sigaction(taken[i], &action, nullptr);
}

} // namespace

namespace basesvc {

bool add_ending_hook(ending_hook_fn_t hook) {
  handlers_s &all = handlers();
  std::lock_guard guard(all.lock);
  const std::size_t count = all.hook_count.load(std::memory_order_relaxed);
  for (std::size_t i = 0; i < count; ++i)
    if (all.hooks[i].load(std::memory_order_relaxed) == hook)
      return true;
  if (count == all.hooks.size())
    return false;
  all.hooks[count].store(hook, std::memory_order_release);
  all.hook_count.store(count + 1, std::memory_order_release);
  if (!all.installed)
    install(all);
  return true;
}

signals_held_s::signals_held_s() {
  sigset_t held;
  sigfillset(&held);
  for (int raised : RAISED_BY_INSTRUCTIONS)
    sigdelset(&held, raised);
  ::pthread_sigmask(SIG_BLOCK, &held, &before_);
}

signals_held_s::~signals_held_s() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

namespace {
std::atomic<BASE_race_point_fn_t> g_race_point{nullptr};
} // namespace

void nap_a_millisecond() {
  const timespec pause{0, NANOSECONDS_A_MILLISECOND};
  ::nanosleep(&pause, nullptr);
}

void race_point(const char *where) {
  if (const BASE_race_point_fn_t fn = g_race_point.load(std::memory_order_acquire))
    fn(where);
}

} // namespace basesvc

void BASE__set_race_point_for_tests(BASE_race_point_fn_t fn) {
  basesvc::g_race_point.store(fn, std::memory_order_release);
}

void SYS_end_at_signal() {
  const int saved_errno = errno;
  end_once();
  errno = saved_errno;
}
