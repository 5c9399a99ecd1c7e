// Task environments of the earlier release: the application switch and the
// application's own buttons are put away while a task runs and come back
// as they were, undo marks hidden at each entry come back at the leave,
// and the task runs under a guard that always finishes the switch.
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "../session/apps/apps_support.h"
#include "datakeep/undo.h"
#include "earlier/session/ui_app_internal.h"
#include <kvui/ui_te.h>

using namespace apps_test;

namespace earlier_tasks_test {

// One button's two visible flags in the order {available, hidden}; the defaulted == lets EXPECT_EQ
// compare single states and whole vectors of them.
struct button_state_s {
  bool available;
  bool hidden;
  bool operator==(const button_state_s &) const = default;
};

class EarlierTaskEnvironmentTest : public AppsTest {
protected:
  MB_menubar_data_s *menubar() { return MB_ask_main_menubar(); }

  // Registers each id under the given application with a generated TASK_TEST_<id> name, then
  // configures all of them in one call, which leaves them shown and available as put() expects.
  // names_ keeps each name for the fixture's lifetime so the c_str pointer put into the record
  // does not dangle. A deque keeps earlier strings in place as more are appended, where a vector's
  // growth could move them and change their c_str.
  void register_buttons(const std::vector<int> &ids, int application) {
    for (int id : ids) {
      const std::string name = "TASK_TEST_" + std::to_string(id);
      names_.push_back(name);
      MB_standard_buttons_t record{};
      record.button_id = id;
      record.type = 'b';
      record.name = names_.back().c_str();
      record.source = __FILE__;
      MB_register_app_std_button(application, &record);
    }
    MB_configure_buttons(application, ids.data(), static_cast<int>(ids.size()), nullptr);
  }

  // Puts a configured (shown and available) button into a state.
  void put(int id, button_state_s state) {
    // put() can only hide and disable, never show or enable, so it works only from the configured
    // start; for kShown it does nothing.
    if (state.hidden)
      MB_hide_button(menubar(), id);
    if (!state.available)
      MB_set_availability(menubar(), id, false);
  }

  // Reads both flags back in the field order of button_state_s, so the result compares directly
  // with the constants below.
  button_state_s state_of(int id) {
    return {MB_is_button_available(menubar(), id), MB_is_button_hidden(menubar(), id)};
  }

