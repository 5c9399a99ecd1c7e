// Profiles follow the application: what the user changes on the bars in one
// application is taken back when it is left and comes again when it is
// entered, and the repository's bars show only where they belong.
#include <kvui/amx_profiles.h>

#include "command_fixture.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace {

class Profiles : public CommandTest {
protected:
  // The application "NOPART" is pushed first so that enter("MODELING") finds a top application and
  // runs the exit pair, as every later switch does. Both bars are then created while MODELING is
  // current. Only Tools is shown explicitly.
  void SetUp() override {
    CommandTest::SetUp();
    AMX_push_application("NOPART");
    enter("MODELING");
    tools = AMX__create_toolbar("Tools");
    for (const char *name : {"A", "B", "C"})
      button(name, tools);
    AMX__show_action_list(tools, true);
    palette = AMX__create_toolbar("Palette");
    button("D", palette);
  }
  // Switches applications in the order the profile code is driven: the current one's UI exit is
  // suspended and resumed, the new one is pushed, and its UI init runs. idle() then lets queued
  // work finish before the test checks the bars.
  static void enter(const char *application) {
    if (AMX_ask_top_application() != nullptr) {
      AMX_suspend_application_ui_exit();
      AMX_resume_application_ui_exit();
    }
    AMX_push_application(application);
    AMX_suspend_application_ui_init();
    AMX_resume_application_ui_init();
    idle();
  }
  AMX__action_list_s *tools = nullptr;
  AMX__action_list_s *palette = nullptr;
};

TEST_F(Profiles, AnItemTheUserAddedIsThereOnlyInItsApplication) {
  // Drags Palette's entry 0 ("D") into Tools at place 1, giving A, D, B, C.
  ASSERT_TRUE(HL_drag_command_item("Palette", 0, "Tools", 1, false, false));
  ASSERT_EQ(entries("Tools"), (std::vector<std::string>{"A", "D", "B", "C"}));
  enter("DRAFTING");
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"A", "B", "C"}));
  enter("MODELING");
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"A", "D", "B", "C"}));
  EXPECT_EQ(tools->items[1]->origin, AMX_ORIGIN_CUSTOM) << "still the user's, stored again when left";
  // A second round trip checks that the change survives being stored a second time, not only the
  // first.
  enter("DRAFTING");
  enter("MODELING");
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"A", "D", "B", "C"}));
}

TEST_F(Profiles, ABarDockedInOneApplicationIsFoundBackThere) {
  // Each application docks Tools differently: MODELING on the left, DRAFTING at the bottom. Each
  // switch must bring back its own placement.
  HL_dock_command_bar("Tools", AMX_DOCK_LEFT, 0, 0);
  enter("DRAFTING");
  HL_dock_command_bar("Tools", AMX_DOCK_BOTTOM, 0, 0);
  enter("MODELING");
  EXPECT_EQ(bar("Tools").placement.position, AMX_DOCK_LEFT);
  enter("DRAFTING");
  EXPECT_EQ(bar("Tools").placement.position, AMX_DOCK_BOTTOM);
}

TEST_F(Profiles, LoadingTheSameApplicationAgainRebuildsNothing) {
  // With target place -1 the entry ends up first, as the expected entries below show.
  HL_drag_command_item("Palette", 0, "Tools", -1, false, false);
  AMX_store_profile("MODELING");
  // Counts native calls from here, so that loading the profile already in force is measured alone.
  // Fewer than 40 means the lists were not emptied and refilled.
  const std::size_t calls = HL_command_native_calls();
  AMX_load_profile("MODELING");
  idle();
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"D", "A", "B", "C"}));
  EXPECT_LT(HL_command_native_calls() - calls, 40U) << "no list was emptied and refilled";
}

