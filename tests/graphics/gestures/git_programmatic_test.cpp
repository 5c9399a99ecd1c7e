// Selections that do not come from the mouse, as a client meets them: each
// programmatic entry sends one gesture to the client's gesture callback,
// shows its status line, and leaves nothing of its request behind; a
// persistent-selection client's action stops being processed once a
// callback asked to finish.
#include <algorithm>
#include <string>
#include <vector>

#include "git_context_fixture.h"
#include "headless/headless_boxes.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "winlayer/graphics/ogp.h"
#include <kvui/git_vocabulary.h>

namespace {

// Gesture codes the callback received, one per report, in the order reported; SetUp and each table
// row clear it.
std::vector<int> g_programmatic_reported;
// The candidate tag carried by each report, kept in step with g_programmatic_reported, so a test
// can read which object a gesture offered.
std::vector<tag_t> g_programmatic_candidates;
// What the callback returns: the tests set 1 to make a callback ask to finish and 0 otherwise;
// SetUp resets it to 0.
int g_programmatic_answer = 0;

// Records every report, whatever its gesture, so a test sees both the count of reports and their
// order.
int programmatic_hear(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  g_programmatic_reported.push_back(pick->selection->g);
  g_programmatic_candidates.push_back(pick->selection->candidate.eid);
  return g_programmatic_answer;
}

// Walks the list from a null cursor and collects tags in list order; callers sort the result when
// order is not part of what they check.
std::vector<tag_t> listed_tags(SEL_list_s *list) {
  std::vector<tag_t> tags;
  SEL_selected_object_s *o = nullptr;
  while (SEL_find_next_in_list(list, &o))
    tags.push_back(o->eid);
  return tags;
}

// Two lines named RIB (members of group 40), a point named HOLE, a line in
// no group and a group.
constexpr const char *PROGRAMMATIC_MODEL =
    "part 1\nview 1 0 0 1000 800 work\n"
    "object 10 type=3 name=RIB group=40 box=1:100,100,300,110\n"
    "object 11 type=3 name=RIB group=40 box=1:100,110,110,290\n"
    "object 12 type=5 name=HOLE box=1:180,180,220,220\n"
    "object 13 type=3 box=1:400,400,450,410\n"
    "object 40 type=15\n";

// Loads the model text so that name lookups, select-all and up-one-level have named, grouped and
// ungrouped objects to find.
class GitProgrammaticTest : public GitContextTest {
protected:
  void SetUp() override {
    GitContextTest::SetUp();
    load(PROGRAMMATIC_MODEL);
    STUB_register_kvui();
    g_programmatic_reported.clear();
    g_programmatic_candidates.clear();
    g_programmatic_answer = 0;
    SEL_enable_all_std_types(&own_.filter);
    GIT_register_gesture_cb(&own_, programmatic_hear);
    // The table test replaces this mask in each row; the other tests here run with it as set.
    GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_RESELECT_LAST |
                                    GIT_GCB_RECTANGLE_SELECTION | GIT_GCB_SINGLE_DESELECTION);
  }

  // Puts a tag straight into the selected list without any gesture, so setting up a row triggers
  // no report.
  void select(tag_t tag) {
    SEL_selected_object_s record{};
    SEL_initialize_selected_object_full(&record, tag);
    SEL_add_to_list(&own_.selected_list, &record);
  }

  // What a programmatic entry must leave behind on every path; those that
  // take the overlay off put it back.
  void expect_request_forgotten(bool overlay = true) {
    // These three module fields must be back to null or zero after every entry, whether it found
    // something or failed.
    const git::module_s &m = git::module();
    EXPECT_EQ(m.name_to_select, nullptr);
    EXPECT_EQ(m.name_find_all, 0);
    EXPECT_EQ(m.select_all_view, 0);
    // The inherit row passes false, so the overlay check is skipped only for that entry.
    if (overlay) {
      EXPECT_TRUE(OGP_ask_status().rendered);
    }
  }
};

