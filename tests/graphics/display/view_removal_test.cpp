// Taking view sequences off the display (slots 7 to 13 of the view
// operations table), the undo of a view's creation, the display undo
// entries they leave, and the views' undo filter around a user's undo.
#include <algorithm>
#include <string>
#include <vector>

#include "basesvc/session/callback.h"
#include "basesvc/errors/error.h"
#include "basesvc/session/kv_reason.h"
#include "datakeep/undo.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/display_undo.h"
#include "modeldoc/display/frame_rate_display.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_params.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/display/view_table.h"
#include "rendersvc/dss.h"
#include "session_fixture.h"
#include <kvui/dss_view.h>

namespace {

constexpr const char *VIEW_REMOVAL_MODEL = "part 1 work root\n"
                              "view 1 0 0 1000 800 work\n"
                              "view 2 0 0 1000 800\n"
                              "view 3 0 0 1000 800\n"
                              "object 10 type=70 subtype=0 box=1:10,10,20,20 box=2:10,10,20,20\n";

// True when the display logged this exact call string at any point since the last
// DSS__clear_view_calls. Tests clear the log before each action so that calls from earlier steps
// cannot satisfy a later check.
bool called(const std::string &call) {
  const std::vector<std::string> &calls = DSS__ask_view_calls();
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Every test starts from the freshly loaded three-view model, the interactive view table
// registered, and an empty call log.
class ViewRemovalTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    std::string error;
    // Loading has to succeed before the table is set up; on failure the loader's error text is
    // printed.
    ASSERT_EQ(MODEL_load_text(VIEW_REMOVAL_MODEL, &error), 0) << error;
    // Registers this library's view operations with the display; the tests then call the slots
    // straight through the table pointer.
    DSS_VIEW_init_interactive();
    table = DSS_VIEW__ask_registered_functions();
    ASSERT_NE(table, nullptr);
    // Drops the calls made while loading and registering, so each test's log holds only what its
    // own actions did.
    DSS__clear_view_calls();
  }
  // A user-visible undo mark named "before", so the next UNDO_KV_user_undo has exactly the steps
  // after it to take back. The mark's handle is not kept.
  static void mark() {
    UNDO_mark_t m = UNDO_NO_MARK;
    JA_SESSION_set_undo_mark(UNDO_KV_VISIBLE, "before", &m);
  }
  // Points at the table the display library holds; the fixture only reads through it.
  const DSS_VIEW__registrations_s *table = nullptr;
};

// Both passes remove sequence 2, first with keep 0 and then with keep 1. Only the pick-map
// deletion depends on keep: it is made only when keep is 0. The layout removal, records deletion,
// status reset and undo entry happen either way.
TEST_F(ViewRemovalTest, ASequenceGoesWithOrWithoutItsPickMapAndRecordsAndLeavesAnUndoEntry) {
  for (int keep : {0, 1}) {
    DSS__clear_view_calls();
    // The count is taken inside the loop, so each pass is checked for its own single new entry
    // rather than for two in total.
    const int entries = DSS_UNDO_ask_entry_count(DSS_UNDO_VSEQ_REMOVED);
    table->remove_sequence_display(2, keep);
    EXPECT_TRUE(called("DSS_LYT_remove_view 2")) << keep;
    EXPECT_TRUE(called("VLL_delete 2")) << keep;
    EXPECT_EQ(called("DSS_IIF_delete_iif 2"), keep == 0) << keep;
    EXPECT_TRUE(called("HRT_set_mod_status 2 0")) << keep;
    // The status change is made with transform invalidation suppressed; this checks that the
    // suppression is back to 0 once the removal returns.
    EXPECT_EQ(DSS_ask_xform_invalidation_suppressed(), 0) << "put back after the status change";
    EXPECT_EQ(DSS_UNDO_ask_entry_count(DSS_UNDO_VSEQ_REMOVED), entries + 1) << keep;
  }
}

