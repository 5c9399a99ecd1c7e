// Which context is current as event loops are entered and left and as
// commands push and pop contexts; the persistent and device stacks.
#include <kvui/macro.h>
#include <kvui/sel_ui.h>

#include "kvui/graphics/git_internal.h"
#include "sel_fixture.h"
#include "kvui/base/test_hooks.h"
#include "macro_files.h"
#include <kvui/macro_loop.h>

namespace {

// Holds a (done, reason) pair for each call to remember, in call order; SetUp clears it for each
// test.
std::vector<std::pair<int, int>> g_calls;
void remember(int done, int reason, void *) { g_calls.emplace_back(done, reason); }

class SelStackTest : public SelectionTest {
protected:
  // Each test starts with part 1 and view 1 loaded and the session started.
  void SetUp() override {
    SelectionTest::SetUp();
    load("part 1\nview 1 0 0 100 100\n");
    start();
    g_calls.clear();
  }
};

TEST_F(SelStackTest, TheMainLoopFallsBackOnTheGlobalContext) {
  KVUI_selection_s *global = SEL_ask_persistent_context();
  ASSERT_NE(global, nullptr);
  // The type ORs the global gesture bits with the bit for SELECT_SINGLE.
  EXPECT_EQ(global->type, GIT__GS_GESTURE_BITS | (1u << SELECT_SINGLE))
      << "the global gestures and a plain single pick";
  EXPECT_EQ(global->filter.filter_flags, 2u);
  EXPECT_STREQ(global->debug_name, "GLOBAL_SEL_CTX");
  // The persistent context exists, but no context is current until a loop is entered.
  EXPECT_EQ(SEL_ask_current_selection_context(), nullptr) << "outside every loop";
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    EXPECT_EQ(SEL_ask_current_selection_context(), global);
  });
}

// Lets only object 10 be dragged and writes cursor hint 2 for it.
bool drag_lines(SEL_selected_object_s *object, KVUI_selection_s *, void *,
                GIT_presel_csr_hint_t *hint) {
  if (object->eid != 10)
    return false;
  *hint = 2;
  return true;
}
// Refuses every snap candidate.
bool snap_to_none(KVUI_selection_s *, INFER_PT_data_s *) { return false; }

TEST_F(SelStackTest, AGlobalContextDragsAndSnapsByItsOwnCallbacksOrTheDefaults) {
  load("part 1\nview 1 0 0 100 100\nobject 10 type=3\nobject 11 type=3\n");
  KVUI_selection_s *global = SEL_ask_persistent_context();
  global->user_gesture = GIT_U_SEL_SNGL; // objects are asked while a single pick runs
  EXPECT_FALSE(GIT_is_object_dragable(global, 10)) << "only tabular notes are dragged";
  ASSERT_NE(global->snap_candidate_cb, nullptr);
  EXPECT_TRUE(global->snap_candidate_cb(global, nullptr)) << "every snap candidate is taken";

  KVUI_selection_s own{};
  // The context gets this drag filter and this snap callback, with a null second argument.
  SEL_init_gs_context(&own, nullptr, drag_lines, snap_to_none);
  own.user_gesture = GIT_U_SEL_SNGL;
  EXPECT_TRUE(GIT_is_object_dragable(&own, 10));
  EXPECT_EQ(own.presel_csr_hint, 2) << "the filter's cursor hint is kept";
  EXPECT_FALSE(GIT_is_object_dragable(&own, 11));
  EXPECT_FALSE(own.snap_candidate_cb(&own, nullptr));
  EXPECT_NE(own.gesture_cb, nullptr) << "the default gesture callback";
  // The context is local, so its lists are freed here.
  SEL__free_context_lists(&own);
}

TEST_F(SelStackTest, PushedContextsAreCurrentAndPopInAnyOrder) {
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    KVUI_selection_s *first = SEL_push_current_selection(0, false, false, remember, nullptr, "Pick one");
    KVUI_selection_s *second = SEL_push_current_selection(0, false, false, remember, nullptr, nullptr);
    // -1 and 64 are the values this push gives a fresh context.
    EXPECT_EQ(first->g, -1);
    EXPECT_EQ(first->sel_options, 64u);
    EXPECT_EQ(SEL_ask_current_selection_context(), second);
    // A pop out of order still returns 0 and removes first, while second stays current.
    EXPECT_EQ(SEL_pop_current_selection(first), 0) << "out of order";
    EXPECT_EQ(SEL_ask_current_selection_context(), second);
    EXPECT_EQ(SEL_pop_current_selection(second), 0);
    EXPECT_EQ(SEL_ask_current_selection_context(), SEL_ask_persistent_context());
    // A second pop of the same context returns 1.
    EXPECT_EQ(SEL_pop_current_selection(second), 1) << "already popped";
    // Popped contexts are released here, inside the loop.
    SEL_safe_pop_if_needed();
  });
  // Each of the two pops reported (1, 3) to remember.
  EXPECT_EQ(g_calls, (std::vector<std::pair<int, int>>{{1, 3}, {1, 3}}));
}

