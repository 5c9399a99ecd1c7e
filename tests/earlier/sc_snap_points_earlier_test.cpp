// In the earlier release a snapped point is made by selection intent
// itself before it joins the section: a position alone or a point gives a
// point of three scalars held in renamed system expressions, a curve, arc,
// edge or face a point on it that the section takes; other objects give
// none, and nothing is added.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include <string>

#include "../seli_model/sel_fixture.h"
#include "../seli_pick/solids_fixture.h"
#include "featmodel/sc/sections.h"
#include "modelcore/expressions/expressions.h"
#include "modeldoc/model/point_collection.h"
#include "sampler/curves.h"
#include <kvui/infer_pt.h>
#include <kvui/sel_intent_sections.h>

namespace {

// Snaps to objects of a small model and adds each snapped point to a section, then checks what
// kind of point the section holds at an expected place and which expressions were made. SetUp
// loads a work part, a second part, a line, a point in the second part, a note, an arc and a box
// body, and defines the spline separately; it then makes the snap data and a section on the work
// part. TearDown undoes these and resets expressions. snap_and_add fills the snap data, hangs it
// on the context and calls the section add; point_kind_at reads the section's output back by
// position, and formula_of reads a formula by variable name.
class ScSnapPointsEarlierTest : public SelectionTest {
protected:
  // Tags of the two part lines loaded in SetUp; 900 is the work part, and 901 holds the point
  // object, so that point's expressions land there.
  static constexpr tag_t SNAP_WORK_PART = 900, SNAP_OTHER_PART = 901;
  // Tags of object lines loaded in SetUp: 10 is a line from the origin to (100, 0, 0), 20 a point
  // at (5, 6, 7) in part 901, and 30 an object of type 25 with no geometry.
  static constexpr tag_t SNAP_LINE = 10, SNAP_POINT = 20, SNAP_NOTE = 30;
  // A half circle about (200, 0, 0) of radius 10, a straight spline from
  // (0, 100, 0) to (100, 100, 0), and a box body of side 50 at the origin.
  static constexpr tag_t SNAP_ARC = 40, SNAP_SPLINE = 50, SNAP_BODY = 100;

  void SetUp() override {
    SelectionTest::SetUp();
    load(("part 900 work\npart 901\nview 1 -1000 -1000 2000 2000 work\n"
          "object 10 type=3 line=0,0,0,100,0,0 box3=0,0,0,100,0,0 box=1:0,0,100,0\n"
          "object 20 type=2 part=901 point=5,6,7\n"
          "object 30 type=25\n"
          "object 40 type=5 arc=0,3.141592653589793,200,0,0,10\n"
          "object 50 type=9\n" +
          solids_fixture::box(SNAP_BODY, 0, 0, 0, 50, 50, 50))
             .c_str());
    // Knots {0, 0, 1, 1} with two control points of weight 1 give one straight span whose
    // parameter runs 0 to 1, so x = 25 lies a quarter along; object 50 gets its curve only here,
    // not from the loaded text.
    ASSERT_TRUE(SAMPLER_define_spline(SNAP_SPLINE, 2, {0, 0, 1, 1}, {{0, 100, 0, 1}, {100, 100, 0, 1}}));
    start();
    GIT_init_context(&context_, nullptr);
    snap_ = INFER_PT_create_data();
    // The section is made on the work part after start(); a nonzero return stops SetUp before the
    // test body runs.
    ASSERT_EQ(SC_section_create(PART_ask_work_part(), 0.01, 0.0095, 5, &section_), 0);
  }
  void TearDown() override {
    // The context's pointer is cleared before the snap data is freed so it never points at freed
    // data; the expression reset means each test's names, such as p1_x, start from none.
    context_.snap_data_ptr = nullptr;
    INFER_PT_free_data(snap_);
    SC_section_delete(section_);
    EXP__reset_for_tests();
    SAMPLER_delete_spline(SNAP_SPLINE);
    SelectionTest::TearDown();
  }

