// The earlier release's event callbacks: any second registration of a proc
// is reported (checking runs only), and removal is by proc alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../session/events/event_recording_tables.h"
#include "basesvc/errors/error.h"

using ::testing::ElementsAre;

namespace {

using EarlierEventCallbacks = EventBridgeTest;

// Every registration passes the same proc, event_cb, so b is a second registration and is not
// reported until checking level 1; c is then reported. All three slots still run, in the order
// they were registered.
TEST_F(EarlierEventCallbacks, SecondRegistrationOfAProcIsReportedInCheckingRunsOnly) {
  Client a{"a"}, b{"b"};
  add_event_cb(a, EVT_WITHIN_WHILE_LOOP);
  add_event_cb(b, EVT_WITHIN_WHILE_LOOP);
  EXPECT_FALSE(logged("Event callback is already registered."));

  ERROR_set_checking_level(1);
  Client c{"c"};
  add_event_cb(c, EVT_WITHIN_WHILE_LOOP);
  EXPECT_TRUE(logged("Event callback is already registered.\n"));
  EXPECT_FALSE(logged("duplicate registration"));

  EVT__dispatch_event_cbs(EVT_WITHIN_WHILE_LOOP, false);
  EXPECT_THAT(trace, ElementsAre("a", "b", "c"));
}

// Removal by event_cb alone clears the lowest slot, a's, so only b runs. A second removal is then
// recorded as one call for slot "EVTLoop 0" with null and 0.
TEST_F(EarlierEventCallbacks, RemovalByProcTakesTheLowestSlot) {
  Client a{"a"}, b{"b"};
  add_event_cb(a, EVT_PRIOR_WHILE_LOOP);
  add_event_cb(b, EVT_PRIOR_WHILE_LOOP);
  EVT_remove_event_cb(event_cb);
  EVT__dispatch_event_cbs(EVT_PRIOR_WHILE_LOOP, false);
  EXPECT_THAT(trace, ElementsAre("b"));
  EXPECT_THAT(calls_during([] { EVT_remove_event_cb(event_cb); }),
              ElementsAre(SlotCall{"EVTLoop 0", nullptr, 0}));
}

} // namespace
