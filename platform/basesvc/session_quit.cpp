// The end of the session: termination functions, then the exit.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/errors/log_file_status.h"
#include "basesvc/registry/reg.h"
#include "basesvc/session/sys.h"

namespace {

struct Termination {
  std::mutex lock;
  std::vector<SYS_termination_fn_t> functions;
};

Termination &termination() {
  static auto *all = new Termination;
  return *all;
}

// Takes the newest function off the list, so that a function that quits
// again does not run twice.
SYS_termination_fn_t take_newest() {
  Termination &all = termination();
  std::lock_guard guard(all.lock);
  if (all.functions.empty())
    return nullptr;
  SYS_termination_fn_t newest = all.functions.back();
  all.functions.pop_back();
  return newest;
}

} // namespace

void SYS__reset_termination_for_tests() {
  Termination &all = termination();
  std::lock_guard guard(all.lock);
  all.functions.clear();
}

void SYS_register_termination_fn(SYS_termination_fn_t fn) {
  if (!fn)
    return;
  Termination &all = termination();
  std::lock_guard guard(all.lock);
  all.functions.push_back(fn);
}

void SYS_quit(int status) {
  while (SYS_termination_fn_t fn = take_newest()) {
    try {
      fn();
    } catch (const std::exception &error) {
      ERROR_internal(("a termination function raised an error: " + std::string(error.what())).c_str());
    } catch (...) {
      ERROR_internal("a termination function raised an error");
    }
  }
  REG_flush();
  ERROR_flush_log();
  std::fflush(nullptr);
  std::exit(status);
}
