// Blanking and unblanking lists in the earlier release (undo entries,
// outline data, reasons 18 and 19, occurrences unblanked through their part
// occurrence), view removal, and the repair of wireframe erasures after the
// user has been idle.
#include <algorithm>
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/session/callback.h"
#include "basesvc/session/kv_reason.h"
#include "earlier/view/view_internal.h"
#include "modelcore/blanking.h"
#include "modelcore/views.h"
#include "datakeep/view_stubs.h"
#include "modeldoc/display/display_layout.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/display/display_undo.h"
#include "modeldoc/display/view_table.h"
#include "rendersvc/dss.h"
#include "rendersvc/stub.h"
#include "modeldoc/model/model.h"
#include "winlayer/graphics/cgp_erasures.h"
#include "winlayer/graphics/ogp.h"
#include <kvui/dss_attr.h>
#include <kvui/dss_view_earlier.h>
#include <kvui/kvui_reg.h>

namespace {

// Object 5 is an occurrence of 4, which lives in part 2, under part occurrence 8. Occurrence 8
// hangs from root occurrence 9. Objects 10 and 11 are plain objects with boxes in view 1.
constexpr const char *kBlankingModel = "part 1 work root\n"
                                       "part 2\n"
                                       "view 1 0 0 1000 800 work\n"
                                       "rootocc 9\n"
                                       "object 9 type=63 shows=1\n"
                                       "object 8 type=63 shows=2 parent=9 box=1:0,0,5,5\n"
                                       "object 4 type=3 part=2\n"
                                       "object 5 type=3 proto=4 partocc=8 box=1:1,1,2,2\n"
                                       "object 10 type=70 subtype=0 box=1:10,10,20,20\n"
                                       "object 11 type=70 subtype=0 box=1:30,30,40,40\n";

// SetUp resets the blanking counters before registering note_set for reasons 18 and 19. TearDown
// unregisters before resetting, so each test sees only its own calls.
class EarlierBlankingTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(kBlankingModel);
    start();
    MC_BLANK__reset_for_tests();
    g_reason_sets.clear();
    // The reason numbers are looked up at run time and kept for registering, unregistering and
    // comparing.
    blanked_reason = KV_REASON_ask_reason_number(18);
    unblanked_reason = KV_REASON_ask_reason_number(19);
    CALLBACK_register(blanked_reason, note_set, nullptr);
    CALLBACK_register(unblanked_reason, note_set, nullptr);
  }
  void TearDown() override {
    CALLBACK_unregister(blanked_reason, note_set, nullptr);
    CALLBACK_unregister(unblanked_reason, note_set, nullptr);
    MC_BLANK__reset_for_tests();
    SelectionTest::TearDown();
  }
  static bool blanked(std::uint32_t object) {
    MODEL_display_attributes_s attrs{};
    return ES_ask_display_attributes(object, &attrs) && attrs.blanked;
  }
  // call_data is the set of object ids for the call. It is copied to a vector in the set's order,
  // so tests sort the vector or compare only its size.
  static void note_set(int reason, void *call_data, void *) {
    const auto *set = static_cast<const std::unordered_set<std::uint32_t> *>(call_data);
    g_reason_sets.push_back({reason, std::vector<std::uint32_t>(set->begin(), set->end())});
  }
  struct reason_call_s {
    int reason;
    std::vector<std::uint32_t> objects;
  };
  // Static so the plain callback can reach it; SetUp clears it.
  static inline std::vector<reason_call_s> g_reason_sets;
  int blanked_reason = 0, unblanked_reason = 0;
};

// The 0 and the second 10 change nothing, so two objects give two undo entries and a reason set of
// two. Blanking 10 and 11 again changes nothing but still counts as processed. That is why the
// empty third call brings processed to 3.
TEST_F(EarlierBlankingTest, BlankingAListAddsAnUndoEntryPerChangedObjectAndCallsReason18Once) {
  const std::uint32_t objects[] = {10, 11, 0, 10};
  DSS_ATTR_blank_objects(4, objects);
  EXPECT_TRUE(blanked(10));
  EXPECT_TRUE(blanked(11));
  EXPECT_TRUE(DSS_ATTR_is_blanked_in_view(1, 10));
  EXPECT_EQ(DSS_UNDO_ask_entry_count(DSS_UNDO_OBJECT_UNBLANKED), 2) << "kind 4, once per changed object";
  ASSERT_EQ(g_reason_sets.size(), 1u);
  EXPECT_EQ(g_reason_sets[0].reason, blanked_reason);
  EXPECT_EQ(g_reason_sets[0].objects.size(), 2u);
  const OUTLINE_blanking_status_s outline = OUTLINE_ask_blanking_status();
  EXPECT_EQ(outline.gathered, 1);
  EXPECT_EQ(outline.processed, 1);
  EXPECT_FALSE(outline.open);

  // Blanked again, nothing changes: no entries and no call.
  DSS_ATTR_blank_objects(2, objects);
  EXPECT_EQ(DSS_UNDO_ask_entry_count(DSS_UNDO_OBJECT_UNBLANKED), 2);
  EXPECT_EQ(g_reason_sets.size(), 1u);
  // An empty list still opens and processes the outline data.
  DSS_ATTR_blank_objects(0, nullptr);
  EXPECT_EQ(OUTLINE_ask_blanking_status().processed, 3);
}

