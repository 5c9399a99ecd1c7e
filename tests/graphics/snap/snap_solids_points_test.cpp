// Snap points of solid faces and edges, faceted objects and point-like
// objects.
#include <cmath>

#include "snap_kinds_fixture.h"

namespace {

using namespace snap_fixture;
using solids_fixture::AB_TOP;
using solids_fixture::TOP;

// The block spans (500, 600, 0) to (520, 620, 20).
TEST_F(SnapKindsTest, AFacePointUnderTheCursorWithItsNormalisedParameters) {
  // The top face lies at z 20 across x 500..520 and y 600..620. A cursor at (505, 615) gives
  // normalised parameters (505 − 500) / 20 = 0.25 and (615 − 600) / 20 = 0.75.
  const std::vector<snap_s> got = rectify(BLOCK + TOP, 505, 615, INFER_PT_METHOD_SURF);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, INFER_PT_snap_surf);
  EXPECT_TRUE(got[0].exact);
  EXPECT_NEAR(got[0].point[0], 505, 1e-9);
  EXPECT_NEAR(got[0].point[1], 615, 1e-9);
  EXPECT_NEAR(got[0].point[2], 20, 1e-9);
  // The top's parameters run along its first edge (x) and across it (y).
  EXPECT_NEAR(head()->snap_data[0], 0.25, 1e-9);
  EXPECT_NEAR(head()->snap_data[1], 0.75, 1e-9);

  // x 530 lies 10 past the face's far side at 520, so nothing is found.
  EXPECT_TRUE(rectify(BLOCK + TOP, 530, 615, INFER_PT_METHOD_SURF).empty()) << "beside the face";
  EXPECT_TRUE(rectify(BLOCK + TOP, 505, 615, INFER_PT_METHOD_ENDP).empty()) << "without SURF";
}

TEST_F(SnapKindsTest, AFaceSeenEdgeOnGivesNoPoint) {
  // The front face (y = 600) holds the view direction: the kernel finds no
  // single hit and no snap results.
  EXPECT_TRUE(rectify(BLOCK + solids_fixture::FRONT, 505, 600, INFER_PT_METHOD_SURF).empty());
}

// This edge runs along x from (500, 600, 20) to (520, 600, 20), so its midpoint has x 510.
TEST_F(SnapKindsTest, StraightEdgesAreSnappedAsLines) {
  const std::vector<snap_s> ends = rectify(BLOCK + AB_TOP, 501, 601, INFER_PT_METHOD_ENDP);
  ASSERT_EQ(ends.size(), 1u);
  // Either type is accepted because the test does not pin which end the edge treats as its start.
  EXPECT_TRUE(ends[0].type == INFER_PT_snap_start || ends[0].type == INFER_PT_snap_end);
  EXPECT_TRUE(ends[0].exact);
  EXPECT_NEAR(ends[0].point[0], 500, 1e-9);
  EXPECT_NEAR(ends[0].point[1], 600, 1e-9);
  EXPECT_NEAR(ends[0].point[2], 20, 1e-9);
  const std::vector<snap_s> mid = rectify(BLOCK + AB_TOP, 509, 601, INFER_PT_METHOD_MIDP);
  ASSERT_EQ(mid.size(), 1u);
  EXPECT_EQ(mid[0].type, INFER_PT_snap_mid);
  EXPECT_NEAR(mid[0].point[0], 510, 1e-9);
}

// A faceted object answers only SURF, with the point under the cursor; CURV on the same spot finds
// nothing.
TEST_F(SnapKindsTest, FacetedObjectsGiveTheirPickPoint) {
  const std::vector<snap_s> got = rectify(FACETED, 40, 50, INFER_PT_METHOD_SURF);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, INFER_PT_snap_surf);
  EXPECT_TRUE(got[0].exact);
  EXPECT_DOUBLE_EQ(got[0].point[0], 40);
  EXPECT_TRUE(rectify(FACETED, 40, 50, INFER_PT_METHOD_CURV).empty());
}

// Every row asks for EXPT alone. A type of 0 means the chain must be empty, and every other row
// expects exactly one exact point of that type.
TEST_F(SnapKindsTest, PointLikeObjectsOnlyWithinTolerance) {
  const struct {
    const char *what;
    int object;
    double x, y;
    int type; // 0: nothing
  } cases[] = {
      {"a point under the cursor", POINT, 701, 99, INFER_PT_snap_exist},
      {"a point out of reach", POINT, 705, 100, 0},
      {"a coordinate system's origin", CSYS, 799, 101, INFER_PT_snap_origin},
      {"a joint's nearer origin", JOINT, 739, 201, INFER_PT_snap_exist},
      {"a marker's location", MARKER, 801, 199, INFER_PT_snap_exist},
      {"a routing object's attachment point", ROUTING_POINT, 700, 251, INFER_PT_snap_exist},
      {"a pattern's nearer placed point", PATTERN, 659, 701, INFER_PT_snap_origin},
      {"nothing between a pattern's points", PATTERN, 630, 700, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<snap_s> got = rectify(c.object, c.x, c.y, INFER_PT_METHOD_EXPT);
    if (c.type == 0) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, c.type);
    EXPECT_TRUE(got[0].exact);
  }
}

// The control point comes back with the midpoint type. ENDP gives nothing, and a cursor 9 further
// along x is out of reach.
TEST_F(SnapKindsTest, ARoutingControlObjectGivesItsControlPoint) {
  const std::vector<snap_s> got = rectify(ROUTING_CONTROL, 801, 251, INFER_PT_METHOD_CTRL);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, INFER_PT_snap_mid);
  EXPECT_TRUE(got[0].exact);
  EXPECT_TRUE(rectify(ROUTING_CONTROL, 801, 251, INFER_PT_METHOD_ENDP).empty());
  EXPECT_TRUE(rectify(ROUTING_CONTROL, 810, 251, INFER_PT_METHOD_CTRL).empty());
}

} // namespace
