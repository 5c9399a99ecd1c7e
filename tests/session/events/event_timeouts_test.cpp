// Time-outs as the windowing layer sees them: arming, disarming, and the
// answers of the dispatcher in the cases where its callback interferes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "event_recording_tables.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Timeouts = EventBridgeTest;

// Builds the SlotCall the recorder should hold when a timer is armed: slot "EVTProcs 0", the
// record, and the interval in milliseconds. disarm below uses slot "EVTProcs 1" and a zero
// interval.
SlotCall arm(const void *record, long ms) { return {"EVTProcs 0", record, ms}; }
SlotCall disarm(const void *record) { return {"EVTProcs 1", record, 0}; }

// Adding arms exactly one timer with the requested 250 ms, and the handle that add returns is the
// record the layer is given. Removal disarms that same record once.
TEST_F(Timeouts, AddArmsTheTimerWithTheInterval) {
  Client c{"c"};
  EVT_registered_timeout_s *t = nullptr;
  const auto calls = calls_during([&] { t = EVT_add_timeout(timeout_cb, &c, 250); });
  EXPECT_THAT(calls, ElementsAre(arm(t, 250)));
  EXPECT_THAT(calls_during([&] { EVT_remove_timeout(t); }), ElementsAre(disarm(t)));
  // Gone: a second removal is ignored.
  EXPECT_THAT(calls_during([&] { EVT_remove_timeout(t); }), IsEmpty());
}

// The callback's answer is the next interval. A nonzero answer (250) leaves the timer armed and
// makes no slot call, while 0 disarms the timer and frees its record.
TEST_F(Timeouts, ResultDecidesBetweenRearmAndRemoval) {
  Client again{"again", false, 250};
  auto *t = EVT_add_timeout(timeout_cb, &again, 100);
  // again.interval is what the callback returns, so the dispatcher answers 250 even though the
  // timer was added with 100.
  EXPECT_THAT(calls_during([&] { EXPECT_EQ(EVT__dispatch_timeout_cb(t), 250u); }), IsEmpty());

  again.interval = 0;
  EXPECT_THAT(calls_during([&] { EXPECT_EQ(EVT__dispatch_timeout_cb(t), 0u); }), ElementsAre(disarm(t)));
  // Each dispatch ran the callback once.
  EXPECT_THAT(trace, ElementsAre("again", "again"));
  EXPECT_THAT(calls_during([&] { EVT_remove_timeout(t); }), IsEmpty()) << "already freed";
}

// A callback that removes its own timer gets its own result back. The disarm is held back until
// the callback has returned: the snapshot taken inside the callback is empty, and the disarm
// appears only afterwards.
TEST_F(Timeouts, SelfRemovalIsFinishedAfterTheCallbackReturns) {
  EVT_registered_timeout_s *t = nullptr;
  std::vector<SlotCall> during;
  Client self{"self", false, 500, [&] {
                EVT_remove_timeout(t);
                // The snapshot is taken inside the callback, after the removal call, so it shows
                // what the layer had been told at that moment.
                during = recorder.calls;
              }};
  t = EVT_add_timeout(timeout_cb, &self, 10);
  // Drops the arm call made by the add, so that only calls caused by the dispatch remain.
  recorder.calls.clear();
  // The callback's own result comes back, but slot 1 has told the layer
  // that the record is gone.
  EXPECT_EQ(EVT__dispatch_timeout_cb(t), 500u);
  EXPECT_THAT(during, IsEmpty());
  EXPECT_THAT(recorder.calls, ElementsAre(disarm(t)));
}

// A dispatch of a timer whose callback is already running does not call the callback again; trace
// keeps a single "c". That nested dispatch answers the registered 70, not the callback's 40, and
// answers 0 once the timer is removed.
TEST_F(Timeouts, NestedDispatchOfARunningTimeoutCallsNothing) {
  EVT_registered_timeout_s *t = nullptr;
  std::vector<unsigned> nested;
  Client c{"c", false, 40, [&] {
             nested.push_back(EVT__dispatch_timeout_cb(t));
             EVT_remove_timeout(t);
             nested.push_back(EVT__dispatch_timeout_cb(t));
           }};
  t = EVT_add_timeout(timeout_cb, &c, 70);
  // This outer dispatch is the only one that reaches the callback.
  EVT__dispatch_timeout_cb(t);
  EXPECT_THAT(trace, ElementsAre("c"));
  EXPECT_THAT(nested, ElementsAre(70u, 0u)) << "the registered interval, then 0 once removed";
}

// When the callback raises, the dispatcher disarms and frees the timer and lets the same error
// code (4242) pass out to the caller. A later removal of that handle then finds nothing.
TEST_F(Timeouts, ErrorInCallbackRemovesTheTimeoutAndPassesOn) {
  Client c{"c", false, 10, [] { ERROR_raise(4242); }};
  auto *t = EVT_add_timeout(timeout_cb, &c, 10);
  // Removes the arm call so the check at 82 sees only the dispatch's calls.
  recorder.calls.clear();
  try {
    EVT__dispatch_timeout_cb(t);
    // Reached only if the dispatch returned normally.
    FAIL() << "the error must pass out";
  } catch (const ERROR_exception_s &e) {
    EXPECT_EQ(e.code(), 4242);
  }
  EXPECT_THAT(recorder.calls, ElementsAre(disarm(t)));
  EXPECT_THAT(calls_during([&] { EVT_remove_timeout(t); }), IsEmpty());
}

// A null callback gives no handle. A record built by hand rather than by add, and a null handle,
// are both ignored without any slot call.
TEST_F(Timeouts, NullAndUnknownHandlesAreIgnored) {
  Client c{"c"};
  EXPECT_EQ(EVT_add_timeout(nullptr, &c, 10), nullptr);
  EVT_registered_timeout_s stranger{timeout_cb, &c, nullptr, 10, 0};
  EXPECT_THAT(calls_during([&] {
                EVT_remove_timeout(&stranger);
                EVT_remove_timeout(nullptr);
              }),
              IsEmpty());
  // At the default checking level, removing null leaves no trace of the check text.
  EXPECT_FALSE(logged("timeout_id != NULL"));

  // At checking level 1, the same null removal logs the check text.
  ERROR_set_checking_level(1);
  EVT_remove_timeout(nullptr);
  EXPECT_TRUE(logged("timeout_id != NULL"));
}

// Tracing needs both checking level 1 and the "evt_procs" debug token; with the defaults, nothing
// starting with "EVT:" is logged.
TEST_F(Timeouts, TracesWithTheDebugTokenInCheckingRuns) {
  Client c{"c"};
  auto *t = EVT_add_timeout(timeout_cb, &c, 10);
  EVT__dispatch_timeout_cb(t);
  EXPECT_FALSE(logged("EVT:"));

  ERROR_set_checking_level(1);
  DEBUG_set_enabled("evt_procs", true);
  t = EVT_add_timeout(timeout_cb, &c, 10);
  EVT__dispatch_timeout_cb(t);
  // Client c returns 0, so this single dispatch also removes the timer. That is why the removal
  // line appears without any call to EVT_remove_timeout.
  EXPECT_TRUE(logged("EVT:Adding a timeout cb - no(1)"));
  EXPECT_TRUE(logged("EVT:Dispatching timeout callback..."));
  EXPECT_TRUE(logged("EVT:Dispatced timeout callback -new timeout= 0"));
  EXPECT_TRUE(logged("EVT:Removing a timeout cb - (1)"));
}

} // namespace