// Sequence 3 is made the current drawing and view 1 an active member view, so removing sequence 3
// can also reach view 1 through the visitor, logged as "gt673f 1".
TEST_F(ViewRemovalTest, TheCurrentDrawingsMemberViewsGoThroughTheVisitorOnly) {
  DISPLAY__set_current_drawing(3, 3);
  DSS_VIEW__set_active_member_view(1, true);
  struct row_s {
    int drawing_flag, visitor_sequence, visitor_mode;
    bool member_off, drawing_off;
  } rows[] = {{0, 1, 1, true, false}, {1, 1, 1, true, true}, {1, 1, 0, false, true}};
  for (const row_s &row : rows) {
    DSS__clear_view_calls();
    // The keep argument is 0 in every row, so pick maps play no part in what is checked here.
    table->remove_sequence_and_members(3, row.drawing_flag, 0, row.visitor_sequence, row.visitor_mode);
    EXPECT_EQ(called("gt673f 1"), row.member_off) << row.drawing_flag << row.visitor_mode;
    EXPECT_EQ(called("DSS_LYT_remove_view 3"), row.drawing_off) << row.drawing_flag << row.visitor_mode;
  }
  DSS__clear_view_calls();
  // Slot 10 with the drawing flag set still takes the drawing's display, but it passes no visitor
  // sequence or mode, so member view 1 is untouched.
  table->remove_sequence(3, 1);
  EXPECT_FALSE(called("gt673f 1")) << "slot 10 hands the visitor no sequence or mode";
  EXPECT_TRUE(called("DSS_LYT_remove_view 3"));
  DSS__clear_view_calls();
  // Sequence 2 is not the current drawing, so it is removed even with flag 0.
  table->remove_sequence(2, 0);
  EXPECT_TRUE(called("DSS_LYT_remove_view 2")) << "any other sequence goes whatever the flag";
}

TEST_F(ViewRemovalTest, AMemberViewLeavingItsDrawing) {
  DISPLAY__set_current_drawing(3, 3);
  // Each row calls remove_member_view for drawing 3 and view 2, then compares the whole call log
  // in order. With drawing_sequence 0 nothing happens. With 3, the current drawing, view 2's own
  // sequence goes, and remove false keeps the pick map (gt673d's last argument 1, no
  // DSS_IIF_delete_iif). With 1, view 2 is taken out of view 1's display, or only hidden there
  // when remove is false, then dropped from view 1's selection map either way.
  struct row_s {
    int drawing_sequence;
    bool remove;
    std::vector<std::string> calls;
  } rows[] = {
      {0, true, {}},
      // The member view's own sequence goes (through slot 11), its pick map
      // and records with it or kept.
      {3,
       true,
       {"gt673d 2 1 0", "DSS_LYT_remove_view 2", "VLL_delete 2", "DSS_IIF_delete_iif 2", "HRT_set_mod_status 2 0"}},
      {3, false, {"gt673d 2 1 1", "DSS_LYT_remove_view 2", "VLL_delete 2", "HRT_set_mod_status 2 0"}},
      {1, true, {"DSS_DEL_remove_from_view 2 60 0 1", "DSS_SEL_delete_from_map_of_view 1 2", "DSS_request_ws_update"}},
      {1,
       false,
       {"DSS_set_entity_visibility_off 2 1", "DSS_SEL_delete_from_map_of_view 1 2", "DSS_request_ws_update"}},
  };
  for (const row_s &row : rows) {
    DSS__clear_view_calls();
    table->remove_member_view(3, 2, row.drawing_sequence, row.remove);
    EXPECT_EQ(DSS__ask_view_calls(), row.calls) << row.drawing_sequence << " " << row.remove;
  }
}

