// Snap points of drafting annotations and tolerance features: control
// points, where centrelines meet each other and curves, and the centres
// and tangent points of annotation arcs, measured on a temporary arc that
// is gone once rectification ends.
#include <cmath>

#include "modeldoc/model/part_update.h"
#include "modeldoc/model/temp_entities.h"
#include "numerics/drawing_units.h"
#include "snap_kinds_fixture.h"

namespace {

using namespace snap_fixture;

TEST_F(SnapKindsTest, AnnotationsByMethod) {
  const double r = 30 * std::sqrt(0.5);
  const case_s cases[] = {
      {"a centreline of three dashes: a control point", AXIS_ACROSS, 701, 451, CTRL, 0, 0,
       {{13, true, {700, 450, 0}}}},
      {"an exact control point ends the test", AXIS_ACROSS, 701, 451, CTRL | INTX, 0, AXIS_UP,
       {{13, true, {700, 450, 0}}}},
      {"a centreline of one line: an existing point", AXIS_UP, 730, 479, EXPT, 0, 0, {{5, true, {730, 480, 0}}}},
      {"subtype 8: an existing point", TARGET_POINT, 801, 521, CTRL, 0, 0, {{5, true, {800, 520, 0}}}},
      {"the nearest control point kept inexact", AXIS_ACROSS, 712, 455, CTRL, 0, 0, {{13, false, {700, 450, 0}}}},
      {"a retained centreline has none", KEPT_AXIS, 701, 521, CTRL, 0, 0, {}},
      {"two centrelines meet", AXIS_ACROSS, 731, 451, INTX, 0, AXIS_UP, {{8, true, {730, 450, 0}}}},
      {"an inexact meeting is no snap", AXIS_ACROSS, 740, 455, INTX, 0, AXIS_UP, {}},
      {"an inexact control point gives way to the meeting", AXIS_ACROSS, 731, 451, CTRL | INTX, 0, AXIS_UP,
       {{8, true, {730, 450, 0}}}},
      {"neither a centreline: no meeting", PLAIN_ACROSS, 831, 451, INTX, 0, PLAIN_UP, {}},
      {"a retained one takes no part", AXIS_UP, 730, 521, INTX, 0, KEPT_AXIS, {}},
      {"a line meets a centreline", ACROSS_AXIS, 721, 451, INTX, 0, AXIS_ACROSS, {{8, true, {720, 450, 0}}}},
      {"an annotation arc's centre", BOLT_CIRCLE, 935, 455, ACTR, 0, 0, {{6, true, {900, 450, 0}}}},
      {"a tangent point outside the arc", BOLT_CIRCLE, 900 + r + 3, 450 + r + 3, ACTR | TANG, 0, 0,
       {{14, true, {900 + r, 450 + r, 0}}}},
      {"the centre with the cursor inside", BOLT_CIRCLE, 910, 455, ACTR | TANG, 0, 0, {{6, true, {900, 450, 0}}}},
      {"a tangent point alone", BOLT_CIRCLE, 900, 483, TANG, 0, 0, {{14, true, {900, 480, 0}}}},
      {"an arc has no control point", BOLT_CIRCLE, 900, 450, CTRL, 0, 0, {}},
      {"a tolerance feature's control point", DATUM_TARGET, 861, 521, CTRL, 0, 0, {{5, true, {860, 520, 0}}}},
      {"none away from it", DATUM_TARGET, 870, 530, EXPT, 0, 0, {}},
      {"none without control or existing points", DATUM_TARGET, 861, 521, ENDP | MIDP, 0, 0, {}},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(matches(rectify(c.object, c.x, c.y, c.methods, c.options, c.second), c));
  }
}

TEST_F(SnapKindsTest, TheTemporaryArcGoesAndTheDrawingUnitModeComesBack) {
  ASSERT_TRUE(cu0008(NUMERICS_DRAWING_UNITS));
  const int objects = MODEL_ask_object_count();
  ASSERT_FALSE(rectify(BOLT_CIRCLE, 910, 455, ACTR).empty());
  EXPECT_TRUE(head()->inside_arc);
  ASSERT_FALSE(rectify(BOLT_CIRCLE, 900, 483, TANG).empty());
  EXPECT_NEAR(head()->snap_data[0], M_PI / 2, 1e-6);
  EXPECT_EQ(ES_ask_temporary_count(), 0);
  EXPECT_EQ(UPDATE_ask_logged_count(), 0);
  EXPECT_EQ(MODEL_ask_object_count(), objects);
  EXPECT_EQ(cu0007(), NUMERICS_DRAWING_UNITS);
  cu0008(NUMERICS_MODEL_UNITS);
}

} // namespace
