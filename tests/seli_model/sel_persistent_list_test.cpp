// The persistent selection list: what the user selected in the main window
// is kept aside while a command's dialog runs and comes back afterwards;
// its undo copy follows it; its clients and graphics hear of its changes.
#include "basesvc/memory/sm.h"
#include "headless/headless_graphics.h"
#include "kvui/base/test_hooks.h"
#include "main_menubar_toggles.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/model/model.h"
#include "sel_fixture.h"
#include "seli/model/sel_internal.h"
#include <kvui/desc_steps.h>
#include <kvui/mb.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_pscm.h>
#include <kvui/sel_ui.h>

namespace {

// The boxes are in view 1. The clicks at (150,110) and (310,350) fall inside the boxes of 10 and
// 11, so select_then_run_command ends with those two selected. Object 51 names 50 as its feature
// and 52 names 50 as its general object, which the mode cases rely on.
constexpr const char *PERSISTENT_LIST_MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=3 box=1:100,100,200,120
object 11 type=3 box=1:300,300,320,400
object 12 type=5 box=1:400,500,420,520
object 50 type=205 name=boss
object 51 type=70 subtype=2 form=22 feature=50 box=1:600,600,700,700
object 52 type=3 general=50 box=1:700,100,720,120
object 63 type=63 box=1:800,600,900,700
)";

// Sizes the vector from the list's count first, so the fetch writes at most that many tags, in
// list order; an empty list gives an empty vector.
std::vector<tag_t> persistent_list_om_tags(const SEL_om_selection_list_s *list) {
  std::vector<tag_t> out(static_cast<std::size_t>(SEL_ask_om_list_count(list)));
  SEL_ask_om_list_tags(list, out.data(), static_cast<int>(out.size()));
  return out;
}

// Each test gets the loaded model, an open graphics window 0, the persistent context with every
// standard type allowed, and a separate dialog context for modal steps.
class SelPersistentListTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(PERSISTENT_LIST_MODEL);
    start();
    // Queued clicks go to graphics window 0, so it must be open before any test queues them.
    ASSERT_TRUE(HL_open_graphics_window(0));
    // global_ is not allocated here, so TearDown only frees its lists; dialog_ is allocated here
    // and freed in TearDown.
    global_ = SEL_ask_persistent_context();
    SEL_enable_all_std_types(&global_->filter);
    dialog_ = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
    SEL_set_defaults(dialog_, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    // The dialog's lists are freed before its block. The global context's lists are emptied so the
    // next test starts with nothing selected.
    SEL__free_context_lists(dialog_);
    SM_free(dialog_);
    SEL__free_context_lists(global_);
    SelectionTest::TearDown();
  }

  // The user clicks two lines in the main window; then a command runs its
  // dialog (whose step `inside` runs), and once the command is over the
  // main loop takes one more event (`after`).
  void select_then_run_command(const std::function<void()> &inside,
                               const std::function<void()> &after) {
    // These calls are only queued. The top-level loop entered below plays them in order: the two
    // clicks, then the command.
    HL_queue_click_graphics(0, 150, 110);
    HL_queue_click_graphics(0, 310, 350);
    HL_queue_call(
        [&] {
          // The command opens a nested modal loop with dialog_ as its context and runs `inside`
          // there. The follow-up is queued only after that loop returns, so `after` runs back in
          // the top-level loop.
          in_loop(EVT_EVENT_MODAL_DIALOG, dialog_, inside);
          HL_queue_call(
              [&] {
                after();
                // Setting the return value ends the top-level loop, so EVT_loop_enter below
                // returns once `after` has run.
                EVT_loop_set_return_value(1);
              },
              "after the command");
        },
        "command");
    int response = 0;
    EVT_loop_attributes_s attributes;
    EVT_loop_init_attributes(&attributes);
    // Blocks here until the queued steps end the loop; the response value is not checked.
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, &attributes);
  }

  // The persistent context, looked up in SetUp and shared by all tests.
  KVUI_selection_s *global_ = nullptr;
  // The context the command's modal loop runs with; owned by the fixture.
  KVUI_selection_s *dialog_ = nullptr;
};

