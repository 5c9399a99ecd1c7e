// Choosing a button: its pre-actions, standard callback and post-actions
// run in order with their statuses; toggles flip; macro recording; what a
// nested activation and an error in the callback do.
#include <string>

#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/menus/menus_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "macro_files.h"
#include "macro_header.h"
#include "menu_fixture.h"
#include <kvui/evt.h>
#include <kvui/mt.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>

namespace {

constexpr int STD_ID = 700;

struct trace_s {
  std::string text;
  int raise = 0;       // a code the standard callback raises
  int toggle_seen = -1;
  bool dialogs_shown = false; // whether dialogs were shown when the standard callback ran
  bool playing = false;       // whether a macro played it
};
trace_s g_trace;

// Appends "S" and copies what it sees before any raise, so a test that expects an error still
// finds the call in the trace.
MB_cb_status_t standard(int, void *, MB_callback_info_t *info) {
  g_trace.text += "S";
  g_trace.toggle_seen = info->toggle_state;
  g_trace.dialogs_shown = DLG_obey_managed();
  g_trace.playing = MACRO_isPlayback();
  // Only a nonzero code raises; SetUp resets it to 0, and the tests set 896100 or 123.
  if (g_trace.raise != 0)
    ERROR_raise(g_trace.raise);
  return MB_CB_CONTINUE;
}

// Each test gets a menubar with T_STD wrapped in one pre-action and two post-actions, so a full
// activation traces "PS12".
class ActivationTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    g_trace = trace_s{};
    // All three actions start out answering MB_CB_CONTINUE and append their mark to g_trace.text;
    // the marks are then made distinct so the trace shows which ran and in what order.
    for (auto *action : {&pre_, &post1_, &post2_})
      *action = counted_action_s{0, MB_CB_CONTINUE, &g_trace.text, ""};
    pre_.mark = "P";
    post1_.mark = "1";
    post2_.mark = "2";
    // The table is a static local, so it is built on the first SetUp only. The addresses it keeps
    // must therefore stay the same for every fixture instance, which is why pre_, post1_ and
    // post2_ are static members.
    static const MB_action_t actions[] = {{"t_pre", counted, &pre_, {}},
                                          {"t_post1", counted, &post1_, {}},
                                          {"t_post2", counted, &post2_, {}},
                                          {"t_nested", nested, nullptr, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 2);
    // T_UNRECORDED and T_EXIT get fixed ids because the recording test launches them by these ids.
    for (const auto &[id, name] : {std::pair{STD_ID, "T_STD"}, std::pair{1100, "T_UNRECORDED"},
                                   std::pair{1106, "T_EXIT"}}) {
      // Value-initialised, so every field not set below is zero or null.
      MB_standard_buttons_t record{};
      record.button_id = id;
      record.type = MB_TYPE_BUTTON;
      record.name = name;
      record.owning_menubars = 1;
      record.callback = standard;
      MB_register_standard_button(&record);
    }
    // T_STD's label carries an ampersand that the recorded macro line drops. T_GRID starts OFF
    // with t_pre as its only action. T_OUTER activates T_STD from inside its pre-action.
    // T_UNRECORDED and T_EXIT have no actions of their own beyond the standard callback. T_FAULTY
    // has no actions and no standard registration.
    menubar_ = create(R"(VERSION 139
CREATE KV_GATEWAY_MAIN_MENUBAR
TITLE Test
TOP_MENU
  CASCADE_BUTTON T_MENU
  LABEL Menu
END_OF_TOP_MENU
MENU T_MENU
  BUTTON T_STD
  LABEL Open &Dialog
  ACTIONS PRE t_pre
  ACTIONS POST t_post1 t_post2
  TOGGLE_BUTTON T_GRID
  VALUE OFF
  ACTIONS t_pre
  BUTTON T_OUTER
  ACTIONS PRE t_nested
  ACTIONS POST t_post2
  BUTTON T_UNRECORDED
  BUTTON T_EXIT
  BUTTON T_FAULTY
END_OF_MENU
)");
    // Creation can fail on a bad definition; ASSERT here ends the test before any null use.
    ASSERT_NE(menubar_, nullptr);
  }

