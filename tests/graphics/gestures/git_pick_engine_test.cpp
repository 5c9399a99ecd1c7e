// The pick engine as its callers meet it: requests of persistent-selection
// clients, the searches that run on a context of their own (the object
// under the pointer among a list, the MB3 pop-up's candidates, the objects
// a drag path crosses), the candidate count under the cursor, and the
// report of a gesture with the status-line text of a preselection.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "git_context_fixture.h"
#include "kvui/graphics/gestures/git_selection_internal.h"
#include <kvui/mt_boxes.h>
#include <kvui/sel_ball.h>
#include <kvui/uipos.h>

#include "basesvc/session/callback.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/geometry/geometry.h"

namespace {

// Gesture codes pick_engine_hear heard, in order; cleared in SetUp.
std::vector<int> g_pick_engine_reported;
std::vector<tag_t> g_deselected; // as the client saw it in the last report

// Declared ahead because pick_engine_hear, defined before it, calls it.
std::vector<tag_t> tags_of(SEL_list_s *list);

int pick_engine_hear(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  g_pick_engine_reported.push_back(pick->selection->g);
  // Replaced at every report, so it always holds the deselected list of the latest report,
  // whatever gesture that was.
  g_deselected = tags_of(&pick->selection->deselected_list);
  return 0;
}

// Line 10 runs along y 100..110 from x 100 to 300; line 11 along x 100..110
// from y 110 to 290; they cross at (105, 110).
constexpr double PICK_ENGINE_ON_10[3] = {200, 105, 0};
constexpr double CROSSING[3] = {105, 110, 0};
constexpr double PICK_ENGINE_EMPTY[3] = {700, 700, 0};
// Left of where the two lines meet, as far from each.
constexpr double BESIDE_BOTH[3] = {95, 110, 0};

std::vector<tag_t> tags_of(SEL_list_s *list) {
  std::vector<tag_t> tags;
  SEL_selected_object_s *o = nullptr;
  // Stops on a false return or a null object; an empty list gives an empty vector.
  for (bool more = SEL_find_head_of_list(list, &o); more && o != nullptr;
       more = SEL_find_next_in_list(list, &o))
    tags.push_back(o->eid);
  return tags;
}

class GitPickEngineTest : public GitContextTest {
protected:
  void SetUp() override {
    GitContextTest::SetUp();
    g_pick_engine_reported.clear();
    g_deselected.clear();
    SEL_enable_all_std_types(&own_.filter);
    GIT_register_gesture_cb(&own_, pick_engine_hear);
    GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_SINGLE_DESELECTION |
                                    GIT_GCB_PRESEL_NOTIFY);
    DSS_DVC_set_cursor_window(WINDOW);
  }
  // A persistent-selection client hands the context `tag` with a request.
  bool client_request(tag_t tag, int user_gesture) {
    // The object is built for `tag` in view 1 and handed to the context first; the gesture that
    // follows is always a click at PICK_ENGINE_ON_10, whatever the tag.
    SEL_selected_object_s object;
    SEL_initialize_selected_object(&object, tag, 3, 0);
    object.view = 1;
    GIT_process_selected_object(&own_, &object);
    return GIT_process_user_gesture(&own_, WINDOW, 1, GIT_A_single_pt, GIT_MB1, user_gesture,
                                    PICK_ENGINE_ON_10, PICK_ENGINE_ON_10);
  }
  void select(tag_t tag) {
    // Adds straight to the selected list, with no gesture, so nothing is reported.
    SEL_selected_object_s object;
    SEL_initialize_selected_object(&object, tag, 3, 0);
    object.view = 1;
    SEL_add_to_list(&own_.selected_list, &object);
  }
};

TEST_F(GitPickEngineTest, ClientRequestsSelectAndDeselectTheOfferedObject) {
  client_request(10, GIT_U_PSC_SEL);
  EXPECT_EQ(tags_of(&own_.selected_list), std::vector<tag_t>{10});
  ASSERT_FALSE(g_pick_engine_reported.empty());
  EXPECT_EQ(g_pick_engine_reported.back(), KVUI_ANT_SELECT_MSG);

  // The same object requested for deselection leaves the list empty and appears in the report's
  // deselected list.
  client_request(10, GIT_U_PSC_DESEL);
  EXPECT_TRUE(tags_of(&own_.selected_list).empty());
  EXPECT_EQ(g_deselected, std::vector<tag_t>{10});
  EXPECT_EQ(g_pick_engine_reported.back(), KVUI_ANT_DESEL_MSG);
}