TEST_F(GitProgrammaticTest, EachEntryReportsOneGestureAndForgetsItsRequest) {
  struct case_s {
    const char *what;
    std::uint32_t extra_mask;
    std::vector<tag_t> selected_before;
    bool (*run)(KVUI_selection_s *);
    std::vector<int> reported;
    std::vector<tag_t> selected_after;
    const char *status;
  };
  // Each row gives extra mask bits, the tags already selected, the entry to run, the gestures
  // expected, the sorted selection after and any status text; for example "RIB" with every match
  // reports one rectangle gesture over 10 and 11, while asking for the first alone reports a
  // single selection of 10.
  const case_s cases[] = {
      {"every object of a name", 0, {},
       [](KVUI_selection_s *c) { return GIT_select_by_name(c, "RIB", true); },
       {KVUI_SELECT_RECTANGLE}, {10, 11}, nullptr},
      {"the first object of a name", 0, {},
       [](KVUI_selection_s *c) { return GIT_select_by_name(c, "RIB", false); },
       {KVUI_SELECT_SINGLE}, {10}, nullptr},
      {"a name, reported as such", GIT_GCB_NAME_SELECTION, {},
       [](KVUI_selection_s *c) { return GIT_select_by_name(c, "HOLE", false); },
       {KVUI_NAME_SELECTION}, {12}, nullptr},
      {"a name nothing has", 0, {},
       [](KVUI_selection_s *c) { return GIT_select_by_name(c, "NONE", true); },
       {}, {}, "No selectable object of that name found"},
      {"select all in the work view", 0, {},
       [](KVUI_selection_s *c) { return GIT_select_all(c, 0); },
       {KVUI_SELECT_RECTANGLE}, {10, 11, 12, 13}, nullptr},
      {"up one level to the group", 0, {10},
       [](KVUI_selection_s *c) { return GIT_process_up_one_level(c); },
       {KVUI_RESELECT_SINGLE}, {40}, nullptr},
      {"up one level with no parent", 0, {13},
       [](KVUI_selection_s *c) { return GIT_process_up_one_level(c); },
       {}, {13}, "No higher level parents of the last selected object were available."},
      {"an inherited list", 0, {12},
       [](KVUI_selection_s *c) { return GIT_process_inherit_gesture(c, KVUI_SELECT_RECTANGLE); },
       {KVUI_SELECT_RECTANGLE}, {12}, nullptr},
  };
  for (const case_s &k : cases) {
    SCOPED_TRACE(k.what);
    // Freeing the lists and resetting the mask keeps one row's selection and extra bits from
    // reaching the next.
    SEL__free_context_lists(&own_);
    g_programmatic_reported.clear();
    GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_RESELECT_LAST |
                                    GIT_GCB_RECTANGLE_SELECTION | k.extra_mask);
    for (tag_t tag : k.selected_before)
      select(tag);
    // The callback answers 0 here, so every entry must return false.
    EXPECT_FALSE(k.run(&own_)); // the callback did not ask to finish
    EXPECT_EQ(g_programmatic_reported, k.reported);
    std::vector<tag_t> after = listed_tags(&own_.selected_list);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, k.selected_after);
    // Only the two rows that find nothing give a status; they report no gesture and leave the
    // selection as it was.
    if (k.status != nullptr) {
      EXPECT_EQ(HL_ask_status_bar().status, k.status);
    }
    // Compares each row's entry with the last row's by function pointer, which picks out the
    // inherit row.
    expect_request_forgotten(k.run != cases[std::size(cases) - 1].run);
  }
}

// Object 11 belongs to group 40, so going up one level offers 40 as the report's candidate.
TEST_F(GitProgrammaticTest, UpOneLevelMakesTheParentTheCandidate) {
  select(11);
  GIT_process_up_one_level(&own_);
  ASSERT_EQ(g_programmatic_candidates.size(), 1u);
  EXPECT_EQ(g_programmatic_candidates[0], 40u);
}

