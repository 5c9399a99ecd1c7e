// The top-level command loop as the host enters it: global functions that
// wait in the top-level event loop for the user's commands, a command that
// switches to another function, the end of the session when the user
// quits, and DA2 functions run from the top-level loop.
#include <cstdio>
#include <string>
#include <vector>

#include "basesvc/session/sys.h"
#include <kvui/dlg.h>
#include "../dialogs/dlg_stack_support.h"
#include <kvui/evt.h>
#include <kvui/mb.h>
#include "session_fixture.h"
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>
#include "headless/headless.h"

namespace {

// A code no part of the library raises: ends the loop in a test.
inline constexpr int TEST_LEAVE_LOOP = 4242;

std::vector<std::string> g_calls;

void note(const std::string &call) { g_calls.push_back(call); }

void initial() { note("initial"); }

// What a global function does: waits in the top-level event loop for the
// user's commands until the loop returns.
void wait_for_commands() {
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
}

void second_function(int value) {
  note("second " + std::to_string(value) + (kvUIatModuleTop() ? " at top" : " not at top"));
  ERROR_raise(TEST_LEAVE_LOOP);
}

KVUI_global_fn_t g_second = second_function;

// The first function leaves module top as a command would and waits; the
// user's command (a menubar button) switches to the second function.
void first_function(int value) {
  note("first " + std::to_string(value));
  kvUIunsetModuleTop();
  HL_queue_call([] { kvUIbranchToGlobal(77, &g_second, nullptr); }, "button Second");
  wait_for_commands();
  note("first returned");
}

int g_returns = 0;
void returning_function(int) {
  note("returning");
  if (++g_returns == 3)
    ERROR_raise(TEST_LEAVE_LOOP);
}

void leave_function(int) { ERROR_raise(TEST_LEAVE_LOOP); }

class GlobalLoopTest : public StackTest {
protected:
  void SetUp() override {
    StackTest::SetUp();
    g_calls.clear();
    g_returns = 0;
  }