// View 2 is marked detached under sequence 2, so this slot removes it itself. The view goes first,
// then its pick map, then the layout state change and status reset, and a workstation update ends
// the sequence.
TEST_F(ViewRemovalTest, ADetachedViewIsRemovedHereAnyOtherByTheDisplay) {
  DISPLAY__set_detached(2, 2);
  table->remove_detached_view(2);
  EXPECT_EQ(DSS__ask_view_calls(),
            (std::vector<std::string>{"DSS_delete_view 2", "DSS_IIF_delete_iif 2", "DSS_LYT_change_view_state 2 2 0",
                                      "HRT_set_mod_status 2 0", "DSS_request_ws_update"}));
  DSS__clear_view_calls();
  // View 1 is not detached, so the slot only hands it on to gt0003 and logs nothing else.
  table->remove_detached_view(1);
  EXPECT_EQ(DSS__ask_view_calls(), (std::vector<std::string>{"gt0003 1"}));
}

TEST_F(ViewRemovalTest, ActiveMemberViewsLeaveTheDisplay) {
  // An active member view is removed through the visitor and then the slot 12 chain; dsp694 and a
  // workstation update follow.
  DSS_VIEW__set_active_member_view(2, true);
  table->remove_active_member_views();
  EXPECT_EQ(DSS__ask_view_calls(),
            (std::vector<std::string>{"gt673f 2", "DSS_LYT_remove_view 2", "VLL_delete 2", "DSS_IIF_delete_iif 2",
                                      "HRT_set_mod_status 2 0", "dsp694 2", "DSS_request_ws_update"}));

  DSS__clear_view_calls();
  // View 2 becomes a kind-0 member view and view 3 a kind-10 view. With view 2's member state at
  // 1, the state change removes view 2's sequence and then removes it from sequence 3 as the last
  // call.
  DSS_VIEW__set_kind(2, 0, true, true);
  DSS_VIEW__set_kind(3, 10, false, true);
  VIEW__set_member_view_state(2, 1);
  table->member_view_changed_state(2);
  EXPECT_EQ(DSS__ask_view_calls(),
            (std::vector<std::string>{"gt673d 2 1 0", "DSS_LYT_remove_view 2", "VLL_delete 2", "DSS_IIF_delete_iif 2",
                                      "HRT_set_mod_status 2 0", "DSS_DEL_remove_from_view 2 60 0 3"}));
}

// Counts callback calls; it is shared by two tests, and each resets it before registering.
int g_views_removed = 0;
// Ignores all its arguments, since only the number of calls is checked.
void count_view_removed(int, void *, void *) { ++g_views_removed; }

TEST_F(ViewRemovalTest, UndoingACreationWithoutAViewportNotesItAndStillCleansUp) {
  g_views_removed = 0;
  // Reason 27 is counted to show that it fires exactly once even when the undone view no longer
  // had a sequence.
  CALLBACK_register(KV_REASON_ask_reason_number(27), count_view_removed, nullptr);
  // Checking level 1 makes the internal notes below get logged. It is reset before the assertions
  // so that a failing check does not leave it raised.
  ERROR_set_checking_level(1);
  // Deleting view 2 beforehand means the undo of its creation finds no sequence to remove.
  DSS_delete_view_and_viewport(2);
  // Clears the deletion's own calls, so that VLL_delete and the rest can only come from the undo.
  DSS__clear_view_calls();
  DSS_VIEW_undo_create(2);
  ERROR_set_checking_level(0);
  EXPECT_TRUE(logged("dss undo: asked to remove vseq 2 that doesn't exist")) << log();
  EXPECT_TRUE(called("VLL_delete 2"));
  EXPECT_TRUE(called("DSS_IIF_delete_iif 2"));
  EXPECT_TRUE(called("HRT_set_mod_status 2 0"));
  EXPECT_EQ(g_views_removed, 1);
  // View 2 is not detached, so the undo reaches its case-0 fallback and reports it, after the
  // clean-up above has already run.
  EXPECT_TRUE(logged("Unexpected case 0 found for view 2, vseq 2. Please report.")) << "not a detached view";

  // A detached view 3 takes the other path: the undo deletes its view and viewport through the
  // display, and it leaves the detached list.
  DISPLAY__set_detached(3, 3);
  DSS_VIEW_undo_create(3);
  EXPECT_TRUE(called("DSS_delete_view_and_viewport 3"));
  EXPECT_TRUE(DISPLAY_ask_detached_views().empty());
}

