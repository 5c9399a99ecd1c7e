// Views that move and the zooms that move them: the display's view
// operations, the wheel, the mouse zoom's curve and the unzoom list.
#include <climits>
#include <cmath>

#include "../../seli_model/sel_fixture.h"
#include "datakeep/undo.h"
#include "kvui/graphics/events/git_engine.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/temp_display.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/geometry/geometry.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/mzoom.h>
#include <kvui/sel_pick.h>
#include <kvui/uipos.h>

namespace {

// One view of 1000 by 800 device units; a line from (100, 105) to
// (300, 105) and an arc of radius 20 about (200, 200).
constexpr const char *ZOOM_MODEL = "part 1\nview 1 0 0 1000 800 work\n"
                              "object 10 type=3 line=100,105,0,300,105,0\n"
                              "object 12 type=5 arc=0,6.283185307179586,200,200,0,20\n";

// Each test starts from ZOOM_MODEL in view 1 at scale 1; scale() reads that view's scale after
// each change.
class ViewZoomTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    // load comes before start, so the session starts with the line and arc already in the model.
    load(ZOOM_MODEL);
    start();
  }

  static double scale() { return DSS_get_view_scale(1); }

  // Where the view shows a model point.
  static void device_of(const double model[3], double out[3]) {
    ASSERT_TRUE(dssSpace_point_to_point(1, DSS_SPACE_MODEL_POINT, model, DSS_SPACE_DEVICE, out));
  }

  // Returns the first candidate SEL__nearest finds at a device position in view 1 with only types
  // 3 and 5, the line and the arc, enabled, or NULL_TAG when there is none; the tag is copied out
  // before the context's lists are freed.
  static tag_t picked_at(double x, double y) {
    KVUI_selection_s c{};
    GIT_init_context(&c, nullptr);
    const int types[] = {3, 5};
    SEL_enable_rm_types(&c.filter, 2, types);
    c.view = 1;
    const double at[3] = {x, y, 0};
    SEL__nearest(at, &c);
    const std::vector<tag_t> found = tags(&c.q_cand_list);
    const tag_t tag = found.empty() ? NULL_TAG : found.front();
    SEL__free_context_lists(&c);
    return tag;
  }
};

TEST_F(ViewZoomTest, AZoomAboutAPointKeepsThatModelPointStillAndUndoBringsTheViewBack) {
  UNDO_mark_t mark = 0;
  // The mark is taken before the zoom, so undoing to it restores scale 1.
  ASSERT_EQ(JA_SESSION_set_undo_mark(UNDO_KV_VISIBLE, "zoom", &mark), 0);
  const double model[3] = {200, 200, 0};
  double before[3], view_point[3], mirror[3] = {0, 0, 0};
  device_of(model, before);
  // The zoom centre is given in view coordinates, so the model point is mapped there first.
  ASSERT_TRUE(dssSpace_point_to_point(1, DSS_SPACE_MODEL_POINT, model, DSS_SPACE_VIEW_COORDS, view_point));
  ASSERT_EQ(JA_VIEW_zoom_about_point(1, 1.25, view_point, mirror), 0);
  EXPECT_DOUBLE_EQ(scale(), 1.25);
  double after[3];
  device_of(model, after);
  // The model point at the zoom centre keeps its device position.
  EXPECT_NEAR(after[0], before[0], 1e-9);
  EXPECT_NEAR(after[1], before[1], 1e-9);
  const double other[3] = {220, 200, 0};
  double moved[3];
  device_of(other, moved);
  // The point 20 model units to its right is 20 × 1.25 = 25 device units away after the zoom, and
  // 20 again after the undo.
  EXPECT_NEAR(moved[0] - after[0], 25, 1e-9) << "20 model units at the new scale";
  JA_SESSION_undo_to_mark(mark);
  EXPECT_DOUBLE_EQ(scale(), 1);
  device_of(other, moved);
  EXPECT_NEAR(moved[0] - before[0], 20, 1e-9);
}

