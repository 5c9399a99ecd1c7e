// The headless windowing layer's event loops: passes, the virtual clock,
// nesting, and errors passing out of nested loops with state restored.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include "../session/events/event_test_callbacks.h"
#include "basesvc/errors/error.h"
#include "basesvc/files/text_file.h"
#include <kvui/evt.h>
#include "session_fixture.h"
#include "headless/headless.h"
#include "log_writes.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class HeadlessLoop : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    // These tests look at the loops after a quit, so the process stays.
    HL_set_quit_ends_session(false);
    trace.clear();
    HL_set_output([](const std::string &line) { trace.push_back("echo " + line); });
  }
  // Enters a loop of `context` and answers the code of the error that ended
  // it, or 0 when it returned.
  static int run_loop(EVT_event_context_t context = EVT_EVENT_TOP_LEVEL, int *response = nullptr,
                      EVT_loop_attributes_s *attributes = nullptr) {
    try {
      EVT_loop_enter(context, nullptr, nullptr, response, attributes);
      return 0;
    } catch (const ERROR_exception_s &e) {
      return e.code();
    }
  }
  static void note(const std::string &what) { trace.push_back(what + "@" + std::to_string(HL_now_ms())); }
};

TEST_F(HeadlessLoop, EmptyScriptIsAnErrorNotAHang) {
  try {
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, nullptr, nullptr);
    FAIL() << "the loop must not return without being told to";
  } catch (const ERROR_exception_s &e) {
    EXPECT_EQ(e.code(), HL_ERR_SCRIPT_EXHAUSTED);
    EXPECT_THAT(e.what(), HasSubstr("The user script has run out"));
  }
  EXPECT_TRUE(logged("no action is queued (loop depth 1, context 1, clock 0 ms)"));
  EXPECT_EQ(HL_loop_depth(), 0);
  EXPECT_EQ(EVT_loop_ask_current_index(), -1);
}

TEST_F(HeadlessLoop, ActionsRunInOrderUntilQuit) {
  HL_queue_echo("one");
  HL_queue_call([] { trace.push_back("call"); }, "a call");
  HL_queue_quit();
  HL_queue_echo("left over");
  EXPECT_EQ(run_loop(), 0);
  EXPECT_THAT(trace, ElementsAre("echo one", "call"));
  EXPECT_TRUE(HL_quit_requested());
  EXPECT_EQ(HL_pending_actions(), 1u);
}

TEST_F(HeadlessLoop, PassOrderOfLoopCallbacksActionsAndUpdates) {
  Client prior{"prior"}, within{"within"}, update{"update"};
  bool swallow = true;
  Client before{"before", false, 0, [&] { before.result = std::exchange(swallow, false); }};
  add_event_cb(prior, EVT_PRIOR_WHILE_LOOP);
  add_event_cb(within, EVT_WITHIN_WHILE_LOOP);
  add_event_cb(before, EVT_BEFORE_DISPATCH);
  add_update_ui(update);
  HL_queue_echo("swallowed");
  HL_queue_echo("shown");
  HL_queue_quit();

  EXPECT_EQ(run_loop(), 0);
  EXPECT_THAT(trace, ElementsAre("prior",                                 // once, at entry
                                 "within", "before",                      // consumed action
                                 "within", "before", "echo shown", "update", //
                                 "within", "before", "update"));          // quit
}

TEST_F(HeadlessLoop, LoopCallbackQueuingIdleWorkRunsOncePerEvent) {
  // A loop callback that queues idle work every time it runs (the dialog
  // visibility toggle does) must not keep an idle loop turning: it runs once
  // around each event, so the loop still finds it has nothing left to do.
  int within_calls = 0;
  int work_calls = 0;
  Client work{"", true, 0, [&] { ++work_calls; }};
  Client within{"", false, 0, [&] {
                  ++within_calls;
                  EVT_add_workproc(workproc_cb, &work);
                }};
  add_event_cb(within, EVT_WITHIN_WHILE_LOOP);
  HL_queue_echo("one");
  EXPECT_EQ(run_loop(), HL_ERR_SCRIPT_EXHAUSTED);
  EXPECT_EQ(within_calls, 2); // the loop's first turn and the echo
  EXPECT_GE(work_calls, 1);
  EXPECT_LE(work_calls, 2);
}

