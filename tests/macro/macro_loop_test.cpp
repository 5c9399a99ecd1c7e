// The playback event loop: the headless loops ask the macro before they
// wait, the keyword rows, the checks of each kind of loop, and the nesting
// of callbacks under macro control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/loop/macro_loop_internal.h"
#include "macro_fixture.h"
#include <kvui/evt.h>
#include <kvui/macro_control.h>
#include <kvui/macro_loop.h>

namespace {

using MacroLoop = MacroTest;

// Records, in the order they ran, the CONTEXT_END lines the handler received and the queued calls
// end_loop made; each test clears it before use.
std::vector<std::string> g_order;

// Queues a headless call that records `what` and sets the loop's return value to 1, which makes
// the loop entered by run_top_level return. Only the pointer is captured, so `what` must outlive
// the call; every caller passes a string literal.
void end_loop(const char *what) {
  HL_queue_call(
      [what] {
        g_order.emplace_back(what);
        EVT_loop_set_return_value(1);
      },
      what);
}

// Enters the top-level event loop and returns the response it wrote. Nothing else here ends that
// loop, so each test queues end_loop first.
int run_top_level() {
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  return response;
}

TEST_F(MacroLoop, KeywordRowsAreFoundByTheirWholeFirstWord) {
  // Each row pairs a line with the keyword of the row it must find. "EVENTS 1" finds none, so a
  // keyword must fill the whole first word. "SWITCH 1" finds SWITCH, not SWITCH_TAB_PAGE. "OK: -2"
  // finds OK, so a colon ends the word. Leading blanks are skipped, and an empty line finds no
  // row.
  const struct {
    const char *line;
    const char *keyword; // null: no row
  } cases[] = {{"MENU, 0, A", "MENU"},        {"EVENTS 1", nullptr},
               {"  TBR x", "TBR"},            {"SWITCH_TAB_PAGE 1", "SWITCH_TAB_PAGE"},
               {"SWITCH 1", "SWITCH"},        {"OK: -2", "OK"},
               {"DIALOG_END -2", nullptr},    {"", nullptr},
               {"MODIFY_VERIFY_EVENT", "MODIFY_VERIFY_EVENT"}};
  for (const auto &c : cases) {
    const MACRO_keyword_row_s *row = MACRO__find_keyword_row(c.line);
    EXPECT_STREQ(row != nullptr ? row->keyword : nullptr, c.keyword) << c.line;
  }
  // The table ends at the first row whose kind is 0. Counting the rows before it checks that
  // MACRO_KEYWORD_ROWS matches the table's length.
  int rows = 0;
  for (const MACRO_keyword_row_s *row = MACRO__ask_keyword_table(); row->kind != 0; ++row)
    ++rows;
  EXPECT_EQ(rows, MACRO_KEYWORD_ROWS);
}

// The user's queued actions wait while the macro plays.
TEST_F(MacroLoop, HeadlessLoopPlaysTheMacroBeforeTheUsersActions) {
  g_order.clear();
  // The handler receives each CONTEXT_END line. Both lines land in g_order ahead of "user", though
  // the user's call was queued before the loop was entered.
  MACRO_set_context_end_handler([](const char *line) { g_order.emplace_back(line); });
  ASSERT_TRUE(MACRO__start_playback(
      write("c.macro", header() + "CONTEXT_END 1\nCONTEXT_END 2\n").c_str()));
  end_loop("user");
  run_top_level();
  EXPECT_EQ(g_order, (std::vector<std::string>{"CONTEXT_END 1", "CONTEXT_END 2", "user"}));
  // Playback ends by itself with the normal reason once its last line has played.
  EXPECT_FALSE(MACRO_isPlayback());
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL);
}

TEST_F(MacroLoop, ContextChecksRefuseLinesThatDoNotFitTheWaitingLoop) {
  const struct {
    const char *line;
    const char *box_text; // a line of the "Macro Out Of Sync" box
  } cases[] = {
      {"SWITCH 1 2 3", "At top level"},
      {"EVENT ACTIVATE -2 0, 1, 0, 0, 0! x", "There are no dialogs present."},
      {"DYN_POP_TOGGLE 1 1", "Macro file is possibly corrupt."},
      {"CUSTOM 3 turn 90 ! knob", "Dialog with identity 3 is not registered"},
  };
  // Each line is refused by the top-level loop. The queued "OK" answers the out-of-sync box, then
  // playback stops with a sync error, and only the user's call is left to run.
  for (const auto &c : cases) {
    g_order.clear();
    // The same file name is written again in each round, so each playback reads only this case's
    // line.
    ASSERT_TRUE(MACRO__start_playback(write("x.macro", header() + c.line + "\n").c_str()));
    HL_queue_answer("OK");
    end_loop("user");
    run_top_level();
    EXPECT_FALSE(MACRO_isPlayback()) << c.line;
    EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_SYNC_ERROR) << c.line;
    EXPECT_TRUE(box_shown("Macro Out Of Sync", c.box_text)) << c.line;
    EXPECT_EQ(g_order, std::vector<std::string>{"user"});
  }
}