TEST_F(GitPickEngineTest, AClientRequestTheContextRefusesSelectsNothing) {
  SEL_disable_all_types(&own_.filter);
  const std::size_t before = g_pick_engine_reported.size();
  client_request(10, GIT_U_PSC_SEL);
  EXPECT_TRUE(tags_of(&own_.selected_list).empty());
  EXPECT_EQ(g_pick_engine_reported.size(), before) << "a refused request is not reported";
  // Deselecting what is not selected deselects nothing either.
  SEL_enable_all_std_types(&own_.filter);
  client_request(11, GIT_U_PSC_DESEL);
  EXPECT_TRUE(g_deselected.empty());
}

TEST_F(GitPickEngineTest, TheSelectedObjectUnderThePointerIsTheListedOne) {
  struct case_s {
    const double *point;
    std::vector<tag_t> selected;
    tag_t expected; // 0: none found
  };
  const case_s cases[] = {
      {PICK_ENGINE_ON_10, {10, 12}, 10},
      {PICK_ENGINE_ON_10, {11}, 0},       // line 11 is not under the pointer
      {CROSSING, {11}, 11},   // at the crossing only the selected line counts
      {PICK_ENGINE_EMPTY, {10, 11}, 0},
  };
  for (const case_s &c : cases) {
    // Each case starts from an empty selected list, rebuilt by SEL_process_add_to_list from the
    // fixture's object().
    SEL_free_list(&own_.selected_list, true);
    for (tag_t tag : c.selected) {
      SEL_selected_object_s o = object(tag);
      SEL_process_add_to_list(&own_, &o, true);
    }
    // The search reads the pointer and view from the context itself, so they are set directly
    // instead of by a gesture.
    for (int i = 0; i < 3; ++i)
      own_.point[i] = c.point[i];
    own_.view = 1;
    GIT_SEL_find_request_s request{&own_, &own_.selected_list, GIT_U_SEL_SNGL, true, {}};
    const bool found = GIT_SEL__find_cand_from_list(&request);
    EXPECT_EQ(found, c.expected != 0) << c.point[0] << "," << c.point[1];
    if (found) {
      EXPECT_EQ(request.object.eid, c.expected);
    }
    EXPECT_EQ(tags_of(&own_.selected_list), c.selected) << "the list is left as it was";
  }
  EXPECT_EQ(own_.q_cand_list.num_objs, 0) << "the caller's candidates are not touched";
  SEL_free_list(&own_.selected_list, true);
}

TEST_F(GitPickEngineTest, ThePopUpOffersTheCandidatesAsNearAsTheFirst) {
  struct case_s {
    const double *point;
    int count;
  };
  for (const case_s c : {case_s{BESIDE_BOTH, 2}, case_s{PICK_ENGINE_ON_10, 1}, case_s{PICK_ENGINE_EMPTY, 0}}) {
    own_.view = 1;
    // Starts at -1 so a call that left count untouched would fail the check.
    int count = -1;
    SEL_selected_object_s *array = nullptr;
    const bool found = GIT_SEL__find_sc_popup_cand(&own_, c.point, &count, &array);
    EXPECT_EQ(found, c.count > 0);
    EXPECT_EQ(count, c.count) << c.point[0] << "," << c.point[1];
    if (count == 2) {
      EXPECT_NE(array[0].eid, array[1].eid);
    }
    SM_free(array);
  }
}

