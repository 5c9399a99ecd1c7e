// The earlier release's selection routines as a pick meets them: what an
// object lights up by its entity type, the nearest-candidate rule with
// "Confirm All Objects" read once from the registry, the earlier order of
// candidates, the switch of mode a selected object forces, and the facets
// that blank and unblank add for components shown as facets.
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "basesvc/registry/reg.h"
#include "earlier/selection/sel_earlier_internal.h"
#include "modelcore/objects.h"
#include "modeldoc/display/hilite.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/git_context.h>
#include <kvui/sel_earlier.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_pick.h>

namespace {

// Drives the selection routines directly on a loaded model: per-type highlight and dehighlight,
// preselection highlight, a condemned smart object's temporary display, the nearest-candidate
// rule, candidate reordering, the mode switch a selected object forces, facets added by blank and
// unblank, and scope unwinding on an error. The fixture loads the shared model before start(), and
// lit() reads back which of a set of tags are highlit, in the order given. The nearest-candidate
// tests write the Confirm All Objects value under this key. Because the value is read once per
// run, the pick test resets the session before writing it.
constexpr const char *EARLIER_SELECTION_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Corvane Velk\\@@@\\Selection\\";

// Groups, components, sketches, links, user-defined objects, composites.
constexpr const char *EARLIER_HIGHLIGHT_MODEL = "part 1 work root\n"
                                        "view 1 0 0 1000 800 work\n"
                                        "object 10 type=15\n"
                                        "object 11 type=3 group=10\n"
                                        "object 12 type=5 group=10\n"
                                        "object 20 type=63\n"
                                        "object 21 type=3 component=20\n"
                                        "object 22 type=25 subtype=41 component=20\n"
                                        "object 30 type=63 shows=1\n"
                                        "object 40 type=134\n"
                                        "object 41 type=3 sketch=40\n"
                                        "object 50 type=87\n"
                                        "object 51 type=3 link=50\n"
                                        "object 60 type=191\n"
                                        "object 61 type=3 udo=60\n"
                                        "object 62 type=191 udo=60\n"
                                        "object 63 type=5 udo=62\n"
                                        "object 70 type=146 subtype=2\n"
                                        "object 71 type=70 subtype=2 body=73\n"
                                        "object 72 type=70 subtype=2 body=73\n"
                                        "object 73 type=70\n"
                                        "compface 70 body=73 bases=71,72\n"
                                        "object 80 type=3\n"
                                        "object 90 type=205\n"
                                        "object 91 type=3 general=90\n"
                                        "object 92 type=70 subtype=70\n";

// Each test starts from the shared model loaded before start(); tests that need other objects load
// their own text afterwards.
class SelHighlightListsEarlierTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(EARLIER_HIGHLIGHT_MODEL);
    start();
  }

  // Returns the candidates ES_is_highlit reports, in the order given, so each expected list must
  // follow that order.
  static std::vector<tag_t> lit(std::initializer_list<tag_t> candidates) {
    std::vector<tag_t> out;
    for (tag_t t : candidates)
      if (ES_is_highlit(t))
        out.push_back(t);
    return out;
  }

  static void add_candidate(SEL_list_s *list, tag_t tag, int type, int subtype = 0) {
    SEL_selected_object_s o = object(tag, type, subtype);
    SEL_add_to_list(list, &o);
  }
};

TEST_F(SelHighlightListsEarlierTest, EachEntityTypeLightsUpWhatTheUserSees) {
  struct case_s {
    const char *what;
    tag_t tag;
    int type, subtype;
    std::vector<tag_t> lit;
  };
  // The twenty tags checked after each case; an object lit beyond the case's expected list fails
  // it.
  const std::initializer_list<tag_t> all = {10, 11, 12, 20, 21, 22, 30, 40, 41, 50, 51, 60, 61, 62, 63, 70, 71, 72, 73, 80};
  // Worked: 10 is a group, so it lights with 11 and 12, which name group=10; component 20 with
  // subtype 1 lights only its members 21 and 22; face 70 with subtype 2 lights the base faces 71
  // and 72 its compface line lists, and with subtype 0 it lights the body 73.
  const case_s cases[] = {
      {"a group with its members and itself", 10, 15, 0, {10, 11, 12}},
      {"a component through its members and its facets", 20, 63, 1, {21, 22}},
      {"a part occurrence: nothing", 30, 63, 0, {}},
      {"a sketch with its members and itself", 40, 134, 0, {40, 41}},
      {"a link through its geometry", 50, 87, 0, {51}},
      {"a user-defined object with all it owns, below too", 60, 191, 0, {60, 61, 62, 63}},
      {"a composite face through its base faces", 70, 146, 2, {71, 72}},
      {"a composite body through its body", 70, 146, 0, {73}},
      {"a composite object of subtype 4: nothing", 70, 146, 4, {}},
      {"any other object itself", 80, 3, 0, {80}},
  };
  for (const case_s &c : cases) {
    SEL_selected_object_s o = object(c.tag, c.type, c.subtype);
    SEL__single_highlight(&o);
    EXPECT_EQ(lit(all), c.lit) << c.what;
    SEL__single_dehighlight(&o);
    // Each case must end with nothing lit, or the next case's list would show the leftovers.
    EXPECT_TRUE(lit(all).empty()) << c.what << ": unhighlighting takes it all away";
  }
}

