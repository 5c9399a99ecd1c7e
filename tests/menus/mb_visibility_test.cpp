// Sensitivity bits, toggle state and the queue through which hides and
// shows reach the menus.
#include <kvui/evt.h>

#include "headless/headless_layui.h"

#include "kvui/menus/menus_internal.h"
#include "menu_fixture.h"

namespace {

class VisibilityTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    static const MB_action_t actions[] = {{"t_action", counted, &action_, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 2);
    menubar_ = create(MAIN_FILE);
    ASSERT_NE(menubar_, nullptr);
  }
  bool sensitive(int id) {
    bool on = false;
    // Fails the test if the id is refused; the result is false then because on starts false.
    EXPECT_EQ(MB_ask_sensitivity(menubar_, id, &on), MB_RESULT_OK);
    return on;
  }
  MB_menubar_data_s *menubar_ = nullptr;
  static inline counted_action_s action_;
};

TEST_F(VisibilityTest, TheUsersBitKeepsAButtonInsensitiveWhateverTheSystemSays) {
  const int id = id_of("T_SAVE");
  EXPECT_TRUE(sensitive(id));
  // Sensitivity needs both the user's bit and the system's bit: user false gives insensitive,
  // system true cannot undo it, user true again gives sensitive, and system false makes it
  // insensitive again.
  ASSERT_EQ(MB_set_user_sensitivity(menubar_, id, false), MB_RESULT_OK);
  EXPECT_FALSE(sensitive(id));
  MB_set_sensitivity(menubar_, id, true);
  EXPECT_FALSE(sensitive(id));
  MB_set_user_sensitivity(menubar_, id, true);
  EXPECT_TRUE(sensitive(id));
  MB_set_sensitivity(menubar_, id, false);
  EXPECT_FALSE(sensitive(id));
  EXPECT_EQ(MB_set_user_sensitivity(menubar_, MB_FIRST_USER_BUTTON + 999, false),
            MB_ERROR_INVALID_BUTTON_ID);
}