  // Runs T_STD the way the activation of another button would.
  static MB_cb_status_t nested(int, void *, void *) {
    // The brackets show whether the inner activation finishes before this action returns.
    g_trace.text += "<";
    MB_launch_callback_by_id(id_of("T_STD"));
    g_trace.text += ">";
    return MB_CB_CONTINUE;
  }

  MB_menubar_data_s *menubar_ = nullptr;
  // Static so the addresses stored in the static action table stay valid across tests.
  static inline counted_action_s pre_, post1_, post2_;
};

TEST_F(ActivationTest, PreActionsTheStandardCallbackAndPostActionsRunUntilOneStops) {
  const struct {
    const char *name;
    MB_cb_status_t pre, post1;
    const char *trace;
    const char *logged;
  } cases[] = {
      {"all continue", MB_CB_CONTINUE, MB_CB_CONTINUE, "PS12", nullptr},
      {"a pre-action cancels", MB_CB_CANCEL, MB_CB_CONTINUE, "P",
       "MB_CBS_TERMINATED - pre/post callback execution terminated when action, t_pre, returned "
       "status Cancel"},
      {"a post-action warns", MB_CB_CONTINUE, MB_CB_WARNING, "PS1",
       "MB_CBS_TERMINATED - pre/post callback execution terminated when action, t_post1, returned "
       "status Warning"},
  };
  // Only the pre-action and first post-action answers vary; post2_ keeps MB_CB_CONTINUE. A
  // cancelling pre-action skips the standard callback and the rest ("P"). A warning from t_post1
  // skips t_post2 after "S" already ran ("PS1"). The launch still returns true every time.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    g_trace.text.clear();
    pre_.answer = c.pre;
    post1_.answer = c.post1;
    EXPECT_TRUE(MB_launch_callback_by_id(STD_ID));
    EXPECT_EQ(g_trace.text, c.trace);
    // A termination message is expected only for the cases that stop early.
    if (c.logged != nullptr) {
      EXPECT_TRUE(logged(c.logged));
    }
  }
}

// The test shows that code 896100 is held until both post-actions have run and then rethrown with
// ERROR_KIND_ESCAPE. Code 123 escapes straight from the standard callback, so no post-action runs.
TEST_F(ActivationTest, AHeldErrorOfTheCallbackLetsThePostActionsRunAndEscapesAfterThem) {
  g_trace.raise = 896100;
  try {
    MB_launch_callback_by_id(STD_ID);
    // Reached only if the launch returned without throwing.
    ADD_FAILURE() << "the held code is raised after the post-actions";
  } catch (const ERROR_exception_s &error) {
    EXPECT_EQ(error.code(), 896100);
    EXPECT_EQ(error.kind(), ERROR_KIND_ESCAPE);
  }
  EXPECT_EQ(g_trace.text, "PS12");

  // The whole trace is reset so the earlier raise code does not carry over.
  g_trace = trace_s{};
  g_trace.raise = 123;
  EXPECT_THROW(MB_launch_callback_by_id(STD_ID), ERROR_exception_s);
  EXPECT_EQ(g_trace.text, "PS") << "any other error passes at once";
}

// VALUE OFF makes the toggle start off. A normal launch turns it on. The second launch goes
// through the instance with the flags given and leaves the state on rather than flipping it back.
// t_pre ran on both launches, giving "PP".
TEST_F(ActivationTest, AChosenToggleFlipsBeforeItsActionsSeeItAndAReplayKeepsItsState) {
  const int id = id_of("T_GRID");
  bool state = true;
  ASSERT_EQ(MB_ask_toggle_state(menubar_, id, &state), MB_RESULT_OK);
  EXPECT_FALSE(state);
  EXPECT_TRUE(MB_launch_callback_by_id(id));
  MB_ask_toggle_state(menubar_, id, &state);
  EXPECT_TRUE(state);
  MB_launch_callback(MB__find_button_instance(menubar_, id, 0, true), true, false);
  MB_ask_toggle_state(menubar_, id, &state);
  EXPECT_TRUE(state) << "kept as set";
  EXPECT_EQ(g_trace.text, "PP");
}

