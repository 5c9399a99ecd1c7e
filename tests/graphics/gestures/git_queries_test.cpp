// The gesture predicates, the drag object, the double-click candidate, the
// drag test of an object and the programmatic gestures.
#include "git_context_fixture.h"
#include "kvui/graphics/git_internal.h"

namespace {

// One row per predicate check: the user gesture and action are written into the context, dm_drag
// goes to the drag setter, and the mask column is written into the context's type field.
struct predicate_case_s {
  const char *what;
  int user_gesture;
  int action;
  bool dm_drag;
  std::uint32_t mask;
  bool (*predicate)(const KVUI_selection_s *);
  bool expected;
};

TEST_F(GitContextTest, GesturePredicatesReadTheLastUserGestureAndAction) {
  // For example a preselection counts only as GIT_U_PRE_SEL_ND with a motion; a confirm press, a
  // replayed confirm or a position gesture makes the same predicate false.
  const predicate_case_s cases[] = {
      {"presel", GIT_U_PRE_SEL_ND, GIT_A_motion, false, 0, GIT_is_presel_gesture, true},
      {"presel, confirm press", GIT_U_PRE_SEL_ND, GIT_A_confirm_pt, false, 0, GIT_is_presel_gesture, false},
      {"presel, replayed confirm", GIT_U_PRE_SEL_ED, GIT_A_confirm_pt_pb, false, 0, GIT_is_presel_gesture, false},
      {"presel, position", GIT_U_PRE_POS, GIT_A_motion, false, 0, GIT_is_presel_gesture, false},
      {"deselect rect", GIT_U_DESEL_RECT, GIT_A_two_pt, false, 0, GIT_is_deselect_gesture, true},
      {"deselect, select", GIT_U_SEL_SNGL, GIT_A_single_pt, false, 0, GIT_is_deselect_gesture, false},
      {"chain", GIT_U_COMPLETE_CHN, GIT_A_single_pt, false, 0, GIT_is_chain_gesture, true},
      {"begin drag", GIT_U_PRE_POS, GIT_A_begin_drag, true, 0, GIT_is_begin_drag_gesture, true},
      {"begin drag, no manipulation", GIT_U_PRE_SEL_BD, GIT_A_begin_drag, false, 0, GIT_is_begin_drag_gesture, false},
      {"drag, replayed", GIT_U_PRE_POS, GIT_A_drag_pb, true, 0, GIT_is_drag_pos_gesture, true},
      {"drag, motion", GIT_U_PRE_POS, GIT_A_motion, true, 0, GIT_is_drag_pos_gesture, false},
      {"end drag, feedback", GIT_U_PRE_SEL_ED, GIT_A_term_drag, false, 0, GIT_is_end_drag_gesture, true},
      {"end drag, detached", GIT_U_DRAG_RLS, GIT_A_two_pt, true, GIT_GCB_DETACHED_DRAG, GIT_is_end_drag_gesture, true},
      {"end drag, handle without object", GIT_U_DRAG_RLS, GIT_A_two_pt, true, GIT_GCB_HANDLE_DRAG, GIT_is_end_drag_gesture, false},
      {"rectangle", GIT_U_DRAG_RLS, GIT_A_two_pt, false, GIT_GCB_CLASS_LIKE_SELECTION, GIT_is_rectangle_sel_gesture, true},
      {"rectangle while manipulating", GIT_U_DRAG_RLS, GIT_A_two_pt, true, GIT_GCB_RECTANGLE_SELECTION, GIT_is_rectangle_sel_gesture, false},
      {"confirm", GIT_U_NONE, GIT_A_confirm_pt_pb, false, 0, GIT_is_confirm_gesture, true},
      {"inherit", GIT_U_INHERIT, GIT_A_prog, false, 0, GIT_is_inherit_gesture, true},
      {"name", GIT_U_NAME_SEL, GIT_A_prog, false, 0, GIT_is_name_gesture, true},
  };
  for (const predicate_case_s &k : cases) {
    SCOPED_TRACE(k.what);
    own_.user_gesture = k.user_gesture;
    own_.action = k.action;
    own_.type = k.mask;
    GIT_set_dm_drag(k.dm_drag);
    EXPECT_EQ(k.predicate(&own_), k.expected);
    // Every predicate must answer false for a null context, whatever the row.
    EXPECT_FALSE(k.predicate(nullptr));
  }
  // The drag setter takes no context, so its flag is cleared to keep it out of later tests.
  GIT_set_dm_drag(false);
}

TEST_F(GitContextTest, TheDragObjectIsGivenOnlyWhileDragging) {
  // Starts the out record at a non-null tag so that the clearing at a failed query shows.
  SEL_selected_object_s out = object(99);
  own_.drag_obj = object(70, 149);
  own_.user_gesture = GIT_U_PRE_SEL_ND;
  own_.action = GIT_A_motion;
  // A motion action is no drag, so no drag object or drag handle is given.
  EXPECT_FALSE(GIT_ask_drag_object(&own_, &out)) << "a plain preselection";
  EXPECT_EQ(out.eid, NULL_TAG) << "the out tag is cleared";
  EXPECT_EQ(GIT_ask_drag_handle(&own_), NULL_TAG);
  // A drag action makes the same stored object count as the drag object.
  own_.action = GIT_A_drag;
  EXPECT_TRUE(GIT_ask_drag_object(&own_, &out));
  EXPECT_EQ(out.eid, 70u);
  EXPECT_EQ(GIT_ask_drag_handle(&own_), 70u) << "object 70 is a handle";
  own_.drag_obj = object(10);
  EXPECT_EQ(GIT_ask_drag_handle(&own_), NULL_TAG) << "a curve is no handle";

  add(&own_.selected_list, 10);
  add(&own_.selected_list, 11);
  // The drag object 10 is already listed; it is moved to the tail, not added twice, so the count
  // stays 2.
  GIT_select_drag_object(&own_, false);
  SEL_selected_object_s *tail = nullptr;
  ASSERT_TRUE(SEL_find_tail_of_list(&own_.selected_list, &tail));
  EXPECT_EQ(tail->eid, 10u) << "the drag object moves to the end";
  EXPECT_EQ(SEL_ask_num_objects_in_list(&own_.selected_list), 2);
  // Removes the drag object, leaving only 11.
  GIT_deselect_drag_object(&own_);
  EXPECT_EQ(SEL_ask_num_objects_in_list(&own_.selected_list), 1);
}

bool g_filter_answer = true;
// Accepts only tag 10, and only while g_filter_answer is true.
bool takes_double_clicks(KVUI_selection_s *, std::uint32_t tag) { return g_filter_answer && tag == 10; }

TEST_F(GitContextTest, TheDoubleClickCandidateNeedsTheMaskBitAndASetCandidate) {
  std::uint32_t tag = 99;
  EXPECT_FALSE(GIT_ask_dbclick_candidate(nullptr, &tag));
  // The out value is zeroed before the null check, so callers always read a defined tag.
  EXPECT_EQ(tag, 0u) << "the out value is cleared even for no context";
  tag = 99;
  // Without GIT_GCB_DBCLICK in the mask the offer is ignored and no candidate is set.
  GIT_offer_dbclick_candidate(&own_, 10);
  EXPECT_FALSE(own_.dbclick_cand_set) << "a context without the double-click bit takes none";
  EXPECT_FALSE(GIT_ask_dbclick_candidate(&own_, &tag));
  GIT_add_gesture_bits(&own_, GIT_GCB_DBCLICK);
  EXPECT_FALSE(GIT_ask_dbclick_candidate(&own_, &tag)) << "none set yet";
  GIT_offer_dbclick_candidate(&own_, 10);
  EXPECT_TRUE(GIT_ask_dbclick_candidate(&own_, &tag));
  EXPECT_EQ(tag, 10u);
  // The candidate becomes the double-click tag only once the context's gesture is KVUI_DBCLICK.
  EXPECT_EQ(GIT_ask_dbclick_tag(&own_), 0u) << "until the gesture is the double click";
  own_.g = KVUI_DBCLICK;
  EXPECT_EQ(GIT_ask_dbclick_tag(&own_), 10u);
  GIT_request_canceled_dbclick(&own_);
  EXPECT_TRUE(own_.request_canceled_dbclick);
}

TEST_F(GitContextTest, TheDoubleClickSetterTakesACandidateOnlyAfterASinglePick) {
  GIT_add_gesture_bits(&own_, GIT_GCB_DBCLICK);
  struct setter_case_s {
    int g, user_gesture, action;
    bool taken;
  };
  // Rows where a candidate is taken: a single point pick, a snap position, an unspecified gesture
  // and a confirm press of a preselection; a name selection, a programmatic action or a
  // preselection by motion take none.
  const setter_case_s cases[] = {
      {KVUI_SELECT_SINGLE, GIT_U_SEL_SNGL, GIT_A_single_pt, true},
      {KVUI_SELECT_SINGLE, GIT_U_NAME_SEL, GIT_A_single_pt, false},
      {KVUI_SELECT_SINGLE, GIT_U_SEL_SNGL, GIT_A_prog, false},
      {KVUI_SNAP_POSITION, GIT_U_SEL_SNGL, GIT_A_single_pt, true},
      {KVUI_UNSPECIFIED, GIT_U_NONE, GIT_A_void, true},
      {KVUI_PRE_SELECT, GIT_U_PRE_SEL_ND, GIT_A_confirm_pt, true},
      {KVUI_PRE_SELECT, GIT_U_PRE_SEL_ND, GIT_A_motion, false},
  };
  for (const setter_case_s &k : cases) {
    SCOPED_TRACE(::testing::Message() << k.g << " " << k.user_gesture << " " << k.action);
    // The setter only sets the flag, so each row clears it first.
    own_.dbclick_cand_set = false;
    own_.g = k.g;
    own_.user_gesture = k.user_gesture;
    own_.action = k.action;
    own_.device = WINDOW;
    GIT_set_dbclick_candidate(&own_, 11);
    EXPECT_EQ(own_.dbclick_cand_set, k.taken);
  }
}

// Three things are needed together: a registered filter, the double-click bit and a single-select
// user gesture; the filter then decides per tag, refusing 11.
TEST_F(GitContextTest, AnObjectTakesADoubleClickOnlyThroughTheFilterInASinglePick) {
  own_.user_gesture = GIT_U_SEL_SNGL;
  EXPECT_FALSE(GIT_is_dbclick_candidate(&own_, 10)) << "no filter";
  GIT_register_dbclick_filter_cb(&own_, takes_double_clicks);
  EXPECT_FALSE(GIT_is_dbclick_candidate(&own_, 10)) << "no double-click bit";
  GIT_add_gesture_bits(&own_, GIT_GCB_DBCLICK);
  EXPECT_TRUE(GIT_is_dbclick_candidate(&own_, 10));
  EXPECT_FALSE(GIT_is_dbclick_candidate(&own_, 11));
  own_.user_gesture = GIT_U_DESEL_SNGL;
  EXPECT_FALSE(GIT_is_dbclick_candidate(&own_, 10));
}

// Copies the int behind data into the hint and accepts only objects of type 3.
bool drags_curves(SEL_selected_object_s *object, KVUI_selection_s *, void *data,
                  GIT_presel_csr_hint_t *hint) {
  *hint = *static_cast<int *>(data);
  return object->type == 3;
}

TEST_F(GitContextTest, AnObjectIsDragableByTheMaskBitOfItsKindAndTheFilter) {
  int hint = 6;
  GIT_register_drag_filter_cb(&own_, drags_curves, &hint);
  own_.user_gesture = GIT_U_PRE_SEL_BD;
  EXPECT_FALSE(GIT_is_object_dragable(&own_, 10)) << "no object-drag bit";
  GIT_add_gesture_bits(&own_, GIT_GCB_OBJECT_DRAG);
  EXPECT_TRUE(GIT_is_object_dragable(&own_, 10));
  // An accepted object leaves the filter's hint, 6, in the context.
  EXPECT_EQ(own_.presel_csr_hint, 6);
  // Object 12 is not type 3, so the filter refuses it despite the bit.
  EXPECT_FALSE(GIT_is_object_dragable(&own_, 12)) << "the filter refuses an arc";
  EXPECT_FALSE(GIT_is_object_dragable(&own_, 70)) << "a handle needs the handle-drag bit";
  EXPECT_FALSE(GIT_is_object_dragable(&own_, NULL_TAG));
  own_.user_gesture = GIT_U_DESEL_SNGL;
  EXPECT_FALSE(GIT_is_object_dragable(&own_, 10)) << "only in a pick or a drag's begin";
}

// Interference is reported only in the first row: a precedence state, no suppression and an object
// that is no handle.
TEST_F(GitContextTest, TheWcsTakesPrecedenceOnlyWhenTheSelectionStepFoundItSo) {
  struct wcs_case_s {
    const char *why;
    int state;
    bool suppressed;
    std::uint32_t tag;
    bool interferes;
  };
  const wcs_case_s cases[] = {
      {"the WCS precedes", GIT_WCS_PICK_PRECEDES, false, 10, true},
      {"another state", 1, false, 10, false},
      {"no state", GIT_WCS_PICK_NONE, false, 10, false},
      {"suppressed for the gesture", GIT_WCS_PICK_PRECEDES, true, 10, false},
      {"a handle", GIT_WCS_PICK_PRECEDES, false, 70, false},
      {"no object", GIT_WCS_PICK_PRECEDES, false, NULL_TAG, false},
  };
  for (const wcs_case_s &k : cases) {
    SCOPED_TRACE(k.why);
    // Both setters take no context; setting both in every row keeps each row independent of the
    // one before.
    GIT__set_wcs_pick_state(k.state);
    GIT__suppress_wcs_test(k.suppressed);
    EXPECT_EQ(GIT_check_wcs_interference(&own_, k.tag, nullptr), k.interferes);
  }
}

TEST_F(GitContextTest, ModifiersOfTheLastGestureAreGivenWhenTheyCannotBeASelectionsModifiers) {
  // Packs the press modifier at GIT_CODE_PRESS_SHIFT and the key modifier at GIT_CODE_KEYS_SHIFT,
  // with a stray low bit that must not show up in either output.
  own_.modifiers = (GIT_MOD_SHIFT << GIT_CODE_PRESS_SHIFT) | (GIT_MOD_CTRL << GIT_CODE_KEYS_SHIFT) | 1;
  int press = -1, keys = -1;
  EXPECT_TRUE(GIT_ask_modifiers(&own_, &press, &keys)) << "no selection bits";
  EXPECT_EQ(press, GIT_MOD_SHIFT);
  EXPECT_EQ(keys, GIT_MOD_CTRL);
  GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION);
  // With a selection bit in the mask the modifiers are withheld and both outputs are zeroed; a
  // drag action gives them again.
  EXPECT_FALSE(GIT_ask_modifiers(&own_, &press, &keys));
  EXPECT_EQ(press, 0);
  EXPECT_EQ(keys, 0);
  own_.action = GIT_A_drag;
  EXPECT_TRUE(GIT_ask_modifiers(&own_, &press, &keys)) << "while dragging";
}

