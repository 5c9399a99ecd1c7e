// Roles: the default role found in the start-up directories, seeding the
// repository at the first load and a profile at its reset; loading a role
// after the user agreed; a role made of the session, written and read back.
#include <kvui/amx_accel.h>
#include <kvui/amx_profiles.h>
#include <kvui/amx_roles.h>
#include <kvui/kvui_reg.h>
#include <kvui/layui.h>
#include <kvui/mt_boxes.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "command_fixture.h"
#include "headless/headless_boxes.h"
#include "headless/headless_files.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "session_reset.h"
#include "temp_dir.h"
#include "kvui/customize/accelerators/amx_accel_internal.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/roles/amx_roles_internal.h"

namespace {

// A role file: a profile of MODELING that shows item "A" of "Tools" at
// index 0 under a new title, and a toolbar "RoleBar" of its own.
std::string role_file(const std::string &title) {
  // The title is spliced in twice, as the role's title and as the new title of item A at index 0.
  // A profile seeded from this role therefore shows the role's title first on Tools, ahead of B.
  return R"(<VELK_PROFILES name="Essentials" title=")" + title + R"(" bitmap="role_pic">
  <Description>First line
Second line</Description>
  <Profile name="MODELING"><Content mode="edit"><ActionLists><ActionList name="Tools" type="toolbar"><ActionItems>
    <ActionItem name="A" type="button" title=")" + title + R"(" index="0"/>
  </ActionItems></ActionList></ActionLists></Content></Profile>
  <Profile name="DRAFTING"><Content mode="edit"><Actions><Action name="B" type="button" title="drafting B"/></Actions></Content></Profile>
  <Repository><Content mode="create"><ActionLists><ActionList name="RoleBar" type="toolbar" title="Role Bar"/></ActionLists></Content></Repository>
</VELK_PROFILES>)";
}

// Points the user profile, start-up and default menu directories into the temporary directory, so
// roles are looked up only in files each test writes.
class Roles : public CommandTest {
protected:
  void SetUp() override {
    CommandTest::SetUp();
    STUB_register_kvui();
    MT__set_ui_up(true);
    setenv("KVII_USER_PROFILE_DIR", dir.path().c_str(), 1);
    setenv("KVOPEN_STARTUP_DIR", (dir.path() / "startup").c_str(), 1);
    setenv("KVII_DEFAULT_MENU_DIR", (dir.path() / "menus").c_str(), 1);
  }
  // Sets up Modeling after NOPART, with a shown toolbar Tools holding B then A, and a Palette
  // toolbar holding D. The final idle lets queued work run.
  void start_modeling() {
    AMX_push_application("NOPART");
    enter("MODELING");
    tools = AMX__create_toolbar("Tools");
    for (const char *name : {"B", "A"})
      button(name, tools);
    AMX__show_action_list(tools, true);
    button("D", AMX__create_toolbar("Palette"));
    idle();
  }
  // The user puts D of the palette on Tools.
  static void add_user_item() { ASSERT_TRUE(HL_drag_command_item("Palette", 0, "Tools", 1, false, false)); }
  // When an application is already on top, its UI exit runs first, then the new one is pushed and
  // its UI init runs, and idle flushes what that queued.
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
  temp_dir dir;
  AMX__action_list_s *tools = nullptr;
};

TEST_F(Roles, TheDefaultRoleOfTheFirstStartUpDirectoryIsTakenBeforeOneInTheMenuDirectory) {
  dir.write("startup/roles/essentials.mtx", role_file("from start-up"));
  dir.write("menus/roles/essentials.mtx", role_file("from menus"));
  // Both directories hold essentials.mtx, and the start-up copy is the one read.
  AMX__role_s *role = AMX__ask_default_role();
  ASSERT_NE(role, nullptr);
  EXPECT_EQ(*role->title, "from start-up");
  EXPECT_EQ(role->name, "Essentials");
  EXPECT_EQ(*role->description, "First line\nSecond line");
  EXPECT_TRUE(logged("DEFAULT_ROLE::LOAD - Default Role from " + (dir.path() / "startup/roles/essentials.mtx").string() +
                     " file was loaded successfully\n"));
  std::filesystem::remove(dir.path() / "startup/roles/essentials.mtx");
  // After the file is removed the same pointer comes back, so the role is read once and kept until
  // the session is reset.
  EXPECT_EQ(AMX__ask_default_role(), role) << "read once for the session";

  kvui_test_reset_session();
  // KVII_DEFAULT_ROLE names a file that does not exist yet, so no role is found. Once it is
  // written under the menu directory and the session reset, it is read.
  setenv("KVII_DEFAULT_ROLE", "other.mtx", 1);
  EXPECT_EQ(AMX__ask_default_role(), nullptr);
  dir.write("menus/roles/other.mtx", role_file("other"));
  kvui_test_reset_session();
  ASSERT_NE(AMX__ask_default_role(), nullptr);
  EXPECT_EQ(*AMX__ask_default_role()->title, "other");
}

