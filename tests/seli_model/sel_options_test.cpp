// Context options, flags, gesture predicates, user bits and the defaults of
// a fresh context.
#include "sel_fixture.h"
#include "seli/model/sel_internal.h"

namespace {

class SelOptionsTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    // Every test starts from a context that has just been initialised with no parent context.
    GIT_init_context(&c_, nullptr);
  }
  KVUI_selection_s c_{};
};

// The test pins the values that a freshly initialised context holds.
TEST_F(SelOptionsTest, AFreshContext) {
  EXPECT_EQ(c_.magic, SEL_CONTEXT_MAGIC);
  EXPECT_EQ(c_.g, -1);
  EXPECT_EQ(c_.last_g, -1);
  EXPECT_EQ(c_.num_to_select, 1);
  EXPECT_EQ(c_.sel_options, 64u);
  EXPECT_EQ(c_.top_fp_cat, -1);
  EXPECT_EQ(c_.cursor, -2);
  EXPECT_EQ(c_.selected_list.objs, nullptr);
  EXPECT_EQ(c_.candidate.eid, NULL_TAG);
  EXPECT_TRUE(SEL_ask_presel_hiliting(&c_));
  EXPECT_TRUE(SEL_ask_confirmation(&c_));
  const int triple[3] = {3, 0, 0};
  const bool tests[3] = {true, false, false};
  // The type test for type 3 returns 0, because a fresh context admits no type yet.
  EXPECT_EQ(c_.type_tests->test_type(&c_, triple, tests), 0) << "a cleared filter";
}

TEST_F(SelOptionsTest, BodyRulesOfTheOptionsMask) {
  // When both body rules are set, class bit 36 is set and class bit 35 is left clear.
  SEL_set_options_mask(&c_, SEL_OPT_SHEETS_ONLY | SEL_OPT_SOLIDS_ONLY);
  EXPECT_TRUE(SEL__filter_class_bit(&c_.filter, 36));
  EXPECT_FALSE(SEL__filter_class_bit(&c_.filter, 35)) << "solid bodies win";
}

TEST_F(SelOptionsTest, ObjectSelectionKinds) {
  // Kind 1 clears the regular flag, sets the display-object and handle flags, and admits type 149.
  // Kind 0 undoes all four.
  SEL_set_object_selection(&c_, 1);
  EXPECT_FALSE((c_.sel_options >> SEL_FLAG_REGULAR) & 1u);
  EXPECT_TRUE((c_.sel_options >> SEL_FLAG_DISPLAY_OBJECTS) & 1u);
  EXPECT_TRUE((c_.sel_options >> SEL_FLAG_HANDLES) & 1u);
  EXPECT_TRUE(SEL__filter_type_bit(&c_.filter, 149));
  SEL_set_object_selection(&c_, 0);
  EXPECT_TRUE((c_.sel_options >> SEL_FLAG_REGULAR) & 1u);
  EXPECT_FALSE((c_.sel_options >> SEL_FLAG_DISPLAY_OBJECTS) & 1u);
  EXPECT_FALSE(SEL__filter_type_bit(&c_.filter, 149));
}

TEST_F(SelOptionsTest, GesturePredicates) {
  // Each gesture number is listed with the result expected from each of the six predicates.
  struct case_s {
    int gesture;
    bool select, deselect, single, multiple, rectangle, preselection;
  } cases[] = {
      {1, true, false, true, false, false, false},  {3, false, true, true, false, false, false},
      {5, true, false, false, true, true, false},   {6, false, true, false, true, true, false},
      {8, false, false, false, true, false, false}, {13, false, false, false, false, false, true},
  };
  for (const case_s &c : cases) {
    c_.g = c.gesture;
    EXPECT_EQ(SEL_is_select_gesture(&c_), c.select) << c.gesture;
    EXPECT_EQ(SEL_is_deselect_gesture(&c_), c.deselect) << c.gesture;
    EXPECT_EQ(SEL_is_single_gesture(&c_), c.single) << c.gesture;
    EXPECT_EQ(SEL_is_multiple_gesture(&c_), c.multiple) << c.gesture;
    EXPECT_EQ(SEL_is_rectangle_gesture(&c_), c.rectangle) << c.gesture;
    EXPECT_EQ(SEL_is_preselection_gesture(&c_), c.preselection) << c.gesture;
  }
  c_.g = 5;
  // With name_state 1, gesture 5 no longer counts as a rectangle.
  c_.name_state = 1;
  EXPECT_FALSE(SEL_is_rectangle_gesture(&c_)) << "not during selection by name";
  SEL_selected_object_s o{};
  o.int_flag = SEL_OBJ_SINGLE_PICK | SEL_OBJ_POLYGON;
  // An object flagged both as a single pick and as a polygon reports gesture 1. A null object
  // reports -1.
  EXPECT_EQ(SEL_ask_selected_obj_gesture(&o), 1);
  EXPECT_EQ(SEL_ask_selected_obj_gesture(nullptr), -1);
}

