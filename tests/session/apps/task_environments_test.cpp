// Task environments as a user enters and leaves them: the application they
// run in is left keeping its role and configuration, the task runs its own
// loop, and everything comes back when it ends by the leave escape or by an
// error.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "apps_support.h"
#include "basesvc/memory/sm.h"
#include "datakeep/undo.h"
#include <kvui/evt.h>
#include <kvui/ui_te.h>
#include "kvui/session/apps/app_switch_internal.h"

using namespace apps_test;

namespace {

constexpr int kTask = 300;
constexpr int kOtherTask = 301;
constexpr int kTaskError = 777;

// What the task does while it runs, and how it ends: 0 by the leave escape,
// else by raising that code.
int g_task_ends_with = 0;
bool g_seen_in_task = false;
bool g_journal_open_in_task = false;
bool g_quick_access_off_in_task = true;

void task_word(void *client_data) {
  note("task runs with " + std::string(static_cast<const char *>(client_data)));
  g_seen_in_task = UI_APP_is_task_environment() && UI_APP_ask_task_environment_id() == kTask;
  g_journal_open_in_task = JA_SESSION_in_task_environment();
  g_quick_access_off_in_task = in_state(KVSTATE_QUICK_ACCESS_OFF);
  if (g_task_ends_with != 0)
    ERROR_raise(g_task_ends_with);
  UI_APP_exit_task_environment();
}

class TaskEnvironmentTest : public AppsTest {
protected:
  void SetUp() override {
    AppsTest::SetUp();
    g_task_ends_with = 0;
    g_seen_in_task = false;
    register_standard();
    APP_application_data_s task = application<kTask>("SKETCH");
    task.task_word = reinterpret_cast<void *>(&task_word);
    task.cue = "Sketch the section";
    ASSERT_EQ(APP_register_task_environment(&task), kTask);
    UI_APP__change_application(APP_MODELING_ID, "Modeling", false);
    g_calls.clear();
    g_help.clear();
  }

  static int enter() {
    static char data[] = "data";
    return raised([] { UI_APP_enter_task_environment(0, kTask, data); });
  }
};

TEST_F(TaskEnvironmentTest, TheTaskTakesOverAndTheLeaveEscapeBringsTheApplicationBack) {
  EXPECT_EQ(enter(), 0);
  EXPECT_TRUE(g_seen_in_task);
  const std::vector<std::string> expected{
      "40 leave 0",     "40 leave done", "300 initialise", "300 entry", "task runs with data",
      "300 leave",      "300 leave 0",   "300 leave done", "40 entry"};
  EXPECT_EQ(g_calls, expected); // the application's own leave word is not called
  EXPECT_FALSE(UI_APP_is_task_environment());
  EXPECT_EQ(UI_APP_ask_task_environment_id(), 0);
  EXPECT_EQ(APP_ask_current_app_id(), APP_MODELING_ID);
  EXPECT_EQ(g_task_changes, 1);
  EXPECT_STREQ(kvui::app::role_top(), "MODELING");
  EXPECT_EQ(kvui::app::role_depth(), 2); // the session's first application stays below
  EXPECT_TRUE(kvui::app::toolbars_available());
  EXPECT_EQ(kvui::app::title(), "Modeling");
  EXPECT_TRUE(g_journal_open_in_task);
  EXPECT_FALSE(JA_SESSION_in_task_environment());
}

TEST_F(TaskEnvironmentTest, QuickAccessOffIsLeftForTheTaskAndSetAgainHoweverTheTaskEnds) {
  smUIenterState(MB_ask_main_menubar(), KVSTATE_QUICK_ACCESS_OFF);
  for (int ends_with : {0, kTaskError}) {
    SCOPED_TRACE(ends_with);
    g_task_ends_with = ends_with;
    g_quick_access_off_in_task = true;
    EXPECT_EQ(enter(), ends_with); // the escape is consumed, an error goes on
    EXPECT_FALSE(g_quick_access_off_in_task);
    EXPECT_TRUE(in_state(KVSTATE_QUICK_ACCESS_OFF));
    EXPECT_FALSE(UI_APP_is_task_environment());
    EXPECT_EQ(APP_ask_current_app_id(), APP_MODELING_ID);
  }
}

TEST_F(TaskEnvironmentTest, NameAndCueAreCopiesInsideATaskAndNullOutsideIt) {
  EXPECT_EQ(UI_APP_ask_task_environment_cue(), nullptr);
  EXPECT_EQ(UI_APP_ask_task_environment_name(), nullptr);
  static std::string name, cue;
  APP_application_data_s task{};
  APP_ask_application_by_id(kTask, &task);
  task.task_word = reinterpret_cast<void *>(+[](void *) {
    char *n = UI_APP_ask_task_environment_name();
    char *c = UI_APP_ask_task_environment_cue();
    name = n != nullptr ? n : "";
    cue = c != nullptr ? c : "";
    SM_free(n);
    SM_free(c);
  });
  kvui::app::enter_task(task, "Sketch", nullptr);
  EXPECT_EQ(name, "SKETCH");
  EXPECT_EQ(cue, "Sketch the section");
}

TEST_F(TaskEnvironmentTest, ATaskInsideATaskAndATaskWithoutItsWordAreRefused) {
  APP_application_data_s other = application<kOtherTask>("OTHER");
  APP_register_task_environment(&other); // registered without a task word
  APP_application_data_s task{};
  APP_ask_application_by_id(kTask, &task);
  task.task_word = reinterpret_cast<void *>(
      +[](void *) { UI_APP__change_application(kOtherTask, "Other", true); });
  EXPECT_EQ(raised([&] { kvui::app::enter_task(task, "", nullptr); }), APP_ERROR_TASK_IN_TASK);
  EXPECT_FALSE(UI_APP_is_task_environment());
  EXPECT_EQ(raised([] { UI_APP_enter_task_environment(0, kOtherTask, nullptr); }), APP_ERROR_NO_LOOP);
  EXPECT_EQ(APP_ask_current_app_id(), APP_MODELING_ID);
}

TEST_F(TaskEnvironmentTest, LeavingATaskWithNoApplicationCurrentIsRefusedWithABox) {
  APP__reset_identity_for_tests();
  HL_queue_answer("OK");
  EXPECT_EQ(raised([] { UI_APP_exit_task_environment(); }), 0);
  ASSERT_EQ(HL_ask_shown_boxes().size(), 1u);
  EXPECT_EQ(HL_ask_shown_boxes()[0].lines,
            std::vector<std::string>{"Cannot exit task environment because no task is active."});
}

// The request waits for the top-level loop and the requested application,
// makes every undo mark visible and enters the task.
TEST_F(TaskEnvironmentTest, ARequestedTaskIsEnteredFromTheTopLevelLoop) {
  UNDO_mark_t hidden = UNDO_NO_MARK;
  JA_SESSION_set_undo_mark(UNDO_KV_INVISIBLE, "hidden", &hidden);
  static char data[] = "request";
  UI_APP_enter_app_and_task_environment(0, kTask, APP_MODELING_ID, data);
  UI_APP_enter_app_and_task_environment(0, kOtherTask, APP_MODELING_ID, data); // ignored
  HL_queue_wait(10);
  HL_queue_call([] { ERROR_raise(4242); }, "leave");
  int response = 0;
  raised([&] { EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr); });
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "task runs with request"), g_calls.end());
  const UNDO_mark_t *marks = nullptr;
  int count = 0;
  UNDO_KV_ask_mark_list(UNDO_KV_INVISIBLE_LIST, &marks, &count);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(UNDO_KV_mark_exists(hidden));
}

} // namespace
