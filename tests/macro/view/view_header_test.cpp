// The display and selection header of a played macro: the graphics window
// resized to the recorded size (fitted to the screen, shrunk with the
// recorded proportions when it cannot fit), the selection settings a macro
// plays with, and the session's own settings back when it ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "headless/headless_colour.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "rendersvc/dss_windows.h"
#include "rendersvc/dss_xcb.h"
#include "rendersvc/dvc.h"
#include "tests/macro/macro_fixture.h"
#include <kvui/evt.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_settings.h>
#include <kvui/macro_view.h>
#include <kvui/sel_prefs.h>
#include <kvui/ui_view.h>

namespace {

// Each test starts from a 1920 by 1080 screen and a graphics window of 808 by 628 at 100, 100,
// whose drawing area is the 800 by 600 the device is defined with.
class ViewHeaderTest : public MacroTest {
protected:
  // 96 pixels an inch; the window's frame is 8 pixels wide and 28 high
  // (the headless decoration: a 4-pixel border and a 24-pixel title).
  static constexpr double PER_INCH = 96.0;
  void SetUp() override {
    MacroTest::SetUp();
    screen(1920, 1080);
    const WSU_geom_t start{100, 100, 808, 628, 0};
    KVUI_load_graphics_geometry(&start);
    // The device size is the window less its 8 by 28 frame, the same 800 by 600 that the recorded
    // Display Parameters line names.
    DSS_DVC_define_device(DSS_DVC_ask_current_device(), 0, 0, 800, 600);
    // Resizing to the recorded size is on for every test; the test that checks the window is left
    // alone turns it off.
    DSS_MACRO_set_resize_cls(true);
  }
  void TearDown() override {
    // Ends any playback still running before the screen is reset, so the session's settings come
    // back first.
    MACRO_abort_playback();
    HL_reset_screen();
    MacroTest::TearDown();
  }
  static void screen(int width, int height) {
    HL_set_screen_dimensions(width, height);
    // The physical size comes from PER_INCH, so 96 pixels make an inch on every screen size; 1920
    // pixels give 20 inches.
    HL_set_screen_physical_size(width / PER_INCH, height / PER_INCH);
  }
  static WSU_geom_t geometry() {
    WSU_geom_t now{};
    KVUI_get_graphics_geometry(&now);
    return now;
  }
  // Writes a header with the Selection Parameters and a Display Parameters line holding the
  // recorded size in inches, followed by 0 0 800 600, then starts playing it; the header takes
  // effect when playback starts.
  void play_recorded(double width, double height, const std::string &selection = "0 0 0.500000 0") {
    const std::string lines = "Selection Parameters " + selection + "\nDisplay Parameters 1 " +
                              std::to_string(width) + " " + std::to_string(height) + " 0 0 800 600\n";
    ASSERT_TRUE(MACRO__start_playback(write("view.macro", header("Macro Version 7.50", lines) + "RESET\n").c_str()));
  }
};

TEST_F(ViewHeaderTest, AWindowNearlyTheRecordedSizeIsResizedWithoutShrinking) {
  // 800/96 + 0.02 inches is about 801.9 pixels, so the window grows to 802 plus the 8-pixel frame,
  // giving 810, and keeps its place at 100, 100.
  play_recorded(800 / PER_INCH + 0.02, 600 / PER_INCH);
  const WSU_geom_t now = geometry();
  EXPECT_EQ(now.x, 100);
  EXPECT_EQ(now.y, 100);
  EXPECT_EQ(now.width, 810);
  EXPECT_EQ(now.height, 632);
  MACRO_abort_playback();
  EXPECT_EQ(geometry().width, 808) << "the session's window comes back";
  EXPECT_EQ(geometry().height, 628);
}

TEST_F(ViewHeaderTest, AWindowThatCannotFitIsShrunkWithTheRecordedProportions) {
  const struct {
    int screen_width, screen_height;
    double width, height; // recorded, inches
  } cases[] = {
      {800, 700, 800 / PER_INCH + 0.03, 600 / PER_INCH}, // a little wider, on a small screen
      {1920, 1080, 25.0, 12.5},                           // wider than the screen
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.width);
    screen(c.screen_width, c.screen_height);
    play_recorded(c.width, c.height);
    const WSU_geom_t now = geometry();
    // In both cases the screen cannot hold the recorded width, so the window takes the full screen
    // width less 8.
    EXPECT_EQ(now.width, c.screen_width - 8) << "as wide as the screen takes";
    EXPECT_GE(now.x, 0);
    EXPECT_GE(now.y, 0);
    // The window's bottom edge, with its frame and the 24-pixel title, must stay on the screen.
    EXPECT_LE(now.y + now.height + 8 + 24, c.screen_height);
    // Proportions are checked on the drawing area: the height less the 28-pixel frame over the
    // width less 8, compared with the recorded height over width.
    const double drawn = static_cast<double>(now.height - 28) / (now.width - 8);
    EXPECT_NEAR(drawn, c.height / c.width, 0.002) << "the recorded proportions";
    MACRO_abort_playback();
  }
}

