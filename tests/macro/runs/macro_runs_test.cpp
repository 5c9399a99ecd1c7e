// Unattended runs as the host asks for them: a macro or a macro list named
// on the command line, played from idle work, followed by the host's
// end-of-run service; and macros started by user tools.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kvui/macro/control/macro_control_internal.h"
#include "macro_files.h"
#include "tests/macro/macro_fixture.h"
#include <kvui/evt.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt_boxes.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_runs.h>

namespace {

class MacroRunsTest : public MacroTest {
protected:
  // The statuses the host was told, in order.
  static std::vector<int> &run_reports() {
    static std::vector<int> reports;
    return reports;
  }
  static int record_run_end(int status) {
    run_reports().push_back(status);
    return status;
  }

  void SetUp() override {
    MacroTest::SetUp();
    saved_bnmark_ = bnmark;
    run_reports().clear();
    KVUI_REG_data_s services{};
    services.end_macro_run = record_run_end;
    KVUI_REG_register(&services);
    // Macros that end normally, and macros that stop out of sync.
    for (const char *name : {"ok.macro", "ok2.macro", "recover.macro"})
      write(name, header() + "RESET\n");
    for (const char *name : {"bad.macro", "bad2.macro"})
      write(name, header() + "TIMER START \"open label\nRESET\n");
    // What a recording stopped before any action writes.
    write("empty.macro", header());
    // A macro the session cannot open by its name is looked for in the
    // default macro folder, made in the temporary directory: the test's own.
    setenv("TMPDIR", dir_.path().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("KVII_IMMEDIATE_CMD_MACRO_PB");
    bnmark = saved_bnmark_;
    MACRO_abort_playback();
    MacroTest::TearDown();
  }

  std::string path_of(const std::string &name) { return dir_.path().string() + "/" + name; }

  // Asks for a command-line run of `name` (a file of the test's folder).
  void ask_for_run(const std::string &name, bool batch) {
    run_file_ = path_of(name);
    bnmark.macro_file = run_file_.c_str();
    bnmark.batch = batch ? 1 : 0;
    bnmark.command_line = 1;
  }

  // The session idles a while (idle work runs, macros play), then the user
  // leaves. A playback that ends returns from the loop it played in: the
  // session then waits in its loop again, as the host's command level does.
  static void idle_then_leave() {
    static bool left;
    left = false;
    for (int turn = 0; turn < 40; ++turn)
      HL_queue_idle(10);
    HL_queue_call([] { left = true; EVT_loop_set_return_value(1); }, "user");
    for (int entry = 0; entry < 40 && !left; ++entry) {
      int response = 0;
      EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
    }
  }

  // The names the runs started since the log was `from` long, in order
  // ("RAN_KEY_FILE" lines), without the test's folder.
  std::vector<std::string> ran(std::size_t from) const {
    std::vector<std::string> names;
    const std::string text = log().substr(from);
    const std::string marker = "RAN_KEY_FILE ";
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
      const std::size_t end = text.find('\n', at);
      std::string name = text.substr(at + marker.size(), end - at - marker.size());
      names.push_back(name.substr(name.find_last_of('/') + 1));
    }
    return names;
  }

  std::string run_file_;
  bnmark_s saved_bnmark_{};
};

TEST_F(MacroRunsTest, ACommandLineRunStartsOnceFromIdleWorkOrAtOnceWhenAsked) {
  ask_for_run("ok.macro", true);
  MACRO_playbackFromCommandLine();
  MACRO_playbackFromCommandLine();
  EXPECT_FALSE(logged("Macro file: >")) << "nothing plays before the session idles";
  idle_then_leave();
  EXPECT_EQ(logged_times("Macro file: >" + run_file_ + "<"), 1);
  EXPECT_EQ(run_reports(), std::vector<int>{0});
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NONE) << "the end was followed up";

  setenv("KVII_IMMEDIATE_CMD_MACRO_PB", "", 1);
  MACRO_playbackFromCommandLine();
  EXPECT_TRUE(MACRO_isPlayback()) << "the run started at once";
  idle_then_leave();
  EXPECT_EQ(run_reports(), (std::vector<int>{0, 0}));

  bnmark.command_line = 0;
  MACRO_playbackFromCommandLine();
  idle_then_leave();
  EXPECT_EQ(logged_times("Macro file: >"), 2) << "without the command-line flag nothing plays";
}

