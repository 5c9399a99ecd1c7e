// The earlier release has no three-state dialog-visibility toggle: nothing
// answers the toggle key, and the first event leaves the main menubar's
// toggle button as it was.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <vector>

#include "headless/headless.h"
#include "headless/headless_bars.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_tiles.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "mt_items.h"
#include "session_fixture.h"
#include <kvui/dlg.h>
#include <kvui/dlg_stack.h>
#include <kvui/evt.h>
#include <kvui/mb.h>
#include <kvui/mt.h>

namespace {

class EarlierDialogVisibilityTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    MT_init_module();
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
  }
};

TEST_F(EarlierDialogVisibilityTest, TheFirstEventLeavesTheToggleButtonAlone) {
  MB_menubar_data_s *menubar = MB_ask_main_menubar();
  MB_standard_buttons_t button{};
  button.button_id = 6201;
  button.type = 'a';
  button.name = "T_DIALOG_VISIBILITY";
  button.owning_menubars = 1;
  MB_register_standard_button(&button);
  MB_set_availability(menubar, 6201, true);

  // Several idle passes of the loop, where the current release would take
  // the button away for want of a dialog.
  static int passes;
  passes = 0;
  EVT_add_workproc(
      [](void *) {
        if (++passes < 3)
          return false;
        HL_queue_call([] { EVT_loop_set_return_value(1); }, "return");
        return true;
      },
      nullptr);
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);

  EXPECT_TRUE(MT_is_initialized());
  EXPECT_TRUE(MB_is_button_available(menubar, 6201));
}

TEST_F(EarlierDialogVisibilityTest, TheToggleKeyLeavesTheCurrentDialogShown) {
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "MT_handle_F3_dialog_visibility"), nullptr);

  int count = 1;
  std::vector<MT_item_s> items = {mt_item(MT_INTEGER, "Count", &count)};
  static std::vector<bool> shown;
  shown.clear();
  for (int step = 0; step < 3; ++step)
    HL_queue_call(
        [] {
          HL_toggle_dialog_visibility();
          HL_tile_dialog_state_s state;
          HL_ask_tile_dialog(DLG__ask_tile_dialog(DLG_ask_current()), &state);
          shown.push_back(state.shown);
        },
        "toggle key");
  HL_queue_press(HL_NAV_OK);
  mtDialog("Count", "Pattern", 1, items.data());
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true}));
}

} // namespace
