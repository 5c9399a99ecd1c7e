// Screen positions to views, view points and planes.
#include <cmath>

#include "../../seli_model/sel_fixture.h"
#include "modeldoc/display/view_placement.h"
#include <kvui/uipos.h>

namespace {

// Views 2 and 3 are each 300 by 200, so they tie on area where they overlap from x 300 to 400;
// view 4, 100 by 100, lies away from every position the cases try, and view 1 covers them all.
class UiposTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    // A large work view with two smaller views inside it, 2 and 3 of equal
    // area overlapping at (350, 150).
    load("part 1\nview 1 0 0 1000 800 work\nview 2 100 100 400 300\nview 3 300 100 600 300\n"
         "view 4 600 500 700 600\n");
  }
};

// One screen position, the view sequence number expected for it, and the text SCOPED_TRACE prints
// when a check fails.
struct view_case_s {
  double x, y;
  int vseq;
  const char *why;
};

TEST_F(UiposTest, APositionFindsTheSmallestViewContainingIt) {
  const view_case_s cases[] = {
      {150, 150, 2, "inside view 2 and the work view"},
      {350, 150, 2, "views 2 and 3 of equal area: the first visited stays"},
      {500, 150, 3, "inside view 3 only"},
      {100, 100, 2, "bounds included"},
      {50, 700, 1, "inside the work view only"},
      {2000, 2000, 1, "outside every view: the layout's work view"},
  };
  for (const view_case_s &k : cases) {
    SCOPED_TRACE(k.why);
    const double at[2] = {k.x, k.y};
    // Each case is checked three ways: the returned view, the record's current view, which the
    // call sets, and the selection-point query with the smallest-view option, which gives the same
    // number unsigned.
    EXPECT_EQ(UIPOS_ask_view(at), k.vseq);
    EXPECT_EQ(ACOM_ask_record()->current_view, k.vseq) << "made current";
    EXPECT_EQ(UIPOS_ask_view_of_sel_point(at, UIPOS_SMALLEST_VIEW), static_cast<std::uint32_t>(k.vseq));
  }
  const double at[2] = {150, 150};
  // The work-view option passes over the smaller view 2 under (150, 150) and gives view 1; the
  // filter option gives 0 and logs its message.
  EXPECT_EQ(UIPOS_ask_view_of_sel_point(at, UIPOS_WORK_VIEW), 1u);
  EXPECT_EQ(UIPOS_ask_view_of_sel_point(at, UIPOS_FILTER_2), 0u);
  EXPECT_TRUE(logged("Option NOT yet implemented."));
}

TEST_F(UiposTest, ViewsThatCannotTakeAPositionAreNeverChosen) {
  const double at[2] = {150, 150};
  // The second argument is the scale; at 0 view 2 can map no position, so the search falls back to
  // view 1.
  ASSERT_TRUE(DSS_VIEW__set_viewport(2, 0, 100, 100));
  EXPECT_EQ(UIPOS_ask_view(at), 1) << "a view with scale 0";
  // The point is filled with 7s beforehand, so the check after the failed call shows nothing was
  // written.
  double point[3] = {7, 7, 7};
  EXPECT_FALSE(UIPOS_in_view(at, 2, point)) << "and it maps no point";
  EXPECT_EQ(point[0], 7);
  ASSERT_TRUE(DSS_VIEW__set_viewport(2, NAN, 100, 100));
  EXPECT_EQ(UIPOS_ask_view(at), 1) << "a view with a scale that is not a number";
  ASSERT_TRUE(DSS_VIEW__set_viewport(2, 1, 100, 100));
  ASSERT_TRUE(DSS_VIEW__set_kind(2, VIEW_TYPE_UNPICKABLE, false, true));
  EXPECT_EQ(UIPOS_ask_view(at), 1) << "a view of type 11";
  ASSERT_TRUE(DSS_VIEW__set_kind(2, 0, true, false));
  EXPECT_EQ(UIPOS_ask_view(at), 1) << "a member view of a drawing off the screen";
  // With both flags true view 2 is chosen again, so the fourth flag alone ruled it out in the case
  // before.
  ASSERT_TRUE(DSS_VIEW__set_kind(2, 0, true, true));
  EXPECT_EQ(UIPOS_ask_view(at), 2);
}

TEST_F(UiposTest, TheRecordsOptionOrAnExpandedWorkViewGivesTheWorkView) {
  const double at[2] = {150, 150};
  // The record's option bit is set directly; the current-view mapping then reports view 1 as well.
  ACOM_ask_record()->options |= ACOM_WORK_VIEW_ONLY;
  EXPECT_EQ(UIPOS_ask_view(at), 1);
  int vseq = 0;
  double point[3];
  ASSERT_TRUE(UIPOS_in_current_view(at, &vseq, point));
  EXPECT_EQ(vseq, 1);
  // All option bits are cleared, so the expanded work view is tested on its own.
  ACOM_ask_record()->options = 0;
  DISPLAY__set_work_view_expanded(1, true);
  EXPECT_EQ(UIPOS_ask_view(at), 1);
}

