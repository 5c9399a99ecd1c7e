// Arc, conic and spline distances against independent answers: the exact
// distance to a circle's arc, and dense sampling of conics and splines.
#include <cmath>
#include <random>
#include <sstream>

#include "pick_fixture.h"
#include "sampler/curves.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// The fixture supplies the checks the tests share. They are an exact reference distance for arcs,
// the tolerance the kernel's sampling allows, and a wrapper that calls the arc kernel with no
// object or frame.
class CurveKernelTest : public PickTest {
protected:
  // Exact squared distance from a pick to an arc in the plane z = 0 of an
  // unrotated view, the arc given by centre, radius, start and sweep.
  static double exact_arc(double cx, double cy, double r, double start, double sweep,
                          const double pick[2]) {
    const double dx = pick[0] - cx, dy = pick[1] - cy;
    // The pick's angle is moved into [0, 2π) past the start. For example, start 3 and atan2 −3
    // give −6, plus 2π, which is about 0.283.
    double angle = std::atan2(dy, dx) - start;
    angle -= 2 * PI * std::floor(angle / (2 * PI));
    // Inside the sweep, the nearest point is the pick's radial projection onto the circle. The gap
    // is the distance to the centre minus r.
    if (angle <= sweep) {
      const double g = std::hypot(dx, dy) - r;
      return g * g;
    }
    // Outside the sweep, the nearest point of a circular arc is one of its two ends, so only the
    // ends are compared.
    double best = 1e300;
    for (double a : {start, start + sweep}) {
      const double ex = cx + r * std::cos(a) - pick[0], ey = cy + r * std::sin(a) - pick[1];
      best = std::fmin(best, ex * ex + ey * ey);
    }
    return best;
  }

  // How far the kernel's chords may lie from the arc: the sagitta of a
  // step of its sampling (capped sampling keeps steps no coarser).
  static double arc_tolerance(double r, double sweep, double s) {
    // This mirrors the sample count the tolerance assumes: 25 per full turn per square root of r
    // times scale, plus one, with at least 5. For r = 1, a quarter sweep and scale 1: trunc(7.25)
    // = 7, giving 1 − cos(π/14) ≈ 0.0251.
    double n = std::trunc(sweep / (2 * PI) * std::sqrt(r * s) * 25 + 1);
    n = std::fmax(n, 5);
    return r * (1 - std::cos(sweep / n)) + 1e-9;
  }

  // The arc is passed with tag 0 and no frames. If the caller does not ask about the centre, that
  // answer goes to a local variable.
  bool arc(const SEL_arc_data_s &a, const double pick[2], double *d, double nearest[2],
           bool at_center_allowed = false, bool *at_center = nullptr) {
    bool centre = false;
    return SEL_dist_sq_to_arc(0, nullptr, nullptr, pick, &a, &zc_, at_center_allowed, d, nearest,
                              at_center != nullptr ? at_center : &centre);
  }
};

TEST_F(CurveKernelTest, ArcsMatchTheExactDistanceOnRandomCases) {
  // The fixed seed makes the 200 cases per scale the same on every run.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  for (double scale : {1.0, 10.0, 1e3}) {
    std::ostringstream view;
    view << "part 1\nview 1 0 0 1000 800 work trans=0,0,0 scale=" << scale << "\n";
    load(view.str());
    for (int i = 0; i < 200; ++i) {
      const double r = 0.5 + 50 * unit(random);
      const double start = -PI + 2 * PI * unit(random);
      const double sweep = 0.1 + (2 * PI - 0.1) * unit(random);
      const SEL_arc_data_s a{start, start + sweep, {10 * unit(random), 10 * unit(random), 0}, r};
      // Each coordinate of the pick lies within 2r of the centre. The factor (u − 0.5)·2 spans
      // [−1, 1], so picks fall inside, outside and beyond the ends of the arc.
      const double pick[2] = {a.center[0] + 2 * r * (unit(random) - 0.5) * 2,
                              a.center[1] + 2 * r * (unit(random) - 0.5) * 2};
      double d = SEL_DIST_START, nearest[2];
      ASSERT_TRUE(arc(a, pick, &d, nearest));
      const double exact = exact_arc(a.center[0], a.center[1], r, start, sweep, pick);
      EXPECT_NEAR(std::sqrt(d), std::sqrt(exact), arc_tolerance(r, sweep, scale))
          << "case " << i << " scale " << scale;
      // The nearest point and the recorded hit point lie on the arc.
      EXPECT_NEAR(std::hypot(nearest[0] - a.center[0], nearest[1] - a.center[1]), r,
                  arc_tolerance(r, sweep, scale));
      EXPECT_NEAR(std::hypot(candidate_.abspoint[0] - a.center[0], candidate_.abspoint[1] - a.center[1]), r,
                  arc_tolerance(r, sweep, scale));
    }
  }
}

