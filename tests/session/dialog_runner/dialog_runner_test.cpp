// The dialog runner as an application starts it: menu commands run one
// after another, with their callbacks, the runner's toolbar and state, the
// step buttons and the error box for a menu that is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include <kvui/dialog_runner.h>
#include <kvui/dlg_stack.h>
#include <kvui/mb.h>
#include "kvui/base/test_hooks.h"
#include <kvui/mt_init.h>
#include <kvui/tbr.h>
#include <kvui/mt_boxes.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>
#include "kvui/menus/toolbars/tbr_internal.h"


namespace {

// Whether the toolbar of that file is loaded and shown, as the user sees it.
bool toolbar_shown(const char *file) {
  // A file name that finds no toolbar counts as not shown, so this is false before the toolbar
  // module has loaded that file.
  TBR__toolbar_s *toolbar = TBR__find_toolbar_by_file_part(file);
  return toolbar != nullptr && TBR_ask_toolbar_vis(toolbar);
}

// Error code that end_series raises and run catches, so a test that gets this back from run knows
// the series reached its end callback.
constexpr int TEST_LEAVE_LOOP = 4242;

// Every callback appends one line here and the tests compare the whole sequence, so the order of
// the lines is part of each expectation; SetUp empties it.
std::vector<std::string> g_calls;
void note(const std::string &call) { g_calls.push_back(call); }

// What a menu button does when the runner presses it; `on_press` runs too.
void (*g_on_press)(int id) = nullptr;
// The note takes the button's name from its client data and adds " in runner" and " with toolbar"
// only when the runner state and its toolbar hold at the moment of the press.
MB_cb_status_t press(int id, void *name, MB_callback_info_t *) {
  note(std::string("press ") + static_cast<const char *>(name) +
       (smUIinState(nullptr, DIALOG_RUNNER_STATE) ? " in runner" : "") +
       (toolbar_shown(DIALOG_RUNNER_TOOLBAR) ? " with toolbar" : ""));
  if (g_on_press != nullptr)
    g_on_press(id);
  // Returning MB_CB_CONTINUE lets the runner go on to the command's post callback and the next
  // command.
  return MB_CB_CONTINUE;
}

// How many more times post refuses before it accepts; each call to post lowers it by one.
int g_post_refusals = 0;
bool post(DIALOG_RUNNER_series_s *, DIALOG_RUNNER_command_s *, void *name) {
  note(std::string("post ") + static_cast<const char *>(name));
  // With the count at 1 the first call sees 1 <= 0, refuses and leaves 0; the second sees 0 <= 0
  // and accepts, leaving -1, so every later call accepts too.
  return g_post_refusals-- <= 0;
}
// Only records the call and always lets the command run.
bool pre(DIALOG_RUNNER_series_s *, DIALOG_RUNNER_command_s *, void *name) {
  note(std::string("pre ") + static_cast<const char *>(name));
  return true;
}

// The end of the series leaves the command loop so the test goes on.
void end_series(DIALOG_RUNNER_series_s *series, void *) {
  // The current index at the end is the number of commands in the series in every test here, for
  // example 2 after two commands.
  note("end at " + std::to_string(DIALOG_RUNNER_ask_current_index(series)) +
       (toolbar_shown(DIALOG_RUNNER_TOOLBAR) ? " with toolbar" : "") +
       (smUIinState(nullptr, DIALOG_RUNNER_STATE) ? " in runner" : ""));
  // Raising here throws out of DIALOG_RUNNER_run_series; run catches it and returns the code.
  ERROR_raise(TEST_LEAVE_LOOP);
}

// Writable arrays because they are passed as client data; their text is the name that press, pre
// and post write into the notes.
char extrude[] = "extrude", hole[] = "hole", blend[] = "blend";

class DialogRunnerTest : public SessionTest {
protected:
  // The dialog manager and menu modules are set up before any button or menubar is registered, and
  // the globals are reset so that no state from an earlier test leaks into the notes.
  void SetUp() override {
    SessionTest::SetUp();
    MT__set_ui_up(true);
    DLG_manager_init(10, 20, 400, 600);
    // The runner's toolbar file ships with the examples.
    setenv("KVII_DEFAULT_MENU_DIR", KVUI_EXAMPLES_DIR, 1);
    // The toolbar module is set up only once, since it stays initialized from one test to the
    // next.
    if (!TBR_is_initialized())
      TBR_init_module();
    g_calls.clear();
    g_on_press = nullptr;
    g_post_refusals = 0;
    // Buttons must be registered after MB_init_module and before the menubars that list them are
    // created from file.
    MB_init_module();
    standard_button(101, "KV_EXTRUDE", extrude);
    standard_button(102, "KV_HOLE", hole);
    standard_button(103, "KV_BLEND", blend);
    // Extrude and blend on the main menubar, the hole on a menubar of its own.
    menubar(MB_MAIN_MENUBAR, "KV_GATEWAY_MAIN_MENUBAR", "BUTTON KV_EXTRUDE\n  BUTTON KV_BLEND");
    menubar(MB_VIEW_POPUP, MB_VIEW_POPUP_NAME, "BUTTON KV_HOLE");
  }
  // Registers a plain button whose callback is press and whose client data is the name that press
  // notes.
  static void standard_button(int id, const char *name, char *client_data) {
    MB_standard_buttons_t record{};
    record.button_id = id;
    record.type = MB_TYPE_BUTTON;
    record.name = name;
    record.owning_menubars = 3; // the main menubar and the view pop-up
    record.callback = press;
    record.client_data = client_data;
    MB_register_standard_button(&record);
  }
  // Writes a one-menu menubar file that lists the given button lines and builds a menubar under
  // the given id from it; each ASSERT only ends this helper, not the test.
  static void menubar(int id, const std::string &name, const std::string &buttons) {
    // One directory is kept for the whole run, and each file is named after its menubar, so files
    // of different menubars never overwrite one another.
    static const temp_dir dir;
    const std::string path = (dir.path() / (name + ".men")).string();
    std::ofstream(path) << "VERSION 139\nCREATE " << name
                        << "\nTITLE Test\nTOP_MENU\n  CASCADE_BUTTON " << name
                        << "_MENU\n  LABEL Menu\nEND_OF_TOP_MENU\nMENU " << name << "_MENU\n  "
                        << buttons << "\nEND_OF_MENU\n";
    MB_menubar_data_s *made = nullptr;
    ASSERT_EQ(MB_create_menubar_from_file(path.c_str(), id, MB_OTHER_MENUBAR, 0, nullptr, &made), 0);
    ASSERT_NE(made, nullptr);
  }
  // Attaches end_series as the series callback and returns the code it raises, or 0 if the series
  // comes back without reaching the end callback.
  static int run(DIALOG_RUNNER_series_s *series, bool free_when_done = false) {
    DIALOG_RUNNER_add_series_cb(series, end_series, nullptr);
    try {
      DIALOG_RUNNER_run_series(series, free_when_done);
    } catch (const ERROR_exception_s &error) {
      return error.code();
    }
    return 0;
  }
};

TEST_F(DialogRunnerTest, CommandsRunInOrderWithTheirCallbacksAndTheRunnerShown) {
  DIALOG_RUNNER_series_s *series = DIALOG_RUNNER_initialize_series();
  // The button name has trailing spaces, yet the notes show extrude being pressed.
  DIALOG_RUNNER_command_s *first = DIALOG_RUNNER_add_menu_command(series, nullptr, "KV_EXTRUDE  ");
  DIALOG_RUNNER_add_pre_menu_command_cb(first, pre, extrude, false);
  DIALOG_RUNNER_add_post_menu_command_cb(first, post, extrude, false);
  // A wrong menubar: the button is found in another one, which is kept.
  DIALOG_RUNNER_command_s *second =
      DIALOG_RUNNER_add_menu_command(series, "KV_NO_SUCH_MENUBAR", "KV_HOLE");
  // A null button name or a null series adds nothing; the series still has two commands, as "end
  // at 2" shows.
  EXPECT_EQ(DIALOG_RUNNER_add_menu_command(series, nullptr, nullptr), nullptr);
  EXPECT_EQ(DIALOG_RUNNER_add_menu_command(nullptr, nullptr, "KV_HOLE"), nullptr);

  EXPECT_EQ(run(series), TEST_LEAVE_LOOP);
  // Extrude runs pre, press and post in that order, and hole, which has no callbacks, is only
  // pressed; the runner state and toolbar hold during each press.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"pre extrude", "press extrude in runner with toolbar",
                                               "post extrude", "press hole in runner with toolbar",
                                               "end at 2"}));
  // The second command now names the view pop-up, the menubar that holds KV_HOLE.
  EXPECT_STREQ(DIALOG_RUNNER_ask_menubar_name(second), MB_VIEW_POPUP_NAME);
  EXPECT_FALSE(DIALOG_RUNNER_is_running(series));
  // Once the series has ended, the runner no longer runs it and the quick-access-off state is not
  // left set.
  EXPECT_FALSE(smUIinState(nullptr, KVSTATE_QUICK_ACCESS_OFF));
  DIALOG_RUNNER_free_series(series);
}

