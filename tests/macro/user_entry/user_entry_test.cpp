// User entry points: recorded from the open dialog with their item block
// and default actions, and played by taking the defaults or by letting the
// user fill the dialog in until the continue button.
#include <gtest/gtest.h>

#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "basesvc/files/text_file.h"
#include "headless/headless_boxes.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/menus/menus_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "tests/macro/values/values_fixture.h"
#include <kvui/macro_settings.h>
#include <kvui/macro_user_entry.h>
#include <kvui/mb.h>
#include <kvui/sm_ui.h>

namespace {

class UserEntryTest : public MacroValuesTest {
protected:
  // The UI is marked as up after the base SetUp, so every case here runs as a session would, with
  // dialogs and boxes shown.
  void SetUp() override {
    MacroValuesTest::SetUp();
    MT__set_ui_up(true);
  }

  // Both user-entry playback settings are global. Switching them off here, before the base fixture
  // tears down, keeps a case that sets them from changing the next one.
  void TearDown() override {
    MACRO_set_ue_pb_with_defaults(false);
    MACRO_set_def_user_entry_dialog(false);
    MacroValuesTest::TearDown();
  }

  // The recorded file's user-entry lines and USE_ITEM block, without their
  // comments.
  static constexpr std::size_t RECORDING_LIMIT = 1 << 20;

  // The whole file is read with a cap of RECORDING_LIMIT, 1 << 20 = 1048576 bytes. A failed read
  // is reported as a test failure with the reader's message.
  static std::vector<std::string> entry_lines(const std::string &path) {
    std::string text, message;
    EXPECT_EQ(CFI_read_whole_file(path.c_str(), RECORDING_LIMIT, &text, &message), 0) << message;
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      // Leading spaces are dropped first so that indented lines such as " USE_ITEM ..." still
      // match. rfind(x, 0) == 0 is a starts-with test.
      line.erase(0, line.find_first_not_of(' '));
      if (line.rfind("USER_ENTRY", 0) != 0 && line.rfind("USE_ITEM", 0) != 0)
        continue;
      // Cutting at the two-space comment mark turns "USE_ITEM  1 (1 INTE 0) = 3  ! Count" into
      // "USE_ITEM  1 (1 INTE 0) = 3". Prompt lines have no such mark, so they stay whole,
      // including any trailing space.
      if (const std::size_t bang = line.find("  !"); bang != std::string::npos)
        line.erase(bang);
      lines.push_back(line);
    }
    return lines;
  }

  // Whether a box with the title was shown whose lines hold `text`.
  static bool entry_box_shown(const std::string &title, const std::string &text) {
    // Every box the headless layer reports as shown is searched, so a box that was already closed
    // before the check still counts.
    for (const HL_box_state_s &box : HL_ask_shown_boxes())
      if (box.title == title)
        for (const std::string &line : box.lines)
          if (line.find(text) != std::string::npos)
            return true;
    return false;
  }

  // The recording goes to the fixture's values directory, so each case writes its own file.
  std::string record_path() const { return (values_dir_.path() / "entry.macro").string(); }
};

