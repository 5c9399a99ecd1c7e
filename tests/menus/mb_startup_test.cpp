// The session's menus as start-up builds them: the start-up directories'
// libraries, the three base menu files with their fallbacks to the default
// menu directory, the start-up menu files, the native menus, and the
// libraries of applications, each step in the system log.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "headless/headless_menubars.h"
#include "menu_fixture.h"
#include <kvui/amx.h>

namespace {

namespace fs = std::filesystem;

constexpr const char *VARIABLES[] = {"KVII_MAIN_MENU_FILE", "KVII_VIEW_POPUP_MENU_FILE",
                                     "KVII_APPL_POPUP_MENU_FILE", "KVII_DEFAULT_MENU_DIR",
                                     "KVII_BASE_DIR", "KVOPEN_CUSTOM_DIRS", "KVUI_TEST_QJSTA"};

constexpr const char *MAIN = "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE Main\nTOP_MENU\n"
                             "  CASCADE_BUTTON S_FILE\n  LABEL &File\nEND_OF_TOP_MENU\n"
                             "MENU S_FILE\n  BUTTON S_NEW\n  LABEL &New\n  ACTIONS s_action\n"
                             "END_OF_MENU\n";
constexpr const char *OTHER_MAIN = "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE Other\n"
                                   "TOP_MENU\n  CASCADE_BUTTON S_OTHER\n  LABEL &Other\n"
                                   "END_OF_TOP_MENU\nMENU S_OTHER\n  BUTTON S_ODD\n  LABEL Odd\n"
                                   "  ACTIONS s_action\nEND_OF_MENU\n";
constexpr const char *VIEW = "VERSION 139\nCREATE KV_GATEWAY_VIEW_POPUP\nTITLE View\nTOP_MENU\n"
                             "  BUTTON S_FIT\n  LABEL &Fit\n  ACTIONS s_action\nEND_OF_TOP_MENU\n";
constexpr const char *APPLICATIONS = "VERSION 139\nCREATE KV_APPLICATION_POPUP\nTITLE Apps\n"
                                     "TOP_MENU\n  BUTTON S_APP\n  LABEL App\n  ACTIONS s_action\n"
                                     "END_OF_TOP_MENU\n";
constexpr const char *BROKEN = "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTOP_MENU\n  NONSENSE\n";

class StartupTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    for (const char *variable : VARIABLES)
      ::unsetenv(variable);
    // The table is static, so it stays at one address for every test; each run of s_action is
    // counted in action_.
    static const MB_action_t actions[] = {{"s_action", counted, &action_, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 1);
    // action_ is static and shared by every test of the fixture, so it is reset here to make each
    // test's counts start from zero.
    action_ = counted_action_s{};
    menus_ = dir_ / "menus";
    site_ = dir_ / "site";
    // site/startup is created even when a test writes nothing into it, so start-up always finds
    // the start-up directory under the custom directory.
    fs::create_directories(menus_);
    fs::create_directories(site_ / "startup");
  }
  void TearDown() override {
    for (const char *variable : VARIABLES)
      ::unsetenv(variable);
    MenuTest::TearDown();
  }
  // The three default files in the default menu directory.
  void default_menus(const char *main = MAIN) {
    // The three files take the default names that start-up looks for in KVII_DEFAULT_MENU_DIR;
    // KVOPEN_CUSTOM_DIRS points at site, whose startup folder holds the start-up files.
    write("menus/kv_main.men", main);
    write("menus/kv_view_popup.men", VIEW);
    write("menus/kv_application_popup.men", APPLICATIONS);
    ::setenv("KVII_DEFAULT_MENU_DIR", menus_.c_str(), 1);
    ::setenv("KVOPEN_CUSTOM_DIRS", site_.c_str(), 1);
  }
  // The error code start-up raised, 0 when it returned the main menubar.
  int start() {
    // An exception is turned into its code; a null return without an exception gives -1, so a test
    // can tell the two apart from success.
    try {
      return MB_startup() != nullptr ? 0 : -1;
    } catch (const ERROR_exception_s &error) {
      return error.code();
    }
  }

  fs::path menus_;
  fs::path site_;
  static inline counted_action_s action_;
};

