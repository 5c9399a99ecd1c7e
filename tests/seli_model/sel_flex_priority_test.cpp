// Flexible priority: classification into categories, the sets pushed and
// popped, the quick-pick entries, the dropdown, the deferred update and the
// order the nearest-object search leaves candidates in.
#include "kvui/base/test_hooks.h"
#include "basesvc/errors/debug.h"
#include "basesvc/memory/sm.h"
#include "rendersvc/dss_windows.h"
#include "rendersvc/dss_xcb.h"
#include "headless/headless_desc.h"
#include "sel_fixture.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/sel_fp.h>
#include <kvui/sel_pick.h>

namespace {

// A modelling part (1) and a finite-element part (2). Around (100, 100):
// a body (30) under the point, a face (20) two units off and a line (10)
// three units off; an edge (40) exactly under (300, 300) with a face
// (21) two units off there.
constexpr const char *FLEX_PRIORITY_MODEL = R"(part 1 work
part 2 fem
view 1 0 0 1000 800 work
view 2 0 0 1000 800
object 10 type=3 box=1:103,90,104,110
object 20 type=70 subtype=2 form=22 box=1:102,90,110,110
object 30 type=70 subtype=0 box=1:99,99,101,101
object 40 type=70 subtype=3 form=3 box=1:290,300,310,300
object 21 type=70 subtype=2 form=22 box=1:302,290,320,310
object 50 type=205 box=1:600,600,610,610
object 60 type=63 box=1:700,700,710,710
)";

class SelFlexPriorityTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(FLEX_PRIORITY_MODEL);
    start();
  }
  static SEL_selected_object_s classified(tag_t tag) {
    SEL_selected_object_s o{};
    SEL_initialize_selected_object_full(&o, tag);
    SEL_fp_classify_object(&o);
    return o;
  }
  static KVUI_selection_s *picking_context() {
    KVUI_selection_s *c = SEL_ask_persistent_context();
    SEL_enable_all_std_types(&c->filter);
    // Faces are not among the standard types: the filter names them.
    const int faces[] = {72};
    SEL_enable_rm_subtypes(&c->filter, 1, faces);
    c->view = 1;
    return c;
  }
  static std::vector<tag_t> nearest(double x, double y) {
    KVUI_selection_s *c = picking_context();
    const double at[3] = {x, y, 0};
    SEL__nearest(at, c);
    return tags(&c->q_cand_list);
  }
};

TEST_F(SelFlexPriorityTest, CandidatesFallIntoTheFirstCategoryOfTheOrderThatTakesThem) {
  SEL_update_fp_ui();
  ASSERT_TRUE(SEL_is_fp_active());
  EXPECT_EQ(SEL__ask_top_fp_cat(), SEL_FP_CAT_FEATURES) << "the smallest priority of set 1";
  struct row_s {
    tag_t tag;
    int category;
    int priority;
  };
  const row_s rows[] = {
      {50, SEL_FP_CAT_FEATURES, 1},   {20, SEL_FP_CAT_EDGESFACES, 3},
      {40, SEL_FP_CAT_EDGESFACES, 3}, {30, SEL_FP_CAT_BODIES, 4},
      {60, SEL_FP_CAT_COMPONENTS, 6}, {10, SEL_FP_NO_CATEGORY, 0},
  };
  for (const row_s &row : rows) {
    const SEL_selected_object_s o = classified(row.tag);
    EXPECT_EQ(SEL_fp_category_of(&o), row.category) << row.tag;
    EXPECT_EQ(SEL_fp_priority_of(&o), row.priority) << row.tag;
    EXPECT_TRUE(o.fp_word & SEL_FP_CLASSIFIED);
  }
  EXPECT_EQ(SEL_fp_ask_max_priority(), 6);
  int ids[SEL_FP_MAX_PAIRS];
  int count = 0;
  ASSERT_EQ(SEL_fp_ask_cat_button_ids(&count, ids), 0);
  EXPECT_EQ(std::vector<int>(ids, ids + count), (std::vector<int>{2136, 2137, 2138, 2139, 2140}));
}

