// An application's edit files change the shared menubar only while the
// application's configuration is applied: configuring shows what its files
// show and hides what they hide, unconfiguring puts back what was there.
#include <string>

#include <kvui/mb_edits.h>
#include "kvui/menus/configuration/menubar_edits_internal.h"
#include "kvui/menus/menus_internal.h"
#include "menu_fixture.h"

namespace {

// The application whose edit files are read by default; CONFIGURED_APP + 1 serves as another
// application.
constexpr int CONFIGURED_APP = 1100;

class MenubarConfigTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    static const MB_action_t actions[] = {{"t_action", counted, &action_, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 1);
    menubar_ = create(MAIN_FILE);
    ASSERT_NE(menubar_, nullptr);
    // edits_ must be set up before read fills it, and it is freed in TearDown.
    MB_init_menubar_edit_data(&edits_);
  }
  void TearDown() override {
    MB_free_menubar_edit_data(&edits_);
    MenuTest::TearDown();
  }
  // Reads an edit file of the main menubar for the application into edits_.
  int read(const std::string &body, int application = CONFIGURED_APP) {
    return MB_edit_menubar_from_file(
        write("app.men", "VERSION 139\nEDIT KV_GATEWAY_MAIN_MENUBAR\n" + body).c_str(), application,
        &edits_, false);
  }
  int state_of(const char *name) {
    const MB_button_edit_s *record = MB__find_button_edit(&edits_.edits, id_of(name));
    // -1 means the list has no record for that button.
    return record != nullptr ? record->state : -1;
  }
  bool available(const char *name) { return MB_is_button_available(menubar_, id_of(name)); }

  MB_menubar_data_s *menubar_ = nullptr;
  MB_menubar_edit_s edits_{};
  static inline counted_action_s action_;
};

TEST_F(MenubarConfigTest, AHiddenButtonAndACreatedOneFollowTheConfiguration) {
  ASSERT_EQ(read("AFTER T_NEW\n  BUTTON T_MEASURE\n  LABEL Measure\n  ACTIONS t_action\n"
                 "END_OF_AFTER\nHIDE T_SAVE\n"),
            0);
  EXPECT_EQ(edits_.menubar_id, MB_MAIN_MENUBAR);
  EXPECT_TRUE(edits_.not_app_popup);
  ASSERT_EQ(edits_.edits.count, 2) << "one record per created, shown or hidden button";

  MB_configure_menubar(CONFIGURED_APP, &edits_);
  EXPECT_EQ(tree(menubar_), "File[New Measure Open | (Save)] Help[About]");
  // The state records what the button was before configuring: Save was visible.
  EXPECT_EQ(state_of("T_SAVE"), MB_EDIT_WAS_VISIBLE);
  EXPECT_EQ(state_of("T_MEASURE"), MB_EDIT_WAS_HIDDEN) << "the application's own button";

  MB_unconfigure_menubar(&edits_);
  // Unconfiguring hides the application's created Measure and makes it unavailable, and shows Save
  // again.
  EXPECT_EQ(tree(menubar_), "File[New (Measure) Open | Save] Help[About]");
  EXPECT_TRUE(available("T_SAVE"));
  EXPECT_FALSE(available("T_MEASURE"));

  MB_configure_menubar(CONFIGURED_APP, &edits_);
  EXPECT_EQ(tree(menubar_), "File[New Measure Open | (Save)] Help[About]") << "re-entry applies them again";
  EXPECT_TRUE(available("T_MEASURE"));
}

