// Running dialogs as the user sees them: the navigation buttons of the
// current dialog and their masks, changes to items while the dialog runs,
// and a response given to the top dialog while a dialog runs above it,
// kept pending and replayed when the top dialog is coaxed back.
#include <gtest/gtest.h>

#include <algorithm>

#include "dlg_run_support.h"
#include <kvui/dlg_stack.h>

namespace {

using NavTest = RunTest;

// Each of the four navigation buttons has its own bit, OK 1, Apply 2, Back 4 and Cancel 8, and any
// other index, such as 4 or -1, gives 0.
TEST_F(NavTest, ButtonNumbersAndTheirMasks) {
  const struct {
    int button;
    std::uint8_t mask;
  } cases[] = {{DLG_OK_BUTTON_INDEX, 1},
               {DLG_APPLY_BUTTON_INDEX, 2},
               {DLG_BACK_BUTTON_INDEX, 4},
               {DLG_CANCEL_BUTTON_INDEX, 8},
               {4, 0},
               {-1, 0}};
  for (const auto &c : cases)
    EXPECT_EQ(DLG_nav_button_mask(c.button), c.mask) << c.button;
}

TEST_F(NavTest, AnInsensitiveCancelCannotBeDispatchedUntilItIsSensitiveAgain) {
  // At checking level 1 the check messages are logged, so the test can look for the one that
  // complains about sensitivity 2.
  ERROR_set_checking_level(1);
  const int dialog = build({.items = {{KVUI_INTEGER, "Depth"}}});
  bool cancel_sens_meanwhile = true;
  bool esc_meanwhile = true;
  HL_nav_button_s seen_meanwhile;
  // Each block given to then runs while the dialog built above is up, in the order given, before
  // create returns its response.
  then([&] {
    DLG_change_nav_button_sensitivity(DLG_ask_cb_data(dialog), DLG_CANCEL_BUTTON_INDEX, 0);
    cancel_sens_meanwhile = DLG_is_current_dialog_nav_sens(DLG_CANCEL_BUTTON_INDEX);
    esc_meanwhile = DLG_could_dispatch_esc();
    // The insensitive Cancel stays visible; only its sensitivity is off, both in the header mask
    // and on the screen.
    seen_meanwhile = HL_dialog_nav_button(dialog, HL_NAV_CANCEL);
    EXPECT_EQ(DLG_ask_header_nav_sens(dialog) & DLG_NAV_CANCEL_MASK, 0);
    DLG_dispatch_current_dialog_nav_cb(DLG_CANCEL_BUTTON_INDEX); // nothing happens
  });
  then([&] {
    EXPECT_TRUE(DLG_is_dialog_active(dialog)) << "still running";
    // Sensitivity 2 is logged as a fault but still makes Cancel sensitive again, so the dispatch
    // that follows ends the dialog with a cancel response.
    DLG_change_nav_button_sensitivity(DLG_ask_cb_data(dialog), DLG_CANCEL_BUTTON_INDEX, 2);
    DLG_dispatch_current_dialog_nav_cb(DLG_CANCEL_BUTTON_INDEX);
  });
  EXPECT_EQ(create(dialog).navigation, DLG_RESPONSE_CANCEL);
  EXPECT_FALSE(cancel_sens_meanwhile);
  EXPECT_FALSE(esc_meanwhile);
  EXPECT_TRUE(seen_meanwhile.visible);
  EXPECT_FALSE(seen_meanwhile.sensitive);
  EXPECT_TRUE(logged("sensitivity must either be TRUE or FALSE and not 2."));
}

TEST_F(NavTest, AButtonChangedWhileTheDialogIsBuiltKeepsItOnTheScreen) {
  // The post-construct callback runs after the window exists and before
  // the construction ends: the window stays and shows the change.
  int built = DLG_NULL_DIALOG;
  // The callback greys out Apply, sets the default action to -1 and records which dialog it ran
  // for, before the window is shown.
  test_cb_t *set_up = keep([&built](DLG_cb_data_s *data, void *) {
    DLG_change_nav_button_sensitivity(data, DLG_APPLY_BUTTON_INDEX, 0);
    DLG_set_default_action(data, -1, 0);
    built = data != nullptr ? data->index : DLG_NULL_DIALOG;
    return 1;
  });
  // The same identifier is built twice with caching allowed, so both the first construction and
  // the build that follows it must keep the window on screen and show the change.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first construction" : "built again");
    const int dialog = build({.id = 4711, .can_cache = true, .callbacks = {{KVUI_POST_CONSTRUCT_REASON, set_up}}});
    HL_nav_button_s apply_seen, cancel_seen;
    bool on_screen = false;
    then([&] {
      const std::vector<int> shown = HL_dialogs_on_screen();
      on_screen = std::find(shown.begin(), shown.end(), dialog) != shown.end();
      apply_seen = HL_dialog_nav_button(dialog, HL_NAV_APPLY);
      cancel_seen = HL_dialog_nav_button(dialog, HL_NAV_CANCEL);
      // OK ends the dialog loop, so create returns only after the screen state has been read.
      DLG_dispatch_current_dialog_nav_cb(DLG_OK_BUTTON_INDEX);
    });
    EXPECT_EQ(create(dialog).navigation, DLG_RESPONSE_OK);
    EXPECT_EQ(built, dialog);
    EXPECT_TRUE(on_screen);
    EXPECT_FALSE(apply_seen.sensitive);
    EXPECT_TRUE(cancel_seen.sensitive);
  }
}

