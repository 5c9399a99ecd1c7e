// Positions picked in the graphics window: written in the view's own
// coordinates and read back to the same place of the window.
#include <gtest/gtest.h>

#include <string>

#include "basesvc/memory/sm.h"
#include <kvui/git_vocabulary.h>
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/macro_internal.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/display/hilite.h"
#include "macro_header.h"
#include "temp_dir.h"
#include "tests/seli_model/sel_fixture.h"

namespace {

// Each test loads a part with a single view, view 1, named "work". It then sets that view's
// viewport, so recorded and played coordinates pass through it.
class PositionLinesTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load("part 1\nview 1 0 0 1000 800 work\n");
    ASSERT_TRUE(DSS_VIEW__set_viewport(1, 2, 100, 50));
  }
  void play(const std::string &lines) {
    const auto macro = dir_.write("positions.macro", macro_header() + lines);
    ASSERT_TRUE(MACRO__start_playback(macro.c_str())) << lines;
  }
  temp_dir dir_;
};

// The picked point is recorded two ways. MACRO_cpos writes a CPOS line while recording, and
// MACRO_record_cpos_wv returns text that starts with the view's index in the view list.
TEST_F(PositionLinesTest, RecordedPositionsPlayBackAtTheSamePlace) {
  double picked[3] = {300, 250, 0};
  MACRO_cpos(1, picked);
  char *text = nullptr;
  ASSERT_TRUE(MACRO_record_cpos_wv(1, picked, &text));
  ASSERT_NE(text, nullptr);
  const std::string with_view = text;
  SM_free(text);
  // The work view is at index 0, so the text begins "0,". What follows is the bare coordinates,
  // which must match the logged CPOS line.
  ASSERT_EQ(with_view.rfind("0,", 0), 0u) << "the work view is the first of the list: " << with_view;
  const std::string numbers = with_view.substr(2);
  EXPECT_TRUE(logged("&MACRO CPOS " + numbers + "\n")) << log();

  double unchanged[3] = {1, 2, 3};
  // Outside playback the call succeeds and leaves the point as it was.
  EXPECT_TRUE(MACRO_pb_cpos(1, unchanged, nullptr)) << "outside playback";
  EXPECT_EQ(unchanged[0], 1);

  // In playback MACRO_cpos replaces the point with the played one, so the 9 given for z comes back
  // as 0.
  play("CPOS " + numbers + "\nCPOS_WV " + with_view + "\n");
  double played[3] = {0, 0, 9};
  MACRO_cpos(1, played);
  EXPECT_DOUBLE_EQ(played[0], 300);
  EXPECT_DOUBLE_EQ(played[1], 250);
  EXPECT_EQ(played[2], 0);
  int view = -1;
  double again[3] = {0, 0, 0};
  // The list index 0 read from the CPOS_WV line comes back as view number 1.
  EXPECT_TRUE(MACRO_pb_cpos_wv(&view, again, nullptr));
  EXPECT_EQ(view, 1);
  EXPECT_DOUBLE_EQ(again[0], 300);
  EXPECT_DOUBLE_EQ(again[1], 250);
}

// A cursor event in view 1 is written with list index 0, followed by the action, the 1 and the
// modifier code.
TEST_F(PositionLinesTest, GesturesNameTheirViewByItsListIndex) {
  MACRO_record_cursor_event(1, GIT_A_drag_pb, 1, GIT_U_NONE);
  EXPECT_TRUE(logged("&MACRO CURSOR_EVENT 0 " + std::to_string(GIT_A_drag_pb) + ",1," +
                     std::to_string(GIT_U_NONE) + " ! "))
      << log();
}

// The lines are, in order: too few coordinates, a coordinate that is not a number, a line with
// another keyword, and a view index the one-view list does not hold. Each makes the call fail and
// ends playback with the "Unable to continue" message.
TEST_F(PositionLinesTest, BadCoordinatesAreOutOfStep) {
  for (const char *line : {"CPOS 1,2\n", "CPOS one,2,3\n", "MENU, 0, KV_X ! main\n", "CPOS_WV 5,1,2,3\n"}) {
    SCOPED_TRACE(line);
    play(line);
    double point[3] = {0, 0, 0};
    int view = 1;
    // The call used depends on the line's keyword.
    const bool with_view = std::string(line).rfind("CPOS_WV", 0) == 0;
    EXPECT_FALSE(with_view ? MACRO_pb_cpos_wv(&view, point, nullptr)
                           : MACRO_pb_cpos(1, point, nullptr));
    EXPECT_TRUE(logged("Unable to continue macro playback"));
    EXPECT_FALSE(MACRO_isPlayback());
  }
}

// The display switched on before playback is off once playback starts, so the first played point
// leaves no marker. Switching it on during playback marks the next point in view 1.
TEST_F(PositionLinesTest, PlayedPositionsAreMarkedOnlyWhileAskedTo) {
  MACRO__set_disp_point_on();
  play("CPOS 10,20,0\nCPOS 30,40,0\n");
  double point[3] = {0, 0, 0};
  ASSERT_TRUE(MACRO_pb_cpos(1, point, nullptr));
  EXPECT_TRUE(DSS_TEMP_ask_markers().empty()) << "a playback starts with the display off";
  MACRO__set_disp_point_on();
  ASSERT_TRUE(MACRO_pb_cpos(1, point, nullptr));
  const auto markers = DSS_TEMP_ask_markers();
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0].view, 1);
  EXPECT_EQ(markers[0].kind, 3);
  EXPECT_DOUBLE_EQ(markers[0].point[0], 30);
  EXPECT_DOUBLE_EQ(markers[0].point[1], 40);
}

} // namespace