// At scale 1e8 the count above would exceed seven million samples. The answer must still be exact
// to 1e-5 at a gap of 0.001 from a radius-1000 circle.
TEST_F(CurveKernelTest, ALargeArcDeepInAZoomedViewStaysExactWithinBoundedSamples) {
  for (double scale : {1e4, 1e6, 1e8}) {
    std::ostringstream view;
    view << "part 1\nview 1 0 0 1000 800 work trans=0,0,0 scale=" << scale << "\n";
    load(view.str());
    const SEL_arc_data_s a{0, 2 * PI, {0, 0, 0}, 1000};
    for (double angle : {0.3, 2.0, 5.9}) {
      const double pick[2] = {1000.001 * std::cos(angle), 1000.001 * std::sin(angle)};
      double d = SEL_DIST_START, nearest[2];
      ASSERT_TRUE(arc(a, pick, &d, nearest));
      EXPECT_NEAR(std::sqrt(d), 0.001, 1e-5) << "scale " << scale << " angle " << angle;
    }
  }
}

TEST_F(CurveKernelTest, AnArcIsPickedAtItsCentreOnlyWhenAllowedAndNearer) {
  load("part 1\nview 1 0 0 1000 800 work trans=0,0,0\n");
  const SEL_arc_data_s a{0, 2 * PI, {5, 5, 0}, 3};
  // The pick is 0.01 from the centre.
  const double at_centre[2] = {5.01, 5};
  double d = SEL_DIST_START, nearest[2];
  bool centre = false;
  ASSERT_TRUE(arc(a, at_centre, &d, nearest, true, &centre));
  EXPECT_TRUE(centre);
  EXPECT_EQ(d, 0) << "within the view length 0.015 of the centre";
  EXPECT_EQ(candidate_.abspoint[0], 5);
  d = SEL_DIST_START;
  // When the centre may not be picked, the same pick is measured to the rim, 3 − 0.01 = 2.99 away.
  ASSERT_TRUE(arc(a, at_centre, &d, nearest, false, &centre));
  EXPECT_FALSE(centre);
  EXPECT_NEAR(std::sqrt(d), 2.99, arc_tolerance(3, 2 * PI, 1));
  const double on_rim[2] = {8, 5};
  d = SEL_DIST_START;
  ASSERT_TRUE(arc(a, on_rim, &d, nearest, true, &centre));
  EXPECT_FALSE(centre);
  EXPECT_LT(std::sqrt(d), arc_tolerance(3, 2 * PI, 1));
}

TEST_F(CurveKernelTest, AnArcFarBeyondTheIncomingDistanceIsLeftAlone) {
  load("part 1\nview 1 0 0 1000 800 work trans=0,0,0\n");
  const SEL_arc_data_s a{0, PI / 2, {0, 0, 0}, 1};
  // This pick lies 10 from the centre, 9 beyond the radius. That is far more than √4 = 2, so the
  // kernel returns before writing anything.
  const double far[2] = {10, 0};
  double d = 4, nearest[2] = {-7, -7};
  EXPECT_FALSE(arc(a, far, &d, nearest)) << "(9 - 1)^2 > 4: an early out";
  EXPECT_EQ(d, 4);
  EXPECT_EQ(nearest[0], -7);
  // Near enough to pass the early out ((sqrt(2.5) - 1)^2 < 1) but not to
  // beat the incoming distance (its end (1, 0) lies sqrt(2.5) away): the
  // nearest point is written, the distance is not.
  const double beside[2] = {0.5, -1.5};
  d = 1;
  arc(a, beside, &d, nearest);
  EXPECT_EQ(d, 1);
  EXPECT_NEAR(nearest[0], 1, 1e-9);
  EXPECT_NEAR(nearest[1], 0, 1e-9);
}