TEST_F(SelFlexPriorityTest, ThePushedSetHoldsUntilPoppedAndAStrangerPopChangesNothing) {
  SEL_update_fp_ui();
  SEL_push_fp_set(SEL_ask_fp_view_type(1), SEL_FP_SET_CAE);
  EXPECT_STREQ(SEL_fp_ask_cat_label(1), "Mesh");
  EXPECT_STREQ(SEL_fp_ask_cat_bitmap(1), "mesh3d_hex");
  EXPECT_EQ(SEL_fp_ask_cat_label(3), nullptr) << "an entry without bitmap is unused";
  // An object matching neither "Mesh" nor "Body Objects" takes the default.
  const SEL_selected_object_s line = classified(10);
  EXPECT_EQ(SEL_fp_ask_cat_index_of_object(&line), 0);
  EXPECT_EQ(SEL_fp_category_of(&line), SEL_FP_NO_CATEGORY);

  EXPECT_FALSE(SEL_pop_fp_set(1, SEL_FP_SET_MODELING_PARTS)) << "never pushed";
  EXPECT_STREQ(SEL_fp_ask_cat_label(1), "Mesh");
  EXPECT_TRUE(SEL_pop_fp_set(1, SEL_FP_SET_CAE));
  EXPECT_STREQ(SEL_fp_ask_cat_label(1), "Features");
  EXPECT_FALSE(SEL_pop_fp_set(1, SEL_FP_SET_CAE));

  // A set id that does not exist is never current.
  SEL_push_fp_set(1, 7);
  SEL_push_fp_set(1, -4);
  EXPECT_STREQ(SEL_fp_ask_cat_label(1), "Features");
  EXPECT_FALSE(SEL_pop_fp_set(1, 7));
}

TEST_F(SelFlexPriorityTest, EntriesOfTheModellingSetsTellObjectsApart) {
  const struct {
    tag_t tag;
    int entry;
  } rows[] = {{50, 1}, {30, 2}, {60, 3}, {20, 0}, {10, 0}};
  for (const auto &row : rows) {
    const SEL_selected_object_s o = classified(row.tag);
    EXPECT_EQ(SEL_fp_ask_cat_index_of_object(&o), row.entry) << row.tag;
  }
  EXPECT_STREQ(SEL_fp_ask_cat_label(4), "Annotations");
  EXPECT_EQ(SEL_fp_ask_cat_label(SEL_FP_MAX_ENTRIES), nullptr);
  EXPECT_EQ(SEL_fp_ask_cat_label(-1), nullptr);
}

TEST_F(SelFlexPriorityTest, ChoosingADropdownButtonMakesItsCategoryTheTop) {
  // The current graphics window has a context of its own.
  const int window_id = DSS_DVC_ask_current_window();
  SEL_stack_pre_mgw_cb(1, window_id);
  KVUI_selection_s window{};
  GIT_init_context(&window, nullptr);
  ASSERT_TRUE(SEL_stack_set_selection_on_device(window_id, 1, &window));
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [] {
    SEL_update_fp_ui();
    SEL_flex_priority_button(2139, nullptr, nullptr); // "EDGES"
    EXPECT_EQ(SEL__ask_top_fp_cat(), SEL_FP_CAT_EDGES);
    EXPECT_EQ(GIT_ask_top_fp_cat(nullptr), SEL_FP_CAT_EDGES) << "the window's context keeps it";
    const SEL_selected_object_s edge = classified(40);
    EXPECT_EQ(SEL_fp_category_of(&edge), SEL_FP_CAT_EDGES);
    EXPECT_EQ(SEL_fp_priority_of(&edge), 1);
    const SEL_selected_object_s feature = classified(50);
    EXPECT_EQ(SEL_fp_priority_of(&feature), 2) << "back to its own priority";

    SEL_flex_priority_button(2141, nullptr, nullptr); // "CAE FACES": not in set 1
    EXPECT_EQ(SEL__ask_top_fp_cat(), SEL_FP_CAT_EDGES);
    EXPECT_FALSE(SEL_set_top_fp_cat(SEL_FP_CAT_CAE_MESH));
    EXPECT_FALSE(SEL_set_top_fp_cat(99));

    // The next update keeps the window's choice.
    SEL_update_fp_ui();
    EXPECT_EQ(SEL__ask_top_fp_cat(), SEL_FP_CAT_EDGES);
  });
  SEL_stack_set_selection_on_device(window_id, 0, nullptr);
  SEL__free_context_lists(&window);
}

TEST_F(SelFlexPriorityTest, AChangeOfWorkPartOrViewUpdatesOnceOnTheNextPassOfTheLoop) {
  ERROR_set_checking_level(1);
  DEBUG_set_enabled("SEL_flex_pri", true);
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [] {
    ASSERT_TRUE(PART__set_work_part(2));
    DSS_DVC__set_work_view(1, 2);
    DSS_DVC__set_work_view(1, 1);
    EXPECT_STREQ(SEL_fp_ask_cat_label(1), "Features") << "nothing yet";
  });
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [] {});
  // Once for the three changes at the next pass, once more as the selection
  // toolbar follows the loop that ended.
  EXPECT_EQ(logged_times("SEL_dump_fp_data( SEL_update_fp_ui )"), 2);
  EXPECT_STREQ(SEL_fp_ask_cat_label(1), "Mesh") << "a finite-element work part takes set 2";
  DEBUG_set_enabled("SEL_flex_pri", false);
}

