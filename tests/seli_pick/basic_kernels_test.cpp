// Point, segment and outline distances in pick space and the depth checks
// of the points they hit.
#include <cmath>

#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_placement.h"
#include "pick_fixture.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

constexpr const char *PLAIN_VIEW = "part 1\nview 1 0 0 1000 800 work scale=10 trans=0,0,0\n";

class BasicKernelTest : public PickTest {};

TEST_F(BasicKernelTest, APointWithinThePointToleranceIsAnExactHitAndStillDepthChecked) {
  load(std::string(PLAIN_VIEW) + "view 2 0 0 10 10 scale=10 front=5 trans=0,0,0\n");
  const double l = 0.015 / 10; // the view length 0.015 at scale 10
  const double p[3] = {1, 2, 9};
  struct case_s {
    double pick[2];
    double expected;
  } cases[] = {
      {{1, 2}, 0},
      {{1 + 0.001, 2}, 0}, // 0.01 view units away
      {{1 + 0.5, 2}, 0.25 - l * l},
      {{1, 2 - 3}, 9 - l * l},
  };
  for (const auto &c : cases) {
    double d = -1, nearest[2];
    EXPECT_TRUE(SEL_dist_sq_to_point(p, c.pick, &zc_, &d, nearest));
    EXPECT_NEAR(d, c.expected, 1e-12);
    EXPECT_DOUBLE_EQ(nearest[0], 1);
    EXPECT_DOUBLE_EQ(nearest[1], 2);
    EXPECT_DOUBLE_EQ(candidate_.abspoint[2], 9) << "the hit point is recorded";
  }
  zc_.flags = SEL_ZCHECK_CLIP;
  zc_.front_status = 1;
  zc_.front_limit = 5;
  zc_.view_direction[2] = 1;
  double d = -1, nearest[2];
  const double pick[2] = {1, 2};
  EXPECT_FALSE(SEL_dist_sq_to_point(p, pick, &zc_, &d, nearest)) << "depth 9 lies past the front limit 5";
  EXPECT_EQ(d, 0) << "the distance is written all the same";
}

TEST_F(BasicKernelTest, ASegmentIsMeasuredToItsNearestPointOrItsEnds) {
  load(PLAIN_VIEW);
  struct case_s {
    double a[3], b[3], pick[2];
    double expected, nearest[2];
  } cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {4, 3}, 9, {4, 0}},
      {{0, 0, 0}, {10, 0, 0}, {-3, 4}, 25, {0, 0}},     // before the start
      {{0, 0, 0}, {10, 0, 0}, {13, 4}, 25, {10, 0}},    // past the end
      {{2, 2, 0}, {2, 2, 7}, {5, 6}, 25, {2, 2}},       // ends coincide on screen
      {{0, 0, 0}, {0.0005, 0, 0}, {0.0005, 1}, 1 + 0.0005 * 0.0005, {0, 0}}, // shorter than 0.01 / s: its start
  };
  for (const auto &c : cases) {
    double d = -1, nearest[2];
    SEL_dist_sq_to_line(c.a, c.b, c.pick, &zc_, &d, nearest);
    EXPECT_NEAR(d, c.expected, 1e-9) << c.pick[0] << "," << c.pick[1];
    EXPECT_NEAR(nearest[0], c.nearest[0], 1e-12);
    EXPECT_NEAR(nearest[1], c.nearest[1], 1e-12);
  }
}