TEST_F(Roles, TheDefaultRoleAddsItsBarsAtTheFirstLoadAndSeedsAProfileAtItsReset) {
  dir.write("startup/roles/essentials.mtx", role_file("Role A"));
  start_modeling();
  // The repository part of the role creates RoleBar at the first load, while Tools keeps the
  // session's B, A.
  ASSERT_NE(AMX__find_action_list_by_name("RoleBar"), nullptr) << "the first load made the role's toolbar";
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"B", "A"})) << "a profile is seeded only at its reset";

  ASSERT_TRUE(AMX__add_accelerator_with_origin(AMX__find_action_by_name("B"), "Ctrl+B", AMX_ORIGIN_CUSTOM, AMX_ACCEL_APPLICATION));
  add_user_item();
  ASSERT_EQ(entries("Tools"), (std::vector<std::string>{"B", "D", "A"}));
  // The reset replaces Tools with the role's profile: the user's D is dropped, and A, retitled
  // "Role A", moves to index 0 ahead of B. The accelerator added with custom origin survives the
  // reset.
  AMX_reset_current_application_profile();
  idle();
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"Role A", "B"}));
  // The scope the lookup reports through this pointer is not checked.
  int scope = -1;
  EXPECT_EQ(AMX__find_action_by_accelerator_text("Ctrl+B", &scope), AMX__find_action_by_name("B")) << "the user's keys stay bound";
}

TEST_F(Roles, LoadingARoleAsksFirstThenResetsTheCurrentApplicationAndReplacesTheOthers) {
  start_modeling();
  AMX__profile_s *drafting = AMX__ask_profile("DRAFTING");
  // Drafting gets a changed action "Old", so the test can show the role's profile replaces this
  // content rather than merging with it.
  drafting->custom_content = AMX__new_content(AMX_CONTENT_EDIT, AMX_ORIGIN_CUSTOM, false);
  AMX__new_action_info(drafting->custom_content, "Old", AMX_ACTION_BUTTON)->marks = AMX_ACTION_CHANGED_TITLE;
  const auto file = dir.write("loaded.mtx", role_file("Loaded"));

  // Cancel on the confirmation leaves Tools untouched and logs no load.
  HL_queue_answer("Cancel");
  AMX_load_workspace(file.c_str());
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"B", "A"}));
  EXPECT_FALSE(logged("ROLE::LOAD"));

  // After OK, the current application (Modeling) is reset to the role's profile, and Drafting's
  // content becomes the role's, holding B and not Old.
  HL_queue_answer("OK");
  AMX_load_workspace(file.c_str());
  idle();
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"Loaded", "B"}));
  EXPECT_EQ(AMX__find_action_info(drafting->custom_content, "Old", -1), nullptr) << "replaced, not merged";
  EXPECT_NE(AMX__find_action_info(drafting->custom_content, "B", -1), nullptr);
  EXPECT_NE(AMX__find_action_list_by_name("RoleBar"), nullptr);
  EXPECT_TRUE(logged("ROLE::LOAD - Role from " + file.string() + " file was loaded successfully\n"));
  // The last role file name is freed with SM_free, unlike the properties, which use std::free.
  char *last = LAYUI_ask_last_role_filename();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(std::string(last), file.string());
  SM_free(last);
}

TEST_F(Roles, ARoleMadeOfTheSessionIsWrittenAndReadBackWithItsProperties) {
  start_modeling();
  add_user_item();
  enter("DRAFTING");
  enter("MODELING");
  // A null name makes the role generate one matching WORKSPACE_ followed by digit groups. "My
  // Role" is the title, and both listed applications are candidates.
  AMX__role_s *role = AMX__make_role_from_session(nullptr, "My Role", "DRAFTING,MODELING");
  EXPECT_TRUE(std::regex_match(role->name, std::regex(R"(WORKSPACE_\d\d_\d\d_\d{4}_\d\d_\d\d_\d\d_\d+)")))
      << role->name;
  ASSERT_NE(AMX__find_role_profile(role, "MODELING"), nullptr);
  // Description and bitmap are set on the made role before it is written, to check they survive
  // the round trip.
  role->description = "Line one\nLine two";
  role->bitmap = "pic";
  const auto file = dir.path() / "mine.mtx";
  ASSERT_TRUE(AMX__write_role_xml(role, file.c_str()));

  char *name = nullptr, *title = nullptr, *bitmap = nullptr, *category = nullptr, *description = nullptr;
  // translate starts true, so the test can show that reading sets it false for this file.
  bool translate = true;
  ASSERT_TRUE(AMX_ask_workspace_properties(file.c_str(), &name, &title, &bitmap, &category, &description, &translate));
  EXPECT_EQ(std::string(name), role->name);
  EXPECT_STREQ(title, "My Role");
  EXPECT_STREQ(bitmap, "pic");
  // The role has no category, so that field comes back null and is left out of the frees below.
  EXPECT_EQ(category, nullptr);
  EXPECT_STREQ(description, "Line one\nLine two") << "the description carries no indentation";
  EXPECT_FALSE(translate);
  for (char *text : {name, title, bitmap, description})
    std::free(text);

  AMX__role_s *back = AMX__read_role_xml(file.c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->name, role->name);
  EXPECT_EQ(*back->description, *role->description);
  ASSERT_NE(AMX__find_role_profile(back, "MODELING"), nullptr);
  EXPECT_NE(AMX__find_role_profile(back, "MODELING")->custom_content, nullptr);
  AMX__free_role(back);
  AMX__free_role(role);
}