TEST_F(HeadlessLoop, UpdatePassWhenIdleBegins) {
  Client update{"update"};
  add_update_ui(update);
  EXPECT_EQ(run_loop(), HL_ERR_SCRIPT_EXHAUSTED);
  EXPECT_THAT(trace, ElementsAre("update"));
}

TEST_F(HeadlessLoop, WaitFiresTimeoutsAtTheirDueTimesInOrder) {
  int b_calls = 0;
  Client a{"", false, 0, [] { note("a"); }};
  Client b{"", false, 25, [&] {
             note("b");
             if (++b_calls == 2)
               b.interval = 0;
           }};
  Client c{"", false, 0, [] { note("c"); }};
  Client d{"", false, 0, [] { note("d"); }};
  EVT_add_timeout(timeout_cb, &a, 30);
  EVT_add_timeout(timeout_cb, &b, 10);
  EVT_add_timeout(timeout_cb, &c, 20);
  EVT_add_timeout(timeout_cb, &d, 20);
  HL_queue_wait(100);
  HL_queue_quit();

  EXPECT_EQ(run_loop(), 0);
  EXPECT_THAT(trace, ElementsAre("b@10", "c@20", "d@20", "a@30", "b@35"));
  EXPECT_EQ(HL_now_ms(), 100u);
  EXPECT_EQ(HL_armed_timeouts(), 0u);
}

TEST_F(HeadlessLoop, ManyTimeoutsArmedAndRemovedFireByDueTimeThenArmingOrder) {
  // Intervals that fall and rise again, half of them removed before they
  // are due (more than enough to make the layer drop forgotten entries).
  constexpr int count = 400;
  std::vector<Client> clients(count);
  std::vector<EVT_registered_timeout_s *> ids(count);
  std::vector<std::pair<unsigned, int>> expected; // (due, arming order)
  for (int i = 0; i < count; ++i) {
    const unsigned interval = 10 + static_cast<unsigned>((i * 37) % 50);
    clients[i].body = [i] { trace.push_back(std::to_string(i)); };
    ids[i] = EVT_add_timeout(timeout_cb, &clients[i], interval);
    if (i % 2 == 0)
      expected.emplace_back(interval, i);
  }
  for (int i = 1; i < count; i += 2)
    EVT_remove_timeout(ids[i]);
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> order;
  for (const auto &entry : expected)
    order.push_back(std::to_string(entry.second));
  HL_queue_wait(100);
  HL_queue_quit();

  EXPECT_EQ(run_loop(), 0);
  EXPECT_EQ(trace, order);
  EXPECT_EQ(HL_armed_timeouts(), 0u);
}

TEST_F(HeadlessLoop, TimeoutIsRearmedForTheIntervalItReturns) {
  Client c{"", false, 250, [] { note("c"); }};
  auto *t = EVT_add_timeout(timeout_cb, &c, 100);
  EXPECT_EQ(HL_timeout_due(t), 100u);
  HL_queue_wait(100);
  HL_queue_call([&] { EXPECT_EQ(HL_timeout_due(t), 350u); }, "check due");
  HL_queue_wait(249);
  HL_queue_call([] { note("before"); }, "note");
  HL_queue_wait(1);
  HL_queue_quit();
  EXPECT_EQ(run_loop(), 0);
  EXPECT_THAT(trace, ElementsAre("c@100", "before@349", "c@350"));
}

