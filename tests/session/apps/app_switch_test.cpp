// Application changes as the user and the host make them: leaving one
// application and entering another, the escape that restarts the command
// loop, the forced changes, help topics, the base application's change at
// the end of a file operation, aborts and the event loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>

#include "apps_support.h"
#include "temp_dir.h"
#include "commonkit/rtenv.h"
#include "datakeep/undo.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_table.h"
#include "obscura/hidden_line.h"
#include <kvui/dss_view.h>
#include <kvui/evt.h>
#include <kvui/ui_states.h>
#include "kvui/session/apps/app_switch_internal.h"
#include "kvui/base/test_hooks.h"

using namespace apps_test;

namespace {

class AppSwitchTest : public AppsTest {};

// register_standard leaves the base application without a part (80) current. The change runs the
// old application's three leave words in order (leave, leave with status 0, leave done), then the
// new one's initialise and entry; its loop word is not called.
TEST_F(AppSwitchTest, AChangeLeavesTheOldApplicationEntersTheNewAndEscapesWithItsId) {
  register_standard();
  // With true as the third argument, the change ends by raising APP_CHANGE_ESCAPE plus the new id.
  // The calls below that pass false return normally.
  const int code = raised([] { UI_APP__change_application(APP_MODELING_ID, "Modeling", true); });
  EXPECT_EQ(code, APP_CHANGE_ESCAPE + APP_MODELING_ID);
  const std::vector<std::string> expected{"80 leave",      "80 leave 0",     "80 leave done",
                                          "40 initialise", "40 entry"};
  EXPECT_EQ(g_calls, expected);
  EXPECT_EQ(APP_ask_current_app_id(), APP_MODELING_ID);
  EXPECT_STREQ(APP_ask_current_app_name(), "MODELING");
  EXPECT_EQ(APP_ask_old_app_id(), APP_BASE_APPLICATION_WITHOUT_PART_ID);
  EXPECT_EQ(g_help, std::vector<std::string>{"DSN_mdl_introduction"});
  EXPECT_EQ(kvui::app::title(), "Modeling");
  EXPECT_STREQ(kvui::app::role_top(), "MODELING");
  EXPECT_FALSE(in_state(KVSTATE_NEW_WINDOW_AVAILABLE)); // modelling has one window
  EXPECT_TRUE(kvUIatModuleTop());
}

// Each case first changes to the id and clears the record of calls, then changes to the same id
// again. Only MODELING skips its initialise word; the two base applications and DRAFTING run it
// again.
TEST_F(AppSwitchTest, ChangingToTheCurrentApplicationRunsItsStartOnlyForTheForcedOnes) {
  register_standard();
  struct change_case_s {
    int id;
    bool initialised_again;
  };
  const change_case_s cases[] = {{APP_MODELING_ID, false},
                                 {APP_BASE_APPLICATION_ID, true},
                                 {APP_DRAFTING_ID, true},
                                 {APP_BASE_APPLICATION_WITHOUT_PART_ID, true}};
  for (const change_case_s &c : cases) {
    SCOPED_TRACE(c.id);
    UI_APP__change_application(c.id, "", false);
    g_calls.clear();
    UI_APP__change_application(c.id, "", false);
    const std::string initialise = std::to_string(c.id) + " initialise";
    const bool initialised = std::find(g_calls.begin(), g_calls.end(), initialise) != g_calls.end();
    EXPECT_EQ(initialised, c.initialised_again);
    EXPECT_EQ(APP_ask_current_app_id(), c.id);
  }
}

// The queued "OK" answers the error box. The current application stays as it was, and no
// application's word runs.
TEST_F(AppSwitchTest, AnUnregisteredApplicationIsRefusedWithABoxAndNothingChanges) {
  register_standard();
  HL_queue_answer("OK");
  UI_APP__change_application(77, "Nowhere", true);
  const std::vector<HL_box_state_s> boxes = HL_ask_shown_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].lines, std::vector<std::string>{"This application has not been properly registered."});
  EXPECT_EQ(APP_ask_current_app_id(), APP_BASE_APPLICATION_WITHOUT_PART_ID);
  EXPECT_TRUE(g_calls.empty());
}

