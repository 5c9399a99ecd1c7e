// The macro module's start-up as a session meets it: the site's defaults
// and the environment read once, the user-entry buttons greyed out, the
// "Playback Resize" setting brought from the registry onto its toggle, and
// the macro's view of open dialogs started empty.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "basesvc/registry/reg.h"
#include "basesvc/session/sys.h"
#include "session_reset.h"
#include "sitedefaults/cd.h"
#include "test_process.h"
#include "tests/macro/macro_fixture.h"
#include "tests/toolkit/mt_item_access_fixture.h"
#include <kvui/dialog_runner.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_dialogs.h>
#include <kvui/macro_settings.h>
#include <kvui/mb.h>
#include <kvui/ui_states.h>

namespace {

// The registry key under which the "Playback Resize" value is read and stored.
constexpr const char *MACRO_KEY = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Macro\\";
constexpr const char *RESIZE_VALUE = "Playback Resize";
// Main-menubar button identities: the resize toggle and the two user-entry buttons whose
// sensitivity the tests check.
constexpr int RESIZE_TOGGLE = 13316;
constexpr int USER_ENTRY = 13317;
constexpr int USER_ENTRY_INS = 13318;

using MacroStartup = MacroTest;

// Asks the main menubar whether a button is sensitive and fails the test if the query does not
// return OK; in that case it returns false.
bool sensitive(int button) {
  bool on = false;
  EXPECT_EQ(MB_ask_sensitivity(MB_ask_main_menubar(), button, &on), MB_RESULT_OK);
  return on;
}

TEST_F(MacroStartup, SiteDefaultsAndTheEnvironmentAreReadOnce) {
  // The rows show how values are read. A missing, non-numeric or negative pause gives 0 with a
  // failure note. A show value of "0" or "2" turns verbose off without a note, while a missing one
  // or "yes" leaves it on with a note. Only "on" exactly keeps translations; "ON" and "on " do
  // not.
  const struct {
    const char *name;
    const char *pause;       // KV_macroPauseLength; null: not set
    const char *show;        // KV_macroUserEntryShowInstPrompt
    const char *keep;        // MACRO_KEEP_TRANS; null: not set
    int pause_length;
    bool pause_noted;        // "Customer Defaults for ... failed." in the log
    bool verbose;
    bool show_noted;
    bool keep_translated;
  } cases[] = {
      {"nothing set", nullptr, nullptr, nullptr, 0, true, true, true, false},
      {"all set", "12", "0", "on", 12, false, false, false, true},
      {"instructions asked for", "3", "1", "", 3, false, true, false, false},
      {"values that are no numbers", "soon", "yes", "ON", 0, true, true, true, false},
      {"a pause shorter than nothing", "-5", "2", "on ", 0, true, false, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The reset makes MACRO_initialize read again in every case. Without it, the read-once rule
    // would keep the first case's values.
    kvui_test_reset_session();
    const auto set = [](const char *name, const char *value) {
      if (value != nullptr)
        CD_set_default(name, value);
      else
        CD_clear_default(name);
    };
    set("KV_macroPauseLength", c.pause);
    set("KV_macroUserEntryShowInstPrompt", c.show);
    if (c.keep != nullptr)
      setenv("MACRO_KEEP_TRANS", c.keep, 1);
    else
      unsetenv("MACRO_KEEP_TRANS");
    // Counts are taken before initializing, so the differences below count only this case's notes.
    // The second MACRO_initialize must add none.
    const int pause_notes = logged_times("Customer Defaults for KV_macroPauseLength failed.");
    const int show_notes =
        logged_times("Customer Defaults for KV_macroUserEntryShowInstPrompt failed.");
    MACRO_initialize();
    MACRO_initialize(); // a second start reads nothing again
    EXPECT_EQ(logged_times("Customer Defaults for KV_macroPauseLength failed.") - pause_notes,
              c.pause_noted ? 1 : 0);
    EXPECT_EQ(logged_times("Customer Defaults for KV_macroUserEntryShowInstPrompt failed.") -
                  show_notes,
              c.show_noted ? 1 : 0);
    EXPECT_EQ(MACRO_ask_pause_length(), c.pause_length);
    EXPECT_EQ(MACRO_ask_verbose_user_entry(), c.verbose);
    EXPECT_EQ(MACRO_is_save_translated(), c.keep_translated);
  }
}

TEST_F(MacroStartup, PlaybackResizeComesFromTheRegistryOntoItsToggle) {
  // A stored number decides the setting even over display debug. With no value, display debug
  // decides. A string value counts as off and is logged as not a whole number.
  const struct {
    const char *name;
    const char *stored;   // null: no value; "text": a value of another kind
    bool display_debug;
    bool on;
  } cases[] = {
      {"stored on", "1", false, true},
      {"stored off, display debug on", "0", true, false},
      {"no value", nullptr, false, false},
      {"no value, display debug on", nullptr, true, true},
      {"a value that is no number", "text", false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    kvui_test_reset_session();
    REG_delete_value(MACRO_KEY, RESIZE_VALUE);
    // The "text" row stores a string instead of an int, so the value has the wrong kind.
    if (c.stored != nullptr && std::string(c.stored) == "text")
      REG_store_string(MACRO_KEY, RESIZE_VALUE, "yes");
    else if (c.stored != nullptr)
      REG_store_int(MACRO_KEY, RESIZE_VALUE, std::atoi(c.stored));
    if (c.display_debug)
      setenv(KVUI_DISPLAY_DEBUG_VARIABLE, "1", 1);
    else
      unsetenv(KVUI_DISPLAY_DEBUG_VARIABLE);
    // Initializing logs the resulting flag; the check below expects exactly one more such line.
    const std::string flag = std::string("Macros resize flag is ") + (c.on ? "ON" : "OFF");
    const int logged_before = logged_times(flag);
    UI_MACRO_register_buttons();
    MACRO_initialize();
    EXPECT_EQ(logged_times(flag), logged_before + 1) << flag;
    EXPECT_EQ(DSS_MACRO_ask_resize_cls(), c.on);
    // The toggle starts opposite to the expected state, so a query that wrote nothing would fail
    // the check.
    bool toggle = !c.on;
    EXPECT_EQ(MB_main_ask_toggle_state(RESIZE_TOGGLE, &toggle), MB_RESULT_OK);
    EXPECT_EQ(toggle, c.on) << "the menubar toggle shows the setting";
    if (c.stored != nullptr && std::string(c.stored) == "text") {
      EXPECT_TRUE(logged("The registry value \"Playback Resize\" is not a whole number")) << log();
    }
  }
}

TEST_F(MacroStartup, TheUserEntryButtonsStartGreyedOut) {
  // Registering the buttons leaves them sensitive. MACRO_initialize then greys out only the two
  // user-entry buttons, and 13313 stays sensitive.
  UI_MACRO_register_buttons();
  ASSERT_TRUE(sensitive(USER_ENTRY));
  ASSERT_TRUE(sensitive(USER_ENTRY_INS));
  MACRO_initialize();
  EXPECT_FALSE(sensitive(USER_ENTRY));
  EXPECT_FALSE(sensitive(USER_ENTRY_INS));
  EXPECT_TRUE(sensitive(13313)) << "recording stays available";
}

// The setting is stored again when the session ends. The session ends in a
// new process that runs this case again (the system log's writer thread
// runs in this one), and writes the registry file named by this process,
// which this case reads.
TEST_F(MacroStartup, TheResizeSettingIsStoredWhenTheSessionEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The file name carries test_process_id(), so the process running the body and this one use the
  // same registry file.
  const std::string registry =
      (std::filesystem::temp_directory_path() / ("kvui-test-registry-of-" + std::to_string(test_process_id()))).string();
  setenv("KVUI_REGISTRY", registry.c_str(), 1);
  REG__reload_for_tests();
  // Storing 0 first means a 1 read back afterwards can only have been written when the session
  // ended.
  REG_store_int(MACRO_KEY, RESIZE_VALUE, 0);
  EXPECT_EXIT(
      {
        MACRO_initialize();
        DSS_MACRO_set_resize_cls(true);
        SYS_quit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // Reloading reads what the ended session wrote to the file.
  REG__reload_for_tests();
  int stored = -1;
  EXPECT_EQ(REG_ask_int(MACRO_KEY, RESIZE_VALUE, -1, &stored), REG_OK);
  EXPECT_EQ(stored, 1);
  // Removes the file this case named so it is not left in the temporary directory.
  std::remove(registry.c_str());
}

using MacroStartupDialogs = RuntimeTest;

TEST_F(MacroStartupDialogs, TheMacrosViewOfOpenDialogsStartsEmpty) {
  // Runs a dialog with a single action button. Inside its callback the macro sees an open dialog,
  // and MACRO_initialize empties that view.
  std::vector<MT_item_s> items{mt_item(MT_ACTION_BUTTON, "Go")};
  run(items, {[](DLG_cb_data_s *) {
        ASSERT_TRUE(MACRO_is_dialog_open());
        MACRO_initialize();
        EXPECT_FALSE(MACRO_is_dialog_open());
      }});
}

} // namespace
