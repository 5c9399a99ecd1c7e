// Confirmation of ambiguous picks as a user meets it: resting over two
// overlapping objects arms the confirmation, a click in the zone opens the
// quick pick, and the candidate chosen there is what gets selected; and the
// ambiguity rules themselves.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "kvui/macro/control/macro_control_internal.h"
#include "macro_header.h"
#include "git_context_fixture.h"
#include "modeldoc/display/hilite.h"
#include "headless/headless_arbor.h"
#include "headless/headless_boxes.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_quick_pick.h"
#include "kvui/base/test_hooks.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/gestures/git_selection_internal.h"
#include <kvui/infer_pt.h>
#include <kvui/macro.h>
#include <kvui/macro_confirmation.h>
#include <kvui/mt_boxes.h>
#include <kvui/ui_qp.h>

namespace {

struct confirmation_heard_s {
  int g;
  std::vector<tag_t> selected;
  bool during_quick_pick = false;
  std::vector<DSS_TEMP_marker_s> markers; // under the cursor's own label
};
std::vector<confirmation_heard_s> g_confirmation_heard;

int confirmation_hear(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  KVUI_selection_s *c = pick->selection;
  confirmation_heard_s h{c->g, {}, UI_QP_is_active(), {}};
  constexpr int CURSOR_LABEL = 2;
  for (const DSS_TEMP_marker_s &m : DSS_TEMP_ask_markers())
    if (m.label == CURSOR_LABEL)
      h.markers.push_back(m);
  SEL_selected_object_s *o = nullptr;
  for (bool more = SEL_find_head_of_list(&c->selected_list, &o); more;
       more = SEL_find_next_in_list(&c->selected_list, &o))
    h.selected.push_back(o->eid);
  g_confirmation_heard.push_back(h);
  return 0;
}

// Lines 10 and 11 meet at (105, 110).
constexpr int X = 105, Y = 110;

class GitConfirmationTest : public GitContextTest {
protected:
  void SetUp() override {
    GitContextTest::SetUp();
    g_confirmation_heard.clear();
    SEL_enable_all_std_types(&own_.filter);
    GIT_register_gesture_cb(&own_, confirmation_hear);
    GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_SINGLE_DESELECTION |
                                    GIT_GCB_PRESEL_NOTIFY);
    GIT_set_use_quick_pick(true);
    GIT_set_confirmation_delay(0);
    DSS_DVC_set_cursor_window(WINDOW);
  }
  void run() { in_loop(EVT_EVENT_TOP_LEVEL, &own_, [] {}); }
  // Rest over the crossing until the confirmation zone begins, then click.
  static void rest_and_click() {
    HL_queue_move_graphics(WINDOW, X - 1, Y);
    HL_queue_move_graphics(WINDOW, X, Y);
    HL_queue_wait(400);
    HL_queue_call([] { EXPECT_EQ(GIT_STATE_ask_state(), GIT_S_conf_zone); }, "zone");
    HL_queue_press_graphics(WINDOW, X, Y);
    HL_queue_release_graphics(WINDOW, X, Y);
    HL_queue_wait(DECIDING_MS); // a click right away would be a double click
  }
  static constexpr unsigned DECIDING_MS = 600;
  std::vector<tag_t> selected_at_end() const {
    return g_confirmation_heard.empty() ? std::vector<tag_t>{} : g_confirmation_heard.back().selected;
  }
};

TEST_F(GitConfirmationTest, AClickInTheZoneOpensQuickPickAndTheChosenCandidateIsSelected) {
  rest_and_click();
  HL_queue_mouse_click_graphics(WINDOW, X, Y, HL_MB2, 0); // browse to the second
  HL_queue_mouse_click_graphics(WINDOW, X, Y, HL_MB1, 0); // choose it
  run();
  EXPECT_EQ(HL_ask_quick_pick().runs, 1);
  ASSERT_FALSE(g_confirmation_heard.empty());
  EXPECT_EQ(g_confirmation_heard.back().g, KVUI_SELECT_SINGLE);
  ASSERT_EQ(selected_at_end().size(), 1u);
  const tag_t second = selected_at_end()[0];
  EXPECT_TRUE(second == 10 || second == 11);
  // Browsing previewed both as preselections.
  int previews = 0;
  for (const confirmation_heard_s &h : g_confirmation_heard)
    previews += h.g == KVUI_PRE_SELECT || h.g == KVUI_PRE_RESEL;
  EXPECT_GE(previews, 2);
}