  // Snaps to the object (0: a position alone) at the position, then adds
  // the snapped point to the section.
  void snap_and_add(tag_t object, const double position[3], int type = INFER_PT_snap_curve,
                    std::int32_t data = 0) {
    // Both start zeroed; first stays empty for a position alone, and none is always the empty
    // second snap object.
    SEL_selected_object_s first{}, none{};
    if (object != NULL_TAG)
      SEL_initialize_selected_object_full(&first, object);
    INFER_PT_set_snap_objects(snap_, &first, &none);
    // With no object the given type is ignored and the snap is user defined.
    INFER_PT_set_snap_type(snap_, object == NULL_TAG ? INFER_PT_snap_user_defined
                                                     : static_cast<INFER_PT_snap_type_t>(type));
    // data carries the quadrant number in the arc rows; the two values are always zero here.
    const double no_values[2] = {0, 0};
    INFER_PT_set_snap_data(snap_, data, no_values);
    INFER_PT_set_rectified_pos(snap_, position, position);
    context_.snap_data_ptr = snap_;
    UI_SC_add_snap_point_to_section(section_, &context_, 0.01);
  }

  // The kind of the section's point at a place; 0 when it holds none there.
  int point_kind_at(const double at[3]) const {
    std::vector<SC_tag_t> output;
    SC_section_ask_output(section_, &output);
    for (SC_tag_t object : output) {
      double p[3];
      JA_point_definition_s definition{};
      // The first output object within 1e-9 of the place decides the kind; the definition is only
      // asked once the coordinates are read and near, and a failed read counts as no point there.
      if (JA_POINT_ask_coordinates(object, p) && std::hypot(p[0] - at[0], p[1] - at[1], p[2] - at[2]) < 1e-9 &&
          JA_POINT_ask_definition(object, &definition))
        return definition.kind;
    }
    return 0;
  }

  // Looks the expression up by variable name in the given part; a zero tag or a failed formula
  // read gives "(none)", which the tests use to mean no expression.
  static std::string formula_of(tag_t part, const char *name) {
    const tag_t expression = EXP_ask_exp_tag_of_var(part, name);
    char text[EXP_VALUE_TEXT_SIZE] = "";
    return expression != 0 && EXP_ask_formula(expression, text) ? text : "(none)";
  }

