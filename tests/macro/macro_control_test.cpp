// Recording and playback control as the user meets it: pauses and
// suspensions, the errors that end a playback, the macro buttons.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "basesvc/errors/error.h"
#include "headless/headless_files.h"
#include "kvui/base/session_state.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "macro_fixture.h"
#include <kvui/dialog_runner.h>
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/macro_loop.h>

namespace {

using MacroControl = MacroTest;

// Pauses nest as a count. Each pause adds one and each resume takes one away, but never below 0.
// Playback counts as running only when the count is 0.
TEST_F(MacroControl, PausesNestAndSuspensionsPauseToo) {
  ASSERT_TRUE(MACRO__start_playback(write("p.macro", header() + "MENU, 0, A\n").c_str()));
  EXPECT_EQ(MACRO_pause_playback(), 1);
  EXPECT_EQ(MACRO_pause_playback(), 2);
  EXPECT_EQ(MACRO_resume_playback(), 1);
  EXPECT_FALSE(MACRO_isPlayback()) << "two pauses and one resume leave it paused";
  EXPECT_EQ(MACRO_resume_playback(), 0);
  EXPECT_TRUE(MACRO_isPlayback());
  EXPECT_EQ(MACRO_resume_playback(), 0) << "never below 0";
  {
    // The guard suspends playback for its scope under the given type, and its destructor puts the
    // type back to NONE.
    MACRO_suspension_guard_s suspended(MACRO_SUSPEND_REMARK);
    EXPECT_FALSE(MACRO_isPlayback());
    EXPECT_EQ(MACRO__ask_suspend_type(), MACRO_SUSPEND_REMARK);
  }
  EXPECT_TRUE(MACRO_isPlayback());
  EXPECT_EQ(MACRO__ask_suspend_type(), MACRO_SUSPEND_NONE);
  // An error raised inside a suspension still resumes it.
  EXPECT_THROW(
      {
        MACRO_suspension_guard_s suspended;
        throw 1;
      },
      int);
  // Playback runs again because the guard's destructor ran while the exception unwound.
  EXPECT_TRUE(MACRO_isPlayback());
}

// The sixth nested suspend, beyond the maximum of 5, logs an internal error and is not stacked, so
// the count stays at 5. The six resumes still bring it to 0, and the paused state clears.
TEST_F(MacroControl, SixNestedSuspensionsAreAnInternalErrorAndStayPaired) {
  for (int i = 0; i < 6; ++i)
    MACRO_suspend_record_by_type(i == 5 ? MACRO_SUSPEND_FILE_ONLY : MACRO_SUSPEND_RECORD);
  EXPECT_TRUE(logged("Too many nested suspends 4 max is 5"));
  EXPECT_EQ(MACRO_ask_suspend_count(), 5);
  for (int i = 0; i < 6; ++i)
    MACRO_resume_record();
  EXPECT_EQ(MACRO_ask_suspend_count(), 0);
  EXPECT_FALSE(MACRO_is_paused());
  // One more resume on an empty stack leaves the count at 0.
  MACRO_resume_record();
  EXPECT_EQ(MACRO_ask_suspend_count(), 0) << "an unbalanced resume leaves the stack empty";
}

TEST_F(MacroControl, SyncErrorShowsWhereAndWhatThenEndsThePlayback) {
  ASSERT_TRUE(MACRO__start_playback(write("s.macro", header() + "MENU, 0, A\nMENU, 0, B\n").c_str()));
  std::string line;
  MACRO__peek_line(&line, nullptr);
  // The hint is added before the error. The user's "Hints" answer makes MACRO_sync_error return
  // that hint's code.
  MACRO__add_sync_error_hint(MACRO_HINT_SELECTION);
  HL_queue_answer("Hints");
  EXPECT_EQ(MACRO_sync_error("What went wrong.", "A hint.", "Something", "MENU, 0, A"),
            MACRO_HINT_SELECTION);
  EXPECT_FALSE(MACRO_isPlayback());
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_SYNC_ERROR);
  const HL_box_state_s box = boxes().back();
  EXPECT_EQ(box.title, "Macro Out Of Sync");
  ASSERT_EQ(box.lines.size(), 5u);
  EXPECT_EQ(box.lines[0], "Error at line number 10. Playback Terminated.");
  EXPECT_EQ(box.lines[1], "What went wrong.");
  EXPECT_EQ(box.lines[2], "A hint.");
  EXPECT_EQ(box.lines[3], "Expecting: Something");
  EXPECT_EQ(box.lines[4], "Found: MENU, 0, A");
  // The box offers two buttons, and the answer "Hints" picks one of them.
  EXPECT_EQ(box.buttons.size(), 2u);
  // Ending the playback closes its file.
  EXPECT_EQ(MACRO__ask_file_count(), 0);
  // Nothing more once idle.
  const std::size_t shown = boxes().size();
  // With no playback running, the call returns 0 and shows no box.
  EXPECT_EQ(MACRO_sync_error("again", nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(boxes().size(), shown);
}

// While playback is paused an internal error is ignored and the end reason stays NONE. Once
// resumed, the same call ends playback and shows the current line number and the message.
TEST_F(MacroControl, InternalErrorEndsThePlaybackWithReasonThree) {
  ASSERT_TRUE(MACRO__start_playback(write("i.macro", header() + "MENU, 0, A\n").c_str()));
  MACRO_pause_playback();
  MACRO__internal_error("ignored while paused");
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NONE);
  MACRO_resume_playback();
  HL_queue_answer("OK");
  MACRO__internal_error("Unrecognized type from macro X");
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_INTERNAL_ERROR);
  EXPECT_TRUE(box_shown("Internal Macro Error", "Error detected at line 10."));
  EXPECT_TRUE(box_shown("Internal Macro Error", "Unrecognized type from macro X"));
}

