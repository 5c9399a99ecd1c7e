// The earlier release has no keyboard shortcuts dialog: asking for it opens
// nothing and the log says the dialog is not there.
#include <gtest/gtest.h>

#include "headless/headless_dialogs.h"
#include "session_fixture.h"
#include <kvui/amx_customize.h>
#include <kvui/dlg.h>
#include <kvui/dlg_stack.h>
#include <kvui/mt.h>

namespace {

class EarlierKeyboardDialogTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    MT_init_module();
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
  }
};

TEST_F(EarlierKeyboardDialogTest, AskingForItOpensNothingAndSaysSo) {
  MT_amx_keyboard_dialog();
  EXPECT_EQ(HL_dialog_on_top(), DLG_NULL_DIALOG);
  EXPECT_TRUE(logged("the Customize Keyboard dialog is not in this release"));
}

} // namespace