TEST_F(GitConfirmationTest, AClientThatAsksForNoPreselectionsHearsOnlyTheChoice) {
  GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_SINGLE_DESELECTION);
  rest_and_click();
  HL_queue_mouse_click_graphics(WINDOW, X, Y, HL_MB2, 0);
  HL_queue_mouse_click_graphics(WINDOW, X, Y, HL_MB1, 0);
  run();
  EXPECT_EQ(HL_ask_quick_pick().runs, 1);
  ASSERT_FALSE(g_confirmation_heard.empty());
  for (const confirmation_heard_s &h : g_confirmation_heard)
    EXPECT_FALSE(h.during_quick_pick) << "a preview reported as " << h.g;
  EXPECT_EQ(g_confirmation_heard.back().g, KVUI_SELECT_SINGLE);
}

TEST_F(GitConfirmationTest, TheFirstAndSecondChoicesSelectDifferentObjects) {
  rest_and_click();
  HL_queue_mouse_click_graphics(WINDOW, X, Y, HL_MB1, 0);
  run();
  const std::vector<tag_t> first = selected_at_end();
  ASSERT_EQ(first.size(), 1u);
  SEL_free_list(&own_.selected_list, true);
  g_confirmation_heard.clear();
  rest_and_click();
  HL_queue_call([] { UI_QP_process_keyed_in_id(2); }, "type 2");
  HL_queue_wait(300);
  HL_queue_call([] { UI_QP_select_keyed_in_item(UI_QP_KEY_ACCEPT); }, "Return");
  run();
  ASSERT_EQ(selected_at_end().size(), 1u);
  EXPECT_NE(selected_at_end()[0], first[0]);
}

TEST_F(GitConfirmationTest, CancellingTheQuickPickSelectsNothing) {
  rest_and_click();
  HL_queue_press(HL_NAV_CANCEL);
  run();
  EXPECT_EQ(HL_ask_quick_pick().runs, 1);
  EXPECT_EQ(SEL_ask_num_objects_in_list(&own_.selected_list), 0);
  EXPECT_FALSE(UI_QP_is_active());
}

TEST_F(GitConfirmationTest, ChoosingInTheListOpensThePopUpInsteadOfSelecting) {
  rest_and_click();
  HL_queue_tree_act("QuickPick", "choose", "2");
  run();
  EXPECT_EQ(SEL_ask_num_objects_in_list(&own_.selected_list), 0);
}

TEST_F(GitConfirmationTest, TheConfirmationDelayArmsTheZoneBetween5And1250Milliseconds) {
  struct case_s {
    int delay;
    unsigned before, after;
  };
  for (const case_s c : {case_s{0, 0, 10}, case_s{100, 1200, 1300}, case_s{1, 100, 130}}) {
    GIT_set_confirmation_delay(c.delay);
    HL_queue_move_graphics(WINDOW, X - 1, Y);
    HL_queue_move_graphics(WINDOW, X, Y);
    if (c.before > 0) {
      HL_queue_wait(c.before);
      HL_queue_call([] { EXPECT_NE(GIT_STATE_ask_state(), GIT_S_conf_zone); }, "before the zone arms");
    }
    HL_queue_wait(c.after - c.before);
    HL_queue_call([d = c.delay] { EXPECT_EQ(GIT_STATE_ask_state(), GIT_S_conf_zone) << d; },
                  "zone");
    run();
    HL_queue_move_graphics(WINDOW, 600, 600);
    run();
  }
}