TEST_F(StartupTest, TheBaseMenusAndTheStartupFilesBecomeTheNativeMenus) {
  default_menus();
  // The start-up files are named a_, b_ and c_; the expected tree shows both a's Tools and c's
  // Open even though b fails between them.
  write("site/startup/a_tools.men", "VERSION 139\nEDIT KV_GATEWAY_MAIN_MENUBAR\nAFTER S_FILE\n"
                                    "  CASCADE_BUTTON S_TOOLS\n  LABEL &Tools\nEND_OF_AFTER\n"
                                    "MENU S_TOOLS\n  BUTTON S_MEASURE\n  LABEL &Measure\n"
                                    "  ACTIONS s_action\nEND_OF_MENU\n");
  // The edit names a menubar that does not exist, so this file fails to load.
  write("site/startup/b_broken.men", "VERSION 139\nEDIT NO_SUCH_MENUBAR\n");
  write("site/startup/c_more.men", "VERSION 139\nEDIT KV_GATEWAY_MAIN_MENUBAR\nAFTER S_NEW\n"
                                   "  BUTTON S_OPEN\n  LABEL &Open\n  ACTIONS s_action\nEND_OF_AFTER\n");
  ASSERT_EQ(start(), 0) << log();
  EXPECT_EQ(MB_ask_main_menubar(), MB_ask_menubar_by_id(MB_MAIN_MENUBAR));
  EXPECT_EQ(HL_menu_lines(""),
            (std::vector<std::string>{"File", "  New", "  Open", "Tools", "  Measure"}))
      << "a failing start-up file does not stop the next";
  EXPECT_EQ(HL_menu_lines(kvui::menus::VIEW_POPUP_LIST_NAME), std::vector<std::string>{"Fit"});
  for (const char *line :
       {"MB_LOADED_MENU_FILE Successfully loaded menu file: ", "kv_view_popup.men",
        "kv_application_popup.men", "MB_LOADED_MENU_FILE Loaded startup menu file: ",
        "MB_MENU_FILE_LOAD_FAILED Startup menu file load failed for: ", "b_broken.men"})
    EXPECT_TRUE(logged(line)) << line;
  // Five loads are expected: the three base files plus the two start-up files that succeed
  // (a_tools and c_more); b_broken is logged as a failure instead.
  EXPECT_EQ(logged_times("MB_LOADED_MENU_FILE"), 5) << log();

  // The applications' pop-up: hidden, its buttons with commands but no items.
  MB_menubar_data_s *applications = MB_ask_menubar_by_id(MB_APPLICATION_POPUP);
  ASSERT_NE(applications, nullptr);
  // The applications' pop-up is built but not shown and has no native item, while its button's
  // action can still be found by name.
  EXPECT_FALSE(MB_ask_instance_shown(applications->first));
  EXPECT_EQ(applications->first->native_item, nullptr);
  EXPECT_NE(MB_ask_action_by_name("S_APP", 'b'), nullptr);
  EXPECT_EQ(AMX__find_action_list("popup", -1), nullptr) << "its list went at once";
}