TEST_F(SelFlexPriorityTest, TheNearestSearchOrdersByPriorityThenDistance) {
  SEL_update_fp_ui();
  // The body is nearer than the face, but faces come first in set 1, and a
  // face that near the cursor goes before the far line too.
  EXPECT_EQ(nearest(100, 100), (std::vector<tag_t>{20, 10, 30}));
  SEL_flex_priority_button(2138, nullptr, nullptr); // "BODIES"
  EXPECT_EQ(nearest(100, 100), (std::vector<tag_t>{10, 30, 20}));
}

TEST_F(SelFlexPriorityTest, NearFacesGoBeforeFarWiresAndAnExactEdgeBeforeAFarFace) {
  SEL_update_fp_ui();
  SEL_flex_priority_button(2137, nullptr, nullptr); // "EDGESFACES" on top
  SEL_list_s list;
  SEL_initialize_selection_list(&list);
  auto put = [&](tag_t tag, double d2) {
    SEL_selected_object_s o{};
    SEL_initialize_selected_object_full(&o, tag);
    o.distanceSquared = d2;
    o.view = 1;
    SEL_fp_classify_object(&o);
    SEL_add_to_list(&list, &o);
  };
  put(10, 9);   // a far line
  put(20, 0);   // a face under the cursor
  put(21, 400); // a far face
  put(40, 0);   // an edge hit exactly, behind the far face
  SEL_fp_call_list_procs(&list);
  EXPECT_EQ(tags(&list), (std::vector<tag_t>{20, 40, 10, 21}));
  SEL_selected_object_s *face = nullptr;
  ASSERT_TRUE(SEL_find_in_list(&list, 20, &face));
  EXPECT_TRUE(face->fp_word & SEL_FP_NEAR);
  EXPECT_TRUE(face->fp_word & SEL_FP_FACE_BEFORE_EDGE);
  SEL_selected_object_s *far = nullptr;
  ASSERT_TRUE(SEL_find_in_list(&list, 21, &far));
  EXPECT_FALSE(far->fp_word & SEL_FP_NEAR);
  SEL_free_list(&list, false);
}

TEST_F(SelFlexPriorityTest, AnEmptyListAndAnUnclassifiedHeadAreLeftAlone) {
  SEL_list_s list;
  SEL_initialize_selection_list(&list);
  SEL_fp_call_list_procs(&list);
  EXPECT_EQ(SEL_ask_num_objects_in_list(&list), 0);
  add(&list, 21);
  add(&list, 10);
  SEL_fp_call_list_procs(&list);
  EXPECT_EQ(tags(&list), (std::vector<tag_t>{21, 10}));
  SEL_free_list(&list, false);
}

} // namespace

namespace {

TEST_F(SelFlexPriorityTest, SwitchedOffInTheTestDialogEveryQueryIsNeutral) {
  HL_queue_call([] { SELFP_TEST__create_dialog(); }, "open the dialog");
  HL_queue_set_item("Flexible Pririties", "off");
  HL_queue_set_item("Allow Occluded Snaps", "on");
  HL_queue_call(
      [] {
        EXPECT_FALSE(SEL_is_fp_active());
        EXPECT_EQ(SEL__ask_top_fp_cat(), -1);
        EXPECT_EQ(SEL_fp_ask_max_priority(), 0);
        EXPECT_EQ(SEL_fp_ask_cat_bitmap(0), nullptr);
        EXPECT_EQ(SEL_fp_ask_default_cat_index(), 0);
        int count = 0, ids[SEL_FP_MAX_PAIRS];
        EXPECT_EQ(SEL_fp_ask_cat_button_ids(&count, ids), -1);
        EXPECT_FALSE(SEL_set_top_fp_cat(SEL_FP_CAT_EDGES));
        const SEL_selected_object_s face = classified(20);
        EXPECT_EQ(SEL_fp_category_of(&face), SEL_FP_NO_CATEGORY);
        EXPECT_TRUE(SELFP_TEST_ask_allow_occluded_snaps());
        EVT_loop_set_return_value(1);
      },
      "look");
  int response = 0;
  EVT_loop_attributes_s attributes;
  EVT_loop_init_attributes(&attributes);
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, &attributes);
}

} // namespace