TEST_F(SelOptionsTest, UserBitsStayInsideTheirFieldAndOutOfRangeIsRefusedInEveryRun) {
  // The field at bit 4 with width 3 covers the mask 0x70. Writing 5 sets bits 4 and 6, and every
  // bit outside the mask is expected to stay as it was.
  c_.user_bits = 0xFFFFFF0Fu;
  SEL_set_user_bit_value(&c_, 4, 3, 5);
  EXPECT_EQ(SEL_ask_user_bit_value(&c_, 4, 3), 5u);
  EXPECT_EQ(c_.user_bits & ~0x70u, 0xFFFFFF0Fu & ~0x70u);
  const std::uint32_t before = c_.user_bits;
  // A field at 30 with width 4 would end at bit 34, past the 32 bits available, so the write is
  // refused. A read at bit 40 returns 0.
  SEL_set_user_bit_value(&c_, 30, 4, 1);
  EXPECT_EQ(c_.user_bits, before);
  EXPECT_EQ(SEL_ask_user_bit_value(&c_, 40, 1), 0u);
  // Application option 12 and member option 3 are both out of range. The calls are ignored and
  // leave their fields at 0.
  SEL_set_application_option(&c_, 12, true);
  EXPECT_EQ(c_.application_option, 0);
  SEL_set_object_member_option(3, true, &c_);
  EXPECT_EQ(c_.member_options, 0u);
  // With checking level 1, the same out-of-range access and the member value set before its option
  // are logged.
  ERROR_set_checking_level(1);
  SEL_set_user_bit_value(&c_, 30, 4, 1);
  EXPECT_TRUE(logged("Tried to access beyond available user bits 30 + 4"));
  SEL_set_object_member_value(0, true, &c_);
  EXPECT_TRUE(logged("The object member option must be on first"));
}

TEST_F(SelOptionsTest, PolygonViewMustBeActive) {
  load("part 1\nview 2 0 0 10 10\n");
  // View 2 exists in the loaded model, so it is kept. View 5 does not exist, and the polygon view
  // falls back to 0.
  SEL_set_polygon_view(2, &c_);
  EXPECT_EQ(SEL_ask_polygon_view(&c_), 2);
  SEL_set_polygon_view(5, &c_);
  EXPECT_EQ(SEL_ask_polygon_view(&c_), 0);
}

TEST_F(SelOptionsTest, DefaultsOnANullContextInACheckingRun) {
  // When checking is off, a null context raises nothing. At checking level 1, the same call raises
  // SEL_ERR_SET_DEFAULTS_NULL.
  EXPECT_EQ(raised([] { SEL_set_defaults(nullptr, 0, 0, nullptr, nullptr, nullptr); }), 0);
  ERROR_set_checking_level(1);
  EXPECT_EQ(raised([] { SEL_set_defaults(nullptr, 0, 0, nullptr, nullptr, nullptr); }),
            SEL_ERR_SET_DEFAULTS_NULL);
}

TEST_F(SelOptionsTest, SelectedObjectWithoutARootPartHasViewZero) {
  SEL_selected_object_s o{};
  // Every bit starts set, so the test can check which ones the call rewrites. The low 18 bits must
  // become 31 << 5, which is 992, while bits 18 to 31 stay set.
  o.fp_word = 0xFFFFFFFFu;
  SEL_initialize_selected_object(&o, 5, 3, 0);
  EXPECT_EQ(o.view, 0);
  EXPECT_EQ(o.fp_word & 0x3FFFFu, 31u << 5) << "priority cleared, category none";
  EXPECT_EQ(o.fp_word >> 18, 0xFFFFFFFFu >> 18) << "upper bits kept";
}

} // namespace
