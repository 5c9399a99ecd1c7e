// Posted cursor motion: a client asks for a synthetic motion event, which
// the engine sends through its event handler 200 ms after the last request.
#include <array>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>

#include "../gestures/git_context_fixture.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "macro_header.h"
#include <kvui/macro_control.h>
#include <kvui/git_context.h>

namespace {

class PostMotionTest : public GitContextTest {
protected:
  void SetUp() override {
    GitContextTest::SetUp();
    GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION);
    DSS_DVC__set_current_device(WINDOW);
    DSS_DVC_set_cursor_window(WINDOW);
  }
  void run() { in_loop(EVT_EVENT_TOP_LEVEL, &own_, [] {}); }
  static std::array<int, 2> last() {
    int p[2];
    GIT_STATE_ask_last_pos(p);
    return {p[0], p[1]};
  }
  void post(double x, double y) {
    HL_queue_call(
        [this, x, y] {
          const double point[3] = {x, y, 0};
          posted_ = GIT_post_cursor_motion(&own_, point);
        },
        "post motion");
  }
  bool posted_ = false;
};

TEST_F(PostMotionTest, TwoRequestsSendOneMotionAfterTheSecond) {
  HL_queue_move_graphics(WINDOW, 100, 100);
  post(250.7, 180.2);
  HL_queue_wait(150);
  post(260.9, 190.99);
  HL_queue_wait(150);
  std::array<int, 2> midway{};
  HL_queue_call([&midway] { midway = last(); }, "look");
  HL_queue_wait(100);
  run();
  EXPECT_TRUE(posted_);
  EXPECT_EQ(midway, (std::array<int, 2>{100, 100})) << "200 ms after the second request only";
  EXPECT_EQ(last(), (std::array<int, 2>{260, 190})) << "device coordinates cut toward zero";
}

TEST_F(PostMotionTest, APointOutsideTheDeviceRangePostsNoMotion) {
  const double huge = 1e12;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double x : {huge, -huge, nan}) {
    HL_queue_move_graphics(WINDOW, 100, 100);
    post(x, 50);
    HL_queue_wait(300);
    run();
    EXPECT_EQ(last(), (std::array<int, 2>{100, 100})) << x;
  }
}

// A macro that plays back moves the cursor itself: a posted motion is
// refused and none arrives.
TEST_F(PostMotionTest, DuringMacroPlaybackNoMotionIsPosted) {
  const std::string macro = ::testing::TempDir() + "post-motion-" + std::to_string(::getpid()) + ".macro";
  // A click in empty space to play, so that the playback still runs when
  // the motion is asked for.
  std::ofstream(macro) << macro_header() << "CURSOR_EVENT 0 3,1,100 ! single_pt\nCPOS 700,700,0\n";
  bool playing = false;
  posted_ = true;
  HL_queue_move_graphics(WINDOW, 100, 100);
  HL_queue_call(
      [&] {
        ASSERT_TRUE(MACRO__start_playback(macro.c_str()));
        playing = MACRO_isPlayback();
        const double point[3] = {250, 180, 0};
        posted_ = GIT_post_cursor_motion(&own_, point);
      },
      "post while playing");
  HL_queue_wait(300);
  run();
  std::remove(macro.c_str());
  EXPECT_TRUE(playing) << log();
  EXPECT_FALSE(posted_);
  EXPECT_NE(last(), (std::array<int, 2>{250, 180})) << "no motion came to the asked point";
}

} // namespace