// One case: the application list passed in, and whether MODELING's profile should end up in the
// role.
struct list_case_s {
  const char *applications;
  bool modeling;
};

TEST_F(Roles, ARolesApplicationListNamesWholeApplicationNames) {
  start_modeling();
  add_user_item();
  enter("DRAFTING");
  // Only whole comma-separated names match, and a trailing comma is allowed. A null or empty list
  // takes every changed profile, while MODEL, ODELING and XMODELING never select MODELING.
  const list_case_s cases[] = {
      {"DRAFTING,MODELING", true}, {"MODELING", true},   {"DRAFTING,MODELING,", true}, {nullptr, true},
      {"", true},                  {"MODEL", false},     {"ODELING", false},           {"XMODELING,DRAFTING", false},
  };
  for (const list_case_s &c : cases) {
    AMX__role_s *role = AMX__make_role_from_session("R", nullptr, c.applications);
    EXPECT_EQ(AMX__find_role_profile(role, "MODELING") != nullptr, c.modeling)
        << (c.applications != nullptr ? c.applications : "none");
    AMX__free_role(role);
  }
}

TEST_F(Roles, ARoleFileThatCannotBeReadGivesNoRoleAndPropertiesSayWhatIsMissing) {
  // The document is cut off inside Description, so it cannot be parsed.
  const auto broken = dir.write("broken.mtx", "<VELK_PROFILES name='x'><Description>text");
  EXPECT_EQ(AMX__read_role_xml(broken.c_str()), nullptr);
  char *name = nullptr, *description = nullptr;
  // The call fails but may still have set name or description, so both are freed. Freeing a null
  // pointer does nothing.
  EXPECT_FALSE(AMX_ask_workspace_properties(broken.c_str(), &name, nullptr, nullptr, nullptr, &description, nullptr));
  std::free(name);
  std::free(description);
  // A role without a name attribute takes its file path as its name.
  const auto nameless = dir.write("nameless.mtx", "<VELK_PROFILES title='t'/>");
  AMX__role_s *role = AMX__read_role_xml(nameless.c_str());
  ASSERT_NE(role, nullptr);
  EXPECT_EQ(role->name, nameless.string()) << "named by its path";
  AMX__free_role(role);
  // Without a Description element the description comes back null, and the name is still read.
  const auto no_description = dir.write("plain.mtx", "<VELK_PROFILES name='n'/>");
  EXPECT_TRUE(AMX_ask_workspace_properties(no_description.c_str(), &name, nullptr, nullptr, nullptr, &description, nullptr));
  EXPECT_STREQ(name, "n");
  EXPECT_EQ(description, nullptr);
  std::free(name);
  // The parse failure is logged once by the read and once by the properties query, hence two
  // times.
  EXPECT_EQ(logged_times("Failed to parse layout file :- " + broken.string() + "\n"), 2);
}

TEST_F(Roles, TheCommandReportListsEachShownCommandUnderItsMenuPath) {
  AMX_push_application("MODELING");
  AMX__action_list_s *menubar = AMX__create_menubar();
  AMX__action_s *file = AMX__create_cascade_action("FILE");
  AMX__action_list_s *menu = AMX__create_popup_menu("FILE");
  AMX__set_action_list_title(menu, "&File");
  AMX__set_cascade_list(file, menu);
  AMX__add_action_item("FILE", menubar, file, -1);
  AMX__set_action_title(button("OPEN", menu), "&Open");
  // The hidden item is added to the menu but is absent from the report.
  AMX__set_item_visibility(AMX__add_action_item("HIDDEN", menu, button("HIDDEN"), -1), false);
  AMX__action_s *recent = AMX__create_cascade_action("RECENT");
  AMX__action_list_s *submenu = AMX__create_popup_menu("RECENT");
  AMX__set_action_list_title(submenu, "Re&cent");
  AMX__set_cascade_list(recent, submenu);
  AMX__add_action_item("RECENT", menu, recent, -1);
  // LAST has no title, so its label in the report is its name.
  button("LAST", submenu);
  AMX__report_commands();
  // Each report line pads the command name to 45 columns and the path to 50. Paths join menu
  // titles with "->" and drop the "&" mnemonics, so "Re&cent" under "&File" reads "File->Recent".
  // Cascade items get no line of their own.
  const auto line = [](const char *name, const char *path, const char *label) {
    char text[256];
    std::snprintf(text, sizeof text, "%-45s %-50s %s", name, path, label);
    return std::string(text);
  };
  EXPECT_EQ(HL_ask_listing().lines,
            (std::vector<std::string>{line("OPEN", "File", "Open"), line("LAST", "File->Recent", "LAST")}));
}

} // namespace
