// Snaps to point-like objects and curves in the earlier release: a joint
// or marker stands where its kinematic library places it when the library
// knows, and a curve's point is the one nearest the cursor along the view.
#include "../graphics/snap/snap_kinds_fixture.h"

namespace {

class SnapPointsEarlierTest : public snap_fixture::SnapKindsTest {
protected:
  using snap = snap_fixture::snap_s;
  static constexpr int JOINT = snap_fixture::JOINT, MARKER = snap_fixture::MARKER, DOT = snap_fixture::POINT,
                       RAIL = snap_fixture::LINE;
};

TEST_F(SnapPointsEarlierTest, KinematicObjectsStandWhereTheirLibraryPlacesThem) {
  // Without library points the objects keep their own geometry's.
  const struct {
    const char *what;
    int object;
    double x, y;
    double point[2];
  } plain[] = {
      {"a joint's nearer origin", JOINT, 739, 201, {740, 200}},
      {"a marker's own location", MARKER, 801, 199, {800, 200}},
      {"a point", DOT, 701, 99, {700, 100}},
  };
  for (const auto &c : plain) {
    SCOPED_TRACE(c.what);
    const std::vector<snap> got = rectify(c.object, c.x, c.y, INFER_PT_METHOD_EXPT);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, INFER_PT_snap_exist);
    EXPECT_NEAR(got[0].point[0], c.point[0], 1e-6);
    EXPECT_NEAR(got[0].point[1], c.point[1], 1e-6);
  }
  // The kinematic library places the marker beside its own location.
  load("part 1\nview 1 0 0 1000 800 work\nobject 26 type=97 name=marker marker=800,200,0,1,0,0\n"
       "attach 26 at=801,200,0\n");
  const std::vector<snap> got = rectify(MARKER, 801, 199, INFER_PT_METHOD_EXPT);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NEAR(got[0].point[0], 801, 1e-6);
}

TEST_F(SnapPointsEarlierTest, ACurvePointIsTheOneNearestTheCursorAlongTheView) {
  const std::vector<snap> got = rectify(RAIL, 150, 101, INFER_PT_METHOD_CURV);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0].type, INFER_PT_snap_curve);
  EXPECT_NEAR(got[0].point[0], 150, 1e-6);
}

} // namespace