TEST_F(StartupTest, ABaseMenuFileFallsBackToTheDefaultOrEndsTheSession) {
  struct case_s {
    const char *what;
    // When both named and name_default are set, name_default wins because its setenv runs later.
    const char *named;  // the variable's file, written when set
    bool name_default;  // the variable names the default file itself
    const char *main;   // the default file, null for none
    int result;
    std::vector<std::string> logged;
  };
  const case_s cases[] = {
      {"a broken named file, a good default", BROKEN, false, MAIN, 0,
       {"MB_MENU_FILE_LOAD_FAILED Menu file load failed for: ", "named.men",
        "Attempting to load default file, kv_main.men, from KVII_DEFAULT_MENU_DIR.",
        "MB_LOADED_MENU_FILE Successfully loaded menu file: "}},
      {"a good named file", OTHER_MAIN, false, MAIN, 0,
       {"MB_LOADED_MENU_FILE Using KVII_MAIN_MENU_FILE setting, successfully loaded menu file: "}},
      {"the named file is the broken default", nullptr, true, BROKEN, MB_ERROR_DEFAULT_MENU_FILE,
       {"Fatal Error.\nCould not load default menu file, kv_main.men, from KVII_DEFAULT_MENU_DIR.",
        "MB_MENU_FILE_LOAD_FAILED Menu file load failed for: "}},
      {"no default file", nullptr, false, nullptr, MB_ERROR_DEFAULT_MENU_FILE,
       {"Required menu file was not specified by the KVII_MAIN_MENU_FILE environment variable.",
        "Fatal Error.\nkv_main.men menu file not found in KVII_DEFAULT_MENU_DIR."}},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh session and sets up the module, the actions and the error
    // state again, so nothing from the case before is carried over.
    kvui_test_reset_session();
    MB_init_module();
    static const MB_action_t actions[] = {{"s_action", counted, &action_, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 1);
    ERROR__reset_for_tests();
    // The menus directory is rebuilt so a file removed or written by an earlier case does not
    // remain.
    fs::remove_all(menus_);
    fs::create_directories(menus_);
    // MAIN is written even for the no-default case, and the next step removes kv_main.men; this
    // leaves the two pop-up files but no main default.
    default_menus(c.main != nullptr ? c.main : MAIN);
    if (c.main == nullptr)
      fs::remove(menus_ / "kv_main.men");
    ::unsetenv("KVII_MAIN_MENU_FILE");
    if (c.named != nullptr)
      ::setenv("KVII_MAIN_MENU_FILE", write("named.men", c.named).c_str(), 1);
    if (c.name_default)
      ::setenv("KVII_MAIN_MENU_FILE", (menus_ / "kv_main.men").c_str(), 1);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(start(), c.result) << log();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    for (const std::string &line : c.logged)
      EXPECT_TRUE(logged(line)) << line << "\n" << log();
    if (c.name_default) {
      // find and rfind give the same offset only when the text occurs at most once; a second
      // "Fatal Error." would make rfind return a later offset.
      EXPECT_EQ(printed.find("Fatal Error."), printed.rfind("Fatal Error.")) << "printed once";
    }
  }
}

TEST_F(StartupTest, StartupLibrariesRunTheirEntryFromAbsoluteDirectoriesOnly) {
  default_menus();
  fs::copy_file(KVUI_TEST_MENU_LIBRARY, site_ / "startup" / "site_buttons.so");
  // junk.so has the library extension but is not a library, so its failure is expected in both the
  // KVOPEN and the MB log lines.
  write("site/startup/junk.so", "not a library");
  // A relative custom directory would run whatever the current directory holds.
  ::setenv("KVOPEN_CUSTOM_DIRS", ("relative/site:" + site_.string()).c_str(), 1);
  // The relative directory is created so it really exists; the expected log line then shows it was
  // passed over for being relative, not for being absent.
  fs::create_directories("relative/site/startup");
  const int result = start();
  // It is removed before the assertions, because a failing ASSERT returns at once and would leave
  // the directory behind.
  fs::remove_all("relative");
  ASSERT_EQ(result, 0) << log();
  // The test library sets KVUI_TEST_QJSTA when its entry runs, so a set variable shows that the
  // copied library's entry ran.
  const char *ran = std::getenv("KVUI_TEST_QJSTA");
  ASSERT_NE(ran, nullptr) << log();
  EXPECT_TRUE(logged("KVOPEN_LOADED_LIBRARY Loaded library: " + (site_ / "startup" / "site_buttons.so").string()));
  EXPECT_TRUE(logged("KVOPEN_LIBRARY_LOAD_FAILED Library load failed: " + (site_ / "startup" / "junk.so").string()));
  EXPECT_TRUE(logged("MB_LIBRARY_LOAD_FAILED Load failed for library: " + (site_ / "startup" / "junk.so").string()));
  EXPECT_TRUE(logged("Start-up directory relative/site/startup passed over: it is not an absolute path"))
      << log();
}

TEST_F(StartupTest, AnApplicationsLibraryIsFoundByItsPlainNameInItsDirectory) {
  fs::create_directories(dir_ / "base" / "measure");
  // The library file is measure_ui.so under base/measure, and every case asks for it for the
  // application "Measure".
  fs::copy_file(KVUI_TEST_MENU_LIBRARY, dir_ / "base" / "measure" / "measure_ui.so");
  const struct {
    const char *what;
    const char *base;
    const char *library;
    int result;
    const char *logged;
  } cases[] = {
      {"without the extension", "base", "measure_ui", 0, "MB_LOADED_LIBRARY Successfully loaded library: "},
      {"with the extension", "base", "measure_ui.so", 0, "MB_LOADED_LIBRARY Successfully loaded library: "},
      {"not there", "base", "nothing", MB_ERROR_APPLICATION_LIBRARY,
       "MB_LIBRARY_LOAD_FAILED Could not find library: nothing"},
      {"with a directory", "base", "../measure/measure_ui", MB_ERROR_APPLICATION_LIBRARY,
       "MB_LIBRARY_LOAD_FAILED Could not find library: ../measure/measure_ui"},
      {"a relative base directory", nullptr, "measure_ui", MB_ERROR_APPLICATION_LIBRARY,
       "KVII_BASE_DIR=relative-base is not used: it is not an absolute directory"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ::setenv("KVII_BASE_DIR", c.base != nullptr ? (dir_ / c.base).c_str() : "relative-base", 1);
    ::unsetenv("KVUI_TEST_QJSTA");
    EXPECT_EQ(MB_load_application_library("Measure", c.library), c.result);
    EXPECT_TRUE(logged(c.logged)) << log();
    // The library's entry must run exactly when the load returns 0.
    EXPECT_EQ(std::getenv("KVUI_TEST_QJSTA") != nullptr, c.result == 0);
  }
}

} // namespace