TEST_F(GitPickEngineTest, ADragPathFindsTheObjectsItCrossesInItsView) {
  // A stroke down across line 10, well away from line 11.
  const double start[3] = {200, 80, 0}, end[3] = {200, 130, 0};
  int ball_type = 0;
  double ball = 0;
  // The ball is saved before the search and compared after it, so the search must leave the user's
  // ball type and size as they were.
  SEL_ask_ball(&ball_type, &ball);
  GIT_SEL_drag_path_ends_s ends{};
  GIT_drag_path_data_s *path = GIT_SEL__drag_snap_sel(&own_, 1, start, end, &ends);
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->count, 1);
  EXPECT_EQ(path->ids[0], 10u);
  EXPECT_DOUBLE_EQ(ends.middle[0], 200);
  EXPECT_DOUBLE_EQ(ends.middle[1], 105);
  EXPECT_EQ(ends.view_tag, 1u);
  // The caller owns the returned path and its ids array and frees both with SM_free.
  SM_free(path->ids);
  SM_free(path);
  int type_after = 0;
  double ball_after = 0;
  SEL_ask_ball(&type_after, &ball_after);
  EXPECT_EQ(type_after, ball_type);
  EXPECT_DOUBLE_EQ(ball_after, ball) << "the ball is the user's again";

  // A view holding nothing, and a stroke far from every object, both give null.
  EXPECT_EQ(GIT_SEL__drag_snap_sel(&own_, 2, start, end, nullptr), nullptr) << "nothing in view 2";
  const double far_start[3] = {700, 600, 0}, far_end[3] = {700, 650, 0};
  EXPECT_EQ(GIT_SEL__drag_snap_sel(&own_, 1, far_start, far_end, nullptr), nullptr);
}

TEST_F(GitPickEngineTest, TheCandidateCountIsWhatLiesUnderTheCursor) {
  struct case_s {
    const double *point;
    int count;
  };
  for (const case_s c : {case_s{CROSSING, 2}, case_s{PICK_ENGINE_ON_10, 1}, case_s{PICK_ENGINE_EMPTY, 0}}) {
    for (int i = 0; i < 3; ++i)
      own_.point[i] = c.point[i];
    // The context is set up as a motion in view 1 on WINDOW; candidate_count must count what lies
    // at the point and leave action, user_gesture and g as set here.
    own_.view = own_.vsn = 1;
    own_.device = WINDOW;
    own_.action = GIT_A_motion;
    own_.user_gesture = GIT_U_PRE_POS;
    own_.g = KVUI_PRE_POSITION;
    EXPECT_EQ(git::candidate_count(&own_), c.count) << c.point[0] << "," << c.point[1];
    EXPECT_EQ(own_.action, GIT_A_motion) << "the context's gesture is left as it was";
    EXPECT_EQ(own_.user_gesture, GIT_U_PRE_POS);
    EXPECT_EQ(own_.g, KVUI_PRE_POSITION);
  }
}

TEST_F(GitPickEngineTest, NoPreselectionTextShowsWithinASecondOfASelection) {
  const auto move_to = [this](const double *p) {
    GIT_process_user_gesture(&own_, WINDOW, 1, GIT_A_motion, GIT_MB1, GIT_U_PRE_SEL_ND, p, p);
  };
  const auto status = [] {
    const char *text = KVUI_ask_message(UI_STATUS_AREA);
    return std::string(text != nullptr ? text : "");
  };
  GIT_process_user_gesture(&own_, WINDOW, 1, GIT_A_single_pt, GIT_MB1, GIT_U_SEL_SNGL, PICK_ENGINE_ON_10,
                           PICK_ENGINE_ON_10);
  ASSERT_EQ(tags_of(&own_.selected_list), std::vector<tag_t>{10});
  KVUI_set_message(UI_STATUS_AREA, "", false, false);
  const double on_11[3] = {105, 200, 0};
  move_to(on_11);
  // Timeline: the first check runs about 200 ms after the selection, inside the second; the
  // pointer is moved again about 1200 ms in and checked 200 ms later, by when text must show.
  HL_queue_wait(200);
  HL_queue_call([&] { EXPECT_EQ(status(), "") << "right after the selection"; }, "early");
  HL_queue_wait(1000);
  HL_queue_call([&] { move_to(on_11); }, "again");
  HL_queue_wait(200);
  HL_queue_call([&] { EXPECT_NE(status(), "") << "a second later"; }, "late");
  // Runs the queued waits and calls; the EXPECTs inside the queued calls are evaluated only now.
  in_loop(EVT_EVENT_TOP_LEVEL, &own_, [] {});
  EXPECT_EQ(own_.presel.eid, 11u);
}

// Line 31 belongs to groups 30 and 40; line 32 to group 30 alone, line 34
// to group 40 alone; line 35 to none.
constexpr const char *GROUPED_MODEL =
    "part 1\nview 1 0 0 1000 800 work\nobject 30 type=15\nobject 40 type=15\n"
    "object 31 type=3 group=30 group=40 box=1:100,100,300,110\n"
    "object 32 type=3 group=30 box=1:100,300,300,310\n"
    "object 34 type=3 group=40 box=1:100,500,300,510\n"
    "object 35 type=3 box=1:100,700,300,710\n";