TEST_F(HeadlessLoop, LoopEnteredInsideATimeoutOfAnotherLoop) {
  int marker = 0;
  int response = 0;
  int *seen_response = nullptr;
  void *seen_handle = nullptr;
  Client opener{"opener", false, 0, [&] {
                  EVT_loop_attributes_s attributes;
                  EVT_loop_init_attributes(&attributes);
                  attributes.tile_widget = &marker;
                  EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, nullptr, nullptr, &response, &attributes);
                  note("nested returned");
                }};
  EVT_add_timeout(timeout_cb, &opener, 10);
  HL_queue_wait(10);
  HL_queue_call(
      [&] {
        EXPECT_EQ(HL_loop_depth(), 2);
        EXPECT_EQ(EVT_loop_ask_current_index(), 1);
        EXPECT_EQ(EVT_loop_ask_thread_index(), 1);
        EXPECT_EQ(EVT_loop_ask_current_context(), EVT_EVENT_MODAL_DIALOG);
        EXPECT_EQ(EVT_loop_ask_context_at_index(0), EVT_EVENT_TOP_LEVEL);
        EXPECT_EQ(EVT_loop_ask_context_at_index(2), EVT_EVENT_NONE);
        EXPECT_EQ(EVT_ask_current_context_handle(), &marker);
        EVT_loop_ask_thread_info(nullptr, &seen_handle, &seen_response);
        *seen_response = -2;
        EVT_loop_set_return_value(1);
        EXPECT_TRUE(EVT_loop_is_return_value_set());
      },
      "answer the dialog");
  HL_queue_call([] { EXPECT_EQ(HL_loop_depth(), 1); }, "back in the outer loop");
  HL_queue_quit();

  EXPECT_EQ(run_loop(), 0);
  EXPECT_EQ(response, -2);
  EXPECT_EQ(seen_handle, &marker);
  EXPECT_THAT(trace, ElementsAre("opener", "nested returned@10"));
  EXPECT_EQ(HL_armed_timeouts(), 0u);
}

TEST_F(HeadlessLoop, ReturnValueZeroKeepsTheLoopRunning) {
  HL_queue_call(
      [] {
        EVT_loop_set_return_value(1);
        EVT_loop_set_return_value(0);
      },
      "change of mind");
  HL_queue_echo("still running");
  HL_queue_quit();
  EXPECT_EQ(run_loop(), 0);
  EXPECT_THAT(trace, ElementsAre("echo still running"));
}

TEST_F(HeadlessLoop, QuitEndsEveryRunningLoop) {
  HL_queue_call(
      [] {
        EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, nullptr, nullptr, nullptr, nullptr);
        note("inner returned");
      },
      "open a dialog");
  HL_queue_quit();
  EXPECT_EQ(run_loop(), 0);
  EXPECT_THAT(trace, ElementsAre("inner returned@0"));
  EXPECT_EQ(HL_loop_depth(), 0);
}

TEST_F(HeadlessLoop, ErrorInATimeoutPassesOutOfNestedLoops) {
  Client raiser{"raiser", false, 100, [] { ERROR_raise(4711); }};
  auto *t = EVT_add_timeout(timeout_cb, &raiser, 5);
  HL_queue_call([] { EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, nullptr, nullptr, nullptr, nullptr); },
                "open a dialog");
  HL_queue_call([] { EVT_loop_enter(EVT_EVENT_MESSAGE_BOX, nullptr, nullptr, nullptr, nullptr); },
                "open a box");
  HL_queue_wait(5);

  EXPECT_EQ(run_loop(), 4711);
  EXPECT_EQ(HL_loop_depth(), 0);
  EXPECT_EQ(HL_armed_timeouts(), 0u) << "the failed time-out is removed";
  EXPECT_EQ(HL_timeout_due(t), UINT64_MAX);

  // The layer and the bridge are sound: another loop runs normally.
  Client later{"", false, 0, [] { note("later"); }};
  EVT_add_timeout(timeout_cb, &later, 1);
  HL_queue_wait(1);
  HL_queue_quit();
  EXPECT_EQ(run_loop(), 0);
  EXPECT_THAT(trace, ElementsAre("raiser", "later@6"));
}

TEST_F(HeadlessLoop, ErrorInAWorkProcedurePassesOutOfNestedLoops) {
  int calls = 0;
  Client steady{"steady", false, 0, [&] { ++calls; }};
  Client raiser{"raiser", false, 0, [] { ERROR_raise(815); }};
  EVT_add_workproc(workproc_cb, &steady);
  EVT_add_workproc(workproc_cb, &raiser);
  HL_queue_call([] { EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, nullptr, nullptr, nullptr, nullptr); },
                "open a dialog");

  EXPECT_EQ(run_loop(), 815);
  EXPECT_EQ(HL_loop_depth(), 0);
  EXPECT_TRUE(HL_workprocs_enabled()) << "idle calls stopped and started again";
  // The running mark is cleared: the next pass runs, and without the raiser.
  trace.clear();
  EXPECT_FALSE(EVT__dispatch_workproc_cbs());
  EXPECT_THAT(trace, ElementsAre("steady"));
}