// The ambiguity rules on candidate lists made by hand.
TEST_F(GitConfirmationTest, WhetherAPickIsAmbiguous) {
  struct case_s {
    const char *name;
    std::vector<tag_t> candidates;
    int snaps;
    int num_to_select;
    int user_gesture;
    std::uint16_t flags_of_first;
    bool ambiguous;
    tag_t taken_off = NULL_TAG; // leaves a hole in the list
  };
  const std::vector<case_s> cases{
      {"one object", {10}, 0, 1, GIT_U_PRE_SEL_ND, 0, false},
      {"two objects", {10, 11}, 0, 1, GIT_U_PRE_SEL_ND, 0, true},
      {"three objects, three to select", {10, 11, 12}, 0, 3, GIT_U_PRE_SEL_ND, 0, false},
      {"a deselection over two", {10, 11}, 0, 3, GIT_U_PRE_DESEL, 0, true},
      {"one object and one snap point", {10}, 1, 1, GIT_U_PRE_SEL_ND, 0, true},
      {"two snap points", {}, 2, 1, GIT_U_PRE_SEL_ND, 0, true},
      {"nothing", {}, 0, 1, GIT_U_PRE_SEL_ND, 0, false},
      {"first double-click only", {10, 11}, 0, 1, GIT_U_PRE_SEL_ND, SEL_OBJ_DBCLICK_ONLY, false},
      {"first drag only", {10, 11}, 0, 1, GIT_U_PRE_SEL_ND, SEL_OBJ_DRAG_ONLY, false},
      {"one handle", {70}, 0, 1, GIT_U_PRE_SEL_ND, 0, false},
      {"two objects around a hole", {10, 12, 11}, 0, 1, GIT_U_PRE_SEL_ND, 0, true, 12},
      {"three objects, two to select, the first off", {10, 11, 12}, 0, 2, GIT_U_PRE_SEL_ND, 0, false, 10},
  };
  for (const case_s &c : cases) {
    SEL_free_candidate_list(&own_);
    for (std::size_t i = 0; i < c.candidates.size(); ++i) {
      SEL_selected_object_s o = object(c.candidates[i]);
      if (i == 0)
        o.int_flag = c.flags_of_first;
      SEL_add_to_list(&own_.q_cand_list, &o);
    }
    if (c.taken_off != NULL_TAG)
      SEL_find_and_remove_from_list(&own_.q_cand_list, c.taken_off);
    own_.snap_cand_count = c.snaps;
    own_.num_to_select = c.num_to_select;
    own_.user_gesture = c.user_gesture;
    EXPECT_EQ(git::has_viable_conf_list(&own_), c.ambiguous) << c.name;
  }
  own_.snap_cand_count = 0;
  SEL_free_candidate_list(&own_);
}

// Many lines through one place. During the confirmation's count (the
// confirm-point action) the client's filter passes only the tags it was
// given; the search itself sees every line pass.
constexpr int MANY = 300;
constexpr tag_t FIRST_LINE = 1000;
constexpr int MEET_X = 450, MEET_Y = 350;
std::vector<tag_t> g_counted;  // tags the filter was asked at the confirm point
std::vector<tag_t> g_passing;  // tags the filter passes there
int pass_given(tag_t *object, int *, void *, KVUI_selection_s *c) {
  if (c->action != GIT_A_confirm_pt)
    return 1;
  g_counted.push_back(*object);
  return std::find(g_passing.begin(), g_passing.end(), *object) != g_passing.end();
}

class ManyCandidatesTest : public GitConfirmationTest {
protected:
  void SetUp() override {
    GitConfirmationTest::SetUp();
    std::string text = "part 1\nview 1 0 0 1000 800 work\n";
    for (int i = 1; i <= MANY; ++i)
      text += "object " + std::to_string(FIRST_LINE + i) + " type=3 name=o" + std::to_string(i) +
              " box=1:400,340,500,360\n";
    load(text.c_str());
    g_counted.clear();
    g_passing.clear();
    SEL_set_filter_proc(&own_, pass_given);
  }
  // The candidates under the pointer, in their order.
  std::vector<tag_t> candidates() {
    std::vector<tag_t> tags;
    SEL_selected_object_s *o = nullptr;
    for (bool more = SEL_find_head_of_list(&own_.q_cand_list, &o); more;
         more = SEL_find_next_in_list(&own_.q_cand_list, &o))
      tags.push_back(o->eid);
    return tags;
  }
  static void come_back(int x, int y) {
    HL_queue_move_graphics(WINDOW, 600, 600);
    HL_queue_move_graphics(WINDOW, x, y);
  }
};

