// The drag crayon: one segment per drag report, drawn in model space under
// its own label, and erased at once or a quarter of a second later.
#include "git_context_fixture.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/display/temp_display.h"

namespace {

// Sets the gesture and the new end point on the context and runs the crayon step directly, outside
// the event loop, so each call stands for one drag report.
void report_drag(KVUI_selection_s *c, int g, double x, double y) {
  c->g = g;
  c->point2[0] = x;
  c->point2[1] = y;
  GIT__process_drag_crayon(c);
}

// Lets the given milliseconds pass on the headless queue and then runs whatever became due, such
// as a deferred erase.
void drag_crayon_pass(unsigned ms) {
  HL_queue_wait(ms);
  HL_run_pending();
}

// The first segment starts at the context's point (10, 20), and each later one starts at the
// previous end. A width set between reports applies to the next segment only. Unset it is drawn at
// 0, set to 1 at 1, and set to 7 at 2.
TEST_F(GitContextTest, EachDragReportAddsASegmentFromTheLastEnd) {
  GIT_set_drag_path_view(&own_, 1);
  GIT_enable_drag_crayon(&own_, true);
  GIT_set_drag_crayon_color(&own_, 6);
  own_.point[0] = 10;
  own_.point[1] = 20;
  report_drag(&own_, KVUI_BEGIN_DRAG, 30, 40);
  GIT_set_drag_crayon_width(&own_, 1);
  report_drag(&own_, KVUI_DRAG_POSITION, 50, 60);
  GIT_set_drag_crayon_width(&own_, 7);
  report_drag(&own_, KVUI_DRAG_POSITION, 70, 80);
  const std::vector<DSS_TEMP_polyline_s> lines = DSS_TEMP__ask_polylines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].points, (std::vector<double>{10, 20, 0, 30, 40, 0}));
  EXPECT_EQ(lines[1].points, (std::vector<double>{30, 40, 0, 50, 60, 0}));
  EXPECT_EQ(lines[2].points, (std::vector<double>{50, 60, 0, 70, 80, 0}));
  const int widths[] = {0, 1, 2};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].label, 18);
    EXPECT_EQ(lines[i].colour, 6);
    EXPECT_EQ(lines[i].font, 1);
    EXPECT_EQ(lines[i].width, widths[i]);
    EXPECT_TRUE(lines[i].show_through);
    EXPECT_TRUE(lines[i].width_display);
  }
  EXPECT_FALSE(DISPLAY_is_width_display()) << "the line-width display is put back";
}

// Each trace point is lifted onto the plane through z = 2. A screen y of 8 lands at z = 2 - 6 =
// -4, and a y of 16 lands at z = 2 - 12 = -10.
TEST_F(GitContextTest, OnADragPathPlaneTheTraceLiesInThePlane) {
  const double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0.6, 0.8};
  const double origin[3] = {0, 0, 2};
  GIT_set_drag_path_plane(&own_, GIT_DRAG_PATH_PLANE, 3, matrix, origin);
  GIT_set_drag_path_view(&own_, 1);
  own_.point[0] = 0;
  own_.point[1] = 8;
  report_drag(&own_, KVUI_BEGIN_DRAG, 0, 16);
  const std::vector<DSS_TEMP_polyline_s> lines = DSS_TEMP__ask_polylines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].points[2], 2 - 0.6 * 8 / 0.8);
  EXPECT_DOUBLE_EQ(lines[0].points[5], 2 - 0.6 * 16 / 0.8);
}

// A deferred erase fires at 250 ms, not at 249. An immediate erase also drops a pending one. With
// no erase asked at all, the segment is still there after 300 ms.
TEST_F(GitContextTest, TheTraceGoesAtOnceOrAfterAQuarterOfASecond) {
  GIT_set_drag_path_view(&own_, 1);
  report_drag(&own_, KVUI_BEGIN_DRAG, 30, 40);
  GIT_erase_drag_crayon(&own_, true);
  EXPECT_EQ(DSS_TEMP__ask_polylines().size(), 1u) << "the loop goes on meanwhile";
  drag_crayon_pass(249);
  EXPECT_EQ(DSS_TEMP__ask_polylines().size(), 1u);
  drag_crayon_pass(1);
  EXPECT_TRUE(DSS_TEMP__ask_polylines().empty());
  report_drag(&own_, KVUI_BEGIN_DRAG, 30, 40);
  GIT_erase_drag_crayon(&own_, true);
  GIT_erase_drag_crayon(&own_, false);
  EXPECT_TRUE(DSS_TEMP__ask_polylines().empty()) << "at once, and the pending erase goes";
  report_drag(&own_, KVUI_BEGIN_DRAG, 30, 40);
  drag_crayon_pass(300);
  EXPECT_EQ(DSS_TEMP__ask_polylines().size(), 1u);
}

} // namespace