  KVUI_selection_s context_{};
  INFER_PT_data_s *snap_ = nullptr;
  SC_section_s *section_ = nullptr;
};

TEST_F(ScSnapPointsEarlierTest, APositionAloneKeepsItsCoordinatesInRenamedExpressions) {
  const double position[3] = {1.5, -2, 0.001};
  snap_and_add(NULL_TAG, position);
  EXPECT_EQ(point_kind_at(position), JA_POINT_THREE_SCALARS) << "the section holds the point";
  EXPECT_EQ(formula_of(SNAP_WORK_PART, "p1_x"), "1.5");
  EXPECT_EQ(formula_of(SNAP_WORK_PART, "p2_y"), "-2");
  EXPECT_EQ(formula_of(SNAP_WORK_PART, "p3_z"), "0.001");
  EXPECT_EQ(EXP_ask_exp_tag_of_var(SNAP_WORK_PART, "p1"), 0u) << "renamed, not copied";
}

TEST_F(ScSnapPointsEarlierTest, EachSnappedObjectGivesItsKindOfPoint) {
  struct row_s {
    tag_t object;
    double position[3];
    int kind; // of the point added, 0 for none
    double at[3];
    tag_t expression_part; // 0: no expressions made
    const char *why;
  } rows[] = {
      {SNAP_POINT, {5, 6, 7}, JA_POINT_THREE_SCALARS, {5, 6, 7}, SNAP_OTHER_PART,
       "a point's expressions go to its own part, its scalars to the current one"},
      {SNAP_LINE, {30, 0.004, 0}, JA_POINT_ON_CURVE, {30, 0, 0}, 0, "on a line, the point nearest the position"},
      {SNAP_NOTE, {1, 1, 1}, 0, {1, 1, 1}, 0, "a drafting object gives no point"},
  };
  for (const row_s &row : rows) {
    SCOPED_TRACE(row.why);
    const int points_before = JA_POINT_ask_count();
    snap_and_add(row.object, row.position);
    EXPECT_EQ(point_kind_at(row.at), row.kind);
    // Exactly one point is made when a kind is expected and none for the note, so a refused snap
    // leaves no point behind.
    EXPECT_EQ(JA_POINT_ask_count() - points_before, row.kind != 0 ? 1 : 0);
    if (row.expression_part != 0) {
      EXPECT_EQ(formula_of(row.expression_part, "p1_x"), "5");
    }
    // The section is emptied between rows so each row's point is looked for alone.
    SC_section_clear(section_, false);
  }
  // The point row wrote p1_x into part 901, so the work part is expected to have none.
  EXPECT_EQ(formula_of(SNAP_WORK_PART, "p1_x"), "(none)") << "no expression left in the current part";
}

TEST_F(ScSnapPointsEarlierTest, PointsOnArcsSplinesEdgesAndFacesJoinTheSectionWhereSnapped) {
  struct row_s {
    tag_t object;
    int snap_type;
    std::int32_t quadrant;
    double position[3];
    int kind;
    double at[3];
    const char *why;
  } rows[] = {
      {SNAP_ARC, INFER_PT_snap_curve, 0, {200, 10.5, 0}, JA_POINT_ON_CURVE, {200, 10, 0},
       "on an arc, the point nearest the position"},
      {SNAP_ARC, INFER_PT_snap_quadrant, 2, {199, 9, 0}, JA_POINT_ON_CURVE, {200, 10, 0},
       "a quadrant: a quarter turn round from the view's X axis"},
      {SNAP_ARC, INFER_PT_snap_center, 0, {200, 1, 0}, JA_POINT_EDGE_CENTER, {200, 0, 0}, "the arc's centre"},
      {SNAP_SPLINE, INFER_PT_snap_curve, 0, {50, 100.2, 0}, JA_POINT_ON_CURVE, {50, 100, 0},
       "on a spline, the point nearest the position"},
      {SNAP_BODY + solids_fixture::AB, INFER_PT_snap_curve, 0, {20, -0.3, 0}, JA_POINT_ON_CURVE, {20, 0, 0},
       "on an edge, the point nearest the position"},
      {SNAP_BODY + solids_fixture::TOP, INFER_PT_snap_surf, 0, {10, 20, 50.4}, JA_POINT_ON_SURFACE, {10, 20, 50},
       "on a face, the point of its surface nearest the position"},
  };
  for (const row_s &row : rows) {
    SCOPED_TRACE(row.why);
    // The quadrant rides in the snap data and is zero for the other snap types.
    snap_and_add(row.object, row.position, row.snap_type, row.quadrant);
    EXPECT_EQ(point_kind_at(row.at), row.kind);
    SC_section_clear(section_, false);
  }
}

TEST_F(ScSnapPointsEarlierTest, ASnappedPointOnACurveFollowsTheCurveWhenItsSplineChanges) {
  const double position[3] = {25, 100.1, 0};
  snap_and_add(SNAP_SPLINE, position);
  const double on_spline[3] = {25, 100, 0};
  ASSERT_EQ(point_kind_at(on_spline), JA_POINT_ON_CURVE);
  // The spline is redefined 100 units higher; the point found at x = 25 of 100 is expected to move
  // with it to (25, 200, 0).
  ASSERT_TRUE(SAMPLER_define_spline(SNAP_SPLINE, 2, {0, 0, 1, 1}, {{0, 200, 0, 1}, {100, 200, 0, 1}}));
  const double moved[3] = {25, 200, 0};
  EXPECT_EQ(point_kind_at(moved), JA_POINT_ON_CURVE) << "held as a quarter of the way along";
}

} // namespace