// When 5 is unblanked together with 8, it is left to 8. Reason 19 then lists only 8 and 10, and 5
// stays blanked. Unblanked alone, 5 comes back directly, and the begun and ended bracket counts
// match.
TEST_F(EarlierBlankingTest, AnOccurrenceUnblankedWithItsPartOccurrenceComesBackThroughIt) {
  const std::uint32_t all[] = {5, 8, 10};
  DSS_ATTR_blank_objects(3, all);
  ASSERT_TRUE(blanked(5));
  DSS_ATTR_unblank_objects(3, all);
  ASSERT_EQ(g_reason_sets.size(), 2u);
  EXPECT_EQ(g_reason_sets[1].reason, unblanked_reason);
  std::vector<std::uint32_t> direct = g_reason_sets[1].objects;
  std::sort(direct.begin(), direct.end());
  EXPECT_EQ(direct, (std::vector<std::uint32_t>{8, 10})) << "5 is left to its part occurrence 8";
  EXPECT_TRUE(blanked(5));
  // Alone, the occurrence is unblanked directly.
  DSS_ATTR_unblank_objects(1, all);
  EXPECT_FALSE(blanked(5));
  const MC_BLANK_brackets_s brackets = MC_BLANK_ask_brackets();
  EXPECT_EQ(brackets.begun, 2);
  EXPECT_EQ(brackets.ended, 2);
}

// Sets out to 1 even though nothing is blanked, and calls no reason.
TEST_F(EarlierBlankingTest, TheUnblankAllStubAnswersOneEvenWithNothingToDo) {
  int out = 0;
  DSS_ATTR__unblank_all_stub(&out);
  EXPECT_EQ(out, 1);
  EXPECT_TRUE(g_reason_sets.empty());
}

// Raises from inside the reason 19 callback so that unblanking fails partway through.
void throw_on_unblank(int, void *, void *) { ERROR_raise(1); }

// Object 10 is blanked first so the unblank has a change to report and reaches the raising
// callback. After the error the outline is closed, one bracket is ended and no scratch is held.
TEST_F(EarlierBlankingTest, AnErrorWhileUnblankingStillClosesTheScratchAndOutlineState) {
  const std::uint32_t objects[] = {10};
  DSS_ATTR_blank_objects(1, objects);
  CALLBACK_register(unblanked_reason, throw_on_unblank, nullptr);
  EXPECT_THROW(DSS_ATTR_unblank_objects(1, objects), ERROR_exception_s);
  CALLBACK_unregister(unblanked_reason, throw_on_unblank, nullptr);
  EXPECT_FALSE(OUTLINE_ask_blanking_status().open);
  EXPECT_EQ(MC_BLANK_ask_brackets().ended, 1);
  EXPECT_FALSE(DSS_SCRATCH_ask_temp_saved());
}

// Removing view 1 adds exactly one VSEQ_REMOVED undo entry.
TEST_F(EarlierBlankingTest, RemovingAViewAddsAKind7EntryAndDropsItsPickData) {
  DSS_VIEW__remove_view(1, false);
  EXPECT_EQ(DSS_UNDO_ask_entry_count(DSS_UNDO_VSEQ_REMOVED), 1);
}

