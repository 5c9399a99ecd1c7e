// The two State Monitor dialogs as a developer uses them: opened, shown on
// their first page, following the states 250 ms after the last change,
// listing what a button or object depends on and what depends on a state,
// moving between pages as entries are chosen, and closed with Back.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "bootstate/state_mgr.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_tiles.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include <kvui/dlg.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/sm_ui.h>
#include <kvui/state_monitor.h>
#include "kvui/base/test_hooks.h"

namespace {

// Shorthand for the main menubar that the monitor tests manage and change.
MB_menubar_data_s *state_monitor_main_bar() { return MB_ask_main_menubar(); }

// Toolkit items of the monitors, in the order they are built.
namespace menubar_items {
// Item numbers looked up as "#n". NAME and TERMS are on the button page and the SENS_ items are on
// the state page, pages 1 and 2 in the tests below.
constexpr int LABEL = 1, FIND = 2, STATES = 3;
constexpr int NAME = 6, TERMS = 7;
constexpr int SENS_STATES = 10, SENS_TOGGLE = 11, SENS_NAMES = 12;
} // namespace menubar_items
namespace object_items {
// Item numbers of the object monitor, on the same page layout as the menubar monitor's.
constexpr int LABEL = 1, STATES = 2;
constexpr int TERMS = 6; // the name field (5) is not looked at
constexpr int FINDER_STATES = 9, FINDER_TOGGLE = 10, FINDER_NAMES = 11;
} // namespace object_items

// Fixture that brings up the headless dialog manager and the menubar module so that the monitors
// can open. It can also write a menu file holding the buttons it defines.
class StateMonitorTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    // Keeps a quit in a headless run from ending the session.
    HL_set_quit_ends_session(false);
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
    MB_init_module();
    MT__set_ui_up(true); // boxes come up on the screen
  }

  // A standard button of the main menubar read from a menu file, blocked by
  // `expression`.
  void define(int id, std::vector<int> expression, const char *name) {
    // The outer vector may reallocate, but moving an inner vector keeps its buffer, so each
    // record's required_states stays valid.
    expressions_.push_back(std::move(expression));
    MB_standard_buttons_t record{};
    record.button_id = id;
    record.type = MB_TYPE_BUTTON;
    record.name = name;
    record.source = __FILE__;
    record.required_states = expressions_.back().data();
    record.owning_menubars = 1;
    MB_register_standard_button(&record);
    // Lines collected for read_main_menubar, so that the written file places every defined button
    // under TEST_MENU.
    buttons_ += std::string("  BUTTON ") + name + "\n  ACTIONS STANDARD\n";
  }
  // Writes the menu file into a temporary directory, builds a menubar from it, makes that the main
  // menubar and deletes the file. A failing ASSERT here leaves only this helper, so the test goes
  // on with the old main menubar.
  void read_main_menubar() {
    const temp_dir dir;
    const std::string path = (dir.path() / "state_monitor.men").string();
    std::ofstream(path) << "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE Test\nTOP_MENU\n"
                           "  CASCADE_BUTTON TEST_MENU\n  LABEL Menu\nEND_OF_TOP_MENU\nMENU TEST_MENU\n"
                        << buttons_ << "END_OF_MENU\n";
    MB_menubar_data_s *made = nullptr;
    ASSERT_EQ(MB_create_menubar_from_file(path.c_str(), MB_MAIN_MENUBAR, MB_OTHER_MENUBAR, 0,
                                          nullptr, &made),
              0);
    MB_set_main_menubar(made);
    std::filesystem::remove(path);
  }

  // On a miss the failure is recorded and a static default widget is returned, so callers read
  // default fields instead of dereferencing null.
  static HL_desc_widget_s &widget(int item) {
    HL_desc_widget_s *w = HL_desc_find_widget(HL_desc_find_item("#" + std::to_string(item)));
    EXPECT_NE(w, nullptr) << "no widget for item #" << item;
    static HL_desc_widget_s none;
    return w != nullptr ? *w : none;
  }
  // Turns the widget's selected row indices into their texts, in the order the widget lists them.
  static std::vector<std::string> selected(int item) {
    std::vector<std::string> out;
    const HL_desc_widget_s &w = widget(item);
    for (int row : w.selected)
      out.push_back(w.items[static_cast<std::size_t>(row)]);
    return out;
  }
  // The monitor handle is a DLG_cb_data_s; its dialog index leads to the tile dialog whose active
  // page is read.
  static int active_page(void *monitor) {
    HL_tile_dialog_state_s state;
    const int dialog = static_cast<DLG_cb_data_s *>(monitor)->index;
    EXPECT_TRUE(HL_ask_tile_dialog(DLG_ask_tile_dialog(dialog), &state));
    return state.active_page;
  }
  // Advances the headless clock by ms and runs whatever has become due, such as a pending monitor
  // refresh.
  static void wait(unsigned ms) {
    HL_queue_wait(ms);
    HL_run_pending();
  }
  // Queues user input, then runs it together with anything it triggers.
  static void user(const std::function<void()> &queue) {
    queue();
    HL_run_pending();
  }

  std::vector<std::vector<int>> expressions_;
  std::string buttons_;
};