TEST_F(Profiles, AToolbarProgramCodeRemovesKeepsTheUsersChangesForNextTime) {
  HL_drag_command_item("Palette", 0, "Tools", 0, false, false);
  // The list is destroyed by program code, not by the user. The profile must still hold its custom
  // content: the item "D" is kept, and the content no longer points at a list.
  AMX__destroy_action_list(tools);
  AMX__profile_s *profile = AMX__find_profile("MODELING");
  ASSERT_NE(profile, nullptr);
  AMX__bar_content_s *kept = AMX__find_bar_content(profile->custom_content, "Tools", AMX_LIST_TOOLBAR);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->items[0]->name, "D");
  EXPECT_EQ(kept->list, nullptr);
}

TEST_F(Profiles, ARepositoryBarIsOfferedOnlyInTheApplicationsItNames) {
  AMX__action_list_s *mine = AMX__create_repository_list("Mine", AMX_LIST_TOOLBAR, AMX_ORIGIN_CUSTOM);
  ASSERT_NE(mine, nullptr);
  struct case_s {
    const char *applications;
    bool in_modeling;
    bool in_drafting;
  } cases[] = {{"MODELING,", true, false}, {"MODELING", true, false}, {"XMODELING,", false, false},
               {"DRAFTING,MODELING", true, true}, {"", true, true}};
  for (const case_s &c : cases) {
    AMX__set_bar_applications(mine, c.applications);
    EXPECT_EQ(mine->available, c.in_modeling) << c.applications;
    enter("DRAFTING");
    EXPECT_EQ(mine->available, c.in_drafting) << c.applications;
    // Returns to MODELING, so that each case starts from the same application.
    enter("MODELING");
  }
}

TEST_F(Profiles, RepositoryActionsAreMadeOnceAndMyMenuOpensItsList) {
  AMX__action_s *first = AMX__create_repository_action("Cmd1", AMX_ACTION_USRCMD, AMX_ORIGIN_CUSTOM);
  // Asking again with the same name and origin returns the existing action. The same name with a
  // different origin returns null.
  EXPECT_EQ(AMX__create_repository_action("Cmd1", AMX_ACTION_USRCMD, AMX_ORIGIN_CUSTOM), first);
  EXPECT_EQ(AMX__create_repository_action("Cmd1", AMX_ACTION_USRCMD, AMX_ORIGIN_CODE), nullptr);
  AMX__action_s *menu = AMX__create_my_menu("BAR_1", AMX_ORIGIN_CUSTOM);
  ASSERT_NE(menu, nullptr);
  HL_command_s shown;
  ASSERT_TRUE(HL_ask_command("BAR_1", &shown));
  EXPECT_EQ(shown.cascade, "BAR_1");
  EXPECT_TRUE(shown.sensitive);
  EXPECT_EQ(shown.title, "My Menu");
  // Deleting the My Menu removes both the action and the list named BAR_1 that it opens.
  AMX__delete_my_command(menu);
  EXPECT_EQ(AMX__find_action("BAR_1", -1), nullptr);
  EXPECT_EQ(AMX__find_action_list_by_name("BAR_1"), nullptr);
}

TEST_F(Profiles, ARepositoryTitleEditIsKeptApartFromTheActionsOwnChanges) {
  AMX__action_s *cascade = AMX__create_cascade_action("Sys");
  // A repository title edit goes into the repository's custom-edit content and does not set the
  // action's own title-changed bit.
  AMX__set_repository_title(cascade, "Renamed", AMX_ORIGIN_CUSTOM);
  EXPECT_EQ(cascade->changed & AMX_ACTION_CHANGED_TITLE, 0U);
  AMX__action_info_s *info =
      AMX__find_action_info(AMX__ask_repository_content(AMX_REPOSITORY_CUSTOM_EDIT), "Sys", AMX_ACTION_CASCADE);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->title, "Renamed");
  AMX__set_action_title(cascade, "Other");
  // After a local rename, resetting the title falls back to the repository's "Renamed" and not to
  // the code title "Sys".
  AMX__reset_action(cascade, AMX_ACTION_CHANGED_TITLE, 0);
  EXPECT_STREQ(cascade->title, "Renamed") << "the reset is answered by the repository's edit";
}

} // namespace
