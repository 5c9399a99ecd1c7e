// A pressed toolbar button runs the file its ACTION text names, found in
// the directories its toolbar came from and run by its absolute path; a
// switch button shows and hides other toolbars.
#include <kvui/amx.h>
#include <kvui/mb.h>
#include <kvui/tbr.h>

#include <cstdlib>
#include <string>

#include "headless/headless.h"
#include "headless/headless_commands.h"
#include "main_menubar_toggles.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

// Tests that pressing a toolbar button loaded from a file in a temporary directory either runs the
// file its ACTION names, seen in the session log, or prints a message, and that a switch button
// shows and hides other toolbars or flips a menu toggle. The fixture's press collects what the
// headless layer prints and what goes to stderr while one command runs, and its toolbar and button
// helpers build the file text. One test sets KVOPEN_CUSTOM_DIRS, which TearDown clears again.
class ToolbarActionsTest : public SessionTest {
protected:
  void TearDown() override {
    // Cleared before the base TearDown, which gtest runs even after a failed ASSERT, so the
    // directory set by the application toolbar test cannot reach later tests.
    unsetenv("KVOPEN_CUSTOM_DIRS");
    SessionTest::TearDown();
  }
  // Presses a button; what the screen said meanwhile.
  static std::string press(const char *name) {
    std::string said;
    // Each headless output line is kept with a newline, and stderr is captured too, so a message
    // is found whichever way it is reported.
    HL_set_output([&said](const std::string &line) { said += line + "\n"; });
    testing::internal::CaptureStderr();
    const bool pressed = HL_activate_command(name);
    said += testing::internal::GetCapturedStderr();
    // The output hook captures the local string by reference, so it is removed before press
    // returns and the string goes out of scope.
    HL_set_output(nullptr);
    // EXPECT rather than ASSERT, because a static helper that returns a value cannot use ASSERT;
    // the failure still names the button.
    EXPECT_TRUE(pressed) << name;
    return said;
  }
  static std::string toolbar(const std::string &buttons) { return "TITLE Actions\nVERSION 160\n" + buttons; }
  static std::string button(const std::string &name, const std::string &action) {
    // The label repeats the name, so the button is pressed later by the same text its case names.
    return "BUTTON " + name + "\nLABEL " + name + "\nACTION " + action + "\n";
  }
  temp_dir dir_;
};

TEST_F(ToolbarActionsTest, AnActionTextIsResolvedByItsExtensionAndDirectoryPart) {
  const std::string tools = (dir_.path() / "tools").string();
  const std::string macro = dir_.write("tools/run.macro", "").string();
  const std::string tool = dir_.write("tools/tool.utd", "").string();
  const std::string journal = dir_.write("tools/sub/deep.vb", "").string();
  // A case with a non-empty runs expects the log line "USER_COMMAND Running" followed by runs;
  // otherwise, says must appear in the collected output.
  const struct {
    const char *button;
    std::string action;
    std::string runs;  // the file run, or
    std::string says;  // the message shown instead
  } cases[] = {
      {"A_ABSOLUTE", macro, "Macros: " + macro, ""},
      {"A_MISSING", tools + "/gone.macro", "", "Specified Action for this button could not be found"},
      {"A_UNKNOWN", "thing.zzz", "", "Unknown action type thing.zzz."},
      {"A_UNKNOWN_DIR", tools + "/thing.zzz", "", "Unknown action type " + tools + "/thing.zzz."},
      {"A_TRIES_EXTENSIONS", tools + "/run", "Macros: " + macro, ""},
      {"A_NO_SUPPORTED", tools + "/none", "", "Could not find file " + tools + "/none with supported action type."},
      {"A_BARE", "tool", "User Tools: " + tool, ""},
      {"A_RELATIVE", "sub/deep.vb", "Journal File: " + journal, ""},
      {"A_NOT_FOUND", "nothere", "", "Could not find file nothere in any of the appropriate directories."},
  };
  // All cases are buttons of one toolbar, saved in tools/, so bare names such as "tool" and
  // relative paths such as "sub/deep.vb" are searched under the toolbar's own directory.
  std::string buttons;
  for (const auto &c : cases)
    buttons += button(c.button, c.action);
  const std::string file = dir_.write("tools/actions.tbr", toolbar(buttons)).string();
  ASSERT_NE(TBR__load_toolbar_from_path(file.c_str(), true, TBR__LOAD_MANUAL), nullptr);

  // For example, A_TRIES_EXTENSIONS names tools/run without an extension and is resolved to
  // run.macro, so it runs as "Macros: …/run.macro".
  for (const auto &c : cases) {
    const std::string said = press(c.button);
    if (!c.runs.empty())
      EXPECT_TRUE(logged("USER_COMMAND Running " + c.runs)) << c.button << "\n" << log();
    else
      EXPECT_NE(said.find(c.says), std::string::npos) << c.button << "\n" << said;
  }
  // Found once, the file is run again without another search.
  press("A_BARE");
  EXPECT_EQ(logged_times("USER_COMMAND Running User Tools: " + tool), 2);
  // Two runs but only one search trace in the log: the second press used the path found by the
  // first.
  EXPECT_EQ(logged_times("$$TBR::ACTION: tool runs"), 1);
}