TEST_F(MenubarConfigTest, ShowingAButtonInAHiddenMenuShowsItsMenusAndWithdrawingHidesThem) {
  // A start-up file adds a Tools menu with a Sub menu and hides Tools.
  MB_menubar_edit_s startup;
  // The start-up edits are read for application 0 into their own list, which is freed at once; the
  // menubar keeps Tools hidden with Sub and Deep inside it.
  MB_init_menubar_edit_data(&startup);
  ASSERT_EQ(MB_edit_menubar_from_file(
                write("startup.men", "VERSION 139\nEDIT KV_GATEWAY_MAIN_MENUBAR\nAFTER T_FILE\n"
                                     "  CASCADE_BUTTON T_TOOLS\n  LABEL Tools\nEND_OF_AFTER\n"
                                     "MENU T_TOOLS\n  CASCADE_BUTTON T_SUB\n  LABEL Sub\nEND_OF_MENU\n"
                                     "MENU T_SUB\n  BUTTON T_DEEP\n  LABEL Deep\n  ACTIONS t_action\n"
                                     "END_OF_MENU\nHIDE T_TOOLS\n")
                    .c_str(),
                0, &startup, false),
            0);
  MB_free_menubar_edit_data(&startup);
  ASSERT_EQ(tree(menubar_), "File[New Open | Save] (Tools)[Sub[Deep]] Help[About]");

  ASSERT_EQ(read("SHOW T_DEEP\n"), 0);
  MB_configure_menubar(CONFIGURED_APP, &edits_);
  // Showing Deep also shows the hidden Tools menu that holds it.
  EXPECT_EQ(tree(menubar_), "File[New Open | Save] Tools[Sub[Deep]] Help[About]");
  EXPECT_EQ(state_of("T_DEEP"), MB_EDIT_WAS_HIDDEN) << "it was inside a hidden menu";

  MB_unconfigure_menubar(&edits_);
  // Withdrawing hides Deep and the menus above it, Sub and Tools, even though Sub and Deep were
  // not marked hidden before.
  EXPECT_EQ(tree(menubar_), "File[New Open | Save] (Tools)[(Sub)[(Deep)]] Help[About]");
}

TEST_F(MenubarConfigTest, HidingEveryEntryOfAMenuHidesTheMenuAndUnconfiguringShowsItAgain) {
  ASSERT_EQ(read("HIDE T_ABOUT\n"), 0);
  MB_configure_menubar(CONFIGURED_APP, &edits_);
  // About is Help's only entry, so hiding it leaves Help with nothing shown and Help is hidden as
  // well.
  EXPECT_EQ(tree(menubar_), "File[New Open | Save] (Help)[(About)]");

  MB_unconfigure_menubar(&edits_);
  EXPECT_EQ(tree(menubar_), "File[New Open | Save] Help[About]");
}

TEST_F(MenubarConfigTest, MergingKeepsOneRecordPerButtonAndItsConfiguredState) {
  ASSERT_EQ(read("HIDE T_SAVE\nHIDE T_OPEN\n"), 0);
  MB_configure_menubar(CONFIGURED_APP, &edits_);
  MB_button_edit_list_s merged{};
  // Two records go in: Save and Open.
  MB_merge_edit_lists(&edits_.edits, &merged);
  ASSERT_EQ(merged.count, 2) << "into an empty list the whole list is copied";

  MB_menubar_edit_s later;
  MB_init_menubar_edit_data(&later);
  ASSERT_EQ(MB_edit_menubar_from_file(write("later.men", "VERSION 139\nEDIT KV_GATEWAY_MAIN_MENUBAR\n"
                                                         "SHOW T_SAVE\nHIDE T_NEW\n")
                                          .c_str(),
                                      CONFIGURED_APP, &later, false),
            0);
  // The later list holds Save and New; Save merges into the existing record and New is added, so 2
  // + 2 - 1 = 3 records.
  MB_merge_edit_lists(&later.edits, &merged);
  ASSERT_EQ(merged.count, 3);
  const MB_button_edit_s *save = MB__find_button_edit(&merged, id_of("T_SAVE"));
  ASSERT_NE(save, nullptr);
  // The later file's operation replaces the earlier one for the same button.
  EXPECT_EQ(save->operation, MB_EDIT_SHOW);
  EXPECT_EQ(save->state, MB_EDIT_WAS_VISIBLE) << "a configured state is kept";
  EXPECT_EQ(merged.sort_order, MB_EDITS_UNSORTED);
  MB_free_menubar_edit_data(&later);
  MB_free_button_edit_list(&merged);
}

