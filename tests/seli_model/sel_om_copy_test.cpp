// The persistent selection's copies kept by the object manager: they follow
// the persistent list, an undo of the application brings them back as they
// were at its mark, and the persistent list is rebuilt from them.
#include "datakeep/undo.h"
#include "headless/headless_graphics.h"
#include "modeldoc/model/model.h"
#include "basesvc/memory/om.h"
#include "sel_fixture.h"
#include "seli/model/sel_internal.h"
#include <kvui/sel_pscm.h>
#include <kvui/sel_schema.h>

namespace {

// Each object sits in its own box in view 1, so a click inside a box picks that object: (150, 110)
// picks 10, (310, 350) picks 11, (410, 510) picks 12 and (610, 110) picks 13.
constexpr const char *OM_COPY_MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=3 box=1:100,100,200,120
object 11 type=3 box=1:300,300,320,400
object 12 type=5 box=1:400,500,420,520
object 13 type=3 box=1:600,100,620,120
)";

std::vector<tag_t> om_tags(const SEL_om_selection_list_s *list) {
  // The vector is sized from the list's count and then filled with that many tags.
  std::vector<tag_t> out(static_cast<std::size_t>(SEL_ask_om_list_count(list)));
  SEL_ask_om_list_tags(list, out.data(), static_cast<int>(out.size()));
  return out;
}

class SelOmCopyTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(OM_COPY_MODEL);
    start();
    ASSERT_TRUE(HL_open_graphics_window(0));
    global_ = SEL_ask_persistent_context();
    // All standard types are enabled so that the clicks can select both the lines and the arc.
    SEL_enable_all_std_types(&global_->filter);
  }
  void TearDown() override {
    SEL__free_context_lists(global_);
    SelectionTest::TearDown();
  }
  // The user's clicks in the main window.
  void clicks(const std::vector<std::pair<double, double>> &points) {
    // All clicks are queued first and then handled in one top-level loop with the global context.
    for (auto [x, y] : points)
      HL_queue_click_graphics(0, x, y);
    in_loop(EVT_EVENT_TOP_LEVEL, global_, [] {});
  }
  KVUI_selection_s *global_ = nullptr;
};

TEST_F(SelOmCopyTest, TheCopiesAreObjectsUnderTheModuleRoot) {
  const tag_t file = TAG_ask_file("SEL module root");
  ASSERT_NE(file, NULL_TAG);
  const tag_t root = OM_ask_root_of_file(file);
  EXPECT_EQ(OM_ask_class_of_object(root), SEL_module_root_c);
  const tag_t undo_copy = OM_ask_tag(root, ATT_om_persistent_list__SEL7097);
  const tag_t retained = OM_ask_tag(root, ATT_retained_psl__SEL4990);
  EXPECT_EQ(OM_ask_class_of_object(undo_copy), SEL_om_selection_list_c);
  EXPECT_EQ(OM_ask_class_of_object(retained), SEL_om_selection_list_c);
  // The copy kept for undo and the retained copy are two distinct list objects under the same
  // module root.
  EXPECT_NE(undo_copy, retained);
}

TEST_F(SelOmCopyTest, EntriesLinkAndUnlinkThemselves) {
  SEL_om_selection_list_s *list = SEL_create_om_selection_list();
  SEL_selected_object_s a = object(10), b = object(11), c = object(12);
  // The adds a, b, c, a give {10, 11, 12, 10}. Removing b takes 11 out of the middle, and removing
  // a takes the first 10, which leaves {12, 10}.
  SEL_add_to_om_list(&a, list);
  EXPECT_EQ(om_tags(list), (std::vector<tag_t>{10}));
  SEL_add_to_om_list(&b, list);
  SEL_add_to_om_list(&c, list);
  SEL_add_to_om_list(&a, list);
  EXPECT_TRUE(SEL_remove_from_om_list(&b, list)); // from the middle
  EXPECT_TRUE(SEL_remove_from_om_list(&a, list)); // the first of two
  EXPECT_EQ(om_tags(list), (std::vector<tag_t>{12, 10}));
  SEL_selected_object_s unknown = object(13);
  EXPECT_FALSE(SEL_remove_from_om_list(&unknown, list));
  EXPECT_TRUE(SEL_remove_from_om_list(&c, list));
  EXPECT_TRUE(SEL_remove_from_om_list(&a, list));
  EXPECT_EQ(SEL_ask_om_list_count(list), 0);
  SEL_add_to_om_list(&b, list); // an emptied list takes entries again
  EXPECT_EQ(om_tags(list), (std::vector<tag_t>{11}));
  SEL_delete_om_selection_list(list);
  // The count of entry objects drops to zero, which shows that deleting a list deletes its
  // entries.
  EXPECT_EQ(OM_ask_object_count(SEL_om_selected_object_c), 0) << "its entries went with it";
}

TEST_F(SelOmCopyTest, DeletingAnObjectTakesItsEntriesOutOfEveryCopy) {
  SEL_om_selection_list_s *first = SEL_create_om_selection_list();
  SEL_om_selection_list_s *second = SEL_create_om_selection_list();
  SEL_selected_object_s a = object(10), b = object(11), c = object(12);
  // The first list holds {10, 11, 10} and the second {12, 10}. Deleting object 10 must remove both
  // of its entries from the first list and its entry from the second.
  for (SEL_selected_object_s *o : {&a, &b, &a})
    SEL_add_to_om_list(o, first);
  for (SEL_selected_object_s *o : {&c, &a})
    SEL_add_to_om_list(o, second);
  EXPECT_TRUE(SEL_remove_from_om_list(&b, first));
  ASSERT_TRUE(MODEL_delete_object(11)) << "its entry went before: nothing is asked of it";
  ASSERT_TRUE(MODEL_delete_object(10));
  EXPECT_EQ(SEL_ask_om_list_count(first), 0);
  EXPECT_EQ(om_tags(second), (std::vector<tag_t>{12}));
  SEL_add_to_om_list(&c, first); // the emptied chain takes entries again
  EXPECT_EQ(om_tags(first), (std::vector<tag_t>{12}));
  SEL_delete_om_selection_list(first);
  SEL_delete_om_selection_list(second);
  EXPECT_EQ(OM_ask_object_count(SEL_om_selected_object_c), 0);
}

