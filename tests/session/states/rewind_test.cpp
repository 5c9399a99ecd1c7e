// Rewinding open dialogs before a command runs, driven as the user does it:
// a command opens dialogs in the headless windowing layer, the user starts
// another command from the menubar while they are up, and the rewind closes
// them (or fails to) before the new command's completion runs.
#include <functional>
#include <string>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/evt.h>
#include <kvui/mt_boxes.h>
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "session_fixture.h"
#include <kvui/ui_states.h>
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_dialogs.h"

namespace {

std::vector<int> g_end_states;
std::vector<int> g_other_end_states;
int g_rewind_result = 0;
bool g_rewind_check_answer = true;
int g_dialogs_shown = 0;
int g_cancels_refused = 0;
bool g_show_failure = false;
int g_top_response = 0;
int g_second_response = 0;

inline constexpr const char *COMMAND_TEXT = "Cannot start Layer Settings.";

// Records every end state the rewind reports, then shows the failure box only when g_show_failure
// is set and the end was neither complete nor cancelled by the user. The box blocks until it is
// answered, so a test that sets g_show_failure must queue an answer for it.
void rewind_completion(void *, int end_state) {
  g_end_states.push_back(end_state);
  if (g_show_failure && end_state != KVUI_REWIND_COMPLETE &&
      end_state != KVUI_REWIND_USER_CANCELLED)
    KVUI_display_rewind_failure_msg(end_state, COMMAND_TEXT);
}
void other_completion(void *, int end_state) { g_other_end_states.push_back(end_state); }
bool rewind_check(void *) { return g_rewind_check_answer; }

// Cancel callback for the refusing command. Returning 0 refuses the Cancel, and the test then
// expects the rewind to end as KVUI_REWIND_USER_CANCELLED. It also starts a second rewind while
// the first is still running; that call's return value overwrites g_rewind_result after
// start_rewind's write, which is why the test expects KVUI_REWIND_REJECTED there.
int refuse_cancel(DLG_cb_data_s *, void *, void *) {
  ++g_cancels_refused;
  // Another command tried meanwhile is turned away.
  g_rewind_result = KVUI_rewind(KVUI_REWIND_OUT_OF_SPECIAL, other_completion, nullptr, nullptr);
  return 0;
}

// Builds and runs a dialog; answers the navigation response.
int run_dialog(const char *title, KVUI_cb_fn_t cancel_cb) {
  KVUI_dialog_attributes_s *attributes = nullptr;
  const int dialog =
      DLG_allocate_dialog(0, false, KVUI_DIALOG_CLASS_TOOLKIT, "", "", 0, 0, false, &attributes);
  attributes->title = title;
  DLG_set_header_has_nav_buttons(dialog, true);
  // The count passed to DLG_add_dialog_cb_list includes the closing KVUI_NULL_REASON entry, so the
  // list with a Cancel callback counts 2 and the empty one counts 1.
  const KVUI_cb_list_s with_cancel[] = {{KVUI_CANCEL_REASON, cancel_cb, nullptr, 0, 1},
                                        {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  const KVUI_cb_list_s none[] = {{KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  if (cancel_cb != nullptr)
    DLG_add_dialog_cb_list(dialog, 2, with_cancel);
  else
    DLG_add_dialog_cb_list(dialog, 1, none);
  // Counted before DLG_create_dialog blocks, so a dialog is counted as soon as it is shown,
  // including one that a rewind later cancels.
  ++g_dialogs_shown;
  int response[DLG_RESPONSE_SIZE] = {0, 0};
  DLG_create_dialog(dialog, nullptr, response);
  return response[0];
}

// A special command whose dialog comes back after every Cancel, as an
// application does that insists on an answer.
void insisting_special_command() {
  kvUIbeginSpecial();
  // The bound of 20 exceeds 1 + KVUI_REWIND_SPECIAL_RETRIES + 1 shows, so the rewind runs out of
  // retries first, and the user's OK ends the loop.
  for (int shown = 0; shown < 20; ++shown)
    if (run_dialog("Layer Settings", nullptr) == DLG_RESPONSE_OK)
      break;
  // The begin/end pair marks the region that KVUI_REWIND_OUT_OF_SPECIAL has to leave.
  kvUIendSpecial();
}

void refusing_special_command() {
  kvUIbeginSpecial();
  run_dialog("Layer Settings", refuse_cancel);
  kvUIendSpecial();
}

// The rewind is queued as a menubar event rather than called directly, so it runs inside the event
// loop while the command's dialog is still up.
void start_rewind(int level, KVUI_rewind_check_t with_check) {
  HL_queue_call(
      [level, with_check] {
        g_rewind_result = KVUI_rewind(level, rewind_completion, nullptr, with_check);
      },
      "menubar command");
}

class RewindTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    fresh();
  }

  // A clean session with the dialog manager started, at module top.
  static void fresh() {
    kvui_test_reset_session();
    DLG_manager_init(10, 20, 400, 600);
    DLG_main_init();
    kvUIsetModuleTop();
    MT__set_ui_up(true);
    g_end_states.clear();
    g_other_end_states.clear();
    g_rewind_result = 0;
    g_rewind_check_answer = true;
    g_dialogs_shown = 0;
    g_cancels_refused = 0;
    g_show_failure = false;
    g_top_response = 0;
    g_second_response = 0;
  }

  // Runs `command` from the top-level loop as the user's menu pick, then
  // the queued actions, and leaves the loop.
  static void session(void (*command)(), const std::vector<std::function<void()>> &user) {
    HL_queue_call(command, "command");
    for (const auto &action : user)
      action();
    HL_queue_call([] { EVT_loop_set_return_value(1); }, "leave");
    int response = 0;
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  }

  // Keeps only the boxes titled "Error", which is how the rewind failure message appears among the
  // shown boxes.
  static std::vector<HL_box_state_s> error_boxes() {
    std::vector<HL_box_state_s> boxes;
    for (const HL_box_state_s &box : HL_ask_shown_boxes())
      if (box.title == "Error")
        boxes.push_back(box);
    return boxes;
  }
};

TEST_F(RewindTest, ADialogLeftOpenAfterTheRetriesFailsTheRewindAndShowsTheMessage) {
  struct {
    const char *name;
    KVUI_rewind_check_t check;
    bool check_answer;
    int end_state;
  } cases[] = {
      // Without a check function the caller must hear that dialogs are
      // still open.
      {"no check", nullptr, true, KVUI_REWIND_ABORTED},
      {"refusing check", ::rewind_check, false, KVUI_REWIND_ABORTED},
      {"accepting check", ::rewind_check, true, KVUI_REWIND_COMPLETE},
  };
  // fresh() runs per case because a failed rewind leaves counters and shown boxes behind.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    g_show_failure = true;
    g_rewind_check_answer = c.check_answer;
    // Matches the condition in rewind_completion, since a complete end never shows the box.
    const bool message = c.end_state != KVUI_REWIND_COMPLETE;
    session(insisting_special_command,
            {
                [&] { start_rewind(KVUI_REWIND_OUT_OF_SPECIAL, c.check); },
                [&] {
                  // The answer for the message box is queued only when a box is expected;
                  // otherwise it would be left over for a later dialog.
                  if (message)
                    HL_queue_answer("OK");
                },
                [] { HL_queue_press(HL_NAV_OK); },
            });
    // The return value only says that the rewind started because dialogs were open. The real
    // outcome arrives once, through the completion.
    EXPECT_EQ(g_rewind_result, KVUI_REWIND_IN_PROGRESS);
    EXPECT_EQ(g_end_states, std::vector<int>{c.end_state});
    // The first Cancel, 7 more, then the dialog the user answered.
    EXPECT_EQ(g_dialogs_shown, 1 + KVUI_REWIND_SPECIAL_RETRIES + 1);
    EXPECT_FALSE(KVUI_is_any_rewind_in_progress());
    const std::vector<HL_box_state_s> boxes = error_boxes();
    if (message) {
      ASSERT_EQ(boxes.size(), 1u);
      const std::vector<std::string> lines{COMMAND_TEXT, KVUI_REWIND_MSG_CLOSE_DIALOGS};
      EXPECT_EQ(boxes[0].lines, lines);
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(DLG_ask_current(), DLG_NULL_DIALOG);
  }
}

TEST_F(RewindTest, ACancelCallbackThatRefusesEndsTheRewindAsUserCancelled) {
  session(refusing_special_command, {
                                        [] { start_rewind(KVUI_REWIND_OUT_OF_SPECIAL, nullptr); },
                                        [] { HL_queue_press(HL_NAV_OK); },
                                    });
  EXPECT_EQ(g_cancels_refused, 1);
  EXPECT_EQ(g_end_states, std::vector<int>{KVUI_REWIND_USER_CANCELLED});
  // The command tried from inside the running rewind was turned away and
  // never completed.
  EXPECT_EQ(g_rewind_result, KVUI_REWIND_REJECTED);
  EXPECT_TRUE(g_other_end_states.empty());
  EXPECT_EQ(g_dialogs_shown, 1);
}

// When nothing is open, KVUI_rewind returns at once and never calls the completion. Without a
// check it answers UNNECESSARY; with a check that says no, it answers ABORTED.
TEST_F(RewindTest, NothingToCloseAnswersAtOnceWithoutCallingTheCompletion) {
  // No dialog at all.
  EXPECT_EQ(KVUI_rewind(KVUI_REWIND_TO_TOP, rewind_completion, nullptr, nullptr), KVUI_REWIND_UNNECESSARY);
  g_rewind_check_answer = false;
  EXPECT_EQ(KVUI_rewind(KVUI_REWIND_TO_TOP, rewind_completion, nullptr, rewind_check), KVUI_REWIND_ABORTED);
  EXPECT_FALSE(KVUI_ask_rewind_necessary(KVUI_REWIND_TO_TOP));

  // Only an ordinary dialog beneath the top: nothing special to leave.
  kvUIunsetModuleTop();
  session([] { run_dialog("Block", nullptr); },
          {[] {
             HL_queue_call(
                 [] {
                   EXPECT_FALSE(KVUI_ask_rewind_necessary(KVUI_REWIND_OUT_OF_SPECIAL));
                   EXPECT_FALSE(KVUI_ask_rewind_necessary(KVUI_REWIND_OUT_OF_EXTRA_SPECIAL));
                   EXPECT_TRUE(KVUI_ask_rewind_necessary(KVUI_REWIND_TO_TOP));
                   g_rewind_result =
                       KVUI_rewind(KVUI_REWIND_OUT_OF_SPECIAL, rewind_completion, nullptr, nullptr);
                 },
                 "menubar command");
           },
           [] { HL_queue_press(HL_NAV_OK); }});
  EXPECT_EQ(g_rewind_result, KVUI_REWIND_UNNECESSARY);
  EXPECT_TRUE(g_end_states.empty());
}

// The second function given to KVUI_enter_global_da2 opens the dialog that the rewind to the top
// must close; afterwards the program is out of the DA2 state.
TEST_F(RewindTest, ARewindToTheTopClosesTheDialogOfARunningDa2Function) {
  KVUI_enter_global_da2([] {}, [] { run_dialog("Edit Feature", nullptr); }, nullptr, nullptr);
  start_rewind(KVUI_REWIND_TO_TOP, nullptr);
  HL_queue_wait(10); // the top-level loop turns again before the user leaves
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "leave");
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  EXPECT_EQ(g_rewind_result, KVUI_REWIND_IN_PROGRESS);
  EXPECT_EQ(g_end_states, std::vector<int>{KVUI_REWIND_COMPLETE});
  EXPECT_FALSE(kvUIinGlobalDa2());
  EXPECT_EQ(DLG_ask_current(), DLG_NULL_DIALOG);
}

// The top dialog's item opens a second-area dialog; a menubar command that
// needs the top closes that one and answers the top dialog too.
void top_dialog_command() { g_top_response = run_dialog("Top Dialog", nullptr); }

// The nested dialog is answered by the rewind with Cancel. The top dialog stays up until the
// queued Cancel press, which is why both responses are DLG_RESPONSE_CANCEL and only two dialogs
// are counted.
TEST_F(RewindTest, ARewindToTheTopCancelsTheDialogsAboveTheTopDialog) {
  session(top_dialog_command, {
                                  [] {
                                    HL_queue_call(
                                        [] {
                                          // Clearing module top from inside the top dialog's item
                                          // lets the rewind to the top close the nested "Second
                                          // Area" dialog.
                                          kvUIunsetModuleTop();
                                          g_second_response = run_dialog("Second Area", nullptr);
                                        },
                                        "item of the top dialog");
                                  },
                                  [] { start_rewind(KVUI_REWIND_TO_TOP, nullptr); },
                                  [] { HL_queue_wait(10); },
                                  [] { HL_queue_press(HL_NAV_CANCEL); },
                              });
  EXPECT_EQ(g_rewind_result, KVUI_REWIND_IN_PROGRESS);
  EXPECT_EQ(g_second_response, DLG_RESPONSE_CANCEL);
  EXPECT_EQ(g_end_states, std::vector<int>{KVUI_REWIND_COMPLETE});
  EXPECT_EQ(g_top_response, DLG_RESPONSE_CANCEL); // the top dialog waited for the user
  EXPECT_FALSE(KVUI_is_any_rewind_in_progress());
  EXPECT_FALSE(DLG_is_pending());
  EXPECT_EQ(g_dialogs_shown, 2);
}

// A checking level of 1 together with the debug token makes the driver log its steps. One "Cancel
// out of special" line appears per retry, then the abort once the retries are used up.
TEST_F(RewindTest, CheckingRunTracesTheDriverWithTheDebugToken) {
  ERROR_set_checking_level(1);
  DEBUG_set_enabled("kvui_rewind_debug", true);
  session(insisting_special_command, {
                                         [] { start_rewind(KVUI_REWIND_OUT_OF_SPECIAL, nullptr); },
                                         [] { HL_queue_press(HL_NAV_OK); },
                                     });
  EXPECT_EQ(logged_times("process_special_rewind - Cancel out of special"),
            KVUI_REWIND_SPECIAL_RETRIES);
  EXPECT_TRUE(logged("process_special_rewind - abort - too many tries"));
  EXPECT_TRUE(logged("process_rewind_complete - to_level=KVUI_REWIND_OUT_OF_SPECIAL"));
  EXPECT_TRUE(logged("process_rewind_complete - after dispatching rewind cb"));
}

// A DA2 function whose dialog comes back after every Cancel.
void insisting_da2_function() {
  // The bound of 30 exceeds the 1 + KVUI_REWIND_DA2_RETRIES + 1 shows of the non-ignoring case.
  for (int shown = 0; shown < 30; ++shown)
    if (run_dialog("Edit Feature", nullptr) == DLG_RESPONSE_OK)
      break;
}

TEST_F(RewindTest, ADa2FunctionThatKeepsItsDialogUpOutlastsTheRetriesUnlessIgnored) {
  const struct {
    bool ignore;
    int dialogs_shown;
  } cases[] = {
      // The first Cancel, 19 more, then the dialog the user answered.
      {false, 1 + KVUI_REWIND_DA2_RETRIES + 1},
      // Ignoring: it gives up at its first look instead of retrying.
      {true, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.ignore);
    fresh();
    // The ignore setting persists across calls, so it is set for each case and turned back off at
    // the end of the loop.
    KVUI_rewind_set_ignore(c.ignore);
    KVUI_enter_global_da2([] {}, insisting_da2_function, nullptr, nullptr);
    start_rewind(KVUI_REWIND_TO_TOP, nullptr);
    // This press answers whatever dialog is still up after the rewind gives up, ending
    // insisting_da2_function's loop.
    HL_queue_press(HL_NAV_OK);
    HL_queue_call([] { EVT_loop_set_return_value(1); }, "leave");
    int response = 0;
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
    EXPECT_EQ(g_end_states, std::vector<int>{KVUI_REWIND_ABORTED});
    EXPECT_EQ(g_dialogs_shown, c.dialogs_shown);
    EXPECT_FALSE(kvUIinGlobalDa2());
    KVUI_rewind_set_ignore(false);
  }
}

TEST_F(RewindTest, FailureMessageNamesTheReasonUnlessIgnored) {
  const struct {
    int end_state;
    const char *reason;
  } cases[] = {{KVUI_REWIND_ABORTED, KVUI_REWIND_MSG_CLOSE_DIALOGS},
               {KVUI_REWIND_CANCELLED, KVUI_REWIND_MSG_DIALOG_STOPPED},
               {KVUI_REWIND_ERROR_RECOVERY, KVUI_REWIND_MSG_UNKNOWN}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.end_state);
    HL_reset_boxes();
    // The answer is queued before the call because the box blocks until it is answered, and that
    // answer is what the call returns.
    HL_queue_answer("OK");
    EXPECT_EQ(KVUI_display_rewind_failure_msg(c.end_state, COMMAND_TEXT), DLG_RESPONSE_OK);
    const std::vector<HL_box_state_s> boxes = error_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].lines, (std::vector<std::string>{COMMAND_TEXT, c.reason}));
  }
  HL_reset_boxes();
  KVUI_rewind_set_ignore(true);
  // While ignoring, the call returns 0 and shows no box at all.
  EXPECT_EQ(KVUI_display_rewind_failure_msg(KVUI_REWIND_ABORTED, COMMAND_TEXT), 0);
  EXPECT_TRUE(HL_ask_shown_boxes().empty());
}

// With no rewind running, finishing and noting do nothing. Even an unknown level such as 99
// answers UNNECESSARY without calling the completion.
TEST_F(RewindTest, FinishAndNoteOnlyActWhileARewindRuns) {
  KVUI_rewind_finish(KVUI_REWIND_COMPLETE);
  EXPECT_FALSE(KVUI_rewind_note_dialog());
  EXPECT_FALSE(KVUI_rewind_ask_note_dialog());
  EXPECT_FALSE(KVUI_is_any_rewind_in_progress());
  EXPECT_EQ(KVUI_rewind(99, rewind_completion, nullptr, nullptr), KVUI_REWIND_UNNECESSARY);
  EXPECT_TRUE(g_end_states.empty());
}

} // namespace
