// Custom dialogs as a component sees them: registered under an identity,
// their lines recorded with a header and a synchronisation block, played
// back to their callbacks, refused when the file names an identity, a
// header or a line they cannot take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "macro_files.h"
#include "tests/macro/macro_fixture.h"
#include <kvui/evt.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_custom.h>

namespace {

// Fixture whose static callbacks log, as text, what each component is given. Its helpers register
// a component and play a file through the event loop until control returns to the user.
class CustomPlaybackTest : public MacroTest {
protected:
  // What the components' callbacks saw, in order.
  struct seen_s {
    std::vector<std::string> calls;
    // -1 means act reads no other line; 0 or more names the identity whose line act tries to read.
    int read_other = -1; // the identity a callback tries to read for
  };
  // A function-local static, because the callbacks are plain function pointers with no object to
  // reach; SetUp empties it before each test.
  static seen_s &seen() {
    static seen_s record;
    return record;
  }
  void SetUp() override {
    MacroTest::SetUp();
    seen() = seen_s{};
    MACRO_initialize();
  }

  // Builds "kind identity" and, when a line is present, " [line]comment vN". For example, line
  // "turn 90" with comment "right" under a version 2 header gives "act 3 [turn 90]right v2".
  static std::string describe(const char *kind, std::int16_t identity, MACRO_custom_line_t *line) {
    std::string text = std::string(kind) + " " + std::to_string(identity);
    if (line->state == MACRO_CUSTOM_LINE_PRESENT)
      text += std::string(" [") + line->line + "]" + (line->comment != nullptr ? line->comment : "") +
              " v" + std::to_string(line->playback_version);
    return text;
  }
  static bool act(std::int16_t identity, void *, MACRO_custom_line_t *line) {
    seen().calls.push_back(describe("act", identity, line));
    // Reading another identity's line from inside this callback is what
    // ACallbackMayReadOnlyItsOwnLines expects to be refused.
    if (seen().read_other >= 0)
      return MACRO_read_custom_line(static_cast<std::int16_t>(seen().read_other), line);
    return true;
  }
  // Reads one more line of its own when its line says "more".
  static bool act_reading(std::int16_t identity, void *, MACRO_custom_line_t *line) {
    seen().calls.push_back(describe("act", identity, line));
    // A successful read replaces line with the next one. The second entry is therefore "read" with
    // that text, and the line is not offered to act again.
    if (std::string(line->line) == "more" && MACRO_read_custom_line(identity, line))
      seen().calls.push_back(describe("read", identity, line));
    return true;
  }
  static bool sync(std::int16_t identity, void *, MACRO_custom_line_t *line) {
    seen().calls.push_back(describe("sync", identity, line));
    // Only while recording does it add "state 7" to the synchronisation block; in playback it just
    // logs the call.
    if (MACRO_isRecord())
      MACRO_write_custom_line(identity, "state 7", nullptr);
    return true;
  }
  static bool init(std::int16_t identity, void *, MACRO_custom_line_t *line) {
    seen().calls.push_back(describe("init", identity, line));
    return true;
  }
  static void global(std::int16_t identity, void *, void *) {
    seen().calls.push_back("global " + std::to_string(identity));
  }

  static void enrol(std::int16_t identity, const char *name, MACRO_custom_cb_t action = act) {
    MACRO_custom_data_t data{};
    // Every component is registered with version 4 and the same sync and init callbacks; only the
    // action varies.
    MACRO_init_custom_data(action, name, identity, 4, &data);
    data.synchronization = sync;
    data.initialization = init;
    MACRO_register_custom_dialog(&data);
  }