TEST_F(UserEntryTest, RecordedEntryWritesItsBlockOncePerDialog) {
  ASSERT_TRUE(MACRO__start_record(record_path().c_str(), false));
  bool active_in_entry = false;
  bool second_refused = false;
  // The whole case runs inside the dialog's callback while the dialog is open. A first entry is
  // started, checked and ended with the continue, and then a second entry is made in the same
  // dialog.
  run(value_items(), {[&](DLG_cb_data_s *h) {
                        ASSERT_TRUE(MACRO_user_entry(false));
                        // Both the query and the UI state must report the entry. The second press
                        // is made while that entry is still active, and it must be refused without
                        // ending it.
                        active_in_entry = MACRO_ask_user_entry_active() &&
                                          smUIinState(nullptr, MACRO_STATE_USER_ENTRY);
                        // A dialog outside the top tile offers no continue
                        // button: a press then starts no entry inside the
                        // one being made.
                        second_refused = !MACRO_user_entry(false) && MACRO_ask_user_entry_active();
                        // The continue path.
                        MACRO_end_user_entry(h->index, 1);
                        EXPECT_FALSE(MACRO_ask_user_entry_active());
                        // A second entry in the same dialog writes its prompt, BEGIN and END but
                        // no new USE_ITEM block.
                        ASSERT_TRUE(MACRO_user_entry(false));
                        MACRO_end_user_entry(h->index, 1);
                      }});
  MACRO_abort_record();
  EXPECT_TRUE(active_in_entry);
  EXPECT_TRUE(second_refused);
  EXPECT_FALSE(smUIinState(nullptr, MACRO_STATE_USER_ENTRY));
  const std::vector<std::string> lines = entry_lines(record_path());
  ASSERT_GE(lines.size(), 10u) << log();
  // Expected order: the first prompt, the five USE_ITEM lines of the value items at 1 to 5, then
  // BEGIN and END. After that comes the second entry's prompt, BEGIN and END.
  EXPECT_EQ(lines[0], "USER_ENTRY_PROMPT -2 0");
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(lines[i].find("USE_ITEM"), 0u) << lines[i];
  EXPECT_EQ(lines[6], "USER_ENTRY_BEGIN");
  EXPECT_EQ(lines[7], "USER_ENTRY_END");
  EXPECT_EQ(lines[8], "USER_ENTRY_PROMPT -2 0");
  EXPECT_EQ(lines[9], "USER_ENTRY_BEGIN") << "no second block for the same dialog";
  EXPECT_EQ(lines[10], "USER_ENTRY_END");
}

TEST_F(UserEntryTest, InstructionsAreRecordedAfterOkAndCancelWritesNoBegin) {
  ASSERT_TRUE(MACRO__start_record(record_path().c_str(), false));
  // The callback ignores its argument and finds the dialog through DLG_ask_current instead.
  run(value_items(), {[&](DLG_cb_data_s *) {
                        // The two entered texts answer the instructions prompt that
                        // MACRO_user_entry(true) opens, and OK accepts them. Each text is recorded
                        // as one USER_ENTRY_PROMPT_TEXT line with a trailing space.
                        HL_queue_enter("Type the wall's name.");
                        HL_queue_enter("Then press OK.");
                        HL_queue_answer("OK");
                        ASSERT_TRUE(MACRO_user_entry(true));
                        MACRO_end_user_entry(DLG_ask_current(), 1);
                        // The second press is cancelled at its prompt. It returns false, starts no
                        // entry and records only a prompt line with -3 where the accepted one had
                        // -2.
                        HL_queue_answer("Cancel");
                        EXPECT_FALSE(MACRO_user_entry(true));
                        EXPECT_FALSE(MACRO_ask_user_entry_active());
                        // The queued OK press is what closes the dialog, since run is given -1 as
                        // its finishing action.
                        HL_queue_press(HL_NAV_OK);
                      }},
      -1);
  MACRO_abort_record();
  const std::vector<std::string> lines = entry_lines(record_path());
  // The prompt and its two text lines take indexes 0 to 2 and the five USE_ITEM lines take 3 to 7.
  // That puts BEGIN and END at 8 and 9 and leaves the cancelled prompt as the eleventh and last
  // line.
  ASSERT_GE(lines.size(), 11u) << log();
  EXPECT_EQ(lines[0], "USER_ENTRY_PROMPT -2 2 1");
  EXPECT_EQ(lines[1], "USER_ENTRY_PROMPT_TEXT Type the wall's name. ");
  EXPECT_EQ(lines[2], "USER_ENTRY_PROMPT_TEXT Then press OK. ");
  EXPECT_EQ(lines[8], "USER_ENTRY_BEGIN");
  EXPECT_EQ(lines[9], "USER_ENTRY_END");
  EXPECT_EQ(lines[10], "USER_ENTRY_PROMPT -3 2 1");
  EXPECT_EQ(lines.size(), 11u) << "nothing after a cancelled prompt";
}

