// Commands run through the wrappers and what the user sees of their
// errors: recovery through the undo journal, the boxes of error codes, the
// codes never shown, the assertion dialog and the legacy numbered menu.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "apps_support.h"
#include "basesvc/session/callback.h"
#include "basesvc/session/kv_reason.h"
#include "commonkit/rtenv.h"
#include "datakeep/undo.h"
#include <kvui/ui_states.h>
#include <kvui/ui_te.h>
#include <kvui/uierror.h>
#include "kvui/session/apps/commands/commands_internal.h"
#include "kvui/base/test_hooks.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"

using namespace apps_test;

namespace {

// The code failing_command raises. The wrapper's log line and the last-failure box are both
// expected to show this number.
constexpr int kCommandError = 650003;
// Shared by the commands and the tests. SetUp sets it to 1, so after a rollback the tests find 1
// again instead of the 2, 3 or 5 a command or test wrote.
int g_value = 0;

// A command that records its change, then fails.
void failing_command() {
  // The mark is set before UNDO_save_bytes, so the saved bytes of g_value fall after it.
  // Recovering to this mark then brings g_value back to 1.
  UNDO_mark_t mark = UNDO_NO_MARK;
  JA_SESSION_set_undo_mark(UNDO_KV_VISIBLE, "Move", &mark);
  UNDO_save_bytes(&g_value, sizeof g_value);
  g_value = 2;
  // The failure comes after the change, so recovery has a saved change to roll back.
  ERROR_raise(kCommandError);
}

// A null answer becomes an empty string, so the tests can compare the status line with "" as well
// as with the recovered texts.
std::string status_line() {
  const char *text = KVUI_ask_message(UI_STATUS_AREA);
  return text != nullptr ? text : "";
}

class CommandWrappersTest : public AppsTest {
protected:
  // The base SetUp runs first. Setting g_value after it gives every test the same starting value
  // of 1.
  void SetUp() override {
    AppsTest::SetUp();
    g_value = 1;
  }
};

// The user picks a command from the menubar while the top-level loop runs;
// the command fails and its change is rolled back.
TEST_F(CommandWrappersTest, AFailingCommandIsRolledBackToTheMarkItSetAndTheStatusLineSaysSo) {
  // The queued call runs inside the event loop as a pick of the labelled button. The command goes
  // in as a void pointer, with no client data.
  HL_queue_call([] { UI_TE_command(100, reinterpret_cast<void *>(&failing_command), nullptr); },
                "button Move");
  HL_queue_wait(10);
  // Raising 4242 is the only way the loop ends here. raised() answers that code, which shows the
  // command's own error 650003 was caught by the wrapper and never left the loop.
  HL_queue_call([] { ERROR_raise(4242); }, "leave");
  EXPECT_EQ(raised([] { UI_APP_event_loop(); }), 4242);
  EXPECT_EQ(g_value, 1);
  // The rollback also removes the mark the command set, so no visible mark is left.
  EXPECT_EQ(JAX_SESSION_get_newest_visible_undo_mark(), UNDO_NO_MARK);
  EXPECT_EQ(status_line(), UI_TE_RECOVERED_TEXT);
  EXPECT_TRUE(logged("DA2 function ended by error 650003"));
}

TEST_F(CommandWrappersTest, RecoveryGoesBackToTheNextVisibleMarkOrElseTheActiveMark) {
  // The active mark is set up here as the place recovery falls back to when no visible mark
  // follows it.
  UI_TE_init_undo("Update", "Enter", "Exit");
  UI_TE_set_active_mark("Active");
  const int active = UI_TE_ask_active_mark();
  UNDO_save_bytes(&g_value, sizeof g_value);
  g_value = 5;
  // No visible mark exists yet, so recovery goes back to the active mark. g_value returns from 5
  // to 1 and the call answers 0.
  EXPECT_EQ(UI_TE_try_to_recover(kCommandError, nullptr, false), 0);
  EXPECT_EQ(g_value, 1);
  EXPECT_TRUE(UNDO_KV_mark_exists(active)); // the active mark stays

  // A visible mark set now comes after the active mark, so recovery takes it first and removes it.
  const int next = UI_TE_set_undo_mark(1, "Command");
  EXPECT_EQ(UI_TE_try_to_recover(kCommandError, nullptr, false), 0);
  EXPECT_FALSE(UNDO_KV_mark_exists(next)); // the command's mark goes
}

// Nothing to roll back: no "Error recovery completed" and no success.
TEST_F(CommandWrappersTest, RecoveryWithNothingToRollBackSaysSoAndAnswersTheCode) {
  // The journal holds nothing after a mark, so the code comes back unchanged even though
  // regeneration is asked for.
  EXPECT_EQ(UI_TE_try_to_recover(kCommandError, nullptr, true), kCommandError);
  EXPECT_EQ(status_line(), UI_TE_NOT_RECOVERED_TEXT);
}

// File-level counter for the listener. It outlives a single test, so the test resets it before
// use.
int g_all_views_regenerated = 0;

// Recovery asked to regenerate has every view regenerated: the display
// tells the all-views reason once.
TEST_F(CommandWrappersTest, RecoveryAskedToRegenerateRegeneratesEveryView) {
  g_all_views_regenerated = 0;
  CALLBACK_register(KV_REASON_ask_reason_number(5), [](int, void *, void *) { ++g_all_views_regenerated; }, nullptr);
  UI_TE_set_undo_mark(1, "Command");
  EXPECT_EQ(UI_TE_try_to_recover(kCommandError, nullptr, false), 0);
  // With false as the last argument the rollback still answers 0, but no regeneration is told.
  EXPECT_EQ(g_all_views_regenerated, 0);
  UI_TE_set_undo_mark(1, "Command");
  // With true the count rises to exactly 1: one notice stands for all views, not one per view.
  EXPECT_EQ(UI_TE_try_to_recover(kCommandError, nullptr, true), 0);
  EXPECT_EQ(g_all_views_regenerated, 1);
}

TEST_F(CommandWrappersTest, CodesThatAreNeverShownComeBackUnchangedAndATitleShowsTheText) {
  // Each of these codes comes back from recovery as it went in, and no box appears even though a
  // title is given.
  for (int code : {66, 903, 580012}) {
    SCOPED_TRACE(code);
    UI_TE_set_undo_mark(1, "Command");
    EXPECT_EQ(UI_TE_try_to_recover(code, "Move", true), code);
  }
  EXPECT_TRUE(HL_ask_shown_boxes().empty());
  // Once a text is registered for this code, recovery shows it in a box, needs the queued OK to
  // close it, and answers 0.
  ERROR_register_message(650011, "The curve is too short.");
  UI_TE_set_undo_mark(1, "Command");
  HL_queue_answer("OK");
  EXPECT_EQ(UI_TE_try_to_recover(650011, "Move", true), 0);
  ASSERT_EQ(HL_ask_shown_boxes().size(), 1u);
  EXPECT_EQ(HL_ask_shown_boxes()[0].title, "Move");
  EXPECT_EQ(HL_ask_shown_boxes()[0].lines, std::vector<std::string>{"The curve is too short."});
}

TEST_F(CommandWrappersTest, AModalCommandRunsOnlyWhenItsToggleIsSetAndHoldsItsButtonMeanwhile) {
  // The first field is the toggle state the modal wrapper reads: 0 for off, 1 for on.
  MB_callback_info_t off{0, nullptr};
  MB_callback_info_t on{1, nullptr};
  // The unary plus turns the capture-free lambda into a function pointer so it can travel as
  // void*. The note records the button held while the command runs.
  void *command = reinterpret_cast<void *>(
      +[] { note("modal command of " + std::to_string(UI_TE_ask_modal_command_button())); });
  // With the toggle off, the command is not run and no button is held (-1).
  UI_TE_modal_command(200, command, &off);
  EXPECT_EQ(UI_TE_ask_modal_command_button(), -1);
  HL_queue_call([&] { UI_TE_modal_command(200, command, &on); }, "toggle");
  HL_queue_wait(10);
  HL_queue_call([] { ERROR_raise(4242); }, "leave");
  EXPECT_EQ(raised([] { UI_APP_event_loop(); }), 4242);
  // One note carrying 200 shows the command ran once, with its button held.
  EXPECT_EQ(g_calls, std::vector<std::string>{"modal command of 200"});
  // The button is released once the command returns.
  EXPECT_EQ(UI_TE_ask_modal_command_button(), -1);
}

TEST_F(CommandWrappersTest, DecodingGivesTheTextOrTheNumberCutToTheBuffer) {
  ERROR_register_message(650012, "The face is not planar.");
  char buffer[64];
  EXPECT_STREQ(UIERROR_decode_error(buffer, sizeof buffer, 650012), "The face is not planar.");
  // A code with no registered text falls back to "Error number: " followed by the code.
  EXPECT_STREQ(UIERROR_decode_error(buffer, sizeof buffer, 650099), "Error number: 650099");
  // With 15 bytes the prefix is shortened to "Error n" while the number stays whole: 14 characters
  // plus the terminator. One byte fewer, or no buffer at all, answers null.
  EXPECT_STREQ(UIERROR_decode_error(buffer, 15, 650099), "Error n 650099");
  EXPECT_EQ(UIERROR_decode_error(buffer, 14, 650099), nullptr);
  EXPECT_EQ(UIERROR_decode_error(nullptr, 64, 650099), nullptr);
}

TEST_F(CommandWrappersTest, ProcessingAnErrorShowsOnlyTheCodesMeantForTheUser) {
  // One case of UIERROR_process_error: its arguments, the boolean it should answer, and the single
  // box line expected, if any.
  struct process_case_s {
    int code;
    int kind;
    const char *title;
    bool reported;
    const char *shown; // the box's line, null for none
  };
  // Code 0 is reported without a box. Codes 903, 580012 and 67, and the escape kind, are not
  // reported. A null title reports without a box. Only a titled error with no registered text
  // shows "Unknown Error (650013)".
  const process_case_s cases[] = {
      {0, ERROR_KIND_ERROR, "T", true, nullptr},
      {903, 2, "T", false, nullptr},
      {580012, ERROR_KIND_ERROR, "T", false, nullptr},
      {67, ERROR_KIND_ERROR, "T", false, nullptr},
      {650013, ERROR_KIND_ESCAPE, "T", false, nullptr},
      {650013, ERROR_KIND_ERROR, nullptr, true, nullptr},
      {650013, ERROR_KIND_ERROR, "T", true, "Unknown Error (650013)"},
  };
  for (const process_case_s &c : cases) {
    SCOPED_TRACE(c.code);
    // Boxes build up across cases, so each case counts only the ones it adds.
    const std::size_t before = HL_ask_shown_boxes().size();
    // An answer is queued only for the case that shows a box. Queuing one otherwise would be left
    // over for a later box.
    if (c.shown != nullptr)
      HL_queue_answer("OK");
    EXPECT_EQ(UIERROR_process_error(c.code, c.kind, c.title), c.reported);
    const std::vector<HL_box_state_s> boxes = HL_ask_shown_boxes();
    ASSERT_EQ(boxes.size() - before, c.shown != nullptr ? 1u : 0u);
    if (c.shown != nullptr) {
      EXPECT_EQ(boxes.back().lines, std::vector<std::string>{c.shown});
    }
  }
  EXPECT_TRUE(logged("No error text found for error 650013"));
}

TEST_F(CommandWrappersTest, ASecondAssertionWhileTheDialogIsUpIsNotShown) {
  // This queued call runs while the first dialog waits for its answer. It records whether a second
  // assertion got a box of its own.
  HL_queue_call([] { note(UIERROR_display_assertion_failure("b.cpp", 2, "y") ? "shown" : "not shown"); },
                "second assertion");
  HL_queue_answer("Enter debugger");
  // Even the "Enter debugger" answer makes the call answer false. The choice is only logged.
  EXPECT_FALSE(UIERROR_display_assertion_failure("a.cpp", 12, "x > 0"));
  const std::vector<HL_box_state_s> boxes = HL_ask_shown_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Assertion failed");
  EXPECT_EQ(boxes[0].lines, (std::vector<std::string>{"Line: 12, File: a.cpp", "x > 0"}));
  EXPECT_EQ(g_calls, std::vector<std::string>{"not shown"});
  EXPECT_TRUE(logged("Enter debugger requested"));

  RTENV_set_env(RTENV_BATCH_PROGRAM); // no person to answer: nothing is shown
  EXPECT_FALSE(UIERROR_display_assertion_failure("a.cpp", 12, "x > 0"));
  EXPECT_EQ(HL_ask_shown_boxes().size(), 1u);
}

TEST_F(CommandWrappersTest, TheNonModalErrorAppearsOnlyWhenAPersonRunsTheSession) {
  const char *line = "Check the sketch";
  // The non-modal box stays open without a queued answer, which is why the test counts open boxes
  // rather than shown ones.
  EXPECT_TRUE(UIERROR_display_non_modal_error(1, &line));
  EXPECT_EQ(HL_ask_open_boxes().size(), 1u);
  for (int environment : {RTENV_INTERNAL_PROGRAM, RTENV_BATCH_PROGRAM}) {
    RTENV_set_env(environment);
    // Internal and batch programs both answer false and open nothing more.
    EXPECT_FALSE(UIERROR_display_non_modal_error(1, &line));
  }
  EXPECT_EQ(HL_ask_open_boxes().size(), 1u);
}

TEST_F(CommandWrappersTest, TheLastFailureIsShownUnderHitOkOrLoggedBeforeTheToolkitIsUp) {
  UIERROR_display_last_error("Move"); // nothing failed yet
  EXPECT_TRUE(HL_ask_shown_boxes().empty());
  // Recorded as the last failure. No text is registered for 650014, so the box shows it as a
  // number.
  kvui::app::record_failure(ERROR_exception_s(650014, ERROR_KIND_ERROR, std::source_location::current()));
  HL_queue_answer("OK");
  UIERROR_display_last_error("Move");
  ASSERT_EQ(HL_ask_shown_boxes().size(), 1u);
  EXPECT_EQ(HL_ask_shown_boxes()[0].title, "Hit OK to continue");
  // The title given to the call comes first, then a blank line, then the error text. The box's own
  // title is fixed.
  EXPECT_EQ(HL_ask_shown_boxes()[0].lines,
            (std::vector<std::string>{"Move", "", "Error number: 650014"}));
  // The last-failure box leaves the status line untouched.
  EXPECT_EQ(status_line(), "");

  // With the toolkit marked as not up, the same failure goes to the log instead of a box.
  MT__set_ui_up(false);
  UIERROR_display_last_error(nullptr);
  EXPECT_TRUE(logged("uierror.c: Unable to display error message:\nError number: 650014\n"));
}

// Changes g_value without failing, so the wrapper has no error to record.
void succeeding_command() { g_value = 3; }

TEST_F(CommandWrappersTest, TheLastFailureIsTheLastCommandsAndASucceedingCommandLeavesNone) {
  HL_queue_call([] { UI_TE_command(100, reinterpret_cast<void *>(&failing_command), nullptr); },
                "button Move");
  HL_queue_wait(10);
  HL_queue_call([] { ERROR_raise(4242); }, "leave");
  ASSERT_EQ(raised([] { UI_APP_event_loop(); }), 4242);
  HL_queue_answer("OK");
  // With a null title, the box holds only the error text of the failed command's code.
  UIERROR_display_last_error(nullptr);
  ASSERT_EQ(HL_ask_shown_boxes().size(), 1u);
  EXPECT_EQ(HL_ask_shown_boxes()[0].lines, (std::vector<std::string>{"Error number: 650003"}));

  HL_queue_call([] { UI_TE_command(101, reinterpret_cast<void *>(&succeeding_command), nullptr); },
                "button Copy");
  HL_queue_wait(10);
  HL_queue_call([] { ERROR_raise(4242); }, "leave");
  ASSERT_EQ(raised([] { UI_APP_event_loop(); }), 4242);
  EXPECT_EQ(g_value, 3);
  // The succeeding command cleared the kept failure, so no second box appears.
  UIERROR_display_last_error(nullptr);
  EXPECT_EQ(HL_ask_shown_boxes().size(), 1u) << "no stale failure is shown";
}

TEST_F(CommandWrappersTest, TheProcessingBoxOffersTheDebuggerWhichIsOnlyNoted) {
  // 68 gives no box, so no answer is queued for it. The one queued answer goes to the box for 12.
  UIERROR_display_message(68); // not a processing code: nothing
  HL_queue_answer("Enter debugger");
  UIERROR_display_message(12);
  ASSERT_EQ(HL_ask_shown_boxes().size(), 1u);
  EXPECT_EQ(HL_ask_shown_boxes()[0].title, "Error Processing");
  EXPECT_EQ(HL_ask_shown_boxes()[0].lines.front(), "Error occurred");
  EXPECT_TRUE(logged("Enter debugger requested: no debugger in this session"));
}

// ---- The legacy numbered menu ----

struct menu_list_s {
  // next counts the entries handed out so far, and count is how many there are. The pointers
  // handed out point into texts, so each test reserves it to full size first: a reallocation would
  // leave earlier pointers dangling.
  int next = 0;
  int count = 0;
  std::vector<std::string> texts;
};

// Answers false once all entries are given. Otherwise it hands out value 100 plus the index and
// the text "entry N", N counting from 1.
bool next_entry(void *list, int *value, const char **text) {
  auto *entries = static_cast<menu_list_s *>(list);
  if (entries->next == entries->count)
    return false;
  entries->texts.push_back("entry " + std::to_string(entries->next + 1));
  *value = 100 + entries->next++;
  *text = entries->texts.back().c_str();
  return true;
}

std::vector<int> g_answers;
std::vector<std::string> g_pages;

// Records each page as its first line and line count, or "empty", then answers and consumes the
// next scripted choice. g_answers must hold one answer for every page shown.
int scripted_menu(const char *const *lines, int count, bool, bool) {
  g_pages.push_back(count > 0 ? std::string(lines[0]) + " .. " + std::to_string(count) : "empty");
  const int answer = g_answers.front();
  g_answers.erase(g_answers.begin());
  return answer;
}

TEST_F(CommandWrappersTest, TheLegacyMenuPagesThroughEntriesAndReturnsTheChosenOne) {
  menu_list_s list;
  list.count = 30;
  list.texts.reserve(30);
  g_pages.clear();
  // The scripted answers lead through five pages. The menu answers 3 and fills in value and text
  // from the chosen entry.
  g_answers = {18, 18, 5, 3, 7};
  int value = 0;
  char text[UM081A_ENTRY_LENGTH + 1];
  EXPECT_EQ(UM081A_build_menu(next_entry, &list, scripted_menu, &value, text), 3);
  // Each entry text comes back padded with spaces to 31 characters. The pages hold 13, 12 and 5
  // lines for the 30 entries.
  const std::string entry1 = "entry 1" + std::string(24, ' ');
  const std::string entry14 = "entry 14" + std::string(23, ' ');
  const std::string entry26 = "entry 26" + std::string(23, ' ');
  EXPECT_EQ(g_pages, (std::vector<std::string>{entry1 + " .. 13", entry14 + " .. 12",
                                               entry26 + " .. 5", entry14 + " .. 12",
                                               entry14 + " .. 12"}));
  EXPECT_EQ(value, 114); // the second entry of the second page
  EXPECT_EQ(std::string(text), "entry 15" + std::string(23, ' '));

  // Two entries fit on one page. The single answer 2 is what the menu answers.
  list = menu_list_s{};
  list.count = 2;
  list.texts.reserve(2);
  g_answers = {2};
  EXPECT_EQ(UM081A_build_menu(next_entry, &list, scripted_menu, &value, text), 2);
}

} // namespace