// A state's name as std::string, so that it can be compared and concatenated.
std::string state(int number) { return smUIstateName(number); }

TEST_F(StateMonitorTest, TheMenubarMonitorShowsTheStatesAndFollowsThemOnceABurstIsOver) {
  smUImanage(state_monitor_main_bar());
  testing::internal::CaptureStdout();
  // Listing the states also opens the menubar monitor, on its first page.
  smUIlistStates(0, nullptr, nullptr);
  const std::string listing = testing::internal::GetCapturedStdout();
  EXPECT_NE(listing.find("  State <" + state(KVSTATE_RECORDING) + "> is off\n"), std::string::npos);

  void *monitor = STATE__ask_menubar_monitor();
  ASSERT_NE(monitor, nullptr);
  EXPECT_EQ(HL_dialog_title(static_cast<DLG_cb_data_s *>(monitor)->index), "");
  EXPECT_EQ(active_page(monitor), 0);
  // Counts the states that are on, to predict the label and the selected rows.
  int on = 0;
  std::vector<std::string> on_names;
  for (int s = 1; s <= KVSTATE_NUM_STATES; ++s)
    if (smUIinState(state_monitor_main_bar(), s)) {
      ++on;
      on_names.push_back(state(s));
    }
  // The denominator is the size of the state table.
  EXPECT_EQ(widget(menubar_items::LABEL).label, std::to_string(on) + " of 159 set states");
  EXPECT_EQ(widget(menubar_items::STATES).items.size(), 159u);
  EXPECT_EQ(selected(menubar_items::STATES), on_names);

  // A burst of changes: the monitor waits until 250 ms after the last.
  smUIenterState(state_monitor_main_bar(), KVSTATE_RECORDING);
  wait(200);
  smUIenterState(state_monitor_main_bar(), KVSTATE_NO_PART);
  // Only 200 ms have passed since the second change, under the 250 ms delay, so no refresh has run
  // and the label is unchanged.
  wait(200);
  EXPECT_EQ(STATE__ask_monitor_refreshes(monitor), 0);
  EXPECT_EQ(widget(menubar_items::LABEL).label, std::to_string(on) + " of 159 set states");
  // 260 ms after the last change, one refresh has run. It shows RECORDING and NO_PART, both off at
  // the start, as on.
  wait(60);
  EXPECT_EQ(STATE__ask_monitor_refreshes(monitor), 1);
  EXPECT_EQ(widget(menubar_items::LABEL).label, std::to_string(on + 2) + " of 159 set states");
  const std::vector<std::string> now = selected(menubar_items::STATES);
  EXPECT_NE(std::find(now.begin(), now.end(), state(KVSTATE_RECORDING)), now.end());
  // A burst gives one refresh; with no further change, none follows.
  wait(1000);
  EXPECT_EQ(STATE__ask_monitor_refreshes(monitor), 1) << "nothing changed since";

  // The user's Back closes it, and no refresh is left pending.
  smUIenterState(state_monitor_main_bar(), KVSTATE_IN_CAM);
  // Back goes to the dialog on top, which must be the monitor.
  ASSERT_EQ(HL_dialog_on_top(), static_cast<DLG_cb_data_s *>(monitor)->index);
  user([] { HL_queue_press(HL_NAV_BACK); });
  EXPECT_EQ(STATE__ask_menubar_monitor(), nullptr);
  // Waiting past the 250 ms that would follow the IN_CAM change checks that the closed monitor
  // left no refresh to run.
  wait(300);
  testing::internal::CaptureStdout();
  smUIlistStates(0, nullptr, nullptr);
  testing::internal::GetCapturedStdout();
  // Listing again opens a new monitor, which counts the three states entered in this test.
  ASSERT_NE(STATE__ask_menubar_monitor(), nullptr) << "opened afresh";
  EXPECT_EQ(widget(menubar_items::LABEL).label, std::to_string(on + 3) + " of 159 set states");
}