TEST_F(MacroRunsTest, ASingleMacroRunTellsTheHostItsOutcomeInABatchRunOnly) {
  const struct {
    const char *file;
    bool batch;
    std::vector<int> reports;
    bool box; // "Macro Out Of Sync" shown
  } cases[] = {
      {"ok.macro", true, {0}, false},
      {"bad.macro", true, {1}, false},
      {"ok.macro", false, {}, false},
      {"bad.macro", false, {}, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.batch ? " batch" : ""));
    run_reports().clear();
    const std::size_t shown = boxes().size();
    ask_for_run(c.file, c.batch);
    if (c.box)
      HL_queue_answer("OK");
    MACRO_playbackFromCommandLine();
    idle_then_leave();
    EXPECT_EQ(run_reports(), c.reports) << log();
    EXPECT_EQ(boxes().size() - shown, c.box ? 1u : 0u);
  }
  EXPECT_TRUE(logged("!!!&MACRO MESSAGE_BOX -2 Error at line number")) << "the batch run's box is logged";
}

TEST_F(MacroRunsTest, ABatchRunThatEndsWithTheSessionReportsNothing) {
  setenv("KVII_IMMEDIATE_CMD_MACRO_PB", "1", 1);
  ask_for_run("ok.macro", true);
  MACRO_playbackFromCommandLine();
  ASSERT_TRUE(MACRO_isPlayback());
  MACRO__end_playback(MACRO_END_SESSION_END);
  idle_then_leave();
  EXPECT_TRUE(run_reports().empty());
}

TEST_F(MacroRunsTest, AFileThatCannotBePlayedFailsTheRunWithItsBox) {
  for (const char *name : {"missing.macro", "notes.txt", "missing.lxt"}) {
    SCOPED_TRACE(name);
    run_reports().clear();
    ask_for_run(name, true);
    MACRO_playbackFromCommandLine();
    idle_then_leave();
    EXPECT_EQ(run_reports(), std::vector<int>{1});
    EXPECT_TRUE(logged("!!!&MACRO MESSAGE_TEXT " + run_file_)) << log();
  }
  EXPECT_TRUE(logged("!!!&MACRO MESSAGE_BOX -2 The macro list file specified cannot be opened."));

  // A header the player refuses: its box is logged too.
  run_reports().clear();
  write("no-version.macro", "KV 1.0\n*****************\nRESET\n");
  ask_for_run("no-version.macro", true);
  const int logged_boxes = logged_times("!!!&MACRO MESSAGE_BOX -2 ");
  MACRO_playbackFromCommandLine();
  idle_then_leave();
  EXPECT_EQ(run_reports(), std::vector<int>{1});
  EXPECT_EQ(logged_times("!!!&MACRO MESSAGE_BOX -2 "), logged_boxes + 1) << log();
  EXPECT_TRUE(boxes().empty()) << "a batch run shows no box";

  // Outside a batch run the person reads the box.
  setenv("KVII_IMMEDIATE_CMD_MACRO_PB", "1", 1);
  ask_for_run("missing.lxt", false);
  HL_queue_answer("OK");
  MACRO_playbackFromCommandLine();
  EXPECT_TRUE(box_shown("Macro File Error", "The macro list file specified cannot be opened."));
  EXPECT_TRUE(box_shown("Macro File Error", run_file_));
}

TEST_F(MacroRunsTest, AListPlaysItsEntriesAndItsErrorMacroAfterAFailure) {
  const std::string slashes(300, '/');
  const struct {
    const char *what;
    std::string list;
    std::vector<std::string> ran;
    int status;
    const char *logged;
  } cases[] = {
      {"the error macro recovers", "IFERR recover.macro\nok.macro\nbad.macro\nok2.macro\n",
       {"ok.macro", "bad.macro", "recover.macro", "ok2.macro"}, 0, nullptr},
      {"the error macro fails too", "IFERR bad2.macro\nok.macro\nbad.macro\nok2.macro\n",
       {"ok.macro", "bad.macro", "bad2.macro"}, 1, nullptr},
      {"no keyword: the first line is an entry", "ok.macro\n \t \nok2.macro  \t\r\n",
       {"ok.macro", "ok2.macro"}, 0, nullptr},
      {"no error macro", "bad.macro\nok.macro\n", {"bad.macro"}, 1, nullptr},
      {"a macro without lines plays as nothing", "ok.macro\nempty.macro\nempty.macro\nok2.macro\n",
       {"ok.macro", "empty.macro", "empty.macro", "ok2.macro"}, 0, nullptr},
      {"a failure after a macro without lines", "IFERR recover.macro\nempty.macro\nbad.macro\nok.macro\n",
       {"empty.macro", "bad.macro", "recover.macro", "ok.macro"}, 0, nullptr},
      {"a keyword without a name", "IFERR\nok.macro\n", {"ok.macro"}, 0,
       "Default macro file is not specified"},
      {"an entry that cannot start", "IFERR recover.macro\nmissing.macro\nok.macro\n", {}, 1,
       "!!!&MACRO MESSAGE_BOX -2 The macro file specified cannot be opened."},
      {"an error macro that cannot start", "IFERR missing.macro\nbad.macro\nok.macro\n",
       {"bad.macro"}, 1, "Read default macro file missing.macro failed"},
      {"a long line is one name", slashes + path_of("ok.macro") + "\nok2.macro\n", {}, 1, nullptr},
      {"a first line longer than the list takes", std::string(5000, 'x') + "\nok.macro\n", {}, 1,
       "is longer than"},
      {"a NUL inside a name", std::string("ok.macro\0.bak\nok2.macro\n", 23), {}, 1,
       "holds a NUL character"},
  };
  int number = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "list" + std::to_string(++number) + ".lxt";
    // The entries are named as a person in the list's folder names them.
    write(name, c.list);
    const std::size_t from = log().size();
    run_reports().clear();
    ask_for_run(name, true);
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir_.path());
    MACRO_playbackFromCommandLine();
    idle_then_leave();
    std::filesystem::current_path(cwd);
    EXPECT_EQ(ran(from), c.ran) << log().substr(from);
    EXPECT_EQ(run_reports(), std::vector<int>{c.status});
    if (c.logged != nullptr) {
      EXPECT_TRUE(logged(c.logged)) << log();
    }
    EXPECT_TRUE(boxes().empty()) << "a batch run shows no box";
    EXPECT_EQ(log().find("Invalid terminate reason", from), std::string::npos);
  }
}

