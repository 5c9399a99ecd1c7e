// The "Role Properties" dialog: a new role made from the session for the
// applications checked, an existing role rewritten, or only retitled when
// its layout is preserved.
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "command_fixture.h"
#include "headless/headless.h"
#include "headless/headless_arbor.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_files.h"
#include "kvui/menus/menus_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "kvui/toolkit/file_boxes/file_boxes_internal.h"
#include "temp_dir.h"
#include <kvui/amx_content.h>
#include <kvui/amx_profiles.h>
#include <kvui/amx_roles.h>
#include <kvui/dlg.h>
#include <kvui/kvui_reg.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include "kvui/customize/profiles/amx_content_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/roles/amx_roles_internal.h"

namespace fs = std::filesystem;

namespace {

class RolePropertiesTest : public CommandTest {
protected:
  // Each test starts with the dialog manager up, a main menubar whose Applications cascade has
  // buttons for Drafting, Modeling and Drafting Two, and Modeling pushed as the current
  // application. The checklist rows shown later carry these button labels without the trailing
  // dots.
  void SetUp() override {
    CommandTest::SetUp();
    STUB_register_kvui();
    MT__set_ui_up(true);
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
    MT__register_filename_component(); // as the toolkit's start-up does
    // Button ids count down from MB_LAST_BUTTON_ID, one per entry, and an empty entry closes each
    // table.
    static const MB_button_definition_s apps[] = {
        {MB_LAST_BUTTON_ID - 2, MB_TYPE_BUTTON, "KV_APP_DRAFTING", "Drafting...", nullptr, nullptr, nullptr, nullptr,
         0},
        {MB_LAST_BUTTON_ID - 3, MB_TYPE_BUTTON, "KV_APP_MODELING", "Modeling...", nullptr, nullptr, nullptr, nullptr,
         0},
        {MB_LAST_BUTTON_ID - 4, MB_TYPE_BUTTON, "KV_APP_DRAFTING2", "Drafting Two", nullptr, nullptr, nullptr,
         nullptr, 0},
        {}};
    static const MB_button_definition_s top[] = {
        {MB_LAST_BUTTON_ID - 1, MB_TYPE_CASCADE, "APPLICATIONS", "Applications", nullptr, nullptr, apps, nullptr, 0},
        {}};
    // The menubar is built, its buttons registered, and it is made the main menubar before any
    // dialog opens, because the dialog's Applications checklist is read from it.
    MB_menubar_data_s *menubar = MB__new_menubar(MB_MAIN_MENUBAR, nullptr, nullptr, false);
    MB__build_menubar_instances(menubar, nullptr, top);
    MB__register_button_instances(menubar, MB_ask_first_instance(menubar));
    MB_register_menubar(menubar);
    MB_set_main_menubar(menubar);
    AMX_push_application("KV_APP_MODELING");
    // The user changed Drafting and Drafting Two; Modeling is current.
    for (const char *name : {"KV_APP_DRAFTING", "KV_APP_DRAFTING2", "KV_APP_UNKNOWN"}) {
      AMX__content_s *content = AMX__new_content(AMX_CONTENT_EDIT, AMX_ORIGIN_CUSTOM, false);
      AMX__action_info_s *info = AMX__new_action_info(content, "A", AMX_ACTION_BUTTON);
      info->title = std::string("A of ") + name;
      // Marking the title as changed is what makes each of these profiles count as changed by the
      // user, so a role made from the session carries it.
      info->marks = AMX_ACTION_CHANGED_TITLE;
      AMX__ask_profile(name)->custom_content = content;
    }
  }
  // Reads a written role back and returns its profile names in file order. If the file does not
  // parse, the failed expectation is recorded and an empty vector is returned, so the caller's
  // comparison fails instead of dereferencing null.
  static std::vector<std::string> profiles_of(const fs::path &file) {
    std::vector<std::string> names;
    AMX__role_s *role = AMX__read_role_xml(file.c_str());
    EXPECT_NE(role, nullptr) << file;
    if (role == nullptr)
      return names;
    for (const AMX__profile_s *profile : role->profiles)
      names.push_back(profile->name);
    AMX__free_role(role);
    return names;
  }
  // Every role file the tests write goes under this directory.
  temp_dir dir_;
};

TEST_F(RolePropertiesTest, ANewRoleCarriesTheCheckedApplications) {
  const fs::path file = dir_.path() / "team.mtx";
  // The steps are queued before the call that opens the dialog, and that call consumes them in
  // order while it waits for the user. A lambda queued this way runs while the dialog is on top,
  // so it can inspect it.
  HL_queue_call(
      [] {
        EXPECT_EQ(HL_tree_lines("Applications"),
                  (std::vector<std::string>{"Applications", "[x] Modeling", "[x] Drafting", "[x] Drafting Two"}))
            << "the profiles the user changed and the current one, in the applications' order";
        HL_dialog_view_s view;
        ASSERT_TRUE(HL_ask_dialog_view(HL_dialog_on_top(), &view));
        EXPECT_EQ(view.title, "Role Properties");
        for (const HL_dialog_item_s &item : view.items)
          if (item.label == "Preserve Layout Information") {
            EXPECT_FALSE(item.visible) << "offered only when a role is edited";
          }
      },
      "look");
  HL_queue_tree_act("Applications", "uncheck", "Drafting Two");
  // "#4" addresses the dialog's title field. The later test reads the same value back as the
  // role's title.
  HL_queue_set_item("#4", "Team role");
  HL_queue_press(HL_NAV_OK);
  // Checked rows are Modeling and Drafting, but Modeling's profile was never changed, so only
  // KV_APP_DRAFTING is written. The test expects a null return after OK.
  EXPECT_EQ(AMX_create_new_workspace(file.c_str(), nullptr), nullptr);
  EXPECT_EQ(profiles_of(file), (std::vector<std::string>{"KV_APP_DRAFTING"}))
      << "Modeling is unchanged: nothing of it to carry";

  // Current Only checks the current application alone; Cancel writes nothing.
  const fs::path other = dir_.path() / "other.mtx";
  // Current Only is switched on inside the dialog. That leaves only the current application,
  // Modeling, checked.
  HL_queue_set_item("Current Only", "on");
  HL_queue_call(
      [] {
        EXPECT_EQ(HL_tree_lines("Applications"),
                  (std::vector<std::string>{"Applications", "[x] Modeling", "[ ] Drafting", "[ ] Drafting Two"}));
      },
      "look");
  HL_queue_press(HL_NAV_CANCEL);
  // After Cancel the test checks only that no file was written, not the return value.
  AMX_create_new_workspace(other.c_str(), nullptr);
  EXPECT_FALSE(fs::exists(other));
}

TEST_F(RolePropertiesTest, EditingRewritesTheRoleOrOnlyItsTitle) {
  const fs::path file = dir_.path() / "team.mtx";
  HL_queue_set_item("#4", "First");
  HL_queue_press(HL_NAV_OK);
  // With every row checked, each changed profile is written, KV_APP_UNKNOWN included, which gives
  // three profiles.
  AMX_create_new_workspace(file.c_str(), nullptr);
  ASSERT_EQ(profiles_of(file).size(), 3u);

  // Preserve Layout Information (on at first) keeps the profiles.
  AMX__free_content(AMX__ask_profile("KV_APP_DRAFTING2")->custom_content);
  AMX__ask_profile("KV_APP_DRAFTING2")->custom_content = nullptr;
  HL_queue_call([] { EXPECT_EQ(HL_tree_lines("Applications").size(), 3u); }, "look");
  HL_queue_set_item("#4", "Renamed");
  // The bitmap is chosen in the chooser's file box.
  HL_queue_click_item("Browse...");
  HL_queue_type_name("/bitmaps/sphere.bmp");
  HL_queue_accept();
  HL_queue_press(HL_NAV_OK);
  EXPECT_TRUE(AMX_edit_workspace(file.c_str()));
  char *name = nullptr, *title = nullptr, *bitmap = nullptr, *description = nullptr;
  // The properties come back as heap strings the caller frees with std::free. A null pointer skips
  // that field.
  ASSERT_TRUE(AMX_ask_workspace_properties(file.c_str(), &name, &title, &bitmap, nullptr, &description, nullptr));
  EXPECT_STREQ(title, "Renamed");
  EXPECT_STREQ(bitmap, "/bitmaps/sphere.bmp");
  for (char *text : {name, title, bitmap, description})
    std::free(text);
  EXPECT_EQ(profiles_of(file).size(), 3u) << "the layout is preserved";

  // A description loses its empty lines.
  HL_queue_set_item("Preserve Layout Information", "off");
  HL_queue_set_item("Description", "First\n\nThird\n");
  HL_queue_press(HL_NAV_OK);
  EXPECT_TRUE(AMX_edit_workspace(file.c_str()));
  ASSERT_TRUE(AMX_ask_workspace_properties(file.c_str(), &name, &title, &bitmap, nullptr, &description, nullptr));
  EXPECT_STREQ(description, "First\nThird");
  for (char *text : {name, title, bitmap, description})
    std::free(text);

  // Without it the role is made again from the session.
  HL_queue_set_item("Preserve Layout Information", "off");
  HL_queue_press(HL_NAV_OK);
  EXPECT_TRUE(AMX_edit_workspace(file.c_str()));
  EXPECT_EQ(profiles_of(file), (std::vector<std::string>{"KV_APP_DRAFTING", "KV_APP_UNKNOWN"}))
      << "Include All takes every profile the user changed";

  // A role that cannot be written leaves the old file whole and says so.
  fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const std::string before = [&] {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  HL_queue_set_item("#4", "Lost?");
  HL_queue_press(HL_NAV_OK);
  const bool written = AMX_edit_workspace(file.c_str());
  // Write permission is restored before any check so the temporary directory can still be removed.
  fs::permissions(dir_.path(), fs::perms::owner_all);
  if (::geteuid() != 0) { // the superuser writes anywhere
    EXPECT_FALSE(written);
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
  }
  EXPECT_FALSE(AMX_edit_workspace((dir_.path() / "missing.mtx").c_str())) << "edit needs a role file";
}

} // namespace