  std::deque<std::string> names_;
};

// With the order {available, hidden}, kHiddenUnavailable is {false, true}: the state every saved
// button is put into while a task runs.
constexpr button_state_s kShown{true, false}, kHiddenAvailable{true, true}, kHiddenUnavailable{false, true},
    kShownUnavailable{false, false};

// The four cases cover each combination of the two flags, so a restore that brought back only one
// flag, or a fixed state, would fail on at least one id.
TEST_F(EarlierTaskEnvironmentTest, SavedButtonsArePutAwayAndComeBackInEachState) {
  const struct {
    int id;
    button_state_s state;
  } cases[] = {{UI_APP_FIRST_BUTTON, kShown},
               {UI_APP_FIRST_BUTTON + 1, kHiddenAvailable},
               {UI_APP_FIRST_BUTTON + 2, kHiddenUnavailable},
               {UI_APP_FIRST_BUTTON + 3, kShownUnavailable}};
  std::vector<int> ids;
  for (const auto &c : cases)
    ids.push_back(c.id);
  register_buttons(ids, 0);
  for (const auto &c : cases) {
    put(c.id, c.state);
    // ASSERT rather than EXPECT: if put() did not reach the wanted state, the save and restore
    // checks below would prove nothing.
    ASSERT_EQ(state_of(c.id), c.state) << c.id;
  }

  UI_APP__save_button_range();
  for (const auto &c : cases)
    EXPECT_EQ(state_of(c.id), kHiddenUnavailable) << c.id;
  // kShownUnavailable coming back as {false, false} shows the save kept both flags of each button,
  // not one shared state.
  UI_APP__restore_button_range();
  for (const auto &c : cases)
    EXPECT_EQ(state_of(c.id), c.state) << c.id;
}

TEST_F(EarlierTaskEnvironmentTest, ATaskRunsWithoutTheApplicationSwitchOrTheApplicationsButtons) {
  register_standard();
  // Making Modeling current first lets own_button, registered under it, show as that application's
  // button before the task starts.
  UI_APP__change_application(APP_MODELING_ID, "Modeling", false);
  const int switch_button = UI_APP_FIRST_BUTTON + 5;
  const int own_button = 6410;
  register_buttons({switch_button}, 0);
  register_buttons({own_button}, APP_MODELING_ID);
  ASSERT_EQ(state_of(own_button), kShown);

  // The task word is a captureless lambda turned into a plain function pointer by the unary +, so
  // it cannot reach locals; results go through this static, cleared first, and the two ids are
  // written out again inside the lambda.
  static std::vector<button_state_s> seen;
  seen.clear();
  APP_application_data_s task = application<301>("SEQUENCE");
  task.task_word = reinterpret_cast<void *>(+[](void *) {
    MB_menubar_data_s *main = MB_ask_main_menubar();
    for (int id : {UI_APP_FIRST_BUTTON + 5, 6410})
      seen.push_back({MB_is_button_available(main, id), MB_is_button_hidden(main, id)});
    // The task leaves the environment itself before returning, so the checks after the enter call
    // see the buttons as they are after the leave.
    UI_APP_exit_task_environment();
  });
  APP_register_task_environment(&task);
  // The task id 301 must match the one given to application<301> above, or no registered task
  // would be found.
  UI_APP_enter_task_environment(0, 301, nullptr);

  EXPECT_EQ(seen, (std::vector<button_state_s>{kHiddenUnavailable, kHiddenUnavailable}));
  EXPECT_EQ(state_of(switch_button), kShown);
  EXPECT_EQ(state_of(own_button), kShown);
}

// Two hides in a row are matched by a single show: after one UI_APP__show_undo_marks both marks
// are visible and the hidden flag is clear, so the hides are not counted as a nesting depth.
TEST_F(EarlierTaskEnvironmentTest, MarksHiddenAtEachEntryAreShownAtTheLeave) {
  UNDO_mark_t before = UNDO_NO_MARK, inside = UNDO_NO_MARK;
  // A return of 0 from UNDO_KV_set_mark is asserted as success before its mark is used.
  ASSERT_EQ(UNDO_KV_set_mark(UNDO_KV_VISIBLE, "Extrude", &before), 0);
  UI_APP__hide_undo_marks();
  EXPECT_EQ(UNDO_KV_ask_mark_visibility(before), UNDO_KV_INVISIBLE);
  EXPECT_TRUE(UI_APP__undo_marks_hidden());

  // A second entry hides what the first task made.
  ASSERT_EQ(UNDO_KV_set_mark(UNDO_KV_VISIBLE, "Sketch", &inside), 0);
  UI_APP__hide_undo_marks();
  EXPECT_EQ(UNDO_KV_ask_mark_visibility(inside), UNDO_KV_INVISIBLE);

  UI_APP__show_undo_marks();
  EXPECT_EQ(UNDO_KV_ask_mark_visibility(before), UNDO_KV_VISIBLE);
  EXPECT_EQ(UNDO_KV_ask_mark_visibility(inside), UNDO_KV_VISIBLE);
  EXPECT_FALSE(UI_APP__undo_marks_hidden());
}

// Codes in this range are decoded by the function registered below; kDecodedFirst + 1, that is
// 7730001, falls inside it and logs the decoder's text, while 4242 falls outside and logs the
// "Unknown error code" line.
constexpr int kDecodedFirst = 7730000;
constexpr int kDecodedLast = 7730009;

TEST_F(EarlierTaskEnvironmentTest, TheProtectedTaskAlwaysFinishesAndRaisesUnexpectedErrorsAgain) {
  ERROR_register_decoder_fn(kDecodedFirst, kDecodedLast,
                            [](int) -> const char * { return "The sequence could not be built"; });
  enum class raise_t { nothing, leave_escape, error, foreign };
  const struct {
    const char *what;
    raise_t raise;
    int code;
    bool raised_again;
    const char *log;
  } cases[] = {
      {"no error", raise_t::nothing, 0, false, nullptr},
      {"the leave escape", raise_t::leave_escape, APP_LEAVE_TASK_ESCAPE, false, nullptr},
      {"an error with a text", raise_t::error, kDecodedFirst + 1, true, "The sequence could not be built\n"},
      {"an error without one", raise_t::error, 4242, true, "Unknown error code: 4242\n"},
      {"an error raised again at once", raise_t::error, 895001, true, nullptr},
      {"another exception", raise_t::foreign, 0, true, "Unknown error code: 0\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The guarded task and its finish call are also captureless, so the case's kind, code and a
    // count of finish calls travel through the void* data argument.
    struct run_s {
      raise_t raise;
      int code;
      int finished = 0;
    } run{c.raise, c.code};
    // Taken before each case so cases that expect no log line can show that no new "Unknown error
    // code" line appeared.
    const int unknown_before = logged_times("Unknown error code");
    bool raised_again = false;
    try {
      UI_APP__run_task_protected(
          [](void *data) {
            const auto &r = *static_cast<run_s *>(data);
            switch (r.raise) {
            case raise_t::nothing: return;
            case raise_t::leave_escape: ERROR_escape(r.code); return;
            case raise_t::error: ERROR_raise(r.code); return;
            case raise_t::foreign: throw std::runtime_error("not the system's error");
            }
          },
          [](void *data) { ++static_cast<run_s *>(data)->finished; }, &run);
    } catch (...) {
      raised_again = true;
    }
    // Exactly one finish call in every case, including the foreign exception, which the guard
    // still lets out again.
    EXPECT_EQ(run.finished, 1);
    EXPECT_EQ(raised_again, c.raised_again);
    if (c.log != nullptr)
      EXPECT_TRUE(logged(c.log));
    else
      EXPECT_EQ(logged_times("Unknown error code"), unknown_before);
  }
}

TEST_F(EarlierTaskEnvironmentTest, LeavingAnApplicationCallsItsWordsUnlessKept) {
  register_standard();
  UI_APP__change_application(APP_MODELING_ID, "Modeling", false);
  APP_application_data_s modeling{};
  ASSERT_TRUE(APP_ask_application_by_id(APP_MODELING_ID, &modeling));
  const std::string id = std::to_string(APP_MODELING_ID);
  g_calls.clear();
  // With the first argument false the application's three leave words are called in order, the 7
  // passed through to the middle one.
  UI_APP__leave_application(false, &modeling, true, 7);
  EXPECT_EQ(g_calls, (std::vector<std::string>{id + " leave", id + " leave 7", id + " leave done"}));
  g_calls.clear();
  // With the first argument true the plain leave word is skipped; the other two still run with the
  // same argument.
  UI_APP__leave_application(true, &modeling, true, 7);
  EXPECT_EQ(g_calls, (std::vector<std::string>{id + " leave 7", id + " leave done"}));
}

} // namespace earlier_tasks_test
