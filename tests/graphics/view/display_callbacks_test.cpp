// Callbacks that draw over the graphics window again after the display
// redraws, as the display library drives them: immediate ones at each
// display update, deferred ones once the display has settled, refresh ones
// on every refresh.
#include <string>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "live_heap.h"
#include "rendersvc/dss.h"
#include "rendersvc/dss_xcb.h"
#include "session_fixture.h"
#include <kvui/dss_xcb.h>

namespace {

std::vector<std::string> g_calls;

struct callback_s {
  std::string name;
  bool result = false;
  void (*extra)() = nullptr; // what the callback does besides drawing
};

bool record(void *data) {
  auto *c = static_cast<callback_s *>(data);
  g_calls.push_back(c->name);
  if (c->extra != nullptr)
    c->extra();
  return c->result;
}

void record_refresh(void *data) { g_calls.push_back(static_cast<callback_s *>(data)->name); }

class DisplayCallbacksTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    DSS_XCB_init_interactive();
    DSS_REFRSH_init_interactive();
    g_calls.clear();
  }
  static void settle(unsigned ms = DSS_XCB_DEFERRED_DELAY_MS) {
    HL_queue_wait(ms);
    HL_run_pending();
  }
};

TEST_F(DisplayCallbacksTest, DeferredCallbacksRunOnceTheDisplayHasSettled) {
  callback_s a{"a"}, b{"b", true};
  DSS_XCB_register_callback(record, &a);
  DSS_XCB_register_callback(record, &a); // kept once
  DSS_XCB_register_callback(record, &b);
  const int updates = DSS__ask_immediate_update_count();
  DSS_REFRSH_refresh_display();
  EXPECT_TRUE(g_calls.empty()) << "nothing runs at the update itself";
  settle(DSS_XCB_DEFERRED_DELAY_MS - 10);
  EXPECT_TRUE(g_calls.empty());
  settle(10);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(DSS__ask_immediate_update_count(), updates + 1) << "b drew: the workstation is updated";

  // A burst of updates gives one run, a quarter second after the last.
  g_calls.clear();
  DSS_XCB_start_timer();
  settle(100);
  DSS_XCB_start_timer();
  settle(200);
  EXPECT_TRUE(g_calls.empty());
  settle(50);
  EXPECT_EQ(g_calls.size(), 2u);

  // Unregistering the last ones leaves nothing to run.
  g_calls.clear();
  DSS_XCB_start_timer();
  DSS_XCB_unregister_callback(record, &a);
  DSS_XCB_unregister_callback(record, &b);
  DSS_XCB_unregister_callback(record, &b); // not registered: nothing happens
  settle();
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(DisplayCallbacksTest, ACallbackRegisteredWhileTheTimerRunsMissesThatRun) {
  callback_s a{"a"}, late{"late"};
  DSS_XCB_register_callback(record, &a);
  DSS_XCB_start_timer();
  DSS_XCB_register_callback(record, &late);
  settle();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a"}));
  g_calls.clear();
  DSS_XCB_start_timer();
  settle();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "late"}));
}

// A run covers the entries present at its start: one unregistered by an
// earlier callback is passed over, one registered by a callback waits for
// the next run, and a callback removing itself ends nothing early.
callback_s g_first{"first"}, g_second{"second"}, g_third{"third"}, g_added{"added"};
TEST_F(DisplayCallbacksTest, ARunCoversASnapshotSkippingEntriesRemovedMeanwhile) {
  g_first.extra = [] {
    DSS_XCB_unregister_callback(record, &g_first);
    DSS_XCB_unregister_callback(record, &g_second);
    DSS_XCB_register_callback(record, &g_added);
  };
  DSS_XCB_register_callback(record, &g_first);
  DSS_XCB_register_callback(record, &g_second);
  DSS_XCB_register_callback(record, &g_third);
  DSS_XCB_start_timer();
  settle();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first", "third"}));
  g_calls.clear();
  DSS_XCB_start_timer();
  settle();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"third", "added"}));
  g_first.extra = nullptr;
}

TEST_F(DisplayCallbacksTest, ImmediateCallbacksRunAtTheUpdateWhenThereIsAWorkView) {
  callback_s a{"a"}, b{"b"};
  DSS_XCB_register_immediate_cb(record, &a);
  DSS_XCB_register_immediate_cb(record, &b);
  DSS_XCB_register_immediate_cb(record, &a);
  DSS_XCB_start_timer();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b"}));

  g_calls.clear();
  DSS_XCB_unregister_immediate_cb(record, &a);
  DSS_DVC__set_work_view(DSS_DVC_ask_current_device(), 0);
  ERROR_set_checking_level(1);
  DEBUG_set_enabled(DSS_XCB_DEBUG_TOKEN, true);
  DSS_XCB_start_timer();
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(logged("no work view")) << log();
}

TEST_F(DisplayCallbacksTest, RefreshCallbacksRunNewestFirstOnEveryRefresh) {
  callback_s a{"a"}, b{"b"};
  DSS_REFRSH_register_callback(record_refresh, &a);
  DSS_REFRSH_register_callback(record_refresh, &b);
  DSS_REFRSH_register_callback(record_refresh, &a); // registered twice, called twice
  const int refreshes = DSS_REFRSH__ask_refresh_count();
  DSS_REFRSH_refresh_display();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_EQ(DSS_REFRSH__ask_refresh_count(), refreshes + 1);

  g_calls.clear();
  DSS_REFRSH_unregister_callback(record_refresh, &a);
  ERROR_set_checking_level(1);
  DSS_REFRSH_unregister_callback(record_refresh, &g_third);
  EXPECT_TRUE(logged("The function to be unregistered was not previously registered"));
  DSS_REFRSH_refresh_display();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b"})) << "the first match went";
}

// A process that starts sessions and resets them again and again (tests,
// fuzz targets) keeps nothing of each session's start.
TEST_F(DisplayCallbacksTest, SessionsStartedAndResetLeaveTheHeapFlat) {
  constexpr int CYCLES = 1000;
  constexpr long SLACK_BYTES = 8 * 1024;
  const auto cycle = [] {
    kvui_test_reset_session();
    DSS_XCB_init_interactive();
  };
  for (int i = 0; i < 10; ++i)
    cycle(); // what the first sessions make once and keep
  const auto before = static_cast<long>(live_heap_bytes());
  for (int i = 0; i < CYCLES; ++i)
    cycle();
  const long grown = static_cast<long>(live_heap_bytes()) - before;
  EXPECT_LT(grown, SLACK_BYTES) << grown << " bytes more after " << CYCLES << " sessions";
}

} // namespace