TEST_F(ToolbarActionsTest, AnApplicationToolbarsMacroIsFoundInTheApplicationDirectories) {
  const std::string site = (dir_.path() / "site").string();
  // The site directory is given through the environment, and the application toolbar and its macro
  // are looked up in its application subdirectory.
  setenv("KVOPEN_CUSTOM_DIRS", site.c_str(), 1);
  // The upper-case .MACRO extension is still run as a macro.
  const std::string macro = dir_.write("site/application/play.MACRO", "").string();
  dir_.write("site/application/app.tbr", toolbar(button("APP_PLAY", "play.MACRO")));
  ASSERT_NE(TBR_load_application_toolbar("app.tbr", true), nullptr);
  ASSERT_TRUE(HL_activate_command("APP_PLAY"));
  EXPECT_TRUE(logged("USER_COMMAND Running Macros: " + macro)) << log();
}

TEST_F(ToolbarActionsTest, ASwitchHidesItsOffToolbarsAndShowsItsOnOnesByWholeFileName) {
  auto load = [&](const std::string &name, const std::string &text) {
    return TBR__load_toolbar_from_path(dir_.write(name, text).c_str(), true, TBR__LOAD_MANUAL);
  };
  // ba.tbr exists only to show that ON a matches the file a.tbr as a whole name, not any name that
  // ends in "a".
  TBR__toolbar_s *a = load("a.tbr", toolbar("BUTTON B_A\nLABEL A\n"));
  TBR__toolbar_s *b = load("b.tbr", toolbar("BUTTON B_B\nLABEL B\n"));
  TBR__toolbar_s *ba = load("ba.tbr", toolbar("BUTTON B_BA\nLABEL BA\n"));
  ASSERT_NE(load("switch.tbr", toolbar("BUTTON SWITCH\nLABEL Switch\nON a\nOFF b\n")), nullptr);
  ASSERT_TRUE(a && b && ba);
  // Start state: a and ba are hidden and b is shown, so each press shows a visible change.
  TBR_set_toolbar_vis(a, false);
  TBR_set_toolbar_vis(ba, false);

  ASSERT_TRUE(HL_activate_command("SWITCH")); // on
  EXPECT_TRUE(TBR_ask_toolbar_vis(a));
  EXPECT_FALSE(TBR_ask_toolbar_vis(b));
  EXPECT_FALSE(TBR_ask_toolbar_vis(ba)) << "\"a\" names a.tbr only";

  ASSERT_TRUE(HL_activate_command("SWITCH")); // off
  EXPECT_FALSE(TBR_ask_toolbar_vis(a));
  EXPECT_TRUE(TBR_ask_toolbar_vis(b));
  EXPECT_FALSE(TBR_ask_toolbar_vis(ba));
}

// A switch whose ON names a registered navigator toggle sets that menu toggle to the switch's
// state instead of showing a toolbar.
TEST_F(ToolbarActionsTest, ASwitchPressesANavigatorsMenuToggleOnlyWhenItsStateDiffers) {
  constexpr int NAVIGATOR_TOGGLE = 4001;
  make_main_menubar_toggles({NAVIGATOR_TOGGLE});
  const std::string navigator = "TEST_TOGGLE_" + std::to_string(NAVIGATOR_TOGGLE);
  // Registering the name is what makes the switch treat it as a menu toggle rather than as a
  // toolbar file name.
  TBR__add_toggle_nav_menu_name(navigator.c_str());
  auto navigator_on = [&navigator] {
    bool on = false;
    EXPECT_TRUE(MB_ask_toggle_state_by_name(navigator.c_str(), &on));
    return on;
  };
  bool state = true;
  EXPECT_FALSE(MB_ask_toggle_state_by_name("NO_SUCH_BUTTON", &state)) << "no such button";
  EXPECT_FALSE(navigator_on());
  const std::string file = dir_.write("nav.tbr", toolbar("BUTTON NAV_SWITCH\nLABEL Panes\nON " + navigator + "\n")).string();
  ASSERT_NE(TBR__load_toolbar_from_path(file.c_str(), true, TBR__LOAD_MANUAL), nullptr);

  press("NAV_SWITCH"); // on
  EXPECT_TRUE(navigator_on());
  press("NAV_SWITCH"); // off
  EXPECT_FALSE(navigator_on());
  // Already as asked: the menu's toggle is not pressed again.
  MB_main_set_toggle_state(NAVIGATOR_TOGGLE, true);
  // After two presses the switch is off again, so this press asks for on while the toggle is
  // already on; pressing the toggle would turn it off, so staying true shows the press was
  // skipped.
  press("NAV_SWITCH"); // on
  EXPECT_TRUE(navigator_on());
}

} // namespace
