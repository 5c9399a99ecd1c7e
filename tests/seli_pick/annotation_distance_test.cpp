// Annotations measured by their pieces: lines, arcs and text blocks in the
// annotation's frame, the origin when no piece passes its depth check, and
// user symbols by pick points or by members.
#include "pick_objects_fixture.h"

#include <cmath>
#include <numbers>

namespace {

// Arcs are measured on chords between samples whose count grows with the
// view scale; at scale 1 a small arc is measured this closely.
constexpr double ARC_CLOSE = 0.1;

class AnnotationDistanceTest : public PickObjectsTest {};

// An annotation at depth 5: a horizontal line (0,0)-(10,0), a half circle
// of radius 2 about (20,0) above the axis, and a text block 4 by 2 at
// (30,10); its origin at (50,50).
constexpr const char *NOTE = "object 5 type=25 subtype=3\n"
                             "annotation 5 origin=50,50,5 line=0,0,10,0 arc=20,0,2,0,3.141592653589793 "
                             "text=30,10,4,2\n";

TEST_F(AnnotationDistanceTest, TheNearestPieceGivesDistanceAndNearestPoint) {
  load(NOTE);
  struct case_s {
    double pick[2];
    double dist;
    double nearest[2];
  } cases[] = {
      {{5, 3}, 9, {5, 0}},       // above the line's middle
      {{-4, 3}, 25, {0, 0}},     // beyond its start: its end point
      {{20, 5}, 9, {20, 2}},     // above the arc's top
      {{32, 11}, 0, {32, 11}},   // inside the text block: the pick itself
      {{36, 11}, 4, {34, 11}},   // right of the block
  };
  for (const case_s &c : cases) {
    ASSERT_TRUE(SEL_dist_sq_to_annotation(nullptr, 5, c.pick, &zc, 1, &dist, nearest))
        << c.pick[0] << "," << c.pick[1];
    EXPECT_NEAR(dist, c.dist, ARC_CLOSE) << c.pick[0] << "," << c.pick[1];
    EXPECT_NEAR(nearest[0], c.nearest[0], ARC_CLOSE / 4);
    EXPECT_NEAR(nearest[1], c.nearest[1], ARC_CLOSE / 4);
  }
}

TEST_F(AnnotationDistanceTest, PiecesBeyondTheClipAreMeasuredAtTheOrigin) {
  load(NOTE);
  clip_front_at(1); // every piece lies at depth 5
  const double pick[2] = {5, 3};
  EXPECT_FALSE(SEL_dist_sq_to_annotation(nullptr, 5, pick, &zc, 1, &dist, nearest));
  const double l = 0.015;
  EXPECT_NEAR(dist, 45 * 45 + 47 * 47 - l * l, CLOSE);
  EXPECT_EQ(nearest[0], 50);
  // The pick view's frame is back as it was.
  EXPECT_EQ(entsel.R[0][0], 1);
  EXPECT_EQ(entsel.R[1][1], 1);
}

TEST_F(AnnotationDistanceTest, ATextBlockWithoutWidthHoldsNoPick) {
  load("object 5 type=25 subtype=3\nannotation 5 text=0,0,0,4\n");
  const double pick[2] = {0.5, 2};
  ASSERT_TRUE(SEL_dist_sq_to_annotation(nullptr, 5, pick, &zc, 1, &dist, nearest));
  EXPECT_NEAR(dist, 0.25, CLOSE);
  EXPECT_NEAR(nearest[0], 0, CLOSE);
}

TEST_F(AnnotationDistanceTest, AUserSymbolOfPickPointsIsAtItsNearestPoint) {
  load("object 5 type=25 subtype=10\nannotation 5 sbf origin=10,10,0 pickpoint=0,0 pickpoint=5,0\n");
  const double pick[2] = {15, 13};
  ASSERT_TRUE(SEL_dist_sq_to_annotation(nullptr, 5, pick, &zc, 1, &dist, nearest));
  EXPECT_NEAR(dist, 9, CLOSE);
  EXPECT_EQ(nearest[0], 15);
}

// A symbol drawn from members: a line (10, 0)-(20, 0), a circle of
// radius 3 about (0, 0) and a nested annotation of subtype 6; another
// nested annotation of subtype 4 that is never measured.
constexpr const char *SYMBOL = "object 5 type=25 subtype=10\n"
                               "object 10 type=3 line=10,0,0,20,0,0\n"
                               "object 11 type=5 arc=0,6.283185307179586,0,0,0,3\n"
                               "object 12 type=25 subtype=6\n"
                               "object 13 type=25 subtype=4\n"
                               "annotation 12 line=0,30,10,30\n"
                               "annotation 13 line=0,40,10,40\n"
                               "annotation 5 member=10 member=11 member=12 member=13\n";

TEST_F(AnnotationDistanceTest, ASymbolNamesItsNearestMember) {
  load(SYMBOL);
  struct case_s {
    double pick[2];
    bool hit;
    double dist;
  } cases[] = {
      {{15, 1}, true, 1},   // the line
      {{0, 4}, true, 1},    // the circle's rim
      {{5, 31}, true, 1},   // the nested annotation of subtype 6
      {{5, 40}, true, 100}, // the subtype-4 annotation is skipped: the nested one is nearest
  };
  for (const case_s &c : cases) {
    EXPECT_EQ(SEL_dist_sq_to_annotation(nullptr, 5, c.pick, &zc, 1, &dist, nearest), c.hit);
    EXPECT_NEAR(dist, c.dist, ARC_CLOSE) << c.pick[0] << "," << c.pick[1];
  }
}

TEST_F(AnnotationDistanceTest, ASymbolArcPickedAtItsCentreIsNotTaken) {
  load(SYMBOL);
  const double pick[2] = {0, 0};
  ASSERT_TRUE(SEL_dist_sq_to_annotation(nullptr, 5, pick, &zc, 1, &dist, nearest));
  EXPECT_NEAR(dist, 9, ARC_CLOSE); // the rim, not the centre
}

TEST_F(AnnotationDistanceTest, ASymbolLeaderNearerThanEveryMemberCounts) {
  load(std::string(SYMBOL) + "leader 100 of=5 points=0,-10,0,20,-10,0\n");
  const double pick[2] = {15, -9};
  ASSERT_TRUE(SEL_dist_sq_to_annotation(nullptr, 5, pick, &zc, 1, &dist, nearest));
  EXPECT_NEAR(dist, 1, CLOSE);
  EXPECT_NEAR(nearest[1], -10, CLOSE);
}

} // namespace