// The main window hears of the save-as-and-close button's bits: a bit set
// while the button shows offers it (slot 29), a bit cleared or the button
// hidden withdraws it (slot 30); other buttons tell it nothing.
TEST_F(MenuTest, TheMainWindowHearsOfTheSaveAsAndCloseButtonsSensitivity) {
  static const MB_action_t actions[] = {{"t_action", counted, nullptr, {}},
                                        {nullptr, nullptr, nullptr, {}}};
  MB_register_user_actions(actions, 2);
  MB_menubar_data_s *menubar = create(R"(VERSION 139
CREATE KV_GATEWAY_MAIN_MENUBAR
TITLE Test
TOP_MENU
  CASCADE_BUTTON T_FILE
  LABEL &File
END_OF_TOP_MENU
MENU T_FILE
  BUTTON T_SAVE
  LABEL &Save
  ACTIONS t_action
  BUTTON KV_FILE_SAVEAS_AND_CLOSE
  LABEL Save As and &Close
  ACTIONS t_action
END_OF_MENU
)");
  ASSERT_NE(menubar, nullptr);
  const int id = id_of("KV_FILE_SAVEAS_AND_CLOSE");
  // slots_called lists, in order, the slot numbers the headless main window has received.
  const auto calls = [] { return HL_ask_layui().slots_called; };
  const std::size_t before = calls().size();

  MB_set_sensitivity(menubar, id_of("T_SAVE"), false);
  EXPECT_EQ(calls().size(), before) << "another button tells the window nothing";

  // Trace: user bit off while shown gives 30, user bit on gives 29, hiding gives 30, and setting
  // the system bit while the button is hidden adds nothing, so the result is {30, 29, 30}.
  MB_set_user_sensitivity(menubar, id, false);
  MB_set_user_sensitivity(menubar, id, true);
  MB_hide_button(menubar, id);
  MB_set_sensitivity(menubar, id, true);
  const std::vector<int> all = calls();
  // Only the calls after the count taken at the start are compared, so earlier calls to the window
  // do not matter.
  const std::vector<int> after(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  EXPECT_EQ(after, (std::vector<int>{30, 29, 30}));
}

TEST_F(VisibilityTest, AToggleStateIsOnlyKeptByToggleButtons) {
  const int push = id_of("T_SAVE");
  bool state = true;
  EXPECT_EQ(MB_ask_toggle_state(menubar_, push, &state), MB_RESULT_OK);
  EXPECT_TRUE(state) << "left as it was";
  // The call reports success for a push button but sets no toggle flag on it.
  EXPECT_EQ(MB_set_toggle_state(menubar_, push, true), MB_RESULT_OK);
  EXPECT_EQ(MB_ask_button_attributes(menubar_, push)->flags & MB_FLAG_TOGGLE_ON, 0u);
  EXPECT_EQ(MB_set_toggle_state(nullptr, push, true), MB_ERROR_INVALID_BUTTON_ID);
}

TEST_F(VisibilityTest, HidesAndShowsWaitForTheNextUpdatePassWhileDispatchIsOff) {
  const int id = id_of("T_SAVE");
  // With update dispatch on, a hide reaches the menu tree before the call returns.
  MB_hide_button(menubar_, id);
  EXPECT_EQ(tree(menubar_), "File[New Open | (Save)] Help[About]") << "applied at once";
  MB_show_button(menubar_, id);
  EXPECT_EQ(tree(menubar_), "File[New Open | Save] Help[About]");

  EVT_disable_update_ui();
  MB_hide_button(menubar_, id);
  // Hiding twice while queued still ends in a single hidden Save after the pass.
  MB_hide_button(menubar_, id);
  EXPECT_EQ(tree(menubar_), "File[New Open | Save] Help[About]") << "queued";
  EXPECT_FALSE(MB_is_button_hidden(menubar_, id)) << "no effect before the update pass";
  EXPECT_FALSE(MB__ask_button_hidden(menubar_, id)) << "the button itself is not hidden yet either";
  EXPECT_TRUE(MB__ask_button_shown(menubar_, id));
  EVT_enable_update_ui();
  // Dispatch is turned back on first and the pass is then run by hand, which applies the queued
  // hide.
  EVT_dispatch_update_ui_callback();
  EXPECT_EQ(tree(menubar_), "File[New Open | (Save)] Help[About]");
  EXPECT_TRUE(MB_is_button_hidden(menubar_, id));
  EXPECT_TRUE(MB__ask_button_hidden(menubar_, id));

  // A show right after a hide of the same button is not lost.
  EVT_disable_update_ui();
  MB_show_button(menubar_, id);
  MB_hide_button(menubar_, id);
  // Show, hide and show are queued in that order, and the pass leaves Save shown, as the last
  // request says.
  MB_show_button(menubar_, id);
  EXPECT_TRUE(MB__ask_button_hidden(menubar_, id)) << "still hidden until the pass";
  EVT_enable_update_ui();
  EVT_dispatch_update_ui_callback();
  EXPECT_EQ(tree(menubar_), "File[New Open | Save] Help[About]");
  EXPECT_FALSE(MB__ask_button_hidden(menubar_, id));
}

// A menubar freed while its hides wait for the update pass takes them with
// it; the pass then shows and hides what still stands.
TEST_F(VisibilityTest, HidesWaitingForAFreedMenubarGoWithIt) {
  const int id = id_of("T_SAVE");
  EVT_disable_update_ui();
  MB_hide_button(menubar_, id);
  // The menubar is freed while its hide is still queued; a new one is then built from the same
  // file.
  MB_unregister_menubar(menubar_);
  menubar_ = create(MAIN_FILE);
  ASSERT_NE(menubar_, nullptr);
  EVT_enable_update_ui();
  EVT_dispatch_update_ui_callback();
  // Save is shown in the new menubar, so the queued hide of the freed menubar did not reach it.
  EXPECT_EQ(tree(menubar_), "File[New Open | Save] Help[About]");
}

TEST_F(VisibilityTest, AvailabilityDecidesSensitivityUnlessAStateManagerDoes) {
  const int id = id_of("T_NEW");
  EXPECT_TRUE(MB_is_button_available(menubar_, id)) << "an instance makes it available";
  // The current state manager is saved so it can be put back on the menubar at the end.
  SM_state_manager_s *manager = MB_ask_state_manager();
  // With no state manager, availability alone drives the system sensitivity bit.
  MB_set_state_manager(menubar_, nullptr);
  MB_set_availability(menubar_, id, false);
  EXPECT_FALSE(MB_is_button_available(menubar_, id));
  EXPECT_FALSE(sensitive(id)) << "without a state manager the system bit follows";
  MB_set_availability(menubar_, id, true);
  EXPECT_TRUE(sensitive(id));
  MB_set_state_manager(menubar_, manager);
}

} // namespace