  // Enters the loop as the host does; answers the code of the error that
  // left it.
  static int enter(KVUI_global_fn_t function, int value) {
    try {
      kvUIenterGlobalFunction(function, value);
    } catch (const ERROR_exception_s &error) {
      return error.code();
    }
    ADD_FAILURE() << "the command loop returned";
    return 0;
  }
};

TEST_F(GlobalLoopTest, ACommandSwitchesFunctionThroughTheEscapeAndRestartsAtModuleTop) {
  kvUIinitGlobalFunction(initial);
  EXPECT_EQ(enter(first_function, 1), TEST_LEAVE_LOOP);
  const std::vector<std::string> expected{"initial", "first 1", "initial", "second 77 at top"};
  EXPECT_EQ(g_calls, expected);
  EXPECT_EQ(HL_loop_depth(), 0); // the escape unwound the event loop
}

TEST_F(GlobalLoopTest, AFunctionThatReturnsIsCalledAgain) {
  EXPECT_EQ(enter(returning_function, 0), TEST_LEAVE_LOOP);
  EXPECT_EQ(g_calls, std::vector<std::string>(3, "returning"));
}

TEST_F(GlobalLoopTest, AnotherErrorLeavesTheLoopSoTheNextEntryStartsAFreshLoop) {
  EXPECT_EQ(enter(leave_function, 0), TEST_LEAVE_LOOP);
  // Not in the loop any more: a task is refused (and still run) ...
  kvUIenter_task_function([](int) { note("task"); }, 0);
  EXPECT_TRUE(logged("Must be in a global function to enter a task"));
  // ... and entering again becomes the loop instead of escaping.
  EXPECT_EQ(enter(second_function, 3), TEST_LEAVE_LOOP);
  const std::vector<std::string> expected{"task", "second 3 at top"};
  EXPECT_EQ(g_calls, expected);
}

TEST_F(GlobalLoopTest, ClearingTheLoopFlagMakesTheNextEntryANewLoop) {
  EXPECT_EQ(enter(
                [](int) {
                  kvUIclearGlobalFunction();
                  kvUIenterGlobalFunction(second_function, 9); // no escape: runs here
                },
                0),
            TEST_LEAVE_LOOP);
  EXPECT_EQ(g_calls, std::vector<std::string>{"second 9 at top"});
}

TEST_F(GlobalLoopTest, BranchRunsTheGlobalCallbackAndASecondRegistrationIsNoted) {
  kvUIregisterGlobalCB([] { note("global cb 1"); });
  kvUIregisterGlobalCB([] { note("global cb 2"); });
  EXPECT_TRUE(logged("Error in global callback registration"));
  kvUIbranchToGlobal(5, nullptr, nullptr); // no data: nothing runs
  KVUI_global_fn_t none = nullptr;
  kvUIbranchToGlobal(5, &none, nullptr); // callback only
  const std::vector<std::string> expected{"global cb 2"};
  EXPECT_EQ(g_calls, expected);
  kvUIremoveGlobalCB();
  kvUIbranchToGlobal(5, &none, nullptr);
  EXPECT_EQ(g_calls, expected);
}

TEST_F(GlobalLoopTest, ATaskFunctionFollowsEscapesUntilItsFunctionReturns) {
  static int escapes = 0;
  escapes = 0;
  EXPECT_EQ(enter(
                [](int) {
                  kvUIenter_task_function(
                      [](int value) {
                        note("task " + std::to_string(value));
                        if (escapes++ == 0)
                          kvUIenterGlobalFunction(
                              [](int v) { note("switched " + std::to_string(v)); }, 2);
                      },
                      1);
                  note("task returned");
                  ERROR_raise(TEST_LEAVE_LOOP);
                },
                0),
            TEST_LEAVE_LOOP);
  const std::vector<std::string> expected{"task 1", "switched 2", "task returned"};
  EXPECT_EQ(g_calls, expected);
}

TEST_F(GlobalLoopTest, ANullFunctionIsRefusedWithoutEnteringTheLoop) {
  kvUIenterGlobalFunction(nullptr, 0);
  EXPECT_TRUE(logged("kvUIenterGlobalFunction was given no function"));
}

TEST_F(GlobalLoopTest, CheckingRunReportsAnUnsafeUnwindAndDropsTheDa2Request) {
  ERROR_set_checking_level(1);
  kvUIunsetModuleTop();
  place(); // a dialog runs beneath the top: unwinding it now is not safe
  ASSERT_FALSE(DLG_ask_longjump_safe());
  KVUI_enter_global_da2([] {}, [] { note("da2"); }, nullptr, nullptr);
  EXPECT_EQ(enter(
                [](int) {
                  HL_queue_call([] { EVT_loop_set_return_value(1); }, "return");
                  wait_for_commands();
                  ERROR_raise(TEST_LEAVE_LOOP);
                },
                0),
            TEST_LEAVE_LOOP);
  EXPECT_TRUE(logged("This is a severe error. Please write a PR for the current command."));
  EXPECT_TRUE(g_calls.empty()); // the DA2 request was dropped
}

// ---- The end of the session ----

void host_exit() { std::fputs("host exit\n", stderr); }

void quitting_function(int) {
  note("waiting");
  HL_queue_quit();
  wait_for_commands();
}

TEST_F(GlobalLoopTest, TheUsersQuitEndsTheSessionThroughTheHostsExitPath) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SYS_register_termination_fn(host_exit);
        kvUIenterGlobalFunction(quitting_function, 0);
      },
      testing::ExitedWithCode(HL_QUIT_EXIT_STATUS), "host exit");
}

TEST_F(GlobalLoopTest, AFunctionSwitchAfterTheQuitEndsTheSessionInsteadOfRunningIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SYS_register_termination_fn(host_exit);
        kvUIenterGlobalFunction(
            [](int) {
              HL_queue_quit();
              wait_for_commands();
              // Run after the quit, this one would leave the loop with an
              // error instead of ending the session.
              kvUIenterGlobalFunction(leave_function, 0);
            },
            0);
      },
      testing::ExitedWithCode(HL_QUIT_EXIT_STATUS), "host exit");
}

// ---- DA2 functions ----

int g_check_answer = 1;
int g_completion_answer = 1;
int check() {
  note("check");
  return g_check_answer;
}
int completion(int how) {
  note("completion " + std::to_string(how));
  return g_completion_answer;
}
void da2_function() {
  note(std::string("da2") + (kvUIinGlobalDa2() ? " in da2" : "") +
       (kvUIatModuleTop() ? " at top" : " not at top"));
}
void other_da2_function() { note("other da2"); }
void no_global() {}