TEST_F(SelOmCopyTest, TheModuleRootIsNotDeleted) {
  const tag_t root = OM_ask_root_of_file(TAG_ask_file("SEL module root"));
  // The delete is refused, and the root keeps its class.
  EXPECT_FALSE(OM_delete_instance(root));
  EXPECT_EQ(OM_ask_class_of_object(root), SEL_module_root_c);
}

TEST_F(SelOmCopyTest, MovedEntriesBelongToTheirNewList) {
  SEL_om_selection_list_s *from = SEL_create_om_selection_list();
  SEL_om_selection_list_s *to = SEL_create_om_selection_list();
  SEL_selected_object_s a = object(10), b = object(11), c = object(12);
  // The target list holds {10} and the source {11, 12}. The move appends the source's entries to
  // the target's end and leaves the source empty.
  SEL_add_to_om_list(&a, to);
  SEL_add_to_om_list(&b, from);
  SEL_add_to_om_list(&c, from);
  SEL_move_om_list(from, to);
  SEL_move_om_list(to, to); // onto itself: unchanged
  EXPECT_EQ(om_tags(to), (std::vector<tag_t>{10, 11, 12}));
  EXPECT_EQ(SEL_ask_om_list_count(from), 0);
  // Removing b through the target changes only the target's count, which shows the moved entry now
  // belongs to the target list.
  EXPECT_TRUE(SEL_remove_from_om_list(&b, to));
  EXPECT_EQ(SEL_ask_om_list_count(to), 2) << "the list that holds the entry is corrected";
  EXPECT_EQ(SEL_ask_om_list_count(from), 0);
  SEL_move_om_list(from, to); // an empty list moved changes nothing
  EXPECT_EQ(om_tags(to), (std::vector<tag_t>{10, 12}));
  SEL_delete_om_selection_list(from);
  SEL_delete_om_selection_list(to);
}

TEST_F(SelOmCopyTest, AnUndoBringsTheSelectionBackAsItWasAtTheMark) {
  // The first clicks select 10 and 11 before the mark, and the later clicks add 12 and 13.
  // Removing the head, 10, then leaves the copy at {11, 12, 13}. Undoing to the mark must bring
  // the copy back to {10, 11}.
  clicks({{150, 110}, {310, 350}});
  UNDO_mark_t mark = UNDO_NO_MARK;
  JA_SESSION_set_undo_mark(UNDO_KV_VISIBLE, "Select more", &mark);
  clicks({{410, 510}, {610, 110}});
  in_loop(EVT_EVENT_TOP_LEVEL, global_, [&] {
    SEL_selected_object_s *first = nullptr;
    SEL_find_head_of_list(&global_->selected_list, &first);
    SEL_remove_object_from_list(&global_->selected_list, first);
  });
  EXPECT_EQ(om_tags(SEL_ask_om_persistent_list()), (std::vector<tag_t>{11, 12, 13}));
  ASSERT_EQ(JA_SESSION_undo_to_mark(mark), 0);
  EXPECT_EQ(om_tags(SEL_ask_om_persistent_list()), (std::vector<tag_t>{10, 11}))
      << "the journal put the copy back";
  // The persistent list is rebuilt from the restored copy inside a top-level loop, and 10 and 11
  // are highlighted again.
  in_loop(EVT_EVENT_TOP_LEVEL, global_, [] { SEL_PSCM_restore_undo_copy(); });
  EXPECT_EQ(tags(&global_->selected_list), (std::vector<tag_t>{10, 11}));
  EXPECT_TRUE(ES_is_highlit(10) && ES_is_highlit(11));
  EXPECT_EQ(om_tags(SEL_ask_om_persistent_list()), (std::vector<tag_t>{10, 11}))
      << "the rebuilt list's copy follows it again";
  SEL_selected_object_s gone = object(10);
  // Removing 10 through the copy after the rebuild shows that the copy's entries are linked into
  // it again.
  EXPECT_TRUE(SEL_remove_from_om_list(&gone, SEL_ask_om_persistent_list()));
  EXPECT_EQ(om_tags(SEL_ask_om_persistent_list()), (std::vector<tag_t>{11}));
}

TEST_F(SelOmCopyTest, RebuildingAddsOnlyWhatIsMissingButHighlightsAll) {
  SEL_om_selection_list_s *list = SEL_create_om_selection_list();
  for (tag_t tag : {10u, 11u, 12u}) {
    SEL_selected_object_s o = object(tag);
    SEL_add_to_om_list(&o, list);
  }
  SEL_list_s target{};
  SEL_initialize_selection_list(&target);
  add(&target, 11);
  // The target already holds 11, so only 10 and 12 are appended and the call returns 2. All three
  // objects are highlighted, including 11, which was already there.
  EXPECT_EQ(SEL_update_list_from_om(list, true, false, &target), 2);
  EXPECT_EQ(tags(&target), (std::vector<tag_t>{11, 10, 12}));
  EXPECT_TRUE(ES_is_highlit(10) && ES_is_highlit(11) && ES_is_highlit(12));
  SEL__free_list_items(&target);
  SEL_delete_om_selection_list(list);
}

} // namespace