TEST_F(UserEntryTest, OkInTheEntrysDialogEndsTheEntryAsTheContinueWould) {
  ASSERT_TRUE(MACRO__start_record(record_path().c_str(), false));
  // The entry is started but never ended in the callback. Run's default finish presses OK, and
  // that alone must close the entry and write USER_ENTRY_END after the prompt, five USE_ITEM lines
  // and BEGIN, which puts it at index 7.
  run(value_items(), {[&](DLG_cb_data_s *) { ASSERT_TRUE(MACRO_user_entry(false)); }});
  EXPECT_FALSE(MACRO_ask_user_entry_active());
  MACRO_abort_record();
  const std::vector<std::string> lines = entry_lines(record_path());
  ASSERT_GE(lines.size(), 8u) << log();
  EXPECT_EQ(lines[7], "USER_ENTRY_END");
}

TEST_F(UserEntryTest, PressWithoutDialogIsAnInternalErrorAndStartsNothing) {
  ASSERT_TRUE(MACRO__start_record(record_path().c_str(), false));
  // No dialog is open, so the press fails, logs an internal error and writes no entry lines to the
  // recording.
  EXPECT_FALSE(MACRO_user_entry(false));
  EXPECT_FALSE(MACRO_ask_user_entry_active());
  MACRO_abort_record();
  EXPECT_TRUE(logged("There is no dialog available for user entry.")) << log();
  EXPECT_TRUE(entry_lines(record_path()).empty());
}

} // namespace

namespace {

class UserEntryPlaybackTest : public UserEntryTest {
protected:
  // A main menubar with the "User Entry" button, as the session has it.
  void SetUp() override {
    UserEntryTest::SetUp();
    // The button's callback calls MACRO_user_entry(false) as the session's own button does, so a
    // recorded MENU line naming KV_MACRO_USER_ENTRY has a button to press. Both arrays end with an
    // empty entry and are static so they outlive SetUp.
    static const MB_button_definition_s entry[] = {
        {13317, MB_TYPE_BUTTON, "KV_MACRO_USER_ENTRY", "User Entry",
         [](int, void *, MB_callback_info_t *) {
           MACRO_user_entry(false);
           return MB_CB_CONTINUE;
         },
         nullptr, nullptr, nullptr, 0},
        {}};
    static const MB_button_definition_s top[] = {
        {MB_LAST_BUTTON_ID - 1, MB_TYPE_CASCADE, "TEST_MACRO", "Macro", nullptr, nullptr, entry,
         nullptr, 0},
        {}};
    // The menubar is built from the Macro cascade, its button instances are registered, and then
    // the menubar itself is registered and set as the main menubar.
    MB_menubar_data_s *menubar = MB__new_menubar(MB_MAIN_MENUBAR, nullptr, nullptr, false);
    MB__build_menubar_instances(menubar, nullptr, top);
    MB__register_button_instances(menubar, MB_ask_first_instance(menubar));
    MB_register_menubar(menubar);
    MB_set_main_menubar(menubar);
  }

  // A dialog whose entry point holds Count at 5 and whose recorded
  // default actions ask Count again.
  static std::string entry_macro(const std::string &prompt) {
    // The prompt is spliced in right after the recorded User Entry press. The USE_ITEM block holds
    // Count at 5, the ASK_ITEM between BEGIN and END is the default action with 9, and DIALOG_END
    // -2 closes the dialog with OK.
    return "DIALOG_BEGIN \"Runtime\" 0\n"
           "MENU, 0, KV_MACRO_USER_ENTRY KV_GATEWAY_MAIN_MENUBAR ! KV_MACRO_USER_ENTRY\n" +
           prompt +
           "USE_ITEM  0 (1 REAL 0) = 1  ! Length\nUSE_ITEM  1 (1 INTE 0) = 5  ! Count\n"
           "USE_ITEM  2 (1 BOOL 0) = 0  ! Flag\nUSE_ITEM  3 (1 OPTM 0) = 0  ! Steel\n"
           "USE_ITEM  4 (1 STRN 0) = \"block\"  ! Name\n"
           "USER_ENTRY_BEGIN\n"
           "ASK_ITEM  1 (1 INTE 0) = 9  ! Count\n"
           "USER_ENTRY_END\n"
           "DIALOG_END -2, 0 ! Runtime: OK\n";
  }

