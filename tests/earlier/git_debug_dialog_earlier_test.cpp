// The earlier release has no selection debug dialog: nothing opens it, and
// the refreshes its callers make find none.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include "basesvc/errors/error.h"
#include "headless/headless_dialogs.h"
#include "kvui/graphics/git_internal.h"
#include "session_fixture.h"
#include <kvui/dlg.h>
#include <kvui/git.h>
#include <kvui/mt.h>

namespace {

class EarlierGitDebugDialogTest : public SessionTest {};

TEST_F(EarlierGitDebugDialogTest, NoDialogCanBeOpenedAndTheRefreshesShowNothing) {
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "GIT_DBG__create_dialog"), nullptr);
  MT_init_module();
  DLG_manager_init(10, 20, 400, 600);
  ERROR_set_checking_level(1);
  GIT_DBG__update_context();
  GIT_DBG__update_selection(nullptr);
  ERROR_set_checking_level(0);
  EXPECT_TRUE(HL_dialogs_on_screen().empty());
}

} // namespace
