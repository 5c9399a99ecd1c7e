// The life of a graphics window and of the event loops around it, as the
// host tells the engine of them: a window started and closed, a loop that
// ends, motion frozen for a while, and the pointer-left time-out that tells
// a client the cursor has gone.
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "../gestures/git_context_fixture.h"
#include "basesvc/errors/debug.h"
#include "kvui/graphics/cursors/csr_override.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "macro_header.h"
#include <kvui/git_context.h>
#include <kvui/macro_control.h>

namespace {

int g_left = 0;
void cursor_left(KVUI_selection_s *) { ++g_left; }

class GitDeviceLifeTest : public GitContextTest {
protected:
  void SetUp() override {
    GitContextTest::SetUp();
    g_left = 0;
    GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION);
    GIT_register_exit_gw_cb(&own_, cursor_left);
    DSS_DVC__set_current_device(WINDOW);
    DSS_DVC_set_cursor_window(WINDOW);
  }
  void run() { in_loop(EVT_EVENT_TOP_LEVEL, &own_, [] {}); }
  static std::array<int, 2> last() {
    int p[2];
    GIT_STATE_ask_last_pos(p);
    return {p[0], p[1]};
  }
  static int cursor_handle(int window) {
    HL_graphics_cursor_s cursor{};
    return HL_graphics_cursor(window, &cursor) ? cursor.handle : 0;
  }
};

TEST_F(GitDeviceLifeTest, AWindowStartedTwiceKeepsItsCursorAndTheFirstWindowsPickRadii) {
  const int handle = cursor_handle(WINDOW);
  ASSERT_NE(handle, 0) << "the fixture's window was started";
  const double radius = GIT_ask_pick_radius(2);
  ASSERT_GT(radius, 0) << "the first window sized the pick radii";
  GIT_init_device(WINDOW);
  EXPECT_EQ(cursor_handle(WINDOW), handle) << "the started window keeps its record";
  EXPECT_TRUE(logged("window 1 is started already"));
  // A later window does not size them again, whatever the host now says.
  pick_settings() = pick_settings_s{true, 1, 4};
  HL_open_graphics_window(2);
  GIT_init_device(2);
  EXPECT_NE(cursor_handle(2), 0);
  EXPECT_EQ(GIT_ask_pick_radius(2), radius);
  GIT_kill_device(2);
}

TEST_F(GitDeviceLifeTest, AClosedWindowLetsGoOfItsCursorRecordAndItsSlot) {
  ASSERT_NE(git::csr_record(WINDOW), nullptr);
  GIT_kill_device(WINDOW);
  EXPECT_EQ(git::csr_record(WINDOW), nullptr) << "the client-data slot is cleared";
  EXPECT_EQ(cursor_handle(WINDOW), 0) << "the windowing layer stopped the window's cursor";
  // Closing it again, or a window never started, stops nothing.
  HL_open_graphics_window(3);
  GIT_kill_device(WINDOW);
  GIT_kill_device(3);
  EXPECT_EQ(git::csr_record(3), nullptr);
  // Events of the closed window still find no record to use.
  HL_queue_move_graphics(WINDOW, 150, 150);
  HL_queue_mouse_click_graphics(WINDOW, 200, 105, HL_MB1, 0);
  run();
  EXPECT_EQ(GIT_CSR_update_cursor(true), 0);
  GIT_init_device(WINDOW);
  EXPECT_NE(git::csr_record(WINDOW), nullptr) << "the window can be started again";
}

TEST_F(GitDeviceLifeTest, ALoopExitLetsGoOfTheLoopsFeedbackAndBringsTheCrosshairsBack) {
  HL_queue_move_graphics(WINDOW, 150, 150);
  HL_queue_call(
      [] {
        git::set_psc_actions_enabled(false);
        GIT_CSR_set_override_cursor(3);
        git::arm_conf_timer(500);
        git::arm_render_timer();
        GIT_event_loop_exit();
        EXPECT_TRUE(GIT_ask_psc_actions_enabled());
        EXPECT_EQ(GIT_CSR_ask_override_cursor(), -1);
        EXPECT_FALSE(git::conf_timer_pending());
        EXPECT_FALSE(git::render_timer_pending());
        EXPECT_EQ(last()[0], -1) << "the state machine forgot where the cursor was";
        EXPECT_TRUE(git::crosshair_timer_pending()) << "30 ms later the crosshairs come back";
      },
      "the loop ends");
  HL_queue_wait(30);
  HL_queue_call([] { EXPECT_FALSE(git::crosshair_timer_pending()); }, "look");
  run();
}