TEST_F(SelStackTest, NoPartMeansNoContext) {
  MODEL_clear();
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    // With the model cleared, the push leaves no context current.
    SEL_push_current_selection(0, false, false, nullptr, nullptr, nullptr);
    EXPECT_EQ(SEL_ask_current_selection_context(), nullptr);
  });
}

TEST_F(SelStackTest, ADialogsContextIsCurrentInsideItsLoopAndAPopElsewhereFindsNothing) {
  KVUI_selection_s dialog{};
  // dialog is initialised ahead and handed to the nested modal loop as that loop's context.
  GIT_init_context(&dialog, nullptr);
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    KVUI_selection_s *pushed = SEL_push_current_selection(0, false, false, nullptr, nullptr, nullptr);
    in_loop(EVT_EVENT_MODAL_DIALOG, &dialog, [&] {
      EXPECT_EQ(SEL_ask_current_selection_context(), &dialog);
      // pushed belongs to the top-level loop, so a pop from inside the dialog loop returns 1, and
      // pushed is current again once the dialog loop ends.
      EXPECT_EQ(SEL_pop_current_selection(pushed), 1) << "not on this level";
    });
    EXPECT_EQ(SEL_ask_current_selection_context(), pushed);
  });
}

TEST_F(SelStackTest, ClearsRemoveImmediateAndClearableContexts) {
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    KVUI_selection_s *ordinary = SEL_push_current_selection(0, false, false, remember, nullptr, nullptr);
    // A first argument of 4 makes this an immediate selection, as the next check reads back.
    KVUI_selection_s *immediate = SEL_push_current_selection(4, false, false, remember, nullptr, nullptr);
    EXPECT_EQ(SEL_ask_immediate_selection(), 4);
    // The clear removes the immediate context and returns true; the second clear finds no
    // immediate context and returns false.
    EXPECT_TRUE(SEL_clear_mdyn_selection());
    EXPECT_EQ(SEL_ask_current_selection_context(), ordinary);
    EXPECT_FALSE(SEL_clear_mdyn_selection());
    (void)immediate;
    // A second argument of true makes the context removable by the detailed clear.
    KVUI_selection_s *clearable = SEL_push_current_selection(0, true, false, remember, nullptr, nullptr);
    EXPECT_EQ(SEL_ask_current_selection_context(), clearable);
    EXPECT_TRUE(SEL_clear_detailed_mdyn_selection(1));
    EXPECT_EQ(SEL_ask_current_selection_context(), ordinary);
    // The flags cannot be set while popped contexts still sit above ordinary; after the safe pop
    // they can, and the detailed clear then removes ordinary too.
    EXPECT_FALSE(SEL_stack_set_clear_flags(ordinary, 1u << 2)) << "behind popped nodes";
    SEL_safe_pop_if_needed();
    EXPECT_TRUE(SEL_stack_set_clear_flags(ordinary, 1u << 2));
    EXPECT_TRUE(SEL_clear_detailed_mdyn_selection(1));
    EXPECT_EQ(SEL_ask_current_selection_context(), SEL_ask_persistent_context());
  });
  // Reports in order: the immediate context with reason 0, then the clearable and the ordinary
  // contexts with reason 1.
  EXPECT_EQ(g_calls, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 1}}));
}

TEST_F(SelStackTest, APlayedContextEndClearsImmediateSelectionsAndIsRecordedAgain) {
  // Setting the handler returns the one it replaces, which is null before any push.
  EXPECT_EQ(MACRO_set_context_end_handler(nullptr), nullptr) << "no handler before the first push";
  macro_files macros;
  ASSERT_TRUE(macros.record());
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    KVUI_selection_s *ordinary = SEL_push_current_selection(0, false, false, remember, nullptr, nullptr);
    SEL_push_current_selection(3, false, false, remember, nullptr, nullptr);
    ASSERT_TRUE(macros.play("CONTEXT_END\n"));
    int value = 0;
    // This call plays the queued CONTEXT_END line.
    MACRO_break_event_loop(EVT_EVENT_TOP_LEVEL, &value); // what the loop asks before it waits
    EXPECT_FALSE(MACRO_isPlayback()) << "the line was played";
    EXPECT_EQ(SEL_ask_current_selection_context(), ordinary);
    // The replay is recorded again, after a SUB_SELECT 2 line.
    EXPECT_EQ(macros.take(), "SUB_SELECT 2\nCONTEXT_END\n");
    // A push that clears immediate selections first records nothing of it.
    SEL_push_current_selection(3, false, false, remember, nullptr, nullptr);
    // A third argument of true clears immediate selections first; the recording stays empty and
    // the suspend count is back at 0.
    SEL_push_current_selection(0, false, true, remember, nullptr, nullptr);
    EXPECT_EQ(macros.stop(), "");
    EXPECT_EQ(MACRO_ask_suspend_count(), 0);
  });
  // Two reports of (1, 0), one for each immediate context that was cleared.
  EXPECT_EQ(g_calls, (std::vector<std::pair<int, int>>{{1, 0}, {1, 0}}));
}