TEST_F(CurveKernelTest, AFullCircleIsRefinedAcrossItsStartAngle) {
  load("part 1\nview 1 0 0 1000 800 work trans=0,0,0\n");
  // The sweep exceeds a full turn by 1e-11. The pick at angle −0.004 lies just before the start,
  // so it is also just past the end, where the refinement must find it.
  const SEL_arc_data_s a{0, 2 * PI + 1e-11, {0, 0, 0}, 100};
  const double pick[2] = {100 * std::cos(-0.004), 100 * std::sin(-0.004)};
  double d = SEL_DIST_START, nearest[2];
  arc(a, pick, &d, nearest);
  EXPECT_LT(std::sqrt(d), arc_tolerance(100, 2 * PI, 1));
}

TEST_F(CurveKernelTest, DegenerateArcsGiveDefinedAnswers) {
  load("part 1\nview 1 0 0 1000 800 work trans=0,0,0\n");
  const double pick[2] = {3, 4};
  double d = SEL_DIST_START, nearest[2];
  // A zero radius collapses the arc to its centre. The 3-4-5 pick gives a squared distance of 25.
  const SEL_arc_data_s point_arc{0, PI, {0, 0, 0}, 0};
  ASSERT_TRUE(arc(point_arc, pick, &d, nearest));
  EXPECT_NEAR(d, 25, 1e-12) << "a zero radius is its centre";
  // A NaN centre is no hit, and the incoming distance is kept.
  const SEL_arc_data_s broken{0, PI, {std::nan(""), 0, 0}, 1};
  d = SEL_DIST_START;
  EXPECT_FALSE(arc(broken, pick, &d, nearest));
  EXPECT_EQ(d, SEL_DIST_START);
}

TEST_F(CurveKernelTest, ArcsOfAFramedObjectAreMeasuredInTheirFrame) {
  // The arc lies in the model's x-z plane: its frame's Y axis is model z.
  load("part 1\nview 1 0 0 1000 800 work trans=0,0,0\nobject 10 type=5 frame=1,0,0,0,0,1,0,-1,0 arc=0,3.14159265358979,0,0,0,2\n");
  // b703 changes the global entsel. It is saved first and restored straight after the kernel call,
  // before any expectation runs.
  const entsel_s saved = entsel;
  ASSERT_TRUE(b703(10));
  const SEL_arc_data_s a{0, PI, {0, 0, 0}, 2};
  // Seen from +z the half circle is the segment from (2, 0) to (-2, 0).
  const double pick[2] = {1, 0.5};
  double d = SEL_DIST_START, nearest[2];
  SEL_dist_sq_to_arc(10, nullptr, nullptr, pick, &a, &zc_, false, &d, nearest, nullptr);
  entsel = saved;
  const double tolerance = arc_tolerance(2, PI, 1);
  EXPECT_NEAR(std::sqrt(d), 0.5, tolerance);
  EXPECT_NEAR(candidate_.abspoint[0], 1, 2 * tolerance);
  EXPECT_NEAR(std::hypot(candidate_.abspoint[0], candidate_.abspoint[2]), 2, tolerance) << "on the arc in model space";
}

// Dense sampling of a conic of the model, in the plane of an unrotated view.
double sampled_conic(tag_t tag, const double pick[2]) {
  // es0619 fills the conic's data. t runs evenly from data[0] to data[1] over 200001 points.
  // Subtype 3 hands h262 t itself, while the other subtypes hand it (cos t, sin t).
  double data[ES_CONIC_DATA_COUNT];
  es0619(tag, data);
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  double best = 1e300;
  constexpr int SAMPLES = 200000;
  for (int i = 0; i <= SAMPLES; ++i) {
    const double t = data[0] + (data[1] - data[0]) * i / SAMPLES;
    const double param[2] = {subtype == 3 ? t : std::cos(t), std::sin(t)};
    double xy[2];
    h262(subtype, &data[9], param, &data[7], &data[5], xy);
    best = std::fmin(best, (xy[0] - pick[0]) * (xy[0] - pick[0]) + (xy[1] - pick[1]) * (xy[1] - pick[1]));
  }
  return best;
}