TEST_F(NavTest, OkAndBackOfTheCurrentDialogEndItsLoop) {
  for (const auto &[button, response] : {std::pair{DLG_OK_BUTTON_INDEX, DLG_RESPONSE_OK},
                                         std::pair{DLG_BACK_BUTTON_INDEX, DLG_RESPONSE_BACK}}) {
    const int dialog = build({});
    // The button is copied into the capture because a structured binding from the loop cannot be
    // captured by reference here.
    then([&, button = button] {
      EXPECT_TRUE(DLG_is_current_dialog_nav_vis(button));
      DLG_dispatch_current_dialog_nav_cb(button);
    });
    EXPECT_EQ(create(dialog).navigation, response) << button;
    // The manager is reset and the current level set back to the top so the next button starts
    // with no active dialog left over.
    DLG_reset();
    DLG_set_current_to_top();
  }
}

TEST_F(NavTest, WithoutACurrentDialogNoButtonIsUsable) {
  EXPECT_FALSE(DLG_is_current_dialog_nav_sens(DLG_OK_BUTTON_INDEX));
  EXPECT_FALSE(DLG_is_current_dialog_nav_vis(DLG_OK_BUTTON_INDEX));
  EXPECT_FALSE(DLG_could_dispatch_esc());
  // With no current dialog the dispatch does nothing, and the precondition message is logged only
  // once checking is turned on.
  DLG_dispatch_current_dialog_nav_cb(DLG_OK_BUTTON_INDEX);
  ERROR_set_checking_level(1);
  EXPECT_FALSE(DLG_is_nav_vis(DLG_NULL_DIALOG, 4));
  EXPECT_TRUE(logged("button >= DLG_OK_BUTTON_INDEX"));
}

// ---- Items of a running dialog ----
using RunningItemsTest = RunTest;

TEST_F(RunningItemsTest, SensitivityVisibilityAndLabelChangeWhatTheUserSees) {
  ERROR_set_checking_level(1);
  const int dialog = build({.items = {{KVUI_INTEGER, "Depth"}, {KVUI_TOGGLE, "Reverse"}}});
  HL_dialog_view_s insensitive, resensitised, hidden, relabelled;
  then([&] {
    DLG_cb_data_s *data = DLG_ask_cb_data(dialog);
    DLG_change_item_sensitivity(data, 0, 0);
    HL_ask_dialog_view(dialog, &insensitive);
    // Sensitivity 2 is logged but treated as true, as the resensitised snapshot shows.
    DLG_change_item_sensitivity(data, 0, 2);
    HL_ask_dialog_view(dialog, &resensitised);
    DLG_change_item_visibility(data, 1, 0);
    HL_ask_dialog_view(dialog, &hidden);
    DLG_change_item_label(data, 1, "Flip");
    HL_ask_dialog_view(dialog, &relabelled);
    // Numbers that name no item change nothing.
    DLG_change_item_sensitivity(data, 9, 0);
    DLG_change_item_visibility(data, 9, 0);
    DLG_change_item_label(data, 9, "none");
  });
  // A queued OK press ends the dialog after the then block has run.
  HL_queue_press(HL_NAV_OK);
  create(dialog);
  ASSERT_EQ(insensitive.items.size(), 2u);
  EXPECT_FALSE(insensitive.items[0].sensitive);
  EXPECT_TRUE(resensitised.items[0].sensitive) << "2 counts as true";
  EXPECT_TRUE(logged("sensitivity must either be TRUE or FALSE and not 2."));
  EXPECT_FALSE(hidden.items[1].visible);
  EXPECT_EQ(relabelled.items[1].label, "Flip");
}

// ---- Pending responses replayed into the top dialog ----
using ReplayTest = RunTest;

TEST_F(ReplayTest, AResponseToTheTopDialogCancelsTheDialogAboveAndIsReplayed) {
  int depth = 12;
  int top = DLG_NULL_DIALOG;
  response_s nested_response;
  bool set = false;
  // Pressing Apply on the top dialog opens a nested dialog inside an exception level; the pending
  // response set while it runs cancels it, and the top dialog then gets the replayed item.
  test_cb_t *open_nested = keep([&](DLG_cb_data_s *, void *) {
    DLG_begin_exception();
    const int nested = build({.title = "Depth"});
    then([&] {
      // The user picks an item of the top dialog while the nested one runs.
      const int pair[2] = {1, 0};
      set = DLG_set_pending_response(pair);
    });
    nested_response = create(nested);
    // The beneath-top level ends as the command that opened it returns.
    DLG_end_exception();
    return 1;
  });
  top = build({.id = 720,
               .items = {{KVUI_TOGGLE, "Reverse"}, {KVUI_INTEGER, "Depth", &depth}},
               .callbacks = {{KVUI_APPLY_REASON, open_nested}}});
  // Apply is made visible so that the queued Apply press reaches open_nested.
  DLG_set_header_nav_vis(top, DLG_NAV_APPLY_MASK, true);
  HL_queue_press(HL_NAV_APPLY);

  const response_s top_response = create(top);
  EXPECT_TRUE(set);
  EXPECT_EQ(nested_response.navigation, DLG_RESPONSE_CANCEL);
  KVUI_descriptor_s *item = DLG_ask_descriptor(top, 1);
  ASSERT_NE(item, nullptr);
  // The replayed response names item 1's callback index, and its value is the field's own 12, not
  // the 0 given in the pair.
  EXPECT_EQ(top_response.navigation, DESC_ask_cb_item_index(item));
  EXPECT_EQ(top_response.value, 12);
  // After the replay nothing is left pending and the current tile is the top one again.
  EXPECT_FALSE(DLG_is_pending());
  EXPECT_EQ(DLG_ask_current_tile(), TILE_top);
}

} // namespace