TEST_F(ManyCandidatesTest, TheConfirmationCountsEachCandidateOnceInListOrder) {
  for (int i = 1; i <= MANY; ++i)
    g_passing.push_back(FIRST_LINE + i);
  come_back(MEET_X, MEET_Y);
  HL_queue_wait(400);
  std::vector<tag_t> order;
  HL_queue_call([&] { order = candidates(); }, "the candidates");
  run();
  EXPECT_EQ(GIT_STATE_ask_state(), GIT_S_conf_zone);
  ASSERT_EQ(order.size(), static_cast<std::size_t>(MANY));
  // The preselection asks about the first candidate (it passes, so it stays
  // first); then the count asks about every candidate once, in order.
  std::vector<tag_t> asked{order.front()};
  asked.insert(asked.end(), order.begin(), order.end());
  EXPECT_EQ(g_counted, asked);
}

// A round of the pointer coming back onto the place: the search, the
// preselection and the confirmation's count each read the candidates in
// order, so the round looks at a few list slots a candidate. Asking for
// each candidate from the head of the list would look at about
// MANY * MANY / 2 in the count alone.
TEST_F(ManyCandidatesTest, ARoundLooksAtAFewListSlotsACandidate) {
  constexpr long SLOTS_A_CANDIDATE = 8;
  constexpr int ROUNDS = 2;
  for (int i = 1; i <= MANY; ++i)
    g_passing.push_back(FIRST_LINE + i);
  long steps = 0;
  for (int r = 0; r < ROUNDS; ++r) {
    g_counted.clear();
    come_back(MEET_X, MEET_Y);
    HL_queue_wait(400);
    const long before = SEL__ask_list_steps_for_tests();
    run();
    steps += SEL__ask_list_steps_for_tests() - before;
    EXPECT_EQ(GIT_STATE_ask_state(), GIT_S_conf_zone) << "round " << r + 1;
    EXPECT_EQ(g_counted.size(), static_cast<std::size_t>(MANY + 1)) << "round " << r + 1;
  }
  EXPECT_LE(steps, SLOTS_A_CANDIDATE * MANY * ROUNDS);
}

TEST_F(ManyCandidatesTest, TheZoneBeginsOnlyWhenMoreCandidatesPassThanAreToBeSelected) {
  struct case_s {
    const char *name;
    int passing; // tags spread over the lines, the last line among them
    int num_to_select;
    bool zone;
  };
  for (const case_s c : {case_s{"six pass, five to select", 6, 5, true},
                         case_s{"five pass, five to select", 5, 5, false},
                         case_s{"none pass", 0, 1, false},
                         case_s{"two pass, one to select", 2, 1, true}}) {
    g_passing.clear();
    for (int k = 0; k < c.passing; ++k)
      g_passing.push_back(FIRST_LINE + MANY - k * (MANY / 6));
    own_.num_to_select = c.num_to_select;
    come_back(MEET_X, MEET_Y);
    HL_queue_wait(400);
    run();
    EXPECT_EQ(GIT_STATE_ask_state() == GIT_S_conf_zone, c.zone) << c.name;
  }
  own_.num_to_select = 1;
}

TEST_F(ManyCandidatesTest, EachClickRoundSelectsTheNextLine) {
  for (int i = 1; i <= MANY; ++i)
    g_passing.push_back(FIRST_LINE + i);
  // A confirmation delay longer than a click, as a user who clicks at once.
  GIT_set_confirmation_delay(100);
  constexpr int ROUNDS = 4;
  std::vector<std::vector<tag_t>> after;
  for (int r = 0; r < ROUNDS; ++r) {
    HL_queue_mouse_click_graphics(WINDOW, MEET_X, MEET_Y, HL_MB1, 0);
    HL_queue_wait(DECIDING_MS);
    HL_queue_mouse_click_graphics(WINDOW, 600, 600, HL_MB1, 0);
    HL_queue_wait(DECIDING_MS);
    run();
    after.push_back(selected_at_end());
  }
  std::vector<tag_t> expected;
  for (int r = 0; r < ROUNDS; ++r) {
    expected.push_back(FIRST_LINE + 1 + r);
    EXPECT_EQ(after[static_cast<std::size_t>(r)], expected) << "round " << r + 1;
  }
}

