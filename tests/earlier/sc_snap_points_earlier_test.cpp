// In the earlier release a snapped point is made by selection intent
// itself before it joins the section: a position alone or a point gives a
// point of three scalars held in renamed system expressions, a line a
// point on it; other objects give none, and nothing is added.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>
#include <string>

#include "../seli_model/sel_fixture.h"
#include "featmodel/sc/sections.h"
#include "modelcore/expressions/expressions.h"
#include "modeldoc/model/point_collection.h"
#include <kvui/infer_pt.h>
#include <kvui/sel_intent_sections.h>

namespace {

class ScSnapPointsEarlierTest : public SelectionTest {
protected:
  static constexpr tag_t SNAP_WORK_PART = 900, SNAP_OTHER_PART = 901;
  static constexpr tag_t SNAP_LINE = 10, SNAP_POINT = 20, SNAP_NOTE = 30;

  void SetUp() override {
    SelectionTest::SetUp();
    load("part 900 work\npart 901\nview 1 -1000 -1000 2000 2000 work\n"
         "object 10 type=3 line=0,0,0,100,0,0 box3=0,0,0,100,0,0 box=1:0,0,100,0\n"
         "object 20 type=2 part=901 point=5,6,7\n"
         "object 30 type=25\n");
    start();
    GIT_init_context(&context_, nullptr);
    snap_ = INFER_PT_create_data();
    ASSERT_EQ(SC_section_create(PART_ask_work_part(), 0.01, 0.0095, 5, &section_), 0);
  }
  void TearDown() override {
    context_.snap_data_ptr = nullptr;
    INFER_PT_free_data(snap_);
    SC_section_delete(section_);
    EXP__reset_for_tests();
    SelectionTest::TearDown();
  }

  // Snaps to the object (0: a position alone) at the position, then adds
  // the snapped point to the section.
  void snap_and_add(tag_t object, const double position[3]) {
    SEL_selected_object_s first{}, none{};
    if (object != NULL_TAG)
      SEL_initialize_selected_object_full(&first, object);
    INFER_PT_set_snap_objects(snap_, &first, &none);
    INFER_PT_set_snap_type(snap_, object == NULL_TAG ? INFER_PT_snap_user_defined : INFER_PT_snap_curve);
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
      if (JA_POINT_ask_coordinates(object, p) && std::hypot(p[0] - at[0], p[1] - at[1], p[2] - at[2]) < 1e-9 &&
          JA_POINT_ask_definition(object, &definition))
        return definition.kind;
    }
    return 0;
  }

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
    EXPECT_EQ(JA_POINT_ask_count() - points_before, row.kind != 0 ? 1 : 0);
    if (row.expression_part != 0) {
      EXPECT_EQ(formula_of(row.expression_part, "p1_x"), "5");
    }
    SC_section_clear(section_, false);
  }
  EXPECT_EQ(formula_of(SNAP_WORK_PART, "p1_x"), "(none)") << "no expression left in the current part";
}

} // namespace