TEST_F(GitPickEngineTest, DeselectingAnObjectTakesTheMembersOfItsGroupsWithIt) {
  struct case_s {
    const char *what;
    std::uint32_t options;
    std::vector<tag_t> left, deselected;
  };
  const case_s cases[] = {
      {"members of both groups go", 0, {35}, {31, 32, 34}},
      {"the context keeps group members", 0x1000, {32, 34, 35}, {31}},
  };
  load(GROUPED_MODEL);
  // Only selection and deselection reports, so g_deselected comes from the deselection.
  GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_SINGLE_DESELECTION);
  for (const case_s &c : cases) {
    SEL_free_list(&own_.selected_list, true);
    // Each case starts with all four lines selected, without a report.
    for (tag_t tag : {31, 32, 34, 35})
      select(tag);
    // With options 0, deselecting 31 also takes 32 through group 30 and 34 through group 40,
    // leaving 35; the second case's options value, which the table names as keeping group members,
    // takes 31 alone.
    SEL_set_options_mask(&own_, c.options);
    GIT_process_user_gesture(&own_, WINDOW, 1, GIT_A_single_pt, GIT_MB1, GIT_U_DESEL_SNGL, PICK_ENGINE_ON_10,
                             PICK_ENGINE_ON_10);
    EXPECT_EQ(tags_of(&own_.selected_list), c.left) << c.what;
    std::vector<tag_t> heard = g_deselected;
    // Sorted because only the set deselected is checked, not its order.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, c.deselected) << c.what;
  }
  SEL_free_list(&own_.selected_list, true);
}

TEST_F(GitPickEngineTest, ASelectionIsReportedInTheObjectsViewAndRemembered) {
  ACOM_s *numerics = ACOM_ask_record();
  // Both remembered views are zeroed so the checks below see what this test's gestures set.
  numerics->last_selection_view = numerics->last_position_view = 0;
  double heard_point[3] = {0, 0, 0}, heard_point2[3] = {0, 0, 0};
  // Static so the captureless callback below can write into the local arrays through them.
  static double *point = heard_point, *point2 = heard_point2;
  GIT_register_gesture_cb(&own_, [](DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
    g_pick_engine_reported.push_back(pick->selection->g);
    std::copy(pick->selection->point, pick->selection->point + 3, point);
    std::copy(pick->selection->point2, pick->selection->point2 + 3, point2);
    return 0;
  });
  // The view is moved, so that its points differ from the screen's: the
  // object now shows its scale times the move further on.
  double moved[3] = {0, 0, 0};
  ASSERT_TRUE(DSS_VIEW_ask_translation(1, moved));
  moved[0] += 40;
  moved[1] -= 25;
  ASSERT_TRUE(DSS_VIEW__set_translation(1, moved));
  const double s = DSS_VIEW_ask_scale(1);
  // The click point is ON_10 plus (3, 2) plus the move times s; with s = 1 that is (243, 82).
  const double at[3] = {PICK_ENGINE_ON_10[0] + 3 + 40 * s, PICK_ENGINE_ON_10[1] + 2 - 25 * s, 0};
  GIT_process_user_gesture(&own_, WINDOW, 1, GIT_A_single_pt, GIT_MB1, GIT_U_SEL_SNGL, at, at);
  ASSERT_FALSE(g_pick_engine_reported.empty());
  ASSERT_EQ(g_pick_engine_reported.back(), KVUI_SELECT_SINGLE);
  double in_view[3] = {0, 0, 0};
  ASSERT_TRUE(UIPOS_in_view(at, 1, in_view));
  // Makes sure view and screen coordinates differ, so the two checks below cannot pass by
  // coinciding.
  ASSERT_NE(in_view[0], at[0]);
  for (int i = 0; i < 2; ++i) {
    EXPECT_DOUBLE_EQ(point[i], in_view[i]) << "the pick in the object's view";
    EXPECT_DOUBLE_EQ(point2[i], at[i]) << "the screen position";
  }
  // A selection sets the remembered selection view to the object's view 1 and leaves the position
  // view at 0.
  EXPECT_EQ(numerics->last_selection_view, 1);
  EXPECT_EQ(numerics->last_position_view, 0) << "a selection is no position";

  // With positions accepted, a click on empty space is reported as a position: it sets the
  // position view, keeps the selection view, and reports the screen point unchanged.
  GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_SINGLE_POSITION);
  GIT_process_user_gesture(&own_, WINDOW, 1, GIT_A_single_pt, GIT_MB1, GIT_U_SEL_SNGL, PICK_ENGINE_EMPTY,
                           PICK_ENGINE_EMPTY);
  ASSERT_EQ(g_pick_engine_reported.back(), KVUI_POSITION_SINGLE);
  EXPECT_EQ(numerics->last_position_view, 1);
  EXPECT_EQ(numerics->last_selection_view, 1);
  EXPECT_DOUBLE_EQ(point[0], PICK_ENGINE_EMPTY[0]) << "a position stays on the screen";
  SEL_free_list(&own_.selected_list, true);
}

