// Selection steps as an application and its user drive them: the active
// step and its cue, objects picked in the graphics window going into the
// active step (and refused by it), objects the application adds showing in
// the graphics window, preselection, and the step lists each owning a copy.
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "kvui/session/descriptors/steps/desc_steps_internal.h"
#include "seli/model/sel_internal.h"
#include "steps_support.h"
#include "winlayer/dialogs/desc_steps_table.h"

namespace {

using steps_test::module;

// Aims at the middle of the object's box. For tag 12, x = 150 + 400 = 550, inside 500..600, and y
// = 110 is inside 100..120. Shift makes the click a deselection.
void click(tag_t tag, bool shift = false) {
  // Each test object's box is 100 wide from x = 100 + 200 * (tag - 10).
  HL_queue_click_graphics(0, 150.0 + 200.0 * (tag - 10), 110, shift);
}

class StepsToolkitTest : public StepsDialogTest {};

// Step 0 becomes active, which records (-1, 0) and shows its cue, and then takes 10. Making step 1
// active makes the module move the dialog's list into step 0 and copy step 1's empty list in. 10
// is then refused, 11 is taken, and a shift-click takes 11 out and unhighlights it.
TEST_F(StepsToolkitTest, PicksFillTheActiveStepAndAStepsObjectsAreItsOwn) {
  run_steps([&] {
    app([&](DLG_cb_data_s *h) {
      EXPECT_EQ(MT_set_active_step(h, STEPS_ITEM, 0), 0);
      MT_steps_update_cue(h, STEPS_ITEM);
      EXPECT_EQ(HL_ask_status_bar().prompt, "Select the edge");
    });
    click(10);
    app([&](DLG_cb_data_s *h) {
      EXPECT_EQ(step_objects(h, 0), (std::vector<tag_t>{10}));
      EXPECT_TRUE(ES_is_highlit(10));
      MT_set_active_step(h, STEPS_ITEM, 1);
      EXPECT_TRUE(tags(&context_.selected_list).empty()) << "step 0's objects went with it";
    });
    click(10); // taken by step 0: refused in step 1
    click(11);
    app([&](DLG_cb_data_s *h) {
      EXPECT_EQ(step_objects(h, 1), (std::vector<tag_t>{11}));
      EXPECT_EQ(step_objects(h, 0), (std::vector<tag_t>{10}));
      EXPECT_EQ(MT_ask_active_step(h, STEPS_ITEM), 1);
    });
    click(11, true); // deselected: leaves the step and is drawn unselected
    app([&](DLG_cb_data_s *h) {
      EXPECT_TRUE(step_objects(h, 1).empty());
      EXPECT_FALSE(ES_is_highlit(11));
    });
  });
  // Exactly one change is recorded for each MT_set_active_step call.
  EXPECT_EQ(module().active_changes, (std::vector<std::pair<int, int>>{{-1, 0}, {0, 1}}));
}

// Each case sets only step 1's flags. A plain step refuses 10, which step 0 holds. Shared objects
// accept it. Single select keeps only the last pick, 12. Remember-object keeps both picks, and in
// both of those cases the current object is the last pick.
TEST_F(StepsToolkitTest, StepFlagsDecideWhatAStepTakes) {
  struct case_s {
    const char *what;
    std::int32_t flags;
    std::vector<tag_t> picks; // into step 1, after step 0 took 10
    std::vector<tag_t> expected;
    tag_t current;
  };
  const case_s cases[] = {
      {"plain step", 0, {10, 11, 12}, {11, 12}, NULL_TAG},
      {"shared objects", UICOM_STEP_SHARED_OBJECTS, {10, 11}, {10, 11}, NULL_TAG},
      {"single select replaces", UICOM_STEP_SINGLE_SELECT, {11, 12}, {12}, 12},
      {"remembers its object", UICOM_STEP_REMEMBER_OBJECT, {11, 12}, {11, 12}, 12},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    defs_[1].flags = c.flags;
    run_steps([&] {
      app([&](DLG_cb_data_s *h) { MT_set_active_step(h, STEPS_ITEM, 0); });
      click(10);
      app([&](DLG_cb_data_s *h) { MT_set_active_step(h, STEPS_ITEM, 1); });
      for (tag_t t : c.picks)
        click(t);
      app([&](DLG_cb_data_s *h) {
        EXPECT_EQ(step_objects(h, 1), c.expected);
        // Step 1 is active, so the graphics window's selected list is that step's list and holds
        // the same tags.
        EXPECT_EQ(tags(&context_.selected_list), c.expected) << "the graphics window agrees";
        EXPECT_EQ(MT_steps_ask_sel_object(h, 1), c.current);
      });
    });
  }
}

// The application puts 12 into step 0 while step 1 is active. The user's shift-click on 12 is
// refused, and 12 stays in step 0.
TEST_F(StepsToolkitTest, DeselectingAnObjectOfAnotherStepIsRefused) {
  run_steps([&] {
    app([&](DLG_cb_data_s *h) {
      MT_set_active_step(h, STEPS_ITEM, 1);
      const tag_t theirs[] = {12};
      MT_steps_add_to_selected_array(h, STEPS_ITEM, 0, theirs, 1);
    });
    click(12, true);
    app([&](DLG_cb_data_s *h) { EXPECT_EQ(step_objects(h, 0), (std::vector<tag_t>{12})); });
  });
}

// Objects added to inactive step 2 go into both its selected array and its selection list, and are
// drawn unhighlighted, not in the graphics window. Added to active step 0, they land in the
// context's selected list, which is that step's list, and are highlighted.
TEST_F(StepsToolkitTest, AddedObjectsGoToBothListsAndShowOnlyForTheActiveStep) {
  run_steps([&] {
    app([&](DLG_cb_data_s *h) {
      MT_set_active_step(h, STEPS_ITEM, 0);
      const tag_t three[] = {11, 12, 13};
      MT_steps_add_to_selected_array(h, STEPS_ITEM, 2, three, 3);
      EXPECT_EQ(step_objects(h, 2), (std::vector<tag_t>{11, 12, 13}));
      UICOM_private_step_definition_s *rec = nullptr;
      MT_steps_ask_private_step_rec(h, 2, &rec);
      EXPECT_EQ(tags(&rec->selection_list), (std::vector<tag_t>{11, 12, 13}));
      // Each true is an unhighlight request, one per object added to the inactive step.
      EXPECT_EQ(module().drawn, (std::vector<std::pair<tag_t, bool>>{{11, true}, {12, true}, {13, true}}));
      EXPECT_TRUE(tags(&context_.selected_list).empty());

      const tag_t one[] = {10};
      MT_steps_add_to_selected_array(h, STEPS_ITEM, 0, one, 1);
      SEL_list_s *active_list = nullptr;
      MT_steps_ask_selection_list(h, 0, &active_list);
      EXPECT_EQ(active_list, &context_.selected_list);
      EXPECT_EQ(tags(&context_.selected_list), (std::vector<tag_t>{10}));
      EXPECT_TRUE(ES_is_highlit(10));
    });
    click(10, true); // the user takes it out again
    app([&](DLG_cb_data_s *h) { EXPECT_TRUE(step_objects(h, 0).empty()); });
  });
}

// An empty preselection leaves step 1's object at 99. Preselecting step 2 copies 12 and 13 and
// draws them unhighlighted. The single-select step 1 takes only the first, 12. Preselecting step 2
// again still leaves 12 and 13, not a doubled list.
TEST_F(StepsToolkitTest, PreselectionCopiesTheListAndIsRefusedAfterTheFirstSelect) {
  defs_[1].flags = UICOM_STEP_SINGLE_SELECT;
  SEL_list_s mine;
  SEL_initialize_selection_list(&mine);
  // Type 3 objects, the type that the fixture's context filter enables.
  for (tag_t t : {12u, 13u}) {
    SEL_selected_object_s o;
    SEL_initialize_selected_object(&o, t, 3, 0);
    SEL_add_to_list(&mine, &o);
  }
  run_steps([&] {
    app([&](DLG_cb_data_s *h) {
      MT_set_active_step(h, STEPS_ITEM, 0);
      SEL_list_s empty;
      SEL_initialize_selection_list(&empty);
      MT_steps_set_sel_object(h, 1, 99);
      MT_steps_set_step_data(h, 1, &empty);
      EXPECT_EQ(MT_steps_ask_sel_object(h, 1), 99u) << "nothing preselected keeps the object";

      MT_steps_set_step_data(h, 2, &mine);
      EXPECT_EQ(step_objects(h, 2), (std::vector<tag_t>{12, 13}));
      EXPECT_EQ(module().drawn, (std::vector<std::pair<tag_t, bool>>{{12, true}, {13, true}}));
      MT_steps_set_step_data(h, 1, &mine);
      EXPECT_EQ(MT_steps_ask_sel_object(h, 1), 12u) << "a single-select step keeps the first";

      MT_steps_set_step_data(h, 2, &mine);
      EXPECT_EQ(step_objects(h, 2), (std::vector<tag_t>{12, 13}));
    });
  });
  EXPECT_TRUE(logged("Cannot preselect after the first select"));
  // The steps' lists were copies: the caller's list is whole after the
  // dialog freed its own, and is freed once by its owner.
  EXPECT_EQ(tags(&mine), (std::vector<tag_t>{12, 13}));
  // The test owns mine, so it frees it here; the steps held only copies.
  SEL__free_list_items(&mine);
}

// Setting step 2's list stores a copy, so freeing mine leaves the record whole. The asked list has
// its own objs buffer, so freeing it also leaves the record holding 11.
TEST_F(StepsToolkitTest, SetAndAskedSelectionListsAreCopiesOwnedByOneSide) {
  run_steps([&] {
    app([&](DLG_cb_data_s *h) {
      SEL_list_s mine;
      SEL_initialize_selection_list(&mine);
      SEL_add_tag_to_list(&mine, 11);
      MT_steps_set_sel_list(h, 2, &mine);
      MT_steps_set_sel_list(h, 2, &mine); // the first copy is freed, not leaked
      SEL__free_list_items(&mine);
      SEL_list_s asked = MT_steps_ask_sel_list(h, 2);
      EXPECT_EQ(tags(&asked), (std::vector<tag_t>{11}));
      UICOM_private_step_definition_s *rec = nullptr;
      MT_steps_ask_private_step_rec(h, 2, &rec);
      EXPECT_NE(asked.objs, rec->selection_list.objs);
      SEL__free_list_items(&asked);
      EXPECT_EQ(tags(&rec->selection_list), (std::vector<tag_t>{11}));
    });
  });
}

// Step 0 is single select, so adding two objects at once is refused and logged. For steps -1, 3
// and 1000 every call does nothing. Visibility and sensitivity answer false, the filter answers 0,
// and the list pointer stays null. Filter 5 and an empty add are ignored too.
TEST_F(StepsToolkitTest, RefusedNumbersAndSingleSelectSteps) {
  defs_[0].flags = UICOM_STEP_SINGLE_SELECT;
  run_steps([&] {
    app([&](DLG_cb_data_s *h) {
      const tag_t two[] = {10, 11};
      MT_steps_add_to_selected_array(h, STEPS_ITEM, 0, two, 2);
      EXPECT_TRUE(step_objects(h, 0).empty());
      for (int step : {-1, 3, 1000}) {
        MT_steps_add_to_selected_array(h, STEPS_ITEM, step, two, 2);
        SEL_list_s list;
        SEL_initialize_selection_list(&list);
        MT_steps_set_step_data(h, step, &list);
        MT_steps_set_sel_list(h, step, &list);
        SEL_list_s *none = nullptr;
        MT_steps_ask_selection_list(h, step, &none);
        EXPECT_EQ(none, nullptr);
        EXPECT_FALSE(MT_set_step_visibility(h, STEPS_ITEM, step, false));
        EXPECT_FALSE(MT_set_step_sensitivity(h, STEPS_ITEM, step, false));
        EXPECT_EQ(MT_steps_set_step_filter(h, step, 0), 0);
      }
      EXPECT_EQ(MT_set_active_step(h, STEPS_ITEM, 3), -1) << "no step became active";
      MT_steps_change_within_filter_vis(h, 5, false);
      const HL_steps_item_s &native = HL_ask_steps_item(DESC_steps_get_desc_from_data(h));
      EXPECT_TRUE(native.hidden.empty() && native.insensitive.empty() && native.filters.empty() &&
                  native.filter_hidden.empty())
          << "nothing reached the windowing layer";
      MT_steps_add_to_selected_array(h, STEPS_ITEM, 1, nullptr, 0);
      EXPECT_TRUE(step_objects(h, 1).empty());
    });
  });
  EXPECT_TRUE(logged("Step 0 is a single select step"));
}

// Step 1's array is 5, 7, 7, 9. The handle can be null because the module's ask_array ignores it.
// With no compare function, equality is used: 8 is absent and 7 is present. odd_pair matches 3
// with 5, the first element, after one compare.
TEST_F(StepsToolkitTest, CheckingAStepsArrayByEqualityOrByTheCallersCompare) {
  module().arrays[1] = {5, 7, 7, 9};
  static int compares = 0;
  const MT_steps_compare_fn_t odd_pair = [](tag_t element, tag_t tag) {
    ++compares;
    return (element % 2) == (tag % 2);
  };
  bool found = true;
  // found starts true so the test shows the call writes false.
  MT_steps_check_selected_list(nullptr, 1, nullptr, 8, &found);
  EXPECT_FALSE(found);
  MT_steps_check_selected_list(nullptr, 1, nullptr, 7, &found);
  EXPECT_TRUE(found);
  compares = 0;
  MT_steps_check_selected_list(nullptr, 1, odd_pair, 3, &found);
  EXPECT_TRUE(found);
  EXPECT_EQ(compares, 1) << "stops at the first match";
}

// With every function unregistered, each call logs its own message and does nothing else. The draw
// message appears twice because both drawing calls log it.
TEST_F(StepsToolkitTest, MissingStepLogicIsReportedAndNothingIsDone) {
  MT_steps_register_functions(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr);
  // Non-null and non-zero beforehand, so the test shows the asking call sets both outputs to null
  // and zero.
  tag_t *tags_out = reinterpret_cast<tag_t *>(1);
  int count = 5;
  MT_steps_draw_object(10, false);
  MT_steps_draw_selected_objects(nullptr, 0, 0);
  MT_steps_clear_selected_array(nullptr, 0);
  MT_steps_add_to_selected(nullptr, 0, 10);
  MT_steps_ask_selected_array(nullptr, 0, &tags_out, &count);
  MT_steps_remove_from_selected(nullptr, 0, 10);
  EXPECT_EQ(tags_out, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(MT_set_step_filter(nullptr, 0, 1), 0);
  for (const char *message : {"No draw function registered. Report this as a PR.",
                              "There is no clear selected function. Report this PR.",
                              "There is no add to selected function. Report this PR.",
                              "There is no ask selected array function. Report this PR.",
                              "No remove from selection function registered. Report this as a PR.",
                              "No set step filter function registered. Report this as a PR."})
    EXPECT_TRUE(logged(message)) << message;
  EXPECT_EQ(logged_times("No draw function registered. Report this as a PR."), 2);
}

// Label and value are copied into each record. A filter function is set only where the value is 0,
// so record 1 (value 4) gets none and record 2 gets fns[2].
TEST_F(StepsToolkitTest, FilterDefinitionsGetAFunctionOnlyForValueZero) {
  const char *labels[] = {"Curve", "Face", "Body"};
  const int values[] = {0, 4, 0};
  const UICOM_step_filter_fn_t fns[] = {[](void *, KVUI_selection_s *) { return 1; },
                                        [](void *, KVUI_selection_s *) { return 2; },
                                        [](void *, KVUI_selection_s *) { return 3; }};
  UICOM_filter_definition_s records[3];
  records[1].reserved[0] = &records;
  MT_init_step_filter_definition(records, labels, 3, values, fns);
  EXPECT_STREQ(records[1].label, "Face");
  EXPECT_EQ(records[1].value, 4);
  EXPECT_EQ(records[1].filter, nullptr);
  EXPECT_EQ(records[2].filter, fns[2]);
  EXPECT_EQ(records[1].reserved[0], &records) << "the rest of a record is left alone";
}

// With step 2 defined with two filters, the filter menu shows. Its number (2) and labels come from
// the item's options, and a label past the last gives null. The sensitivity, visibility and filter
// changes each reach the native item, and set_step_filter answers the module's result, the filter
// itself.
TEST_F(StepsToolkitTest, StepDataAndTheWindowingLayersFilterMenu) {
  defs_[2].num_filters = 2;
  run_steps([&] {
    app([&](DLG_cb_data_s *h) {
      EXPECT_TRUE(MT_steps_filter_menu_is_vis(h));
      EXPECT_EQ(MT_steps_ask_filter_number(h), 2);
      EXPECT_STREQ(MT_steps_ask_filter_label(h, 1), "Curves");
      EXPECT_EQ(MT_steps_ask_filter_label(h, 2), nullptr);
      EXPECT_EQ(MT_steps_ask_appl_data(h), &defs_);
      const char *cue = nullptr;
      MT_steps_ask_cue(h, 2, &cue);
      EXPECT_STREQ(cue, "Select the body");
      MT_steps_change_filter_sens(h, false);
      MT_steps_change_within_filter_vis(h, 1, false);
      EXPECT_EQ(MT_steps_set_step_filter(h, 2, 1), 1);
      const HL_steps_item_s &native = HL_ask_steps_item(DESC_steps_get_desc_from_data(h));
      EXPECT_FALSE(native.filter_menu_sensitive);
      EXPECT_TRUE(native.filter_hidden.at(1));
      EXPECT_EQ(native.filters.at(2), 1);
    });
  });
}

// After step 2 is set, the native widget is made to show step 0 and the prompt is overwritten.
// Setting the active step again brings back step 2 and its cue, "Select the body".
TEST_F(StepsToolkitTest, ARebuiltDialogShowsItsActiveStepAgain) {
  run_steps([&] {
    app([&](DLG_cb_data_s *h) {
      MT_set_active_step(h, STEPS_ITEM, 2);
      HL_ask_steps_item(DESC_steps_get_desc_from_data(h)).active_step = 0; // the widget forgot
      mtPromptArea("something else");
      MT__steps_set_active_step_again(h->index);
      EXPECT_EQ(MT_ask_active_step(h, STEPS_ITEM), 2);
      EXPECT_EQ(HL_ask_status_bar().prompt, "Select the body");
    });
  });
}

} // namespace