TEST_F(GitConfirmationTest, AnApplicationConfirmsAmongItsOwnObjects) {
  SEL_selected_object_s objects[3] = {object(10), object(11), object(12)};
  int index = -1;
  EXPECT_TRUE(GIT_on_site_confirmation(&own_, 1, objects, &index));
  EXPECT_EQ(index, 0) << "one object needs no question";
  EXPECT_FALSE(GIT_on_site_confirmation(&own_, 0, objects, &index));
  HL_queue_mouse_click_graphics(WINDOW, X, Y, HL_MB2, 0);
  HL_queue_mouse_click_graphics(WINDOW, X, Y, HL_MB2, 0);
  HL_queue_mouse_click_graphics(WINDOW, X, Y, HL_MB1, 0);
  EXPECT_TRUE(GIT_on_site_confirmation(&own_, 3, objects, &index));
  EXPECT_EQ(index, 2);
  own_.gesture_in_progress = true;
  EXPECT_FALSE(GIT_on_site_confirmation(&own_, 3, objects, &index));
  EXPECT_TRUE(logged("GIT_on_site_confirmation may NOT be called from within a sel cb!"));
  own_.gesture_in_progress = false;
}

// A client whose snap search takes every object and rectifies each onto an
// exact point of a kind that is always kept.
void take_every_object(KVUI_selection_s *, INFER_PT_data_s *, KVUI_selection_s *temporary) {
  SEL_enable_all_std_types(&temporary->filter);
}
bool exact_snap(KVUI_selection_s *, INFER_PT_data_s **point) {
  constexpr int ALWAYS_KEPT_KIND = 11;
  (*point)->snap_type = ALWAYS_KEPT_KIND;
  (*point)->exact_snap = true;
  return true;
}

TEST_F(GitConfirmationTest, SnapPointsComeFirstInTheListAndAChosenOneIsAPosition) {
  GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_SINGLE_DESELECTION |
                                  GIT_GCB_PRESEL_NOTIFY | GIT_GCB_SNAP);
  GIT_register_snap_filter_mask_cb(&own_, take_every_object);
  GIT_register_snap_rectify_cb(&own_, exact_snap);
  rest_and_click();
  HL_queue_mouse_click_graphics(WINDOW, X, Y, HL_MB1, 0); // the first entry
  run();
  std::vector<confirmation_heard_s> previews;
  for (const confirmation_heard_s &h : g_confirmation_heard)
    if (h.during_quick_pick)
      previews.push_back(h);
  ASSERT_FALSE(previews.empty());
  EXPECT_EQ(previews.front().g, KVUI_SNAP_PRE_POSITION);
  // The previewed point is marked with the standard snap marker, once.
  constexpr int STANDARD_SNAP_MARKER = 59;
  ASSERT_EQ(previews.front().markers.size(), 1u);
  EXPECT_EQ(previews.front().markers[0].kind, STANDARD_SNAP_MARKER);
  EXPECT_EQ(previews.front().markers[0].colour, DSS_HILT_ask_pre_sel_color());
  ASSERT_FALSE(g_confirmation_heard.empty());
  EXPECT_EQ(g_confirmation_heard.back().g, KVUI_SNAP_POSITION);
  EXPECT_TRUE(selected_at_end().empty()) << "a snap point selects no object";
  EXPECT_TRUE(g_confirmation_heard.back().markers.empty()) << "the marker goes with the preview";
}

// A macro of the test's own, played back from its first line once the
// actions queued before it have run (the click that brings the choice up:
// the user's actions wait while a macro plays); the file goes with the
// object.
class played_macro {
public:
  explicit played_macro(const std::string &lines)
      : path_(::testing::TempDir() + "confirmation-" + std::to_string(::getpid()) + ".macro") {
    std::ofstream(path_) << macro_header() << lines;
    HL_queue_call([path = path_] { EXPECT_TRUE(MACRO__start_playback(path.c_str())); },
                  "play the macro");
  }
  ~played_macro() { std::remove(path_.c_str()); }
  played_macro(const played_macro &) = delete;
  played_macro &operator=(const played_macro &) = delete;

private:
  std::string path_;
};