TEST_F(SelPersistentListTest, ACommandsDialogTakesTheSelectionOverAndItComesBackWhenAsked) {
  // With the restore flag set, the clicked list is set aside when the dialog starts and comes back
  // once the command is over.
  SEL_set_restore_global(global_, true);
  select_then_run_command(
      [&] {
        EXPECT_EQ(SEL_PSCM_ask_persistent_count(), 0) << "the dialog starts from nothing";
        EXPECT_FALSE(ES_is_highlit(10));
        EXPECT_EQ(persistent_list_om_tags(SEL_ask_om_retained_list()), (std::vector<tag_t>{10, 11}));
      },
      [&] {
        EXPECT_EQ(tags(&global_->selected_list), (std::vector<tag_t>{10, 11}));
        EXPECT_TRUE(ES_is_highlit(10) && ES_is_highlit(11));
        EXPECT_EQ(persistent_list_om_tags(SEL_ask_om_persistent_list()), (std::vector<tag_t>{10, 11}))
            << "the undo copy follows the restored list";
      });
  // Read after the loop: entering the dialog sent exactly one retain notice and one clear notice.
  const PSCM_notice_counts_s told = PSCM__ask_notice_counts();
  EXPECT_EQ(told.retained, 1);
  EXPECT_EQ(told.cleared, 1);
}

TEST_F(SelPersistentListTest, WithoutTheRestoreFlagTheSelectionStaysCleared) {
  // Without SEL_set_restore_global the list stays empty after the command. The retained copy still
  // holds both clicked objects.
  select_then_run_command([] {}, [&] {
    EXPECT_EQ(SEL_PSCM_ask_persistent_count(), 0);
    EXPECT_EQ(SEL_ask_om_list_count(SEL_ask_om_retained_list()), 2) << "kept for a later restore";
  });
}

TEST_F(SelPersistentListTest, AnObjectBlankedMeanwhileDoesNotComeBack) {
  SEL_set_restore_global(global_, true);
  // Blanking 11 inside the dialog keeps it out of the restored list and unlit. The
  // visibility-changed mark is expected to be used up by the restore.
  select_then_run_command([] { DSS_set_blanked(11, true); },
                          [&] {
                            EXPECT_EQ(tags(&global_->selected_list), (std::vector<tag_t>{10}));
                            EXPECT_FALSE(ES_is_highlit(11));
                            EXPECT_FALSE(DSS_ask_visibility_changed()) << "re-tested once";
                          });
}

TEST_F(SelPersistentListTest, PoppingACommandsContextRestoresAtOnce) {
  SEL_set_restore_global(global_, true);
  // Retain and clear are done by hand here. Clearing turns the persistent context off, and a
  // pushed command context keeps it off. Popping it restores 12 at once, so a later explicit
  // restore finds nothing to add.
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    add(&global_->selected_list, 12);
    ASSERT_TRUE(SEL_PSCM_retain_psl());
    SEL_PSCM_clear_psls(true, true, false, true);
    KVUI_selection_s *pushed = SEL_push_current_selection(0, false, false, nullptr, nullptr, nullptr);
    EXPECT_FALSE(SEL_PSCM_pers_is_active());
    SEL_pop_current_selection(pushed);
    EXPECT_TRUE(SEL_PSCM_pers_is_active());
    EXPECT_EQ(tags(&global_->selected_list), (std::vector<tag_t>{12}));
    EXPECT_FALSE(SEL_PSCM_restore_psl()) << "nothing left to add";
  });
}