TEST_F(GitContextTest, ACursorAlignedPointLiesRightOfTheCursorInsideTheWindow) {
  double out[3] = {9, 9, 9};
  // action_info.inside is false, so the call fails and zeroes the output.
  EXPECT_FALSE(GIT_ask_cursor_aligned_pos(&own_, 0.5, out)) << "the last event was outside";
  EXPECT_EQ(out[0], 0);
  own_.action_info.inside = true;
  own_.point[0] = 100;
  own_.point[1] = 50;
  HL_set_screen_dimensions(1600, 1200);
  HL_set_screen_physical_size(16, 12);
  ASSERT_TRUE(GIT_ask_cursor_aligned_pos(&own_, 0.5, out));
  // A 1600-pixel width over a physical width of 16 gives 100 pixels per unit, so 0.5 adds 50; the
  // further 16 grows to 32 once cursor_tip is 3, and y stays at the cursor's 50.
  EXPECT_DOUBLE_EQ(out[0], 100 + 50 + 16);
  EXPECT_DOUBLE_EQ(out[1], 50);
  own_.cursor_tip = 3;
  ASSERT_TRUE(GIT_ask_cursor_aligned_pos(&own_, 0.5, out));
  EXPECT_DOUBLE_EQ(out[0], 100 + 50 + 32);
  HL_set_screen_physical_size(0, 12);
  // A physical width of 0 makes the call fail.
  EXPECT_FALSE(GIT_ask_cursor_aligned_pos(&own_, 0.5, out)) << "no division by a zero width";
}