TEST_F(StateMonitorTest, FindUpperCasesAndMovesToTheNextStateThatHoldsTheText) {
  smUImanage(state_monitor_main_bar());
  smUIlistStates(0, nullptr, nullptr);
  std::vector<int> rows; // 1-based rows of the names holding "PART"
  for (int s = 1; s <= KVSTATE_NUM_STATES; ++s)
    if (state(s).find("PART") != std::string::npos)
      rows.push_back(s);
  ASSERT_GE(rows.size(), 2u);
  // The typed text is upper-cased, and the list scrolls so the first state name holding it is at
  // the top.
  user([] { HL_queue_set_item("Find", "part"); });
  EXPECT_EQ(widget(menubar_items::FIND).value, "PART");
  EXPECT_EQ(widget(menubar_items::STATES).top_row, rows[0]);
  // The same search again moves on to the next state holding the text.
  user([] { HL_queue_set_item("Find", "part"); });
  EXPECT_EQ(widget(menubar_items::STATES).top_row, rows[1]);
}

TEST_F(StateMonitorTest, ButtonsAndStatesLeadToEachOther) {
  // Two alternatives: NO_LOADED_PART AND NOT UNDO_OFF, and IN_CAM.
  define(101, {KVSTATE_NO_LOADED_PART, KVSTATE_AND, KVSTATE_NOT, KVSTATE_UNDO_OFF, KVSTATE_IN_CAM, 0},
         "BUTTON_A");
  define(102, {KVSTATE_IN_CAM, 0}, "BUTTON_B");
  read_main_menubar();
  smUImanage(state_monitor_main_bar());
  smUIenterState(state_monitor_main_bar(), KVSTATE_IN_CAM);
  smUIlistStates(0, nullptr, nullptr);
  void *monitor = STATE__ask_menubar_monitor();

  // Naming a button lists each alternative as one entry with its operators written out. An entry
  // is selected when its last state is on, so only IN_CAM is selected.
  user([] { HL_queue_set_item("Button Name (in .men file)", "BUTTON_A"); });
  const std::string first = state(KVSTATE_NO_LOADED_PART) + " AND NOT " + state(KVSTATE_UNDO_OFF);
  EXPECT_EQ(widget(menubar_items::TERMS).items, (std::vector<std::string>{first, state(KVSTATE_IN_CAM)}));
  EXPECT_EQ(selected(menubar_items::TERMS), std::vector<std::string>{state(KVSTATE_IN_CAM)});

  // Choosing an entry shows who else depends on its state.
  user([&] { HL_queue_choose_item("#7", state(KVSTATE_IN_CAM)); });
  EXPECT_EQ(active_page(monitor), 2);
  EXPECT_EQ(selected(menubar_items::SENS_STATES), std::vector<std::string>{state(KVSTATE_IN_CAM)});
  EXPECT_EQ(widget(menubar_items::SENS_TOGGLE).label, "State is currently set");
  EXPECT_EQ(widget(menubar_items::SENS_TOGGLE).pixmap, "checkbox_greencheck_sc.bmp");
  EXPECT_EQ(widget(menubar_items::SENS_NAMES).items, (std::vector<std::string>{"BUTTON_A", "BUTTON_B"}));

  // A state nobody names, then back to a button through the list.
  user([&] { HL_queue_choose_item("#10", state(KVSTATE_RECORDING)); });
  // RECORDING is off and no button names it, so the toggle shows unset and the name list is empty.
  EXPECT_EQ(widget(menubar_items::SENS_TOGGLE).label, "State is NOT currently set");
  EXPECT_EQ(widget(menubar_items::SENS_TOGGLE).pixmap, "checkbox_unchecked_sc.bmp");
  EXPECT_TRUE(widget(menubar_items::SENS_NAMES).items.empty());
  // Choosing IN_CAM again refills the name list; choosing BUTTON_B there returns to page 1 showing
  // that button's entries.
  user([&] { HL_queue_choose_item("#10", state(KVSTATE_IN_CAM)); });
  user([] { HL_queue_choose_item("#12", "BUTTON_B"); });
  EXPECT_EQ(active_page(monitor), 1);
  EXPECT_EQ(widget(menubar_items::NAME).value, "BUTTON_B");
  EXPECT_EQ(widget(menubar_items::TERMS).items, std::vector<std::string>{state(KVSTATE_IN_CAM)});

  // On this page the refresh lists the button's states again.
  smUIexitState(state_monitor_main_bar(), KVSTATE_IN_CAM);
  // The refresh 250 ms later relists BUTTON_B's entries, and with IN_CAM off none is selected.
  wait(250);
  EXPECT_TRUE(selected(menubar_items::TERMS).empty());

  // An unknown name lists nothing and says so.
  user([] {
    HL_queue_set_item("Button Name (in .men file)", "NO_SUCH_BUTTON");
    HL_queue_answer("OK");
  });
  EXPECT_TRUE(widget(menubar_items::TERMS).items.empty());
  const auto boxes = HL_ask_shown_boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().lines, std::vector<std::string>{"Invalid name"});
}