TEST_F(HeadlessLoop, IdleWorkRunsUntilDoneThenTheScriptIsExhausted) {
  int calls = 0;
  Client worker{"worker", false, 0, [&] { worker.result = ++calls == 3; }};
  EVT_add_workproc(workproc_cb, &worker);
  EXPECT_EQ(run_loop(), HL_ERR_SCRIPT_EXHAUSTED);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(HL_workprocs_enabled());
}

TEST_F(HeadlessLoop, EndlessIdleWorkIsBounded) {
  int calls = 0;
  Client worker{"worker", false, 0, [&] { ++calls; }};
  EVT_add_workproc(workproc_cb, &worker);
  EXPECT_EQ(run_loop(), HL_ERR_IDLE_WORK_ENDLESS);
  EXPECT_EQ(calls, HL_IDLE_CALL_LIMIT);
  EXPECT_EQ(HL_loop_depth(), 0);
}

TEST_F(HeadlessLoop, ResetForgetsRunningLoopsWhichThenReturn) {
  HL_queue_call([] { EVT_loop_increment_modal(true, nullptr); }, "modal");
  HL_queue_call([] { EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, nullptr, nullptr, nullptr, nullptr); },
                "open a dialog");
  HL_queue_call([] { EVT_loop_reset(); }, "reset to the top");
  EXPECT_EQ(run_loop(), 0);
  EXPECT_EQ(HL_loop_depth(), 0);
  EXPECT_EQ(EVT_loop_ask_modal_level(nullptr), 0);
}

TEST_F(HeadlessLoop, ModalLevelAndTaskEnvironmentCounters) {
  bool flag = false;
  EVT_loop_increment_modal(false, nullptr);
  EVT_loop_increment_modal(true, nullptr);
  EXPECT_EQ(EVT_loop_ask_modal_level(&flag), 2);
  EXPECT_TRUE(flag);
  EVT_loop_decrement_modal();
  EXPECT_EQ(EVT_loop_ask_modal_level(&flag), 1);
  EXPECT_FALSE(flag);
  EVT_loop_decrement_modal();
  EVT_loop_decrement_modal();
  EXPECT_EQ(EVT_loop_ask_modal_level(nullptr), 0);
  EXPECT_TRUE(logged("modal level decremented below 0"));

  EVT_loop_enter_task_environment();
  EVT_loop_enter_task_environment();
  EVT_loop_exit_task_environment();
  EXPECT_EQ(HL_task_environment_depth(), 1);
  EVT_loop_reset();
  EXPECT_EQ(HL_task_environment_depth(), 0);
  EVT_loop_exit_task_environment();
  EXPECT_TRUE(logged("task environment left more often than entered"));
}

TEST_F(HeadlessLoop, OutsideAnyLoop) {
  int dummy = 0;
  void *handle = &dummy;
  int *response = &dummy;
  EVT_loop_ask_thread_info(nullptr, &handle, &response);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(response, nullptr);
  EXPECT_EQ(EVT_loop_ask_current_context(), EVT_EVENT_NONE);
  EXPECT_EQ(EVT_loop_ask_current_index(), -1);
  EXPECT_EQ(EVT_ask_current_context_handle(), nullptr);
  EXPECT_FALSE(EVT_loop_is_return_value_set());
  EVT_loop_set_return_value(1);
  EXPECT_TRUE(logged("EVT_loop_set_return_value called outside any event loop"));
}

