// Snap points of drafting annotations and tolerance features: control
// points, where centrelines meet each other and curves, and the centres
// and tangent points of annotation arcs, measured on a temporary arc that
// is gone once rectification ends.
#include <cmath>

#include "modeldoc/geometry/annotation_points.h"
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

namespace {

// A drawing: its sheet shown in view 1, member view 2 showing the model at
// twice its size (a model point p on the sheet at 2p), member view 3, and
// view 4, a model view of no drawing. Centrelines 60 and 61 lie on the
// drawing, associated with view 2, and meet at the model point (200, 150),
// which the sheet shows at (400, 300); centreline 62 is associated with
// view 3; annotation arc 63 lies on the drawing, 64 in the model.
constexpr const char *DRAWING_MODEL = R"(part 1
view 1 0 0 1000 800 work kind=drawing
view 2 100 100 300 300 kind=member scale=2
view 3 600 100 800 300 kind=section
view 4 0 0 1000 800
object 60 type=25 subtype=13 box=1:320,295,480,305
annotation 60 centreline refpoint=160,150,0 refpoint=240,150,0 drawing=1 assocview=2
object 61 type=25 subtype=13 box=1:395,220,405,380
annotation 61 centreline refpoint=200,110,0 refpoint=200,190,0 drawing=1 assocview=2
object 62 type=25 subtype=13 box=1:395,220,405,380
annotation 62 centreline refpoint=200,110,0 refpoint=200,190,0 drawing=1 assocview=3
object 63 type=25 subtype=15 box=1:870,420,930,480
annotation 63 origin=900,450,0 refpoint=900,450,0 arc=0,0,30,0,6.283185307179586 drawing=1 assocview=2
object 64 type=25 subtype=15 box=4:870,420,930,480
annotation 64 origin=900,450,0 refpoint=900,450,0 arc=0,0,30,0,6.283185307179586
)";

class SnapDrawingTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(DRAWING_MODEL);
    start();
    SEL_set_ball(SEL_BALL_INCHES, 4);
  }
  void TearDown() override {
    INFER_PT_free_data(chain_);
    SelectionTest::TearDown();
  }
  static SEL_selected_object_s candidate(int tag, int view, const double at[3]) {
    SEL_selected_object_s o{};
    o.eid = static_cast<tag_t>(tag);
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(o.eid, &type, &subtype);
    o.type = static_cast<std::int16_t>(type);
    o.subtype = static_cast<std::int16_t>(subtype);
    o.view = static_cast<std::int16_t>(view);
    for (int i = 0; i < 3; ++i)
      o.point[i] = o.abspoint[i] = at[i];
    return o;
  }
  // Rectifies `object` (and `second`) with the cursor at (x, y) of the
  // pick's view; the objects were found in `object_view`. True when a snap
  // was found; the record is head().
  bool rectify(int pick_view, int object_view, int object, int second, double x, double y, std::int32_t methods) {
    INFER_PT_free_data(chain_);
    chain_ = INFER_PT_create_data();
    const double cursor[3] = {x, y, 0};
    const SEL_selected_object_s first = candidate(object, object_view, cursor);
    const SEL_selected_object_s other = candidate(second, object_view, cursor);
    INFER_PT_set_snap_objects(chain_, &first, second != 0 ? &other : nullptr);
    INFER_PT_set_vdc_pos(chain_, cursor, static_cast<std::uint32_t>(pick_view));
    INFER_PT_set_methods_mask(chain_, methods);
    return INFER_PT_rectify_pos(&chain_);
  }
  const INFER_PT_data_s *head() const { return chain_; }

private:
  INFER_PT_data_s *chain_ = nullptr;
};

// Where centrelines of a drawing meet is compared with the cursor where
// the sheet shows it, and kept as the model point; only things of the same
// member view meet.
TEST_F(SnapDrawingTest, CentrelinesOnADrawingMeetWhereTheSheetShowsThem) {
  ASSERT_TRUE(DWG_is_object_on_drawing(60));
  ASSERT_TRUE(rectify(1, 2, 60, 61, 401, 301, INFER_PT_METHOD_INTX));
  EXPECT_EQ(head()->snap_type, INFER_PT_snap_intersection);
  EXPECT_TRUE(head()->exact_snap);
  EXPECT_NEAR(head()->snap_point[0], 200, 1e-9);
  EXPECT_NEAR(head()->snap_point[1], 150, 1e-9);
  EXPECT_FALSE(rectify(1, 2, 60, 61, 201, 151, INFER_PT_METHOD_INTX)) << "the model point is not where the sheet shows it";
  EXPECT_FALSE(rectify(1, 2, 60, 62, 201, 151, INFER_PT_METHOD_INTX)) << "views 2 and 3: no meeting";
  EXPECT_FALSE(rectify(1, 2, 60, 62, 401, 301, INFER_PT_METHOD_INTX));
}

// An annotation arc of a drawing seen in a view of no drawing is measured
// on an arc made in the drawing's units; on the sheet, and for an arc of
// the model, in the model's. The mode in force comes back after.
TEST_F(SnapDrawingTest, TheTemporaryArcOfADrawingsArcIsMadeInTheModeOfTheView) {
  const struct {
    int arc, pick_view;
    int mode;
  } cases[] = {{63, 4, NUMERICS_DRAWING_UNITS}, {63, 1, NUMERICS_MODEL_UNITS}, {64, 4, NUMERICS_MODEL_UNITS}};
  for (const auto &c : cases) {
    ASSERT_TRUE(rectify(c.pick_view, c.pick_view, c.arc, 0, 900, 483, INFER_PT_METHOD_TANG)) << c.arc;
    EXPECT_EQ(head()->snap_type, INFER_PT_snap_tangent) << c.arc << " in view " << c.pick_view;
    EXPECT_EQ(ES__ask_last_arc_units_mode(), c.mode) << c.arc << " in view " << c.pick_view;
    EXPECT_EQ(cu0007(), NUMERICS_MODEL_UNITS);
    EXPECT_EQ(ES_ask_temporary_count(), 0);
  }
}

} // namespace