// An object the model deletes leaves what the user and a command's dialog
// hold: the selected and deselected lists, the undo copy, the preselection
// and its highlight; what was selected after the dialog's last report
// still follows it.
TEST_F(SelPersistentListTest, ADeletedObjectLeavesEveryListAndThePreselection) {
  // Object 11 is both selected and deselected, and 12 is the preselection with a super-highlight.
  // Both deletions must clear every one of these places.
  for (tag_t t : {10, 11, 12})
    add(&global_->selected_list, t);
  add(&global_->deselected_list, 11);
  SEL_selected_object_s arc = object(12, 5);
  global_->presel = arc;
  SEL_set_superhilite(&arc, true);
  ASSERT_TRUE(DISPLAY_is_superhilite(12));
  ASSERT_TRUE(MODEL_delete_object(11));
  ASSERT_TRUE(MODEL_delete_object(12));
  // Only 10 survives, in the selected list and in its undo copy.
  EXPECT_EQ(tags(&global_->selected_list), (std::vector<tag_t>{10}));
  EXPECT_TRUE(tags(&global_->deselected_list).empty());
  EXPECT_EQ(persistent_list_om_tags(SEL_ask_om_persistent_list()), (std::vector<tag_t>{10}));
  EXPECT_EQ(global_->presel.eid, NULL_TAG);
  EXPECT_FALSE(DISPLAY_is_superhilite(12));

  in_loop(EVT_EVENT_MODAL_DIALOG, dialog_, [&] {
    // SEL_set_last_object marks the point reached after 10; 52 and 63 come after that point.
    add(&dialog_->selected_list, 10);
    SEL_set_last_object(dialog_);
    add(&dialog_->selected_list, 52);
    add(&dialog_->selected_list, 63);
    dialog_->last_object = 52; // the dialog was told of 52 last
    dialog_->g = KVUI_SELECT_SINGLE;
    // Deleting 52, the object the dialog last heard of, drops it from the list.
    // SEL_ask_selected_objects still reports 63 as the one new object, so the deletion does not
    // carry the reported point past it.
    ASSERT_TRUE(MODEL_delete_object(52));
    EXPECT_EQ(tags(&dialog_->selected_list), (std::vector<tag_t>{10, 63}));
    SEL_list_s fresh{};
    EXPECT_EQ(SEL_ask_selected_objects(dialog_, &fresh), 1) << "63 is still new to the dialog";
    EXPECT_EQ(tags(&fresh), (std::vector<tag_t>{63}));
    SEL_free_list(&fresh, false);
  });
}

TEST_F(SelPersistentListTest, ANewRootPartStartsWithNothingSelected) {
  // Buttons 901–903 get a toolbar and menubar toggles. 902 sits at index 1 of ids, which is the
  // mode index checked after the new part loads.
  const int ids[] = {901, 902, 903};
  SEL_define_sel_buttons(ids, 3, nullptr, 0);
  SEL_show_std_selection_toolbar();
  make_main_menubar_toggles({901, 902, 903});
  SEL_set_mode_button(902);
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    add(&global_->selected_list, 10);
    SEL_PSCM_retain_psl();
    // Loading a new root part while 10 is selected and retained empties both the live list and the
    // retained copy. The selection mode and its toggle stay as they were.
    load("part 7\nview 1 0 0 100 100\nobject 10 type=3 box=1:0,0,10,10\n");
    EXPECT_EQ(SEL_PSCM_ask_persistent_count(), 0);
    EXPECT_EQ(SEL_ask_om_list_count(SEL_ask_om_retained_list()), 0);
    EXPECT_FALSE(SEL_PSCM_restore_psl()) << "nothing of the old part comes back";
    EXPECT_EQ(SEL_ask_current_mode_ix(), 1) << "the mode stays";
    bool on = false;
    EXPECT_TRUE(MB_main_ask_toggle_state(902, &on) == MB_RESULT_OK && on);
  });
}

TEST_F(SelPersistentListTest, RetainingAnEmptyListKeepsTheOldCopyAndTellsNobody) {
  // The first retain copies {10}. After the live list is cleared, a second retain returns false,
  // leaves the copy holding 10 and sends no second retained notice.
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    add(&global_->selected_list, 10);
    ASSERT_TRUE(SEL_PSCM_retain_psl());
    SEL_PSCM_clear_psls(false, true, false, false);
    EXPECT_FALSE(SEL_PSCM_retain_psl());
  });
  EXPECT_EQ(persistent_list_om_tags(SEL_ask_om_retained_list()), (std::vector<tag_t>{10}));
  EXPECT_EQ(PSCM__ask_notice_counts().retained, 1);
}