// An application that is not built in brings its library, found by its
// plain name in the application's directory below the base directory (with
// or without the native extension); a name with a directory part is
// refused, and the change is abandoned with the load error shown.
TEST_F(AppSwitchTest, AnApplicationsLibraryLoadsByItsNameFromItsDirectory) {
  // Each directory gets a copy of the test library named exitlib.so. KVII_BASE_DIR points the
  // search at the temporary base directory, and each application's directory is its name in lower
  // case.
  register_standard();
  temp_dir base;
  for (const char *directory : {"custom", "custom2", "absolute", "custom3"}) {
    std::filesystem::create_directories(base.path() / directory);
    std::filesystem::copy_file(KVUI_TEST_USER_EXIT, base.path() / directory / "exitlib.so");
  }
  ::setenv("KVII_BASE_DIR", base.path().c_str(), 1);
  struct library_case_s {
    const char *name;
    const char *library;
    bool changes;
  };
  const library_case_s cases[] = {{"CUSTOM", "exitlib", true},
                                  {"CUSTOM2", "exitlib.so", true},
                                  {"ABSOLUTE", KVUI_TEST_USER_EXIT, false},
                                  {"CUSTOM3", "../custom/exitlib", false}};
  for (const library_case_s &c : cases) {
    SCOPED_TRACE(c.library);
    // Id 0 on a record that is not built in gives an automatic id.
    const APP_application_data_s data = application<0>(c.name, false);
    const int id = APP_register_application(&data);
    ASSERT_TRUE(APP_add_library_to_application(id, c.library));
    HL_queue_answer("OK");
    const std::size_t boxes_before = HL_ask_shown_boxes().size();
    UI_APP__change_application(id, "", false);
    EXPECT_EQ(APP_ask_current_app_id() == id, c.changes);
    const std::vector<HL_box_state_s> boxes = HL_ask_shown_boxes();
    // A refused library shows exactly one "Application Load Error" box; a library that loads shows
    // none.
    ASSERT_EQ(boxes.size() - boxes_before, c.changes ? 0u : 1u);
    if (!c.changes) {
      EXPECT_EQ(boxes.back().title, "Application Load Error");
    }
    // Changing to MODELING after each case means the next case starts from an application other
    // than the one being tested.
    UI_APP__change_application(APP_MODELING_ID, "", false);
  }
  ::unsetenv("KVII_BASE_DIR");
}

TEST_F(AppSwitchTest, AnApplicationWithoutALoopWordIsEnteredAndThenRefusedWith1495000) {
  register_standard();
  // Setting loop to nullptr leaves every other word in place.
  APP_application_data_s no_loop = application<90>("SHIP");
  no_loop.loop = nullptr;
  APP_register_application(&no_loop);
  // The change is carried out first (90 becomes current), and only then is APP_ERROR_NO_LOOP
  // raised.
  EXPECT_EQ(raised([] { UI_APP__change_application(90, "Ship", true); }), APP_ERROR_NO_LOOP);
  EXPECT_EQ(APP_ask_current_app_id(), 90);
}

TEST_F(AppSwitchTest, AnErrorOfTheLeaveWordsIsRaisedAfterTheApplicationIsLeft) {
  register_standard();
  APP_application_data_s failing = application<APP_STUDIO_ID>("STUDIO");
  // This leave word raises instead of recording its call, so "88 leave" never appears in the list.
  failing.leave = [] { ERROR_raise(4711); };
  APP_register_application(&failing);
  UI_APP__change_application(APP_STUDIO_ID, "", false);
  g_calls.clear();
  // The change escapes with the leave word's error, 4711, and MODELING's initialise and entry
  // words never run.
  EXPECT_EQ(raised([] { UI_APP__change_application(APP_MODELING_ID, "", false); }), 4711);
  // The leave-with-status word was skipped by the error, leave-done still ran.
  EXPECT_EQ(g_calls, std::vector<std::string>{"88 leave done"});
}

