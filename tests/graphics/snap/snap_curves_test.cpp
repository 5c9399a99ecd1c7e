// Snap points of lines, arcs, conics and splines: which methods give which
// points, the store and stop rules, the nearer end, the arc centre's inside
// test, tangents, knot points, intersections and display transforms.
#include <cmath>

#include "snap_kinds_fixture.h"

namespace {

using namespace snap_fixture;

// Each row names a candidate, the cursor, the methods and options, and the expected chain. The
// snap types are compared as plain integers against each entry's snap_type. Coordinates are in
// model units, and the fixture's ball gives a tolerance of 2. In the first row, the cursor at
// (120, 101) is 20 from the line's start at (100, 100), so ENDP alone keeps that start as an
// inexact result. Adding CURV gives an exact point under the cursor, (120, 100), which replaces
// the far end.
TEST_F(SnapKindsTest, MethodsByKindWithTheStoreAndStopRules) {
  // r is the x and y offset of the 45° point on the arc, whose centre is (150, 300) and radius 40
  // (its midpoint is 150, 340): 40 · √0.5 ≈ 28.28. The tangent row puts the cursor 5 further out
  // on both axes, outside the arc, and expects (150 + r, 300 + r).
  const double r = 40 * std::sqrt(0.5);
  // The short line runs from 300 to 302, so a cursor at 301.5 is nearer 302 and only that end is
  // kept without ALL. The cursor at (160, 140) is out of reach of every point, so the nearer
  // midpoint comes back inexact. An empty chain means rectify reported nothing.
  const case_s cases[] = {
      // Lines.
      {"a far end alone is kept inexact", LINE, 120, 101, ENDP, 0, 0, {{1, false, {100, 100, 0}}}},
      {"the curve fallback drops the far end", LINE, 120, 101, ENDP | CURV, 0, 0, {{10, true, {120, 100, 0}}}},
      {"the end under the cursor", LINE, 199, 101, ENDP | CURV, 0, 0, {{2, true, {200, 100, 0}}}},
      {"both ends of a short line with every point", SHORT_LINE, 301, 100.5, ENDP, ALL, 0,
       {{1, true, {300, 100, 0}}, {2, true, {302, 100, 0}}}},
      {"only the nearer end without", SHORT_LINE, 301.5, 100, ENDP, 0, 0, {{2, true, {302, 100, 0}}}},
      {"the midpoint", LINE, 149, 101, MIDP, 0, 0, {{3, true, {150, 100, 0}}}},
      {"control points give ends and midpoints", LINE, 151, 99, CTRL, 0, 0, {{3, true, {150, 100, 0}}}},
      {"the far end and the nearer midpoint, the nearer kept", LINE, 140, 100, ENDP | MIDP, 0, 0,
       {{3, false, {150, 100, 0}}}},
      {"an exact end stops the test", LINE, 100, 101, ENDP | MIDP | CURV, 0, 0, {{1, true, {100, 100, 0}}}},
      {"two lines meet", LINE, 151, 101, INTX, 0, CROSSING, {{8, true, {150, 100, 0}}}},
      {"no intersection without a second curve", LINE, 151, 101, INTX, 0, 0, {}},
      {"nothing near and no fallback", LINE, 160, 140, MIDP | ENDP, 0, 0, {{3, false, {150, 100, 0}}}},
      {"a trace line snaps as its shape curve", TRACE_LINE, 199, 101, ENDP, 0, 0, {{2, true, {200, 100, 0}}}},
      // Arcs and conics.
      {"both ends of a short arc: only the nearer", SHORT_ARC, 400, 300, ENDP, ALL, 0, {{1, true, {401, 300, 0}}}},
      {"then its midpoint too", SHORT_ARC, 400, 300, ENDP | MIDP, ALL, 0,
       {{1, true, {401, 300, 0}}, {3, true, {400, 301, 0}}}},
      {"an arc's midpoint", ARC, 151, 339, MIDP, 0, 0, {{3, true, {150, 340, 0}}}},
      {"a quadrant point", ARC, 111, 301, QUAD, 0, 0, {{7, true, {110, 300, 0}}}},
      {"the centre, cursor outside", ARC, 150, 350, ACTR, 0, 0, {{6, true, {150, 300, 0}}}},
      {"the centre, cursor inside", ARC, 160, 310, ACTR, 0, 0, {{6, true, {150, 300, 0}}}},
      {"a tangent point outside", ARC, 150 + r + 5, 300 + r + 5, ACTR | TANG, 0, 0, {{14, true, {150 + r, 300 + r, 0}}}},
      {"a tangent point without centres", ARC, 150, 345, TANG, 0, 0, {{14, true, {150, 340, 0}}}},
      {"a point on the arc", ARC, 150, 345, CURV, 0, 0, {{10, true, {150, 340, 0}}}},
      {"edge-on arcs keep the centre", EDGE_ON_ARC, 700, 310, ACTR | TANG, 0, 0, {{6, true, {700, 300, 0}}}},
      {"edge-on arcs give no tangent", EDGE_ON_ARC, 700, 310, TANG, 0, 0, {}},
      {"a closed circle has no ends", CIRCLE, 630, 300, ENDP, 0, 0, {}},
      {"unless option bit 3 is set", CIRCLE, 630, 300, ENDP, CLOSED_ENDS, 0, {{1, true, {630, 300, 0}}}},
      {"an ellipse's centre", ELLIPSE, 850, 300, ACTR, 0, 0, {{6, true, {850, 300, 0}}}},
      {"an ellipse's quadrant", ELLIPSE, 851, 319, QUAD, 0, 0, {{7, true, {850, 320, 0}}}},
      {"an arc the line does not reach gives its centre", ARC, 150, 300, INTX | ACTR, 0, CROSSING, {{6, true, {150, 300, 0}}}},
      // Splines.
      {"a spline's end", SPLINE, 101, 501, ENDP, 0, 0, {{1, true, {100, 500, 0}}}},
      {"a closed spline gives no end but a knot point", LOOP, 301, 501, CTRL, 0, 0, {{4, true, {300, 500, 0}}}},
      {"a point on a spline", SPLINE, 160, 480, CURV, 0, 0, {{10, true, {NONE, NONE, 0}}}},
      {"an arc-like spline's tangent wins over the curve", ARC_SPLINE, 444, 533, TANG | CURV, SPLINE_ARCS, 0,
       {{14, true, {400 + 50 * 0.8, 500 + 50 * 0.6, 0}}}},
      {"not arc-like without option bit 5", ARC_SPLINE, 444, 533, TANG | CURV, 0, 0,
       {{10, true, {400 + 50 * 0.8, 500 + 50 * 0.6, 0}}}},
      {"an arc-like spline's centre, cursor inside", ARC_SPLINE, 410, 510, ACTR, SPLINE_ARCS, 0,
       {{6, true, {400, 500, 0}}}},
  };
  // SCOPED_TRACE tags any failure with the row's description. Each rectify call frees the chain
  // built by the previous one before making a new one.
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(matches(rectify(c.object, c.x, c.y, c.methods, c.options, c.second), c));
  }
}

