// The drag path a client asked for, sampled evenly along a fast drag, and
// the function keys that hold view dynamics while the mouse moves.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "view_dynamics_fixture.h"

namespace {

class DragPathTest : public ViewDynamicsTest {
protected:
  void SetUp() override {
    ViewDynamicsTest::SetUp();
    GIT_set_gesture_mask(&own_, GIT_GCB_DRAG_PATH);
  }
  static std::vector<heard_s> samples() {
    std::vector<heard_s> out;
    for (const heard_s &h : heard())
      if (h.user_gesture == GIT_U_DRAG_PATH)
        out.push_back(h);
    return out;
  }
  // The tags each stretch of the path crossed, in stretch order.
  static std::vector<std::uint32_t> &crossed() {
    static std::vector<std::uint32_t> tags;
    return tags;
  }
  static int hear_crossings(DLG_cb_data_s *d, void *a, KVUI_DIALOG_PICK_CB_s *pick) {
    if (const GIT_drag_path_data_s *path = GIT_ask_drag_path_data(pick->selection))
      crossed().insert(crossed().end(), path->ids, path->ids + path->count);
    return hear(d, a, pick);
  }
};

// The path from above the bottom line down through the arc crosses both;
// the side line it never comes near is not reported.
TEST_F(DragPathTest, EachStretchReportsTheLinesItCrosses) {
  crossed().clear();
  GIT_register_gesture_cb(&own_, hear_crossings);
  HL_queue_mouse_drag_graphics(WINDOW, 200, 50, 200, 400, HL_MB1, 0);
  run();
  const auto seen = [](std::uint32_t tag) {
    return std::count(crossed().begin(), crossed().end(), tag);
  };
  EXPECT_GE(seen(10), 1) << "the bottom line";
  EXPECT_GE(seen(12), 1) << "the arc";
  EXPECT_EQ(seen(11), 0) << "the side line lies far off the path";
}

TEST_F(DragPathTest, AFastDragIsWalkedEvenlyFromThePressToTheRelease) {
  HL_queue_mouse_drag_graphics(WINDOW, 100, 400, 900, 400, HL_MB1, 0);
  run();
  const std::vector<heard_s> s = samples();
  ASSERT_GE(s.size(), 4u) << "a long drag gives many samples however few events it had";
  EXPECT_EQ(s.front().path_x, 100);
  EXPECT_EQ(s.back().x, 900);
  double longest = 0, shortest = 1e300;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i > 0) {
      EXPECT_EQ(s[i].path_x, s[i - 1].x) << "sample " << i << " goes on where the last ended";
    }
    EXPECT_EQ(s[i].y, 400);
    const double step = s[i].x - s[i].path_x;
    EXPECT_GT(step, 0);
    longest = std::max(longest, step);
    if (i + 1 < s.size())
      shortest = std::min(shortest, step);
  }
  EXPECT_LE(longest, 2 * shortest + 1e-9) << "the samples are about evenly spaced";
  EXPECT_FALSE(heard().empty());
  EXPECT_EQ(heard().back().g, KVUI_END_DRAG);
}

TEST_F(DragPathTest, ADragOfNoLengthSamplesNothingAndLeavesNoTimeOut) {
  HL_queue_move_graphics(WINDOW, 100, 400);
  HL_queue_press_graphics(WINDOW, 100, 400);
  HL_queue_wait(200);
  HL_queue_move_graphics(WINDOW, 101, 400);
  HL_queue_move_graphics(WINDOW, 100, 400);
  HL_queue_wait(100);
  HL_queue_release_graphics(WINDOW, 100, 400);
  HL_queue_wait(100);
  run();
  for (const heard_s &h : samples())
    EXPECT_LE(std::abs(h.x - h.path_x), 1);
}

// ---- Function keys ----

class FunctionKeyTest : public ViewDynamicsTest {
protected:
  void SetUp() override {
    setenv("KVII_FKEY_DYNAMICS", "1", 1);
    ViewDynamicsTest::SetUp();
    GIT_set_gesture_mask(&own_, GIT_GCB_PRE_POSITION_NOTIFY);
  }
  void TearDown() override {
    ViewDynamicsTest::TearDown();
    unsetenv("KVII_FKEY_DYNAMICS");
  }
  static std::vector<int> drag_gestures() {
    std::vector<int> out;
    for (const heard_s &h : heard())
      if (h.g == KVUI_BEGIN_DRAG || h.g == KVUI_DRAG_POSITION || h.g == KVUI_END_DRAG)
        out.push_back(h.g);
    return out;
  }
};