// The object under a resting cursor is lit as preselected, not as
// selected, whatever library lights it when it is selected; once the
// cursor moves on nothing of it stays lit.
TEST_F(SelHighlightListsEarlierTest, APreselectedFeatureOrFacetedComponentIsLitAsPreselectedUntilCleared) {
  const std::initializer_list<tag_t> all = {20, 21, 22, 90, 91, 92};
  // Like lit, but asks for the preselection highlight.
  const auto superhilit = [&] {
    std::vector<tag_t> out;
    for (tag_t t : all)
      if (DISPLAY_is_superhilite(t))
        out.push_back(t);
    return out;
  };
  const struct {
    const char *what;
    tag_t tag;
    int type, subtype;
    std::vector<tag_t> shown;
  } cases[] = {
      {"a feature with its general objects", 90, 205, 0, {90, 91}},
      {"a solid in its feature form", 92, 70, 70, {92}},
      {"a component shown as facets", 20, 63, 1, {21, 22}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    SEL_selected_object_s o = object(c.tag, c.type, c.subtype);
    SEL_set_only_superhilite(1, &o);
    EXPECT_EQ(superhilit(), c.shown);
    // Preselection and selection highlights are kept apart: none of the preselected objects reads
    // as highlit.
    EXPECT_TRUE(lit(all).empty()) << "nothing looks selected";
    SEL_clear_superhilite();
    EXPECT_TRUE(superhilit().empty());
    EXPECT_TRUE(lit(all).empty()) << "nor after the preselection went";
  }
  SEL_selected_object_s feature = object(90, 205);
  SEL__single_highlight(&feature);
  // The same feature, once selected, is lit with its general object 91 through the ordinary
  // highlight.
  EXPECT_EQ(lit(all), (std::vector<tag_t>{90, 91})) << "selected, it is lit through its record";
  SEL__single_dehighlight(&feature);
}

TEST_F(SelHighlightListsEarlierTest, TheSelectionModelHighlightsThroughTheTypes) {
  SEL_selected_object_s group = object(10, 15);
  SEL_highlight_single(&group);
  EXPECT_EQ(lit({10, 11, 12}), (std::vector<tag_t>{10, 11, 12}));
  SEL_unhighlight_single(&group);
  EXPECT_TRUE(lit({10, 11, 12}).empty());
}

// Object 80 is made smart and condemned, so highlighting it also makes a temporary display in view
// -1, mode -3; dehighlighting removes that display, and once the condemned state is reset,
// highlighting makes none.
TEST_F(SelHighlightListsEarlierTest, ACondemnedSmartObjectShowsAsATemporaryDisplayUntilUnhighlighted) {
  SO__set_smart(80, true);
  RM_set_condemned_state(80, 1);
  SEL_selected_object_s o = object(80);
  SEL__single_highlight(&o);
  SO_temp_display_s shown{};
  ASSERT_TRUE(SO__ask_temp_display(80, &shown));
  EXPECT_EQ(shown.view, -1);
  EXPECT_EQ(shown.mode, -3) << "not on the persistent list";
  EXPECT_TRUE(ES_is_highlit(80));
  SEL__single_dehighlight(&o);
  EXPECT_FALSE(SO__ask_temp_display(80, nullptr));
  RM_set_condemned_state(80, 0);
  SEL__single_highlight(&o);
  EXPECT_FALSE(SO__ask_temp_display(80, nullptr)) << "a live smart object is only highlighted";
}

TEST_F(SelHighlightListsEarlierTest, WithoutConfirmingTheNearerCandidateIsKept) {
  REG_store_int(EARLIER_SELECTION_KEY, "Confirm All Objects", 0);
  struct case_s {
    double first, second;
    tag_t kept;
  };
  const double point[3] = {0, 0, 0};
  // Worked: 80 goes in first at distance 4, and 11 at 3 replaces it; at 3 and 3 the first stays,
  // and 3 + 1e-12 is not nearer, so only a strictly nearer candidate replaces the one kept.
  for (const case_s &c : {case_s{4, 3, 11}, case_s{3, 3, 80}, case_s{3, 3.0 + 1e-12, 80}}) {
    SEL_list_s list{};
    SEL_initialize_selection_list(&list);
    EXPECT_TRUE(SEL__add_nearest_candidate(80, point, c.first, point, 0, nullptr, 1, nullptr, &list))
        << "an empty list takes the first";
    SEL__add_nearest_candidate(11, point, c.second, point, 0, nullptr, 1, nullptr, &list);
    EXPECT_EQ(tags(&list), std::vector<tag_t>{c.kept}) << c.first << " then " << c.second;
    SEL_free_list(&list, false);
  }
}

TEST_F(SelHighlightListsEarlierTest, ConfirmAllObjectsIsReadOnceAndKeepsEveryCandidate) {
  REG_store_int(EARLIER_SELECTION_KEY, "Confirm All Objects", 1);
  // The first read caches the value, so the 0 written next is not seen for the rest of the run.
  ASSERT_TRUE(SEL__ask_confirm_all_objects());
  REG_store_int(EARLIER_SELECTION_KEY, "Confirm All Objects", 0);
  EXPECT_TRUE(SEL__ask_confirm_all_objects()) << "the value read first holds for the run";
  const double point[3] = {1, 2, 3};
  SEL_list_s list{};
  SEL_initialize_selection_list(&list);
  // This candidate is given flag 2, which the head is checked for below together with the call's
  // own flag.
  EXPECT_TRUE(SEL__add_nearest_candidate(80, point, 4, point, 2, nullptr, 1, nullptr, &list));
  EXPECT_TRUE(SEL__add_nearest_candidate(11, point, 3, point, 0, nullptr, 1, nullptr, &list));
  EXPECT_FALSE(SEL__add_nearest_candidate(11, point, 1, point, 0, nullptr, 1, nullptr, &list)) << "listed already";
  // A test callback that returns false refuses the candidate even though it is new and nearest.
  SEL_nearest_test_s refuse{[](tag_t, void *) { return false; }, nullptr};
  EXPECT_FALSE(SEL__add_nearest_candidate(12, point, 1, point, 0, nullptr, 1, &refuse, &list));
  // With every candidate confirmed, the list keeps insertion order, 80 then 11, not nearest first.
  EXPECT_EQ(tags(&list), (std::vector<tag_t>{80, 11}));
  SEL_selected_object_s *first = nullptr;
  ASSERT_TRUE(SEL_find_head_of_list(&list, &first));
  EXPECT_EQ(first->int_flag, 2 | 4) << "the nearest-candidate flag joins the given ones";
  EXPECT_EQ(first->type, 3);
  SEL_free_list(&list, false);
}

TEST_F(SelHighlightListsEarlierTest, APickNearTwoLinesOffersOnlyTheNearerUnlessTheUserConfirmsAll) {
  // Lines 90 and 91 pass 2 and 4 units above the pick point.
  constexpr const char *TWO_LINES = "part 1 work root\nview 1 0 0 1000 800 work\n"
                                    "object 90 type=3 line=100,102,0,300,102,0\n"
                                    "object 91 type=3 line=100,104,0,300,104,0\n";
  struct case_s {
    int confirm_all;
    std::vector<tag_t> offered;
  };
  for (const case_s &c : {case_s{0, {90}}, case_s{1, {90, 91}}}) {
    // Session and model are reset before the value is written, since the value is read once; each
    // case then loads and starts afresh.
    kvui::reset_session();
    MODEL__reset_for_tests();
    REG_store_int(EARLIER_SELECTION_KEY, "Confirm All Objects", c.confirm_all);
    load(TWO_LINES);
    start();
    KVUI_selection_s context{};
    GIT_init_context(&context, nullptr);
    const int types[] = {3};
    // Only entity type 3 is enabled, so just the two lines can be found.
    SEL_enable_rm_types(&context.filter, 1, types);
    context.view = 1;
    const double at[3] = {200, 100, 0};
    SEL__nearest(at, &context);
    EXPECT_EQ(tags(&context.q_cand_list), c.offered) << "Confirm All Objects " << c.confirm_all;
    SEL_selected_object_s *first = nullptr;
    if (SEL_find_head_of_list(&context.q_cand_list, &first)) {
      EXPECT_NE(first->int_flag & SEL_OBJ_SINGLE_PICK, 0) << "a candidate of the nearest search";
      EXPECT_EQ(first->view, 1);
    }
    SEL__free_context_lists(&context);
  }
}

TEST_F(SelHighlightListsEarlierTest, ComponentsAndViewsGoAfterTheOtherCandidates) {
  struct candidate_s {
    tag_t tag;
    int type, subtype;
  };
  struct case_s {
    const char *what;
    std::vector<candidate_s> list;
    std::vector<tag_t> order;
  };
  const case_s cases[] = {
      {"components at the head go last", {{20, 63, 0}, {30, 63, 0}, {71, 70, 2}}, {71, 20, 30}},
      {"a component already last stays", {{71, 70, 2}, {20, 63, 0}}, {71, 20}},
      {"views before the last other object go after it, subtype 10 at the very end",
       {{90, 60, 10}, {91, 60, 1}, {80, 3, 0}, {92, 60, 2}, {11, 3, 0}},
       {80, 11, 91, 92, 90}},
      {"views already last stay", {{80, 3, 0}, {91, 60, 1}}, {80, 91}},
  };
  for (const case_s &c : cases) {
    SEL_list_s list{};
    SEL_initialize_selection_list(&list);
    for (const candidate_s &k : c.list)
      add_candidate(&list, k.tag, k.type, k.subtype);
    // Occurrences (type 63) are moved last first, then views (type 60). For example, 90/10, 91/1,
    // 80, 92/2, 11 become 80, 11, 91, 92, 90: the other objects and the views each keep their
    // order, except that subtype 10 goes to the very end.
    SEL__move_occurrences_last(&list);
    SEL__move_type60_last(&list);
    EXPECT_EQ(tags(&list), c.order) << c.what;
    SEL_free_list(&list, false);
  }
}

TEST_F(SelHighlightListsEarlierTest, ASketchKeepsTheGeneralModeAndAFeatureSwitchesToFeatures) {
  struct case_s {
    int mode_before;
    tag_t object;
    int mode_after;
  };
  // Replaces the model so 40 is a sketch, 41 a feature, 42 a component and 43 a line, each typed
  // below by SEL_ask_entity_type.
  load("part 1 work root\nview 1 0 0 1000 800 work\nobject 40 type=134\nobject 41 type=205\n"
       "object 42 type=63\nobject 43 type=3\n");
  // A sketch keeps whichever of general or features is on, a feature forces features, a component
  // forces components, and a line takes components back to general.
  const case_s cases[] = {
      {SEL_EARLIER_MODE_GENERAL, 40, SEL_EARLIER_MODE_GENERAL},
      {SEL_EARLIER_MODE_GENERAL, 41, SEL_EARLIER_MODE_FEATURES},
      {SEL_EARLIER_MODE_FEATURES, 40, SEL_EARLIER_MODE_FEATURES},
      {SEL_EARLIER_MODE_GENERAL, 42, SEL_EARLIER_MODE_COMPONENTS},
      {SEL_EARLIER_MODE_COMPONENTS, 43, SEL_EARLIER_MODE_GENERAL},
  };
  for (const case_s &c : cases) {
    SEL_set_current_mode_toggle(c.mode_before);
    SEL_selected_object_s o = object(c.object, SEL_ask_entity_type(c.object));
    SEL_deal_with_any_filter_violation(&o);
    EXPECT_EQ(SEL_ask_current_mode_toggle(), c.mode_after) << "object " << c.object << " in mode " << c.mode_before;
  }
}

TEST_F(SelHighlightListsEarlierTest, BlankingAComponentShownAsFacetsTakesItsFacetsAlong) {
  SEL_list_s list{};
  SEL_initialize_selection_list(&list);
  add_candidate(&list, 20, 63, 1);
  add_candidate(&list, 80, 3, 0);
  // Only facet 22 (type 25, subtype 41, component 20) is appended, at the end; member 21 is not
  // added, and 80 brings nothing.
  SEL__preprocess_blank_unblank(&list);
  EXPECT_EQ(tags(&list), (std::vector<tag_t>{20, 80, 22}));
  SEL_selected_object_s *facet = nullptr;
  ASSERT_TRUE(SEL_find_in_list(&list, 22, &facet));
  EXPECT_EQ(facet->type, 25);
  EXPECT_EQ(facet->subtype, 41);
  SEL_free_list(&list, false);
}

TEST_F(SelHighlightListsEarlierTest, AnErrorUnwindsThePushedScopesToTheirEntry) {
  const int before = SEL_ask_default_scope();
  try {
    // The holder pushes scope 1 when made, as the inner holder shows with 3.
    const SEL_scope_restore_s outer(1);
    {
      const SEL_scope_restore_s inner(3);
      ASSERT_EQ(SEL_ask_default_scope(), 3);
    }
    EXPECT_EQ(SEL_ask_default_scope(), 1) << "a holder that ends pops its scope";
    SEL_push_default_scope(3); // pushed below and never popped
    // The error unwinds as ERROR_exception_s, caught below, past the extra push and the outer
    // holder.
    ERROR_raise(930001);
  } catch (const ERROR_exception_s &) {
  }
  EXPECT_EQ(SEL_ask_default_scope(), before) << "the error took the stack back to the outer entry";
  // The shadow scope is expected to read 1, the outer holder's scope.
  EXPECT_EQ(SEL_ask_default_shadow_scope(), 1);
}

} // namespace