// ---- The monitor of a state object ----

constexpr int MON_BUSY = 1, MON_SELECTED = 2, MON_LOCKED = 3;
// Index 0 is the null state, so the four names cover states 0 to 3 and only three are listed.
const char *const NAMES[] = {"", "Busy", "Selected", "Locked"};

// A monitored object: a name, which is null for one object, and a 0-ended expression in the object
// manager's operators.
struct thing_s {
  const char *name;
  std::vector<int> states;
};
// Callback through which the manager gets an object's expression.
void *states_of(void *object, void *) { return static_cast<thing_s *>(object)->states.data(); }
void apply(STATE_MGR_obj_s *, void *, int, void *) {}
const char *name_of(void *object) { return static_cast<thing_s *>(object)->name; }

class ObjectMonitorTest : public StateMonitorTest {
protected:
  // The manager gets four state names, and both objects are added to it before any test runs.
  void SetUp() override {
    StateMonitorTest::SetUp();
    mgr_ = STATE_MGR_create("monitored", 0, nullptr, 4, NAMES, nullptr, states_of, apply, nullptr);
    for (thing_s *t : {&run_, &lock_})
      STATE_MGR_add_object(mgr_, t, nullptr);
  }
  void TearDown() override {
    STATE_MGR_delete(mgr_);
    StateMonitorTest::TearDown();
  }

  // Run is blocked when Selected holds AND NOT Busy.
  thing_s run_{"Run", {MON_SELECTED, STATE_MGR_AND, STATE_MGR_NOT, MON_BUSY, 0}};
  // The unnamed object is blocked by Selected or by Locked.
  thing_s lock_{nullptr, {MON_SELECTED, MON_LOCKED, 0}};
  void *objects_[2] = {&run_, &lock_};
  STATE_MGR_obj_s *mgr_ = nullptr;
};

TEST_F(ObjectMonitorTest, ShowsTheObjectsStatesAndRefreshesOnceAfterABurst) {
  STATE_MGR_enter_state(mgr_, MON_LOCKED);
  // Building the dialog opens the object monitor on its first page, with the state table given
  // here.
  STATE_build_state_dialog(mgr_, 4, NAMES, objects_, 2, name_of);
  void *monitor = STATE__ask_object_monitor();
  ASSERT_NE(monitor, nullptr);
  EXPECT_EQ(active_page(monitor), 0);
  // State 0 is not listed, but the label's denominator is the count passed, 4.
  EXPECT_EQ(widget(object_items::STATES).items, (std::vector<std::string>{"Busy", "Selected", "Locked"}));
  EXPECT_EQ(selected(object_items::STATES), std::vector<std::string>{"Locked"});
  EXPECT_EQ(widget(object_items::LABEL).label, "1 of 4 set states");

  // The last change comes at 100 ms; 249 ms later no refresh has run, and exactly 250 ms later one
  // has.
  STATE_MGR_enter_state(mgr_, MON_BUSY);
  wait(100);
  STATE_MGR_enter_state(mgr_, MON_SELECTED);
  STATE_MGR_exit_state(mgr_, MON_LOCKED);
  wait(249);
  EXPECT_EQ(STATE__ask_monitor_refreshes(monitor), 0);
  wait(1);
  EXPECT_EQ(STATE__ask_monitor_refreshes(monitor), 1);
  // Busy and Selected are on and Locked is off.
  EXPECT_EQ(selected(object_items::STATES), (std::vector<std::string>{"Busy", "Selected"}));
  EXPECT_EQ(widget(object_items::LABEL).label, "2 of 4 set states");
}