// What the persistent context's client hears: each gesture and the objects
// it took off the list.
struct clearing_heard_s {
  // Gesture values in the order the callback was called.
  std::vector<int> gestures;
  // Tags found on the context's deselected list at each call.
  std::vector<tag_t> deselected;
};
// Global, because the callback has no pointer back to a test; each case resets it.
clearing_heard_s heard;
// Records the context's gesture and every tag on its deselected list. A case can then see whether
// the clear told the client of one gesture, and which objects it took off.
int hear_gesture(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  heard.gestures.push_back(pick->selection->g);
  SEL_selected_object_s *o = nullptr;
  while (SEL_find_next_in_list(&pick->selection->deselected_list, &o))
    heard.deselected.push_back(o->eid);
  return 0;
}

TEST_F(SelPersistentListTest, ClearingReportsEachObjectOrOneDeselectAllToThePersistentClient) {
  GIT_register_gesture_cb(global_, hear_gesture);
  // Each row gives the number of objects selected, whether each object is reported, the gesture
  // mask, the expected rise in removed reports, and what the callback should hear.
  const struct {
    int objects;
    bool report_each;
    std::uint32_t mask;
    int removed_reports;
    std::vector<int> gestures;
    std::vector<tag_t> deselected;
  } cases[] = {
      {2, true, GIT_GCB_ALL_DESELECTION, 2, {}, {}},
      {2, false, GIT_GCB_ALL_DESELECTION, 0, {KVUI_DESELECT_ALL}, {10, 11}},
      {2, false, GIT_GCB_CLASS_LIKE_SELECTION, 0, {KVUI_DESELECT_RECTANGLE}, {10, 11}},
      {2, false, GIT_GCB_SINGLE_SELECTION, 0, {}, {}},
      {0, false, GIT_GCB_ALL_DESELECTION, 0, {}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.objects << " objects, each " << c.report_each << ", mask "
                                    << c.mask);
    GIT_set_gs_gesture_mask(global_, c.mask); // the global selection's own gestures
    // Emptied first, so the callback sees only what this case's clear removed.
    SEL_free_list(&global_->deselected_list, false);
    heard = clearing_heard_s{};
    in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
      for (int i = 0; i < c.objects; ++i)
        add(&global_->selected_list, static_cast<tag_t>(10 + i));
      SEL_PSCM_retain_psl();
      // The report counters keep counting across cases, so the rise across the clear is compared.
      const GIT_report_counts_s before = GIT__ask_report_counts();
      SEL_PSCM_clear_psls(true, c.report_each, true, true);
      const GIT_report_counts_s after = GIT__ask_report_counts();
      EXPECT_EQ(after.removed - before.removed, c.removed_reports);
      // In every case the live list, its undo copy and the retained copy end empty, and 10 is
      // unlit.
      EXPECT_EQ(SEL_PSCM_ask_persistent_count(), 0);
      EXPECT_EQ(SEL_ask_om_list_count(SEL_ask_om_persistent_list()), 0);
      EXPECT_EQ(SEL_ask_om_list_count(SEL_ask_om_retained_list()), 0);
      EXPECT_FALSE(ES_is_highlit(10));
    });
    EXPECT_EQ(heard.gestures, c.gestures);
    EXPECT_EQ(heard.deselected, c.deselected);
  }
}

TEST_F(SelPersistentListTest, AnUndoRebuildsTheListFromItsCopy) {
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    // The undo copy follows adds and removes in order: adding 10 and 12, removing 10 and adding 11
    // leaves {12, 11}.
    add(&global_->selected_list, 10);
    add(&global_->selected_list, 12);
    SEL_find_and_remove_from_list(&global_->selected_list, 10);
    add(&global_->selected_list, 11);
    EXPECT_EQ(persistent_list_om_tags(SEL_ask_om_persistent_list()), (std::vector<tag_t>{12, 11}));
    // The list is lost as an undo would lose it; the copy still knows it.
    SEL__free_list(&global_->selected_list, true, false);
    // Rebuilds the live list from the copy in that order and highlights it again.
    SEL_PSCM_restore_undo_copy();
    EXPECT_EQ(tags(&global_->selected_list), (std::vector<tag_t>{12, 11}));
    EXPECT_TRUE(ES_is_highlit(12));
    EXPECT_EQ(persistent_list_om_tags(SEL_ask_om_persistent_list()), (std::vector<tag_t>{12, 11}));
  });
}