TEST_F(ViewHeaderTest, WithoutResizingTheWindowStaysAsItIs) {
  DSS_MACRO_set_resize_cls(false);
  play_recorded(25.0, 12.5);
  EXPECT_EQ(geometry().width, 808);
}

TEST_F(ViewHeaderTest, AMacroWithoutSelectionParametersPlaysWithConfirmationAndRestoresIt) {
  // The session runs with confirmation off and collect-all on, the opposite of what a macro
  // without Selection Parameters plays with.
  SEL_set_confirmation_pref(0);
  SEL_set_collect_all_candidates(1);
  ASSERT_TRUE(MACRO__start_playback(write("plain.macro", header("Macro Version 7.50", "") + "RESET\n").c_str()));
  EXPECT_EQ(SEL_ask_confirmation_pref(), 1);
  EXPECT_EQ(SEL_ask_collect_all_candidates(), 0);
  MACRO_abort_playback();
  EXPECT_EQ(SEL_ask_confirmation_pref(), 0);
  EXPECT_EQ(SEL_ask_collect_all_candidates(), 1);
}

TEST_F(ViewHeaderTest, RecordedSelectionParametersHoldDuringThePlayback) {
  SEL_set_confirmation_pref(0);
  // With these recorded parameters both settings read 1 during playback, and ending it brings back
  // the session's confirmation setting of 0.
  play_recorded(800 / PER_INCH, 600 / PER_INCH, "1 0 0.500000 1");
  EXPECT_EQ(SEL_ask_confirmation_pref(), 1);
  EXPECT_EQ(SEL_ask_collect_all_candidates(), 1);
  MACRO_abort_playback();
  EXPECT_EQ(SEL_ask_confirmation_pref(), 0);
}

TEST_F(ViewHeaderTest, TheBallIsScaledOnlyWhileAMacroWithDisplayParametersPlays) {
  double size = 2.0;
  DSS_MACRO_scale_ball_size(&size);
  EXPECT_EQ(size, 2.0);
  // 800 device units over 10 inches make 80 units an inch; the ball size and a playback distance
  // of 1 are multiplied by that and by the vdc-to-screen scale.
  play_recorded(10.0, 7.5); // 800 device units over 10 inches
  DSS_MACRO_scale_ball_size(&size);
  EXPECT_DOUBLE_EQ(size, 2.0 * 800 / 10.0 * DSS_ask_vdc_to_screen_scale(0));
  EXPECT_DOUBLE_EQ(DSS_MACRO_scale_playback_distance(1.0), 80.0 * DSS_ask_vdc_to_screen_scale(0));
}


TEST_F(ViewHeaderTest, DisplayParametersWithoutSelectionParametersEndThePlayback) {
  // Answers the error box with OK ahead of time, and the queued call makes the event loop return,
  // so the test never waits for a user.
  HL_queue_answer("OK");
  ASSERT_TRUE(MACRO__start_playback(
      write("edited.macro", header("Macro Version 7.50", "Display Parameters 1 8 6 0 0 800 600\n") + "RESET\n")
          .c_str()));
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "user");
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  // Starting playback accepted the file; the header is refused only when the loop plays it, and
  // then playback ends with an internal error.
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_INTERNAL_ERROR);
  EXPECT_TRUE(box_shown("Internal Macro Error", "Macro incorrectly modifed...")) << log();
  EXPECT_EQ(geometry().width, 808) << "nothing of the header applied";
}

} // namespace
