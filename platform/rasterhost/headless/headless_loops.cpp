// Nested event loops ("EVTLoop"). Each loop runs passes until it is told to
// return: callbacks of the loop's turn, due time-outs, the user's queued
// actions, and idle work. A loop that would have to wait for the user with
// nothing queued raises the system's error instead of hanging.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/errors/log_file_status.h"
#include "basesvc/session/sys.h"
#include "headless_internal.h"

namespace hl {
namespace {

struct LoopRecord {
  std::uint64_t id;
  EVT_event_context_t context;
  int *response;
  void *handle;
  int dialog;
  bool return_set = false;
  int return_value = 0;
};

struct ModalEntry {
  bool flag;
  void *data;
};

struct Loops {
  std::vector<LoopRecord> stack;
  std::uint64_t next_id = 1;
  bool prior_on = false;
  bool within_on = false;
  std::vector<ModalEntry> modal;
  int task_environments = 0;
  bool woken = false;
  bool quit_requested = false;
  bool quit_ends_session = true;
  std::function<void()> exit_observer;
};
Loops loops;

LoopRecord *current() { return loops.stack.empty() ? nullptr : &loops.stack.back(); }

LoopRecord *find(std::uint64_t id) {
  for (auto it = loops.stack.rbegin(); it != loops.stack.rend(); ++it)
    if (it->id == id)
      return &*it;
  return nullptr;
}

// A loop whose record was forgotten (slot 8) has nobody left to tell it
// anything, so it returns. After the user's quit every loop returns, even
// one told afterwards to go on running (a dialog's end tells the loop
// around it so).
bool must_return(std::uint64_t id) {
  const LoopRecord *record = find(id);
  return record == nullptr || record->return_set || loops.quit_requested;
}

EVT_event_context_t context_of(std::uint64_t id) {
  const LoopRecord *record = find(id);
  return record != nullptr ? record->context : EVT_EVENT_NONE;
}

// The loop cannot go on: with nothing queued, a toolkit's loop would now
// block on the user, so whoever reads the system log meanwhile finds every
// line logged so far, the failure's included.
[[noreturn]] void fail(int code, const char *why) {
  const LoopRecord *record = current();
  ERROR_lprintf(text::LOOP_FAILED, why, static_cast<int>(loops.stack.size()),
                record != nullptr ? static_cast<int>(record->context) : 0,
                static_cast<unsigned long long>(HL_now_ms()));
  ERROR_flush_log();
  ERROR_raise(code);
}

// Pops the loop's record on every exit, errors included.
class LoopGuard {
public:
  explicit LoopGuard(std::uint64_t id) : id_(id) {}
  LoopGuard(const LoopGuard &) = delete;
  LoopGuard &operator=(const LoopGuard &) = delete;
  ~LoopGuard() {
    std::erase_if(loops.stack, [this](const LoopRecord &r) { return r.id == id_; });
  }

private:
  std::uint64_t id_;
};

// A toolkit runs the loop's own callbacks once around each event it takes,
// not on every idle turn: a loop callback that queues idle work would
// otherwise feed the idle phase forever.
void run_passes(std::uint64_t id) {
  bool idle_begun = false;
  bool event_begins = true;
  int idle_calls = 0;
  while (!must_return(id)) {
    if (loops.within_on && std::exchange(event_begins, false)) {
      call_dispatch_event_cbs(EVT_WITHIN_WHILE_LOOP);
      if (must_return(id))
        break;
    }
    bool progressed = deliver_exposes() || deliver_window_message() || fire_due_timeout();
    // Before the loop would wait for the user, a playing macro plays its
    // lines; the user's queued actions wait until it has played what it
    // can (a line it leaves for later is met again on the next turn).
    if (!progressed && call_macro_is_playback() &&
        call_macro_break_event_loop(context_of(id))) {
      if (LoopRecord *record = find(id))
        record->return_set = true;
      break;
    }
    if (must_return(id))
      break;
    if (!progressed && has_action()) {
      run_next_action();
      progressed = true;
    }
    if (progressed) {
      idle_begun = false;
      event_begins = true;
      idle_calls = 0;
      continue;
    }
    if (!idle_begun) {
      // The loop goes idle: the system log is written when lines wait and
      // its last write is a moment old.
      idle_begun = true;
      ERROR_flush_log_when_idle();
      call_dispatch_update_ui();
      continue;
    }
    const bool woken = std::exchange(loops.woken, false);
    if (woken)
      event_begins = true;
    if (HL_workprocs_enabled()) {
      if (call_dispatch_workprocs())
        stop_workprocs();
    } else if (!woken) {
      fail(HL_ERR_SCRIPT_EXHAUSTED, text::SCRIPT_EXHAUSTED);
    }
    if (++idle_calls >= HL_IDLE_CALL_LIMIT)
      fail(HL_ERR_IDLE_WORK_ENDLESS, text::IDLE_WORK_ENDLESS);
  }
}

// ---- The slots ----

void slot_enable_prior_cbs(int on) { loops.prior_on = on != 0; }
void slot_enable_within_cbs(int on) { loops.within_on = on != 0; }

bool slot_is_return_value_set() {
  const LoopRecord *record = current();
  return record != nullptr && record->return_set;
}

void slot_set_return_value(int value) {
  LoopRecord *record = current();
  if (record == nullptr) {
    ERROR_lprintf(text::NOT_IN_LOOP, "EVT_loop_set_return_value");
    return;
  }
  record->return_set = value != 0;
  record->return_value = value;
}

EVT_event_context_t slot_ask_current_context() {
  const LoopRecord *record = current();
  return record != nullptr ? record->context : EVT_EVENT_NONE;
}

EVT_event_context_t slot_ask_context_at_index(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= loops.stack.size())
    return EVT_EVENT_NONE;
  return loops.stack[static_cast<std::size_t>(index)].context;
}

int slot_ask_current_index() { return static_cast<int>(loops.stack.size()) - 1; }

void slot_ask_thread_info(void *, void **handle, int **response) {
  const LoopRecord *record = current();
  if (handle != nullptr)
    *handle = record != nullptr ? record->handle : nullptr;
  if (response != nullptr)
    *response = record != nullptr ? record->response : nullptr;
}

void slot_reset() {
  loops.stack.clear();
  loops.modal.clear();
  loops.task_environments = 0;
  loops.woken = false;
}

// The user closed the session: once every loop has returned, or when
// something tries to wait for the user again, the application ends through
// its own exit path, as it does when a toolkit's last window is closed.
void end_session_if_quit() {
  if (loops.quit_requested && loops.quit_ends_session)
    SYS_quit(HL_QUIT_EXIT_STATUS);
}

// The client hears of every loop that ended, after the selection stacks
// followed it.
void tell_loop_ended() {
  if (loops.exit_observer)
    loops.exit_observer();
}

void run_loop(EVT_event_context_t context, void *descriptors, void *selection, int *response,
              EVT_loop_attributes_s *attributes) {
  const std::uint64_t id = loops.next_id++;
  loops.stack.push_back(LoopRecord{id, context, response, attributes != nullptr ? attributes->tile_widget : nullptr,
                                   attributes != nullptr ? attributes->dialog : -1});
  LoopGuard guard(id);
  // The library's selection stacks follow the loops, as a toolkit's loop
  // tells its client on entry and exit.
  call_set_active_selection(selection, context, descriptors);
  try {
    if (loops.prior_on)
      call_dispatch_event_cbs(EVT_PRIOR_WHILE_LOOP);
    run_passes(id);
  } catch (...) {
    call_unset_active_selection(selection, context, 2);
    tell_loop_ended();
    throw;
  }
  call_unset_active_selection(selection, context, 0);
  tell_loop_ended();
}

void slot_enter(EVT_event_context_t context, void *descriptors, void *selection, int *response,
                EVT_loop_attributes_s *attributes) {
  end_session_if_quit();
  // When the quit does not end the process (tests of the loops), a loop
  // entered after it ends the session the only other way: with an error,
  // so that nothing waits for a user who has gone (a refused OK would
  // otherwise enter its dialog's loop again and again).
  if (loops.quit_requested)
    fail(HL_ERR_SESSION_QUIT, text::SESSION_QUIT);
  run_loop(context, descriptors, selection, response, attributes);
  if (loops.stack.empty())
    end_session_if_quit();
}

void slot_increment_modal(bool flag, void *data) { loops.modal.push_back({flag, data}); }

int slot_ask_modal_level(bool *out) {
  if (out != nullptr)
    *out = !loops.modal.empty() && loops.modal.back().flag;
  return static_cast<int>(loops.modal.size());
}

void slot_decrement_modal() {
  if (loops.modal.empty())
    ERROR_lprintf("%s", text::MODAL_UNDERFLOW);
  else
    loops.modal.pop_back();
}

void slot_wake() { loops.woken = true; }
void slot_enter_task_environment() { ++loops.task_environments; }

void slot_exit_task_environment() {
  if (loops.task_environments == 0)
    ERROR_lprintf("%s", text::TASK_UNDERFLOW);
  else
    --loops.task_environments;
}

void *slot_ask_current_context_handle() {
  const LoopRecord *record = current();
  return record != nullptr ? record->handle : nullptr;
}

EVT_loop_table_s table{
    .enable_prior_cbs = slot_enable_prior_cbs,
    .enable_within_cbs = slot_enable_within_cbs,
    .is_return_value_set = slot_is_return_value_set,
    .set_return_value = slot_set_return_value,
    .ask_current_context = slot_ask_current_context,
    .ask_context_at_index = slot_ask_context_at_index,
    .ask_thread_index = slot_ask_current_index,
    .ask_thread_info = slot_ask_thread_info,
    .reset = slot_reset,
    .enter = slot_enter,
    .increment_modal = slot_increment_modal,
    .ask_modal_level = slot_ask_modal_level,
    .decrement_modal = slot_decrement_modal,
    .ask_current_index = slot_ask_current_index,
    .wake = slot_wake,
    .enter_task_environment = slot_enter_task_environment,
    .exit_task_environment = slot_exit_task_environment,
    .reserved17 = nullptr,
    .ask_current_context_handle = slot_ask_current_context_handle,
};

} // namespace

EVT_loop_table_s *loop_table() { return &table; }

void quit_all_loops() {
  loops.quit_requested = true;
  for (LoopRecord &record : loops.stack)
    record.return_set = true;
}

void reset_loops() { loops = Loops{}; }

} // namespace hl

int HL_loop_depth() { return static_cast<int>(hl::loops.stack.size()); }
bool HL_prior_cbs_enabled() { return hl::loops.prior_on; }
bool HL_within_cbs_enabled() { return hl::loops.within_on; }
bool HL_quit_requested() { return hl::loops.quit_requested; }
void HL_set_quit_ends_session(bool on) { hl::loops.quit_ends_session = on; }
void HL_set_loop_exit_observer(std::function<void()> observer) {
  hl::loops.exit_observer = std::move(observer);
}
int HL_task_environment_depth() { return hl::loops.task_environments; }
