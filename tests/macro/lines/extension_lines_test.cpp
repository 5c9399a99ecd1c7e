// Sub-selection lines: the selection code's steps written beside the
// gestures, taken out of the played stream and carried out between its
// other lines.
#include <gtest/gtest.h>

#include <string>

#include "kvui/macro/control/macro_control_internal.h"
#include "macro_files.h"
#include "tests/macro/macro_fixture.h"
#include <kvui/evt.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>

namespace {

using ExtensionLinesTest = MacroTest;

void play_at_top_level(const std::string &path) {
  ASSERT_TRUE(MACRO__start_playback(path.c_str()));
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "user");
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
}

// The arc-centre step comes with every cleared preselection: once in fifty
// is written. The others are written each time.
TEST_F(ExtensionLinesTest, TheArcCentreStepIsWrittenOnceInFiftyCalls) {
  macro_files files;
  ASSERT_TRUE(files.record());
  for (int call = 0; call < 101; ++call)
    MACRO_record_sub_select(1, nullptr);
  MACRO_record_sub_select(2, nullptr);
  MACRO_record_sub_select(2, nullptr);
  MACRO_record_sub_select(4, " Pause ");
  EXPECT_EQ(files.stop(), "SUB_SELECT 1\nSUB_SELECT 1\nSUB_SELECT 1\nSUB_SELECT 2\nSUB_SELECT 2\n"
                          "SUB_SELECT 4  Pause \n");
}

// Between a gesture's lines, at the start and at the end of the file, the
// steps leave the other lines to their own players; each is echoed.
TEST_F(ExtensionLinesTest, StepsBetweenOtherLinesDoNotPutPlaybackOutOfStep) {
  play_at_top_level(write("steps.macro", header() + "SUB_SELECT 1\nRESET\nSUB_SELECT 2\nRESET\nSUB_SELECT 1\n"));
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ExtensionLinesTest, BadStepLinesEndPlaybackWithTheirReason) {
  const struct {
    const char *line;
    const char *title;
    const char *text;
    int reason;
  } cases[] = {
      {"SUB_SELECT\n", "Macro Out Of Sync", "Incorrect number of arguments detected in current macro line.",
       MACRO_END_SYNC_ERROR},
      {"SUB_SELECT one\n", "Macro Out Of Sync", "Incorrect number of arguments detected in current macro line.",
       MACRO_END_SYNC_ERROR},
      {"SUB_SELECT 4 Sideways\n", "Internal Macro Error", "Unknown idle regeneration action",
       MACRO_END_INTERNAL_ERROR},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    HL_queue_answer("OK");
    play_at_top_level(write("bad.macro", header() + c.line + "RESET\n"));
    EXPECT_FALSE(MACRO_isPlayback());
    EXPECT_EQ(MACRO__ask_end_reason(), c.reason);
    EXPECT_TRUE(box_shown(c.title, c.text));
  }
}

} // namespace
