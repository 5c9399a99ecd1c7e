// Visibility of an edge's point in a view that draws solids by facets: an
// edge's own faces hide the place the user points at when they lie between
// it and the eye.
#include <string>

#include "../seli_model/sel_fixture.h"
#include "curved_faces_fixture.h"
#include "modeldoc/display/lod_display.h"
#include "mxkernel/kernel.h"
#include "seli/pick/sel_pick_internal.h"
#include "solids_fixture.h"
#include <kvui/sel_pick.h>

namespace {

using namespace curved_fixture;

constexpr int FROM_FRONT = 1, FROM_BEHIND = 2;
constexpr int BLOCK = 10; // a box from (100, 100, 0) to (110, 110, 10)
constexpr int SHADED = 2;

// View 1 looks down z (the eye at +z), view 2 from the other side.
std::string model() {
  return "part 1\nview 1 0 0 1000 800 work\nview 2 0 0 1000 800 orient=1,0,0,0,-1,0,0,0,-1\n" + pipe_lines() +
         solids_fixture::box(BLOCK, 100, 100, 0, 10, 10, 10);
}

class CurvePointVisibilityTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(model().c_str());
    start();
    DSS_VIEW_display_style_s shaded{};
    shaded.surface_kind = SHADED;
    DSS_VIEW__set_display_style(FROM_FRONT, shaded);
    DSS_VIEW__set_display_style(FROM_BEHIND, shaded);
  }
  void TearDown() override {
    MK__reset_for_tests();
    SelectionTest::TearDown();
  }
  bool visible(int edge, int view) {
    KVUI_selection_s context{};
    context.objView = view;
    context.point[0] = 400;
    context.point[1] = 300;
    return SEL_is_point_on_facet_visible(edge, view, &context);
  }
};

TEST_F(CurvePointVisibilityTest, AnEdgeBehindItsOwnCurvedFaceIsHidden) {
  const struct {
    const char *what;
    int edge, view;
    bool visible;
  } cases[] = {
      {"back edge under the pipe's front", UPPER, FROM_FRONT, false},
      {"other back edge, its only face the pipe", LOWER, FROM_FRONT, false},
      {"back edge seen from behind", UPPER, FROM_BEHIND, true},
      {"block's top edge: top faces the eye, front seen edge-on", BLOCK + solids_fixture::AB_TOP, FROM_FRONT,
       true},
      {"block's top edge from behind: only faces not its own lie between", BLOCK + solids_fixture::AB_TOP,
       FROM_BEHIND, true},
      {"something that is no edge", PIPE, FROM_FRONT, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(visible(c.edge, c.view), c.visible);
  }
}

// Whether a face lies between a point and the eye: the first crossing of
// the line towards the eye that lies on the face decides; the point itself
// is no crossing.
TEST_F(CurvePointVisibilityTest, AFaceHidesAPointOnlyWhereItReachesBetweenItAndTheEye) {
  const double up[3] = {0, 0, 1}, down[3] = {0, 0, -1};
  const struct {
    const char *what;
    int face;
    double point[3];
    const double *towards_eye;
    bool hides;
  } cases[] = {
      {"the pipe's back under its front", PIPE, {10, 5, BACK_Z}, up, true},
      {"the same point, the eye behind", PIPE, {10, 5, BACK_Z}, down, false},
      {"the front, the eye behind the open back", PIPE, {10, 0, 10}, down, false},
      {"the front, the eye behind the pipe's back", PIPE, {10, 6, 8}, down, true},
      {"a point on the flange itself", FLANGE, {10, 10, BACK_Z}, up, false},
      {"a point under the flange", FLANGE, {10, 10, -20}, up, true},
      {"a point under the flange, beside it", FLANGE, {10, 20, -20}, up, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SEL__face_hides_point(c.face, c.point, c.towards_eye), c.hides);
  }
  const double open_back[3] = {10, 0, -10}, closed_back[3] = {10, 6, -8};
  EXPECT_FALSE(SEL__point_on_face(PIPE, open_back));
  EXPECT_TRUE(SEL__point_on_face(PIPE, closed_back));
}

// The edge's point nearest the pick as the view shows it: across the view,
// whatever the depth, on the edge's own curve.
TEST_F(CurvePointVisibilityTest, TheNearestCurvePointIsNearestAcrossTheView) {
  const double down_z[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double pick[3] = {7, 9, 500};
  double q[3];
  ASSERT_TRUE(SEL__closest_curve_point(UPPER, pick, down_z, q));
  EXPECT_NEAR(q[0], 7, 1e-9);
  EXPECT_NEAR(q[1], 5, 1e-9);
  EXPECT_NEAR(q[2], BACK_Z, 1e-9);
  // On the far upper arc, 90 degrees round is straight out along y.
  const double above[3] = {20, 12, 0};
  ASSERT_TRUE(SEL__closest_curve_point(FAR_UP, above, down_z, q));
  EXPECT_NEAR(q[1], 10, 1e-6);
  EXPECT_NEAR(q[2], 0, 1e-3);
  EXPECT_FALSE(SEL__closest_curve_point(PIPE, pick, down_z, q));
}

} // namespace
