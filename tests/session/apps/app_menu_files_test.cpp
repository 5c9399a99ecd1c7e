// An application's menu files: read on its first entry, they change the
// main menubar while it is current, and leaving it gives the menubar back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "apps_support.h"
#include "headless/headless_layui.h"
#include "headless/headless_menubars.h"
#include "temp_dir.h"
#include <kvui/mb_edits.h>
#include <kvui/ui_te.h>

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
  CASCADE_BUTTON A_SPARES
  LABEL Spares
END_OF_TOP_MENU
MENU A_FILE
  BUTTON A_SAVE
  LABEL &Save
  ACTIONS a_action
  BUTTON A_ANCHOR
  LABEL Anchor
  ACTIONS a_action
END_OF_MENU
MENU A_TOOLS
  BUTTON A_SHELL
  LABEL Shell
  ACTIONS a_action
END_OF_MENU
MENU A_SPARES
  BUTTON A_SPARE
  LABEL Spare
  ACTIONS a_action
END_OF_MENU
HIDE A_SPARES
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
    dir_ = own_dir_.path();
    static const MB_action_t actions[] = {{"a_action", a_action, nullptr, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 1);
    MB_standard_buttons_t anchor{};
    anchor.button_id = 1025; // invisible buttons follow it
    anchor.type = MB_TYPE_BUTTON;
    anchor.name = "A_ANCHOR";
    anchor.owning_menubars = 1;
    MB_register_standard_button(&anchor);
    MB_menubar_data_s *menubar = nullptr;
    ASSERT_EQ(MB_create_menubar_from_file(write("main.men", MAIN).c_str(), MB_MAIN_MENUBAR,
                                          MB_OTHER_MENUBAR, 0, nullptr, &menubar),
              0);
    MB_set_main_menubar(menubar);
    MB_build_native_menus(menubar);
    register_standard();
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

  // Its own directory: the parameterised cases' names hold a slash, and
  // the test programs of both releases may run the same case at once.
  temp_dir own_dir_;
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

// The host may free the main menubar while an application's edits are on
// it; switching applications afterwards touches none of the freed
// buttons, and the application's edits come to the new main menubar.
TEST_F(AppMenuFilesTest, AnApplicationsEditsOutliveAFreedMainMenubarAndComeToTheNextOne) {
  ASSERT_EQ(APP_add_file_to_application(APP_MODELING_ID, write("modeling.men", MODELING_EDITS).c_str()), 0);
  const std::vector<std::string> main = HL_menu_lines("");
  UI_APP__change_application(APP_MODELING_ID, "", false);
  ASSERT_TRUE(shown("A_MEASURE"));

  MB_menubar_data_s *freed = MB_ask_main_menubar();
  MB_unregister_menubar(freed);
  ASSERT_NE(MB_ask_main_menubar(), freed);
  UI_APP__change_application(APP_DRAFTING_ID, "", false);
  UI_APP__change_application(APP_MODELING_ID, "", false);

  MB_menubar_data_s *menubar = nullptr;
  ASSERT_EQ(MB_create_menubar_from_file(write("main.men", MAIN).c_str(), MB_MAIN_MENUBAR,
                                        MB_OTHER_MENUBAR, 0, nullptr, &menubar),
            0);
  MB_set_main_menubar(menubar);
  MB_build_native_menus(menubar);
  UI_APP__change_application(APP_DRAFTING_ID, "", false);
  EXPECT_EQ(HL_menu_lines(""), main);
  UI_APP__change_application(APP_MODELING_ID, "", false);
  EXPECT_TRUE(shown("A_MEASURE"));
  EXPECT_FALSE(shown("A_SAVE"));
  UI_APP__change_application(APP_DRAFTING_ID, "", false);
  EXPECT_EQ(HL_menu_lines(""), main);
}

// The main window shows the bitmap of the current application's menubar
// button as its icon; an application without a button leaves it without.
TEST_F(AppMenuFilesTest, TheMainWindowsIconIsTheBitmapOfTheApplicationsButton) {
  ASSERT_EQ(MB_edit_menubar_from_file(write("buttons.men", R"(VERSION 139
EDIT KV_GATEWAY_MAIN_MENUBAR
AFTER A_SHELL
  BUTTON MODELING
  LABEL Modeling
  BITMAP modeling_app
  ACTIONS a_action
END_OF_AFTER
)").c_str(),
                                      0, nullptr, false),
            0);
  UI_APP__change_application(APP_MODELING_ID, "", false);
  EXPECT_EQ(HL_ask_layui().icon, "modeling_app");
  UI_APP__change_application(APP_DRAFTING_ID, "", false);
  EXPECT_EQ(HL_ask_layui().icon, "");
}

// Whatever an application's edits do to a menu and the entries it holds,
// leaving the application gives back every entry the menubar showed, on
// each leave, and each entry brings the application's menus back as they
// were the first time.
struct hidden_menu_case_s {
  const char *what;
  const char *edits;
};

void PrintTo(const hidden_menu_case_s &c, std::ostream *out) { *out << c.what; }

const hidden_menu_case_s HIDDEN_MENU_CASES[] = {
    {"a menu holding entries", "HIDE A_TOOLS\n"},
    {"every entry of a menu", "HIDE A_SAVE\nHIDE A_ANCHOR\n"},
    {"the menu's only entry, with a button of its own beside it",
     "AFTER A_SHELL\n  BUTTON A_MEASURE\n  LABEL Measure\n  ACTIONS a_action\nEND_OF_AFTER\n"
     "HIDE A_SHELL\n"},
    {"the menu's only entry, with a menu of its own beside it",
     "AFTER A_SHELL\n  CASCADE_BUTTON A_SUB\n  LABEL Sub\nEND_OF_AFTER\n"
     "MENU A_SUB\n  BUTTON A_DEEP\n  LABEL Deep\n  ACTIONS a_action\nEND_OF_MENU\n"
     "HIDE A_SHELL\n"},
    {"a menu and the entries in it", "HIDE A_SAVE\nHIDE A_FILE\nHIDE A_ANCHOR\n"},
    {"a menu, showing one of its entries", "HIDE A_FILE\nHIDE A_ANCHOR\nSHOW A_SAVE\n"},
    {"a hidden menu shown", "SHOW A_SPARES\n"},
    {"a hidden menu hidden again, with an entry of another menu", "HIDE A_SPARES\nHIDE A_SHELL\n"},
    {"an entry of a hidden menu shown", "SHOW A_SPARE\n"},
};

class HiddenMenusTest : public AppMenuFilesTest,
                        public ::testing::WithParamInterface<hidden_menu_case_s> {};

TEST_P(HiddenMenusTest, LeavingTheApplicationShowsEveryEntryAgain) {
  ASSERT_EQ(APP_add_file_to_application(
                APP_MODELING_ID,
                write("edits.men", std::string("VERSION 139\nEDIT KV_GATEWAY_MAIN_MENUBAR\n") +
                                       GetParam().edits)
                    .c_str()),
            0);
  const std::vector<std::string> main = HL_menu_lines("");
  UI_APP__change_application(APP_MODELING_ID, "", false);
  const std::vector<std::string> entered = HL_menu_lines("");
  EXPECT_NE(entered, main);
  for (int run = 0; run < 2; ++run) {
    UI_APP__change_application(APP_DRAFTING_ID, "", false);
    EXPECT_EQ(HL_menu_lines(""), main) << "left " << run;
    UI_APP__change_application(APP_MODELING_ID, "", false);
    EXPECT_EQ(HL_menu_lines(""), entered) << "entered again " << run;
  }
}

INSTANTIATE_TEST_SUITE_P(Edits, HiddenMenusTest, ::testing::ValuesIn(HIDDEN_MENU_CASES),
                         [](const ::testing::TestParamInfo<hidden_menu_case_s> &info) {
                           return "Case" + std::to_string(info.index);
                         });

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

// An application's file may name more files for an application button:
// for its own application they join its list and are read in their turn;
// a button naming an application unknown so far registers it during the
// read. Either way the tables the read is walking grow under it.
struct naming_case_s {
  const char *what;
  const char *button; // the application the file's button names
  bool other_read;    // whether the named file becomes part of MODELING
};

void PrintTo(const naming_case_s &c, std::ostream *out) { *out << c.what; }

const naming_case_s NAMING_CASES[] = {
    {"its own application", "MODELING", true},
    {"an application the read registers", "SURFACING", false},
};

class NamingFilesTest : public AppMenuFilesTest, public ::testing::WithParamInterface<naming_case_s> {};

TEST_P(NamingFilesTest, AFileNamingMoreFilesIsReadWholeAndTheNamedFilesInTheirTurn) {
  const std::string other = write("other.men", R"(VERSION 139
EDIT KV_GATEWAY_MAIN_MENUBAR
AFTER A_SHELL
  BUTTON A_OTHER
  LABEL Other
  ACTIONS a_action
END_OF_AFTER
)");
  const std::string naming = write("modeling.men", std::string(MODELING_EDITS) +
                                                       "AFTER A_SHELL\n  APPLICATION_BUTTON " +
                                                       GetParam().button + "\n  LABEL App\n  MENU_FILES " +
                                                       other + "\nEND_OF_AFTER\n");
  ASSERT_EQ(APP_add_file_to_application(APP_MODELING_ID, naming.c_str()), 0);
  UI_APP__change_application(APP_MODELING_ID, "", false);
  EXPECT_TRUE(shown("A_MEASURE"));
  EXPECT_FALSE(shown("A_SAVE"));
  EXPECT_EQ(shown("A_OTHER"), GetParam().other_read);
  EXPECT_TRUE(HL_ask_shown_boxes().empty());
  APP_application_data_s data{};
  EXPECT_TRUE(APP_ask_application_by_name(GetParam().button, &data));

  UI_APP__change_application(APP_DRAFTING_ID, "", false);
  EXPECT_FALSE(shown("A_MEASURE"));
  EXPECT_FALSE(shown("A_OTHER"));
  EXPECT_TRUE(shown("A_SAVE"));
}

INSTANTIATE_TEST_SUITE_P(Buttons, NamingFilesTest, ::testing::ValuesIn(NAMING_CASES),
                         [](const auto &info) { return std::string(info.param.button); });

TEST_F(AppMenuFilesTest, AFileLoadedWhileItsApplicationIsCurrentAppliesAtOnceAndEndsWithIt) {
  UI_APP__change_application(APP_MODELING_ID, "", false);
  EXPECT_EQ(APP_load_menu_file(APP_MODELING_ID, write("modeling.men", MODELING_EDITS).c_str()), 0);
  EXPECT_TRUE(shown("A_MEASURE"));
  EXPECT_FALSE(shown("A_SAVE"));
  UI_APP__change_application(APP_DRAFTING_ID, "", false);
  EXPECT_FALSE(shown("A_MEASURE"));
  EXPECT_TRUE(shown("A_SAVE"));
}

void make_invisible_button(int) {
  MB_create_invisible_button(MB_ask_main_menubar(), "A_QUIET", nullptr, nullptr);
}

// A button made after the application's menus are loaded belongs to the
// application as its menu files' buttons do.
TEST_F(AppMenuFilesTest, ButtonsThePostLoadCallbacksMakeComeAndGoWithTheApplication) {
  MB_register_post_load_callback(make_invisible_button, APP_MODELING_ID);
  ASSERT_EQ(APP_add_file_to_application(APP_MODELING_ID, write("modeling.men", MODELING_EDITS).c_str()), 0);
  UI_APP__change_application(APP_MODELING_ID, "", false);
  int id = 0;
  ASSERT_TRUE(MB_is_defined_button("A_QUIET", &id));
  MB_menubar_data_s *main = MB_ask_main_menubar();
  EXPECT_FALSE(MB_is_button_hidden(main, id));
  EXPECT_TRUE(MB_is_button_available(main, id)) << "configured with the application's edits";

  UI_APP__change_application(APP_DRAFTING_ID, "", false);
  EXPECT_TRUE(MB_is_button_hidden(main, id));
  EXPECT_FALSE(MB_is_button_available(main, id));
  UI_APP__change_application(APP_MODELING_ID, "", false);
  EXPECT_FALSE(MB_is_button_hidden(main, id)) << "made once, configured again";
  EXPECT_TRUE(MB_is_button_available(main, id));
}

// Files are read in groups of eight; the group travels in the high byte of
// the read's mode, and only the low byte asks for an edit-only read.
TEST_F(AppMenuFilesTest, TheNinthFileOfAnOrdinaryApplicationIsReadInFull) {
  for (int i = 0; i < 8; ++i)
    ASSERT_EQ(APP_add_file_to_application(
                  APP_MODELING_ID,
                  write("plain" + std::to_string(i) + ".men", "VERSION 139\nEDIT KV_GATEWAY_MAIN_MENUBAR\n").c_str()),
              0);
  ASSERT_EQ(APP_add_file_to_application(APP_MODELING_ID, write("ninth.men", R"(VERSION 139
EDIT KV_GATEWAY_MAIN_MENUBAR
TOP_MENU
  CASCADE_BUTTON A_EXTRA
  LABEL Extra
END_OF_TOP_MENU
MENU A_EXTRA
  BUTTON A_MORE
  LABEL More
  ACTIONS a_action
END_OF_MENU
)").c_str()),
            0);
  UI_APP__change_application(APP_MODELING_ID, "", false);
  EXPECT_EQ(HL_menu_lines(""), (std::vector<std::string>{"File", "  Save", "  Anchor", "Tools",
                                                        "  Shell", "Extra", "  More"}));
}

// A task environment's first menu file makes a top level of its own, which
// takes the main menubar's place while the task runs and gives it back
// when the task ends.
constexpr int kSketch = 300;
std::vector<std::vector<std::string>> g_menus_in_task;

void sketch_word(void *) {
  g_menus_in_task.push_back(HL_menu_lines(""));
  UI_APP_exit_task_environment();
}

TEST_F(AppMenuFilesTest, ATaskEnvironmentsTopLevelTakesTheMenubarWhileTheTaskRuns) {
  APP_application_data_s task = application<kSketch>("SKETCH");
  task.task_word = reinterpret_cast<void *>(&sketch_word);
  ASSERT_EQ(APP_register_task_environment(&task), kSketch);
  ASSERT_EQ(APP_add_file_to_application(kSketch, write("sketch.men", R"(VERSION 139
EDIT KV_GATEWAY_MAIN_MENUBAR
TOP_MENU
  CASCADE_BUTTON S_SKETCH
  LABEL Sketch
END_OF_TOP_MENU
MENU S_SKETCH
  BUTTON S_LINE
  LABEL Line
  ACTIONS a_action
  BUTTON S_FINISH
  LABEL Finish
  ACTIONS a_action
END_OF_MENU
HIDE A_SAVE
)").c_str()),
            0);
  UI_APP__change_application(APP_MODELING_ID, "", false);
  const std::vector<std::string> main = HL_menu_lines("");
  g_menus_in_task.clear();
  for (int run = 0; run < 2; ++run)
    raised([] { UI_APP_enter_task_environment(0, kSketch, nullptr); });

  const std::vector<std::string> sketch{"Sketch", "  Line", "  Finish"};
  EXPECT_EQ(g_menus_in_task, (std::vector<std::vector<std::string>>{sketch, sketch}))
      << "the top level is read once and comes back on the next entry";
  EXPECT_EQ(HL_menu_lines(""), main);
  EXPECT_TRUE(shown("A_SAVE")) << "the task's hide ends with it";
}

// Applications 67, 79 and 86 bring a menubar of their own in the same way;
// leaving one for an ordinary application puts the main top level back.
TEST_F(AppMenuFilesTest, AnApplicationWithAMenubarOfItsOwnReplacesTheTopLevelUntilItIsLeft) {
  const APP_application_data_s own = application<67>("OWN");
  ASSERT_EQ(APP_register_application(&own), 67);
  ASSERT_EQ(APP_add_file_to_application(67, write("own.men", R"(VERSION 139
EDIT KV_GATEWAY_MAIN_MENUBAR
TOP_MENU
  CASCADE_BUTTON O_OWN
  LABEL Own
END_OF_TOP_MENU
MENU O_OWN
  BUTTON O_RUN
  LABEL Run
  ACTIONS a_action
END_OF_MENU
HIDE A_SAVE
)").c_str()),
            0);
  const std::vector<std::string> main = HL_menu_lines("");
  const std::vector<std::string> own_menus{"Own", "  Run"};
  for (int run = 0; run < 2; ++run) {
    UI_APP__change_application(67, "", false);
    EXPECT_EQ(HL_menu_lines(""), own_menus) << "entry " << run;
    std::string why;
    EXPECT_TRUE(HL_choose_menu_entry("Own > Run", &why)) << why;
    UI_APP__change_application(APP_DRAFTING_ID, "", false);
    EXPECT_EQ(HL_menu_lines(""), main) << "left " << run << ", its hide gone with it";
  }
}

} // namespace