TEST_F(ViewRemovalTest, UndoPutsARemovedSequenceBackAndTakesANewViewAway) {
  // A mark before each action makes each user undo take back just that one action.
  mark();
  table->remove_sequence_display(2, 0);
  DSS__clear_view_calls();
  ASSERT_TRUE(UNDO_KV_user_undo());
  EXPECT_TRUE(called("DSS_VPORT_define_view 2 2")) << "the removal taken back";
  // Exactly one removal entry is counted as undone, the one the slot 12 call above recorded.
  EXPECT_EQ(DSS_UNDO_ask_undone_count(DSS_UNDO_VSEQ_REMOVED), 1);

  mark();
  // A code-12 regeneration of sequence 3 creates the view and leaves an undo entry. Undoing it
  // deletes view and viewport 3, after which viewport 3 is no longer valid.
  table->regenerate_view(0, 3, 12);
  DSS__clear_view_calls();
  ASSERT_TRUE(UNDO_KV_user_undo());
  EXPECT_TRUE(called("DSS_delete_view_and_viewport 3")) << "the creation taken back";
  EXPECT_FALSE(DSS_VIEW_is_valid_viewport(3));
}

// What the model's undo does to the views: it turns and zooms view 1 and
// takes view 2's sequence away (the view is gone).
void undo_moves_views() {
  // View 2 is zoomed before its sequence is cleared, so the zoom stays even though the view then
  // counts as gone.
  DSS_VIEW__turn(1, 90);
  DSS_VIEW__zoom(1, 3);
  DSS_VIEW__zoom(2, 3);
  DSS_VIEW__set_active_vseq(2, 0);
}

TEST_F(ViewRemovalTest, TheUndoFilterKeepsTheViewsThatAreStillThere) {
  // Views 1 and 2 are kind 8, which the filter restores; view 3 is kind 0, which the filter leaves
  // to the undo.
  DSS_VIEW__set_kind(1, 8, false, true);
  DSS_VIEW__set_kind(2, 8, false, true);
  DSS_VIEW__set_kind(3, 0, false, true); // a plain view: left to the undo
  double before[9];
  // Orientation and scales are saved before the mark, to compare once the undo has run.
  DSS_VIEW_ask_3x3(1, before);
  const double scale_1 = DSS_VIEW_ask_scale(1), scale_2 = DSS_VIEW_ask_scale(2), scale_3 = DSS_VIEW_ask_scale(3);
  mark();
  UNDO_set_handler(undo_moves_views);
  // A second handler runs in the same undo; its 2x zoom on view 3 is expected to stay.
  UNDO_set_handler([] { DSS_VIEW__zoom(3, 2); });
  ASSERT_TRUE(UNDO_KV_user_undo());

  double after[9];
  DSS_VIEW_ask_3x3(1, after);
  EXPECT_TRUE(std::equal(before, before + 9, after)) << "view 1's orientation is back";
  EXPECT_EQ(DSS_VIEW_ask_scale(1), scale_1);
  EXPECT_TRUE(DSS_VIEW_ask_rotation_flag(1));
  // View 2 lost its sequence in the undo, so the filter skips it and the 3x zoom remains: the
  // scale ends at scale_2 times 3.
  EXPECT_EQ(DSS_VIEW_ask_scale(2), scale_2 * 3) << "a view that went is left alone";
  EXPECT_EQ(DSS_VIEW_ask_scale(3), scale_3 * 2) << "types 0 to 6 are left alone";
  // The filter must leave neither transform suppression nor a transient part modification active
  // after the undo.
  EXPECT_EQ(DSS_ask_xform_invalidation_suppressed(), 0);
  EXPECT_FALSE(PART_ask_transient_retainable_mod_in_progress(PART_ask_root_part()));
}

// An undo after the user panned a view: the undo takes the model back and
// leaves the view where the pan put it. The views are put back through the
// display's plain setters, which add no undo entry of their own, so the
// next undo does not move the view either.
bool g_model_change_undone = false;