TEST_F(AppSwitchTest, HelpTopicsFollowTheApplicationAndOthersKeepThePreviousTopic) {
  register_standard();
  const APP_application_data_s keeping = application<14>("KEEPS");
  const APP_application_data_s unknown = application<700>("UNKNOWN");
  APP_register_application(&keeping);
  APP_register_application(&unknown);
  // Checking level 1 lets the missing-help-context message be logged.
  ERROR_set_checking_level(1);
  // DRAFTING sends its topic to the host. KEEPS (14) and UNKNOWN (700) register none, so no
  // further topic is sent and DRF_INTRODUCTION stays current.
  UI_APP__change_application(APP_DRAFTING_ID, "", false);
  UI_APP__change_application(14, "", false);
  UI_APP__change_application(700, "", false);
  EXPECT_EQ(g_help, std::vector<std::string>{"DRF_INTRODUCTION"});
  EXPECT_STREQ(UI_APP_ask_help_topic(), "DRF_INTRODUCTION");
  EXPECT_EQ(logged_times("This application needs to register a help context"), 1);
  g_help.clear();
  // UI_APP_set_help sends the current topic to the host again.
  UI_APP_set_help();
  EXPECT_EQ(g_help, std::vector<std::string>{"DRF_INTRODUCTION"});
}

TEST_F(AppSwitchTest, ReturningToTheBaseApplicationWithoutAPartGoesTo80) {
  register_standard();
  UI_APP__change_application(APP_MODELING_ID, "", false);
  // Returning from MODELING escapes with the id of the base application without a part.
  EXPECT_EQ(raised([] { UI_APP_return_to_gateway(); }),
            APP_CHANGE_ESCAPE + APP_BASE_APPLICATION_WITHOUT_PART_ID);
  EXPECT_EQ(APP_ask_current_app_id(), APP_BASE_APPLICATION_WITHOUT_PART_ID);
  // The title is the " " that register_standard passed when it entered that application.
  EXPECT_EQ(kvui::app::title(), " ");
}

// A file operation that ends with a pending base-application change while
// the base application without a part is current changes to the one with.
TEST_F(AppSwitchTest, APendingBaseApplicationChangeHappensAtTheEndOfAFileOperation) {
  register_standard();
  APP_set_gateway_application_change(true);
  // register_standard left the base application without a part current. Ending the file operation
  // with the flag set escapes into APP_BASE_APPLICATION_ID and clears the flag.
  EXPECT_EQ(raised([] { kvUIendFileOp(1); }), APP_CHANGE_ESCAPE + APP_BASE_APPLICATION_ID);
  EXPECT_EQ(APP_ask_current_app_id(), APP_BASE_APPLICATION_ID);
  EXPECT_FALSE(APP_ask_gateway_application_change());
  EXPECT_EQ(raised([] { kvUIendFileOp(1); }), 0); // nothing pending any more
}

