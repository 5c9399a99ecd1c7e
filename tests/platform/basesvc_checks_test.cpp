/*
 * Tests the error module's checking level, which is read once from KVUI_CHECKING_LEVEL unless a
 * level is set first, along with the reports of failed checks and internal errors with their file
 * and line, the debug tokens taken from KVUI_DEBUG_TOKENS and from the program, and environment
 * lookups. Each case sets variables through ScopedEnv and then resets the module with
 * ERROR__reset_for_tests or DEBUG__reset_for_tests, so the next question reads the environment
 * again; without the reset, a cached answer would be returned.
 */
#include <climits>

#include "basesvc/registry/env.h"
#include "basesvc_fixture.h"

using ChecksTest = BasesvcTest;

TEST_F(ChecksTest, CheckingLevelComesFromTheEnvironment) {
  struct Case {
    const char *value; // null: unset
    int level;
    const char *logged; // null: nothing logged
  };
  // Blanks around the digits and a leading plus are accepted, so " 3\n" gives 3; trailing text, a
  // fraction or a lone minus is not a number, while a negative value or one beyond int is out of
  // range, and each of these logs one line and leaves level 0.
  const Case cases[] = {
      {nullptr, 0, nullptr},
      {"", 0, nullptr},
      {"0", 0, nullptr},
      {"1", 1, nullptr},
      {"2", 2, nullptr},
      {" 3\n", 3, nullptr},
      {"+4", 4, nullptr},
      {"abc", 0, "KVUI_CHECKING_LEVEL value \"abc\" is not a number; checking level 0 is used"},
      {"2x", 0, "KVUI_CHECKING_LEVEL value \"2x\" is not a number"},
      {"1.5", 0, "KVUI_CHECKING_LEVEL value \"1.5\" is not a number"},
      {"-", 0, "KVUI_CHECKING_LEVEL value \"-\" is not a number"},
      {"-1", 0, "KVUI_CHECKING_LEVEL value \"-1\" is out of range"},
      {"99999999999", 0, "KVUI_CHECKING_LEVEL value \"99999999999\" is out of range"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    // A null value leaves the variable unset for this case.
    ScopedEnv env("KVUI_CHECKING_LEVEL", c.value);
    ERROR__reset_for_tests();
    EXPECT_EQ(ERROR_ask_checking_level(), c.level);
    // The second question must neither log again nor reread the variable.
    EXPECT_EQ(ERROR_ask_checking_level(), c.level); // read once: reported once
    std::string text = ERROR_take_captured_log();
    if (c.logged) {
      EXPECT_NE(text.find(c.logged), std::string::npos) << text;
      // The only newline is the last character, so the report is a single line.
      EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
    } else {
      EXPECT_EQ(text, "");
    }
  }
}

TEST_F(ChecksTest, LevelIsReadOnceAndCanBeSetAtRunTime) {
  ScopedEnv env("KVUI_CHECKING_LEVEL", "2");
  ERROR__reset_for_tests();
  EXPECT_EQ(ERROR_ask_checking_level(), 2);
  // Changing the variable after the first read changes nothing until a reset; a level set at run
  // time overrides the cached value, and the reset then reads "1".
  setenv("KVUI_CHECKING_LEVEL", "1", 1);
  EXPECT_EQ(ERROR_ask_checking_level(), 2);
  ERROR_set_checking_level(0);
  EXPECT_EQ(ERROR_ask_checking_level(), 0);
  ERROR__reset_for_tests();
  EXPECT_EQ(ERROR_ask_checking_level(), 1);
}

// A level set before the first question is the answer: the environment is
// not read (nor its bad value reported), and any level set reads back.
TEST_F(ChecksTest, LevelSetFirstIsAnsweredWithoutTheEnvironment) {
  ScopedEnv env("KVUI_CHECKING_LEVEL", "abc");
  ERROR__reset_for_tests();
  // INT_MIN is checked only for its sign, not read back exactly.
  for (int level : {3, 0, -1, INT_MIN}) {
    SCOPED_TRACE(level);
    ERROR_set_checking_level(level);
    EXPECT_EQ(ERROR_ask_checking_level() > 0, level > 0);
    if (level != INT_MIN) {
      EXPECT_EQ(ERROR_ask_checking_level(), level);
    }
  }
  EXPECT_EQ(ERROR_take_captured_log(), "");
}

// At level 0 a failed check returns false and logs nothing; at level 1 it logs the text, the
// expression and the caller's file and line.
TEST_F(ChecksTest, FailedCheckIsReportedOnlyAboveLevelZero) {
  ERROR_set_checking_level(0);
  EXPECT_FALSE(ERROR_check(false, "ui_area != SM_null_area_id"));
  EXPECT_EQ(log(), "");

  ERROR_set_checking_level(1);
  EXPECT_TRUE(ERROR_check(true, "never reported"));
  EXPECT_EQ(log(), "");
  // __LINE__ + 1 is the line of the ERROR_check call below, so the report names the caller's
  // place, not the module's.
  int line = __LINE__ + 1;
  EXPECT_FALSE(ERROR_check(false, "ui_area != SM_null_area_id"));
  EXPECT_EQ(log(), std::string(ERROR_assertion_failed_text) + "ui_area != SM_null_area_id (" +
                       __FILE__ + ":" + std::to_string(line) + ")\n");
}

// Both reports are logged even at level 0; ERROR_assertion_failed takes its place as arguments,
// while ERROR_internal names its caller's line.
TEST_F(ChecksTest, ReportsNameTheirPlace) {
  ERROR_set_checking_level(0);
  ERROR_assertion_failed("uicom.cpp", 12, "attr_area != SM_null_area_id");
  int line = __LINE__ + 1;
  ERROR_internal("KVUI_REG_register() has never been called");
  EXPECT_EQ(log(), std::string(ERROR_assertion_failed_text) +
                       "attr_area != SM_null_area_id (uicom.cpp:12)\n" +
                       ERROR_internal_error_text +
                       "KVUI_REG_register() has never been called (" + __FILE__ + ":" +
                       std::to_string(line) + ")\n");
}

TEST_F(ChecksTest, DebugTokensComeFromTheEnvironmentAndTheProgram) {
  // Tokens are split at commas with blanks trimmed and empty ones skipped; matching is
  // case-sensitive, so "mt_steps__debug" is off, and an empty or null name is never set.
  ScopedEnv env("KVUI_DEBUG_TOKENS", "evt_procs, tile_manager,,MT_STEPS__debug ");
  DEBUG__reset_for_tests();
  EXPECT_TRUE(RDEBUG_ask_flag("evt_procs", RDEBUG_FLAG_ON));
  EXPECT_TRUE(RDEBUG_ask_flag("tile_manager", RDEBUG_FLAG_ON));
  EXPECT_TRUE(RDEBUG_ask_flag("MT_STEPS__debug", RDEBUG_FLAG_ON));
  EXPECT_FALSE(RDEBUG_ask_flag("mt_steps__debug", RDEBUG_FLAG_ON));
  EXPECT_FALSE(RDEBUG_ask_flag("tile_info", RDEBUG_FLAG_ON));
  EXPECT_FALSE(RDEBUG_ask_flag("", RDEBUG_FLAG_ON));
  EXPECT_FALSE(RDEBUG_ask_flag(nullptr, RDEBUG_FLAG_ON));

  // Program changes override the environment until the next reset, which drops them and reads the
  // variable again.
  DEBUG_set_enabled("tile_info", true);
  DEBUG_set_enabled("evt_procs", false);
  EXPECT_TRUE(RDEBUG_ask_flag("tile_info", RDEBUG_FLAG_ON));
  EXPECT_FALSE(RDEBUG_ask_flag("evt_procs", RDEBUG_FLAG_ON));
  // A token has no flag but its on switch.
  EXPECT_EQ(RDEBUG_ask_flag("tile_info", 2), 0);

  DEBUG__reset_for_tests();
  EXPECT_TRUE(RDEBUG_ask_flag("evt_procs", RDEBUG_FLAG_ON));
  EXPECT_FALSE(RDEBUG_ask_flag("tile_info", RDEBUG_FLAG_ON));
}

TEST_F(ChecksTest, EnvironmentVariables) {
  // An empty value counts as set and reads back as ""; an unset one reads as null, and so does a
  // null name.
  ScopedEnv set("KVII_DISPLAY_DEBUG", "1");
  ScopedEnv empty("DIALOG_TIMING", "");
  ScopedEnv unset("KVII_NO_QUICK_ACCESS_MENUS", nullptr);
  EXPECT_STREQ(ENV_translate_variable("KVII_DISPLAY_DEBUG"), "1");
  EXPECT_TRUE(ENV_is_set("DIALOG_TIMING"));
  EXPECT_STREQ(ENV_translate_variable("DIALOG_TIMING"), "");
  EXPECT_FALSE(ENV_is_set("KVII_NO_QUICK_ACCESS_MENUS"));
  EXPECT_EQ(ENV_translate_variable("KVII_NO_QUICK_ACCESS_MENUS"), nullptr);
  EXPECT_EQ(ENV_translate_variable(nullptr), nullptr);
}
