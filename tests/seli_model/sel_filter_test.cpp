// Type filters: what enabling a code, type, class or triple sets, and what
// the type test then answers.
#include <algorithm>
#include <iterator>

#include "modeldoc/model/pick_records.h"
#include "sel_fixture.h"
#include "seli/model/sel_internal.h"

namespace {

// Fixture holding one filter, f_, cleared before each test. T, C and S read its type, class and
// subtype bits by number.
class SelFilterTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    SEL_clear_filter(&f_);
  }
  bool T(int n) const { return SEL__filter_type_bit(&f_, n); }
  bool C(int n) const { return SEL__filter_class_bit(&f_, n); }
  bool S(int n) const { return SEL__filter_subtype_bit(&f_, n); }
  void codes(std::initializer_list<int> list) {
    SEL_enable_rm_subtypes(&f_, static_cast<int>(list.size()), list.begin());
  }
  // Packs the type/subtype/form triple and the three test flags for SEL_test_type, and returns its
  // 1 or 0.
  int test(int type, int subtype, int form, bool t0, bool t1, bool t2) {
    const int triple[3] = {type, subtype, form};
    const bool tests[3] = {t0, t1, t2};
    return SEL_test_type(&f_, triple, tests);
  }
  SEL_filter_s f_{};
};

// Each case maps (type, subtype) to a code. Pairs with no code, such as type 70 or subtype -1,
// give 0.
TEST_F(SelFilterTest, SubtypeCodesOfTypeAndSubtype) {
  struct case_s {
    int type, subtype, code;
  } cases[] = {{6, 2, 1},    {6, 4, 3},   {10, 0, 25}, {10, 5, 26},  {25, 5, 12}, {25, 41, 94},
               {26, 15, 10}, {26, 19, 4}, {31, 12, 108}, {139, 1, 85}, {139, 0, 84}, {145, 3, 92},
               {169, 4, 104}, {176, 0, 92}, {232, 2, 117}, {70, 2, 0},   {6, -1, 0}};
  for (const case_s &c : cases)
    EXPECT_EQ(SEL__subtype_code(c.subtype, c.type), c.code) << c.type << "," << c.subtype;
  // At checking level 1 an invalid subtype (7 for type 6) still gives 0, and also logs the message
  // below.
  ERROR_set_checking_level(1);
  EXPECT_EQ(SEL__subtype_code(7, 6), 0);
  EXPECT_TRUE(logged("Selection: Invalid rm subtype 7 specified for rm type 6"));
}

// Code 74 sets subtype 73, class 2 and type 70, but not bit 74. An edge (70, 3) of form 2 then
// passes; one of form 3 does not.
TEST_F(SelFilterTest, EdgeFormCodeSetsItsParentsAndAnEdgeOfThatFormPasses) {
  codes({74});
  EXPECT_TRUE(S(73));
  EXPECT_TRUE(C(2));
  EXPECT_TRUE(T(70));
  EXPECT_FALSE(S(74)) << "code 74 names a kind, not a bit";
  EXPECT_EQ(test(70, 3, 2, true, true, false), 1);
  EXPECT_EQ(test(70, 3, 3, true, true, false), 0);
}

// Code 119 works through classes 87 and 88 and type 205 without a bit of its own, and disabling it
// clears both classes.
TEST_F(SelFilterTest, DualFeatureCodeEnablesTheClassesAndDisablingClearsThem) {
  codes({119});
  EXPECT_TRUE(C(87) && C(88) && T(205));
  EXPECT_FALSE(S(119));
  const int code[] = {119};
  SEL_disable_rm_subtypes(&f_, 1, code);
  EXPECT_FALSE(C(87) || C(88));
}

// Enabling class 40 also sets subtypes 70 and 115 and classes 87 to 90. Disabling it clears those
// but leaves bit 40 set.
TEST_F(SelFilterTest, DisablingClassFortyKeepsItsOwnBit) {
  const int forty[] = {40};
  SEL_enable_om_classes(&f_, 1, forty);
  EXPECT_TRUE(S(70) && S(115) && C(87) && C(90));
  SEL_disable_om_classes(&f_, 1, forty);
  EXPECT_TRUE(C(40));
  EXPECT_FALSE(S(70) || S(115) || C(87) || C(88) || C(89) || C(90));
}

// Types 145 and 176 both map to code 92, so disabling 145 keeps 92 while 176 is still enabled.
TEST_F(SelFilterTest, SharedCodeSurvivesDisablingOneOfItsTypes) {
  const int type[] = {145};
  SEL_enable_rm_types(&f_, 1, type);
  EXPECT_TRUE(S(92) && T(176));
  SEL__disable_rm_types_subtypes(&f_, 1, type);
  EXPECT_FALSE(T(145));
  EXPECT_TRUE(S(92)) << "type 176 shares code 92";
}