TEST_F(CurveKernelTest, ConicsMatchDenseSamplingAndAlwaysWriteTheirDistance) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0, 1);
  std::ostringstream model;
  model << "part 1\nview 1 0 0 1000 800 work scale=4 trans=0,0,0\n";
  for (int i = 0; i < 60; ++i) {
    // The subtypes cycle 2, 3, 4. Subtype 2 takes a random start and a span of 0.5 to 5.5.
    // Subtypes 3 and 4 run symmetrically over [−6, 6] and [−1.2, 1.2].
    const int subtype = 2 + i % 3;
    const double a = 1 + 9 * unit(random), b = 0.5 + 4 * unit(random);
    const double start = subtype == 2 ? -PI + 2 * PI * unit(random) : (subtype == 3 ? -6 : -1.2);
    const double end = subtype == 2 ? start + 0.5 + 5 * unit(random) : -start;
    model << "object " << 100 + i << " type=6 subtype=" << subtype << " conic=" << start << "," << end
          << ",0," << 10 * unit(random) << "," << 10 * unit(random) << "," << 6 * unit(random) << ","
          << a << "," << b << "\n";
  }
  load(model.str());
  for (int i = 0; i < 60; ++i) {
    const tag_t tag = static_cast<tag_t>(100 + i);
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(tag, &type, &subtype);
    double data[ES_CONIC_DATA_COUNT];
    es0619(tag, data);
    // Each pick lies within 8 of data[7], data[8] on each axis.
    const double pick[2] = {data[7] + 16 * (unit(random) - 0.5), data[8] + 16 * (unit(random) - 0.5)};
    // Conics without a centre overwrite even a smaller incoming distance;
    // an ellipse far off could take its early out against it.
    double d = subtype == 2 ? SEL_DIST_START : 1e-30, nearest[2];
    ASSERT_TRUE(SEL__dist_sq_to_conic(tag, subtype, nullptr, &zc_, false, &d, nearest, nullptr, pick, nullptr));
    const double expected = sampled_conic(tag, pick);
    // Chords of at least 25 / (2 pi) samples per radian at this scale.
    EXPECT_NEAR(std::sqrt(d), std::sqrt(expected), 0.05) << "conic " << tag << " subtype " << subtype;
  }
}

TEST_F(CurveKernelTest, SplinesMatchDenseSamplingWithinTheirChordsSagitta) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> unit(0, 1);
  std::ostringstream model;
  model << "part 1\nview 1 0 0 1000 800 work trans=0,0,0\n";
  for (int i = 0; i < 30; ++i) {
    // Orders 2 to 4 with one to five poles more than the order. Each span count therefore occurs
    // with each order.
    const int order = 2 + i % 3, poles = order + 1 + i % 5;
    model << "object " << 200 + i << " type=9 spline=" << order << ":";
    const int knots = poles + order;
    for (int k = 0; k < knots; ++k) {
      // The knots are clamped and uniform. For order 3 with 4 poles, k = 0..6 gives clamp(k − 2,
      // 0, 2) = 0,0,0,1,2,2,2.
      const int inner = std::clamp(k - order + 1, 0, poles - order + 1);
      model << (k ? "," : "") << inner;
    }
    model << ":";
    for (int p = 0; p < poles; ++p)
      model << (p ? "," : "") << p * 2 << "," << 6 * unit(random) << "," << unit(random) << ","
            << 0.5 + unit(random);
    model << "\n";
  }
  load(model.str());
  for (int i = 0; i < 30; ++i) {
    const tag_t tag = static_cast<tag_t>(200 + i);
    EVC_curve_s *curve = evcrvu(tag);
    ASSERT_NE(curve, nullptr);
    // The pick's x spans 0 to 2n, the range of the poles' x. Its y spans 0 to 6.
    const double pick[2] = {curve->n * 2 * unit(random), 6 * unit(random)};
    double d = 0, nearest[2];
    ASSERT_TRUE(SEL_dist_sq_to_spline(tag, pick, &zc_, &d, nearest));
    // Dense sampling and the largest gap between the curve and the
    // kernel's chords (three per span between Greville abscissae).
    constexpr int SAMPLES = 20000;
    // The curve is sampled over knots[k−1] to knots[n]. For order 3 with 4 poles that is 0 to 2.
    const double t0 = curve->knots[curve->k - 1], t1 = curve->knots[curve->n];
    // The dense polyline cuts the curve's corners by at most one step.
    double best = 1e300, previous[3], step = 0;
    evcrve(curve, t0, previous);
    for (int s = 1; s <= SAMPLES; ++s) {
      double p[3], n2[2];
      evcrve(curve, t0 + (t1 - t0) * s / SAMPLES, p);
      best = std::fmin(best, SEL__dist_sq_to_segment_2d(pick, previous, p, n2));
      step = std::fmax(step, std::hypot(p[0] - previous[0], p[1] - previous[1]));
      std::copy(p, p + 3, previous);
    }
    // The reference tolerance is the largest gap between the curve and any chord. Each Greville
    // span is cut into three chords, and 49 inner points are measured against each one.
    double sagitta = 0;
    double g0 = BCEV_calc_ith_Greville_abscissa(curve->n, curve->k, curve->knots.data(), 0);
    for (int j = 0; j + 1 < curve->n; ++j) {
      const double g1 = BCEV_calc_ith_Greville_abscissa(curve->n, curve->k, curve->knots.data(), j + 1);
      for (int c = 0; c < 3; ++c) {
        const double ta = g0 + (g1 - g0) * c / 3, tb = g0 + (g1 - g0) * (c + 1) / 3;
        double a[3], b[3];
        evcrve(curve, ta, a);
        evcrve(curve, tb, b);
        for (int s = 1; s < 50; ++s) {
          double p[3], n2[2];
          evcrve(curve, ta + (tb - ta) * s / 50, p);
          sagitta = std::fmax(sagitta, std::sqrt(SEL__dist_sq_to_segment_2d(p, a, b, n2)));
        }
      }
      g0 = g1;
    }
    evcrvf(curve);
    // The kernel may be off by its own chords' sagitta, and the dense polyline may be off by one
    // step of its own.
    EXPECT_NEAR(std::sqrt(d), std::sqrt(best), sagitta + step) << "spline " << tag;
  }
}

