// Registered callbacks as the engine reaches them, the snap result and the
// snap toolbar's masks, and the stop-motion wait.
#include "git_context_fixture.h"
#include <kvui/infer_pt.h>
#include <kvui/mb.h>

#include "basesvc/memory/sm.h"

namespace {

int g_toggles = 0;
// Adds the method number when a toggle turns on and subtracts it when it turns off, so a balanced
// on and off returns to 0. It also checks that the context's application data is passed in.
void count_toggle(KVUI_selection_s *, int method, bool on, void *data) {
  g_toggles += on ? method : -method;
  EXPECT_EQ(data, reinterpret_cast<void *>(0x5eed));
}
void a_dialog(KVUI_selection_s *) {}

// The visible mask lacks bit 0x1000 when the toolbar is set up with no dialog callback.
// Registering one later and refreshing the display does not bring the bit back.
TEST_F(GitContextTest, ADialoglessContextLosesTheDialogButtonForGood) {
  DSS_DVC__set_current_device(WINDOW);
  GIT_set_snap_toolbar(&own_, true);
  EXPECT_EQ(GIT_ask_snap_tb_vis_mask(&own_), 0x1ffc & ~0x1000);
  GIT_register_snap_dialog_cb(&own_, a_dialog);
  GIT_update_snap_tb_display(&own_);
  EXPECT_EQ(GIT_ask_snap_tb_vis_mask(&own_), 0x1ffc & ~0x1000) << "not brought back";
}

TEST_F(GitContextTest, SnapToolbarMasksAndWhatTheCurrentContextShows) {
  struct mask_case_s {
    const char *what;
    void (*change)(KVUI_selection_s *);
    std::uint32_t vis, sens;
  };
  // Each case starts at visible 0x1ffc and sensitive 0x0010. With the flag, the sensitive mask
  // becomes the new visible mask: 0x1ffc minus 0x4 is 0x1ff8. Without it, the sensitive mask stays
  // 0x0010. Setting either mask directly leaves the other unchanged.
  const mask_case_s cases[] = {
      {"hide 0x4 with the sensitive mask", [](KVUI_selection_s *c) { GIT_hide_snap_tb_methods(c, 0x4, true); },
       0x1ff8, 0x1ff8},
      {"hide 0x4 alone", [](KVUI_selection_s *c) { GIT_hide_snap_tb_methods(c, 0x4, false); }, 0x1ff8,
       0x0010},
      {"add 0x2 with the sensitive mask", [](KVUI_selection_s *c) { GIT_add_snap_tb_methods(c, 0x2, true); },
       0x1ffe, 0x1ffe},
      {"set visible 0x30", [](KVUI_selection_s *c) { GIT_set_snap_tb_vis_mask(c, 0x30, false); }, 0x30,
       0x0010},
      {"set sensitive 0x8", [](KVUI_selection_s *c) { GIT_set_snap_tb_sens_mask(c, 0x8); }, 0x1ffc, 0x8},
  };
  DSS_DVC__set_current_device(WINDOW);
  for (const mask_case_s &k : cases) {
    SCOPED_TRACE(k.what);
    own_.snap_tb_vis_mask = 0x1ffc;
    own_.snap_tb_sens_mask = 0x0010;
    k.change(&own_);
    EXPECT_EQ(GIT_ask_snap_tb_vis_mask(&own_), static_cast<int>(k.vis));
    EXPECT_EQ(GIT_ask_snap_tb_sens_mask(&own_), static_cast<int>(k.sens));
  }
  // A null context reports an empty visible mask.
  EXPECT_EQ(GIT_ask_snap_tb_vis_mask(nullptr), 0);
}

// The copy is deep: new nodes down the chain and its own cue string, so freeing it leaves the
// context's chain intact.
TEST_F(GitContextTest, ACopyOfTheSnapResultOwnsItsWholeChain) {
  EXPECT_EQ(GIT_copy_snap_data(&own_), nullptr) << "nothing to copy";
  INFER_PT_data_s *first = INFER_PT_create_data();
  first->snap_type = 3;
  INFER_PT_set_cue(first, SM_string_copy("first"));
  first->next = INFER_PT_create_data();
  first->next->snap_type = 4;
  own_.snap_data_ptr = first;
  INFER_PT_data_s *copy = GIT_copy_snap_data(&own_);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, first);
  EXPECT_EQ(copy->snap_type, 3);
  ASSERT_NE(copy->cue, nullptr);
  EXPECT_NE(copy->cue, first->cue) << "each chain owns its cue";
  EXPECT_STREQ(copy->cue, "first");
  ASSERT_NE(copy->next, nullptr);
  EXPECT_NE(copy->next, first->next);
  EXPECT_EQ(copy->next->snap_type, 4);
  INFER_PT_free_data(copy);
  EXPECT_EQ(GIT_ask_snap_data(&own_), first) << "the context's own result stays";
  // Detached from the context before being freed, so the context keeps no pointer to the freed
  // chain.
  own_.snap_data_ptr = nullptr;
  INFER_PT_free_data(first);
}