TEST_F(ObjectMonitorTest, ObjectsAndStatesLeadToEachOther) {
  STATE_MGR_enter_state(mgr_, MON_SELECTED);
  STATE_build_state_dialog(mgr_, 4, NAMES, objects_, 2, name_of);
  void *monitor = STATE__ask_object_monitor();
  // Run's single entry is not selected, since its last state, Busy, is off.
  user([] { HL_queue_set_item("Object Name", "Run"); });
  EXPECT_EQ(widget(object_items::TERMS).items, std::vector<std::string>{"Selected AND NOT Busy"});
  EXPECT_TRUE(selected(object_items::TERMS).empty()) << "an entry is selected by its last state";

  // Choosing the entry selects its last state, Busy, and lists the one object that names it.
  user([] { HL_queue_choose_item("#6", "Selected AND NOT Busy"); });
  EXPECT_EQ(active_page(monitor), 2);
  EXPECT_EQ(selected(object_items::FINDER_STATES), std::vector<std::string>{"Busy"});
  EXPECT_EQ(widget(object_items::FINDER_TOGGLE).label, "State is NOT currently set");
  EXPECT_EQ(widget(object_items::FINDER_NAMES).items, std::vector<std::string>{"Run"});
  // Both objects name Selected; the one without a name is listed as "Un-named object".
  user([] { HL_queue_choose_item("#9", "Selected"); });
  EXPECT_EQ(widget(object_items::FINDER_TOGGLE).label, "State is currently set");
  EXPECT_EQ(widget(object_items::FINDER_NAMES).items,
            (std::vector<std::string>{"Run", "Un-named object"}));

  // The placeholder text matches no object name, so nothing is listed; unlike the menubar monitor,
  // no box comes up.
  user([] { HL_queue_choose_item("#11", "Un-named object"); });
  EXPECT_EQ(active_page(monitor), 1);
  EXPECT_TRUE(widget(object_items::TERMS).items.empty()) << "an object without a name is not found";
  EXPECT_TRUE(HL_ask_shown_boxes().empty()) << "only the menubar monitor says so";
}

TEST_F(ObjectMonitorTest, MisuseIsRefusedAndReported) {
  ERROR_set_checking_level(1);
  // A null manager, null names, a zero object count and a null name callback are each refused and
  // logged, and no monitor opens.
  STATE_build_state_dialog(nullptr, 4, NAMES, objects_, 2, name_of);
  STATE_build_state_dialog(mgr_, 4, nullptr, objects_, 2, name_of);
  STATE_build_state_dialog(mgr_, 4, NAMES, objects_, 0, name_of);
  STATE_build_state_dialog(mgr_, 4, NAMES, objects_, 2, nullptr);
  EXPECT_EQ(STATE__ask_object_monitor(), nullptr);
  for (const char *what : {"pStateMgr", "state_names", "object_count > 0", "fn != NULL"})
    EXPECT_TRUE(logged(what)) << what;

  STATE_build_state_dialog(mgr_, 4, NAMES, objects_, 2, name_of);
  STATE_MGR_obj_s *other = STATE_MGR_create("other", 0, nullptr, 2, NAMES, nullptr, states_of, apply, nullptr);
  // Updating the dialog with a manager other than the one it was built for is logged as a
  // mismatch.
  STATE_update_state_dialog(other);
  EXPECT_TRUE(logged("pStateMgr == STATE_pStateMgr"));
  STATE_MGR_delete(other);
}

} // namespace
