// Where joints, markers, routing objects and patterns lie, as the model
// file gives them.
#include <gtest/gtest.h>

#include <string>

#include "modeldoc/model/model.h"
#include "modeldoc/geometry/object_locations.h"

namespace {

// SetUp loads one object of each located kind; TearDown resets the model so the next test starts
// empty.
class ObjectLocationsTest : public testing::Test {
protected:
  void SetUp() override {
    std::string error;
    // Pattern 16 repeats the "holes" part, whose points lie at x 0 and x 60, from origin (100,
    // 100, 0) at scale 2. Its copies therefore sit at x 100 and x 220.
    ASSERT_EQ(MODEL_load_text("part 1\nview 1 0 0 1000 800 work\n"
                              "object 10 type=86 line=0,0,0,40,0,0\n"
                              "object 11 type=86 point=5,5,5\n"
                              "object 12 type=97 marker=1,2,3,0,0,1\n"
                              "object 13 type=220 point=7,8,9\n"
                              "object 14 type=221 point=4,4,4\n"
                              "object 15 type=3 line=0,0,0,1,1,1\n"
                              "patternpart holes 0,0,0;60,0,0\n"
                              "object 16 type=10 subtype=0 box=1:100,100,160,100\n"
                              "pattern 16 part=holes origin=100,100,0 scale=2\n"
                              "object 17 type=164 shape=15\n",
                              &error),
              0)
        << error;
  }
  void TearDown() override { MODEL__reset_for_tests(); }
};

TEST_F(ObjectLocationsTest, EachKindAnswersItsPointAndOthersNone) {
  // near_end lies closest to the far end (40, 0, 0) of joint 10's line, so that end is returned
  // with x 40. Joint 11 gives its own point.
  const double near_end[3] = {39, 1, 0};
  double p[3] = {0, 0, 0}, stock[3];
  ASSERT_TRUE(KMC_get_joint_closest_origin(10, near_end, p));
  EXPECT_DOUBLE_EQ(p[0], 40);
  ASSERT_TRUE(KMC_get_joint_closest_origin(11, near_end, p));
  EXPECT_DOUBLE_EQ(p[2], 5);
  ASSERT_TRUE(KMC_get_marker_location(12, p));
  EXPECT_DOUBLE_EQ(p[2], 3);
  ASSERT_TRUE(ROUTE_ask_object_attn_point(13, 220, p));
  EXPECT_DOUBLE_EQ(p[1], 8);
  ASSERT_TRUE(ROUTE_select_object_control_pt(14, 221, stock, p));
  EXPECT_DOUBLE_EQ(p[0], 4);
  // (200, 101, 0) is nearer the copy at x 220 than the one at x 100, so the second copy is
  // returned.
  const double near_second[3] = {200, 101, 0};
  ASSERT_TRUE(b405(16, near_second, p));
  EXPECT_DOUBLE_EQ(p[0], 220); // 100 + 2 x 60
  // A line is none of these.
  EXPECT_FALSE(KMC_get_joint_closest_origin(15, near_end, p));
  EXPECT_FALSE(KMC_get_marker_location(15, p));
  EXPECT_FALSE(ROUTE_ask_object_attn_point(15, 220, p));
  // Object 13 is of type 220, so a control-point query for kind 221 on it fails.
  EXPECT_FALSE(ROUTE_select_object_control_pt(13, 221, stock, p));
  EXPECT_FALSE(b405(15, near_second, p));
}

TEST_F(ObjectLocationsTest, ATraceLineIsShapedByACurve) {
  EXPECT_EQ(TLINE_ask_traceline_shape(17), 15u);
  EXPECT_EQ(TLINE_ask_traceline_shape(15), 0u);
  const char *bad[] = {
      "part 1\nobject 10 type=3 shape=11\nobject 11 type=3\n", // only trace lines have a shape
      "part 1\nobject 10 type=164 shape=12\n",                  // no such curve
      "part 1\nobject 10 type=164 shape=0\n",
  };
  // Each bad text must fail to load and leave a message in error.
  for (const char *text : bad) {
    std::string error;
    EXPECT_NE(MODEL_load_text(text, &error), 0) << text;
    EXPECT_FALSE(error.empty());
  }
}

} // namespace