// Each of the three refusals returns false and runs none of T_STD's actions, so the trace stays
// empty.
TEST_F(ActivationTest, NothingRunsWhileUpdateUiDispatchIsOffAndTheCallerIsToldSo) {
  EVT_disable_update_ui();
  EXPECT_FALSE(MB_launch_callback_by_id(STD_ID));
  EXPECT_EQ(g_trace.text, "");
  EVT_enable_update_ui();
  // An id past the first user button with no instance in this menubar.
  EXPECT_FALSE(MB_launch_callback_by_id(MB_FIRST_USER_BUTTON + 999)) << "no instance";
  MB_set_sensitivity(menubar_, STD_ID, false);
  EXPECT_FALSE(MB_launch_callback_by_id(STD_ID)) << "insensitive";
  EXPECT_EQ(g_trace.text, "");
}

TEST_F(ActivationTest, ANestedActivationRunsWholeInsideTheOuterOne) {
  EXPECT_TRUE(MB_launch_callback_by_id(id_of("T_OUTER")));
  // "<PS12>2": the whole of T_STD's chain runs between the outer pre-action's brackets, and only
  // then comes T_OUTER's own post-action.
  EXPECT_EQ(g_trace.text, "<PS12>2") << "the outer button's post-action runs after the inner one";
}

// Id 1100 (T_UNRECORDED) adds no line. T_EXIT, which has no label, is recorded under its name.
// T_STD is recorded with its label without the ampersand.
TEST_F(ActivationTest, MenuChoicesAreRecordedWithTheirLabelsExceptThoseOfNeverRecordedButtons) {
  macro_files macros;
  ASSERT_TRUE(macros.record());
  MB_launch_callback_by_id(1100);
  MB_launch_callback_by_id(1106);
  MB_launch_callback_by_id(STD_ID);
  // A button without a label is known by its name.
  EXPECT_EQ(macros.stop(),
            "MENU, 0, T_EXIT KV_GATEWAY_MAIN_MENUBAR ! T_EXIT \n"
            "MENU, 0, T_STD KV_GATEWAY_MAIN_MENUBAR ! Open Dialog Pre & post actions\n");
}

// T_FAULTY still counts as launched (true) but shows a definition-error box. An unknown name shows
// an "Error" box and returns false. Each box consumes one queued "OK".
TEST_F(ActivationTest, FaultyAndMissingButtonsTellTheUserWhy) {
  MT__set_ui_up(true); // boxes come up on the screen
  HL_queue_answer("OK");
  EXPECT_TRUE(MB_launch_callback_by_id(id_of("T_FAULTY")));
  HL_queue_answer("OK");
  EXPECT_FALSE(MB_do_usrt_callback("T_NO_SUCH_BUTTON"));
  // Boxes are listed in the order they were shown.
  const auto boxes = HL_ask_shown_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "Menu Button Definition Error");
  EXPECT_EQ(boxes[0].lines, (std::vector<std::string>{
                                "No actions were specified for this button",
                                "Use Info->Custom Menubar->Report Tool for more information"}));
  EXPECT_EQ(boxes[1].title, "Error");
  EXPECT_EQ(boxes[1].lines,
            (std::vector<std::string>{"T_NO_SUCH_BUTTON", "The menu item does not exist."}));
  EXPECT_TRUE(MB_do_usrt_callback("T_STD"));
  // Launching by name runs the same full chain as launching by id.
  EXPECT_EQ(g_trace.text, "PS12");
}

// The user's queued action that ends the top-level loop runs after the
// macro has played what it can.
void run_top_level_until_user() {
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "user");
  int response = 0;
  // The loop returns once the queued "user" call sets its return value; the response is not
  // checked.
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
}