TEST_F(AppSwitchTest, TheFirstAbortCleansUpAndEveryAbortEscapes) {
  register_standard();
  // An open list, a running hidden-line computation, a pending abort, a running view regeneration
  // and held workstation updates are set up so that the clean-up has something to undo in each
  // area.
  LM__open_list();
  OBSCURA_start_computation();
  ABORT_request_abort();
  HL_queue_answer("OK");
  DSS_DVC_set_integer_cap(DSS_VIEW_REGEN_CAP, 3); // a view regeneration was running
  DSS_hold_ws_updates();
  // The first clean-up undoes all of these and shows one box with UI_ABORT_MESSAGE, answered by
  // the queued "OK".
  EXPECT_EQ(raised([] { UI_ABORT_cleanup_and_return(); }), APP_ABORT_ESCAPE);
  EXPECT_EQ(DSS_DVC_ask_integer_cap(DSS_VIEW_REGEN_CAP), 0) << "the display was cleaned up";
  EXPECT_TRUE(DSS_ask_ws_updates_allowed());
  EXPECT_FALSE(ABORT_is_abort_requested());
  EXPECT_EQ(LM__open_list_count(), 0);
  EXPECT_FALSE(OBSCURA_is_computation_running());
  EXPECT_EQ(OBSCURA_live_list_count(), 0);
  ASSERT_EQ(HL_ask_shown_boxes().size(), 1u);
  EXPECT_EQ(HL_ask_shown_boxes()[0].lines, std::vector<std::string>{UI_ABORT_MESSAGE});

  EXPECT_EQ(raised([] { UI_ABORT_cleanup_and_return(); }), APP_ABORT_ESCAPE);
  EXPECT_EQ(HL_ask_shown_boxes().size(), 1u); // not the first abort: no clean-up
}

// The host enters the application's event loop; a command the user picks
// changes application, and the change's escape reaches the host, which
// enters the new application's loop.
TEST_F(AppSwitchTest, TheEventLoopRunsCommandsUntilAnApplicationChangeEscapesToTheHost) {
  register_standard();
  // The queued call stands for the user picking a command inside the application's event loop.
  HL_queue_call([] { UI_APP__change_application(APP_DRAFTING_ID, "Drafting", true); },
                "button Drafting");
  EXPECT_EQ(raised([] { UI_APP_event_loop(); }), APP_CHANGE_ESCAPE + APP_DRAFTING_ID);
  // The escape unwinds every loop the event loop entered.
  EXPECT_EQ(HL_loop_depth(), 0);
  EXPECT_EQ(APP_ask_current_app_id(), APP_DRAFTING_ID);
  // The new application's loop starts a fresh command loop.
  HL_queue_call([] { ERROR_raise(4242); }, "leave");
  EXPECT_EQ(raised([] { UI_APP_event_loop(); }), 4242);
}

TEST_F(AppSwitchTest, TheLayoutHearsOfTheFirstPartOnlyWhenTheBackgroundVariableIs0) {
  register_standard();
  std::string error;
  // One part with a single view is loaded, so the first update sees a part.
  ASSERT_EQ(MODEL_load_text("part 1\nview 1 0 0 100 100 work\n", &error), 0) << error;
  for (const char *value : {static_cast<const char *>(nullptr), "0"}) {
    SCOPED_TRACE(value != nullptr ? value : "unset");
    if (value != nullptr)
      setenv(UI_APP_BACKGROUND_NOPART_VARIABLE, value, 1);
    else
      unsetenv(UI_APP_BACKGROUND_NOPART_VARIABLE);
    // Only the change of log count across the call is compared, since earlier cases add to the
    // same log.
    const int before = logged_times("Layout told of the part state");
    UI_APP_update_part_state();
    // The layout is told of the first part only when the variable is set to "0"; with the variable
    // unset, nothing is logged.
    EXPECT_EQ(logged_times("Layout told of the part state") - before, value != nullptr ? 1 : 0);
    EXPECT_FALSE(in_state(KVSTATE_NO_PART));
    MODEL_clear();
    // After the model is cleared, the update sets KVSTATE_NO_PART in either case.
    UI_APP_update_part_state();
    EXPECT_TRUE(in_state(KVSTATE_NO_PART));
    // The part is reloaded so that the next case starts with a part again.
    ASSERT_EQ(MODEL_load_text("part 1\nview 1 0 0 100 100 work\n", &error), 0) << error;
  }
  unsetenv(UI_APP_BACKGROUND_NOPART_VARIABLE);
}

} // namespace