TEST_F(UiposTest, ScreenToViewAndBackAreInverse) {
  // View 3 gets scale 2.5 and screen origin (310, 90), then a translation of (4, -3, 1).
  ASSERT_TRUE(DSS_VIEW__set_viewport(3, 2.5, 310, 90));
  const double translation[3] = {4, -3, 1};
  ASSERT_TRUE(DSS_VIEW__set_translation(3, translation));
  const double positions[][2] = {{500, 150}, {300, 100}, {600.25, 299.75}};
  for (const auto &p : positions) {
    double view[3], with[3], back[2];
    ASSERT_TRUE(UIPOS_in_view(p, 3, view));
    ASSERT_TRUE(UIPOS_in_view_with_translation(p, 3, with));
    // For (500, 150): with[0] is (500 - 310) / 2.5 = 76, and view[0], without the translation, is
    // 72.
    EXPECT_DOUBLE_EQ(with[0] - view[0], 4);
    EXPECT_DOUBLE_EQ(with[1] - view[1], -3);
    EXPECT_DOUBLE_EQ(with[0], (p[0] - 310) / 2.5);
    // Coordinates without the translation go back to the screen position, within 1e-9 for the
    // fractional position too.
    ASSERT_TRUE(UIPOS_view_to_vdc(view, 3, back));
    EXPECT_NEAR(back[0], p[0], 1e-9);
    EXPECT_NEAR(back[1], p[1], 1e-9);
  }
  EXPECT_EQ(UIPOS_ask_module_view(), 3);
}

TEST_F(UiposTest, AProjectionInAGivenViewStillReportsTheViewUnderThePosition) {
  const double at[2] = {150, 150};
  const double origin[3] = {0, 0, 5};
  const double tilted[9] = {1, 0, 0, 0, 1, 0, 0, 0.6, 0.8}; // normal leaning toward y
  int found = 0;
  double model[3];
  // Zeroed first so the check below shows the call itself made view 4 current.
  ACOM_ask_record()->current_view = 0;
  // Expected to return false while still filling found with view 2, the one under the position,
  // and model with the plane point.
  EXPECT_FALSE(UIPOS_project_onto_plane(at, 4, false, origin, tilted, &found, model));
  EXPECT_EQ(found, 2) << "the view under the position";
  EXPECT_EQ(ACOM_ask_record()->current_view, 4) << "the given view is made current";
  // View 4 shows the model unturned and unmoved: the point under the
  // position is (150, 150) on the screen and in the model.
  const double plane_x = 150, plane_y = 150;
  EXPECT_DOUBLE_EQ(model[0], plane_x);
  // The plane through (0, 0, 5) with normal (0, 0.6, 0.8) holds 0.6 y + 0.8 (z - 5) = 0, so at y
  // 150 the z is 5 - 112.5 = -107.5.
  EXPECT_DOUBLE_EQ(model[2], 5 - 0.6 * plane_y / 0.8);
  EXPECT_EQ(UIPOS_ask_module_view(), 0) << "a projection leaves the grid's view alone";
}

TEST_F(UiposTest, GridSnappingMovesThePointOntoTheGrid) {
  // Grid on with spacing 10: 123 snaps to 120 and 147 to 150, each axis to its nearest multiple.
  SKELETON_GRID__set(true, 10);
  const double at[2] = {123, 147}; // view 2 shows the model point (123, 147) there
  double model[3];
  EXPECT_TRUE(UIPOS_in_wcs_plane_with_snap(at, nullptr, model));
  EXPECT_DOUBLE_EQ(model[0], 120);
  EXPECT_DOUBLE_EQ(model[1], 150);
  int vseq = 0;
  double view[3];
  // The current-view form picks view 2, the smallest view containing (123, 147), and snaps in its
  // coordinates.
  ASSERT_TRUE(UIPOS_in_current_view_with_snap(at, &vseq, view));
  EXPECT_EQ(vseq, 2);
  EXPECT_DOUBLE_EQ(view[0], 120);
  EXPECT_DOUBLE_EQ(view[1], 150);
  // The plain form is expected to return false here yet still writes the unsnapped 123.
  EXPECT_FALSE(UIPOS_in_wcs_plane(at, 2, model)) << "no snapping asked";
  EXPECT_DOUBLE_EQ(model[0], 123);
  SKELETON_GRID__set(false, 10);
  // With the grid off, the snapping form in view 2 returns false.
  EXPECT_FALSE(UIPOS_in_view_with_snap(at, 2, view));
}

} // namespace
