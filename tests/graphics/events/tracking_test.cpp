// Tracking callbacks as a client sees them: registration, the sampling
// interval, the round-robin offers of the resting and moving cursor, the
// sticky state, and callbacks that change the list while they are offered.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../gestures/git_context_fixture.h"
#include <kvui/git_context.h>

namespace {

// One offer as a tracking callback saw it: which callback was called and the cursor position it
// was given.
struct tcb_offer_s {
  int who;
  double x, y;
};
std::vector<tcb_offer_s> g_tcb_offers;
bool g_tcb_consume = true;
KVUI_selection_s *g_tcb_context = nullptr;

// WHO tells the callbacks apart in g_tcb_offers. The return value is g_tcb_consume, so a test
// decides whether offers are taken or declined.
template <int WHO> bool tcb_track(double position[3], void *) {
  g_tcb_offers.push_back({WHO, position[0], position[1]});
  return g_tcb_consume;
}

// Empties the list while it is offered.
bool tcb_track_and_clear(double position[3], void *) {
  g_tcb_offers.push_back({99, position[0], position[1]});
  // Empties the list while the engine is still going through it; this is the case that ends a
  // round early.
  GIT_TCB_remove_cb_list(g_tcb_context);
  return false;
}

// Takes itself off the list.
bool tcb_track_and_leave(double position[3], void *data) {
  g_tcb_offers.push_back({98, position[0], position[1]});
  // Removed with its own data pointer, since entries are matched on the callback and data pair.
  GIT_TCB_remove_callback(g_tcb_context, tcb_track_and_leave, data);
  return false;
}

class TrackingTest : public GitContextTest {
protected:
  // The globals are reset and pointed at this test's context, because the free-function callbacks
  // above reach the context only through them.
  void SetUp() override {
    GitContextTest::SetUp();
    g_tcb_offers.clear();
    g_tcb_consume = true;
    g_tcb_context = &own_;
    GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION);
    DSS_DVC__set_current_device(WINDOW);
    DSS_DVC_set_cursor_window(WINDOW);
  }
  void run() { in_loop(EVT_EVENT_TOP_LEVEL, &own_, [] {}); }
  void move_and_rest(int x, int y, unsigned ms = 300) {
    HL_queue_move_graphics(WINDOW, x, y);
    HL_queue_wait(ms);
  }
};

// Entries are keyed by callback and data. The same callback with other data is accepted, an exact
// repeat is refused and logged, and a null callback returns true but adds nothing, so the count
// stays at 2.
TEST_F(TrackingTest, RegistrationRefusesDuplicatesAndAThirteenthCallback) {
  EXPECT_TRUE(GIT_TCB_register_callback(&own_, tcb_track<1>, nullptr));
  int data = 0;
  EXPECT_TRUE(GIT_TCB_register_callback(&own_, tcb_track<1>, &data)) << "other data: another entry";
  EXPECT_FALSE(GIT_TCB_register_callback(&own_, tcb_track<1>, &data));
  EXPECT_TRUE(logged("Function/data ptrs already in tracking callback list."));
  EXPECT_TRUE(GIT_TCB_register_callback(&own_, nullptr, nullptr)) << "no callback: nothing to do";
  EXPECT_EQ(own_.tcb_count, 2);
  int more[GIT_TCB_MAX] = {};
  for (int i = 2; i < GIT_TCB_MAX; ++i)
    EXPECT_TRUE(GIT_TCB_register_callback(&own_, tcb_track<1>, &more[i]));
  EXPECT_FALSE(GIT_TCB_register_callback(&own_, tcb_track<2>, nullptr));
  EXPECT_TRUE(logged("Tracking callback list is already full."));
  EXPECT_EQ(own_.tcb_count, GIT_TCB_MAX);
  // Removing entry 0 moves the last entry into its slot, so removal does not keep registration
  // order.
  GIT_TCB_remove_callback(&own_, tcb_track<1>, nullptr);
  EXPECT_EQ(own_.tcb_count, GIT_TCB_MAX - 1);
  EXPECT_EQ(own_.tcb_list[0].callback, tcb_track<1>);
  EXPECT_EQ(own_.tcb_list[0].data, &more[GIT_TCB_MAX - 1]) << "the last entry takes its place";
}