TEST_F(BasicKernelTest, TheClipSlabRejectsSegmentsOutsideItAndKeepsOnesCrossingIt) {
  load(PLAIN_VIEW);
  zc_.flags = SEL_ZCHECK_CLIP;
  zc_.front_status = 1;
  zc_.front_limit = 5;
  const double pick[2] = {0, 0};
  double d = 0, nearest[2];
  // Short on screen (0.001 long): the ends' depths decide.
  const double near_a[3] = {0, 0, 6}, near_b[3] = {0.001, 0, 8};
  EXPECT_FALSE(SEL_dist_sq_to_line_in_view(near_a, near_b, pick, &zc_, &d, nearest))
      << "both ends in front of the front plane";
  zc_.back_status = 1;
  zc_.back_limit = -5;
  const double across_a[3] = {0, 0, 6}, across_b[3] = {0.001, 0, -6};
  EXPECT_TRUE(SEL_dist_sq_to_line_in_view(across_a, across_b, pick, &zc_, &d, nearest))
      << "the segment crosses the whole slab";
  // Exactly as long as the view length 0.04 (0.004 at scale 10) takes the
  // ends' path too: its nearest point at depth 6 would fail, its far end passes.
  const double edge_a[3] = {0, 0, 6}, edge_b[3] = {0.004, 0, 0};
  EXPECT_TRUE(SEL_dist_sq_to_line_in_view(edge_a, edge_b, pick, &zc_, &d, nearest));
  const double long_a[3] = {0, 0, 6}, long_b[3] = {1, 0, 0};
  EXPECT_FALSE(SEL_dist_sq_to_line_in_view(long_a, long_b, pick, &zc_, &d, nearest))
      << "a long segment is judged at its nearest point";
}

TEST_F(BasicKernelTest, SectionBoundsJudgeTheHitPointUnlessTheObjectIsExempt) {
  load(std::string(PLAIN_VIEW) + "object 11 type=3 unsectioned\nobject 12 type=3\n");
  zc_.flags = SEL_ZCHECK_SECTION_1 | SEL_ZCHECK_TRANSIENT | SEL_ZCHECK_CLIP;
  zc_.front_status = 1;
  zc_.front_limit = 100;
  zc_.section_bounds[0][1][0] = -1; // keeps x <= 0
  const double p[3] = {3, 0, 0}, pick[2] = {3, 0};
  double d = 0, nearest[2];
  candidate_.eid = 12;
  EXPECT_FALSE(SEL_dist_sq_to_point(p, pick, &zc_, &d, nearest));
  candidate_.eid = 11;
  EXPECT_TRUE(SEL_dist_sq_to_point(p, pick, &zc_, &d, nearest)) << "exempt: the clip slab decides";
}

TEST_F(BasicKernelTest, AnOutlineContainsThePickOrIsMeasuredAtItsEdges) {
  load(PLAIN_VIEW);
  const double corners[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}};
  double d = SEL_DIST_START, nearest[2] = {-1, -1};
  const double inside[2] = {3, 2};
  EXPECT_TRUE(SEL_dist_sq_to_3d_box(corners, inside, &zc_, &d, nearest));
  EXPECT_EQ(d, 0);
  EXPECT_EQ(nearest[0], 3);
  d = SEL_DIST_START;
  const double outside[2] = {12, 2};
  EXPECT_TRUE(SEL_dist_sq_to_3d_box(corners, outside, &zc_, &d, nearest));
  EXPECT_NEAR(d, 4, 1e-12);
  EXPECT_NEAR(nearest[0], 10, 1e-12);

  // With depth flags the edges are measured even inside; a nearest edge
  // failing its depth check makes the outline fail.
  const double deep[4][3] = {{0, 0, 9}, {10, 0, 9}, {10, 5, 9}, {0, 5, 9}};
  zc_.flags = SEL_ZCHECK_CLIP;
  zc_.front_status = 1;
  zc_.front_limit = 5;
  d = SEL_DIST_START;
  EXPECT_FALSE(SEL_dist_sq_to_3d_box(deep, inside, &zc_, &d, nearest));
}

