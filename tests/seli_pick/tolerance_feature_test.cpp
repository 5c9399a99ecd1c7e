// Tolerance features: measured by their frames, dimensions, boxes, members
// or table, and their leaders.
#include "pick_objects_fixture.h"

#include "basesvc/errors/debug.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

class ToleranceFeatureTest : public PickObjectsTest {};

// A frame 10 by 4 at the origin (object 5), a dimension line along y = 10
// (object 6), a table 2 by 2 about (40, 40) (object 7).
constexpr const char *PARTS = "object 5 type=254\nobject 6 type=26\nobject 7 type=165\n"
                              "annotation 5 box=0,0,0,10,0,0,10,4,0,0,4,0\n"
                              "annotation 6 line=0,10,10,10\n"
                              "tabnote 7 origin=40,40,0 size=2,2\n";

TEST_F(ToleranceFeatureTest, AToleranceInstanceIsItsNearestFrameOrDimension) {
  load(std::string(PARTS) + "object 11 type=248\ntolfeat 11 kind=1 fcf=5 dim=6\n");
  struct case_s {
    double pick[2];
    double dist;
  } cases[] = {{{5, 2}, 0}, {{5, 5}, 1}, {{5, 9}, 1}};
  for (const case_s &c : cases) {
    ASSERT_TRUE(TOL_FEAT_distance_sq(11, &zc, c.pick, 1, nearest, &dist));
    EXPECT_NEAR(dist, c.dist, CLOSE) << c.pick[0] << "," << c.pick[1];
  }
}

TEST_F(ToleranceFeatureTest, ABoxAloneBringsNoHit) {
  load("object 11 type=248\n"
       "tolfeat 11 kind=1 box1=20,0,0,22,0,0,22,2,0,20,2,0 shows=1,0,0\n");
  const double pick[2] = {21, 1};
  dist = 42;
  EXPECT_FALSE(TOL_FEAT_distance_sq(11, &zc, pick, 1, nearest, &dist));
  EXPECT_EQ(dist, 42);
  // With a leader the feature is measured by the leader alone.
  load("object 11 type=248\n"
       "tolfeat 11 kind=1 box1=20,0,0,22,0,0,22,2,0,20,2,0 shows=1,0,0\n"
       "leader 100 of=11 points=0,-3,0,30,-3,0\n");
  ASSERT_TRUE(TOL_FEAT_distance_sq(11, &zc, pick, 1, nearest, &dist));
  EXPECT_NEAR(dist, 16, CLOSE);
  EXPECT_NEAR(nearest[1], -3, CLOSE);
}

TEST_F(ToleranceFeatureTest, OutsideTolerancingATableRanksJustBehindTheTableItself) {
  load(std::string(PARTS) + "object 11 type=248\ntolfeat 11 kind=3 table=7\n");
  const double pick[2] = {43, 39};
  double table = 0;
  ASSERT_TRUE(SEL__dist_sq_to_tabular_note(nullptr, 7, &zc, pick, nearest, &table));
  ASSERT_TRUE(TOL_FEAT_distance_sq(11, &zc, pick, 1, nearest, &dist));
  EXPECT_NEAR(dist, table + 0.00001, 1e-12);
  TOL_FEAT_set_in_tolerancing(true);
  ASSERT_TRUE(TOL_FEAT_distance_sq(11, &zc, pick, 1, nearest, &dist));
  EXPECT_NEAR(dist, table, 1e-12);
}

TEST_F(ToleranceFeatureTest, AComplexInstanceStopsAtAnExactHit) {
  // Members 12 (frame 5) and 13 (dimension 6): a pick inside the frame
  // ends the visit, so the nearer dimension of a later member is never
  // asked; a pick elsewhere takes the nearest of both.
  load(std::string(PARTS) +
       "object 11 type=248\nobject 12 type=248\nobject 13 type=248\n"
       "tolfeat 12 kind=1 fcf=5\ntolfeat 13 kind=1 dim=6\n"
       "tolfeat 11 kind=2 member=12 member=13\n");
  const double inside[2] = {5, 2};
  ASSERT_TRUE(TOL_FEAT_distance_sq(11, &zc, inside, 1, nearest, &dist));
  EXPECT_EQ(dist, 0);
  EXPECT_EQ(nearest[0], 5);
  const double between[2] = {5, 8};
  ASSERT_TRUE(TOL_FEAT_distance_sq(11, &zc, between, 1, nearest, &dist));
  EXPECT_NEAR(dist, 4, CLOSE);
  EXPECT_NEAR(nearest[1], 10, CLOSE);
}

} // namespace

namespace {

TEST_F(ToleranceFeatureTest, ItsTraceTellsWhatWasFound) {
  load(std::string(PARTS) + "object 11 type=248\ntolfeat 11 kind=1 fcf=5\n");
  ERROR_set_checking_level(1);
  DEBUG_set_enabled("TOL_FEAT - Instance", true);
  ERROR_capture_log(true);
  const double pick[2] = {5, 6};
  ASSERT_TRUE(TOL_FEAT_distance_sq(11, &zc, pick, 1, nearest, &dist));
  const std::string log = ERROR_take_captured_log();
  ERROR_capture_log(false);
  DEBUG_set_enabled("TOL_FEAT - Instance", false);
  EXPECT_NE(log.find("TOL_FEAT_instance: distance_sq\n"), std::string::npos) << log;
  EXPECT_NE(log.find("  Closest Position:   5 4\n"), std::string::npos) << log;
  EXPECT_NE(log.find("  Distance:           4\n"), std::string::npos) << log;
  EXPECT_NE(log.find("  Z check status:     ok\n"), std::string::npos) << log;
}

} // namespace