// All faces sets classes 21 to 31 but not 20. Face form 26 passes until class 26 alone is
// disabled.
TEST_F(SelFilterTest, AllFacesNamesEveryFormAndAFormNeedsItsBit) {
  SEL_enable_all_faces(&f_, false);
  EXPECT_FALSE(C(20));
  for (int c = 21; c <= 31; ++c)
    EXPECT_TRUE(C(c)) << c;
  EXPECT_EQ(test(70, 2, 26, true, true, false), 1);
  const int form[] = {26};
  SEL_disable_om_classes(&f_, 1, form);
  EXPECT_EQ(test(70, 2, 26, true, true, false), 0);
}

// With only type 205 enabled, a solid body (70, 0, 0) passes when the third test flag is set and
// fails without it.
TEST_F(SelFilterTest, SolidBodyPassesThroughFeaturesOnlyWhenAsked) {
  const int features[] = {205};
  SEL_enable_rm_types(&f_, 1, features);
  EXPECT_EQ(test(70, 0, 0, false, false, true), 1);
  EXPECT_EQ(test(70, 0, 0, false, false, false), 0);
}

// With only code 8 enabled, type 25 subtype 3 passes and subtype 6 does not.
TEST_F(SelFilterTest, DraftingSubtypesFallBackOnCodeEight) {
  codes({8});
  EXPECT_EQ(test(25, 3, 0, true, false, false), 1);
  EXPECT_EQ(test(25, 6, 0, true, false, false), 0);
}

// Clearing drops the type bits (type 6, set through code 1, is gone) but keeps filter_flags and
// extra.
TEST_F(SelFilterTest, ClearingKeepsFlagsAndExtra) {
  f_.filter_flags = 2;
  f_.extra = 17;
  codes({1});
  SEL_clear_filter(&f_);
  EXPECT_EQ(f_.filter_flags, 2u);
  EXPECT_EQ(f_.extra, 17);
  EXPECT_FALSE(T(6));
}

// The list is worked in order: code 1 is enabled before the unknown 41 raises, and code 2 after it
// is never reached.
TEST_F(SelFilterTest, UnknownCodeRaisesTheDuplicatedCode930023WithEarlierCodesKept) {
  const int list[] = {1, 41, 2};
  // 930023 has two meanings; this is the filter's.
  EXPECT_EQ(raised([&] { SEL_enable_rm_subtypes(&f_, 3, list); }), SEL_ERR_UNSUPPORTED);
  EXPECT_STREQ(ERROR_decode(SEL_ERR_UNSUPPORTED),
               "Unknown subtype %d supplied to SEL_enable_rm_subtypes");
  EXPECT_TRUE(S(1));
  EXPECT_FALSE(S(2));
}

TEST_F(SelFilterTest, TriplesEnableAndDisableByTheirKeys) {
  // (0, 0, 91) enables class 91; (70, 0, 35) enables class 35 and subtype 71; (70, 3, 4) enables
  // class 4 and subtype 73.
  const SEL_filter_triple_s routing{0, 0, 91};
  const SEL_filter_triple_s sheets{70, 0, 35};
  const SEL_filter_triple_s edge_form{70, 3, 4};
  SEL_enable_filter_triples(&f_, 1, &routing, false);
  SEL_enable_filter_triples(&f_, 1, &sheets, false);
  SEL_enable_filter_triples(&f_, 1, &edge_form, false);
  EXPECT_TRUE(C(91) && C(35) && S(71) && S(73) && C(4));
  SEL_disable_filter_triples(&f_, 1, &sheets);
  EXPECT_FALSE(C(35) || S(71));
  // Removing the only enabled edge form clears the all-edges subtype 73 as well.
  SEL_disable_filter_triples(&f_, 1, &edge_form);
  EXPECT_FALSE(S(73)) << "the last edge form takes all edges with it";
}

TEST_F(SelFilterTest, ToolkitSeedsAreTakenBackOnlyWhenTheToolkitAloneAskedForThem) {
  const int types[] = {70, 3};
  const int subtypes[] = {2, 0};
  SEL_enable_rm_types_for_toolkit(&f_, 1, &types[0], &subtypes[0]); // faces: toolkit only
  codes({});
  const int curves[] = {3};
  SEL_enable_rm_types(&f_, 1, curves);                               // lines for their own sake
  SEL_enable_rm_types_for_toolkit(&f_, 1, &types[1], &subtypes[1]);
  EXPECT_TRUE(SEL_is_type_enabled_for_toolkit(&f_, 70, 2));
  // Disabling for the toolkit clears the faces but keeps the lines, which were also wanted outside
  // the toolkit.
  SEL_disable_all_types_for_toolkit(&f_);
  EXPECT_FALSE(S(72)) << "faces were the toolkit's alone";
  EXPECT_TRUE(T(3)) << "lines stay: someone else wanted them";
  // filter_flags 2 freezes the masks, so the later toolkit enable records nothing.
  f_.filter_flags = 2;
  SEL_enable_rm_types_for_toolkit(&f_, 1, &types[0], &subtypes[0]);
  EXPECT_FALSE(SEL_is_type_enabled_for_toolkit(&f_, 70, 2)) << "frozen masks";
}