TEST_F(GitConfirmationTest, APlayedBackChoiceIsSelectedAsTheUsersWouldBe) {
  std::vector<tag_t> chosen;
  for (const char *line : {"CONFIRMATION 0\n", "CONFIRMATION 1\n"}) {
    SEL_free_list(&own_.selected_list, true);
    g_confirmation_heard.clear();
    rest_and_click();
    const played_macro macro(line);
    run();
    EXPECT_FALSE(UI_QP_is_active()) << line;
    ASSERT_EQ(selected_at_end().size(), 1u) << line;
    chosen.push_back(selected_at_end()[0]);
  }
  EXPECT_NE(chosen[0], chosen[1]);
  EXPECT_FALSE(logged("Incorrect number of arguments"));
}

TEST_F(GitConfirmationTest, APlayedBackChoiceAnswersTheConfirmationDialogToo) {
  // Without the quick pick the older confirmation dialog asks, and the
  // macro's line answers it.
  GIT_set_use_quick_pick(false);
  std::vector<tag_t> chosen;
  for (const char *line : {"CONFIRMATION 0\n", "CONFIRMATION 1\n"}) {
    SEL_free_list(&own_.selected_list, true);
    g_confirmation_heard.clear();
    const std::size_t boxes = HL_ask_shown_boxes().size();
    rest_and_click();
    const played_macro macro(line);
    run();
    EXPECT_GT(HL_ask_shown_boxes().size(), boxes) << "the dialog came up: " << line;
    EXPECT_FALSE(MT_CONF_is_dialog_up());
    ASSERT_EQ(selected_at_end().size(), 1u) << line;
    chosen.push_back(selected_at_end()[0]);
  }
  EXPECT_NE(chosen[0], chosen[1]);
  EXPECT_FALSE(logged("not prepared to confirm"));
  GIT_set_use_quick_pick(true);
}

TEST_F(GitConfirmationTest, APlayedBackChoiceOutsideTheCandidatesIsRefused) {
  struct case_s {
    const char *line;
    const char *why;
  };
  for (const case_s c : {case_s{"CONFIRMATION 2\n", "CONFIRMATION -3 or 0 through 1"},
                         case_s{"CONFIRMATION -1\n", "CONFIRMATION -3 or 0 through 1"},
                         case_s{"CONFIRMATION\n", "CONFIRMATION <confirmation index>"}}) {
    SEL_free_list(&own_.selected_list, true);
    rest_and_click();
    const played_macro macro(c.line);
    HL_queue_wait(50);
    HL_queue_call([] { EXPECT_TRUE(UI_QP_is_active()) << "still the user's to answer"; }, "up");
    HL_queue_press(HL_NAV_CANCEL);
    // The synchronisation error's box, once for each refused line.
    constexpr const char *BOX_TEXT = "MESSAGE_TEXT  Incorrect number of arguments detected in current macro line.";
    const int errors = logged_times(BOX_TEXT);
    run();
    EXPECT_TRUE(logged(c.why)) << c.line;
    EXPECT_EQ(logged_times(BOX_TEXT), errors + 1) << c.line;
    EXPECT_FALSE(MACRO_isPlayback()) << "the playback ends there";
    EXPECT_EQ(SEL_ask_num_objects_in_list(&own_.selected_list), 0) << c.line;
  }
}

TEST_F(GitConfirmationTest, APlayedBackCancelSelectsNothingAndAChoiceNeedsAQuickPick) {
  {
    rest_and_click();
    const played_macro macro("CONFIRMATION -3\n");
    run();
  }
  EXPECT_FALSE(UI_QP_is_active());
  EXPECT_EQ(SEL_ask_num_objects_in_list(&own_.selected_list), 0);

  const played_macro macro("CONFIRMATION 0\n");
  run();
  EXPECT_TRUE(logged("KV Selection is not prepared to confirm on objects, the Quick Pick is "
                     "not present."));
}

} // namespace