TEST_F(MacroRunsTest, OutsideABatchRunTheErrorMacroAnswersForTheFailureUnseen) {
  write("run.lxt", path_of("ok.macro") + "\n" + path_of("bad.macro") + "\n" + path_of("ok2.macro") + "\n");
  write("guarded.lxt", "IFERR " + path_of("recover.macro") + "\n" + path_of("ok2.macro") + "\n" +
                           path_of("bad.macro") + "\n" + path_of("ok.macro") + "\n");
  // Without an error macro the person reads the failure, and the list ends.
  ask_for_run("run.lxt", false);
  HL_queue_answer("OK");
  std::size_t from = log().size();
  MACRO_playbackFromCommandLine();
  idle_then_leave();
  EXPECT_EQ(ran(from), (std::vector<std::string>{"ok.macro", "bad.macro"}));
  EXPECT_TRUE(box_shown("Macro Out Of Sync", "Error at line number"));

  const std::size_t shown = boxes().size();
  from = log().size();
  ask_for_run("guarded.lxt", false);
  MACRO_playbackFromCommandLine();
  idle_then_leave();
  // The failure of the run before is not taken for one of this run.
  EXPECT_EQ(ran(from), (std::vector<std::string>{"ok2.macro", "bad.macro", "recover.macro", "ok.macro"}));
  EXPECT_EQ(log().find("Invalid terminate reason", from), std::string::npos);
  EXPECT_EQ(boxes().size(), shown) << "the error macro stands in for the box";
  EXPECT_TRUE(log().find("!!!&MACRO MESSAGE_BOX -2 Error at line number", from) != std::string::npos);
  EXPECT_TRUE(run_reports().empty()) << "only a batch run tells the host";

  // Once the list is over, a failure shows its box again.
  HL_queue_answer("OK");
  macro_files files;
  ASSERT_TRUE(files.play("TIMER START \"open label\nRESET\n"));
  idle_then_leave();
  EXPECT_EQ(boxes().size(), shown + 1);
}

TEST_F(MacroRunsTest, AUserToolPlaysItsMacroQuietlyButNotWhileRecording) {
  MACRO_playback_from_usertool(path_of("ok.macro").c_str());
  EXPECT_TRUE(MACRO_isPlayback());
  idle_then_leave();
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL);
  EXPECT_STRNE(KVUI_ask_message(UI_STATUS_AREA), "Macro playback terminated");

  macro_files files;
  ASSERT_TRUE(files.record());
  const int started = logged_times("Macro file: >");
  MACRO_playback_from_usertool(path_of("ok.macro").c_str());
  EXPECT_FALSE(MACRO_isPlayback());
  EXPECT_EQ(logged_times("Macro file: >"), started);
  EXPECT_TRUE(logged("Playback of a macro is not allowed while recording a macro."));

  // A path longer than the player takes is refused whole.
  files.stop();
  MACRO_playback_from_usertool((std::string(300, '/') + path_of("ok.macro")).c_str());
  EXPECT_FALSE(MACRO_isPlayback());
  EXPECT_TRUE(logged("the path is too long"));
}

} // namespace
