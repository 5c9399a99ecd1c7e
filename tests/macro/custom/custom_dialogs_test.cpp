// Custom dialogs write their own lines under their identity, each
// recording preceded once by the identity's header.
#include <gtest/gtest.h>

#include <string>

#include <kvui/macro.h>
#include <kvui/macro_custom.h>
#include "kvui/macro/control/macro_control_internal.h"
#include "tests/macro/macro_fixture.h"

namespace {

// Fixture with an action callback that accepts every line, so a registered dialog can write lines
// while recording.
class CustomDialogsTest : public MacroTest {
protected:
  static bool act(std::int16_t, void *, MACRO_custom_line_t *) { return true; }
};

TEST_F(CustomDialogsTest, LinesFollowTheirHeaderOncePerRecording) {
  MACRO_custom_data_t knob{};
  // Identity 3 and version 2 are the values the header lines checked below must carry.
  MACRO_init_custom_data(act, "Knob", 3, 2, &knob);
  MACRO_register_custom_dialog(&knob);
  const std::string path = (dir_.path() / "custom.macro").string();
  // Records into a file in the fixture's directory; the lines are checked in the log, prefixed
  // "&MACRO ".
  ASSERT_TRUE(MACRO__start_record(path.c_str(), false));
  MACRO_write_custom_line(3, "turn 90", "knob");
  MACRO_write_custom_line(3, "turn 45", "bad ! comment");
  MACRO_write_custom_line(3, "two\nlines", nullptr);
  MACRO_abort_record();
  EXPECT_EQ(logged_times("&MACRO CUSTOM HEADER 3 \"Knob\" 2\n"), 1) << log();
  EXPECT_TRUE(logged("&MACRO CUSTOM 3 turn 90 ! knob\n"));
  EXPECT_TRUE(logged("&MACRO CUSTOM 3 turn 45 ! ")) << "a comment with '!' is dropped";
  EXPECT_FALSE(logged("two")) << "a line feed would split the line";

  // A new recording writes the header again, so the log holds it twice, once per recording.
  const std::string again = (dir_.path() / "again.macro").string();
  ASSERT_TRUE(MACRO__start_record(again.c_str(), false));
  MACRO_write_custom_line(3, "turn 10", nullptr);
  MACRO_abort_record();
  EXPECT_EQ(logged_times("&MACRO CUSTOM HEADER 3 \"Knob\" 2\n"), 2) << "again in a new recording";
}

} // namespace