// A system log recorded while the same error happened goes on past it.
TEST_F(MacroControl, SyncErrorTheLogAlreadyShowsDoesNotStopASystemLog) {
  // The log's line after MENU, 0, A is the message box of a sync error recorded in that session.
  // Because that error is already in the log, this error does not end the playback, and the
  // message line is skipped when reading on.
  std::string log;
  for (const char *line : {"Macro Version 7.50", "Part Name Display Style: FILE_NAME", "******",
                           "MENU, 0, A",
                           "MESSAGE_BOX -2 Error at line number 9. Playback Terminated.",
                           "MENU, 0, B"})
    log += std::string("&MACRO ") + line + "\n";
  ASSERT_TRUE(MACRO__start_playback(write("e.syslog", log).c_str()));
  std::string line;
  ASSERT_TRUE(MACRO__read_line(&line));
  HL_queue_answer("OK");
  MACRO_sync_error("Same as recorded.", nullptr, nullptr, nullptr);
  EXPECT_TRUE(MACRO_isPlayback());
  EXPECT_TRUE(MACRO__read_line_skip_messages(1, &line, nullptr));
  EXPECT_EQ(line, "MENU, 0, B");
  MACRO_abort_playback();
}

// Mode 1 stores the flag and the pair. Before anything is stored, mode 2 reports nothing. After
// storing, mode 2 reports without taking and mode 3 takes, so a second mode 3 finds nothing.
TEST_F(MacroControl, PendingResponseIsKeptUntilTaken) {
  int flag = 0;
  int pair[2] = {0, 0};
  EXPECT_FALSE(MACRO__pending_response(2, &flag, pair));
  int stored[2] = {-2, 7};
  int stored_flag = 1;
  MACRO__pending_response(1, &stored_flag, stored);
  EXPECT_TRUE(MACRO__pending_response(2, &flag, pair));
  EXPECT_TRUE(MACRO__pending_response(3, &flag, pair));
  EXPECT_EQ(pair[0], -2);
  EXPECT_EQ(pair[1], 7);
  EXPECT_EQ(flag, 1);
  EXPECT_FALSE(MACRO__pending_response(3, &flag, pair));
}

TEST_F(MacroControl, RecordButtonAsksForTheFileAndStopsOnItsSecondPress) {
  const std::string path = (dir_.path() / "button.macro").string();
  // The registered record button's first press asks for a file name, answered by the queued name
  // and accept, and starts recording. Its second press stops recording, and each press sets the
  // status message.
  UI_MACRO_register_buttons();
  HL_queue_type_name(path);
  HL_queue_accept();
  MACRO__start_record_button();
  ASSERT_TRUE(MACRO_isRecord());
  EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Macro recording started");
  MACRO__start_record_button();
  EXPECT_FALSE(MACRO_isRecord());
  EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Macro recording terminated");
}

// A session that ends while a macro is recorded closes the recording, so
// the file holds what was recorded and no record of it stays behind.
TEST_F(MacroControl, AResetWhileRecordingClosesTheRecordedFile) {
  const std::string path = (dir_.path() / "reset.macro").string();
  // Recording starts on a fresh path without overwrite. The reset ends it, and the file holds the
  // header's closing asterisks followed by the recorded line.
  ASSERT_TRUE(MACRO__start_record(path.c_str(), false));
  MACRO__record_line("MENU, 0, BEFORE_RESET");
  kvui::reset_session();
  EXPECT_FALSE(MACRO_isRecord());
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("*****************\nMENU, 0, BEFORE_RESET\n"), std::string::npos)
      << text.str();
}

} // namespace
