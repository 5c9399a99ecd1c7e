// The bridge driven by the real headless windowing layer: what the layer
// learns from the bridge's notices, and time-outs on the virtual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "event_test_callbacks.h"
#include <kvui/evt.h>
#include "session_fixture.h"
#include "headless/headless.h"

using ::testing::ElementsAre;

namespace {

// The fixture clears the shared global trace, which would otherwise keep names from earlier tests.
class BridgeOnHeadless : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    trace.clear();
  }
};

// The headless layer's enabled state follows the bridge's notices. Each loop type and the work
// procedures turn on with their first registration and off when their last one is removed.
TEST_F(BridgeOnHeadless, LayerFollowsTheRegistrations) {
  Client prior{"prior"}, within{"within"}, work{"work"};
  add_event_cb(prior, EVT_PRIOR_WHILE_LOOP);
  add_event_cb(within, EVT_WITHIN_WHILE_LOOP);
  auto *w = EVT_add_workproc(workproc_cb, &work);
  EXPECT_TRUE(HL_prior_cbs_enabled());
  EXPECT_TRUE(HL_within_cbs_enabled());
  EXPECT_TRUE(HL_workprocs_enabled());

  EVT_remove_event_cb(event_cb, &prior);
  // Removing by proc alone takes the only registration left under event_cb, which is within.
  EVT_remove_if_event_cb(event_cb);
  EVT_remove_workproc(w);
  EXPECT_FALSE(HL_prior_cbs_enabled());
  EXPECT_FALSE(HL_within_cbs_enabled());
  EXPECT_FALSE(HL_workprocs_enabled());
}

// A time-out whose callback returns 0 ends. One that returns an interval is re-armed that many
// milliseconds later, and one removed from inside its own callback ends whatever it returns.
TEST_F(BridgeOnHeadless, TimeoutsEndRepeatOrRemoveThemselves) {
  EVT_registered_timeout_s *self_id = nullptr;
  Client once{"once"};
  Client every_250{"every_250", false, 250};
  Client self{"self", false, 500, [&] { EVT_remove_timeout(self_id); }};
  auto *once_id = EVT_add_timeout(timeout_cb, &once, 10);
  auto *repeat_id = EVT_add_timeout(timeout_cb, &every_250, 10);
  self_id = EVT_add_timeout(timeout_cb, &self, 10);
  EXPECT_EQ(HL_armed_timeouts(), 3u);

  HL_queue_wait(10);
  HL_run_pending();
  EXPECT_THAT(trace, ElementsAre("once", "every_250", "self"));
  // UINT64_MAX marks a time-out that is no longer armed.
  EXPECT_EQ(HL_timeout_due(once_id), UINT64_MAX);
  EXPECT_EQ(HL_timeout_due(self_id), UINT64_MAX) << "removed, whatever it returned";
  // 260 is the firing time of 10 plus the returned interval of 250.
  EXPECT_EQ(HL_timeout_due(repeat_id), 260u);

  HL_queue_wait(500);
  HL_run_pending();
  // The 500 ms wait passes the due times of 260 and 510, so every_250 runs twice.
  EXPECT_THAT(trace, ElementsAre("once", "every_250", "self", "every_250", "every_250"));
  EVT_remove_timeout(repeat_id);
  EXPECT_EQ(HL_armed_timeouts(), 0u);
}

TEST_F(BridgeOnHeadless, UpdateUiSkipsModalShyCallbacksWhileAModalLoopRuns) {
  Client always{"always"}, modal_shy{"modal_shy"};
  add_update_ui(always);
  // Only modal_shy has EVT_SKIP_IN_MODAL_LOOP added to its flags.
  add_update_ui(modal_shy, false, true);
  EVT_loop_increment_modal(true, nullptr);
  EVT_dispatch_update_ui_callback();
  EVT_loop_decrement_modal();
  EVT_dispatch_update_ui_callback();
  EXPECT_THAT(trace, ElementsAre("always", "modal_shy", "always"));
}

} // namespace
