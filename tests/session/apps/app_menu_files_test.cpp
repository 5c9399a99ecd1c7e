// An application's menu files: read on its first entry, they change the
// main menubar while it is current, and leaving it gives the menubar back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "apps_support.h"

using namespace apps_test;

namespace {

constexpr const char *MAIN = R"(VERSION 139
CREATE KV_GATEWAY_MAIN_MENUBAR
TITLE Test
TOP_MENU
  CASCADE_BUTTON A_FILE
  LABEL &File
  CASCADE_BUTTON A_TOOLS
  LABEL &Tools
END_OF_TOP_MENU
MENU A_FILE
  BUTTON A_SAVE
  LABEL &Save
  ACTIONS a_action
END_OF_MENU
MENU A_TOOLS
  BUTTON A_SHELL
  LABEL Shell
  ACTIONS a_action
END_OF_MENU
)";

constexpr const char *MODELING_EDITS = R"(VERSION 139
EDIT KV_GATEWAY_MAIN_MENUBAR
AFTER A_SHELL
  BUTTON A_MEASURE
  LABEL &Measure
  ACTIONS a_action
END_OF_AFTER
HIDE A_SAVE
)";

MB_cb_status_t a_action(int, void *, void *) { return MB_CB_CONTINUE; }

class AppMenuFilesTest : public AppsTest {
protected:
  void SetUp() override {
    AppsTest::SetUp();
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("app_menus_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
    static const MB_action_t actions[] = {{"a_action", a_action, nullptr, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 1);
    MB_menubar_data_s *menubar = nullptr;
    ASSERT_EQ(MB_create_menubar_from_file(write("main.men", MAIN).c_str(), MB_MAIN_MENUBAR,
                                          MB_OTHER_MENUBAR, 0, nullptr, &menubar),
              0);
    MB_set_main_menubar(menubar);
    register_standard();
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    AppsTest::TearDown();
  }
  std::string write(const std::string &name, const std::string &text) const {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  static bool shown(const char *name) {
    int id = 0;
    return MB_is_defined_button(name, &id) && !MB_is_button_hidden(MB_ask_main_menubar(), id);
  }

  std::filesystem::path dir_;
};

TEST_F(AppMenuFilesTest, AnApplicationsEditsLastWhileItIsCurrentAndComeBackOnReentry) {
  ASSERT_EQ(APP_add_file_to_application(APP_MODELING_ID, write("modeling.men", MODELING_EDITS).c_str()), 0);
  EXPECT_TRUE(shown("A_SAVE"));

  UI_APP__change_application(APP_MODELING_ID, "", false);
  EXPECT_TRUE(shown("A_MEASURE"));
  EXPECT_FALSE(shown("A_SAVE"));

  UI_APP__change_application(APP_DRAFTING_ID, "", false);
  EXPECT_FALSE(shown("A_MEASURE")) << "the application's edits end with it";
  EXPECT_TRUE(shown("A_SAVE"));
  EXPECT_TRUE(MB_is_button_available(MB_ask_main_menubar(), [] {
    int id = 0;
    MB_is_defined_button("A_SAVE", &id);
    return id;
  }()));

  UI_APP__change_application(APP_MODELING_ID, "", false);
  EXPECT_TRUE(shown("A_MEASURE")) << "re-entry configures without reading again";
  EXPECT_FALSE(shown("A_SAVE"));
  EXPECT_EQ(std::string(APP_ask_current_application_men_file()), (dir_ / "modeling.men").string());
}

TEST_F(AppMenuFilesTest, AFailingFileIsSkippedOnEntryAndShownInABoxWhenLoadedAlone) {
  const std::string broken = write("broken.men", "VERSION 139\nEDIT NO_SUCH_MENUBAR\n");
  ASSERT_EQ(APP_add_file_to_application(APP_MODELING_ID, broken.c_str()), 0);
  ASSERT_EQ(APP_add_file_to_application(APP_MODELING_ID, write("modeling.men", MODELING_EDITS).c_str()), 0);
  UI_APP__change_application(APP_MODELING_ID, "", false);
  EXPECT_TRUE(shown("A_MEASURE")) << "the good file still loads";
  EXPECT_TRUE(HL_ask_shown_boxes().empty());

  HL_queue_answer("OK");
  EXPECT_NE(APP_load_menu_file(APP_MODELING_ID, broken.c_str()), 0);
  ASSERT_EQ(HL_ask_shown_boxes().size(), 1u);
  EXPECT_EQ(HL_ask_shown_boxes()[0].title, "Menu File Error");
  EXPECT_EQ(HL_ask_shown_boxes()[0].lines.back(), "Error Loading Menu File: " + broken);
  EXPECT_EQ(APP_load_menu_file(2048, broken.c_str()), APP_ERROR_BAD_ID);
}

TEST_F(AppMenuFilesTest, AFileLoadedWhileItsApplicationIsCurrentAppliesAtOnceAndEndsWithIt) {
  UI_APP__change_application(APP_MODELING_ID, "", false);
  EXPECT_EQ(APP_load_menu_file(APP_MODELING_ID, write("modeling.men", MODELING_EDITS).c_str()), 0);
  EXPECT_TRUE(shown("A_MEASURE"));
  EXPECT_FALSE(shown("A_SAVE"));
  UI_APP__change_application(APP_DRAFTING_ID, "", false);
  EXPECT_FALSE(shown("A_MEASURE"));
  EXPECT_TRUE(shown("A_SAVE"));
}

} // namespace