// The table fits 80 ms for one callback and 100/count truncated for more, times the factor,
// truncated. The factor is held within 0.5 to 10, and the interval never drops below 10. Example:
// three callbacks at 1.5 give 33 * 1.5 = 49.5, so 49; six at 0.3 use 0.5, which gives 8, raised to
// 10. NaN and infinity leave the factor at 1.
TEST_F(TrackingTest, TheIntervalFallsWithTheCountAndFollowsTheWaitFactor) {
  struct case_s {
    int count;
    double factor;
    int interval;
    double kept_factor;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const case_s cases[] = {{1, 1, 80, 1},    {1, 2.5, 200, 2.5}, {2, 1, 50, 1},   {3, 1, 33, 1},
                          {4, 1, 25, 1},    {5, 1, 20, 1},      {6, 0.3, 10, 0.5}, {1, 25, 800, 10},
                          {3, 1.5, 49, 1.5}, {1, nan, 80, 1},   {1, inf, 80, 1}};
  int data[GIT_TCB_MAX] = {};
  for (const case_s &c : cases) {
    // Each case starts from an empty list and a factor of 1, so no case inherits the one before.
    GIT_TCB_remove_cb_list(&own_);
    GIT_TCB_set_wait_factor(&own_, 1);
    for (int i = 0; i < c.count; ++i)
      GIT_TCB_register_callback(&own_, tcb_track<1>, &data[i]);
    GIT_TCB_set_wait_factor(&own_, c.factor);
    EXPECT_EQ(own_.tcb_interval, c.interval) << c.count << " callbacks, factor " << c.factor;
    EXPECT_EQ(own_.tcb_wait_factor, c.kept_factor);
  }
}

TEST_F(TrackingTest, TheRestingCursorIsOfferedOnceAndTheMovingOneAgain) {
  GIT_TCB_register_callback(&own_, tcb_track<1>, nullptr);
  GIT_TCB_register_callback(&own_, tcb_track<2>, nullptr);
  // Without a context the current selection context is meant.
  in_loop(EVT_EVENT_TOP_LEVEL, &own_, [] { GIT_TCB_remove_callback(nullptr, tcb_track<2>, nullptr); });
  EXPECT_EQ(own_.tcb_count, 1);
  GIT_TCB_set_state(&own_, true);
  move_and_rest(300, 200);
  // Resting again at the same point is not offered; only the move to 310, 205 produces the second
  // offer.
  move_and_rest(300, 200);
  move_and_rest(310, 205);
  run();
  ASSERT_EQ(g_tcb_offers.size(), 2u);
  EXPECT_EQ(g_tcb_offers[0].x, 300);
  EXPECT_EQ(g_tcb_offers[0].y, 200);
  EXPECT_EQ(g_tcb_offers[1].x, 310);

  GIT_TCB_set_state(&own_, false);
  move_and_rest(350, 250);
  run();
  EXPECT_EQ(g_tcb_offers.size(), 2u) << "tracking off offers nothing";
}

// When callbacks decline, one round offers the position to each entry once, in list order. An
// unchanged position starts no new round.
TEST_F(TrackingTest, CallbacksThatDeclineAreServedInTurn) {
  g_tcb_consume = false;
  GIT_TCB_register_callback(&own_, tcb_track<1>, nullptr);
  GIT_TCB_register_callback(&own_, tcb_track<2>, nullptr);
  GIT_TCB_set_state(&own_, true);
  move_and_rest(300, 200);
  run();
  ASSERT_EQ(g_tcb_offers.size(), 2u) << "one round offers each changed entry once";
  EXPECT_EQ(g_tcb_offers[0].who, 1);
  EXPECT_EQ(g_tcb_offers[1].who, 2);
  move_and_rest(300, 200);
  run();
  EXPECT_EQ(g_tcb_offers.size(), 2u) << "nothing changed: nothing offered";
}

// tcb_track_and_clear empties the list during the round. At most three offers happen, the last one
// is from the clearing callback, and the list stays empty afterwards.
TEST_F(TrackingTest, ARoundEndsWhenCallbacksEmptyTheList) {
  g_tcb_consume = false;
  GIT_TCB_register_callback(&own_, tcb_track_and_clear, nullptr);
  GIT_TCB_register_callback(&own_, tcb_track<1>, nullptr);
  GIT_TCB_register_callback(&own_, tcb_track_and_leave, nullptr);
  GIT_TCB_set_state(&own_, true);
  move_and_rest(300, 200);
  run();
  ASSERT_FALSE(g_tcb_offers.empty());
  EXPECT_LE(g_tcb_offers.size(), 3u);
  EXPECT_EQ(g_tcb_offers.back().who, 99) << "the round stopped at the empty list";
  EXPECT_EQ(own_.tcb_count, 0);
  move_and_rest(320, 220);
  run();
  EXPECT_EQ(g_tcb_offers.back().who, 99) << "no entries: no offers";
}

// The sticky state keeps the position where it was set. A move to 10, 5 away (10*10 + 5*5 = 125)
// is not offered. A move to 15, 0 away (225) is offered and clears the sticky state.
TEST_F(TrackingTest, TheStickyStateWaitsForTheCursorToMoveAway) {
  GIT_TCB_register_callback(&own_, tcb_track<1>, nullptr);
  GIT_TCB_set_state(&own_, true);
  move_and_rest(100, 100);
  run();
  ASSERT_EQ(g_tcb_offers.size(), 1u);
  GIT_TCB_set_sticky_state(&own_, true);
  EXPECT_TRUE(own_.tcb_sticky);
  EXPECT_EQ(own_.tcb_sticky_x, 100);
  move_and_rest(110, 105); // squared distance 125
  run();
  EXPECT_EQ(g_tcb_offers.size(), 1u);
  EXPECT_TRUE(own_.tcb_sticky);
  move_and_rest(115, 100); // 225
  run();
  ASSERT_EQ(g_tcb_offers.size(), 2u);
  EXPECT_EQ(g_tcb_offers[1].x, 115);
  EXPECT_FALSE(own_.tcb_sticky);
}

} // namespace
