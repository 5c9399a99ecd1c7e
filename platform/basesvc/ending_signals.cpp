// The one handler of the signals that end the process. Whatever must reach
// the disk before the process goes (the system log's gathered lines, a
// running recording) is a hook of a small fixed table; the handler runs the
// hooks, then lets the signal take the course it had before: an earlier
// handler is called, a default action is taken again, and a signal that was
// ignored is left ignored (the handler is never installed for it).
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <mutex>
#include <pthread.h>

#include "basesvc/session/race_points.h"
#include "basesvc/session/sys.h"
#include "basesvc_internal.h"

namespace {

// Faults come back when the instruction runs again; the others were sent.
constexpr int FAULTS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int ENDING_SIGNALS[] = {SIGINT,  SIGHUP,  SIGQUIT, SIGPIPE, SIGXCPU, SIGXFSZ, SIGTERM,
                                  SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT};

// Sent rather than raised by a faulting instruction: these may wait.
constexpr int SENT_SIGNALS[] = {SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGXCPU, SIGXFSZ, SIGTERM, SIGABRT};

struct hook_s {
  std::atomic<basesvc::ending_hook_fn_t> run{nullptr};
};

struct handlers_s {
  std::mutex lock; // orders additions; the handler reads without it
  std::array<hook_s, basesvc::ENDING_HOOKS_MAX> hooks;
  std::atomic<std::size_t> hook_count{0};
  bool installed = false;
  struct sigaction before[std::size(ENDING_SIGNALS)] = {};
  bool handled[std::size(ENDING_SIGNALS)] = {};
};

// Never destroyed: a signal may arrive while static objects are destroyed.
handlers_s &handlers() {
  static auto *all = new handlers_s;
  return *all;
}

int slot_of(int signal) {
  for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i)
    if (ENDING_SIGNALS[i] == signal)
      return static_cast<int>(i);
  return -1;
}

bool is_fault(int signal) {
  for (int fault : FAULTS)
    if (fault == signal)
      return true;
  return false;
}

bool takes_default(const struct sigaction &action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

void run_hooks(bool ending) {
  handlers_s &all = handlers();
  const std::size_t count = all.hook_count.load(std::memory_order_acquire);
  for (std::size_t i = 0; i < count && i < all.hooks.size(); ++i) {
    const basesvc::ending_hook_fn_t hook = all.hooks[i].run.load(std::memory_order_acquire);
    if (hook != nullptr && ending)
      hook();
  }
}

// A fault raised by the instruction itself (not sent by kill or the
// kernel on someone's behalf): returning runs the instruction again, and
// it faults under the disposition put back, which keeps the fault's own
// details for the core file or the earlier handler.
bool comes_back_by_itself(int signal, const siginfo_t *info) {
  return is_fault(signal) && info != nullptr && info->si_code > 0 && info->si_code < SI_KERNEL;
}

void on_ending_signal(int signal, siginfo_t *info, void *context) {
  const int saved_errno = errno;
  handlers_s &all = handlers();
  const int slot = slot_of(signal);
  if (slot < 0) {
    errno = saved_errno;
    return;
  }
  const struct sigaction before = all.before[slot];
  // Only the default action surely ends the process: work that would spoil
  // a session that goes on (a recording's file put in place) waits for it.
  const bool ending = takes_default(before);
  run_hooks(ending);
  if (ending || is_fault(signal)) {
    // The earlier disposition is put back and the signal taken again (it
    // is blocked until this handler returns).
    ::sigaction(signal, &before, nullptr);
    if (!comes_back_by_itself(signal, info))
      ::raise(signal);
  } else if ((before.sa_flags & SA_SIGINFO) != 0) {
    before.sa_sigaction(signal, info, context);
  } else if (before.sa_handler != SIG_IGN) {
    before.sa_handler(signal);
  }
  errno = saved_errno;
}

// With the lock held, once.
void install(handlers_s &all) {
  all.installed = true;
  for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
    struct sigaction current {};
    if (::sigaction(ENDING_SIGNALS[i], nullptr, &current) != 0)
      continue;
    // An ignored signal stays ignored (a host's choice, or nohup's).
    if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN)
      continue;
    struct sigaction action {};
    action.sa_sigaction = on_ending_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | (current.sa_flags & SA_RESTART);
    // One ending at a time: a second signal waits for the first's handler.
    action.sa_mask = current.sa_mask;
    for (int sent : SENT_SIGNALS)
      sigaddset(&action.sa_mask, sent);
    all.before[i] = current;
    if (::sigaction(ENDING_SIGNALS[i], &action, nullptr) == 0)
      all.handled[i] = true;
  }
}

} // namespace

namespace basesvc {

bool add_ending_hook(ending_hook_fn_t hook) {
  handlers_s &all = handlers();
  std::lock_guard guard(all.lock);
  const std::size_t count = all.hook_count.load(std::memory_order_relaxed);
  for (std::size_t i = 0; i < count; ++i)
    if (all.hooks[i].run.load(std::memory_order_relaxed) == hook)
      return true;
  if (count == all.hooks.size())
    return false;
  all.hooks[count].run.store(hook, std::memory_order_release);
  all.hook_count.store(count + 1, std::memory_order_release);
  if (!all.installed)
    install(all);
  return true;
}

signals_held_s::signals_held_s() {
  sigset_t held;
  sigfillset(&held);
  for (int fault : FAULTS)
    sigdelset(&held, fault);
  ::pthread_sigmask(SIG_BLOCK, &held, &before_);
}

signals_held_s::~signals_held_s() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

namespace {
std::atomic<BASE_race_point_fn_t> g_race_point{nullptr};
} // namespace

void race_point(const char *where) {
  if (const BASE_race_point_fn_t fn = g_race_point.load(std::memory_order_acquire))
    fn(where);
}

} // namespace basesvc

void BASE__set_race_point_for_tests(BASE_race_point_fn_t fn) {
  basesvc::g_race_point.store(fn, std::memory_order_release);
}

void SYS_end_at_signal() { run_hooks(true); }