TEST_F(ActivationTest, RecordedMenuChoicesArePlayedAgainThroughTheMenubar) {
  const std::string path = (dir_ / "choices.macro").string();
  ASSERT_TRUE(MACRO__start_record(path.c_str(), false));
  EXPECT_TRUE(MB_launch_callback_by_id(STD_ID));
  EXPECT_TRUE(MB_launch_callback_by_id(id_of("T_GRID")));
  // The test relies on the lines already recorded staying in the file for the playback below.
  MACRO_abort_record();
  // T_STD's full chain, then T_GRID's t_pre.
  EXPECT_EQ(g_trace.text, "PS12P");

  g_trace.text.clear();
  const int grid = id_of("T_GRID");
  // The toggle was on when recorded; it is set off here so the later check shows playback turned
  // it on again.
  MB_set_toggle_state(menubar_, grid, false);
  ASSERT_TRUE(MACRO__start_playback(path.c_str()));
  run_top_level_until_user();
  EXPECT_EQ(g_trace.text, "PS12P") << "both buttons ran again with their actions";
  bool state = false;
  MB_ask_toggle_state(menubar_, grid, &state);
  EXPECT_TRUE(state) << "the toggle takes the recorded state";
  // Playback has ended by itself with a normal end reason by the time the user call ends the loop.
  EXPECT_FALSE(MACRO_isPlayback());
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_NORMAL);
}

TEST_F(ActivationTest, AMenuLineOfAMissingMenubarOrWithoutItsFieldsStopsPlayback) {
  MT__set_ui_up(true);
  const struct {
    const char *line;
    const char *box_line;
  } cases[] = {
      {"MENU, 0, T_STD KV_NO_SUCH_MENUBAR ! T_STD",
       "The menu bar recorded in the macro is not available in playback."},
      {"MENU, 0, T_STD", "Incorrect number of arguments detected in current macro line."},
  };
  // Each macro has the bad line followed by a valid T_STD line. That valid line must not run,
  // which is why the trace stays empty after the loop.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    HL_queue_answer("OK");
    ASSERT_TRUE(MACRO__start_playback(
        write("bad.macro", macro_header() + c.line + "\nMENU, 0, T_STD KV_GATEWAY_MAIN_MENUBAR\n")
            .c_str()));
    run_top_level_until_user();
    EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_SYNC_ERROR);
    bool shown = false;
    // Every shown box and line is searched, so the test does not depend on box order.
    for (const HL_box_state_s &box : HL_ask_shown_boxes())
      for (const std::string &line : box.lines)
        shown = shown || line == c.box_line;
    EXPECT_TRUE(shown);
  }
  EXPECT_EQ(g_trace.text, "") << "nothing after the faulty line was played";
}

// A system log that goes on past a session-ending button, once the user
// agreed to it, plays on with the dialogs shown.
TEST_F(ActivationTest, ASystemLogPlayedPastASessionEndingButtonShowsDialogsFromThenOn) {
  MT__set_ui_up(true);
  std::string log;
  for (const char *line : {"Macro Version 7.50", "Selection Parameters 0 0 0.000000 0",
                           "Display Parameters 1 2 3 4 5 6 7", "*****************",
                           "MENU, 0, T_EXIT KV_GATEWAY_MAIN_MENUBAR",
                           "MENU, 0, T_STD KV_GATEWAY_MAIN_MENUBAR"})
    log += std::string("&MACRO ") + line + "\n";
  ASSERT_TRUE(MACRO__start_playback(write("session.syslog", log).c_str()));
  EXPECT_FALSE(DLG_obey_managed()) << "a played log hides dialogs";
  HL_queue_answer("Yes"); // the "Syslog Playback" box
  run_top_level_until_user();
  // "S" comes from T_EXIT, which has only the standard callback, and "PS12" from T_STD. Because
  // g_trace is overwritten on each call, playing and dialogs_shown are what T_STD saw after the
  // session-ending button.
  EXPECT_EQ(g_trace.text, "SPS12") << "both buttons were played";
  EXPECT_TRUE(g_trace.playing);
  EXPECT_TRUE(g_trace.dialogs_shown);
}

} // namespace
