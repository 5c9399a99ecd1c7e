// The nested-loop operations forward to "EVTLoop" unchanged, and both
// tables are looked up once and kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "basesvc/errors/error.h"
#include "event_recording_tables.h"
#include "kvui/base/test_hooks.h"

using ::testing::ElementsAre;

namespace {

using LoopWrappers = EventBridgeTest;

// Each wrapper calls its own "EVTLoop" slot once, forwarding its arguments, and returns that
// slot's answer unchanged. No wrapper here calls slot 17.
TEST_F(LoopWrappers, EachOperationCallsItsSlotAndReturnsItsAnswer) {
  int response = 0;
  int marker = 0;
  // These are the answers the recording slots will give, so the expectations below can tell a
  // forwarded answer from a default.
  recorder.context = EVT_EVENT_MESSAGE_BOX;
  recorder.modal_level = 3;
  recorder.return_value_set = true;
  recorder.response = &response;
  recorder.handle = &marker;

  EVT_loop_enable_prior_cbs(1);
  EVT_loop_enable_within_cbs(0);
  EXPECT_TRUE(EVT_loop_is_return_value_set());
  EVT_loop_set_return_value(1);
  EXPECT_EQ(EVT_loop_ask_current_context(), EVT_EVENT_MESSAGE_BOX);
  // The index argument 4 is recorded as the slot call's value.
  EXPECT_EQ(EVT_loop_ask_context_at_index(4), EVT_EVENT_MESSAGE_BOX);
  EXPECT_EQ(EVT_loop_ask_thread_index(), 6);
  void *handle = nullptr;
  int *response_ptr = nullptr;
  // The first argument passes through as the slot call's record, while the handle and response
  // come back from the recorder.
  EVT_loop_ask_thread_info(nullptr, &handle, &response_ptr);
  EXPECT_EQ(handle, &marker);
  EXPECT_EQ(response_ptr, &response);
  EVT_loop_reset();
  EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, &marker, nullptr, &response, nullptr);
  EVT_loop_increment_modal(true, &marker);
  bool flag = false;
  // The flag pointer reaches slot 11 as its record, and the returned level of 3 comes from
  // recorder.modal_level.
  EXPECT_EQ(EVT_loop_ask_modal_level(&flag), 3);
  EVT_loop_decrement_modal();
  EXPECT_EQ(EVT_loop_ask_current_index(), 13);
  EVT_wake_event_loop();
  EVT_loop_enter_task_environment();
  EVT_loop_exit_task_environment();
  EXPECT_EQ(EVT_ask_current_context_handle(), &marker);

  EXPECT_EQ(recorder.calls, (std::vector<SlotCall>{
                                {"EVTLoop 0", nullptr, 1},
                                {"EVTLoop 1", nullptr, 0},
                                {"EVTLoop 2"},
                                {"EVTLoop 3", nullptr, 1},
                                {"EVTLoop 4"},
                                {"EVTLoop 5", nullptr, 4},
                                {"EVTLoop 6"},
                                {"EVTLoop 7"},
                                {"EVTLoop 8"},
                                {"EVTLoop 9", &marker, EVT_EVENT_MODAL_DIALOG},
                                {"EVTLoop 10", &marker, 1},
                                {"EVTLoop 11", &flag},
                                {"EVTLoop 12"},
                                {"EVTLoop 13"},
                                {"EVTLoop 14"},
                                {"EVTLoop 15"},
                                {"EVTLoop 16"},
                                {"EVTLoop 18"},
                            }));
}

// The bridge caches both tables. Three rounds that use them raise each table's query count by
// exactly one, and after a reset the next use queries again.
TEST_F(LoopWrappers, TablesAreLookedUpOnceUntilTheTestReset) {
  const int loop_queries = UIP__ask_query_count(EVT_LOOP_TABLE);
  const int procs_queries = UIP__ask_query_count(EVT_PROCS_TABLE);
  Client c{"c"};
  for (int i = 0; i < 3; ++i) {
    EVT_loop_ask_current_index();
    // Adding and removing a time-out goes through the "EVTProcs" table.
    EVT_remove_timeout(EVT_add_timeout(timeout_cb, &c, 5));
  }
  EXPECT_EQ(UIP__ask_query_count(EVT_LOOP_TABLE), loop_queries + 1);
  EXPECT_EQ(UIP__ask_query_count(EVT_PROCS_TABLE), procs_queries + 1);

  EVT__reset_for_tests();
  EVT_loop_ask_current_index();
  EXPECT_EQ(UIP__ask_query_count(EVT_LOOP_TABLE), loop_queries + 2);
}

TEST_F(LoopWrappers, MissingTableIsReportedAndGivesNeutralAnswers) {
  // Registering null and then resetting makes the next lookup find no "EVTLoop" table.
  UIP_register_interface(EVT_LOOP_TABLE, nullptr);
  EVT__reset_for_tests();
  // Without a table, each query gives a fixed answer of -1, EVT_EVENT_NONE, 0 or false instead of
  // calling a slot.
  EXPECT_EQ(EVT_loop_ask_current_index(), -1);
  EXPECT_EQ(EVT_loop_ask_current_context(), EVT_EVENT_NONE);
  EXPECT_EQ(EVT_loop_ask_modal_level(nullptr), 0);
  EXPECT_FALSE(EVT_loop_is_return_value_set());
  EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(logged("windowing table \"EVTLoop\" is not registered"));
  EXPECT_TRUE(recorder.calls.empty());
}

// The preset values 7, 1 and a self-pointer show that initialisation overwrites every field rather
// than leaving any that were already set.
TEST_F(LoopWrappers, LoopAttributeDefaults) {
  EVT_loop_attributes_s attributes;
  attributes.dialog = 7;
  attributes.modal = 1;
  attributes.tile_widget = &attributes;
  EVT_loop_init_attributes(&attributes);
  EXPECT_EQ(attributes.tile_widget, nullptr);
  EXPECT_EQ(attributes.modal, 0);
  EXPECT_EQ(attributes.dialog, -1);
  EXPECT_EQ(attributes.accelerator_cb, nullptr);
  EXPECT_THAT(attributes.reserved, ElementsAre(0, 0, 0, 0));
}

} // namespace
