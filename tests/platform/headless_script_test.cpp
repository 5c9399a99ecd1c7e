// The user's line script: what it queues, and how bad scripts are refused
// whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "session_fixture.h"
#include "headless/headless.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class HeadlessScript : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    // These tests look at the loops after a quit, so the process stays.
    HL_set_quit_ends_session(false);
    // Each line the layer prints goes into printed_, so the tests can compare what echo actions
    // wrote.
    HL_set_output([this](const std::string &line) { printed_.push_back(line); });
  }
  void TearDown() override {
    // The error_code overload of remove keeps TearDown from throwing if the file is already gone
    // or cannot be removed.
    std::error_code ignored;
    if (!file_.empty())
      std::filesystem::remove(file_, ignored);
    SessionTest::TearDown();
  }
  std::string write_file(const std::string &text) {
    // The name depends only on the process id, so a second call in the same test writes over the
    // first file, and TearDown removes the one path left in file_.
    file_ = std::filesystem::temp_directory_path() / ("kvui-script-" + std::to_string(getpid()) + ".txt");
    // Binary mode writes the text byte for byte; the temporary stream is flushed and closed at the
    // end of this statement, before the caller loads the file.
    std::ofstream(file_, std::ios::binary) << text;
    return file_;
  }
  std::vector<std::string> printed_;
  std::string file_;
};

TEST_F(HeadlessScript, ActionsAreQueuedInOrder) {
  // Starting from "stale" shows that a successful load clears the error text.
  std::string error = "stale";
  // Comment and blank lines queue nothing; spaces at both ends and the trailing "\r" are dropped
  // while inner spaces stay; the last line needs no newline. That leaves 5 actions.
  ASSERT_TRUE(HL_load_script_text("# a session\n"
                                  "\n"
                                  "   echo   hello  world  \r\n"
                                  "wait 250\n"
                                  "echo\n"
                                  "wait 4294967295\n"
                                  "quit",
                                  &error));
  EXPECT_EQ(error, "");
  EXPECT_EQ(HL_pending_actions(), 5u);
  HL_run_pending();
  EXPECT_THAT(printed_, ElementsAre("hello  world", ""));
  // 250 + 4294967295 = 4294967545 is more than 32 bits hold, so the clock must keep the full sum.
  EXPECT_EQ(HL_now_ms(), 250ull + 4294967295ull);
  EXPECT_TRUE(HL_quit_requested());
}

TEST_F(HeadlessScript, BadLineRejectsTheWholeScript) {
  // "echo " plus longest plus one "x" is exactly HL_SCRIPT_MAX_LINE characters; appending "xy"
  // instead makes it one too many.
  const std::string longest(HL_SCRIPT_MAX_LINE - 6, 'x'); // with "echo " and one more
  struct Case {
    std::string script;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"echo fine\nfrob 3\n", "line 2: unknown command \"frob\""},
      {"wait\n", "line 1: wait needs a number of milliseconds"},
      {"wait -5", "line 1: bad number \"-5\""},
      {"wait 12ms", "line 1: bad number \"12ms\""},
      {"wait 1 2", "line 1: bad number \"1 2\""},
      {"wait 4294967296", "line 1: bad number \"4294967296\""},
      {"wait 99999999999999999999999", "line 1: bad number \"99999999999999999999999\""},
      {"quit now", "line 1: quit takes no arguments"},
      {"echo ok\n\n# fine\necho a" + std::string(1, '\0') + "b\n", "line 4: NUL byte in the line"},
      {"echo ok\necho " + longest + "xy\n", "line 2: line longer than 4096 characters"},
  };
  for (const Case &c : cases) {
    std::string error;
    EXPECT_FALSE(HL_load_script_text(c.script, &error)) << c.error;
    EXPECT_EQ(error, c.error);
    // A rejected script queues nothing, not even the valid lines before the bad one.
    EXPECT_EQ(HL_pending_actions(), 0u) << c.error;
  }
  // The longest line that fits is accepted.
  std::string error;
  EXPECT_TRUE(HL_load_script_text("echo " + longest + "x", &error)) << error;
}

TEST_F(HeadlessScript, LaterSubsystemsAddCommands) {
  std::vector<std::string> pressed;
  // The loader hands the handler the text after the command word; the handler's error text comes
  // back with the "line N: " prefix added.
  HL_register_script_command("press", [&](const std::string &arguments, HL_action_s *action,
                                          std::string *error) {
    if (arguments.empty()) {
      *error = "press needs a button";
      return false;
    }
    *action = HL_action_s{"press " + arguments, [&pressed, arguments] { pressed.push_back(arguments); }};
    return true;
  });
  std::string error;
  EXPECT_FALSE(HL_load_script_text("press OK\npress\n", &error));
  EXPECT_EQ(error, "line 2: press needs a button");
  ASSERT_TRUE(HL_load_script_text("press OK\npress Cancel\n", &error));
  HL_run_pending();
  EXPECT_THAT(pressed, ElementsAre("OK", "Cancel"));
  // Later sessions still know the command; its action here is harmless.
  HL_reset();
  // HL_reset restores the default, so the setting from SetUp must be made again.
  HL_set_quit_ends_session(false);
  EXPECT_TRUE(HL_load_script_text("press Apply", &error));
  HL_run_pending();
  // The first handler's action holds a reference to pressed, which dies with this test; replacing
  // it keeps later sessions from touching it.
  HL_register_script_command("press", [](const std::string &, HL_action_s *action, std::string *) {
    *action = HL_action_s{"press", [] {}};
    return true;
  });
}

TEST_F(HeadlessScript, FilesAreReadOrRefusedClearly) {
  std::string error;
  ASSERT_TRUE(HL_load_script_file(write_file("echo from a file\nquit\n").c_str(), &error)) << error;
  HL_run_pending();
  EXPECT_THAT(printed_, ElementsAre("from a file"));

  EXPECT_FALSE(HL_load_script_file(write_file("echo a\nbogus\n").c_str(), &error));
  EXPECT_EQ(error, "line 2: unknown command \"bogus\"");
  // A rejected file is also logged, with its path and the same reason.
  EXPECT_TRUE(logged("script file \"" + file_ + "\" rejected: line 2: unknown command \"bogus\""));

  EXPECT_FALSE(HL_load_script_file("/nonexistent/kvui/script.txt", &error));
  EXPECT_THAT(error, HasSubstr("File /nonexistent/kvui/script.txt could not be read: No such file"));
  EXPECT_FALSE(HL_load_script_file(std::filesystem::temp_directory_path().c_str(), &error));
  EXPECT_THAT(error, HasSubstr("it is a directory"));
  // A null path is refused as well; none of the failed loads leaves anything queued.
  EXPECT_FALSE(HL_load_script_file(nullptr, &error));
  EXPECT_EQ(HL_pending_actions(), 0u);
}

} // namespace