  void play(const std::string &lines) {
    const std::string path = write("custom.macro", header() + lines);
    ASSERT_TRUE(MACRO__start_playback(path.c_str()));
    // When it runs, the queued call sets the top-level loop's return value to 1, so EVT_loop_enter
    // returns once the playback hands control back.
    HL_queue_call([] { EVT_loop_set_return_value(1); }, "user");
    int response = 0;
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  }
};

TEST_F(CustomPlaybackTest, IdentitiesZeroToTwentySixRegisterAndNoOthers) {
  // 0 and 26 are the ends of the accepted range; 27, -1 and 400 lie outside it and stay
  // unregistered.
  for (const int identity : {0, 26, 27, -1, 400}) {
    SCOPED_TRACE(identity);
    enrol(static_cast<std::int16_t>(identity), "Dial");
    EXPECT_EQ(MACRO_is_custom_dialog_registered(static_cast<std::int16_t>(identity)),
              identity >= 0 && identity <= 26);
  }
}

TEST_F(CustomPlaybackTest, AGlobalCallbackFollowsTheLinesOfOtherIdentitiesOnly) {
  enrol(3, "Three");
  enrol(5, "Five");
  MACRO_add_global_cb(3, global);
  MACRO_add_global_cb(5, global);
  macro_files files;
  ASSERT_TRUE(files.record());
  MACRO_write_custom_line(3, "turn 1", nullptr); // after its header and block
  // Cleared after the first line, so only the second write's calls are checked. Identity 3's
  // global callback must be absent, while 5's must be present.
  seen().calls.clear();
  MACRO_write_custom_line(3, "turn 2", nullptr);
  files.stop();
  for (const std::string &call : seen().calls)
    EXPECT_NE(call, "global 3");
  EXPECT_NE(std::find(seen().calls.begin(), seen().calls.end(), "global 5"), seen().calls.end());
}

TEST_F(CustomPlaybackTest, TheFirstLineOfARecordingFollowsItsHeaderAndSynchronisationBlock) {
  enrol(3, "Knob");
  macro_files files;
  ASSERT_TRUE(files.record());
  MACRO_write_custom_line(3, "turn 90", "to the right");
  MACRO_write_custom_line(3, "turn 10", nullptr);
  // The first write of identity 3 brings its header with name and version 4, then a sync block
  // holding what sync wrote. A null comment still leaves "! ".
  EXPECT_EQ(files.stop(), "CUSTOM HEADER 3 \"Knob\" 4\n"
                          "CUSTOM SYNC_BEG 3\n"
                          "CUSTOM 3 state 7 ! \n"
                          "CUSTOM SYNC_END\n"
                          "CUSTOM 3 turn 90 ! to the right\n"
                          "CUSTOM 3 turn 10 ! \n");
}

TEST_F(CustomPlaybackTest, PlayedLinesReachTheirComponentWithTheHeadersVersion) {
  enrol(3, "Knob", act_reading);
  // Every call carries v2 from the header. On "more", act_reading reads "and this" itself, so act
  // never sees that line.
  play("CUSTOM HEADER 3 \"Knob\" 2\n"
       "CUSTOM SYNC_BEG 3\nCUSTOM 3 state 7\nCUSTOM SYNC_END\n"
       "CUSTOM 3 turn 90 ! right\n"
       "CUSTOM 3 more\nCUSTOM 3 and this\n");
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL) << log();
  EXPECT_EQ(seen().calls, (std::vector<std::string>{"sync 3 [state 7] v2", "act 3 [turn 90]right v2",
                                                    "act 3 [more] v2", "read 3 [and this] v2"}));
}

TEST_F(CustomPlaybackTest, AHeaderNamedOtherwisePlaysWithANote) {
  enrol(3, "Knob");
  // The name mismatch only logs a note; the line still plays, with the file's version 1.
  play("CUSTOM HEADER 3 \"Old knob\" 1\nCUSTOM 3 turn 5\n");
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL);
  EXPECT_TRUE(logged("Playback name for Custom dialog 3 is different"));
  EXPECT_EQ(seen().calls, std::vector<std::string>{"act 3 [turn 5] v1"});
}