  // Plays the macro in the dialog; the entry point is reached through its
  // recorded "User Entry" button press.
  void play_entry(const std::string &lines, std::vector<std::function<void(DLG_cb_data_s *)>> user = {},
                  int finish = HL_NAV_OK) {
    // The lines are queued for playback before the dialog runs and plays them. The user callbacks
    // run inside the dialog, and finish is the action run uses to close it, OK by default.
    play_lines(lines);
    run(value_items(), std::move(user), finish);
  }
};

TEST_F(UserEntryPlaybackTest, DefaultsArePlayedWithoutAskingWhenSoSet) {
  // With defaults set for playback the entry plays without the User Entry Default box. Count ends
  // at the block's 5, and the entry is not left active.
  MACRO_set_ue_pb_with_defaults(true);
  play_entry(entry_macro("USER_ENTRY_PROMPT -2 0\n"));
  EXPECT_EQ(count, 5) << "the entry's block " << log();
  EXPECT_FALSE(logged("Macro Out Of Sync")) << log();
  EXPECT_FALSE(entry_box_shown("User Entry Default", "Macro User Entry Point."));
  EXPECT_FALSE(MACRO_ask_user_entry_active());
}

TEST_F(UserEntryPlaybackTest, RecordedContinuePressAmongTheDefaultsStartsNothing) {
  MACRO_set_ue_pb_with_defaults(true);
  std::string lines = entry_macro("USER_ENTRY_PROMPT -2 0\n");
  // A second recorded User Entry press is put just before the ASK_ITEM, inside the default
  // actions. Playing it must neither start an entry nor break sync, and Count still ends at 5.
  lines.insert(lines.find("ASK_ITEM"),
               "MENU, 0, KV_MACRO_USER_ENTRY KV_GATEWAY_MAIN_MENUBAR ! KV_MACRO_USER_ENTRY\n");
  play_entry(lines);
  EXPECT_EQ(count, 5) << log();
  EXPECT_FALSE(logged("Macro Out Of Sync")) << log();
  EXPECT_FALSE(MACRO_ask_user_entry_active());
}

TEST_F(UserEntryPlaybackTest, StartEntryLeavesTheDialogToTheUserUntilTheContinue) {
  // With the default dialog set, the User Entry Default box is shown, and the queued Start Entry
  // answer hands the dialog to the user.
  MACRO_set_def_user_entry_dialog(true);
  HL_queue_answer("Start Entry");
  bool paused = false;
  bool values_off = false;
  int asked = -1;
  play_entry(entry_macro("USER_ENTRY_PROMPT -2 0\n"),
             {[&](DLG_cb_data_s *h) {
               // While the user has the dialog, playback is paused and recorded values are
               // switched off. Asking the item therefore reads what the user typed.
               paused = MACRO_ask_user_entry_active() && MACRO_is_paused();
               values_off = !MACRO_ask_recorded_values_switch();
               const int typed = 7;
               // The user types 7 and asking with the activate reason reads it back. Ending with 1
               // is the continue that returns control to playback.
               mtSetItemValue(h, 1, &typed);
               KVUI_value_cb_s value{};
               value.reason = KVUI_ACTIVATE_REASON;
               mtAskItemValue(h, 1, &value);
               asked = value.integer_value;
               MACRO_end_user_entry(h->index, 1);
             }},
             -1);
  EXPECT_TRUE(entry_box_shown("User Entry Default", "Macro User Entry Point.")) << log();
  EXPECT_TRUE(paused);
  EXPECT_TRUE(values_off);
  EXPECT_EQ(asked, 7) << "the user's value, not the recorded 9";
  EXPECT_FALSE(MACRO_ask_user_entry_active());
  EXPECT_FALSE(logged("Macro Out Of Sync")) << log();
}

TEST_F(UserEntryPlaybackTest, PromptMismatchesAreSyncErrors) {
  struct case_s {
    const char *prompt;
    const char *error;
  };
  // Each case breaks the prompt line: one with a field missing, one with a field far beyond int
  // range, and one with -2 2 1 followed by a single text line. All three give the same message.
  const case_s cases[] = {
      {"USER_ENTRY_PROMPT -2\n", "Incorrect number of fields in user entry prompt"},
      {"USER_ENTRY_PROMPT -2 99999999999 1\n", "Incorrect number of fields in user entry prompt"},
      {"USER_ENTRY_PROMPT -2 2 1\nUSER_ENTRY_PROMPT_TEXT only one\n",
       "Incorrect number of fields in user entry prompt"},
  };
  for (const case_s &c : cases) {
    const std::size_t mark = log().size();
    // OK answers the error box that each broken prompt raises. The log is read only from the mark
    // on, so messages from earlier cases do not count.
    HL_queue_answer("OK");
    play_entry(entry_macro(c.prompt));
    EXPECT_NE(log_since(mark).find(c.error), std::string::npos) << c.prompt << log_since(mark);
    EXPECT_FALSE(MACRO_ask_user_entry_active());
  }
}

TEST_F(UserEntryPlaybackTest, DefaultBoxAnswersAndMissingBlocks) {
  MACRO_set_def_user_entry_dialog(true);
  // The item block here is not followed by USER_ENTRY_BEGIN or DIALOG_END, and each case adds what
  // it needs.
  const std::string no_begin = "DIALOG_BEGIN \"Runtime\" 0\n"
                               "MENU, 0, KV_MACRO_USER_ENTRY KV_GATEWAY_MAIN_MENUBAR ! KV_MACRO_USER_ENTRY\n"
                               "USER_ENTRY_PROMPT -2 0\n"
                               "USE_ITEM  0 (1 REAL 0) = 1  ! Length\nUSE_ITEM  1 (1 INTE 0) = 5  ! Count\n"
                               "USE_ITEM  2 (1 BOOL 0) = 0  ! Flag\nUSE_ITEM  3 (1 OPTM 0) = 0  ! Steel\n"
                               "USE_ITEM  4 (1 STRN 0) = \"block\"  ! Name\n";
  struct case_s {
    const char *answer;
    std::string lines;
    const char *seen; // in the log, or null
    MACRO_end_reason_t reason;
  };
  // Default Entry plays the defaults and goes on, and Quit Playback ends the session. Default
  // Entry without a BEGIN and Start Entry without an END are sync errors. A cancelled prompt (-3)
  // gets no box answer and ends the entry at once.
  const case_s cases[] = {
      {"Default Entry", entry_macro("USER_ENTRY_PROMPT -2 0\n"), nullptr, MACRO_END_NONE},
      {"Quit Playback", entry_macro("USER_ENTRY_PROMPT -2 0\n"), nullptr, MACRO_END_SESSION_END},
      {"Default Entry", no_begin + "DIALOG_END -2, 0 ! Runtime: OK\n",
       "User entry default block is not available.", MACRO_END_SYNC_ERROR},
      {"Start Entry", no_begin + "USER_ENTRY_BEGIN\n", "End of user entry not found", MACRO_END_SYNC_ERROR},
      // A cancelled instructions prompt: the entry ends at once and the
      // playback goes on with the dialog.
      {nullptr,
       "DIALOG_BEGIN \"Runtime\" 0\n"
       "MENU, 0, KV_MACRO_USER_ENTRY KV_GATEWAY_MAIN_MENUBAR ! KV_MACRO_USER_ENTRY\n"
       "USER_ENTRY_PROMPT -3 2 1\nDIALOG_END -2, 0 ! Runtime: OK\n",
       nullptr, MACRO_END_NONE},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.answer != nullptr ? c.answer : "cancelled prompt");
    const std::size_t mark = log().size();
    if (c.answer != nullptr)
      HL_queue_answer(c.answer);
    // A sync error raises a further box, so OK is queued after the answer to the default box.
    if (c.reason == MACRO_END_SYNC_ERROR)
      HL_queue_answer("OK");
    play_entry(c.lines);
    const std::string seen = log_since(mark);
    if (c.seen != nullptr) {
      EXPECT_NE(seen.find(c.seen), std::string::npos) << seen;
    }
    // Only cases that end playback check the end reason. The others must play through without
    // going out of sync.
    if (c.reason != MACRO_END_NONE)
      EXPECT_EQ(MACRO__ask_end_reason(), c.reason) << seen;
    else
      EXPECT_EQ(seen.find("Macro Out Of Sync"), std::string::npos) << seen;
    EXPECT_FALSE(MACRO_ask_user_entry_active());
    // Playback is aborted after each case so that the next one starts with no playback running.
    MACRO_abort_playback();
  }
}

