// The curve evaluator over the model's curves and the kernel's face hits:
// limits, ends, closure, closest points in space and across a view,
// midpoints, quadrant points, intersections, and surface parameters of a
// line's hits on planar and cylindrical faces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../seli_pick/curved_faces_fixture.h"
#include "../seli_pick/solids_fixture.h"
#include "datakeep/ki_lists.h"
#include "featmodel/curve_point.h"
#include "featmodel/surface_point.h"
#include "modeldoc/model/model.h"
#include "mxkernel/kernel.h"
#include "sampler/arc_curves.h"
#include "sampler/curve_queries.h"
#include "sampler/curves.h"

namespace {

// Used both to build the expected points and as the parameter range of the arcs, so the
// closed-form checks below can hold to 1e-15.
constexpr double PI = 3.14159265358979323846;
// Model object ids of the curves in model(); BLOCK is the base id of the box, and its faces and
// edges are addressed as BLOCK plus an offset from solids_fixture, for example BLOCK +
// solids_fixture::AB_TOP.
constexpr int LINE = 10, CROSS = 11, ARC = 12, CIRCLE = 13, ELLIPSE = 14, SPLINE = 15, LOOP = 16,
              LONG_LINE = 17, ABOVE = 18, RIM = 19, POINT = 20, ARC_SPLINE = 21, BLOCK = 100;

// View 1 looks down z. The block spans (100, 100, 0) to (110, 110, 10).
std::string model() {
  // An arc line reads as start angle, end angle, centre and radius: object 13 runs from 0 to 2π
  // about (20, 0, 0) with radius 5, so it starts and ends at (25, 0, 0). The tests below rely on
  // that, on the ellipse centred at (40, 0, 0), and on the box from solids_fixture.
  return "part 1\nview 1 0 0 1000 800 work\n"
         "object 10 type=3 line=0,0,0,10,0,0\n"
         "object 11 type=3 line=5,-5,0,5,15,0\n"
         "object 12 type=5 arc=0,1.5707963267948966,0,0,0,10\n"
         "object 13 type=5 arc=0,6.283185307179586,20,0,0,5\n"
         "object 14 type=6 subtype=2 conic=0,3.141592653589793,0,40,0,0,8,4\n"
         "object 15 type=9 spline=4:0,0,0,0,1,2,2,2,2:0,10,0,1,3,16,0,1,6,4,0,1,9,14,0,1,12,10,0,1\n"
         "object 16 type=9 spline=2:0,0,1,2,3,3:50,0,0,1,60,0,0,1,55,8,0,1,50,0,0,1:closed\n"
         "object 17 type=3 line=0,0,0,30,0,0\n"
         "object 18 type=3 line=5,-5,1,5,5,1\n"
         "object 19 type=70 subtype=3 form=3002 arc=0,3.141592653589793,0,50,0,4\n"
         "object 20 type=2 point=1,2,3\n"
         // A quarter circle of radius 10 about (0, 0, 5) as a rational quadratic.
         "object 21 type=9 spline=3:0,0,0,1,1,1:10,0,5,1,10,10,5,0.7071067811865476,0,10,5,1\n" +
         solids_fixture::box(BLOCK, 100, 100, 0, 10, 10, 10) + curved_fixture::pipe_lines();
}

// A view turned 30 degrees about x: rows X, Y, Z as a 4x4.
void tilted(double m[16]) {
  // c is about 0.866 and s is 0.5. The last row stays 0, 0, 0, 1, so w is 1 and through() applies
  // a plain rotation until a caller changes that row.
  const double c = std::cos(PI / 6), s = std::sin(PI / 6);
  const double rows[16] = {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
  std::copy(rows, rows + 16, m);
}
// The identity matrix, so a point passed through it keeps its x and y as they are.
constexpr double DOWN_Z[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Applies a row-major 4x4 to a point and divides by the homogeneous w from the last row. With
// perspective[14] = 0.01, a point at z = 10 gets w = 1.1 and is shrunk by that factor.
void through(const double m[16], const double p[3], double out[3]) {
  const double w = m[12] * p[0] + m[13] * p[1] + m[14] * p[2] + m[15];
  for (int i = 0; i < 3; ++i)
    out[i] = (m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3]) / w;
}

// SetUp loads the shared model once per test. TearDown clears the kernel, the model and the KI
// list pool, so that no test sees ids or hit lists from another.
class SamplerEvaluationTest : public testing::Test {
protected:
  void SetUp() override {
    std::string error;
    // A non-zero result means the model text was refused, and the error string says why.
    ASSERT_EQ(MODEL_load_text(model().c_str(), &error), 0) << error;
  }
  void TearDown() override {
    MK__reset_for_tests();
    MODEL__reset_for_tests();
    KI__reset_for_tests();
  }
};

// Scoped owner of an evaluator, so it is freed on every exit from a test, including a failed
// ASSERT. Its e is null for an object that is not a curve.
struct evaluator_t {
  EVC_evaluator_s *e;
  explicit evaluator_t(int curve) : e(EVC_initialize(curve)) {}
  ~evaluator_t() { EVC_free(e); }
};

// For each kind of curve: the parameter range, the start and end points from em20, the closure
// from em05 and the class from em51.
TEST_F(SamplerEvaluationTest, EveryKindHasItsLimitsEndsClosureAndClass) {
  const struct {
    const char *what;
    int curve;
    double t0, t1;
    double start[3], end[3];
    int closure, kind;
  } cases[] = {
      {"line", LINE, 0, 1, {0, 0, 0}, {10, 0, 0}, EM_CURVE_OPEN, EM_CLASS_LINE},
      {"quarter arc", ARC, 0, PI / 2, {10, 0, 0}, {0, 10, 0}, EM_CURVE_OPEN, EM_CLASS_ARC},
      {"full circle", CIRCLE, 0, 2 * PI, {25, 0, 0}, {25, 0, 0}, EM_CURVE_CLOSED, EM_CLASS_ARC},
      {"half ellipse", ELLIPSE, 0, PI, {48, 0, 0}, {32, 0, 0}, EM_CURVE_OPEN, EM_CLASS_ELLIPSE},
      {"cubic spline", SPLINE, 0, 2, {0, 10, 0}, {12, 10, 0}, EM_CURVE_OPEN, EM_CLASS_SPLINE},
      {"closed spline", LOOP, 0, 3, {50, 0, 0}, {50, 0, 0}, EM_CURVE_CLOSED, EM_CLASS_SPLINE},
      {"circular edge given by its arc", RIM, 0, PI, {4, 50, 0}, {-4, 50, 0}, EM_CURVE_OPEN, EM_CLASS_ARC},
      {"straight edge of a body", BLOCK + solids_fixture::AB_TOP, 0, 10, {100, 100, 10}, {110, 100, 10},
       EM_CURVE_OPEN, EM_CLASS_LINE},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    evaluator_t ev(c.curve);
    ASSERT_NE(ev.e, nullptr);
    // The limits start at -1 so that a call which reports success without writing them fails the
    // checks that follow.
    double t0 = -1, t1 = -1, s[3], e[3];
    ASSERT_TRUE(EVC_ask_curve_limits(ev.e, &t0, &t1));
    EXPECT_NEAR(t0, c.t0, 1e-12);
    EXPECT_NEAR(t1, c.t1, 1e-12);
    ASSERT_TRUE(em20(c.curve, s, e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(s[i], c.start[i], 1e-9);
      EXPECT_NEAR(e[i], c.end[i], 1e-9);
    }
    EXPECT_EQ(em05(c.curve), c.closure);
    EXPECT_EQ(em51(c.curve), c.kind);
  }
  // Objects that are no curve.
  for (int other : {POINT, BLOCK, 9999}) {
    EXPECT_EQ(EVC_initialize(other), nullptr) << other;
    double s[3], e[3];
    EXPECT_FALSE(em20(other, s, e));
    EXPECT_EQ(em05(other), 0);
    EXPECT_EQ(em51(other), EM_CLASS_NONE);
  }
}

// Checks the closest-point searches against brute force: 50001 evenly spaced parameters in space,
// and every tenth of them across each view.
TEST_F(SamplerEvaluationTest, ClosestPointsMatchADenseWalkOfEveryKind) {
  double tilt[16];
  tilted(tilt);
  // A projective view: w grows with depth.
  double perspective[16];
  tilted(perspective);
  // This entry multiplies z into w, so w = 1 + 0.01 z and the view is projective rather than a
  // plain rotation.
  perspective[14] = 0.01;
  const double *views[] = {DOWN_Z, tilt, perspective};
  // The targets lie off every curve and at different depths, some of them beyond a curve's ends.
  const double targets[][3] = {{3, 4, 2}, {-2, 12, -1}, {45, 3, 0}, {9, 11, 5}, {56, 3, 1}};
  for (int curve : {LINE, ARC, CIRCLE, ELLIPSE, SPLINE, LOOP, RIM, BLOCK + solids_fixture::AB_TOP}) {
    evaluator_t ev(curve);
    ASSERT_NE(ev.e, nullptr);
    double t0 = 0, t1 = 0;
    EVC_ask_curve_limits(ev.e, &t0, &t1);
    constexpr int WALK = 50000;
    for (const auto &target : targets) {
      // In space.
      double t = 0, q[3], best = HUGE_VAL;
      ASSERT_TRUE(EVC_ask_closest_point(ev.e, target, &t, q));
      for (int i = 0; i <= WALK; ++i) {
        double p[3];
        EVC_evaluate(ev.e, t0 + (t1 - t0) * i / WALK, p);
        best = std::min(best, std::hypot(p[0] - target[0], p[1] - target[1], p[2] - target[2]));
      }
      // Distances are compared, not parameters, because on a full circle several parameters can be
      // equally near a target.
      EXPECT_NEAR(std::hypot(q[0] - target[0], q[1] - target[1], q[2] - target[2]), best, 1e-6)
          << curve << " in space";
      // Across each view.
      for (const double *m : views) {
        double seen_target[3];
        through(m, target, seen_target);
        const double u = EVC_ask_parm_of_closest_point_4x4(ev.e, seen_target, m);
        EXPECT_GE(u, t0);
        EXPECT_LE(u, t1);
        // The gap is measured in the view's x and y only. Depth after the transform is ignored, as
        // it is for a pick on screen.
        auto gap = [&](double at) {
          double p[3], s[3];
          EVC_evaluate(ev.e, at, p);
          through(m, p, s);
          return std::hypot(s[0] - seen_target[0], s[1] - seen_target[1]);
        };
        double walked = HUGE_VAL;
        for (int i = 0; i <= WALK; i += 10)
          walked = std::min(walked, gap(t0 + (t1 - t0) * i / WALK));
        // The searched parameter must be at least as good as the best sampled one, give or take
        // 1e-6.
        EXPECT_LE(gap(u), walked + 1e-6) << curve << " across a view";
      }
    }
  }
}

// For each kind of curve, at four places along the range: the point from the derivative form of
// EVC_evaluate equals the point alone, and the derivative matches a finite difference.
TEST_F(SamplerEvaluationTest, DerivativesFollowEachKindAlongItsRange) {
  // The derivative matches a small central difference of points within the
  // range and, at both ends, a one-sided one; the point comes with it.
  for (int curve : {LINE, ARC, ELLIPSE, SPLINE, LOOP, ARC_SPLINE, RIM, BLOCK + solids_fixture::AB_TOP}) {
    evaluator_t ev(curve);
    ASSERT_NE(ev.e, nullptr);
    double t0 = 0, t1 = 0;
    EVC_ask_curve_limits(ev.e, &t0, &t1);
    // A step of one millionth of the range, so the step scales with the curve's parameterisation:
    // about 1.6e-6 for a quarter arc, 2e-6 for the cubic spline.
    const double h = (t1 - t0) * 1e-6;
    for (double f : {0.0, 0.3, 0.5, 1.0}) {
      const double t = t0 + (t1 - t0) * f;
      double p[3], d[3], q[3], a[3], b[3];
      EVC_evaluate(ev.e, t, p, d);
      EVC_evaluate(ev.e, t, q);
      // At f = 0 the range clamps lo to t0, and at f = 1 it clamps hi to t1, so the difference
      // becomes one-sided there and never evaluates outside the range.
      const double lo = std::max(t0, t - h), hi = std::min(t1, t + h);
      EVC_evaluate(ev.e, lo, a);
      EVC_evaluate(ev.e, hi, b);
      // The tolerance grows with the derivative's length but never falls below 1e-3 in absolute
      // terms.
      const double scale = std::max(1.0, std::hypot(d[0], d[1], d[2]));
      for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(p[i], q[i]) << curve;
        EXPECT_NEAR(d[i], (b[i] - a[i]) / (hi - lo), 1e-3 * scale) << curve << " at " << f << ", coordinate " << i;
      }
    }
  }
  // A quarter arc leaves its start square to its radius.
  evaluator_t arc(ARC);
  double p[3], d[3];
  // On a radius-10 arc the derivative with respect to angle has length 10. At angle 0 it points
  // along +y, so it is (0, 10, 0).
  EVC_evaluate(arc.e, 0, p, d);
  EXPECT_NEAR(d[0], 0, 1e-12);
  EXPECT_NEAR(d[1], 10, 1e-12);
}

TEST_F(SamplerEvaluationTest, ClosedFormsForLinesAndCircles) {
  evaluator_t line(LINE), arc(ARC);
  double t = 0, q[3];
  const double beside[3] = {4, 3, 7};
  // The foot of (4, 3, 7) on the x axis is x = 4, which is 0.4 of the way along the line.
  ASSERT_TRUE(EVC_ask_closest_point(line.e, beside, &t, q));
  EXPECT_DOUBLE_EQ(t, 0.4);
  const double beyond[3] = {20, 1, 0};
  // The foot x = 20 lies past the end, so the parameter clamps to 1.
  EVC_ask_closest_point(line.e, beyond, &t, q);
  EXPECT_DOUBLE_EQ(t, 1);
  const double diagonal[3] = {3, 3, 0};
  EVC_ask_closest_point(arc.e, diagonal, &t, q);
  EXPECT_NEAR(t, PI / 4, 1e-15);
  // Off the arc's range: the nearer end.
  const double below[3] = {1, -5, 0};
  // The angle of (1, -5) is about -1.37 rad, below the range 0 to π/2, so the start at 0 is the
  // nearer end.
  EVC_ask_closest_point(arc.e, below, &t, q);
  EXPECT_DOUBLE_EQ(t, 0);
  EXPECT_NEAR(EVC_ask_parm_of_closest_point_4x4(arc.e, diagonal, DOWN_Z), PI / 4, 1e-15);
  // Normalising maps a parameter to its fraction of the range: π/8 over the arc's range of π/2
  // gives 0.25.
  EXPECT_DOUBLE_EQ(EVC_normalize_parameter(line.e, 0.25), 0.25);
  EXPECT_NEAR(EVC_normalize_parameter(arc.e, PI / 8), 0.25, 1e-15);
  const double non_finite[3] = {NAN, 0, 0};
  // A non-finite target is refused, not searched.
  EXPECT_FALSE(EVC_ask_closest_point(line.e, non_finite, &t, q));
}

// A curve whose range is not a round number: the searched parameter of a
// point beyond its end, across a view in perspective, is the end itself,
// never a rounding past it.
TEST_F(SamplerEvaluationTest, ASearchedParameterStaysOnTheCurvesRange) {
  // Clears the fixture's model so that object 30 is loaded into an otherwise empty model.
  MODEL__reset_for_tests();
  std::string error;
  ASSERT_EQ(MODEL_load_text("part 1\nview 1 0 0 1000 800 work\n"
                            "object 30 type=5 arc=0,1.5007962,300,310,0,50\n",
                            &error),
            0)
      << error;
  evaluator_t arc(30);
  double t0 = 0, t1 = 0;
  ASSERT_TRUE(EVC_ask_curve_limits(arc.e, &t0, &t1));
  // A tilted view whose last row gives w = 1 + 0.001 z, so it is in perspective.
  const double perspective[16] = {1, 0, 0, 0, 0, 0.8, -0.6, 0, 0, 0.6, 0.8, 0, 0, 0, 0.001, 1};
  // Nine view points from x = 250 to 350, spanning both sides of the arc, whose centre is (300,
  // 310, 0) and radius 50.
  for (double x = 250; x <= 350; x += 12.5) {
    const double seen[3] = {x, 300, 0};
    const double t = EVC_ask_parm_of_closest_point_4x4(arc.e, seen, perspective);
    EXPECT_TRUE(t >= t0 && t <= t1) << "at x " << x << ": " << t << " outside " << t0 << ".." << t1;
  }
}

// em0220 covers arcs and ellipses, em0221 solid edges and em0222 elliptical edges. Each returns
// the point at the middle of the parameter range, or EM_NONE for a curve it does not cover.
TEST_F(SamplerEvaluationTest, MidpointsOfArcsEllipsesAndEdges) {
  double p[3];
  ASSERT_EQ(em0220(ARC, p), EM_FOUND);
  EXPECT_NEAR(p[0], 10 * std::cos(PI / 4), 1e-12);
  EXPECT_NEAR(p[1], 10 * std::sin(PI / 4), 1e-12);
  // The ellipse at the middle of 0 to π lies on its minor axis, 4 above the centre (40, 0, 0).
  ASSERT_EQ(em0220(ELLIPSE, p), EM_FOUND);
  EXPECT_NEAR(p[0], 40, 1e-12);
  EXPECT_NEAR(p[1], 4, 1e-12);
  EXPECT_EQ(em0220(LINE, p), EM_NONE);
  EXPECT_EQ(em0220(SPLINE, p), EM_NONE);
  // The rim runs from (4, 50) to (-4, 50) over 0 to π, a radius of 4 about (0, 50), so its middle
  // is (0, 54).
  ASSERT_EQ(em0221(RIM, p), EM_FOUND);
  EXPECT_NEAR(p[0], 0, 1e-12);
  EXPECT_NEAR(p[1], 54, 1e-12);
  // The top edge runs from x = 100 to x = 110 at y = 100, so its middle has x = 105.
  ASSERT_EQ(em0221(BLOCK + solids_fixture::AB_TOP, p), EM_FOUND);
  EXPECT_NEAR(p[0], 105, 1e-12);
  EXPECT_EQ(em0222(RIM, p), EM_NONE); // not elliptical
  EXPECT_EQ(em0221(ARC, p), EM_NONE); // no solid edge
  // An arc edge of the kernel: the pipe's end from angle 0 to 150 degrees.
  ASSERT_EQ(em0221(curved_fixture::NEAR_UP, p), EM_FOUND);
  EXPECT_NEAR(std::hypot(p[1], p[2]), 10, 1e-9);
}

// em0240 returns the quadrant point nearest the view point and its quadrant number. Here the point
// at 90 degrees is number 2 and the point at 180 degrees is number 3.
TEST_F(SamplerEvaluationTest, QuadrantPointsNearestTheViewPoint) {
  double p[3], number = 0;
  const double near_top[3] = {1, 9, 0};
  ASSERT_EQ(em0240(ARC, near_top, DOWN_Z, p, &number), EM_FOUND);
  EXPECT_NEAR(p[0], 0, 1e-12);
  EXPECT_NEAR(p[1], 10, 1e-12);
  EXPECT_EQ(number, 2);
  const double left[3] = {14, 1, 0};
  // (14, 1) is nearest the circle's point at 180 degrees, which is centre 20 minus radius 5, so x
  // = 15.
  ASSERT_EQ(em0240(CIRCLE, left, DOWN_Z, p, &number), EM_FOUND);
  EXPECT_NEAR(p[0], 15, 1e-12);
  EXPECT_EQ(number, 3);
  // The ellipse only covers 0 to π, so the point at 270 degrees is not on it and another quadrant
  // point is returned.
  const double bottom[3] = {40, -9, 0}; // the half ellipse holds no bottom quadrant
  ASSERT_EQ(em0240(ELLIPSE, bottom, DOWN_Z, p, &number), EM_FOUND);
  EXPECT_NE(number, 4);
  EXPECT_EQ(em0240(LINE, left, DOWN_Z, p, &number), EM_NONE);
}

// em10 returns the intersection of two curves nearest the view point as seen down z, or EM_NONE
// when the curves do not meet in space.
TEST_F(SamplerEvaluationTest, IntersectionsNearestTheViewPoint) {
  const struct {
    const char *what;
    int first, second;
    double view_point[3];
    int status;
    double at[3];
  } cases[] = {
      {"two lines", LINE, CROSS, {0, 0, 0}, EM_FOUND, {5, 0, 0}},
      {"a line through a circle, the nearer of two", LONG_LINE, CIRCLE, {24, 1, 0}, EM_FOUND, {25, 0, 0}},
      {"the other one", CIRCLE, LONG_LINE, {16, 1, 0}, EM_FOUND, {15, 0, 0}},
      {"a spline and a line", SPLINE, CROSS, {5, 10, 0}, EM_FOUND, {5, NAN, 0}},
      {"lines that cross only in the view", LINE, ABOVE, {5, 0, 0}, EM_NONE, {}},
      {"a line that ends before the circle", LINE, CIRCLE, {12, 0, 0}, EM_NONE, {}},
      {"no curve", LINE, POINT, {0, 0, 0}, EM_NONE, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    double p[3] = {0, 0, 0};
    ASSERT_EQ(em10(c.first, c.second, c.view_point, DOWN_Z, p), c.status);
    if (c.status != EM_FOUND)
      continue;
    for (int i = 0; i < 3; ++i)
      if (!std::isnan(c.at[i])) {
        EXPECT_NEAR(p[i], c.at[i], 1e-9);
      }
    // The point lies on both.
    for (int curve : {c.first, c.second}) {
      evaluator_t ev(curve);
      double t = 0, q[3];
      EVC_ask_closest_point(ev.e, p, &t, q);
      EXPECT_NEAR(std::hypot(q[0] - p[0], q[1] - p[1], q[2] - p[2]), 0, 1e-7);
    }
  }
}

// PX_int_face_srf_and_line returns one KI list per hit. Each list holds five reals: u and v at
// positions 1 and 2, and the point at positions 3 to 5.
TEST_F(SamplerEvaluationTest, ALineHitsPlanarAndCylindricalFacesWithTheirParameters) {
  const double down[3] = {0, 0, -1};
  const struct {
    const char *what;
    int face;
    double through[3];
    const double *direction;
    int status;
    std::size_t hits;
    double at[3];
  } cases[] = {
      {"the block's top", BLOCK + solids_fixture::TOP, {103, 107, 50}, down, KI_OK, 1, {103, 107, 10}},
      {"beside the block's top", BLOCK + solids_fixture::TOP, {90, 107, 50}, down, KI_OK, 0, {}},
      {"the pipe's front only (its back is open)", curved_fixture::PIPE, {10, 0, 50}, down, KI_OK, 1, {10, 0, 10}},
      {"beside the pipe", curved_fixture::PIPE, {10, 12, 50}, down, KI_OK, 0, {}},
      {"a line in the top's plane", BLOCK + solids_fixture::TOP, {100, 105, 10}, nullptr, KI_ERR_NO_SOLUTION, 0, {}},
      {"no face", LINE, {0, 0, 0}, down, KI_ERR_BAD_TAG, 0, {}},
  };
  const double along_x[3] = {1, 0, 0};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> hits;
    // A null direction selects along_x, which lies in the top's plane z = 10 and so gives no
    // solution.
    ASSERT_EQ(PX_int_face_srf_and_line(c.face, c.through, c.direction ? c.direction : along_x, &hits), c.status);
    ASSERT_EQ(hits.size(), c.hits);
    for (int hit : hits) {
      double uv[2], normalized[2], p[3], rest[3];
      ASSERT_EQ(KI_gtrlli(hit, 1, 2, uv), 0);
      ASSERT_EQ(KI_gtrlli(hit, 3, 3, rest), 0);
      // Reading three reals from position 4 would need position 6, which the list does not have.
      EXPECT_NE(KI_gtrlli(hit, 4, 3, rest), 0); // past its end
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rest[i], c.at[i], 1e-9);
      // Raw u and v are mapped into the unit square, and the surface point at those normalised
      // values must reproduce the hit.
      ASSERT_TRUE(POINT_normalize_surf_parms(c.face, uv, normalized));
      EXPECT_GE(normalized[0], 0);
      EXPECT_LE(normalized[0], 1);
      EXPECT_GE(normalized[1], 0);
      EXPECT_LE(normalized[1], 1);
      ASSERT_TRUE(POINT_calc_surface_point(c.face, normalized, p));
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(p[i], c.at[i], 1e-9);
      // Each hit list belongs to the caller and is deleted here.
      EXPECT_TRUE(KI_delete_list(hit));
    }
  }
  const double nowhere[3] = {NAN, 0, 0};
  std::vector<int> hits;
  // A NaN point on the line is refused with KI_ERR_BAD_VALUE and not intersected.
  EXPECT_EQ(PX_int_face_srf_and_line(BLOCK + solids_fixture::TOP, nowhere, down, &hits), KI_ERR_BAD_VALUE);
}

// ANN_SPLARC_ask_curve_type recognises a spline lying on a circle and gives 0 for the other
// curves, the true arc among them. ES_ask_any_arc_centre finds the centre of arcs, ellipses and
// such splines.
TEST_F(SamplerEvaluationTest, ArcLikeCurvesTheirCentresAndEdgeOnViews) {
  const double down_z[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Rows of a view that looks along y, so the z of model space becomes the view's y.
  const double from_side[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0}; // looking along y
  const struct {
    const char *what;
    int curve;
    int kind;
    bool centred;
    double centre[3];
  } cases[] = {
      {"a spline on a circle", ARC_SPLINE, ANN_SPLARC_ARC, true, {0, 0, 5}},
      {"a cubic spline", SPLINE, 0, false, {}},
      {"an arc", ARC, 0, true, {0, 0, 0}},
      {"an ellipse", ELLIPSE, 0, true, {40, 0, 0}},
      {"a line", LINE, 0, false, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ANN_SPLARC_ask_curve_type(c.curve), c.kind);
    double centre[3];
    ASSERT_EQ(ES_ask_any_arc_centre(c.curve, down_z, centre), c.centred);
    if (c.centred) {
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(centre[i], c.centre[i], 1e-9);
      // Each centred curve lies in a plane of constant z. Seen down z it shows its full shape;
      // seen along y it collapses to a line, which is the edge-on case.
      EXPECT_FALSE(ANN_UTILS_is_arc_on_end(c.curve, down_z));
      EXPECT_TRUE(ANN_UTILS_is_arc_on_end(c.curve, from_side));
    }
  }
}

// The closed order-2 spline has distinct knots 0, 1, 2 and 3, so it has four knot points, and at
// order 2 they are its poles. A curve that is not a spline has none.
TEST_F(SamplerEvaluationTest, AModelSplineHasItsKnotPoints) {
  const std::vector<SAMPLER_point_t> knots = EVC_ask_unique_knot_points(LOOP);
  ASSERT_EQ(knots.size(), 4u);
  EXPECT_DOUBLE_EQ(knots[1][0], 60);
  EXPECT_DOUBLE_EQ(knots[2][1], 8);
  EXPECT_TRUE(EVC_ask_unique_knot_points(LINE).empty());
}

// POINT_calc_curve_point takes a fraction of the range: 0.5 on the arc is π/4, 1 on the ellipse is
// its end (32, 0, 0), and 0 on the spline is its start (0, 10, 0).
TEST_F(SamplerEvaluationTest, CurvePointsByFractionOfTheirRange) {
  double p[3];
  ASSERT_TRUE(POINT_calc_curve_point(ARC, 0.5, p));
  EXPECT_NEAR(p[0], 10 * std::cos(PI / 4), 1e-12);
  ASSERT_TRUE(POINT_calc_curve_point(ELLIPSE, 1, p));
  EXPECT_NEAR(p[0], 32, 1e-12);
  ASSERT_TRUE(POINT_calc_curve_point(SPLINE, 0, p));
  EXPECT_NEAR(p[1], 10, 1e-12);
}

} // namespace
