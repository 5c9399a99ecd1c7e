// The main menubar's view toggles follow what the display announces, and
// its single-view-layout state follows the views of the root part's layout.
#include "basesvc/session/callback.h"
#include "basesvc/session/kv_reason.h"
#include "menu_fixture.h"
#include "modeldoc/model/model.h"
#include <kvui/sm_ui.h>

namespace {

// EXPAND and EXPAND_TOO both follow the expand-view reason; MCS follows the MCS display reason.
constexpr int EXPAND = 6166, EXPAND_TOO = 16398, MCS = 20554;

class DisplayReasonsTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The toggles are registered without a callback; the test sets their state only through
    // announced reasons.
    for (const auto &[id, name] : {std::pair{EXPAND, "T_EXPAND"}, std::pair{EXPAND_TOO, "T_EXPAND_TOO"},
                                   std::pair{MCS, "T_MCS"}}) {
      MB_standard_buttons_t record{};
      record.button_id = id;
      record.type = MB_TYPE_TOGGLE;
      record.name = name;
      record.owning_menubars = 1;
      MB_register_standard_button(&record);
    }
    menubar_ = create("VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE T\nTOP_MENU\n"
                      "  CASCADE_BUTTON T_VIEW\nEND_OF_TOP_MENU\nMENU T_VIEW\n"
                      "  TOGGLE_BUTTON T_EXPAND\n  ACTIONS STANDARD\n"
                      "  TOGGLE_BUTTON T_EXPAND_TOO\n  ACTIONS STANDARD\n"
                      "  TOGGLE_BUTTON T_MCS\n  ACTIONS STANDARD\nEND_OF_MENU\n");
    ASSERT_NE(menubar_, nullptr);
    // Made the main menubar before the reasons are hooked, since the reason callbacks update this
    // menubar's toggles.
    MB_set_main_menubar(menubar_);
    MB_statecb_init_reasons();
    MB_statecb_init_reasons(); // a second start adds nothing
  }
  bool toggled(int id) const {
    bool on = false;
    MB_ask_toggle_state(menubar_, id, &on);
    return on;
  }
  static void announce(int reason, int on) {
    // The on/off value is passed by address to every callback on the reason's list.
    CALLBACK_call_list(KV_REASON_ask_reason_number(reason), &on);
  }
  MB_menubar_data_s *menubar_ = nullptr;
};

TEST_F(DisplayReasonsTest, AViewReasonSetsItsTogglesAndNoOthers) {
  // One callback on the list despite the two init calls in SetUp.
  EXPECT_EQ(CALLBACK_ask_list_length(KV_REASON_ask_reason_number(KV_REASON_EXPAND_VIEW_REASON)), 1);
  announce(KV_REASON_EXPAND_VIEW_REASON, 1);
  EXPECT_TRUE(toggled(EXPAND));
  EXPECT_TRUE(toggled(EXPAND_TOO));
  EXPECT_FALSE(toggled(MCS));
  // Turning MCS on leaves the expand toggles alone. Expand with 0 then clears both expand toggles
  // while MCS stays on.
  announce(KV_REASON_MCS_DISPLAY_REASON, 1);
  announce(KV_REASON_EXPAND_VIEW_REASON, 0);
  EXPECT_FALSE(toggled(EXPAND));
  EXPECT_FALSE(toggled(EXPAND_TOO));
  EXPECT_TRUE(toggled(MCS));
}

TEST_F(DisplayReasonsTest, ANewRootPartInALayoutOfSeveralViewsLeavesTheSingleViewState) {
  // The state is entered by hand first, so the four-view load below shows that it is left.
  smUIenterState(menubar_, KVSTATE_SINGLE_VIEW_LAYOUT);
  std::string error;
  // Four views, each covering a quarter of the part.
  ASSERT_EQ(MODEL_load_text("part 7\nview 1 0 0 50 50\nview 2 50 0 100 50\nview 3 0 50 50 100\n"
                            "view 4 50 50 100 100\n",
                            &error),
            0)
      << error;
  EXPECT_FALSE(smUIinState(menubar_, KVSTATE_SINGLE_VIEW_LAYOUT));
  ASSERT_EQ(MODEL_load_text("part 8\nview 1 0 0 100 100\n", &error), 0) << error;
  EXPECT_TRUE(smUIinState(menubar_, KVSTATE_SINGLE_VIEW_LAYOUT));
  smUIexitState(menubar_, KVSTATE_SINGLE_VIEW_LAYOUT);
  // After leaving the state by hand, announcing reason 5 with 0 puts the menubar back into
  // single-view state. That matches the one-view layout loaded last.
  announce(5, 0);
  EXPECT_TRUE(smUIinState(menubar_, KVSTATE_SINGLE_VIEW_LAYOUT)) << "the display's own reason too";
}

} // namespace
