// Start-up of the earlier release's menus: the three base menu files and
// the post-processing pop-up (menubar 3), the start-up menu files, and the
// main menubar the user sees and clicks, which the windowing layer makes
// from the resource file start-up hands it (there is no command model).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "headless/headless_mb_tables.h"
#include "headless/earlier/headless_mb_tables_earlier.h"
#include "headless/headless_menubars.h"
#include "kvui/menus/menus_internal.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include "winlayer/menus/mb_tables.h"
#include "winlayer/graphics/uip.h"
#include <kvui/mb.h>

namespace {

namespace fs = std::filesystem;

// These are unset in both SetUp and TearDown, so the host's environment never picks the menu files
// or directories.
constexpr const char *VARIABLES[] = {"KVII_MAIN_MENU_FILE",       "KVII_VIEW_POPUP_MENU_FILE",
                                     "KVII_APPL_POPUP_MENU_FILE", "KVII_QNDR_POPUP_MENU_FILE",
                                     "KVII_DEFAULT_MENU_DIR",     "KVOPEN_CUSTOM_DIRS"};

// File starts and ends with separators and has two in a row between New and Grid. Empty holds only
// a separator. The expected main menubar drops all of these and leaves Empty out.
constexpr const char *MAIN = R"(VERSION 139
CREATE KV_GATEWAY_MAIN_MENUBAR
TITLE Main
TOP_MENU
  CASCADE_BUTTON E_FILE
  LABEL &File
  CASCADE_BUTTON E_EMPTY
  LABEL &Empty
END_OF_TOP_MENU
MENU E_FILE
  SEPARATOR
  BUTTON E_NEW
  LABEL &New
  ACTIONS e_action
  SEPARATOR
  SEPARATOR
  TOGGLE_BUTTON E_GRID
  LABEL &Grid
  ACTIONS e_action
  SEPARATOR
END_OF_MENU
MENU E_EMPTY
  SEPARATOR
END_OF_MENU
)";
constexpr const char *VIEW = "VERSION 139\nCREATE KV_GATEWAY_VIEW_POPUP\nTITLE View\nTOP_MENU\n"
                             "  BUTTON E_FIT\n  LABEL &Fit\n  ACTIONS e_action\nEND_OF_TOP_MENU\n";
constexpr const char *APPLICATIONS = "VERSION 139\nCREATE KV_APPLICATION_POPUP\nTITLE Apps\n"
                                     "TOP_MENU\n  BUTTON E_APP\n  LABEL App\n  ACTIONS e_action\n"
                                     "END_OF_TOP_MENU\n";
constexpr const char *POST = "VERSION 139\nCREATE POST_POPUP\nTITLE Post\nTOP_MENU\n"
                             "  BUTTON E_POST\n  LABEL &List\n  ACTIONS e_action\nEND_OF_TOP_MENU\n";
constexpr const char *OTHER_POST = "VERSION 139\nCREATE OTHER_POST_POPUP\nTITLE Other\nTOP_MENU\n"
                                   "  BUTTON E_OTHER\n  LABEL Other\n  ACTIONS e_action\n"
                                   "END_OF_TOP_MENU\n";
// No TITLE, an unknown NONSENSE line and no END_OF_TOP_MENU, so loading it fails.
constexpr const char *BROKEN = "VERSION 139\nCREATE POST_POPUP\nTOP_MENU\n  NONSENSE\n";

// Counts runs of e_action; begin resets it to 0.
int runs = 0;
MB_cb_status_t count_run(int, void *, void *) {
  ++runs;
  return MB_CB_CONTINUE;
}

// Each test writes its menu files into dir_ and points the variables at them before calling start.
class EarlierStartupTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    for (const char *variable : VARIABLES)
      ::unsetenv(variable);
    begin();
  }
  void TearDown() override {
    for (const char *variable : VARIABLES)
      ::unsetenv(variable);
    SessionTest::TearDown();
  }
  // A fresh menubar layer with the action the menu files name.
  static void begin() {
    MB_init_module();
    static const MB_action_t actions[] = {{"e_action", count_run, nullptr, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 1);
    runs = 0;
  }
  // The four default files in the default menu directory.
  void default_menus(const char *post = POST) {
    // Passing null for post leaves out the default post pop-up file, which makes start-up fail.
    dir_.write("menus/kv_main.men", MAIN);
    dir_.write("menus/kv_view_popup.men", VIEW);
    dir_.write("menus/kv_application_popup.men", APPLICATIONS);
    if (post != nullptr)
      dir_.write("menus/kv_quandor_post_popup.men", post);
    // Start-up menu files are read from site/startup under KVOPEN_CUSTOM_DIRS; the second test
    // writes tools.men there.
    fs::create_directories(dir_.path() / "site" / "startup");
    ::setenv("KVII_DEFAULT_MENU_DIR", (dir_.path() / "menus").c_str(), 1);
    ::setenv("KVOPEN_CUSTOM_DIRS", (dir_.path() / "site").c_str(), 1);
  }
  // The error code start-up raised, 0 when it returned the main menubar.
  static int start() {
    // Maps an exception to its error code, so a case can expect MB_ERROR_DEFAULT_MENU_FILE as a
    // plain int.
    try {
      return MB_startup() != nullptr ? 0 : -1;
    } catch (const ERROR_exception_s &error) {
      return error.code();
    }
  }
  // Returns null for a name that was never defined instead of looking up id 0.
  static MB_button_instance_s *instance(int menubar, const char *name) {
    int id = 0;
    if (!MB_is_defined_button(name, &id))
      return nullptr;
    return MB__find_button_instance(MB_ask_menubar_by_id(menubar), id, 0, true);
  }
  static std::string name_of(int menubar) {
    const char *name = MB_ask_menubar_name_by_mbar(MB_ask_menubar_by_id(menubar));
    // An empty string stands for a menubar without a name; the failing case expects "".
    return name != nullptr ? name : "";
  }

  temp_dir dir_;
};