TEST_F(ViewRemovalTest, AnUndoAfterAPanLeavesTheViewWhereThePanPutIt) {
  DSS_VIEW__set_kind(1, 8, false, true);
  mark();
  g_model_change_undone = false;
  // Stands in for the model change that the undo takes back; the flag shows that the undo really
  // ran.
  UNDO_set_handler([] { g_model_change_undone = true; });
  // A pan of 30 along x and -12 along y, with nothing along z.
  const double pan[3] = {30, -12, 0};
  ASSERT_EQ(JAX_VIEW_concatenate_translation(1, pan), 0) << "as the pan service moves the view";
  double panned[3];
  // The post-pan translation is the reference for both undos below.
  ASSERT_TRUE(DSS_VIEW_ask_translation(1, panned));
  // Count taken before the undo, to show that putting the view back adds no view-changed entry.
  const int entries = DSS_UNDO_ask_entry_count(DSS_UNDO_VIEW_CHANGED);
  ASSERT_TRUE(UNDO_KV_user_undo());
  EXPECT_TRUE(g_model_change_undone);
  double after[3];
  ASSERT_TRUE(DSS_VIEW_ask_translation(1, after));
  for (int i = 0; i < 3; ++i)
    EXPECT_DOUBLE_EQ(after[i], panned[i]) << "axis " << i;
  EXPECT_EQ(DSS_UNDO_ask_entry_count(DSS_UNDO_VIEW_CHANGED), entries) << "putting the view back journals nothing";
  // A fresh mark with nothing after it. This undo only shows that no entry from the pan or its
  // restore is left to move the view.
  mark();
  ASSERT_TRUE(UNDO_KV_user_undo());
  ASSERT_TRUE(DSS_VIEW_ask_translation(1, after));
  EXPECT_DOUBLE_EQ(after[0], panned[0]) << "a later undo finds nothing of the view to take back";
}

TEST_F(ViewRemovalTest, DetachedViewsWithoutAViewInThePipelineGoAfterAnUndo) {
  DISPLAY__set_detached(2, 2);
  // The loaded model has views 1 to 3 only, so detached view 7 has no view in the pipeline, while
  // view 2 has one.
  DISPLAY__set_detached(7, 7);
  mark();
  // Gives the undo a step to take back; the zoom itself is not checked.
  DSS_VIEW__zoom(1, 2);
  ASSERT_TRUE(UNDO_KV_user_undo());
  EXPECT_EQ(DISPLAY_ask_detached_views(), (std::vector<std::uint32_t>{2}));
}

TEST_F(ViewRemovalTest, TheDisplayUndoReasonsAreMadeOnceAndRunAroundAUserUndo) {
  // The pre-undo reason is made on the first ask; the second ask must return the same number.
  const int pre = DSS_UNDO_ask_pre_user_undo_reason();
  EXPECT_EQ(pre, DSS_UNDO_ask_pre_user_undo_reason());
  EXPECT_EQ(pre, CALLBACK_ask_reason_number("DSS_UNDO: user pre-undo"));
  const int post = DSS_UNDO_ask_post_user_undo_reason();
  EXPECT_EQ(post, CALLBACK_ask_reason_number("DSS_UNDO: user post-undo"));
  g_views_removed = 0;
  // The same counter is registered on both reasons, so one user undo that fires each once leaves
  // it at 2.
  CALLBACK_register(pre, count_view_removed, nullptr);
  CALLBACK_register(post, count_view_removed, nullptr);
  mark();
  ASSERT_TRUE(UNDO_KV_user_undo());
  EXPECT_EQ(g_views_removed, 2);
}

} // namespace