// Counts reports to the gesture callback, each answered with 0.
int g_reports = 0;
int count_reports(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *) {
  ++g_reports;
  return 0;
}

TEST_F(GitContextTest, DeselectAllWithOnlySingleDeselectionTakesTheTailUntilTheListIsEmpty) {
  DSS_DVC__set_current_device(WINDOW);
  for (tag_t tag : {10u, 11u, 12u})
    add(&own_.selected_list, tag);
  g_reports = 0;
  GIT_register_gesture_cb(&own_, count_reports);
  GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_DESELECTION);
  // Each step reports one deselect-last gesture and removes the tail, so three objects give three
  // reports and an empty list; the callback never asks to finish, so the result is false.
  EXPECT_FALSE(GIT_deselect_all(&own_)) << "the last step went on";
  EXPECT_EQ(SEL_ask_num_objects_in_list(&own_.selected_list), 0);
  EXPECT_EQ(g_reports, 3) << "one deselect-last gesture per object";
  EXPECT_EQ(own_.user_gesture, GIT_U_DESEL_LAST);
  EXPECT_FALSE(GIT_deselect_all(&own_)) << "an empty list";
  EXPECT_FALSE(GIT_deselect_all(nullptr));
}

int g_readds = 0;
// A client that puts every deselected object straight back.
int put_back(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  KVUI_selection_s *c = pick->selection;
  ++g_readds;
  SEL_selected_object_s o{};
  SEL_initialize_selected_object(&o, 12, 5, 0);
  SEL_add_to_list(&c->selected_list, &o);
  return 0;
}