// With the callback answering 1 both entries return true; a null context returns false, and the
// request is still forgotten.
TEST_F(GitProgrammaticTest, AnEntryAnswersTrueWhenTheCallbackAskedToFinish) {
  g_programmatic_answer = 1;
  EXPECT_TRUE(GIT_select_by_name(&own_, "HOLE", false));
  EXPECT_TRUE(GIT_select_all(&own_, 0));
  EXPECT_FALSE(GIT_select_all(nullptr, 0));
  expect_request_forgotten();
}

// View 99 is unknown, so the entry logs the fallback and selects all four objects of the work view
// as one rectangle gesture.
TEST_F(GitProgrammaticTest, ABadViewTagFallsBackToTheWorkView) {
  EXPECT_FALSE(GIT_select_all(&own_, 99));
  EXPECT_TRUE(logged("Bad view tag passed in: 99!  Using Work View instead."));
  EXPECT_EQ(g_programmatic_reported, std::vector<int>{KVUI_SELECT_RECTANGLE});
  EXPECT_EQ(SEL_ask_num_objects_in_list(&own_.selected_list), 4);
}

TEST_F(GitProgrammaticTest, AClientActionThatEndsTheSelectionStopsTheNextUntilReset) {
  SEL_selected_object_s hole{};
  SEL_initialize_selected_object_full(&hole, 12);
  SEL_selected_object_s rib{};
  SEL_initialize_selected_object_full(&rib, 10);
  // Answering 1 on the first action turns off further action processing.
  g_programmatic_answer = 1;
  EXPECT_TRUE(GIT_process_psc_action(GIT_PSC_SELECT, &hole));
  EXPECT_EQ(g_programmatic_reported, std::vector<int>{KVUI_ANT_SELECT_MSG});
  EXPECT_FALSE(GIT_ask_psc_actions_enabled());

  g_programmatic_answer = 0;
  // While processing is off the action returns false and reaches no callback: the report count
  // stays at 1.
  EXPECT_FALSE(GIT_process_psc_action(GIT_PSC_INHERIT, &rib));
  EXPECT_EQ(g_programmatic_reported.size(), 1u);

  // Turns processing back on; in these tests an action returns false only while processing is off.
  GIT_reset_psc_action_processing();
  // An inherit is processed like a select.
  EXPECT_TRUE(GIT_process_psc_action(GIT_PSC_INHERIT, &rib));
  EXPECT_EQ(g_programmatic_reported, (std::vector<int>{KVUI_ANT_SELECT_MSG, KVUI_ANT_SELECT_MSG}));
  EXPECT_TRUE(GIT_ask_psc_actions_enabled());
  // The psc selected list keeps selection order: 12 first, then 10.
  EXPECT_EQ(listed_tags(&own_.selected_list), (std::vector<tag_t>{12, 10}));

  // Deselecting 12 reports a deselect message and leaves only 10.
  EXPECT_TRUE(GIT_process_psc_action(GIT_PSC_DESELECT, &hole));
  EXPECT_EQ(g_programmatic_reported.back(), KVUI_ANT_DESEL_MSG);
  EXPECT_EQ(listed_tags(&own_.selected_list), std::vector<tag_t>{10});
}

TEST_F(GitProgrammaticTest, AClientActionWithNoPartShownChangesNothing) {
  MODEL_clear();
  SEL_selected_object_s hole{};
  // Type 5, as object 12 has in the model text.
  SEL_initialize_selected_object(&hole, 12, 5, 0);
  // With no part shown the action still returns true but reports nothing, selects nothing and
  // leaves processing on.
  EXPECT_TRUE(GIT_process_psc_action(GIT_PSC_SELECT, &hole));
  EXPECT_TRUE(g_programmatic_reported.empty());
  EXPECT_EQ(SEL_ask_num_objects_in_list(&own_.selected_list), 0);
  EXPECT_TRUE(GIT_ask_psc_actions_enabled());
}

} // namespace