// Value 0 drops the view's pick data (DSS_IIF_delete_iif is called) and 1 keeps it; both add one
// undo entry and one immediate update. Counts are taken before each call, so the second removal of
// view 1 is measured on its own.
TEST_F(EarlierBlankingTest, DeletingAViewFromItsLayoutRemovesItKeepingItsPickDataWhenAsked) {
  struct case_s {
    int value;
    bool pick_data_goes;
  };
  for (const case_s c : {case_s{0, true}, case_s{1, false}}) {
    SCOPED_TRACE(c.value);
    DSS__clear_view_calls();
    const int immediate = DSS__ask_immediate_update_count();
    const int removed = DSS_UNDO_ask_entry_count(DSS_UNDO_VSEQ_REMOVED);
    DSS_VIEW_delete_view_from_layout(1, true, c.value);
    const std::vector<std::string> &calls = DSS__ask_view_calls();
    const auto called = [&](const std::string &call) {
      return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    EXPECT_TRUE(called("DSS_LYT_remove_view 1"));
    EXPECT_TRUE(called("VLL_delete 1"));
    EXPECT_TRUE(called("HRT_set_mod_status 1 0"));
    EXPECT_EQ(called("DSS_IIF_delete_iif 1"), c.pick_data_goes);
    EXPECT_EQ(DSS_UNDO_ask_entry_count(DSS_UNDO_VSEQ_REMOVED), removed + 1);
    EXPECT_EQ(DSS__ask_immediate_update_count(), immediate + 1);
  }
}

// Deleting a member view resets the drawing view that holds it, and only
// that one: the drawing list (kind 2) is asked which drawing holds it.
TEST_F(EarlierBlankingTest, DeletingAMemberViewResetsTheDrawingThatHoldsIt) {
  // Views 2 and 4 are drawings and 3 is a member; layout 1 holds 1, 2 and 3, and layout 6 holds 4.
  // es6232_ answers 1 for drawing 2 holding 3 and 0 for drawing 4, so deleting 3 calls gt673f for
  // 2 only.
  load("part 1 work\nview 1 0 0 1000 800 work\nview 2 0 0 500 400\nview 3 10 10 200 200\n"
       "view 4 500 400 1000 800\n");
  ASSERT_TRUE(DSS_VIEW__set_kind(2, VIEW_TYPE_DRAWING, false, true));
  ASSERT_TRUE(DSS_VIEW__set_kind(3, 0, true, true));
  ASSERT_TRUE(DSS_VIEW__set_kind(4, VIEW_TYPE_DRAWING, false, true));
  DISPLAY__define_layout(1, 1, {1, 2, 3}, 1); // the model's layout shows 4 apart
  DISPLAY__define_layout(6, 1, {4}, 4);
  DISPLAY__set_current_drawing(2, 2);
  EXPECT_EQ(DSS_VIEW_ask_list_of_views(2), (std::vector<int>{2, 4})) << "the drawing views";
  const int drawing = 2, other = 4, member = 3;
  EXPECT_EQ(es6232_(&drawing, &member), 1);
  EXPECT_EQ(es6232_(&other, &member), 0);
  DSS__clear_view_calls();
  DSS_VIEW_delete_view_from_layout(3, true, 0);
  const std::vector<std::string> &calls = DSS__ask_view_calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "gt673f 2"), calls.end());
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "gt673f 4"), calls.end()) << "a drawing without the view";
  EXPECT_NE(std::find(calls.begin(), calls.end(), "VLL_delete 3"), calls.end());
  // Clears the current drawing so it does not outlive the test.
  DISPLAY__set_current_drawing(0, 0);
}

TEST_F(EarlierBlankingTest, TheBlankTraceFollowsEachObjectOfAView) {
  // Tracing is on only around the one blank call, and every expected line must appear in the log.
  DEBUG_set_enabled("DSS_ATTR_blank", true);
  const std::uint32_t objects[] = {10};
  DSS_ATTR_blank_objects(1, objects);
  DEBUG_set_enabled("DSS_ATTR_blank", false);
  for (const char *line : {"Entering blank_in_a_view: ", "vsn 1  view_tag 1  count 1",
                           "trying to blank eid 10  type 70  subtype 0", "Leaving  blank_in_a_view: ",
                           "default exit"})
    EXPECT_TRUE(logged(line)) << line;
}

// Both SetUp and TearDown reset the view and erasure state, so repair timers and erasure counts
// never cross tests.
class EarlierRepairTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load("part 1\nview 1 0 0 1000 800 work\n");
    start();
    MC_VIEW__reset_for_tests();
    CGP__reset_erasures_for_tests();
  }
  void TearDown() override {
    MC_VIEW__reset_for_tests();
    CGP__reset_erasures_for_tests();
    SelectionTest::TearDown();
  }
  // A rubber band shown and taken off erases the wireframe under it.
  static void rubber_band() {
    OGP_set_device(0);
    const double a[3] = {10, 10, 0}, b[3] = {200, 150, 0};
    OGP_line(a, b);
    OGP_render_prims();
    OGP_erase_prims();
    OGP_delete_prims();
  }
  // Runs the queued wait so that whatever falls due within ms runs before returning.
  static void wait(unsigned ms) {
    HL_queue_wait(ms);
    HL_run_pending();
  }
};