TEST_F(SelFilterTest, MaximalAndExclusionFilters) {
  KVUI_selection_s context{};
  GIT_init_context(&context, nullptr);
  // Before a maximal filter is loaded, any filter counts as the same as maximal.
  EXPECT_TRUE(SEL_is_filter_same_as_maximal(&context, &f_)) << "no maximal filter yet";
  const int classes[] = {1};
  SEL_enable_om_classes(&f_, 1, classes);
  SEL_load_maxFilter(&context, &f_);
  EXPECT_TRUE(SEL_is_maxFilter_used(&context));
  SEL_filter_s as_loaded{};
  for (int c = 2; c <= 9; ++c)
    EXPECT_TRUE((context.full_filter.bits[11 + c / 32] >> (c % 32)) & 1u) << c;
  // A cleared filter no longer matches once a maximal filter is loaded.
  EXPECT_FALSE(SEL_is_filter_same_as_maximal(&context, &as_loaded));

  const int curves[] = {3, 5};
  SEL_enable_rm_types(&context.filter, 2, curves);
  const SEL_filter_triple_s no_arcs{5, 0, 0};
  // Excluding arcs (type 5) from a filter of lines and arcs leaves type 3 in the exclusion filter,
  // sets its flag bit 0, and leaves context.filter unchanged.
  SEL_exclude_filter_triples(&context, 1, &no_arcs);
  EXPECT_TRUE(SEL__filter_type_bit(&context.exclusion_filter, 3));
  EXPECT_FALSE(SEL__filter_type_bit(&context.exclusion_filter, 5));
  EXPECT_TRUE(SEL__filter_type_bit(&context.filter, 5)) << "the type filter is not changed";
  EXPECT_EQ(context.exclusion_filter.filter_flags & 1u, 1u);
}

} // namespace

namespace {

// The filter and full filter go into the shared records and are read back into a cleared filter.
// Types, classes and every subtype code from 1 to 120 must match.
TEST_F(SelFilterTest, TheSharedRecordsCarryThePicksFilterAndGiveItBack) {
  const int types[] = {3, 70};
  SEL_enable_rm_types(&f_, 2, types);
  const int one_form[] = {2};
  // Edges are cleared and then a single form (class 2) is enabled, so the round trip carries one
  // form with no all-edges bit.
  SEL_disable_all_edges(&f_);
  SEL_enable_om_classes(&f_, 1, one_form);
  SEL_full_filter_s full{};
  SEL_enable_attributes(&full);
  // Layer 5, switched off in the full filter, must arrive switched off in csblay.
  full.layers[0] &= ~(1u << 5);
  SEL__load_filters_in_common(&f_, &full);
  EXPECT_EQ(csblay.layers[0] & (1u << 5), 0u);
  EXPECT_EQ(cfdsel.fonts, full.fonts);

  SEL_filter_s back{};
  SEL_clear_filter(&back);
  SEL_load_filter_from_common(&back);
  EXPECT_TRUE(std::equal(std::begin(back.types), std::end(back.types), std::begin(f_.types)));
  EXPECT_TRUE(
      std::equal(std::begin(back.classes), std::end(back.classes), std::begin(f_.classes)));
  EXPECT_TRUE(SEL__filter_type_bit(&back, 3));
  EXPECT_TRUE(SEL__filter_class_bit(&back, 2));
  for (int code = 1; code <= 120; ++code)
    EXPECT_EQ(SEL__filter_subtype_bit(&back, code), SEL__filter_subtype_bit(&f_, code)) << code;

  // An "all forms" bit read back beside single forms gives way to them.
  acom.classes_and_subtypes[0] |= (1u << 1) | (1u << 20) | (1u << 22);
  // With class bits 1, 20 and 22 set together in the record, reading back drops 1 and 20 and keeps
  // 22.
  SEL_load_filter_from_common(&back);
  EXPECT_FALSE(SEL__filter_class_bit(&back, 1));
  EXPECT_FALSE(SEL__filter_class_bit(&back, 20));
  EXPECT_TRUE(SEL__filter_class_bit(&back, 22));
}

} // namespace
