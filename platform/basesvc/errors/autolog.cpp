// The error-report service's session state.
#include "basesvc/errors/autolog.h"

#include <cstdio>
#include <set>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/errors/log_file_status.h"

namespace {

// One state for the session, read and changed without a lock.
struct state_s {
  int demo = 0;
  AUTOLOG_report_fn_t report = nullptr;
  AUTOLOG_dump_fn_t dump = nullptr;
  std::string current;
  bool has_current = false;
  bool unhandled = false;
  bool duplicate = false;
  bool dont_ask = false;
  bool reported = false;
  int switch_value = 0;
  std::string context;
  // Every code ever reported, so that a repeat can be marked as a duplicate.
  std::set<int> seen;
};
state_s s;

} // namespace

int AUTOLOG_demo_on() { return s.demo; }
void AUTOLOG_set_demo(int mode) { s.demo = mode; }
void AUTOLOG_register_report_fn(AUTOLOG_report_fn_t fn) { s.report = fn; }
void AUTOLOG_register_dump_fn(AUTOLOG_dump_fn_t fn) { s.dump = fn; }

// Steps run in this order: the duplicate mark, the saved context, the registered report function,
// the dump function, then the log flush.
void AUTOLOG_report_unhandled_error(int error_code, const char *context) {
  // insert() reports false when the code is already there, so a second report of code 42 sets the
  // duplicate mark.
  s.duplicate = !s.seen.insert(error_code).second;
  // The context is copied, so the caller's text need not outlive the call; null keeps an empty
  // context.
  s.context = context != nullptr ? context : "";
  if (s.report != nullptr)
    s.report(error_code);
  if (s.dump != nullptr)
    s.dump();
  // What the report and the dump logged is on disk before anything else
  // happens to the session.
  ERROR_flush_log();
}

void AUTOLOG_set_current_terse_report(const char *path) {
  s.has_current = path != nullptr;
  s.current = path != nullptr ? path : "";
}
// The pointer points into the kept string and lasts until the next set or reset.
const char *AUTOLOG_ask_current_terse_report() { return s.has_current ? s.current.c_str() : nullptr; }
void AUTOLOG_set_unhandled_error() { s.unhandled = true; }
bool AUTOLOG_ask_unhandled_error() { return s.unhandled; }
void AUTOLOG_clear_unhandled_error() { s.unhandled = false; }
bool AUTOLOG_ask_duplicate() { return s.duplicate; }
void AUTOLOG_clear_duplicate() { s.duplicate = false; }
bool AUTOLOG_ask_dont_ask() { return s.dont_ask; }
void AUTOLOG_set_dont_ask(bool on) { s.dont_ask = on; }
bool AUTOLOG_ask_reported() { return s.reported; }

// Appends a trace-back section holding the context of the last unhandled report. Only a successful
// close counts as success.
bool AUTOLOG_write_traceback(const char *path) {
  if (path == nullptr)
    return false;
  std::FILE *file = std::fopen(path, "a");
  if (file == nullptr)
    return false;
  std::fprintf(file, " Trace-back          :\n%s\n",
               s.context.empty() ? "   (no saved context)" : s.context.c_str());
  return std::fclose(file) == 0;
}

// Only logs that sending is off and always answers -1.
int AUTOLOG_send_terse_report() {
  ERROR_lprintf("Error report service: sending is switched off in this build; the report %s "
                "stays on this machine\n",
                s.has_current ? s.current.c_str() : "(none)");
  return -1;
}

void AUTOLOG_set_switch(int value) { s.switch_value = value; }
int AUTOLOG_ask_switch() { return s.switch_value; }

// Puts every field back to its starting value, including the codes already seen.
void AUTOLOG__reset_for_tests() { s = state_s{}; }