TEST_F(BasicKernelTest, TheInsideTestCountsAPickOnAnEdgeAsInside) {
  load(PLAIN_VIEW);
  const double outline[5][3] = {{0, 0, 4}, {4, 0, 4}, {4, 4, 4}, {0, 4, 4}, {0, 0, 4}};
  struct case_s {
    double pick[2];
    bool inside;
  } cases[] = {{{2, 2}, true}, {{5, 2}, false}, {{-1, -1}, false}, {{0.5, 3.9}, true}};
  for (const auto &c : cases)
    EXPECT_EQ(SEL_is_inside_rectangle(c.pick, outline), c.inside) << c.pick[0] << "," << c.pick[1];
  const double flat[5][3] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}};
  const double on_edge[2] = {4, 1};
  EXPECT_TRUE(SEL_is_inside_rectangle(on_edge, flat));
}

TEST_F(BasicKernelTest, ATwoDimensionalSegmentWithoutLengthLeavesTheNearestPointAlone) {
  const double p[2] = {3, 4}, a[2] = {0, 0};
  double nearest[2] = {7, 7};
  EXPECT_DOUBLE_EQ(SEL__dist_sq_to_segment_2d(p, a, a, nearest), 25);
  EXPECT_EQ(nearest[0], 7);
  const double b[2] = {10, 0};
  EXPECT_DOUBLE_EQ(SEL__dist_sq_to_segment_2d(p, a, b, nearest), 16);
  EXPECT_EQ(nearest[0], 3);
}

TEST_F(BasicKernelTest, PickSpaceGoesThereAndBackThroughARotatedPerspectiveView) {
  // A view turned about z by 90 degrees and shifted, with perspective.
  load("part 1\nview 1 0 0 1000 800 work orient=0,1,0,-1,0,0,0,0,1 trans=5,6,7 persp=0.01 look=1,2,0\n");
  const double model[3] = {3, -4, 2};
  double pick[3], back[3];
  SEL__model_to_pick_space(model, pick);
  const double k = 1 / (1 - 0.01 * 9);
  EXPECT_NEAR(pick[0], 1 + ((-4 + 5) - 1) * k, 1e-12);
  EXPECT_NEAR(pick[1], 2 + ((-3 + 6) - 2) * k, 1e-12);
  EXPECT_NEAR(pick[2], 9, 1e-12);
  double b705_pick[3];
  b705(model, b705_pick);
  EXPECT_NEAR(b705_pick[0], pick[0], 1e-12);
  // Back without perspective.
  entsel.perspective = 0;
  SEL__model_to_pick_space(model, pick);
  SEL__pick_to_model_space(pick, back);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(back[i], model[i], 1e-12);
}

TEST_F(BasicKernelTest, PickSpaceIsTheViewsOwnCoordinatesAndFollowsItsTranslation) {
  // A view of 1000 x 800 at scale 2 without a translation in the file: the
  // model origin is drawn at the device origin, so the model point at the
  // centre of its bounds is (250, 200) and its translation -R C.
  load("part 1\nview 1 0 0 1000 800 work scale=2 orient=0,1,0,-1,0,0,0,0,1\n");
  struct case_s {
    const char *what;
    double pan[3]; // the model shift of the view centre; none at first
  } cases[] = {{"as loaded", {0, 0, 0}}, {"after a pan", {30, -12, 0}}};
  for (const case_s &c : cases) {
    if (c.pan[0] != 0 || c.pan[1] != 0) {
      ASSERT_EQ(JAX_VIEW_concatenate_translation(1, c.pan), 0) << c.what;
    }
    ASSERT_TRUE(DSS_VIEW_load_entsel(1));
    double t[3], m[16];
    ASSERT_TRUE(DSS_VIEW_ask_translation(1, t));
    DSS_VIEW_ask_4x4(1, m);
    for (int i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(entsel.T[i], t[i]) << c.what << ": the pick view's one translation";
      EXPECT_DOUBLE_EQ(m[4 * i + 3], t[i]) << c.what << ": the view's 4x4 maps with it";
    }
    // The model point at the view's centre is the origin of pick space.
    double centre[3], pick[3];
    ASSERT_TRUE(dssSpace_Bounds_Center(1, DSS_SPACE_MODEL_POINT, centre));
    SEL__model_to_pick_space(centre, pick);
    EXPECT_NEAR(pick[0], 0, 1e-9) << c.what;
    EXPECT_NEAR(pick[1], 0, 1e-9) << c.what;
  }
  // A file's translation places the view so that it reads back.
  load("part 1\nview 1 0 0 1000 800 work scale=2 trans=1,2,3\n");
  double t[3];
  ASSERT_TRUE(DSS_VIEW_ask_translation(1, t));
  EXPECT_DOUBLE_EQ(t[0], 1);
  EXPECT_DOUBLE_EQ(t[1], 2);
  EXPECT_DOUBLE_EQ(t[2], 3);
  const double origin[3] = {0, 0, 0};
  double device[3];
  ASSERT_TRUE(dssSpace_point_to_point(1, DSS_SPACE_MODEL_POINT, origin, DSS_SPACE_DEVICE, device));
  EXPECT_DOUBLE_EQ(device[0], 500 + 2 * 1) << "the centre plus the scaled translation";
  EXPECT_DOUBLE_EQ(device[1], 400 + 2 * 2);
}

