// The view operations this library hands the display library: which slots
// it fills, what regeneration and viewport definition ask of the display,
// one object or view brought up to date, the clean-up after an abort and
// the mask-bit test.
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/display/view_table.h"
#include "quiln/quiln.h"
#include "rendersvc/dss.h"
#include "session_fixture.h"
#include <kvui/dss.h>
#include <kvui/dss_view.h>

namespace {

// Two views. Object 10 has type 70 and carries a box entry and a box3 entry.
constexpr const char *VIEW_TABLE_MODEL = "part 1 work root\n"
                              "view 1 0 0 1000 800 work\n"
                              "view 2 0 0 1000 800\n"
                              "object 10 type=70 subtype=0 box=1:10,10,20,20 box3=10,10,0,20,20,10\n";

// Set up like the removal tests: the model is loaded, the table is registered, and the call log is
// cleared.
class ViewTableTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    std::string error;
    ASSERT_EQ(MODEL_load_text(VIEW_TABLE_MODEL, &error), 0) << error;
    DSS_VIEW_init_interactive();
    table = DSS_VIEW__ask_registered_functions();
    ASSERT_NE(table, nullptr);
    DSS__clear_view_calls();
  }
  const DSS_VIEW__registrations_s *table = nullptr;
};

TEST_F(ViewTableTest, FillsItsSlotsAndAnswersIndexesOutsideBatch) {
  EXPECT_NE(table->regenerate_view, nullptr);
  EXPECT_NE(table->nothing, nullptr);
  // Slot 6 holds the display's own force-change function, not one from this library.
  EXPECT_EQ(table->force_change, DSSV2_view_force_change) << "slot 6 is the display's own";
  EXPECT_TRUE(table->validate_viewport_index(1));
  // The model defines only views 1 and 2, so index 7 fails.
  EXPECT_FALSE(table->validate_view_index(7));
  table->set_parallax_factor(0.25);
  EXPECT_EQ(CGP_ask_parallax_factor(), 0.25);
  // Forwarded as one call naming view 2, and nothing else.
  table->begin_display_in_view(2);
  EXPECT_EQ(DSS__ask_view_calls(), (std::vector<std::string>{"CGP_begin_display_in_view 2"}));

  QUILN_set_batch(true);
  // In batch mode there is no pipeline: a valid viewport is refused and the parallax setting is
  // ignored, leaving 0.25.
  EXPECT_FALSE(table->validate_viewport_index(1)) << "no pipeline in batch";
  table->set_parallax_factor(0.5);
  EXPECT_EQ(CGP_ask_parallax_factor(), 0.25);
  // Batch mode is turned off again so that the rest of the session runs interactively.
  QUILN_set_batch(false);
}

TEST_F(ViewTableTest, DefiningAViewGivesItAPickMapViewportAndView) {
  // The rotation flag is set first, so the check below shows that defining the view clears it.
  ASSERT_TRUE(DSS_VIEW_rotate(2));
  table->define_viewport_and_view(2, 2);
  EXPECT_FALSE(DSS_VIEW_ask_rotation_flag(2));
  EXPECT_EQ(DSS__ask_view_calls(),
            (std::vector<std::string>{"DSS_VPORT_define_viewport 2 2", "DSS_VPORT_define_view 2 2"}));
}

TEST_F(ViewTableTest, RegenerationCodesAreKeptWhileTheyRunAndReportedWhenInvalid) {
  ERROR_set_checking_level(1);
  struct row_s {
    int view, sequence, code;
    bool complaint;
  } rows[] = {{0, 1, 3, false}, {0, 2, 12, false}, {0, 0, 1, false}, {0, 0, 5, true}, {1, 1, 3, true}};
  for (const row_s &row : rows) {
    // The count is taken per row, so only the row's own errors are compared.
    const int before = logged_times("*** Internal error");
    table->regenerate_view(static_cast<DSS_VIEW_tag_t>(row.view), row.sequence, row.code);
    // The code is kept in the regeneration capability in every row, the invalid ones included.
    EXPECT_EQ(DSS_DVC_ask_integer_cap(DSS_VIEW_REGEN_CAP), row.code) << "code " << row.code;
    EXPECT_EQ(logged_times("*** Internal error") > before, row.complaint) << "code " << row.code;
  }
  EXPECT_TRUE(logged("Invalid operation 5 passed!"));
  EXPECT_TRUE(logged("Invalid operation 3 if view is not NULL!"));
  ERROR_set_checking_level(0);
}