TEST_F(DialogRunnerTest, RefusingPostCallbackRunsTheSameCommandAgain) {
  DIALOG_RUNNER_series_s *series = DIALOG_RUNNER_initialize_series();
  DIALOG_RUNNER_add_post_menu_command_cb(DIALOG_RUNNER_add_menu_command(series, nullptr, "KV_EXTRUDE"),
                                         post, extrude, false);
  DIALOG_RUNNER_add_menu_command(series, nullptr, "KV_BLEND");
  // Extrude's post refuses once, so extrude is pressed twice before blend, as the count trace at
  // post shows.
  g_post_refusals = 1;
  run(series, true); // freed when done: the end callback still sees it whole
  EXPECT_EQ(g_calls, (std::vector<std::string>{"press extrude in runner with toolbar", "post extrude",
                                               "press extrude in runner with toolbar", "post extrude",
                                               "press blend in runner with toolbar", "end at 2"}));
}

TEST_F(DialogRunnerTest, StopEndsTheSeriesOnceAndHidesTheToolbar) {
  DIALOG_RUNNER_series_s *series = DIALOG_RUNNER_initialize_series();
  DIALOG_RUNNER_add_menu_command(series, nullptr, "KV_EXTRUDE");
  DIALOG_RUNNER_add_menu_command(series, nullptr, "KV_BLEND");
  // Stopping from within the first press means blend is never pressed, while the end callback
  // still runs exactly once.
  g_on_press = [](int) { DIALOG_RUNNER_step(DIALOG_RUNNER_STOP); };
  run(series);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"press extrude in runner with toolbar", "end at 2"}));
  EXPECT_FALSE(toolbar_shown(DIALOG_RUNNER_TOOLBAR));
  DIALOG_RUNNER_free_series(series);
}