TEST_F(BasicKernelTest, TheWeightClampKeepsPointsAtTheEyeFinite) {
  load(PLAIN_VIEW);
  MTX4_s m{};
  m.m[0] = m.m[5] = m.m[10] = 1;
  m.m[14] = 1; // w = z
  double points[3][3] = {{1, 1, 0}, {1, 1, -1e-30}, {1, 1, -2}};
  SEL_transform_pos(&m, 3, points);
  EXPECT_DOUBLE_EQ(points[0][0], 1e19);
  EXPECT_DOUBLE_EQ(points[1][0], -1e19);
  EXPECT_DOUBLE_EQ(points[2][0], -0.5) << "a weight of -1e-19 or less is used unchanged";
  // A perspective view whose eye plane holds the point still maps it to a number.
  load("part 1\nview 1 0 0 1000 800 work persp=0.5\n");
  const double at_eye[3] = {1, 1, 2};
  double pick[3];
  SEL__model_to_pick_space(at_eye, pick);
  EXPECT_TRUE(std::isfinite(pick[0]));
}

TEST_F(BasicKernelTest, NonFiniteInputIsNoHit) {
  load(PLAIN_VIEW);
  const double nan = std::nan("");
  const double a[3] = {nan, 0, 0}, b[3] = {1, 0, 0}, pick[2] = {0, 0};
  double d = 0, nearest[2];
  EXPECT_FALSE(SEL_dist_sq_to_line(a, b, pick, &zc_, &d, nearest));
  EXPECT_EQ(d, SEL_DIST_START);
  const double inf_point[3] = {INFINITY, 0, 0};
  EXPECT_FALSE(SEL_dist_sq_to_point(inf_point, pick, &zc_, &d, nearest));
}

TEST_F(BasicKernelTest, ComposedMatricesMapAFramePointToModelAndToView) {
  load("part 1\nview 1 0 0 1000 800 work trans=1,2,3\n");
  // Frame: X along model y, Y along -x; the object moved by (10, 0, 0).
  const MTX3_s frame{{0, 1, 0, -1, 0, 0, 0, 0, 1}};
  MTX4_s move{{1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}, view{}, to_model{}, to_view{};
  DSS_VIEW_ask_4x4(1, view.m);
  SEL_compose_xform_mtx(&frame, &move, &view, &to_model, &to_view);
  double p[1][3] = {{2, 3, 0}};
  double q[1][3] = {{2, 3, 0}};
  SEL_transform_pos(&to_model, 1, p);
  SEL_transform_pos(&to_view, 1, q);
  EXPECT_NEAR(p[0][0], 10 - 3, 1e-12);
  EXPECT_NEAR(p[0][1], 2, 1e-12);
  EXPECT_NEAR(q[0][0], 10 - 3 + 1, 1e-12);
  EXPECT_NEAR(q[0][1], 2 + 2, 1e-12);
  EXPECT_NEAR(q[0][2], 3, 1e-12);
}

} // namespace