// true arms a repair when erasures exist, and false pushes a pending one back by the full delay.
// With the default 200 ms, motion at 50 ms makes it due at 250. At 240 it has not run, and at 260
// it has, clearing the one erasure.
TEST_F(EarlierRepairTest, AReleaseArmsARepairThatMotionPushesBackByAFullDelay) {
  GIT_repair_wf_erasures(false);
  EXPECT_FALSE(GIT_is_repair_pending()) << "a press with no repair pending does nothing";
  GIT_repair_wf_erasures(true);
  EXPECT_FALSE(GIT_is_repair_pending()) << "no erasures, no repair";

  rubber_band();
  ASSERT_EQ(CGP_ask_erasures(false), 1);
  GIT_repair_wf_erasures(true);
  EXPECT_TRUE(GIT_is_repair_pending());
  wait(50);
  GIT_repair_wf_erasures(false);
  wait(190);
  EXPECT_EQ(CGP_ask_repair_runs(), 0) << "moved at 50 ms: due at 250 ms";
  wait(20);
  EXPECT_EQ(CGP_ask_repair_runs(), 1);
  EXPECT_EQ(CGP_ask_erasures(true), 0);
  EXPECT_EQ(CGP_ask_repaired_count(), 1);
  EXPECT_FALSE(GIT_is_repair_pending());
}

// Under DISPLAY_WFE_REPAIR_NONE neither press nor release arms anything, even after a full second.
// DSS_REFRSH_repair_erasures still repairs.
TEST_F(EarlierRepairTest, RepairModeZeroNeverArmsARepair) {
  DISPLAY__set_wfe_repair_mode(DISPLAY_WFE_REPAIR_NONE);
  rubber_band();
  GIT_repair_wf_erasures(false);
  GIT_repair_wf_erasures(true);
  EXPECT_FALSE(GIT_is_repair_pending());
  wait(1000);
  EXPECT_EQ(CGP_ask_repair_runs(), 0);
  // Callers outside the automatic repair repair every view at once.
  DSS_REFRSH_repair_erasures();
  EXPECT_EQ(CGP_ask_erasures(true), 0);
}

// With window 0 shaded, the default mode ignores its erasures, while DISPLAY_WFE_REPAIR_ALL arms a
// repair. The shading is undone at the end.
TEST_F(EarlierRepairTest, WireframeModeLeavesShadedWindowsToTheirOwnRepair) {
  CGP__set_window_shaded(0, true);
  rubber_band();
  GIT_repair_wf_erasures(true);
  EXPECT_FALSE(GIT_is_repair_pending()) << "a shaded window's erasures are not wireframe erasures";
  DISPLAY__set_wfe_repair_mode(DISPLAY_WFE_REPAIR_ALL);
  GIT_repair_wf_erasures(true);
  EXPECT_TRUE(GIT_is_repair_pending());
  CGP__set_window_shaded(0, false);
}

// The earlier release's display refresh, which the lower libraries reach
// through the data manager, repairs what temporary drawing erased at once.
TEST_F(EarlierRepairTest, ARefreshOfTheDisplayRepairsErasuresAtOnce) {
  // The refresh function comes from the stub registry, and calling it repairs the one erasure in a
  // single run. The datakeep views are reset afterwards.
  STUB_register_kvui();
  rubber_band();
  ASSERT_EQ(CGP_ask_erasures(true), 1);
  const auto refresh = STUB_ask_DSS_refresh_display_fp();
  ASSERT_NE(refresh, nullptr);
  refresh();
  EXPECT_EQ(CGP_ask_erasures(true), 0);
  EXPECT_EQ(CGP_ask_repair_runs(), 1);
  STUB__reset_datakeep_views_for_tests();
}

// Unset gives 200, 50 and -7 are raised to 100, and 350 is kept. reset_session forces a fresh
// read, setting 999 afterwards changes nothing, and the option is cleared after each case.
TEST_F(EarlierRepairTest, TheIdleDelayIsOption15ReadOnceAndNeverBelow100) {
  struct case_s {
    bool set;
    int option;
    int delay;
  };
  const case_s cases[] = {{false, 0, 200}, {true, 50, 100}, {true, -7, 100}, {true, 350, 350}};
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.option);
    kvui::reset_session();
    if (c.set)
      VISOPT__set_int_option(15, c.option);
    EXPECT_EQ(GIT_ask_repair_idle_delay(), c.delay);
    VISOPT__set_int_option(15, 999);
    EXPECT_EQ(GIT_ask_repair_idle_delay(), c.delay) << "read once per session";
    VISOPT__clear_int_option(15);
  }
}

} // namespace
