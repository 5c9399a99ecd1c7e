// The curve evaluator stand-in: what the modelling libraries define and
// what it evaluates.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sampler/curves.h"

namespace {

class SamplerCurvesTest : public testing::Test {
protected:
  void TearDown() override { SAMPLER_reset_session(); }
};

TEST_F(SamplerCurvesTest, RationalQuadraticGivesAQuarterCircle) {
  const double h = std::sqrt(0.5);
  ASSERT_TRUE(SAMPLER_define_spline(1, 3, {0, 0, 0, 1, 1, 1},
                                    {{1, 0, 0, 1}, {1, 1, 0, h}, {0, 1, 0, 1}}));
  for (double t : {0.0, 0.25, 0.5, 0.9, 1.0}) {
    SAMPLER_point_t p{};
    ASSERT_TRUE(EVC_evaluate(1, t, &p));
    EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-12) << t;
  }
  const std::vector<SAMPLER_point_t> knots = EVC_ask_unique_knot_points(1);
  ASSERT_EQ(knots.size(), 2u);
  EXPECT_DOUBLE_EQ(knots[0][0], 1);
  EXPECT_DOUBLE_EQ(knots[1][1], 1);
}

TEST_F(SamplerCurvesTest, KnotPointsLieOnTheCurveAtEachDistinctKnot) {
  // A cubic over four spans with a double inner knot at 2.
  const std::vector<double> knots = {0, 0, 0, 0, 1, 2, 2, 3, 3, 3, 3};
  const std::vector<SAMPLER_pole_t> poles = {{0, 0, 0, 1}, {1, 3, 0, 1}, {2, -1, 1, 1},
                                             {3, 2, 0, 1}, {4, 0, 2, 1}, {5, 1, 0, 1},
                                             {6, 0, 0, 1}};
  ASSERT_TRUE(SAMPLER_define_spline(2, 4, knots, poles));
  const std::vector<SAMPLER_point_t> points = EVC_ask_unique_knot_points(2);
  ASSERT_EQ(points.size(), 4u); // 0, 1, 2, 3
  const double at[] = {0, 1, 2, 3};
  for (int i = 0; i < 4; ++i) {
    SAMPLER_point_t p{};
    ASSERT_TRUE(EVC_evaluate(2, at[i], &p));
    for (int k = 0; k < 3; ++k)
      EXPECT_DOUBLE_EQ(points[i][k], p[k]) << i;
  }
  // Clamped ends pass through the end poles; a knot of multiplicity
  // order - 2 leaves the curve continuous there.
  EXPECT_DOUBLE_EQ(points[0][1], 0);
  EXPECT_DOUBLE_EQ(points[3][0], 6);
  SAMPLER_point_t before{}, after{};
  EVC_evaluate(2, 2 - 1e-9, &before);
  EVC_evaluate(2, 2 + 1e-9, &after);
  EXPECT_NEAR(before[0], after[0], 1e-6);
}

TEST_F(SamplerCurvesTest, UnsoundDefinitionsAreRefusedAndChangeNothing) {
  ASSERT_TRUE(SAMPLER_define_spline(3, 2, {0, 0, 1, 1}, {{0, 0, 0, 1}, {1, 0, 0, 1}}));
  const struct {
    int order;
    std::vector<double> knots;
    std::vector<SAMPLER_pole_t> poles;
  } cases[] = {
      {1, {0, 1}, {{0, 0, 0, 1}}},                                  // order below 2
      {2, {0, 0, 1}, {{0, 0, 0, 1}, {1, 0, 0, 1}}},                 // knot count
      {2, {0, 1, 0, 1}, {{0, 0, 0, 1}, {1, 0, 0, 1}}},              // decreasing knots
      {2, {0, 1, 1, 2}, {{0, 0, 0, 1}, {1, 0, 0, 1}}},              // empty domain
      {2, {0, 0, 1, 1}, {{0, 0, 0, 1}, {1, 0, 0, 0}}},              // weight 0
      {2, {0, 0, NAN, 1}, {{0, 0, 0, 1}, {1, 0, 0, 1}}},            // not a number
      {3, {0, 0, 0, 1, 1}, {{0, 0, 0, 1}, {1, 0, 0, 1}}},           // fewer poles than order
  };
  for (const auto &c : cases)
    EXPECT_FALSE(SAMPLER_define_spline(3, c.order, c.knots, c.poles)) << c.knots.size();
  EXPECT_EQ(EVC_ask_unique_knot_points(3).size(), 2u);
  EXPECT_TRUE(EVC_ask_unique_knot_points(4).empty());
}

} // namespace
