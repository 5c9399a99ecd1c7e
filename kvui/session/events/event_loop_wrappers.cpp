// The nested-loop operations: each forwards to one slot of "EVTLoop" and
// returns its result unchanged. Both tables are looked up by name on first
// use and kept for the session.
#include "kvui/session/events/event_bridge.h"

#include <string>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "winlayer/graphics/uip.h"
#include "kvui/base/session_state.h"

namespace kvui::evt {
namespace {

// Cached table pointers, both null until their first lookup; the two lookups below fill them and
// forget_tables clears them.
struct Tables {
  EVT_loop_table_s *loop = nullptr;
  EVT_procs_table_s *procs = nullptr;
};
Tables g_tables;

} // namespace

// Each lookup passes its cached field by reference, so once the named table is found it is kept
// and later calls reuse it.
EVT_loop_table_s *loop_table() { return kvui::window_table(g_tables.loop, EVT_LOOP_TABLE); }
EVT_procs_table_s *procs_table() { return kvui::window_table(g_tables.procs, EVT_PROCS_TABLE); }
// Clearing the cache makes the next loop_table() or procs_table() call look the table up by name
// again, for instance after a test reset.
void forget_tables() { g_tables = {}; }

// The checking level is tested first, so the debug flag is asked for only in a checking run.
bool tracing(const char *token) { return ERROR_ask_checking_level() > 0 && RDEBUG_ask_flag(token, RDEBUG_FLAG_ON); }

} // namespace kvui::evt

using kvui::evt::call_slot;
using kvui::evt::call_slot_void;
using kvui::evt::loop_table;
using Loop = EVT_loop_table_s;

void EVT_loop_init_attributes(EVT_loop_attributes_s *attributes) {
  if (!ERROR_check(attributes != nullptr, "attributes != NULL"))
    return;
  *attributes = EVT_loop_attributes_s{};
  // Every field starts at its zero value except `dialog`, which starts at -1.
  attributes->dialog = -1;
}

void EVT_loop_enable_prior_cbs(int on) { call_slot_void(loop_table(), &Loop::enable_prior_cbs, on); }
void EVT_loop_enable_within_cbs(int on) { call_slot_void(loop_table(), &Loop::enable_within_cbs, on); }
// Like the other call_slot uses below, this passes a fallback value (false here) ahead of the
// slot's arguments.
bool EVT_loop_is_return_value_set() { return call_slot(loop_table(), &Loop::is_return_value_set, false); }
void EVT_loop_set_return_value(int value) { call_slot_void(loop_table(), &Loop::set_return_value, value); }

EVT_event_context_t EVT_loop_ask_current_context() {
  return call_slot(loop_table(), &Loop::ask_current_context, EVT_EVENT_NONE);
}
EVT_event_context_t EVT_loop_ask_context_at_index(int index) {
  return call_slot(loop_table(), &Loop::ask_context_at_index, EVT_EVENT_NONE, index);
}
int EVT_loop_ask_thread_index() { return call_slot(loop_table(), &Loop::ask_thread_index, -1); }

void EVT_loop_ask_thread_info(void *unused, void **handle, int **response) {
  call_slot_void(loop_table(), &Loop::ask_thread_info, unused, handle, response);
}

void EVT_loop_reset() { call_slot_void(loop_table(), &Loop::reset); }

void EVT_loop_enter(EVT_event_context_t context, void *descriptors, void *selection, int *response,
                    EVT_loop_attributes_s *attributes) {
  call_slot_void(loop_table(), &Loop::enter, context, descriptors, selection, response, attributes);
}

void EVT_loop_increment_modal(bool flag, void *data) {
  call_slot_void(loop_table(), &Loop::increment_modal, flag, data);
}
int EVT_loop_ask_modal_level(bool *out) { return call_slot(loop_table(), &Loop::ask_modal_level, 0, out); }
void EVT_loop_decrement_modal() { call_slot_void(loop_table(), &Loop::decrement_modal); }
int EVT_loop_ask_current_index() { return call_slot(loop_table(), &Loop::ask_current_index, -1); }
void EVT_wake_event_loop() { call_slot_void(loop_table(), &Loop::wake); }
void EVT_loop_enter_task_environment() { call_slot_void(loop_table(), &Loop::enter_task_environment); }
void EVT_loop_exit_task_environment() { call_slot_void(loop_table(), &Loop::exit_task_environment); }

void *EVT_ask_current_context_handle() {
  return call_slot(loop_table(), &Loop::ask_current_context_handle, static_cast<void *>(nullptr));
}

// Frees the records of all four kinds of scheduled work: event callbacks, time-outs, work
// procedures and update-UI callbacks. It then drops both cached tables, so nothing from an earlier
// run is reused.
void EVT__reset_for_tests() {
  kvui::evt::reset_event_callbacks();
  kvui::evt::reset_timeouts();
  kvui::evt::reset_workprocs();
  kvui::evt::reset_update_ui();
  kvui::evt::forget_tables();
}

namespace {
// A namespace-scope object, built at program start, that pairs the bridge's name with
// EVT__reset_for_tests.
const kvui::session_registration session_registration{"event loop bridge", EVT__reset_for_tests};
} // namespace