TEST_F(ViewTableTest, ACodeThreeRegenerationRedefinesTheViewAndCodeTwelveLeavesAnUndoEntry) {
  // Code 3 for sequence 1 deletes the view, redefines the viewport, defines the view again, clears
  // the pick map, then runs the work callbacks and resets the random colours, in that order.
  table->regenerate_view(0, 1, 3);
  EXPECT_EQ(DSS__ask_view_calls(),
            (std::vector<std::string>{"DSS_delete_view 1", "DSS_VPORT_redefine_viewport 1 1",
                                      "DSS_VPORT_define_view 1 1", "DSS_IIF_clear_iif 1",
                                      "DSS_VIEW__do_change_work_callbacks", "DSS_RC_init_random_color"}));
  const int entries = DSS_UNDO_ask_entry_count(5);
  // Code 12 on sequence 2 adds exactly one entry of type 5.
  table->regenerate_view(0, 2, 12);
  EXPECT_EQ(DSS_UNDO_ask_entry_count(5), entries + 1);
}

TEST_F(ViewTableTest, TheCurrentDrawingsRegenerationTakesItsMemberViewsAlong) {
  ASSERT_EQ(MODEL_load_text("part 1 work root\nview 1 0 0 100 80 work\nview 2 0 0 100 80\nview 3 0 0 100 80\n", nullptr),
            0);
  // Sequence 3 becomes the current drawing and view 1 its member, so regenerating sequence 3 also
  // works on view 1.
  DISPLAY__set_current_drawing(3, 3);
  DSS_VIEW__set_kind(1, 0, true, true); // a drafting member view
  struct row_s {
    int sequence, code;
    std::vector<std::string> member_calls; // what view 1 gets, in order
  } rows[] = {
      {3, 3, {"VLL_update 1", "DSS_delete_view 1", "DSS_VPORT_redefine_viewport 1 1", "DSS_VPORT_define_view 1 1",
              "DSS_IIF_clear_iif 1"}},
      {3, 12, {"DSS_IIF_create_iif 1", "DSS_VIEW_define_view 1 1", "DSS_VPORT_define_viewport 1 1",
               "DSS_VPORT_define_view 1 1"}},
      {2, 3, {}}, // not the drawing's sequence
  };
  for (const row_s &row : rows) {
    DSS__clear_view_calls();
    table->regenerate_view(0, row.sequence, row.code);
    std::vector<std::string> member_calls;
    // Keeps only calls whose arguments end in " 1" or " 1 1", that is, the calls about view 1.
    for (const std::string &call : DSS__ask_view_calls())
      if (call.size() > 2 && (call.ends_with(" 1") || call.ends_with(" 1 1")))
        member_calls.push_back(call);
    EXPECT_EQ(member_calls, row.member_calls) << row.sequence << " " << row.code;
    // Preset to -1, so a value that is never written fails the check. After every row the drawing
    // state must read plotting 0, records 1 and drawing 0.
    int plotting = -1, records = -1, drawing = -1;
    DSS__ask_drawing_state(&plotting, &records, &drawing);
    EXPECT_EQ(plotting, 0);
    EXPECT_EQ(records, 1);
    EXPECT_EQ(drawing, 0);
  }
}

