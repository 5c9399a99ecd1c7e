// Feature-edit update mode: delayed updates collect until the user or an
// action asks for them; the pending state shows on the menubar and is
// settled before an undo and before the next global command.
#include <gtest/gtest.h>

#include "apps_support.h"
#include "basesvc/session/callback.h"
#include "datakeep/undo.h"
#include "featmodel/feat.h"
#include <kvui/amx.h>
#include <kvui/ui_editf.h>
#include <kvui/ui_states.h>

using namespace apps_test;

namespace {

class FeatureEditTest : public AppsTest {
protected:
  void SetUp() override {
    AppsTest::SetUp();
    // Registers the update button as an action named UPDATE_FEATURES. update_button_available
    // reads that action to see whether an update is pending.
    MB_standard_buttons_t update{};
    update.button_id = UI_EDITF_UPDATE_BUTTON;
    update.type = 'a';
    update.name = "UPDATE_FEATURES";
    update.source = "feature_edit_test";
    update.owning_menubars = 1;
    MB_register_standard_buttons(&update, 1);
  }
  static bool update_button_available() {
    // Answers false when no action of that name exists.
    AMX__action_s *action = MB_ask_action_by_name("UPDATE_FEATURES", 'a');
    return action != nullptr && action->available;
  }
  // An edit as a feature command makes it: a mark, the feature listed, the
  // update delayed or run.
  static int edit(int feature) {
    // Under delayed update, only the first edit of a round gets a nonzero mark. Each immediate
    // edit gets its own.
    const int mark = UI_EDITF_set_edit_mark("Edit Feature");
    FEAT_add_to_update_list(feature);
    UI_EDITF_edit_update(UI_EDITF_get_update_mode(), nullptr);
    return mark;
  }
};

TEST_F(FeatureEditTest, DelayedEditsShareOneMarkAndWaitUntilTheUpdate) {
  UI_EDITF_set_update_mode(true);
  EXPECT_EQ(UI_EDITF_get_update_mode(), UI_EDITF_DELAY_UPDATE);
  EXPECT_NE(edit(1), 0);
  // The second delayed edit shares the first one's mark, so it gets 0.
  EXPECT_EQ(edit(2), 0);
  EXPECT_TRUE(UI_EDITF_is_update_pending());
  EXPECT_TRUE(FEAT_ask_updated_features().empty());

  UI_EDITF_update();
  EXPECT_EQ(FEAT_ask_updated_features(), (std::vector<int>{1, 2}));
  EXPECT_FALSE(UI_EDITF_is_update_pending());
  EXPECT_NE(edit(3), 0); // a new round sets a new mark
}

TEST_F(FeatureEditTest, SwitchingDelayOffUpdatesOnlyWhatIsPending) {
  UI_EDITF_set_update_mode(true);
  UI_EDITF_set_update_mode(false);
  // Switching delay off with nothing pending runs no update and no garbage collection.
  EXPECT_EQ(FEAT_ask_garbage_collections(), 0); // nothing was pending
  UI_EDITF_set_update_mode(true);
  edit(5);
  UI_EDITF_set_update_mode(false);
  EXPECT_EQ(FEAT_ask_updated_features(), std::vector<int>{5});
  const int first = edit(6);
  const int second = edit(7); // immediate mode: every edit has its mark
  EXPECT_NE(first, 0);
  // In immediate mode each edit gets the next mark number.
  EXPECT_EQ(second, first + 1);
}

TEST_F(FeatureEditTest, ThePendingStateShowsOnTheMenubarAndTheUsersUndoClearsIt) {
  static int delay_calls = 0;
  delay_calls = 0;
  // Counts how often the delay reason is told.
  CALLBACK_register(CALLBACK_add_reason(UI_EDITF_DELAY_REASON),
                    [](int, void *, void *) { ++delay_calls; }, nullptr);
  UI_EDITF_set_update_mode(true);
  edit(1);
  EXPECT_EQ(delay_calls, 1);
  EXPECT_TRUE(update_button_available());
  // The user's undo drops the pending update and makes the button unavailable.
  EXPECT_TRUE(UNDO_KV_user_undo());
  EXPECT_FALSE(UI_EDITF_is_update_pending());
  EXPECT_FALSE(update_button_available());
}

TEST_F(FeatureEditTest, APendingUpdateRunsBeforeTheNextGlobalCommand) {
  UI_EDITF_set_update_mode(true);
  edit(7);
  // The command raises 4242 to prove it ran. Feature 7 was already updated before it started.
  KVUI_global_fn_t command = [](int) { ERROR_raise(4242); };
  EXPECT_EQ(raised([&] { kvUIbranchToGlobal(1, &command, nullptr); }), 4242);
  EXPECT_EQ(FEAT_ask_updated_features(), std::vector<int>{7});
}

TEST_F(FeatureEditTest, LeavingModelingSettlesThePendingUpdate) {
  register_standard();
  UI_APP__change_application(APP_MODELING_ID, "", false);
  UI_EDITF_set_update_mode(true);
  edit(8);
  // Switching from modeling to drafting updates the pending feature 8.
  UI_APP__change_application(APP_DRAFTING_ID, "", false);
  EXPECT_EQ(FEAT_ask_updated_features(), std::vector<int>{8});
}

TEST_F(FeatureEditTest, AnUpdateErrorIsShownAndMarkedUnlessTheUserStoppedIt) {
  struct error_case_s {
    int code;
    bool shown;
  };
  // A stop by the user shows no box and sets no mark. Code 650001 shows a box and sets the
  // post-update mark.
  for (const error_case_s c : {error_case_s{UPDATE_ERROR_STOPPED, false}, error_case_s{650001, true}}) {
    SCOPED_TRACE(c.code);
    const std::size_t boxes_before = HL_ask_shown_boxes().size();
    FEAT_set_update_failure(9, c.code);
    FEAT_add_to_update_list(9);
    if (c.shown)
      HL_queue_answer("OK");
    const UNDO_mark_t newest_before = JAX_SESSION_get_newest_visible_undo_mark();
    UI_EDITF_do_updates();
    EXPECT_EQ(HL_ask_shown_boxes().size() - boxes_before, c.shown ? 1u : 0u);
    const UNDO_mark_t newest = JAX_SESSION_get_newest_visible_undo_mark();
    EXPECT_EQ(newest != newest_before, c.shown);
    if (c.shown) {
      EXPECT_STREQ(UNDO_KV_ask_mark_name(newest), UI_EDITF_POST_UPDATE_MARK);
    }
    // In both cases the command error state is cleared afterwards.
    EXPECT_EQ(CMERR_ask_error_state(), 0);
    // Clearing the failure and updating again empties the list, so the next case starts clean.
    FEAT_set_update_failure(9, 0);
    UI_EDITF_do_updates();
  }
}

TEST_F(FeatureEditTest, UserDefinedFeaturesRunAndTheirListIsTakenFromTheCaller) {
  FEAT_udf_list_s *list = FEAT_udf_list_create();
  list->features = {11, 12};
  UI_EDITF_edit_update(UI_EDITF_UPDATE_NOW, &list);
  // The call takes the list and sets the caller's pointer to null.
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(FEAT_ask_udf_runs(), (std::vector<int>{11, 12}));

  list = FEAT_udf_list_create();
  list->features = {13};
  FEAT_set_update_failure(13, 650002);
  EXPECT_EQ(raised([&] { UI_EDITF_edit_update(UI_EDITF_UPDATE_NOW, &list); }), 650002);
  // The list is taken even when a feature's update fails.
  EXPECT_EQ(list, nullptr);
}

TEST_F(FeatureEditTest, MonitoredMarksUpdateBeforeTheJournalMovesAndRegisterOnce) {
  UI_EDITF_monitor_marks(true);
  // The second call registers nothing more, so the count stays 3.
  UI_EDITF_monitor_marks(true);
  EXPECT_EQ(UNDO_KV__misc_cb_count(), 3);
  UI_EDITF_set_update_mode(true);
  const int mark = edit(4);
  // Moving the journal runs the pending update of feature 4 first.
  UNDO_KV_undo_to_mark(mark);
  EXPECT_EQ(FEAT_ask_updated_features(), std::vector<int>{4});
  UI_EDITF_monitor_marks(false);
  // Switching monitoring off removes all 3 callbacks.
  EXPECT_EQ(UNDO_KV__misc_cb_count(), 0);
}

} // namespace
