// The earlier release's wheel and zoom commands: the display's own view
// scaling about the view's centre and its zoom to a rectangle, neither
// journalled, and each wheel delta taken as delivered.
#include <climits>

#include "../seli_model/sel_fixture.h"
#include "datakeep/undo.h"
#include "datakeep/view_stubs.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/zoom/zoom_internal.h"
#include "modelcore/views.h"
#include "modeldoc/display/view_motion.h"
#include <kvui/kvui_reg.h>

namespace {

class EarlierZoomTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load("part 1\nview 1 0 0 1000 800 work\nobject 10 type=3 line=100,105,0,300,105,0\n");
    start();
  }
  static double scale() { return DSS_get_view_scale(1); }
  static void device_of(const double model[3], double out[3]) {
    ASSERT_TRUE(dssSpace_point_to_point(1, DSS_SPACE_MODEL_POINT, model, DSS_SPACE_DEVICE, out));
  }
};

TEST_F(EarlierZoomTest, TheWheelScalesTheViewAboutItsCentreByTheDeltaAsDelivered) {
  double centre[3];
  ASSERT_TRUE(dssSpace_Bounds_Center(1, DSS_SPACE_MODEL_POINT, centre));
  const double at[3] = {200, 200, 0};
  git::process_wheel_event(0, -120, at);
  EXPECT_DOUBLE_EQ(scale(), 1.25);
  double now[3];
  ASSERT_TRUE(dssSpace_Bounds_Center(1, DSS_SPACE_MODEL_POINT, now));
  EXPECT_NEAR(now[0], centre[0], 1e-9) << "the centre stays, not the point under the pointer";
  EXPECT_NEAR(now[1], centre[1], 1e-9);
  for (int i = 0; i < 6; ++i)
    git::process_wheel_event(0, -360, at);
  ASSERT_TRUE(DSS_VIEW__set_scale(1, 1));
  git::process_wheel_event(0, -360, at);
  EXPECT_DOUBLE_EQ(scale(), 1.953125) << "no fine-wheel detection: 360 is three notches";
  struct {
    int ticks;
    double scale;
  } cases[] = {{89, 1}, {210, 0.64}, {INT_MIN, 1}, {INT_MAX, 1}};
  for (const auto &k : cases) {
    SCOPED_TRACE(k.ticks);
    ASSERT_TRUE(DSS_VIEW__set_scale(1, 1));
    git::process_wheel_event(0, k.ticks, at);
    EXPECT_NEAR(scale(), k.scale, 1e-12);
  }
}

TEST_F(EarlierZoomTest, ZoomStepsAreTheDisplaysOwnAndUndoLeavesThem) {
  UNDO_mark_t mark = 0;
  ASSERT_EQ(JA_SESSION_set_undo_mark(UNDO_KV_VISIBLE, "zoom", &mark), 0);
  EXPECT_TRUE(zoom::scale_step(1, JA_VIEW_HALF_SCALE));
  EXPECT_DOUBLE_EQ(scale(), 0.5);
  const double focal[3] = {0, 0, 0};
  EXPECT_EQ(zoom::motion_step(1, 1, 4, focal, focal), 0);
  EXPECT_DOUBLE_EQ(scale(), 2);
  // A rectangle too small for the view layer's range fills what it can:
  // the library's zoom to a box brings the scale back to 1e6.
  const double p1[3] = {500, 400, 0}, p2[3] = {500 + 1e-8, 400 + 1e-8, 0};
  STUB_register_kvui(); // the data manager's setup and apply bracket it
  const int frames_before = MC_VIEW_ask_frames_drawn(1);
  EXPECT_EQ(zoom::fill_rectangle(1, 1, p1, p2, nullptr, nullptr), 0);
  STUB__reset_datakeep_views_for_tests();
  EXPECT_DOUBLE_EQ(scale(), 1e6);
  EXPECT_EQ(MC_VIEW_ask_frames_drawn(1), frames_before + 1) << "one change between the setup and the apply";
  JA_SESSION_undo_to_mark(mark);
  EXPECT_DOUBLE_EQ(scale(), 1e6) << "none of them is journalled";
}

} // namespace