// A macro that plays back places the cursor itself: a loop that ends while
// it plays keeps the cursor's last place and brings no crosshairs back.
TEST_F(GitDeviceLifeTest, ALoopEndingDuringPlaybackKeepsTheCursorsPlaceAndTheCrosshairsAway) {
  const std::string macro = ::testing::TempDir() + "loop-exit-" + std::to_string(::getpid()) + ".macro";
  // A click in empty space to play, so that the playback still runs when
  // the loop ends.
  std::ofstream(macro) << macro_header() << "CURSOR_EVENT 0 3,1,100 ! single_pt\nCPOS 700,700,0\n";
  bool playing = false;
  std::array<int, 2> kept{};
  bool crosshairs = true;
  HL_queue_move_graphics(WINDOW, 150, 150);
  HL_queue_call(
      [&] {
        ASSERT_TRUE(MACRO__start_playback(macro.c_str()));
        playing = MACRO_isPlayback();
        GIT_CSR_set_override_cursor(3);
        GIT_event_loop_exit();
        kept = last();
        crosshairs = git::crosshair_timer_pending();
        EXPECT_EQ(GIT_CSR_ask_override_cursor(), -1) << "the override goes whatever plays";
      },
      "the loop ends while a macro plays");
  HL_queue_wait(100);
  run();
  std::remove(macro.c_str());
  EXPECT_TRUE(playing) << log();
  EXPECT_EQ(kept, (std::array<int, 2>{150, 150}));
  EXPECT_FALSE(crosshairs);
}

TEST_F(GitDeviceLifeTest, FrozenMotionIsIgnoredFor200MsThen15MoreMotions) {
  const struct {
    const char *what;
    int motions_after;    // motions sent once the 200 ms are over
    bool press_first;     // a press before them ends the count
    std::array<int, 2> at; // where the state machine last saw the cursor
  } cases[] = {
      {"the count still runs", 15, false, {100, 100}},
      {"the sixteenth motion is seen", 16, false, {300 + 15, 300}},
      {"a press ends the count", 1, true, {300, 300}},
  };
  for (const auto &c : cases) {
    HL_queue_move_graphics(WINDOW, 100, 100);
    HL_queue_call([] { GIT_do_freeze_timeout(); }, "freeze");
    HL_queue_move_graphics(WINDOW, 120, 120);
    HL_queue_wait(200);
    if (c.press_first) {
      HL_queue_press_graphics(WINDOW, 290, 290);
      HL_queue_release_graphics(WINDOW, 290, 290);
    }
    for (int i = 0; i < c.motions_after; ++i)
      HL_queue_move_graphics(WINDOW, 300 + i, 300);
    run();
    if (!c.press_first)
      EXPECT_EQ(last(), c.at) << c.what;
    else
      EXPECT_EQ(last()[0], c.at[0]) << c.what;
    git::end_freeze();
  }
}

TEST_F(GitDeviceLifeTest, APostedMotionEndsTheFreezeAtOnce) {
  HL_queue_move_graphics(WINDOW, 100, 100);
  HL_queue_call(
      [] {
        GIT_do_freeze_timeout();
        const double point[3] = {250, 180, 0};
        GIT_post_cursor_motion(nullptr, point);
      },
      "freeze, then post");
  HL_queue_move_graphics(WINDOW, 130, 140);
  run();
  EXPECT_EQ(last(), (std::array<int, 2>{130, 140}));
  EXPECT_FALSE(git::freeze_timer_pending());
}

TEST_F(GitDeviceLifeTest, TheContextHearsThatTheCursorLeftUnlessADragGoesOn) {
  const struct {
    const char *what;
    bool drag;
    bool kill_token;
    int heard;
  } cases[] = {
      {"the cursor rests outside", false, false, 1},
      {"MB1 drags outside the window", true, false, 0},
      {"the developer switched it off", false, true, 0},
  };
  for (const auto &c : cases) {
    g_left = 0;
    ERROR_set_checking_level(c.kill_token ? 1 : 0);
    DEBUG_set_enabled("GIT kill grot", c.kill_token);
    // The motion arms the time-out; a drag may follow it.
    HL_queue_move_graphics(WINDOW, 160, 160);
    if (c.drag) {
      HL_queue_press_graphics(WINDOW, 160, 160);
      HL_queue_move_graphics(WINDOW, 220, 220);
    }
    HL_queue_leave_graphics(WINDOW);
    HL_queue_wait(299);
    HL_queue_call([] { EXPECT_EQ(g_left, 0) << "not before 300 ms"; }, "look");
    HL_queue_wait(50);
    run();
    EXPECT_EQ(g_left, c.heard) << c.what;
    if (c.drag) {
      HL_queue_release_graphics(WINDOW, 220, 220);
      run();
    }
    DEBUG_set_enabled("GIT kill grot", false);
    ERROR_set_checking_level(0);
  }
}

} // namespace