// Commands played at top level that the session cannot carry out stop the
// playback with their reason; a rewind of no dialogs plays on.
TEST_F(MacroLoop, TopLevelCommandLinesThatCannotBePlayedStopThePlayback) {
  const struct {
    const char *line;
    const char *box_text; // null: played without error
  } cases[] = {
      {"CURSOR_EVENT 0 106,1,0 ! pick", "There are no open parts."},
      {"POPUP KV_GATEWAY_VIEW_POPUP 99, 0, 0, 0", "Unable to locate the recorded view."},
      {"POPUP KV_GATEWAY_VIEW_POPUP", "Incorrect number of arguments detected in current macro line."},
      {"CONFIRMATION 0",
       "KV Selection is not prepared to confirm on objects, the Quick Pick is not present."},
      {"CONFIRMATION", "Incorrect number of arguments detected in current macro line."},
      {"RESET", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    g_order.clear();
    ASSERT_TRUE(MACRO__start_playback(write("t.macro", header() + c.line + "\n").c_str()));
    // An answer is queued only for the cases that show a box; RESET plays without one.
    if (c.box_text != nullptr)
      HL_queue_answer("OK");
    end_loop("user");
    run_top_level();
    EXPECT_FALSE(MACRO_isPlayback());
    EXPECT_EQ(MACRO__ask_end_reason(), c.box_text != nullptr ? MACRO_END_SYNC_ERROR : MACRO_END_NORMAL);
    if (c.box_text != nullptr) {
      EXPECT_TRUE(box_shown("Macro Out Of Sync", c.box_text));
    }
    EXPECT_EQ(g_order, std::vector<std::string>{"user"});
  }
}

// A dialog's begin the loop meets itself opened no dialog: it is written
// again with the item-block starts that follow it.
TEST_F(MacroLoop, DialogBeginMetAtTopLevelIsWrittenAgainWithItsFollowers) {
  g_order.clear();
  // DIALOG_BEGIN is met by the top-level loop with no dialog opened for it. It and the BEG_ITEM
  // after it are logged again with the "&MACRO" prefix, and playback still ends normally.
  ASSERT_TRUE(MACRO__start_playback(
      write("b.macro", header() + "DIALOG_BEGIN \"Persistent Dialog\" 7\nBEG_ITEM 0\n"
                                  "DIALOG_PERSISTENT_END 7\n")
          .c_str()));
  end_loop("user");
  run_top_level();
  EXPECT_EQ(g_order, std::vector<std::string>{"user"});
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL);
  // On failure, the whole log is printed to show what was written instead.
  EXPECT_TRUE(logged("&MACRO DIALOG_BEGIN \"Persistent Dialog\" 7\n")) << log();
  EXPECT_TRUE(logged("&MACRO BEG_ITEM 0\n"));
  // The persistent end is an extension line: the loader takes it out of
  // the stream and its player does nothing.
  EXPECT_FALSE(logged("&MACRO DIALOG_PERSISTENT_END 7\n"));
}

TEST_F(MacroLoop, AMessageBoxMetByAnotherLineHaltsThePlayback) {
  // The box comes from the direct mtMessage call rather than from the MENU line. Showing it while
  // playback waits on another line halts playback with the internal-error reason and sets the
  // status-area message.
  ASSERT_TRUE(MACRO__start_playback(write("m.macro", header() + "MENU, 0, A\n").c_str()));
  // This answers the error box that mtMessage shows.
  HL_queue_answer("OK");
  const char *lines[] = {"Something happened."};
  mtMessage(ERROR_MB, lines, 1);
  EXPECT_FALSE(MACRO_isPlayback());
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_INTERNAL_ERROR);
  EXPECT_TRUE(logged("Macro playback halted at line #10 due to an Velk error."));
  EXPECT_TRUE(logged("Macro line is: MENU, 0, A"));
  EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Macro terminated on Velk error.");
}

TEST_F(MacroLoop, CallbackNestingIsBoundedAndBalanced) {
  // The nesting holds up to five dialogs. A sixth increment logs, then resets the count to 0 and
  // the top to -1. A decrement at 0 logs and leaves the count at 0.
  for (int dialog = 1; dialog <= 5; ++dialog)
    MACRO_increment_cb_flag(dialog);
  int top = 0;
  // Returns the nesting count and writes the top dialog's identity; after pushing 1 through 5 both
  // are 5.
  EXPECT_EQ(MACRO__ask_cb_top(&top), 5);
  EXPECT_EQ(top, 5);
  MACRO_increment_cb_flag(6);
  EXPECT_TRUE(logged("Attempt to increment macro_recursed_events.count past 5, resetting to 0."));
  EXPECT_EQ(MACRO__ask_cb_top(&top), 0);
  EXPECT_EQ(top, -1);
  EXPECT_EQ(MACRO_decrement_cb_flag(), 0);
  EXPECT_TRUE(logged("Attempt to decrement macro_recursed_events.count past 0, resetting to 0."));
  // With nothing nested, dialog 3 counts as the outer callback.
  EXPECT_TRUE(MACRO__is_outer_callback(3)) << "nothing nested";
  {
    // While the guard for dialog 3 is in scope, 3 is no longer outer. MACRO_begin_new_dialog
    // returns 3, and the count reads 0 both inside and after the scope.
    MACRO_cb_nesting_guard_s nested(3);
    EXPECT_FALSE(MACRO__is_outer_callback(3));
    EXPECT_EQ(MACRO_begin_new_dialog(), 3);
    EXPECT_EQ(MACRO_ask_cb_flag_count(), 0);
    MACRO_end_new_dialog(3);
  }
  EXPECT_EQ(MACRO_ask_cb_flag_count(), 0);
}

} // namespace