TEST_F(SelStackTest, LeavingANonMainLoopReleasesItsPushesAndTellsThePushers) {
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    in_loop(EVT_EVENT_MESSAGE_BOX, nullptr, [&] {
      SEL_push_current_selection(0, false, false, remember, nullptr, nullptr);
    });
  });
  // Leaving the message-box loop releases its push and reports (0, 0); leaving the top-level loop
  // adds no report.
  EXPECT_EQ(g_calls, (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST_F(SelStackTest, DeviceStacksAndTheGraphicsContext) {
  EXPECT_EQ(SEL_ask_git_context(100), nullptr);
  EXPECT_EQ(SEL_ask_git_context(3), nullptr) << "no window 3";
  // After this callback with 1 and 3, window 3 takes a context; the later callback with 6 and 3
  // makes it give nothing again.
  SEL_stack_pre_mgw_cb(1, 3);
  KVUI_selection_s own{};
  GIT_init_context(&own, nullptr);
  // A null context is refused, and so is device 100.
  EXPECT_FALSE(SEL_stack_set_selection_on_device(3, 1, nullptr));
  EXPECT_FALSE(SEL_stack_set_selection_on_device(100, 1, &own));
  EXPECT_TRUE(SEL_stack_set_selection_on_device(3, 1, &own));
  EXPECT_EQ(SEL_stack_ask_selection_type_on_device(3), 1);
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    EXPECT_EQ(SEL_ask_git_context(3), &own);
    EXPECT_EQ(SEL_ask_git_context(4), nullptr);
    // An immediate selection is returned for any device, 100 included.
    KVUI_selection_s *immediate = SEL_push_current_selection(2, false, false, nullptr, nullptr, nullptr);
    EXPECT_EQ(SEL_ask_git_context(3), immediate) << "an immediate selection wins";
    EXPECT_EQ(SEL_ask_git_context(100), immediate);
  });
  SEL_stack_pre_mgw_cb(6, 3);
  EXPECT_EQ(SEL_ask_git_context(3), nullptr);
}

TEST_F(SelStackTest, PersistentStackHoldsFiveAndRefusesASixth) {
  // The global context is the stack's first entry, so four pushes fill its five places and the
  // fourth push returns index 4.
  std::vector<KVUI_selection_s> contexts(5);
  int index = 0;
  for (int i = 0; i < 4; ++i)
    index = SEL_push_persistent_sel_context(&contexts[static_cast<std::size_t>(i)]);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(SEL_ask_persistent_context(), &contexts[3]);
  // A fifth push returns 4 again and leaves contexts[3] current.
  EXPECT_EQ(SEL_push_persistent_sel_context(&contexts[4]), 4) << "no sixth";
  EXPECT_EQ(SEL_ask_persistent_context(), &contexts[3]);
  // Popping index 4 removes contexts[3] and leaves contexts[2] on top.
  SEL_pop_persistent_sel_context(4);
  EXPECT_EQ(SEL_ask_persistent_context(), &contexts[2]);
}

TEST_F(SelStackTest, APushOutsideEveryLoopIsReportedAndGoesToTheFirstLevel) {
  KVUI_selection_s *pushed = SEL_push_current_selection(0, false, false, nullptr, nullptr, nullptr);
  // The log line ends with the loop level -1.
  EXPECT_TRUE(logged("SEL_push_current_selection is called in a bad location, please fix!! -1"));
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    EXPECT_EQ(SEL_ask_current_selection_context(), pushed) << "kept as pushed ahead";
  });
}

TEST_F(SelStackTest, ASelectedListReportsOnlyWhileItsContextIsCurrent) {
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    KVUI_selection_s *pushed = SEL_push_current_selection(0, false, false, nullptr, nullptr, nullptr);
    add(&pushed->selected_list, 1);
    add(&SEL_ask_persistent_context()->selected_list, 2);
    add(&SEL_ask_persistent_context()->selected_list, 2);
    // Only the add to the current pushed context counts as reported; the adds to the persistent
    // list do not, and its duplicate 2 is stored once.
    EXPECT_EQ(GIT__ask_report_counts().added, 1);
    EXPECT_EQ(SEL_ask_persistent_context()->selected_list.num_objs, 1) << "kept unique";
    SEL_pop_current_selection(pushed);
    // After the pop the persistent context is current, so adding 3 counts both as added and as
    // added_persistent.
    add(&SEL_ask_persistent_context()->selected_list, 3);
    EXPECT_EQ(GIT__ask_report_counts().added, 2);
    EXPECT_EQ(GIT__ask_report_counts().added_persistent, 1);
  });
}

} // namespace