TEST_F(DialogRunnerTest, StepBackOnTheFirstCommandStaysOnIt) {
  DIALOG_RUNNER_series_s *series = DIALOG_RUNNER_initialize_series();
  DIALOG_RUNNER_add_menu_command(series, nullptr, "KV_EXTRUDE");
  DIALOG_RUNNER_add_menu_command(series, nullptr, "KV_BLEND");
  g_on_press = [](int id) {
    // Only the very first press sees one note, so stepping back happens once and the repeated
    // extrude press does not step back again.
    if (id == 101 && g_calls.size() == 1)
      DIALOG_RUNNER_step(DIALOG_RUNNER_BACK);
  };
  run(series);
  // Back on the first command stays on index 0, so extrude runs again before the series moves on
  // to blend.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"press extrude in runner with toolbar",
                                               "press extrude in runner with toolbar",
                                               "press blend in runner with toolbar", "end at 2"}));
  DIALOG_RUNNER_free_series(series);
}

// A missing last command shows a two-line box answered with OK; a missing command with more after
// it adds a question line, where Yes runs the rest and No ends the series, and the end callback
// runs in every case.
TEST_F(DialogRunnerTest, MissingMenuShowsTheErrorBoxAndAsksOnlyWhenMoreFollow) {
  struct {
    const char *answer;
    std::vector<const char *> buttons; // the series
    std::vector<std::string> calls;
    std::size_t lines;
  } cases[] = {
      {"OK", {"KV_EXTRUDE", "KV_GONE"}, {"press extrude in runner with toolbar", "end at 2"}, 2},
      {"Yes", {"KV_GONE", "KV_BLEND"}, {"press blend in runner with toolbar", "end at 2"}, 3},
      {"No", {"KV_GONE", "KV_BLEND"}, {"end at 2"}, 3},
  };
  for (const auto &c : cases) {
    g_calls.clear();
    DIALOG_RUNNER_series_s *series = DIALOG_RUNNER_initialize_series();
    for (const char *button : c.buttons)
      DIALOG_RUNNER_add_menu_command(series, nullptr, button);
    // The queued answer closes the next box the headless toolkit shows.
    HL_queue_answer(c.answer);
    // The runner frees the series when it is done, so this loop never frees it.
    run(series, true);
    EXPECT_EQ(g_calls, c.calls) << c.answer;
    ASSERT_FALSE(HL_ask_shown_boxes().empty());
    // The last box shown is the runner's error box for this case.
    const HL_box_state_s box = HL_ask_shown_boxes().back();
    EXPECT_EQ(box.title, "Menu execution error");
    ASSERT_EQ(box.lines.size(), c.lines) << c.answer;
    EXPECT_EQ(box.lines[0], "The following menu can not be located:");
    EXPECT_EQ(box.lines[1], "KV_GONE");
  }
}

TEST_F(DialogRunnerTest, MacroButtonsAreBoundAsMultipleInstances) {
  UI_MACRO_register_buttons();
  UI_DIALOG_RUNNER_register_buttons();
  // Every id from the first to the last macro button, both ends included, must allow
  // multiple-instance binding, while the runner's stop button must not.
  for (int id = UI_MACRO_FIRST_BUTTON_ID; id <= UI_MACRO_LAST_BUTTON_ID; ++id)
    EXPECT_TRUE(MB__ask_multiple_instance_binding(id)) << id;
  EXPECT_FALSE(MB__ask_multiple_instance_binding(DIALOG_RUNNER_STOP_ID));
}

} // namespace