TEST_F(CustomPlaybackTest, LinesAComponentCannotTakeEndPlayback) {
  enrol(3, "Knob");
  // One character longer than MACRO_CUSTOM_LINE_LIMIT.
  const std::string long_line(MACRO_CUSTOM_LINE_LIMIT + 1, 'x');
  const struct {
    std::string lines;
    const char *text;
  } cases[] = {
      {"CUSTOM 3 turn 5\n", "Missing HEADER information for Custom dialog with identity 3"},
      {"CUSTOM 27 turn 5\n", "Dialog with identity 27 is not registered"},
      {"CUSTOM 9 turn 5\n", "Dialog with identity 9 is not registered"},
      {"CUSTOM 65539 turn 5\n", "Unexpected Macro Custom line"}, // not a wrapped 3
      {"CUSTOM 3x turn 5\n", "Unexpected Macro Custom line"},
      {"CUSTOM -1 turn\n", "Unexpected Macro Custom line"},
      {"CUSTOM HEADER 3 \"Knob\" -1\n", "Playback version number must be >= 0"},
      {"CUSTOM HEADER 3 Knob 1\n", "Unexpected Macro Custom line"},
      {"CUSTOM HEADER 3 \"Knob\" 1\nCUSTOM 3 " + long_line + "\n", "greater than 328"},
      {"CUSTOM HEADER 3 \"Knob\" 1\nCUSTOM SYNC_BEG 3\nCUSTOM 3 a\nRESET\n", "Unexpected Macro Custom line"},
      {"CUSTOM SYNC_BEG 3\nRESET\n", "Expecting a CUSTOM macro line"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.lines);
    seen().calls.clear();
    // Answers the "Macro Out Of Sync" box that each case shows.
    HL_queue_answer("OK");
    play(c.lines);
    EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_SYNC_ERROR);
    EXPECT_TRUE(box_shown("Macro Out Of Sync", c.text)) << log();
    // No logged call may start with "act", so no refused line reached a component's action; sync
    // calls may still appear.
    for (const std::string &call : seen().calls)
      EXPECT_EQ(call.rfind("act", 0), std::string::npos) << call;
  }
}

TEST_F(CustomPlaybackTest, ACallbackMayReadOnlyItsOwnLines) {
  // Level 1 is needed for the refusal to be logged; it is set back to 0 at the end.
  ERROR_set_checking_level(1);
  enrol(3, "Knob");
  enrol(4, "Slider");
  seen().read_other = 4;
  play("CUSTOM HEADER 3 \"Knob\" 1\nCUSTOM HEADER 4 \"Slider\" 1\nCUSTOM 3 turn\nCUSTOM 4 slide\n");
  EXPECT_TRUE(logged("Custom dialog with identity 4 is not allowed to initiate a read.")) << log();
  ERROR_set_checking_level(0);
}

TEST_F(CustomPlaybackTest, AComponentOpeningInPlaybackTakesItsInitialisationBlock) {
  enrol(6, "Panel");
  const std::string path = write("init.macro", header() + "CUSTOM HEADER 6 \"Panel\" 3\n"
                                                            "CUSTOM INIT_BEG 6\nCUSTOM 6 open wide\n"
                                                            "CUSTOM INIT_END\nRESET\n");
  ASSERT_TRUE(MACRO__start_playback(path.c_str()));
  // Opening the component reads its INIT block during playback and hands "open wide" with version
  // 3 to init. Playback goes on, with RESET still ahead.
  MACRO_init_custom_dialog(6);
  EXPECT_TRUE(MACRO_isPlayback()) << log();
  EXPECT_EQ(seen().calls, std::vector<std::string>{"init 6 [open wide] v3"});
  MACRO_abort_playback();
}

TEST_F(CustomPlaybackTest, UnsupportedDialogsAskWhetherToGoOn) {
  macro_files files;
  ASSERT_TRUE(files.record());
  HL_queue_answer("OK");
  // With "OK" the call returns true and recording goes on; with "Stop Record" it returns false and
  // the recording ends.
  EXPECT_TRUE(MACRO_support_not_available(nullptr));
  EXPECT_TRUE(box_shown("Macro Record Warning", "currently unsupported by Macros."));
  HL_queue_answer("Stop Record");
  EXPECT_FALSE(MACRO_support_not_available("The knob window"));
  EXPECT_FALSE(MACRO_isRecord());
}

} // namespace