TEST_F(CurveKernelTest, ASplineEndsAtItsEndPointsAndAnUnknownCurveIsNoHit) {
  // The spline is a single cubic span from (0, 0) to (3, 0). So (5, 0) lies 2 past the end, and
  // (−1, −1) lies √2 before the start.
  load("part 1\nview 1 0 0 1000 800 work trans=0,0,0\nobject 10 type=9 spline=4:0,0,0,0,1,1,1,1:0,0,0,1,1,2,0,1,2,2,0,1,3,0,0,1\n");
  const double past_end[2] = {5, 0}, before_start[2] = {-1, -1};
  double d = 0, nearest[2];
  ASSERT_TRUE(SEL_dist_sq_to_spline(10, past_end, &zc_, &d, nearest));
  EXPECT_NEAR(d, 4, 1e-12);
  EXPECT_NEAR(nearest[0], 3, 1e-12);
  ASSERT_TRUE(SEL_dist_sq_to_spline(10, before_start, &zc_, &d, nearest));
  EXPECT_NEAR(d, 2, 1e-12);
  d = 0;
  // No object 99 exists in the model, so no spline is found.
  EXPECT_FALSE(SEL_dist_sq_to_spline(99, past_end, &zc_, &d, nearest));
  EXPECT_EQ(d, 0) << "a curve without a spline writes nothing";
}

TEST_F(CurveKernelTest, AShownControlPolygonCompetesWithTheCurve) {
  // A spline hugging the x axis with its middle pole far above it.
  load("part 1\nview 1 0 0 1000 800 work trans=0,0,0\nobject 10 type=9 polesshown spline=3:0,0,0,1,1,1:0,0,0,1,5,10,0,1,10,0,0,1\n");
  // The curve itself peaks at y = 0.25·0 + 0.5·10 + 0.25·0 = 5, so the pick is at least 5.5 from
  // it, with d ≥ 30.25. The shown pole at (5, 10) lies only 0.5 away, giving 0.25.
  const double near_pole[2] = {5, 10.5};
  double d = 0, nearest[2];
  ASSERT_TRUE(SEL_dist_sq_to_spline(10, near_pole, &zc_, &d, nearest));
  EXPECT_LT(d, 0.3) << "the control polygon runs through (5, 10)";
}

} // namespace