TEST_F(HeadlessLoop, RunPendingOutsideLoopsAndReset) {
  Client c{"", false, 0, [] { note("c"); }};
  EVT_add_timeout(timeout_cb, &c, 0);
  HL_queue_echo("queued");
  HL_run_pending();
  EXPECT_THAT(trace, ElementsAre("c@0", "echo queued"));
  HL_run_pending(); // nothing left: not an error

  EVT_add_timeout(timeout_cb, &c, 40);
  HL_queue_wait(10);
  HL_queue_echo("dropped");
  HL_queue_quit();
  HL_reset();
  HL_set_quit_ends_session(false);
  EXPECT_EQ(HL_now_ms(), 0u);
  EXPECT_EQ(HL_pending_actions(), 0u);
  EXPECT_EQ(HL_armed_timeouts(), 0u);
  EXPECT_FALSE(HL_quit_requested());
}

// A toolkit's loop blocks when it waits for the user (here: the script has
// run out): whoever reads the system log meanwhile (a person, a tool that
// follows it) finds every line logged so far, though the log gathers its
// lines into blocks.
bool file_holds(const std::string &path, const std::string &line) {
  constexpr std::size_t LOG_SIZE_LIMIT = 64 * 1024 * 1024;
  std::string text, why;
  return CFI_read_whole_file(path.c_str(), LOG_SIZE_LIMIT, &text, &why) == 0 &&
         text.find(line + "\n") != std::string::npos;
}

TEST_F(HeadlessLoop, TheSystemLogIsOnDiskWhenTheLoopWaitsForTheUser) {
  const log_writes_s writes;
  ERROR_lprintf("the log is read\n");
  const std::string path = ERROR_ask_system_log(); // written just now: lines are gathered again
  const std::string line = "logged by an action of process " + std::to_string(getpid());
  bool written_at_once = true;
  HL_queue_call(
      [&] {
        const std::size_t before = writes.count();
        ERROR_lprintf("%s\n", line.c_str());
        written_at_once = writes.wrote_before_a_second_passed(before, log_clock_ms());
      },
      "log a line");
  EXPECT_EQ(run_loop(), HL_ERR_SCRIPT_EXHAUSTED);
  EXPECT_FALSE(written_at_once) << "the line is gathered first";
  EXPECT_TRUE(file_holds(path, line));
}

// An idle pass writes the gathered lines once the last write is a moment
// old, without waiting for the writer thread's second.
TEST_F(HeadlessLoop, AnIdlePassWritesTheLinesThatWaitAMoment) {
  ERROR_lprintf("the log is read\n");
  const std::string path = ERROR_ask_system_log();
  const std::string line = "logged before the loop went idle, by process " + std::to_string(getpid());
  constexpr int IDLE_WRITE_AFTER_MS = 100;
  bool held_when_idle = false;
  HL_queue_call(
      [&] {
        ERROR_lprintf("%s\n", line.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(IDLE_WRITE_AFTER_MS + 20));
      },
      "log a line, then work a while");
  Client reader{"", true, 0, [&] {
                  held_when_idle = file_holds(path, line);
                  HL_queue_quit();
                }};
  EVT_add_workproc(workproc_cb, &reader);
  EXPECT_EQ(run_loop(), 0);
  EXPECT_TRUE(held_when_idle);
}

// A session that runs many actions in a row writes the log a few times a
// second, not once an action: the loop's own writes come only once the
// last write is a moment old, and the writer thread wakes only when a line
// has waited. Counted against the time the run took, at most one write and
// one wake each per tenth of a second (and a few more at the start and end).
TEST_F(HeadlessLoop, ManyActionsInARowWriteTheLogAFewTimesASecond) {
  ERROR_lprintf("the log is read\n");
  ERROR_ask_system_log();
  const log_writes_s writes;
  constexpr int ACTIONS = 2000;
  for (int i = 0; i < ACTIONS; ++i)
    HL_queue_call([i] { ERROR_lprintf("action %d logs a line\n", i); }, "log a line");
  HL_queue_quit();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run_loop(), 0);
  const auto tenths =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count() / 100;
  constexpr long long AT_THE_EDGES = 3;
  EXPECT_LE(static_cast<long long>(writes.count()), tenths + AT_THE_EDGES);
  EXPECT_LE(static_cast<long long>(writes.wakes()), tenths + AT_THE_EDGES);
}

} // namespace
