// The earlier release's toolkit start-up: the same steps without dialog
// timing, the layout and component tokens, the component types and the
// peek-and-pump and input-field reasons; its first event neither hands over
// the wake function nor takes over other libraries' event callbacks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "basesvc/session/callback.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/session/sys_ui.h"
#include <kvui/dlg_stack.h>
#include <kvui/evt.h>
#include <kvui/mt.h>
#include "session_fixture.h"
#include <kvui/uicom.h>
#include "headless/headless.h"
#include "kvui/base/test_hooks.h"

namespace {

class EarlierMtInitTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    UICOM__reset_for_tests();
    setenv("DIALOG_TIMING", "1", 1);
  }
  void TearDown() override {
    unsetenv("DIALOG_TIMING");
    SessionTest::TearDown();
  }
};

TEST_F(EarlierMtInitTest, StartsWithoutTheCurrentReleasesAdditions) {
  MT_init_module();
  DLG_manager_init(0, 0, 1280, 1024);

  EXPECT_FALSE(UICOM_is_dialog_timing_on());
  EXPECT_EQ(DEBUG_ask_registered_tokens(),
            (std::vector<std::string>{"kvui_rewind_debug", "custom_application", "dialog_manager",
                                      "evt_update_ui_cb", "MT_STEPS__debug", "DESC_STEPS__debug",
                                      "KVUI_status"}));
  EXPECT_NE(CALLBACK_ask_reason_number("KVUI: save window layout"), 0);
  for (const char *reason : {"KVII:gwif_vis_cb", "KVII: PeekAndPump Start", "KVII: PeekAndPump End"})
    EXPECT_EQ(CALLBACK_ask_reason_number(reason), 0) << reason;
}

TEST_F(EarlierMtInitTest, FirstEventOnlyMarksTheInterfaceUp) {
  static int waiting_calls;
  waiting_calls = 0;
  SYS_register_ui_event_callback(
      [](void *) {
        ++waiting_calls;
        return false;
      },
      nullptr);
  MT_init_module();
  DLG_manager_init(0, 0, 1280, 1024);

  HL_queue_call([] {}, "act");
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "leave");
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);

  EXPECT_TRUE(MT_is_initialized());
  EXPECT_EQ(SYS_ask_wake_evt_loop_fn(), nullptr);
  EXPECT_EQ(waiting_calls, 0);
}

} // namespace