// One turn of a loop of the given context: the DA2 callback runs at the
// start of a turn, before the user's action that ends the loop.
void turn(EVT_event_context_t context) {
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "return");
  int response = 0;
  EVT_loop_enter(context, nullptr, nullptr, &response, nullptr);
}

class Da2Test : public GlobalLoopTest {
protected:
  void SetUp() override {
    GlobalLoopTest::SetUp();
    g_check_answer = 1;
    g_completion_answer = 1;
    kvUIsetModuleTop();
  }
};

TEST_F(Da2Test, TheLatestRequestRunsOnceInTheTopLevelLoopOutsideModuleTop) {
  KVUI_enter_global_da2(no_global, other_da2_function, nullptr, completion);
  KVUI_enter_global_da2(no_global, da2_function, check, completion);
  turn(EVT_EVENT_MODAL_DIALOG); // a modal dialog's loop does not run it
  EXPECT_TRUE(g_calls.empty());
  turn(EVT_EVENT_TOP_LEVEL);
  turn(EVT_EVENT_TOP_LEVEL); // registered once: it does not run again
  const std::vector<std::string> expected{"check", "da2 in da2 not at top", "completion 1"};
  EXPECT_EQ(g_calls, expected);
  EXPECT_FALSE(kvUIinGlobalDa2());
  EXPECT_TRUE(kvUIatModuleTop());
  EXPECT_FALSE(smUIinState(MB_ask_main_menubar(), KVSTATE_NOT_AT_MODULE_TOP));
  EXPECT_EQ(DLG_ask_current_tile(), TILE_top);
}

TEST_F(Da2Test, ARefusingCheckSkipsTheFunctionAndTheCompletion) {
  g_check_answer = 0;
  KVUI_enter_global_da2(no_global, da2_function, check, completion);
  turn(EVT_EVENT_TOP_LEVEL);
  turn(EVT_EVENT_TOP_LEVEL);
  EXPECT_EQ(g_calls, std::vector<std::string>{"check"});
}

TEST_F(Da2Test, AnErrorInTheDa2FunctionIsConsumedAfterTheCompletionHearsOfIt) {
  for (int answer : {1, 0}) {
    SCOPED_TRACE(answer);
    g_calls.clear();
    g_completion_answer = answer;
    smUIenterState(MB_ask_main_menubar(), KVSTATE_IN_SPECIAL);
    smUIenterState(MB_ask_main_menubar(), KVSTATE_SPECIAL_OFF);
    KVUI_enter_global_da2(
        no_global,
        [] {
          note("failing da2");
          ERROR_raise(TEST_LEAVE_LOOP);
        },
        nullptr, completion);
    turn(EVT_EVENT_TOP_LEVEL); // the loop goes on
    const std::vector<std::string> expected{"failing da2", "completion 2"};
    EXPECT_EQ(g_calls, expected);
    EXPECT_FALSE(kvUIinGlobalDa2());
    EXPECT_TRUE(kvUIatModuleTop());
    EXPECT_FALSE(smUIinState(MB_ask_main_menubar(), KVSTATE_IN_SPECIAL));
    EXPECT_FALSE(smUIinState(MB_ask_main_menubar(), KVSTATE_SPECIAL_OFF));
  }
}

TEST_F(Da2Test, SavingTheDa2StateAroundATaskEnvironment) {
  KVUI_enter_global_da2(
      no_global,
      [] {
        kvUIsaveDa2State();
        note(kvUIinGlobalDa2() ? "saved: in da2" : "saved: out of da2");
        kvUIsetModuleTopStates(); // what the task environment does meanwhile
        kvUIrestoreDa2State();
        note(std::string(kvUIinGlobalDa2() ? "restored: in da2" : "restored: out of da2") +
             (kvUIatModuleTop() ? " at top" : " not at top"));
      },
      nullptr, nullptr);
  turn(EVT_EVENT_TOP_LEVEL);
  const std::vector<std::string> expected{"saved: out of da2", "restored: in da2 not at top"};
  EXPECT_EQ(g_calls, expected);
}

} // namespace