TEST_F(ViewZoomTest, ScalesOutsideTheDisplaysRangeAndEmptyRectanglesAreRefused) {
  const double p[3] = {0, 0, 0};
  // Too large, infinite and zero scales, a negative set scale, a rectangle with equal corners and
  // an unknown view each give their own error.
  EXPECT_EQ(JA_VIEW_zoom_about_point(1, 1e12, p, p), JA_VIEW_ERR_SCALE);
  EXPECT_EQ(JA_VIEW_zoom_about_point(1, INFINITY, p, p), JA_VIEW_ERR_SCALE);
  EXPECT_EQ(JA_VIEW_zoom_about_point(1, 0, p, p), JA_VIEW_ERR_SCALE);
  EXPECT_EQ(JA_VIEW_set_scale(1, -2), JA_VIEW_ERR_SCALE);
  const double corner[3] = {10, 10, 0};
  EXPECT_EQ(JA_VIEW_zoom_by_rectangle(1, corner, corner), JA_VIEW_ERR_EMPTY);
  EXPECT_EQ(JA_VIEW_zoom_about_point(99, 2, p, p), JA_VIEW_ERR_NO_VIEW);
  // None of the refused calls changes the scale.
  EXPECT_DOUBLE_EQ(scale(), 1) << "nothing changed";
}

TEST_F(ViewZoomTest, TheScaleButtonsZoomAboutTheViewsCentre) {
  struct case_s {
    int factor;
    double scale;
  };
  const case_s cases[] = {{JA_VIEW_HALF_SCALE, 0.5}, {JA_VIEW_DOUBLE_SCALE, 2}, {JA_VIEW_REDUCE_10, 0.9},
                          {JA_VIEW_INCREASE_10, 1.1}};
  double centre[3];
  ASSERT_TRUE(dssSpace_Bounds_Center(1, DSS_SPACE_MODEL_POINT, centre));
  for (const case_s &k : cases) {
    SCOPED_TRACE(k.factor);
    // The scale is reset to 1 for each case, so the factor reads directly as the new scale: 0.5,
    // 2, 0.9 or 1.1.
    ASSERT_TRUE(DSS_VIEW__set_scale(1, 1));
    ASSERT_EQ(JA_VIEW_zoom(1, k.factor), 0);
    EXPECT_DOUBLE_EQ(scale(), k.scale);
    double now[3];
    // The model point at the centre of the view's bounds stays where it was.
    ASSERT_TRUE(dssSpace_Bounds_Center(1, DSS_SPACE_MODEL_POINT, now));
    EXPECT_NEAR(now[0], centre[0], 1e-9);
    EXPECT_NEAR(now[1], centre[1], 1e-9);
  }
  // A factor other than the four named ones is refused.
  EXPECT_EQ(JA_VIEW_zoom(1, 4), JA_VIEW_ERR_SCALE);
}

TEST_F(ViewZoomTest, ARectangleFillsTheView) {
  const double c1[3] = {150, 150, 0}, c2[3] = {250, 250, 0};
  // The square from (150, 150) to (250, 250) is 100 model units each way; the view's width of 1000
  // allows 10 but its height of 800 only 8, so the smaller wins, and the square's centre (200,
  // 200) goes to the view centre (500, 400).
  ASSERT_EQ(JA_VIEW_zoom_by_rectangle(1, c1, c2), 0);
  EXPECT_DOUBLE_EQ(scale(), 8) << "100 model units across 800 device units of height";
  const double mid[3] = {200, 200, 0};
  double at[3];
  device_of(mid, at);
  EXPECT_NEAR(at[0], 500, 1e-9);
  EXPECT_NEAR(at[1], 400, 1e-9);
}

TEST_F(ViewZoomTest, APickAfterTheViewMovedFindsWhatTheViewNowShows) {
  // (240, 200) is 40 device units right of the arc's centre, twice its radius of 20, so nothing is
  // near it at scale 1.
  EXPECT_EQ(picked_at(240, 200), NULL_TAG) << "beside the arc before the zoom";
  const double model[3] = {200, 200, 0};
  double view_point[3];
  ASSERT_TRUE(dssSpace_point_to_point(1, DSS_SPACE_MODEL_POINT, model, DSS_SPACE_VIEW_COORDS, view_point));
  // Zooming by 2 about the arc's centre keeps that centre still and doubles the radius to 40,
  // putting the rim under (240, 200).
  ASSERT_EQ(JAX_VIEW_zoom_about_point(1, 2, view_point, view_point), 0);
  EXPECT_EQ(picked_at(240, 200), 12u) << "the arc's rim lies 40 device units from its centre now";
  // A quarter turn keeps the scale at 2; the line's end is then picked where device_of now places
  // it.
  ASSERT_TRUE(DSS_VIEW_rotate(1));
  double centre[3], matrix[9], s = 0;
  ASSERT_TRUE(DSS_VIEW_ask_motion(1, centre, matrix, &s));
  EXPECT_NEAR(matrix[1], -1, 1e-12) << "a quarter turn of the view";
  EXPECT_DOUBLE_EQ(s, 2);
  double line_end[3];
  const double end[3] = {300, 105, 0};
  device_of(end, line_end);
  EXPECT_EQ(picked_at(line_end[0], line_end[1]), 10u) << "the line where the turned view shows it";
}