TEST_F(EarlierStartupTest, ThePostProcessingPopupIsMenubarThreeFromItsVariableOrTheDefault) {
  struct case_s {
    const char *what;
    const char *named;  // the variable's file, written when set
    const char *post;   // the default file, null for none
    int result;
    const char *menubar; // the name menubar 3 has
    const char *button;  // a button of it
    std::vector<std::string> logged;
  };
  const case_s cases[] = {
      {"the default file", nullptr, POST, 0, "POST_POPUP", "E_POST",
       {"Required menu file was not specified by the KVII_QNDR_POPUP_MENU_FILE environment variable.",
        "MB_LOADED_MENU_FILE Successfully loaded menu file: ", "kv_quandor_post_popup.men"}},
      {"the file the variable names", OTHER_POST, POST, 0, "OTHER_POST_POPUP", "E_OTHER",
       {"MB_LOADED_MENU_FILE Using KVII_QNDR_POPUP_MENU_FILE setting, successfully loaded menu file: ",
        "named.men"}},
      {"a broken named file, a good default", BROKEN, POST, 0, "POST_POPUP", "E_POST",
       {"MB_MENU_FILE_LOAD_FAILED Menu file load failed for: ", "named.men",
        "Attempting to load default file, kv_quandor_post_popup.men, from KVII_DEFAULT_MENU_DIR."}},
      {"no file at all", nullptr, nullptr, MB_ERROR_DEFAULT_MENU_FILE, "", "",
       {"Fatal Error.\nkv_quandor_post_popup.men menu file not found in KVII_DEFAULT_MENU_DIR."}},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    // The session, layer and errors are reset, and the menus directory is rewritten, so no case
    // inherits another's menubars, log or files.
    kvui_test_reset_session();
    begin();
    ERROR__reset_for_tests();
    fs::remove_all(dir_.path() / "menus");
    default_menus(c.post);
    ::unsetenv("KVII_QNDR_POPUP_MENU_FILE");
    if (c.named != nullptr)
      ::setenv("KVII_QNDR_POPUP_MENU_FILE", dir_.write("named.men", c.named).c_str(), 1);
    EXPECT_EQ(start(), c.result) << log();
    for (const std::string &line : c.logged)
      EXPECT_TRUE(logged(line)) << line << "\n" << log();
    // Menubar 3 takes the name the loaded file CREATEs. It stays unnamed when no file loads.
    EXPECT_EQ(name_of(MB_OTHER_MENUBAR), c.menubar);
    if (c.result != 0)
      continue;
    EXPECT_EQ(name_of(MB_MAIN_MENUBAR), MB_MAIN_MENUBAR_NAME);
    // Read after the applications' pop-up was hidden: its entries stay shown.
    EXPECT_TRUE(MB_ask_instance_shown(instance(MB_OTHER_MENUBAR, c.button)));
    EXPECT_FALSE(MB_ask_instance_shown(instance(MB_APPLICATION_POPUP, "E_APP")));
  }
}

TEST_F(EarlierStartupTest, TheUserSeesAndClicksTheMainMenubarTheWindowingLayerMadeEntryByEntry) {
  default_menus();
  // An EDIT of the main menubar that adds Tools, with Measure, after File.
  dir_.write("site/startup/tools.men", "VERSION 139\nEDIT KV_GATEWAY_MAIN_MENUBAR\nAFTER E_FILE\n"
                                       "  CASCADE_BUTTON E_TOOLS\n  LABEL &Tools\nEND_OF_AFTER\n"
                                       "MENU E_TOOLS\n  BUTTON E_MEASURE\n  LABEL &Measure\n"
                                       "  ACTIONS e_action\nEND_OF_MENU\n");
  ASSERT_EQ(start(), 0) << log();
  // The entries come only through the earlier table, so the command-model menus are empty.
  EXPECT_TRUE(HL_menu_lines("").empty()) << "no menus of a command model";
  EXPECT_EQ(HL_earlier_menubar_lines(true),
            (std::vector<std::string>{"&File", "  &New", "  ----", "  [ ] &Grid", "&Tools", "  &Measure"}))
      << "no leading, trailing or doubled separators; a menu that shows nothing is left out" << log();
  EXPECT_TRUE(HL_loaded_resource_files().empty()) << "no resource file: the entries go through the table";

  std::string why;
  EXPECT_TRUE(HL_choose_earlier_menubar_entry("File > New", &why)) << why;
  EXPECT_TRUE(HL_choose_earlier_menubar_entry("Tools > Measure", &why)) << why;
  EXPECT_EQ(runs, 2);
  // Grid is the fourth line (File, New, separator, Grid), so index 3 reads it as set.
  EXPECT_TRUE(HL_choose_earlier_menubar_entry("File > Grid", &why)) << why;
  EXPECT_EQ(HL_earlier_menubar_lines()[3], "  [x] Grid");

  int id = 0;
  ASSERT_TRUE(MB_is_defined_button("E_NEW", &id));
  MB_set_user_sensitivity(MB_ask_main_menubar(), id, false);
  EXPECT_EQ(HL_earlier_menubar_lines()[1], "  (New)");
  EXPECT_FALSE(HL_choose_earlier_menubar_entry("File > New", &why));
  EXPECT_EQ(why, "the entry \"New\" is insensitive");
  // A menu title cannot be chosen itself. runs stays 3: New, Measure and Grid each ran once.
  EXPECT_FALSE(HL_choose_earlier_menubar_entry("File", &why));
  EXPECT_EQ(why, "\"File\" opens a menu");
  EXPECT_EQ(runs, 3);
}

} // namespace