TEST_F(UserEntryPlaybackTest, InstructionsStayOnScreenForTheEntry) {
  // Verbose user entry shows the prompt's texts. They appear in the default box and in a non-modal
  // User Entry Instructions box, which the callback must see while the user has the dialog.
  MACRO__set_verbose_user_entry(true);
  HL_queue_answer("Start Entry");
  bool shown_during = false;
  play_entry(entry_macro("USER_ENTRY_PROMPT -2 2 1\nUSER_ENTRY_PROMPT_TEXT Type a count. \n"
                         "USER_ENTRY_PROMPT_TEXT Then press OK. \n"),
             {[&](DLG_cb_data_s *) {
               for (const HL_box_state_s &box : HL_ask_shown_boxes())
                 shown_during = shown_during || (box.role == HL_BOX_NONMODAL &&
                                                 box.title == "User Entry Instructions");
             }});
  // The switch is turned off before the checks because TearDown does not reset it.
  MACRO__set_verbose_user_entry(false);
  EXPECT_TRUE(entry_box_shown("User Entry Default", "Type a count.")) << log();
  EXPECT_TRUE(entry_box_shown("User Entry Instructions", "Then press OK.")) << log();
  EXPECT_TRUE(shown_during);
  EXPECT_FALSE(MACRO_ask_user_entry_active()) << "OK in the dialog ends the entry";
  EXPECT_FALSE(logged("Macro Out Of Sync")) << log();
}

TEST_F(UserEntryPlaybackTest, SystemLogPlaybackTakesEveryDefaultWithoutABox) {
  MACRO_set_def_user_entry_dialog(true);
  std::string log_text;
  // The macro becomes a system log by putting "&MACRO " before each of its lines. Each line ends
  // with a newline, so every find below hits one.
  const std::string macro = macro_header("Macro Version 7.50") + entry_macro("USER_ENTRY_PROMPT -2 0\n");
  for (std::size_t at = 0; at < macro.size();) {
    const std::size_t end = macro.find('\n', at);
    log_text += "&MACRO " + macro.substr(at, end - at) + "\n";
    at = end + 1;
  }
  const auto path = values_dir_.write("entry.syslog", log_text);
  // Playback from a system log takes every default. Even with the default dialog set, no box is
  // shown and Count ends at the block's 5.
  ASSERT_TRUE(MACRO__start_playback(path.c_str()));
  ASSERT_TRUE(MACRO__is_syslog_playback());
  run(value_items(), {});
  EXPECT_EQ(count, 5) << log();
  EXPECT_FALSE(entry_box_shown("User Entry Default", "Macro User Entry Point."));
  EXPECT_FALSE(logged("Macro Out Of Sync")) << log();
}

} // namespace