// A turned view maps a model point to the screen through its orientation,
// the same way its device mapping does.
TEST_F(ViewZoomTest, ATurnedViewMapsModelPointsToTheScreenAsItShowsThem) {
  ASSERT_TRUE(DSS_VIEW_rotate(1));
  const double points[][3] = {{300, 105, 0}, {200, 200, 0}, {-50, 700, 10}};
  for (const auto &p : points) {
    double shown[3], mapped[3];
    device_of(p, shown);
    // The map's device position must match the view's own device mapping for each point, including
    // one off the z 0 plane.
    ASSERT_TRUE(MAP_abs_to_vdc(1, p, mapped));
    EXPECT_NEAR(mapped[0], shown[0], 1e-9);
    EXPECT_NEAR(mapped[1], shown[1], 1e-9);
    double view[3], back[3];
    MAP_model_to_view(1, p, view);
    // The one-argument MAP_view_to_abs works in place, so the view coordinates are copied first.
    std::copy(view, view + 3, back);
    MAP_view_to_abs(1, back);
    EXPECT_NEAR(back[0], p[0], 1e-9) << "the view's coordinates turn back to the model point";
    EXPECT_NEAR(back[1], p[1], 1e-9);
    EXPECT_NEAR(back[2], p[2], 1e-9);
  }
}

// A view both turned and moved: its coordinates go back to the model point
// they came from, the turn and the translation both taken back.
TEST_F(ViewZoomTest, ATurnedAndMovedViewsCoordinatesGoBackToTheModel) {
  ASSERT_TRUE(DSS_VIEW_rotate(1));
  const double moved[3] = {40, -25, 7};
  ASSERT_TRUE(DSS_VIEW__set_translation(1, moved));
  const double points[][3] = {{300, 105, 0}, {0, 0, 0}, {-50, 700, 10}};
  for (const auto &p : points) {
    double view[3], back[3];
    MAP_model_to_view(1, p, view);
    // The three-argument form writes to a separate array and takes back both the turn and the
    // translation.
    MAP_view_to_abs(1u, view, back);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(back[i], p[i], 1e-9) << "axis " << i << " of (" << p[0] << ", " << p[1] << ", " << p[2] << ")";
  }
  // The view shows X at R X + t: the model point at its centre at 0.
  double t[3], centre[3], at[3];
  ASSERT_TRUE(DSS_VIEW_ask_translation(1, t));
  ASSERT_TRUE(DSS_VIEW_ask_motion(1, centre, nullptr, nullptr));
  MAP_model_to_view(1, centre, at);
  // Mapping the motion centre and adding t gives 0 when t is -R C, checked as a length so all
  // three axes count.
  EXPECT_NEAR(std::hypot(at[0] + t[0], at[1] + t[1], at[2] + t[2]), 0, 1e-9) << "the translation is -R C";
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(t[i], moved[i], 1e-9) << "the translation set is the one read";
}

// Where a turned, zoomed and panned view shows a model point, the screen
// position there names that point again.
TEST_F(ViewZoomTest, AScreenPositionInATurnedViewNamesTheModelPointShownThere) {
  ASSERT_TRUE(DSS_VIEW_rotate(1));
  const double about[3] = {0, 0, 0};
  ASSERT_EQ(JAX_VIEW_zoom_about_point(1, 2, about, about), 0);
  const double pan[3] = {30, -20, 0};
  // The pan is concatenated through the view's tag, after the turn and the zoom.
  ASSERT_EQ(JAX_VIEW_concatenate_translation(DISPLAY_ask_tag_of_active_vseq(1), pan), 0);
  const double points[][3] = {{300, 105, 0}, {200, 200, 0}, {-50, 700, 0}};
  for (const auto &p : points) {
    double shown[3];
    device_of(p, shown);
    double view[3], back[3];
    // Each device position goes back to view coordinates and then to the model; the points sit at
    // z 0, and only x and y are compared, to 1e-6.
    ASSERT_TRUE(UIPOS_in_view(shown, 1, view));
    MAP_view_to_abs(1u, view, back);
    EXPECT_NEAR(back[0], p[0], 1e-6) << p[0] << ", " << p[1];
    EXPECT_NEAR(back[1], p[1], 1e-6) << p[0] << ", " << p[1];
  }
}