// The cursor at (150, 350) is 50 from the centre, beyond the radius of 40, and is expected outside
// the arc. The cursor at (160, 310) is √200 ≈ 14.1 from it and is expected inside.
TEST_F(SnapKindsTest, TheCentreTellsWhetherTheCursorIsInsideTheArc) {
  ASSERT_FALSE(rectify(ARC, 150, 350, ACTR).empty());
  EXPECT_FALSE(head()->inside_arc);
  ASSERT_FALSE(rectify(ARC, 160, 310, ACTR).empty());
  EXPECT_TRUE(head()->inside_arc);
}

// The tangent point (150, 340) lies straight above the centre (150, 300), which gives the
// parameter π/2.
TEST_F(SnapKindsTest, SnapDataCarriesParametersKnotIndicesAndQuadrants) {
  ASSERT_FALSE(rectify(ARC, 150, 345, TANG).empty());
  EXPECT_NEAR(head()->snap_data[0], M_PI / 2, 1e-9);
  ASSERT_FALSE(rectify(ARC, 111, 301, QUAD).empty());
  EXPECT_EQ(head()->snap_data_int, 3); // the half turn
  ASSERT_FALSE(rectify(LOOP, 339, 501, CTRL).empty());
  EXPECT_EQ(head()->snap_data_int, 1); // the second distinct knot
  // On the line from x 100 to 200, a cursor at x 125 gives the curve parameter (125 − 100) / 100 =
  // 0.25.
  ASSERT_FALSE(rectify(LINE, 125, 101, CURV).empty());
  EXPECT_NEAR(head()->snap_data[0], 0.25, 1e-12);
}

TEST_F(SnapKindsTest, DisplayTransformedCurvesSnapWhereTheyAreShown) {
  // The line drawn 200 higher: its start is found where it is seen, and
  // stored where it is.
  const std::vector<snap_s> got = rectify(MOVED_LINE, 101, 301, ENDP);
  // The line is shown at y 300 but lies at y 100. The snap point keeps the model y, and
  // anim_xformed_pos holds the shown y.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, INFER_PT_snap_start);
  EXPECT_TRUE(got[0].exact);
  EXPECT_DOUBLE_EQ(got[0].point[1], 100);
  EXPECT_DOUBLE_EQ(head()->anim_xformed_pos[1], 300);
  // Where the line itself lies, nothing is seen.
  const std::vector<snap_s> there = rectify(MOVED_LINE, 101, 101, ENDP);
  // A cursor at the model position sees no shown end, so the one result it gives is not exact.
  ASSERT_EQ(there.size(), 1u);
  EXPECT_FALSE(there[0].exact);
  // A transformed curve takes part in no intersection.
  EXPECT_TRUE(rectify(MOVED_LINE, 151, 301, INTX, 0, CROSSING).empty());
}

} // namespace