TEST_F(GitPickEngineTest, ADragPathSampleTellsTheClientWhichObjectsItCrossed) {
  static std::vector<std::vector<tag_t>> crossed;
  crossed.clear();
  GIT_register_gesture_cb(&own_, [](DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
    std::vector<tag_t> ids;
    if (const GIT_drag_path_data_s *path = GIT_ask_drag_path_data(pick->selection))
      ids.assign(path->ids, path->ids + path->count);
    crossed.push_back(ids);
    return 0;
  });
  GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_DRAG_PATH);
  // Down across line 10, then along empty space; then across it again with
  // drag-path selection switched off. The samples find exact crossings
  // only: no selection ball reaches round them (the window's start gave
  // one of the pick size's radius).
  SEL_set_ball(0, 0);
  const double before[3] = {200, 80, 0}, after[3] = {200, 130, 0}, away[3] = {700, 650, 0};
  const auto sample = [this](const double *from, const double *to) {
    // Each call is one drag-path sample from one point to the next; the callback records the path
    // data the context holds for it.
    GIT_process_user_gesture(&own_, WINDOW, 0, GIT_A_drag, GIT_MB1, GIT_U_DRAG_PATH, from, to);
  };
  sample(before, after);
  sample(after, away);
  GIT_set_drag_path_selection(&own_, false);
  // The same stroke with drag-path selection off reports no crossed objects.
  sample(before, after);
  ASSERT_EQ(crossed.size(), 3u);
  EXPECT_EQ(crossed[0], std::vector<tag_t>{10});
  EXPECT_TRUE(crossed[1].empty());
  EXPECT_TRUE(crossed[2].empty()) << "drag-path selection off";
  EXPECT_EQ(GIT_ask_drag_path_data(&own_), nullptr) << "freed once reported";
}

// The objects the context's pop-up callback was asked about.
std::vector<tag_t> g_popup_objects;

// Collects the object each pop-up request names; with GIT_DYNPOP_ANYWHERE over empty space that
// object is 0.
void note_popup_object(KVUI_selection_s *, GIT_popup_event_s *event, void *, DYN_POP_manager_list_s **) {
  g_popup_objects.push_back(event->object);
}

void offer_line_10(KVUI_selection_s *, void *, SEL_list_s *candidates) {
  SEL_selected_object_s line;
  SEL_initialize_selected_object(&line, 10, 3, 0);
  SEL_add_to_list(candidates, &line);
}