TEST_F(SelPersistentListTest, ReadingTheListFollowsTheCurrentContext) {
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    add(&global_->selected_list, 10);
    add(&global_->selected_list, 11);
    // Indexing is zero-based: index 1 gives the second object, 11, and index 2 is past the end.
    EXPECT_EQ(SEL_PSCM_ask_tag_in_persistent_list(1), 11u);
    EXPECT_EQ(SEL_PSCM_ask_tag_in_persistent_list(2), NULL_TAG) << "past the end";
    // Once a command context is pushed, the read functions answer from its list. The tags function
    // allocates the array it returns, and the caller frees it with SM_free.
    KVUI_selection_s *pushed = SEL_push_current_selection(0, false, false, nullptr, nullptr, nullptr);
    add(&pushed->selected_list, 12);
    unsigned *out = nullptr;
    ASSERT_EQ(SEL_PSCM_ask_tags_in_persistent_list(&out), 1) << "the command's own list";
    EXPECT_EQ(out[0], 12u);
    SM_free(out);
    // List 0 counts the pushed context's one object and list 1 the global context's two; index 2
    // gives 0.
    EXPECT_EQ(SEL_PSCM_ask_num_objects_in_list(0), 1);
    EXPECT_EQ(SEL_PSCM_ask_num_objects_in_list(1), 2);
    EXPECT_EQ(SEL_PSCM_ask_num_objects_in_list(2), 0) << "no such list";
    SEL_selected_object_s o = object(63, 63);
    // Adding to the persistent list is refused while a command's context is on top.
    EXPECT_FALSE(SEL_PSCM_add_obj_to_psl(&o, 7)) << "a command's context is on top";
    SEL_pop_current_selection(pushed);
  });
}

TEST_F(SelPersistentListTest, AddingFollowsTheSelectionMode) {
  const int ids[] = {901, 902, 903};
  SEL_define_sel_buttons(ids, 3, nullptr, 0);
  SEL_show_std_selection_toolbar();
  make_main_menubar_toggles({901, 902, 903});
  // Each row gives the mode button, the object's tag and type, the flags, whether the add
  // succeeds, and the tag and type that end up listed.
  const struct {
    int mode_button;
    tag_t tag;
    int type, flags;
    bool added;
    tag_t listed;
    int type_listed;
  } cases[] = {
      {901, 51, 70, 0, true, 51, 70},   // general objects: as it is
      {902, 51, 70, 1, true, 50, 205},  // features: the face stands for its feature
      {902, 51, 70, 0, false, 0, 0},    // ... only when allowed
      {902, 63, 63, 2, false, 0, 0},    // a component is never converted
      {903, 50, 205, 6, true, 52, 3},   // components: a feature given as its general object
      {903, 50, 205, 2, true, 50, 205}, // ... or kept as the feature
  };
  for (const auto &c : cases) {
    in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
      SEL_set_mode_button(c.mode_button);
      SEL_selected_object_s o = object(c.tag, c.type);
      // The record is passed by pointer and rewritten. After a successful add its type is the
      // listed one and bit 0x40 of int_flag is set.
      EXPECT_EQ(SEL_PSCM_add_obj_to_psl(&o, c.flags), c.added) << c.mode_button << " " << c.tag;
      if (c.added) {
        EXPECT_EQ(tags(&global_->selected_list), (std::vector<tag_t>{c.listed}));
        EXPECT_EQ(o.type, c.type_listed) << "the caller sees what was listed";
        EXPECT_NE(o.int_flag & 0x40, 0);
        EXPECT_TRUE(ES_is_highlit(c.listed));
      }
      // Clears the list so the next case starts empty.
      SEL_PSCM_clear_psls(true, true, true, false);
    });
  }
}

TEST_F(SelPersistentListTest, TheCategoryIsThatOfTheFirstObject) {
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    // The category is 0 with nothing listed and 2 while 50 is first. Once 50 is removed, 10 comes
    // first and the category is 1.
    EXPECT_EQ(SEL_PSCM_ask_psl_obj_category(), 0);
    SEL_selected_object_s feature = object(50, 205), line = object(10, 3);
    SEL_add_to_list(&global_->selected_list, &feature);
    SEL_add_to_list(&global_->selected_list, &line);
    EXPECT_EQ(SEL_PSCM_ask_psl_obj_category(), 2);
    SEL_find_and_remove_from_list(&global_->selected_list, 50);
    EXPECT_EQ(SEL_PSCM_ask_psl_obj_category(), 1);
  });
}

