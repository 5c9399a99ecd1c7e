// The shared questions about model objects, with the model, the part
// display's kinds and the curves set up as the modelling libraries would.
#include <gtest/gtest.h>

#include <string>

#include <kvui/bui.h>
#include "modeldoc/model/model.h"
#include "modelview/display_kinds.h"
#include "sampler/curves.h"
#include "session_fixture.h"

namespace {

class ObjectAccessorsTest : public SessionTest {};

TEST_F(ObjectAccessorsTest, PartDisplayAcceptsByTypeAndSubtype) {
  std::string error;
  ASSERT_EQ(MODEL_load_text("part 1\n"
                            "object 10 type=3 subtype=1\n"
                            "object 11 type=3 subtype=2\n"
                            "object 12 type=5 subtype=7\n"
                            "object 13 type=9\n",
                            &error),
            0)
      << error;
  MODELVIEW_add_display_kind(3, 1);
  MODELVIEW_add_display_kind(5, MODELVIEW_ANY_SUBTYPE);
  const struct {
    std::uint32_t tag;
    int result;
  } cases[] = {
      {10, 0}, // its type and subtype registered
      {11, 1}, // same type, another subtype
      {12, 0}, // every subtype of its type
      {13, 1}, // nothing registered for its type
      {99, 1}, // no such object: type 0
  };
  for (const auto &c : cases) {
    int result = -7;
    b236(c.tag, &result);
    EXPECT_EQ(result, c.result) << c.tag;
  }
}

// A quadratic spline with an inner double knot: distinct knots 0, 1, 2
// give three knot points, the middle one the shared pole (2, 2, 0).
void define_curve(std::uint32_t tag) {
  ASSERT_TRUE(SAMPLER_define_spline(tag, 3, {0, 0, 0, 1, 1, 2, 2, 2},
                                    {{0, 0, 0, 1}, {1, 2, 0, 1}, {2, 2, 0, 1}, {3, 2, 0, 1},
                                     {4, 0, 0, 1}}));
}

TEST_F(ObjectAccessorsTest, ControlPointNearestTheGivenPointWithItsPlace) {
  define_curve(20);
  const struct {
    double point[3];
    int index;
    double knot[3];
  } cases[] = {
      {{-1, -1, 0}, 0, {0, 0, 0}},
      {{2.2, 1.5, 5}, 1, {2, 2, 0}},
      {{9, 0, 0}, 2, {4, 0, 0}},
      {{1, 1, 0}, 0, {0, 0, 0}}, // as near the first as the second: the first
  };
  for (const auto &c : cases) {
    double knot[3] = {-9, -9, -9};
    int index = -9;
    int status = -9;
    bc_disp_control_points(20, c.point, knot, &index, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(index, c.index) << c.point[0];
    for (int k = 0; k < 3; ++k)
      EXPECT_DOUBLE_EQ(knot[k], c.knot[k]) << c.point[0];
  }
}

TEST_F(ObjectAccessorsTest, CurveWithoutKnotPointsGivesStatusMinusOneAndLeavesTheOutputs) {
  define_curve(20);
  SAMPLER_delete_spline(20);
  const double point[3] = {0, 0, 0};
  double knot[3] = {7, 7, 7};
  int index = 7;
  int status = 0;
  bc_disp_control_points(20, point, knot, &index, &status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(index, 7);
  EXPECT_EQ(knot[0], 7);
}

} // namespace