TEST_F(GitContextTest, DeselectAllStopsWhenAClientRefusesInsteadOfLooping) {
  DSS_DVC__set_current_device(WINDOW);
  for (tag_t tag : {10u, 11u, 12u})
    add(&own_.selected_list, tag);
  g_readds = 0;
  GIT_register_gesture_cb(&own_, put_back);
  GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_DESELECTION);
  GIT_deselect_all(&own_);
  // A step that changed neither count nor tail ends the loop after one report instead of repeating
  // forever.
  EXPECT_EQ(g_readds, 1) << "the step left count and tail as they were";
  EXPECT_EQ(SEL_ask_num_objects_in_list(&own_.selected_list), 3);
}

TEST_F(GitContextTest, DeselectAllIsOneGestureWithAllDeselectionAndNoneWithoutDeselectBits) {
  DSS_DVC__set_current_device(WINDOW);
  for (tag_t tag : {10u, 11u})
    add(&own_.selected_list, tag);
  g_reports = 0;
  GIT_register_gesture_cb(&own_, count_reports);
  GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION);
  // Without any deselect bit there is no report and both objects stay listed.
  EXPECT_FALSE(GIT_deselect_all(&own_));
  EXPECT_EQ(g_reports, 0);
  EXPECT_EQ(SEL_ask_num_objects_in_list(&own_.selected_list), 2);
  GIT_set_gesture_mask(&own_, GIT_GCB_ALL_DESELECTION);
  // With the all-deselection bit the whole list goes in one KVUI_DESELECT_ALL report.
  GIT_deselect_all(&own_);
  EXPECT_EQ(g_reports, 1);
  EXPECT_EQ(own_.g, KVUI_DESELECT_ALL);
  EXPECT_EQ(SEL_ask_num_objects_in_list(&own_.selected_list), 0);
}

TEST_F(GitContextTest, SelectSingleWithoutAViewUsesTheWorkViewAndTheCurrentWindow) {
  DSS_DVC__set_current_device(WINDOW);
  GIT_register_gesture_cb(&own_, count_reports);
  GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION);
  SEL_selected_object_s o = object(10);
  // View 0 makes the entry use the work view and the current window.
  o.view = 0;
  EXPECT_FALSE(GIT_select_single(&own_, 0, &o)) << "the client did not ask to finish";
  EXPECT_EQ(own_.objView, DSS_VIEW_ask_work_vseq());
  EXPECT_EQ(own_.device, WINDOW);
  EXPECT_EQ(own_.action, GIT_A_prog);
  SEL_selected_object_s *listed = nullptr;
  EXPECT_TRUE(SEL_find_in_list(&own_.selected_list, 10, &listed));
  // A null context or a null object returns false.
  EXPECT_FALSE(GIT_select_single(nullptr, 0, &o));
  EXPECT_FALSE(GIT_select_single(&own_, 0, nullptr));
}

} // namespace