// The notches a wheel event counts and the scale it gives (1.25 a notch
// towards the user, 0.8 away).
TEST_F(ViewZoomTest, WheelTicksZoomByWholeNotchesAboutThePointer) {
  struct case_s {
    int ticks;
    double scale;
  };
  // A notch counts from three quarters of 120: 89 gives none, 90 to 209 one, 210 two. Positive
  // counts zoom out by 0.8 a notch and negative ones in by 1.25, so -240 gives 1.25² = 1.5625;
  // INT_MIN and INT_MAX leave the scale at 1.
  const case_s cases[] = {{89, 1},          {-89, 1},          {90, 0.8},         {209, 0.8},
                          {210, 0.64},      {-120, 1.25},      {-240, 1.5625},    {INT_MIN, 1},
                          {INT_MAX, 1}};
  for (const case_s &k : cases) {
    SCOPED_TRACE(k.ticks);
    // Reset for each case, so the scale shows a single event's effect.
    ASSERT_TRUE(DSS_VIEW__set_scale(1, 1));
    const double at[3] = {200, 200, 0};
    git::process_wheel_event(0, k.ticks, at);
    EXPECT_NEAR(scale(), k.scale, 1e-12) << "an event far beyond the display's range changes nothing";
  }
  ASSERT_TRUE(DSS_VIEW__set_scale(1, 1));
  const double edge[3] = {0, 400, 0};
  // With the pointer at x 0, the window's outermost edge, a notch in leaves the scale at 1.
  git::process_wheel_event(0, -120, edge);
  EXPECT_DOUBLE_EQ(scale(), 1) << "on the window's outermost edge";
}

// The wheel's detection of a fine wheel lasts for the session.
TEST_F(ViewZoomTest, SixEventsOf360FromTheStartMakeAFineWheel) {
  const double at[3] = {200, 200, 0};
  // Six events of -360 from the session's start mark the wheel as fine; they zoom as well, so the
  // scale is reset after them.
  for (int i = 0; i < 6; ++i)
    git::process_wheel_event(0, -360, at);
  ASSERT_TRUE(DSS_VIEW__set_scale(1, 1));
  git::process_wheel_event(0, -360, at);
  // For a fine wheel 360 is one notch: 1.25.
  EXPECT_DOUBLE_EQ(scale(), 1.25) << "360 is one notch of a fine wheel";
  // One event of magnitude 120 turns 360 back into three notches for the rest of the session:
  // 1.25³ = 1.953125.
  git::process_wheel_event(0, -120, at);
  ASSERT_TRUE(DSS_VIEW__set_scale(1, 1));
  git::process_wheel_event(0, -360, at);
  EXPECT_DOUBLE_EQ(scale(), 1.953125) << "after an event of 120, 360 is three notches for good";
}

TEST(MouseZoom, AMotionZoomGivesSixAtHalfTheViewHeight) {
  // Half the view height up gives 6, down gives its reciprocal 1/6, and no motion gives 1.
  EXPECT_NEAR(MZOOM_motion_factor(0.5), 6, 1e-12);
  EXPECT_NEAR(MZOOM_motion_factor(-0.5), 1.0 / 6, 1e-12);
  EXPECT_DOUBLE_EQ(MZOOM_motion_factor(0), 1);
  // Any drag below -0.9 gives the factor at -0.9, and NaN gives 1.
  EXPECT_DOUBLE_EQ(MZOOM_motion_factor(-2), MZOOM_motion_factor(-0.9)) << "a drag down stops at 0.9";
  EXPECT_DOUBLE_EQ(MZOOM_motion_factor(NAN), 1);
}

TEST_F(ViewZoomTest, TheUnzoomListKeepsTheLastTwentyStepsAndTakesThemBack) {
  const double centre[3] = {500, 400, 0};
  for (int i = 1; i <= 21; ++i)
    EXPECT_EQ(MZOOM_save_zoom_data(centre, centre, 1, 1), std::min(i, BUI_UNZOOM_STEPS));
  for (int i = 0; i < 20; ++i)
    bui_Display_UnZoomView();
  EXPECT_EQ(BUI_ask_unzoom_list()->count, 0);
  bui_Display_UnZoomView();
  EXPECT_EQ(BUI_ask_unzoom_list()->count, 0) << "a twenty-first Unzoom does nothing";
  // A zoom saved as a step comes back whole.
  ASSERT_EQ(JA_VIEW_zoom(1, JA_VIEW_HALF_SCALE), 0);
  // The half-scale zoom, saved as a step, is taken back whole by one unzoom, to scale 1.
  MZOOM_save_zoom_data(centre, centre, 2, 1);
  bui_Display_UnZoomView();
  EXPECT_DOUBLE_EQ(scale(), 1);
}

} // namespace