namespace {

// Reason calls in arrival order, as "gone N", "shown N" or "regenerated N". N is read from the int
// the display passes as data.
std::vector<std::string> g_told;
void tell_gone(int, void *data, void *) { g_told.push_back("gone " + std::to_string(*static_cast<int *>(data))); }
void tell_shown(int, void *data, void *) { g_told.push_back("shown " + std::to_string(*static_cast<int *>(data))); }
void tell_regenerated(int, void *data, void *) {
  g_told.push_back("regenerated " + std::to_string(*static_cast<int *>(data)));
}

TEST_F(ViewRemovalTest, AModelReplacingTheLastTakesItsViewsOffAndDefinesTheNewOnes) {
  g_told.clear();
  // Reasons 10, 16 and 21 are the ones this test expects for a view going, a view being shown and
  // a view being regenerated.
  CALLBACK_register(KV_REASON_ask_reason_number(10), tell_gone, nullptr);
  CALLBACK_register(KV_REASON_ask_reason_number(16), tell_shown, nullptr);
  CALLBACK_register(KV_REASON_ask_reason_number(21), tell_regenerated, nullptr);
  mark();
  // Taken before the load to show that replacing the model records no removal entries, although
  // three sequences go.
  const int entries = DSS_UNDO_ask_entry_count(DSS_UNDO_VSEQ_REMOVED);
  std::string error;
  ASSERT_EQ(MODEL_load_text("part 1 work root\nview 4 0 0 1000 800 work\n", &error), 0) << error;
  EXPECT_TRUE(called("DSS_LYT_remove_view 1"));
  EXPECT_TRUE(called("DSS_LYT_remove_view 3"));
  EXPECT_TRUE(called("DSS_VPORT_define_viewport 4 4"));
  EXPECT_TRUE(called("DSS_VPORT_define_view 4 4"));
  EXPECT_EQ(DSS_UNDO_ask_entry_count(DSS_UNDO_VSEQ_REMOVED), entries) << "replacing the model is not undone";
  DSS_REGEN_regen_single_view(0, 4);
  // All three old views go, in order, before view 4 is shown. "regenerated 4" comes last because
  // the regeneration is requested after the load.
  EXPECT_EQ(g_told, (std::vector<std::string>{"gone 1", "gone 2", "gone 3", "shown 4", "regenerated 4"}));
}

} // namespace