TEST_F(SelPersistentListTest, ToolDataStaysWithTheListThatOwnsIt) {
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    SEL_selected_object_s o = object(10);
    // The tool data belongs to the live list's entry for 10.
    o.tool_data = SM_alloc_persistent(16);
    SEL_add_to_list(&global_->selected_list, &o);
    SEL_PSCM_retain_psl();
    // Index 1 finds tool data and index 2 does not.
    EXPECT_TRUE(SEL_PSCM_ask_tool_data(1));
    EXPECT_FALSE(SEL_PSCM_ask_tool_data(2)) << "the copy points at nothing the list frees";
    // After clear and restore, 10 is back but carries no tool data until some is set on its
    // record; SEL_PSCM_remove_tool_data then drops it again.
    SEL_PSCM_clear_psls(true, true, false, false);
    SEL_PSCM_restore_psl();
    EXPECT_EQ(tags(&global_->selected_list), (std::vector<tag_t>{10}));
    EXPECT_FALSE(SEL_PSCM_ask_tool_data(3));
    SEL_selected_object_s *record = nullptr;
    ASSERT_TRUE(SEL_find_in_list(&global_->selected_list, 10, &record));
    record->tool_data = SM_alloc_persistent(8);
    SEL_PSCM_remove_tool_data();
    EXPECT_FALSE(SEL_PSCM_ask_tool_data(1));
  });
}

TEST_F(SelPersistentListTest, KeptCopiesJoinRemoveAndRebuildInOrder) {
  SEL_om_selection_list_s *a = SEL_create_om_selection_list();
  SEL_om_selection_list_s *b = SEL_create_om_selection_list();
  // Kept copies keep order and allow duplicates, so a holds 10, 11, 10.
  for (tag_t tag : {10, 11, 10}) {
    SEL_selected_object_s o = object(tag);
    SEL_add_to_om_list(&o, a);
  }
  SEL_selected_object_s twelve = object(12), ten = object(10), absent = object(99);
  SEL_add_to_om_list(&twelve, b);
  // Moving appends b's entries to the end of a and leaves b empty.
  SEL_move_om_list(b, a);
  EXPECT_EQ(persistent_list_om_tags(a), (std::vector<tag_t>{10, 11, 10, 12}));
  EXPECT_EQ(SEL_ask_om_list_count(b), 0);
  SEL_move_om_list(b, a);
  EXPECT_EQ(SEL_ask_om_list_count(a), 4) << "moving an empty copy changes nothing";
  EXPECT_TRUE(SEL_remove_from_om_list(&ten, a));
  EXPECT_EQ(persistent_list_om_tags(a), (std::vector<tag_t>{11, 10, 12})) << "the first entry of the object goes";
  // Removing a tag the copy does not hold returns false and changes nothing.
  EXPECT_FALSE(SEL_remove_from_om_list(&absent, a));

  // A list holding some of the objects gets only the others, and every one
  // is shown selected.
  SEL_list_s list{};
  add(&list, 10);
  // Adds only the two entries the list lacks and returns that count; all three objects end
  // highlit.
  EXPECT_EQ(SEL_update_list_from_om(a, true, false, &list), 2);
  EXPECT_EQ(tags(&list), (std::vector<tag_t>{10, 11, 12}));
  EXPECT_TRUE(ES_is_highlit(10) && ES_is_highlit(11) && ES_is_highlit(12));
  SEL__free_list(&list, true, false);

  // Moves everything back into b. Each entry can then be removed by tag, leaving b empty before
  // both copies are deleted.
  SEL_move_om_list(a, b);
  for (tag_t tag : {11, 10, 12}) {
    SEL_selected_object_s o = object(tag);
    EXPECT_TRUE(SEL_remove_from_om_list(&o, b)) << tag;
  }
  EXPECT_EQ(SEL_ask_om_list_count(b), 0);
  SEL_delete_om_selection_list(a);
  SEL_delete_om_selection_list(b);
}

} // namespace