TEST_F(GitPickEngineTest, MB3AsksForThePopUpOfTheObjectThePopUpModeFinds) {
  struct case_s {
    const char *what;
    int mode;
    std::vector<tag_t> selected;
    bool offers_line_10;
    const double *point;
    std::vector<tag_t> asked; // what the callback was asked about
  };
  const case_s cases[] = {
      {"an object that is not selected has none", GIT_DYNPOP_ON_SELECTED_OBJECT, {}, false, PICK_ENGINE_ON_10, {}},
      {"a selected object under the pointer", GIT_DYNPOP_ON_SELECTED_OBJECT, {10}, false, PICK_ENGINE_ON_10, {10}},
      {"the selected one of two", GIT_DYNPOP_ON_SELECTED_OBJECT, {11}, false, CROSSING, {11}},
      {"one the client offers", GIT_DYNPOP_ON_SELECTED_OBJECT, {}, true, PICK_ENGINE_ON_10, {10}},
      {"anywhere, even over nothing", GIT_DYNPOP_ANYWHERE, {}, false, PICK_ENGINE_EMPTY, {0}},
      {"switched off", GIT_DYNPOP_DISABLED, {10}, false, PICK_ENGINE_ON_10, {}},
  };
  // Registered once; each case then sets its own selection, candidate callback and pop-up mode.
  GIT_register_popup_callback(&own_, note_popup_object, nullptr, nullptr);
  for (const case_s &c : cases) {
    g_popup_objects.clear();
    SEL_free_list(&own_.selected_list, true);
    for (tag_t tag : c.selected) {
      SEL_selected_object_s o = object(tag);
      SEL_process_add_to_list(&own_, &o, true);
    }
    // Null when the case offers nothing, so an earlier case's callback does not carry over.
    GIT_register_popup_cand_list_cb(&own_, c.offers_line_10 ? offer_line_10 : nullptr);
    GIT_set_dyn_popup_mode(&own_, c.mode);
    // An MB3 click through the headless queue at the case's point, truncated to whole pixels; the
    // loop then delivers it.
    HL_queue_mouse_click_graphics(WINDOW, static_cast<int>(c.point[0]),
                                  static_cast<int>(c.point[1]), HL_MB3, 0);
    in_loop(EVT_EVENT_TOP_LEVEL, &own_, [] {});
    EXPECT_EQ(g_popup_objects, c.asked) << c.what;
  }
  SEL_free_list(&own_.selected_list, true);
}

TEST_F(GitPickEngineTest, AClickOnEmptySpaceIsNotReportedAsASelection) {
  GIT_process_user_gesture(&own_, WINDOW, 1, GIT_A_single_pt, GIT_MB1, GIT_U_SEL_SNGL, PICK_ENGINE_EMPTY,
                           PICK_ENGINE_EMPTY);
  // Other reports, such as preselection, are allowed; only a single-selection report would fail.
  for (int g : g_pick_engine_reported)
    EXPECT_NE(g, KVUI_SELECT_SINGLE);
  EXPECT_TRUE(tags_of(&own_.selected_list).empty());
  // With positions accepted, the same click is a position.
  GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_SINGLE_POSITION);
  GIT_process_user_gesture(&own_, WINDOW, 1, GIT_A_single_pt, GIT_MB1, GIT_U_SEL_SNGL, PICK_ENGINE_EMPTY,
                           PICK_ENGINE_EMPTY);
  ASSERT_FALSE(g_pick_engine_reported.empty());
  EXPECT_EQ(g_pick_engine_reported.back(), KVUI_POSITION_SINGLE);
}

// The context's selection-done callbacks hear of a selection gesture that
// reported nothing, and of no preselection.
TEST_F(GitPickEngineTest, ASelectionThatReportsNothingTellsTheSelectionDoneCallbacks) {
  // Static so the captureless hear lambda can push into it; cleared because a static outlives the
  // test.
  static std::vector<KVUI_selection_s *> heard;
  heard.clear();
  const auto hear = [](int, void *context, void *) { heard.push_back(static_cast<KVUI_selection_s *>(context)); };
  // Registered on the reason the context uses for selection gestures, and unregistered at the end.
  ASSERT_TRUE(CALLBACK_register(GIT_ask_sel_gesture_cb_reason(), hear, nullptr));
  GIT_process_user_gesture(&own_, WINDOW, 1, GIT_A_single_pt, GIT_MB1, GIT_U_SEL_SNGL, PICK_ENGINE_EMPTY,
                           PICK_ENGINE_EMPTY);
  // A click on empty space selects and reports nothing, so the callbacks hear once, with own_ as
  // the context.
  EXPECT_EQ(heard, std::vector<KVUI_selection_s *>{&own_}) << "a click on empty space";
  GIT_process_user_gesture(&own_, WINDOW, 1, GIT_A_motion, GIT_MB1, GIT_U_PRE_SEL_ND, PICK_ENGINE_ON_10,
                           PICK_ENGINE_ON_10);
  EXPECT_EQ(heard.size(), 1U) << "a preselection is no selection";
  CALLBACK_unregister(GIT_ask_sel_gesture_cb_reason(), hear, nullptr);
}

} // namespace
