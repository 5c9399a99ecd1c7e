// Modeless messages while a macro plays: out of sight while the playback
// hides its dialogs, in sight while it is paused for the user, and back
// when it ends.
#include <gtest/gtest.h>

#include <string>

#include "kvui/macro/control/macro_control_internal.h"
#include "macro_files.h"
#include "tests/macro/macro_fixture.h"
#include <kvui/macro_control.h>
#include <kvui/mt_boxes.h>

namespace {

constexpr const char *PROGRESS = "Progress";

bool progress_in_sight() {
  for (const HL_box_state_s &box : HL_ask_open_boxes())
    if (box.title == PROGRESS)
      return true;
  return false;
}

void show_progress() {
  const char *lines[] = {"Regenerating the part"};
  ASSERT_GE(MT_create_nonmodal_message(PROGRESS, lines, 1, true, true, MT_POSITION_DA1), 0);
}

class PausedPlaybackBoxesTest : public MacroTest {
protected:
  void SetUp() override {
    MacroTest::SetUp();
    MACRO_initialize();
  }

  // A box that pauses the playback while the user answers it; whether the
  // message was in sight while it was up.
  static bool in_sight_while_a_box_pauses() {
    bool seen = false;
    HL_queue_call([&seen] { seen = progress_in_sight(); }, "look at the screen");
    HL_queue_answer("OK");
    MT_MESSAGE_BOX_OPTIONS_t options;
    mtMsgBoxDefaultOptions(&options);
    options.pause_during_playback = true;
    options.show_during_playback = true;
    const char *lines[] = {"Check the part before the macro goes on."};
    EXPECT_EQ(mtWarningBox("Check", lines, 1, &options), MT_RESPONSE_OK);
    return seen;
  }

  macro_files files_;
};

TEST_F(PausedPlaybackBoxesTest, AModelessMessageShowsOnlyWhileThePlaybackIsPausedOrOver) {
  const struct {
    const char *name;
    bool show_dialogs;      // the user's choice to see a playback's dialogs
    bool before_start;      // the message was up before the playback started
    bool switched_on;       // the playback switched its dialogs on (system log, errors)
    bool while_running;
    bool after_the_pause;
  } cases[] = {
      {"on screen when the playback starts", false, true, false, false, false},
      {"shown while the playback runs", false, false, false, false, false},
      {"the user sees the playback's dialogs", true, true, false, true, true},
      {"dialogs switched on during the playback", false, false, true, true, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    MACRO_set_pb_manage_state(c.show_dialogs);
    if (c.before_start)
      show_progress();
    ASSERT_TRUE(files_.play("MENU, 0, KV_FILE_OPEN ! main\n"));
    if (!c.before_start)
      show_progress();
    if (c.switched_on)
      MACRO__set_obey_manage(true);
    EXPECT_EQ(progress_in_sight(), c.while_running);
    EXPECT_TRUE(in_sight_while_a_box_pauses());
    EXPECT_TRUE(MACRO_isPlayback());
    EXPECT_EQ(progress_in_sight(), c.after_the_pause);
    MACRO_abort_playback();
    EXPECT_TRUE(progress_in_sight()) << "the playback is over";
    MT_delete_nonmodal_message(0);
  }
}

TEST_F(PausedPlaybackBoxesTest, MessagesStayInSightUntilTheLastPauseEnds) {
  ASSERT_TRUE(files_.play("MENU, 0, KV_FILE_OPEN ! main\n"));
  show_progress();
  ASSERT_FALSE(progress_in_sight());
  MACRO_pause_playback();
  {
    // Suspending the recording pauses the playback too.
    MACRO_suspension_guard_s suspended;
    EXPECT_TRUE(progress_in_sight());
  }
  EXPECT_TRUE(progress_in_sight()) << "one pause is still in force";
  MACRO_resume_playback();
  EXPECT_FALSE(progress_in_sight());
  MACRO_resume_playback();
  EXPECT_FALSE(progress_in_sight()) << "a resume without a pause changes nothing";
}

} // namespace
