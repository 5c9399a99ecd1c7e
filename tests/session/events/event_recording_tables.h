// Recording "EVTLoop" and "EVTProcs" tables: every slot call is logged, and
// the answers the bridge reads (modal level, return flag, ...) are set by
// the test. EventBridgeTest installs them in place of the headless ones.
#pragma once
#include <string>
#include <vector>

#include "event_test_callbacks.h"
#include <kvui/evt.h>
#include "session_fixture.h"
#include "winlayer/graphics/uip.h"
#include "winlayer/evt_tables.h"
#include "kvui/base/test_hooks.h"

// A SlotCall is one slot call: record holds its pointer argument and value its integer argument,
// with both left zero when the slot has no such argument. The defaulted == compares all three
// fields, so expected lists must match them exactly.
struct SlotCall {
  std::string slot; // "EVTLoop 0", "EVTProcs 1", ...
  const void *record = nullptr;
  long value = 0;
  bool operator==(const SlotCall &) const = default;
};

// Google Test uses this to print a SlotCall in failure messages.
inline void PrintTo(const SlotCall &call, std::ostream *out) {
  *out << call.slot << "(" << call.record << ", " << call.value << ")";
}

// Recorder holds the log of slot calls and the answers that the loop slots return.
struct Recorder {
  std::vector<SlotCall> calls;
  int modal_level = 0;
  bool return_value_set = false;
  EVT_event_context_t context = EVT_EVENT_NONE;
  int *response = nullptr;
  void *handle = nullptr;

  // Slot names only, in call order.
  std::vector<std::string> slots() const {
    std::vector<std::string> names;
    for (const auto &call : calls)
      names.push_back(call.slot);
    return names;
  }
};

// The slot lambdas capture nothing, so they reach this shared instance as a global.
// EventBridgeTest::SetUp replaces it for each test.
inline Recorder recorder;

namespace recording {
inline void log(const char *slot, const void *record = nullptr, long value = 0) {
  recorder.calls.push_back({slot, record, value});
}

// Each slot logs the name "EVTLoop n", where n is its position in the table. Its answer is a
// recorder field, or the fixed values 6 and 13 for the thread index and the current index.
inline EVT_loop_table_s loop_table{
    .enable_prior_cbs = [](int on) { log("EVTLoop 0", nullptr, on); },
    .enable_within_cbs = [](int on) { log("EVTLoop 1", nullptr, on); },
    .is_return_value_set = [] { log("EVTLoop 2"); return recorder.return_value_set; },
    .set_return_value = [](int value) { log("EVTLoop 3", nullptr, value); },
    .ask_current_context = [] { log("EVTLoop 4"); return recorder.context; },
    .ask_context_at_index =
        [](int index) {
          log("EVTLoop 5", nullptr, index);
          return recorder.context;
        },
    .ask_thread_index = [] { log("EVTLoop 6"); return 6; },
    .ask_thread_info = [](void *unused, void **handle, int **response) {
      // The handle and response outputs are written without a null check, so callers must pass
      // valid pointers.
      log("EVTLoop 7", unused);
      *handle = recorder.handle;
      *response = recorder.response;
    },
    .reset = [] { log("EVTLoop 8"); },
    .enter = [](EVT_event_context_t context, void *descriptors, void *, int *,
                EVT_loop_attributes_s *) {
      // Only the context and the descriptors are recorded, and the other arguments are ignored.
      log("EVTLoop 9", descriptors, context);
    },
    .increment_modal = [](bool flag, void *data) { log("EVTLoop 10", data, flag); },
    .ask_modal_level = [](bool *out) {
      log("EVTLoop 11", out);
      return recorder.modal_level;
    },
    .decrement_modal = [] { log("EVTLoop 12"); },
    .ask_current_index = [] { log("EVTLoop 13"); return 13; },
    .wake = [] { log("EVTLoop 14"); },
    .enter_task_environment = [] { log("EVTLoop 15"); },
    .exit_task_environment = [] { log("EVTLoop 16"); },
    .reserved17 = nullptr,
    .ask_current_context_handle = [] { log("EVTLoop 18"); return recorder.handle; },
};

// add_timeout records the time-out record and its milliseconds, and remove_timeout records the
// record.
inline EVT_procs_table_s procs_table{
    .add_timeout = [](EVT_registered_timeout_s *record,
                      unsigned ms) { log("EVTProcs 0", record, ms); },
    .remove_timeout = [](EVT_registered_timeout_s *record) { log("EVTProcs 1", record); },
    .start_workprocs = [] { log("EVTProcs 2"); },
    .stop_workprocs = [] { log("EVTProcs 3"); },
};
} // namespace recording

class EventBridgeTest : public SessionTest {
protected:
  // The recorder and trace are reset before the recording tables are registered.
  // EVT__reset_for_tests then makes the bridge look the tables up again instead of keeping ones
  // cached by an earlier test.
  void SetUp() override {
    SessionTest::SetUp();
    recorder = Recorder{};
    trace.clear();
    UIP_register_interface(EVT_LOOP_TABLE, &recording::loop_table);
    UIP_register_interface(EVT_PROCS_TABLE, &recording::procs_table);
    EVT__reset_for_tests();
  }
  void TearDown() override {
    // Resetting here keeps this test's cached tables from carrying over into the next test.
    EVT__reset_for_tests();
    SessionTest::TearDown();
  }
  // Slot calls made by `action` alone.
  template <typename Action> std::vector<SlotCall> calls_during(Action action) {
    // Clearing first means only the calls made by action are returned.
    recorder.calls.clear();
    action();
    return recorder.calls;
  }
};