namespace {

// What the display asks of the table's removal and definition slots and
// tells on the view reasons, in order.
std::vector<std::string> g_heard;
// The table as it was before listen_to_the_table replaced it; each wrapper forwards through this
// copy, so the real slots still run.
DSS_VIEW__registrations_s g_registered{};

void hear(const std::string &what) { g_heard.push_back(what); }
void hear_reason(int, void *data, void *reason) {
  // data is the view the display passes, or null when the reason covers every view. reason is the
  // int registered with the callback. For example, reason 10 about view 1 is heard as "reason 10
  // 1", and a full regeneration as "reason 5 all".
  const std::string about = data != nullptr ? std::to_string(*static_cast<int *>(data)) : "all";
  hear("reason " + std::to_string(*static_cast<int *>(reason)) + " " + about);
}

// Replaces slots 10, 11, 12 and 15 with wrappers that log the slot number and arguments, then call
// the saved slot. It must run after SetUp has registered the real table. The wrappers reach that
// table only through the global copy, because lambdas without captures are needed as plain
// function pointers.
void listen_to_the_table() {
  g_registered = *DSS_VIEW__ask_registered_functions();
  DSS_VIEW__registrations_s listening = g_registered;
  listening.remove_sequence = [](int sequence, int flag) {
    hear("10 " + std::to_string(sequence) + " " + std::to_string(flag));
    g_registered.remove_sequence(sequence, flag);
  };
  listening.remove_sequence_and_members = [](int sequence, int drawing, int keep, int visitor_sequence, int mode) {
    // The visitor sequence and mode are forwarded but not logged; the log shows only sequence,
    // drawing flag and keep.
    hear("11 " + std::to_string(sequence) + " " + std::to_string(drawing) + " " + std::to_string(keep));
    g_registered.remove_sequence_and_members(sequence, drawing, keep, visitor_sequence, mode);
  };
  listening.remove_sequence_display = [](int sequence, int keep) {
    hear("12 " + std::to_string(sequence) + " " + std::to_string(keep));
    g_registered.remove_sequence_display(sequence, keep);
  };
  listening.define_viewport_and_view = [](DSS_VIEW_tag_t view, int sequence) {
    hear("15 " + std::to_string(view) + " " + std::to_string(sequence));
    g_registered.define_viewport_and_view(view, sequence);
  };
  DSS_VIEW__register_functions(&listening);
  // Static so that each registered pointer stays valid after this function returns. Each callback
  // gets the address of its own reason number as its registered data.
  static int reasons[] = {5, 10, 16, 21};
  for (int &reason : reasons)
    CALLBACK_register(KV_REASON_ask_reason_number(reason), hear_reason, &reason);
}

TEST_F(ViewRemovalTest, TheDisplayCallsTheTableAsViewsGoAndTellsTheViewReasons) {
  // Reads and replaces the registered table; the real slots go on running through g_registered.
  listen_to_the_table();
  const std::string next_model = "part 1 work root\nview 4 0 0 1000 800 work\n";
  struct row_s {
    const char *what;
    void (*arrange)();
    void (*act)(const std::string &next_model);
    std::vector<std::string> heard;
    const char *display_call; // what the slot had the display do (null: nothing to check)
  } rows[] = {
      {"a model replaces the last",
       [] {},
       [](const std::string &next) { ASSERT_EQ(MODEL_load_text(next.c_str(), nullptr), 0); },
       {"10 1 0", "reason 10 1", "10 2 0", "reason 10 2", "10 3 0", "reason 10 3", "15 4 4", "reason 16 4"},
       "DSS_LYT_remove_view 3"},
      {"the current drawing goes whole",
       [] { DISPLAY__set_current_drawing(3, 3); },
       [](const std::string &next) { ASSERT_EQ(MODEL_load_text(next.c_str(), nullptr), 0); },
       {"10 1 0", "reason 10 1", "10 2 0", "reason 10 2", "11 3 1 0", "reason 10 3", "15 4 4", "reason 16 4"},
       "DSS_LYT_remove_view 3"}, // with the drawing flag: the drawing's own display too
      {"a member view turned on takes its sequence off",
       [] {
         // View 2 as a member view turned on: its state change removes its sequence through slot
         // 11 with drawing flag 1.
         DSS_VIEW__set_kind(2, 0, true, true);
         VIEW__set_member_view_state(2, 1);
       },
       [](const std::string &) { DSS_VIEW__ask_registered_functions()->member_view_changed_state(2); },
       {"11 2 1 0"},
       "DSS_LYT_remove_view 2"},
      {"active member views leave one sequence each",
       [] { DSS_VIEW__set_active_member_view(2, true); },
       [](const std::string &) { DSS_VIEW__ask_registered_functions()->remove_active_member_views(); },
       {"12 2 0"},
       "DSS_IIF_delete_iif 2"},
      {"every view regenerated", [] {}, [](const std::string &) { DSS_REGEN_regenerate_display(5, 0); },
       {"reason 5 all"},
       nullptr},
      {"one view regenerated", [] {}, [](const std::string &) { DSS_REGEN_regen_single_view(2, 2); },
       {"reason 21 2"},
       nullptr},
  };
  for (const row_s &row : rows) {
    SCOPED_TRACE(row.what);
    // Each row starts from the three-view model, whatever the previous row loaded.
    ASSERT_EQ(MODEL_load_text(VIEW_REMOVAL_MODEL, nullptr), 0);
    // Undoes what earlier rows may have set up, so that only this row's arrange step has an
    // effect.
    DISPLAY__set_current_drawing(0, 0);
    DSS_VIEW__set_active_member_view(2, false);
    row.arrange();
    g_heard.clear();
    DSS__clear_view_calls();
    // Only the first two rows use next_model; the other acts ignore it.
    row.act(next_model);
    EXPECT_EQ(g_heard, row.heard);
    if (row.display_call != nullptr) {
      EXPECT_TRUE(called(row.display_call));
    }
  }
}

} // namespace