TEST_F(ViewTableTest, AViewMissingFromThePipelineIsAddedBackWhenTrueSuppressAsksIt) {
  // This model has no view 2, so regenerating sequence 2 finds it missing from the pipeline.
  ASSERT_EQ(MODEL_load_text("part 1 work root\nview 1 0 0 100 80 work\nview 3 0 0 100 80\n", nullptr), 0);
  ERROR_set_checking_level(1);
  for (int mode : {0, 2}) {
    // The capability is cleared each pass, so the second pass starts from the same state as the
    // first.
    DSS_DVC_set_integer_cap(DSS_VIEW_REGEN_CAP, 0);
    DSS__set_true_suppress(mode);
    DSS__clear_view_calls();
    table->regenerate_view(0, 2, 3);
    const std::vector<std::string> &calls = DSS__ask_view_calls();
    const bool added = !calls.empty() && calls.front() == "DSS_IIF_create_iif 2";
    EXPECT_EQ(added, mode == 2) << mode;
  }
  ERROR_set_checking_level(0);
  // Logged once, by the mode-2 pass that added the view back.
  EXPECT_EQ(logged_times("View(0)/vseq(2) unexpectedly missing during view regen... adding."), 1);
}

TEST_F(ViewTableTest, AnAbortAfterARegenerationPutsTheDisplayBack) {
  DSS_hold_ws_updates();
  DSS_DVC__set_current_device_field(1);
  // A regeneration with updates held and device field 1 saves the state that the abort then
  // restores.
  table->regenerate_view(0, 1, 3);
  DSS__clear_view_calls();
  DSS_abort_cleanup();
  // The abort clears the regeneration code and allows workstation updates again.
  EXPECT_EQ(DSS_DVC_ask_integer_cap(DSS_VIEW_REGEN_CAP), 0);
  EXPECT_TRUE(DSS_ask_ws_updates_allowed());
  EXPECT_EQ(DSS__ask_view_calls(),
            (std::vector<std::string>{"cg899", "DSS_PRIM_end_attrib_opt", "DSS_UPDATE_init_saved_flags",
                                      "DSSV2_remember_view 1", "DSS_DVC_set_current_device 1", "dsp092",
                                      "gt092", "DSS_allow_ws_updates"}));
  // Without a regeneration that saved state, nothing is reset.
  DSS__clear_view_calls();
  DSS_abort_cleanup();
  EXPECT_EQ(DSS__ask_view_calls(),
            (std::vector<std::string>{"cg899", "DSS_PRIM_end_attrib_opt", "dsp092", "gt092", "DSS_allow_ws_updates"}));
}

// Cases traced below: (1, 10, true, false) regenerates all of view 1; (1, 10, false, true)
// regenerates object 10 in view 1; (1, 10, false, false) removes it there. View 2, with active
// sequence 0, gets nothing.
TEST_F(ViewTableTest, AShownObjectIsRegeneratedOrRemovedInItsView) {
  // A view of the model file has its own number as its sequence until the
  // display takes it away.
  EXPECT_EQ(DSS_VIEW_ask_active_vseq_of_tag(1), 1);
  EXPECT_EQ(DSS_VIEW_ask_active_vseq_of_tag(9), 0) << "no such view";
  DSS_VIEW__set_active_vseq(2, 0);
  EXPECT_EQ(DSS_VIEW_ask_active_vseq_of_tag(2), 0);
  DSS_VIEW_update_shown_in_view(1, 10, true, false);
  DSS_VIEW_update_shown_in_view(1, 10, false, true);
  DSS_VIEW_update_shown_in_view(1, 10, false, false);
  DSS_VIEW_update_shown_in_view(2, 10, true, false); // no active sequence: nothing
  EXPECT_EQ(DSS__ask_view_calls(),
            (std::vector<std::string>{"DSS_REGEN_regen_single_view 0 1", "DSS_REGEN_regen_objs_in_views 10 in 1",
                                      "DSS_DEL_remove_from_view 10 70 0 1"}));
  // After the removal, object 10 is no longer in view 1's pick map.
  EXPECT_FALSE(DSS_IIF_lookup_in_iif(1, 10, nullptr));
}

TEST(MaskBitTest, TestsTheBitOfItsWord) {
  const std::uint32_t words[2] = {0x1u, 0x2u};
  struct row_s {
    int n;
    bool set;
  } rows[] = {{0, true}, {1, false}, {32, false}, {33, true}, {31, false}, {-1, false}};
  for (const row_s &row : rows)
    EXPECT_EQ(DSS_test_mask_bit(words, row.n), row.set) << "bit " << row.n;
}

} // namespace
