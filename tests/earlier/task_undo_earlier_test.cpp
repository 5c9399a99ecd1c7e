// In the earlier release a task environment opens no task journal session:
// the application's undo marks are hidden while the task runs and shown
// again when it ends.
#include <gtest/gtest.h>

#include "../session/apps/apps_support.h"
#include "datakeep/undo.h"
#include <kvui/ui_te.h>

using namespace apps_test;

namespace {

bool g_hidden_in_task = false;
bool g_session_in_task = true;

class EarlierTaskUndoTest : public AppsTest {};

TEST_F(EarlierTaskUndoTest, TheApplicationsMarksAreHiddenWhileTheTaskRuns) {
  register_standard();
  UI_APP__change_application(APP_MODELING_ID, "Modeling", false);
  UNDO_mark_t mark = UNDO_NO_MARK;
  JA_SESSION_set_undo_mark(UNDO_KV_VISIBLE, "Extrude", &mark);
  APP_application_data_s task = application<300>("SKETCH");
  task.task_word = reinterpret_cast<void *>(+[](void *) {
    g_hidden_in_task = JAX_SESSION_get_newest_visible_undo_mark() == UNDO_NO_MARK;
    g_session_in_task = JA_SESSION_in_task_environment();
    UI_APP_exit_task_environment();
  });
  APP_register_task_environment(&task);
  UI_APP_enter_task_environment(0, 300, nullptr);
  EXPECT_TRUE(g_hidden_in_task);
  EXPECT_FALSE(g_session_in_task);
  EXPECT_EQ(JAX_SESSION_get_newest_visible_undo_mark(), mark);
}

} // namespace
