// The user's hands: a queue of actions taken one at a time by the running
// loop (or by HL_run_pending outside any loop).
#include <algorithm>
#include <cstdio>
#include <deque>
#include <utility>

#include "basesvc/errors/error.h"
#include "basesvc/errors/escape_handlers.h"
#include "basesvc/errors/log_file_status.h"
#include "headless/headless_queue.h"
#include "headless_internal.h"

namespace hl {
namespace {

struct Actions {
  std::deque<HL_action_s> queue;
  std::function<void(const std::string &)> output;
};
Actions actions;

// Runs one action as the dispatch of its event, inside the library's
// bracket when it sets one. An error that comes out got past every guard:
// the bracket's handler hears of it, and it travels on.
void dispatch(const std::function<void()> &run) {
  const dispatch_bracket_s bracket = dispatch_bracket();
  if (bracket.before == nullptr || bracket.after == nullptr) {
    run();
    return;
  }
  bracket.before();
  try {
    run();
  } catch (const ERROR_exception_s &error) {
    ERROR_run_escape_handler(error);
    bracket.after();
    throw;
  }
  bracket.after();
}

} // namespace

bool has_action() { return !actions.queue.empty(); }

void run_next_action() {
  // The user's next event is already there (a script's next line): the loop
  // does not block, so the system log is written only when lines wait and
  // its last write is a moment old. The loop flushes it where it would
  // block (the script's end).
  ERROR_flush_log_when_idle();
  HL_action_s action = std::move(actions.queue.front());
  actions.queue.pop_front();
  if (call_dispatch_event_cbs(EVT_BEFORE_DISPATCH))
    return;
  if (action.run)
    dispatch(action.run);
  call_dispatch_update_ui();
}

void reset_actions() { actions = Actions{}; }

void nothing_to_act_on(const std::string &action, const std::string &why) {
  ERROR_lprintf("headless windowing layer: %s: %s\n", action.c_str(), why.c_str());
  HL_print("nothing to act on: " + action + ": " + why);
}

} // namespace hl

void HL_queue_call(std::function<void()> action, const std::string &what) {
  hl::actions.queue.push_back(HL_action_s{what, std::move(action)});
}

void HL_queue_first(const std::function<void()> &queue) {
  std::deque<HL_action_s> later = std::move(hl::actions.queue);
  hl::actions.queue.clear();
  if (queue)
    queue();
  for (HL_action_s &action : later)
    hl::actions.queue.push_back(std::move(action));
}

void HL_queue_wait(unsigned ms) {
  HL_queue_call([ms] { hl::advance_clock(ms); }, "wait " + std::to_string(ms));
}

void HL_queue_idle(unsigned ms) {
  HL_queue_call([ms] { hl::idle_for(ms); }, "idle " + std::to_string(ms));
}

void HL_queue_quit() { HL_queue_call(hl::quit_all_loops, "quit"); }

void HL_queue_echo(const std::string &text) {
  HL_queue_call([text] { HL_print(text); }, "echo " + text);
}

std::size_t HL_pending_actions() { return hl::actions.queue.size(); }

void HL_run_pending() {
  for (;;) {
    if (hl::fire_due_timeout())
      continue;
    if (!hl::has_action())
      return;
    hl::run_next_action();
  }
}

void HL_set_output(std::function<void(const std::string &)> sink) { hl::actions.output = std::move(sink); }

void HL_print(const std::string &raw) {
  // Script lines and typed text reach the transcript: control characters
  // other than line breaks and tabs are shown escaped, so that they cannot
  // drive the terminal.
  const auto needs_escape = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7f;
  };
  if (hl::actions.output && std::none_of(raw.begin(), raw.end(), needs_escape)) {
    hl::actions.output(raw);
    return;
  }
  std::string line;
  line.reserve(raw.size());
  for (char c : raw) {
    const auto byte = static_cast<unsigned char>(c);
    if (needs_escape(c)) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      line += escaped;
    } else {
      line += c;
    }
  }
  if (hl::actions.output) {
    hl::actions.output(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