TEST_F(GitContextTest, ASnapToggleReachesTheCurrentContextWithItsData) {
  g_toggles = 0;
  GIT_register_snap_toggle_cb(&own_, count_toggle);
  GIT_set_appl_data(&own_, reinterpret_cast<void *>(0x5eed));
  // A toggle reaches only the context of the current device; device 7 has none, so nothing is
  // counted. On WINDOW, +4 then -1 leaves 3.
  DSS_DVC__set_current_device(7); // no context there
  GIT_notify_infer_pt_toggle(4, true);
  EXPECT_EQ(g_toggles, 0);
  DSS_DVC__set_current_device(WINDOW);
  GIT_notify_infer_pt_toggle(4, true);
  GIT_notify_infer_pt_toggle(1, false);
  EXPECT_EQ(g_toggles, 3);
}

// Pressing the two-pick intersection button of the snap toolbar tells the
// current context; the other snap buttons do not.
TEST_F(GitContextTest, TheTwoPickButtonTellsTheCurrentContext) {
  g_toggles = 0;
  GIT_register_snap_toggle_cb(&own_, count_toggle);
  GIT_set_appl_data(&own_, reinterpret_cast<void *>(0x5eed));
  DSS_DVC__set_current_device(WINDOW);
  // Of the two ids tried, only 2111 passes a toggle on: on adds INFER_PT_METHOD_INTX2 and off
  // subtracts it again.
  MB_callback_info_t on{1, nullptr}, off{0, nullptr};
  INFER_PT_edit_toggle(2100, nullptr, &on);
  EXPECT_EQ(g_toggles, 0);
  INFER_PT_edit_toggle(2111, nullptr, &on);
  EXPECT_EQ(g_toggles, INFER_PT_METHOD_INTX2);
  INFER_PT_edit_toggle(2111, nullptr, &off);
  EXPECT_EQ(g_toggles, 0);
}

TEST_F(GitContextTest, ThePopupBuilderIsCalledWithTheEventAndItsDataAndClearsTheOutFirst) {
  // The out pointer starts non-null, to show that an invoke with no registered builder sets it to
  // null.
  auto *popup = reinterpret_cast<DYN_POP_manager_list_s *>(1);
  GIT_popup_event_s event{10, 3, {1, 2, 3}, 0};
  GIT_invoke_popup_cb(&own_, &event, &popup);
  EXPECT_EQ(popup, nullptr);
  // The builder gets the event and the registered data 0x77, and hands back that data only when
  // the event fields match.
  GIT_register_popup_callback(
      &own_,
      [](KVUI_selection_s *, GIT_popup_event_s *asked, void *data, DYN_POP_manager_list_s **out) {
        if (asked->object == 10 && asked->view_seq == 3 && asked->point[2] == 3)
          *out = static_cast<DYN_POP_manager_list_s *>(data);
      },
      nullptr, reinterpret_cast<void *>(0x77));
  GIT_invoke_popup_cb(&own_, &event, &popup);
  EXPECT_EQ(popup, reinterpret_cast<void *>(0x77));
}

// Advances the queued clock by ms and then runs whatever has come due, so armed timeouts fire
// inside the test.
void pass(unsigned ms) {
  HL_queue_wait(ms);
  HL_run_pending();
}

// A delay of 0 means 100 ms: the timeout is still armed at 99 ms and gone at 100. With a delay of
// 40, arming twice leaves a single armed timeout, and it fires at 40 ms.
TEST_F(GitContextTest, TheStopMotionWaitIsItsDelayOrAHundredMilliseconds) {
  const std::size_t armed = HL_armed_timeouts();
  GIT_register_stop_motion_cb(&own_, [](KVUI_selection_s *) {}, 0);
  GIT_arm_stop_motion_timeout(&own_);
  EXPECT_EQ(HL_armed_timeouts(), armed + 1);
  pass(99);
  EXPECT_EQ(HL_armed_timeouts(), armed + 1);
  pass(1);
  EXPECT_EQ(HL_armed_timeouts(), armed) << "one-shot at 100 ms";
  GIT_register_stop_motion_cb(&own_, nullptr, 40);
  GIT_arm_stop_motion_timeout(&own_);
  GIT_arm_stop_motion_timeout(&own_); // re-arming removes the pending one
  EXPECT_EQ(HL_armed_timeouts(), armed + 1);
  pass(40);
  EXPECT_EQ(HL_armed_timeouts(), armed);
}

TEST_F(GitContextTest, WcsCallbacksAreKeptInTheirOrder) {
  // The slots are taken by position. Those passed as null stay null, as the preselected check
  // shows.
  GIT_register_wcs_callbacks([] { return true; }, nullptr, nullptr,
                             [](std::uint32_t tag) { return tag == 12; }, nullptr);
  const GIT_wcs_callbacks_s wcs = GIT_ask_wcs_callbacks();
  ASSERT_NE(wcs.available, nullptr);
  EXPECT_TRUE(wcs.available());
  EXPECT_EQ(wcs.preselected, nullptr);
  ASSERT_NE(wcs.is_object, nullptr);
  EXPECT_TRUE(wcs.is_object(12));
}

} // namespace
