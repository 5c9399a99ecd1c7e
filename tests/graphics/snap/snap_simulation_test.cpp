// Snap points of simulation geometry: an edge's ends, midpoint, quadrant
// points, where two edges meet, a circular edge's centre and the point
// under the cursor, and a face's pick point.
#include "snap_kinds_fixture.h"

namespace {

using namespace snap_fixture;

// The rows place the edge from (700, 560) to (760, 560), with its midpoint at 730, and the ring
// with centre (900, 560) and radius 20. A cursor at 712 is 12 from the start, beyond the tolerance
// of 2, so the start is kept inexact. Given a line as the second object, INTX gives nothing; only
// a second mesh edge yields a meeting point.
TEST_F(SnapKindsTest, SimulationEdgesAndFacesByMethod) {
  const case_s cases[] = {
      {"an edge's start", MESH_EDGE, 701, 561, ENDP, 0, 0, {{1, true, {700, 560, 0}}}},
      {"its end by control points", MESH_EDGE, 759, 559, CTRL, 0, 0, {{2, true, {760, 560, 0}}}},
      {"the nearer end kept inexact", MESH_EDGE, 712, 562, ENDP, 0, 0, {{1, false, {700, 560, 0}}}},
      {"an exact end stops the test", MESH_EDGE, 701, 561, ENDP | MIDP | CURV, 0, 0, {{1, true, {700, 560, 0}}}},
      {"the midpoint", MESH_EDGE, 731, 561, MIDP, 0, 0, {{3, true, {730, 560, 0}}}},
      {"two edges meet", MESH_EDGE, 731, 562, INTX, 0, MESH_CROSS, {{8, true, {730, 560, 0}}}},
      {"a curve is no edge to meet", MESH_EDGE, 731, 562, INTX, 0, LINE, {}},
      {"the point under the cursor", MESH_EDGE, 745, 561, CURV, 0, 0, {{10, true, {745, 560, 0}}}},
      {"a closed edge has no ends and no midpoint", MESH_RING, 921, 561, ENDP | MIDP, 0, 0, {}},
      {"but a centre", MESH_RING, 921, 561, ENDP | MIDP | ACTR, 0, 0, {{6, true, {900, 560, 0}}}},
      {"a straight edge has none", MESH_EDGE, 745, 561, ACTR, 0, 0, {}},
      {"a quadrant point", MESH_RING, 901, 579, QUAD, 0, 0, {{7, true, {900, 580, 0}}}},
      {"a face's pick point", MESH_FACE, 830, 560, SURF, 0, 0, {{11, true, {830, 560, 0}}}},
      {"a face without SURF", MESH_FACE, 830, 560, ENDP | CURV, 0, 0, {}},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(matches(rectify(c.object, c.x, c.y, c.methods, c.options, c.second), c));
  }
}

// The quadrant point (900, 580) lies straight above the ring's centre. These checks read fields on
// the chain's head that matches does not compare.
TEST_F(SnapKindsTest, SimulationSnapDataCarriesTheQuadrantAndTheCurveMark) {
  ASSERT_FALSE(rectify(MESH_RING, 901, 579, QUAD).empty());
  EXPECT_EQ(head()->snap_data_int, 2); // a quarter turn
  ASSERT_FALSE(rectify(MESH_RING, 921, 561, ACTR).empty());
  EXPECT_TRUE(head()->inside_arc);
  ASSERT_FALSE(rectify(MESH_EDGE, 745, 561, CURV).empty());
  EXPECT_DOUBLE_EQ(head()->snap_data[0], 1.0);
}

} // namespace