TEST_F(FunctionKeyTest, HoldingTheRotateKeyRotatesAsTheMouseMovesUntilItIsLetGo) {
  HL_queue_move_graphics(WINDOW, 400, 300);
  HL_queue_fkey_graphics(GIT_FKEY_ROTATE);
  HL_queue_move_graphics(WINDOW, 410, 300);
  HL_queue_move_graphics(WINDOW, 420, 300);
  run();
  EXPECT_TRUE(GIT_FKEY_is_active());
  EXPECT_EQ(services(), (std::vector<std::string>{"rotate 1"}));
  HL_queue_fkey_graphics(0);
  HL_queue_wait(300);
  run();
  EXPECT_FALSE(GIT_FKEY_is_active()) << "the poll saw the key let go";
  EXPECT_EQ(services(), (std::vector<std::string>{"rotate 1", "rotate 0"}));
  EXPECT_EQ(drag_gestures(), (std::vector<int>{KVUI_BEGIN_DRAG, KVUI_DRAG_POSITION,
                                                KVUI_DRAG_POSITION, KVUI_END_DRAG}));
}

TEST_F(FunctionKeyTest, AnotherKeyEndsThePanAndStartsAZoomAndAPressEndsThat) {
  HL_queue_move_graphics(WINDOW, 400, 300);
  HL_queue_fkey_graphics(GIT_FKEY_PAN);
  HL_queue_move_graphics(WINDOW, 410, 300);
  HL_queue_fkey_graphics(GIT_FKEY_ZOOM);
  HL_queue_move_graphics(WINDOW, 410, 320);
  run();
  EXPECT_EQ(services(), (std::vector<std::string>{"pan 1", "pan 0", "zoom 1"}));
  HL_queue_press_graphics(WINDOW, 410, 320, HL_MB1, 0);
  HL_queue_release_graphics(WINDOW, 410, 320);
  run();
  EXPECT_FALSE(GIT_FKEY_is_active());
  EXPECT_EQ(services().back(), "zoom 0");
}

// The windowing layer's raw events, as it hands them in: a double click
// that comes while an MB2 pan runs (the button's release never came) puts
// the gesture machine back at rest with the pan still running; the pan key
// held on the next plain motion then ends that pan before its own begins.
TEST_F(FunctionKeyTest, APanLeftRunningByTheMouseEndsBeforeTheKeysPanBegins) {
  const auto raw = [](int type, int button, int modifiers, int mask, int x, int keys) {
    HL_queue_call(
        [=] {
          GIT_physical_gesture_s g{};
          g.window = WINDOW;
          g.evt_type = type;
          g.button = button;
          g.modifiers = modifiers;
          g.button_mask = mask;
          g.x = x;
          g.y = 300;
          g.accel_flags = keys;
          GIT_event_handler(&g, nullptr);
        },
        "raw event");
  };
  HL_queue_move_graphics(WINDOW, 400, 300);
  raw(MB_DOWN, GIT_MB2, GIT_MOD_SHIFT, GIT_MASK_MB2, 400, 0);
  HL_queue_wait(200);
  raw(MOTION, GIT_MB2, GIT_MOD_SHIFT, GIT_MASK_MB2, 420, 0);
  HL_queue_call([] { ASSERT_TRUE(GIT_MDYN_ask_dragging()); }, "mouse pan");
  raw(DBCLICK, GIT_MB1, 0, 0, 420, 0);
  raw(MOTION, 0, 0, 0, 430, GIT_FKEY_PAN);
  run();
  EXPECT_EQ(services(), (std::vector<std::string>{"pan 1", "pan 0", "pan 1"}));
  EXPECT_FALSE(GIT_MDYN_ask_dragging());
  EXPECT_TRUE(GIT_FKEY_is_active());
}

// A reset forgets the keys' dynamics but not the host's move it began: the
// next begin ends that move first.
TEST_F(FunctionKeyTest, AResetKeysPanIsEndedBeforeTheNextBegins) {
  HL_queue_move_graphics(WINDOW, 400, 300);
  HL_queue_fkey_graphics(GIT_FKEY_PAN);
  HL_queue_move_graphics(WINDOW, 410, 300);
  HL_queue_call([] { GIT_FKEY_reset(); }, "reset");
  HL_queue_move_graphics(WINDOW, 420, 300);
  run();
  EXPECT_EQ(services(), (std::vector<std::string>{"pan 1", "pan 0", "pan 1"}));
}

} // namespace
