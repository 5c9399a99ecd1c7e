// The pop-up menu over the bars lists each application's toolbars and the
// user's, and shows or hides the one chosen.
#include <kvui/amx_profiles.h>
#include <kvui/component.h>

#include "command_fixture.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace {

// Every test starts with MODELING on the stack and a shown toolbar titled "Tools". Pop-up choices
// are matched by title, while bar() looks a bar up by its name.
class CommonPopup : public CommandTest {
protected:
  void SetUp() override {
    CommandTest::SetUp();
    AMX_push_application("MODELING");
    tools = AMX__create_toolbar("Tools");
    AMX__set_action_list_title(tools, "Tools");
    AMX__show_action_list(tools, true);
  }
  AMX__action_list_s *tools = nullptr;
};

// Each choice flips the chosen toolbar's visibility. The temporary pop-up bar no longer exists
// after the menu closes.
TEST_F(CommonPopup, ChoosingAToolbarHidesItAndChoosingItAgainShowsIt) {
  HL_choose_in_next_popup("Tools");
  AMX__show_common_popup_menu(10, 20);
  EXPECT_FALSE(bar("Tools").shown);
  HL_choose_in_next_popup("Tools");
  AMX__show_common_popup_menu(10, 20);
  EXPECT_TRUE(bar("Tools").shown);
  HL_command_bar_s gone;
  EXPECT_FALSE(HL_ask_command_bar("Dynamic Popup", &gone)) << "the menu is gone once closed";
}

// Pushing MODELING replaces DRAFTING above the bottom entry, so "Sheets" is not offered. Choosing
// it changes nothing and it stays shown. The user's repository toolbar "Mine" is offered, and
// choosing it shows it.
TEST_F(CommonPopup, OnlyToolbarsOfTheApplicationsOnTheStackAndTheUsersAreOffered) {
  AMX_push_application("DRAFTING");
  AMX__action_list_s *drafting = AMX__create_toolbar("Sheets");
  AMX__set_action_list_title(drafting, "Sheets");
  AMX_push_application("MODELING");
  AMX__action_list_s *mine = AMX__create_repository_list("Mine", AMX_LIST_TOOLBAR, AMX_ORIGIN_CUSTOM);
  AMX__set_action_list_title(mine, "Mine");
  AMX__show_action_list(drafting, true);
  HL_choose_in_next_popup("Sheets");
  AMX__show_common_popup_menu(0, 0);
  EXPECT_TRUE(bar("Sheets").shown) << "drafting is not on the stack: its toolbar is not offered";
  HL_choose_in_next_popup("Mine");
  AMX__show_common_popup_menu(0, 0);
  EXPECT_TRUE(bar("Mine").shown);
}

// The dialog builder tool is active before the menu opens, and it must be active again after
// "Customize..." is chosen.
TEST_F(CommonPopup, TheDialogBuilderToolIsBackOnAfterTheMenu) {
  MT_set_formwright_state(true);
  HL_choose_in_next_popup("Customize...");
  AMX__show_common_popup_menu(0, 0);
  EXPECT_TRUE(MT_is_formwright_active());
}

} // namespace

namespace {
// NOPART is the bottom entry, so it stays under DRAFTING and its toolbar is still offered. The
// choice uses the title "Host Tools", but the lookup uses the name "HostTools".
TEST_F(CommandTest, ABaseApplicationsToolbarIsOfferedInEveryApplication) {
  AMX_push_application("NOPART");
  AMX__action_list_s *host = AMX__create_toolbar("HostTools");
  AMX__set_action_list_title(host, "Host Tools");
  AMX__show_action_list(host, true);
  AMX_push_application("DRAFTING");
  HL_choose_in_next_popup("Host Tools");
  AMX__show_common_popup_menu(0, 0);
  EXPECT_FALSE(bar("HostTools").shown);
}
} // namespace