TEST_F(MenubarConfigTest, ConfiguringByButtonChangesNothingAndWithdrawingByButtonOnlyThoseButtons) {
  ASSERT_EQ(read("AFTER T_NEW\n  BUTTON T_MEASURE\n  LABEL Measure\n  ACTIONS t_action\n"
                 "  BUTTON T_GAUGE\n  LABEL Gauge\n  ACTIONS t_action\nEND_OF_AFTER\n"),
            0);
  MB_configure_menubar(CONFIGURED_APP, &edits_);
  const std::string configured = tree(menubar_);
  const int ids[] = {id_of("T_MEASURE")};
  // The buttons are already configured, so configuring them by id leaves the tree as it was.
  MB_configure_buttons(CONFIGURED_APP, ids, 1, &edits_);
  EXPECT_EQ(tree(menubar_), configured);

  MB_unconfigure_buttons(CONFIGURED_APP, ids, 1, &edits_);
  // Only the listed Measure is withdrawn; Gauge, created by the same file, stays shown.
  EXPECT_EQ(tree(menubar_), "File[New (Measure) Gauge Open | Save] Help[About]");
}

TEST_F(MenubarConfigTest, AFailedReadHandsOnNoEditsAndAButtonOfAnotherApplicationIsHidden) {
  ASSERT_EQ(read("HIDE T_SAVE\n"), 0);
  const int count = edits_.edits.count;
  // The file ends inside an AFTER block, so the read fails.
  EXPECT_NE(read("HIDE T_OPEN\nAFTER T_NEW\n  BUTTON T_CUT\n"), 0) << "it ends inside a block";
  // The HIDE T_OPEN that comes before the error is not added either.
  EXPECT_EQ(edits_.edits.count, count) << "the earlier edits stay as they were";

  ASSERT_EQ(read("AFTER T_NEW\n  BUTTON T_OWN\n  LABEL Own\n  ACTIONS t_action\nEND_OF_AFTER\n",
                 CONFIGURED_APP + 1),
            0);
  EXPECT_TRUE(MB_is_button_hidden(menubar_, id_of("T_OWN")))
      << "no instance for the current application";
}

// The entries of one menu leave and come back together; entries of two
// menus are refused whole.
TEST_F(MenubarConfigTest, EntriesOfOneMenuAreShownAndHiddenTogether) {
  MB_button_instance_s *save = MB__find_button_instance(menubar_, id_of("T_SAVE"), 0, false);
  MB_button_instance_s *open = MB__find_button_instance(menubar_, id_of("T_OPEN"), 0, false);
  MB_button_instance_s *about = MB__find_button_instance(menubar_, id_of("T_ABOUT"), 0, false);
  MB_button_instance_s *file_menu[] = {save, open};
  MB_button_instance_s *two_menus[] = {save, about};

  // Save and About sit in different menus, so the call is refused.
  EXPECT_FALSE(MB__hide_button_instances(two_menus, 2));
  // A count of zero is refused as well.
  EXPECT_FALSE(MB__hide_button_instances(file_menu, 0));
  EXPECT_EQ(tree(menubar_), "File[New Open | Save] Help[About]") << "a refusal changes nothing";

  EXPECT_TRUE(MB__hide_button_instances(file_menu, 2));
  EXPECT_EQ(tree(menubar_), "File[New (Open) | (Save)] Help[About]");
  // Showing the same pair brings both back in their places around the separator.
  EXPECT_TRUE(MB__show_button_instances(file_menu, 2));
  EXPECT_EQ(tree(menubar_), "File[New Open | Save] Help[About]");
  EXPECT_TRUE(available("T_SAVE") && available("T_OPEN")) << "shown entries can be chosen";
}

} // namespace
