// The device maker's action library as the session uses it: the exported
// menu tree, once per application, and the queue of actions that device
// buttons name, run at the event loop's next turn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <dlfcn.h>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/session/ldr.h"
#include "commonkit/app.h"
#include "headless/headless.h"
#include "kvui/graphics/input3d/input3d_actions.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include "session_fixture.h"
#include <kvui/app.h>
#include <kvui/evt.h>
#include <kvui/input3d.h>
#include <kvui/mb.h>

namespace {

// Fixture for the loaded device action library. SetUp builds a main menubar from MENUS, makes
// DEVICE_APP current, points the loader at the test library and then holds its own handle to it.
// The helpers call that library's test entries through dlsym, which lets each test see what the
// session exported or queued.
class Input3dActions : public SessionTest {
protected:
  // A function-local static shared by the static callbacks, which get no fixture pointer. SetUp
  // clears it, so each test sees only the runs of its own actions, in the order they ran.
  static std::vector<std::string> &ran() {
    static std::vector<std::string> names;
    return names;
  }
  // The action table passes "new" or "save" as client_data, so each entry in ran() names the
  // action that ran.
  static MB_cb_status_t note_run(int, void *client_data, void *) {
    ran().emplace_back(static_cast<const char *>(client_data));
    return MB_CB_CONTINUE;
  }
  // A command during which the device's button 2 is pressed.
  static MB_cb_status_t chain_run(int, void *, void *) {
    // Pressing a bound button while an action runs queues another action during the run; the last
    // test shows that it waits for the following turn.
    ran().emplace_back("chain");
    input3d_action_button(2, true);
    return MB_CB_CONTINUE;
  }

  void SetUp() override {
    SessionTest::SetUp();
    // The vector outlives each test, so it must be emptied here.
    ran().clear();
    HL_set_quit_ends_session(false);
    MB_init_module();
    APP_init_interactive();
    // Static because the registered table must stay valid after SetUp returns; the all-null entry
    // ends it. device_chain passes no client_data, which chain_run ignores.
    static const MB_action_t actions[] = {{"device_new", note_run, const_cast<char *>("new"), {}},
                                          {"device_save", note_run, const_cast<char *>("save"), {}},
                                          {"device_chain", chain_run, nullptr, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 2);
    MB_menubar_data_s *main = nullptr;
    // The ASSERT stops SetUp when the menu text fails to parse, so no test runs against a missing
    // menubar.
    ASSERT_EQ(kvui::menus::file::create_menubar_from_text("device.men", MENUS, MB_MAIN_MENUBAR, &main), 0);
    MB_set_main_menubar(main);
    // DEVICE_APP is one of the APPLICATION_BUTTON entries in MENUS, and it becomes the root of the
    // exported tree.
    set_application("DEVICE_APP");
    // Keeps any earlier value, so TearDown can put it back, or unset the variable when there was
    // none.
    const char *companions = std::getenv(LDR_COMPANION_DIR_VARIABLE);
    had_companions_ = companions != nullptr;
    if (had_companions_)
      old_companions_ = companions;
    setenv(LDR_COMPANION_DIR_VARIABLE, KVUI_DEVICE_ACTIONS_DIR, 1);
    setenv(INPUT3D_ACTION_LIBRARY_VARIABLE, "device_actions", 1);
    input3d_load_action_library();
    ASSERT_TRUE(input3d_action_library_loaded());
    // RTLD_NOLOAD gives a handle only if the file is already loaded. That proves
    // input3d_load_action_library opened this exact file, and gives a handle for dlsym. The extra
    // reference it takes is the one TearDown's dlclose gives back.
    library_ = dlopen(KVUI_DEVICE_ACTIONS_DIR "/device_actions.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library_, nullptr);
  }
  void TearDown() override {
    if (library_ != nullptr)
      dlclose(library_);
    // Resets the action state before the variables go, so the next test loads afresh.
    input3d__reset_actions_for_tests();
    unsetenv(INPUT3D_ACTION_LIBRARY_VARIABLE);
    if (had_companions_)
      setenv(LDR_COMPANION_DIR_VARIABLE, old_companions_.c_str(), 1);
    else
      unsetenv(LDR_COMPANION_DIR_VARIABLE);
    SessionTest::TearDown();
  }

  // An ASSERT here returns only from this helper; the message names the application that was not
  // found.
  static void set_application(const char *name) {
    APP_application_data_s application{};
    ASSERT_TRUE(APP_ask_application_by_name(name, &application)) << name;
    APP_set_current(application.id);
  }
  // dlsym yields null for a missing symbol, and the cast keeps that null, so callers that may meet
  // one check it first.
  template <typename Fn> Fn library_entry(const char *name) const {
    return reinterpret_cast<Fn>(dlsym(library_, name));
  }
  // Two calls: with a null buffer and size 0 the entry returns the text's length. For a length of
  // 10 the buffer holds 11 chars, room for the terminator, which pop_back then drops.
  std::string tree_text() const {
    auto text = library_entry<int (*)(char *, int)>("device_actions_tree_text");
    std::string out(static_cast<std::size_t>(text(nullptr, 0)) + 1, '\0');
    text(out.data(), static_cast<int>(out.size()));
    out.pop_back();
    return out;
  }
  int bind(int button, const char *name) const {
    return library_entry<int (*)(int, const char *)>("device_actions_bind")(button, name);
  }
  // The three counters are returned in the order the library fills them; the whole-tree test
  // compares them as a triple.
  std::vector<int> counts() const {
    int exports = 0, whole = 0, terminated = 0;
    library_entry<void (*)(int *, int *, int *)>("device_actions_counts")(&exports, &whole, &terminated);
    return {exports, whole, terminated};
  }
  // One turn of the event loop (the queued actions run on it).
  static void turn() {
    // The queued call makes the loop return after it runs. Anything queued earlier, the device's
    // actions included, therefore runs during this one pass.
    HL_queue_call([] { EVT_loop_set_return_value(1); }, "return");
    int response = 0;
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  }
  static int id_of(const char *name) { return MB_ask_button_by_name(MB_ask_main_menubar(), name); }

  // Holds entries that must not reach the device: the Recent cascade, DEVICE_FILE_SAVE2, the Debug
  // cascade and KV_APP_NOPART are all absent from the expected tree in the first test.
  static constexpr const char *MENUS = R"(VERSION 139
CREATE KV_GATEWAY_MAIN_MENUBAR
TITLE Device
TOP_MENU
  CASCADE_BUTTON DEVICE_FILE
  LABEL &File
  CASCADE_BUTTON DEVICE_APPS
  LABEL &Application
  CASCADE_BUTTON DEVICE_DEBUG_KV_HELP_DEBUG_MENU
  LABEL Debug
END_OF_TOP_MENU
MENU DEVICE_FILE
  BUTTON DEVICE_FILE_NEW
  LABEL &New
  ACTIONS device_new
  BUTTON DEVICE_FILE_CHAIN
  LABEL Chain
  ACTIONS device_chain
  CASCADE_BUTTON KV_FILE_RECENT_OPEN
  LABEL Recent
  CASCADE_BUTTON DEVICE_FILE_MORE
  LABEL More
  BUTTON DEVICE_FILE_SAVE2
  LABEL Save 2
  ACTIONS device_save
  SEPARATOR
  TOGGLE_BUTTON DEVICE_FILE_GRID
  LABEL Grid
END_OF_MENU
MENU KV_FILE_RECENT_OPEN
  BUTTON DEVICE_RECENT_FIRST
  LABEL First
  ACTIONS device_new
END_OF_MENU
MENU DEVICE_FILE_MORE
  BUTTON DEVICE_MORE_SAVE
  LABEL Save
  ACTIONS device_save
END_OF_MENU
MENU DEVICE_DEBUG_KV_HELP_DEBUG_MENU
  BUTTON DEVICE_DEBUG_DUMP
  LABEL Dump
  ACTIONS device_save
END_OF_MENU
MENU DEVICE_APPS
  APPLICATION_BUTTON DEVICE_APP
  LABEL Device
  APPLICATION_BUTTON KV_APP_NOPART
  LABEL No Part
  APPLICATION_BUTTON OTHER_APP
  LABEL Other
END_OF_MENU
)";

  // Non-null only after a successful NOLOAD open in SetUp; TearDown closes it.
  void *library_ = nullptr;
  // Tells an unset variable apart from one set to any value, including an empty one.
  bool had_companions_ = false;
  std::string old_companions_;
};

// Depth shows as two spaces per level. The expected text gives the application type 0, menubars
// and cascades type 1 and buttons type 2. Binding checks membership: 0 for an exported button, 2
// for DEVICE_RECENT_FIRST, whose cascade was left out.
TEST_F(Input3dActions, ExportedTreeLeavesOutWhatNoDeviceMayRun) {
  INPUT3D_set_application();
  EXPECT_EQ(tree_text(), "DEVICE_APP (Device); type 0\n"
                         "  KV_GATEWAY_MAIN_MENUBAR (); type 1\n"
                         "    DEVICE_FILE (File); type 1\n"
                         "      DEVICE_FILE_NEW (New); type 2\n"
                         "      DEVICE_FILE_CHAIN (Chain); type 2\n"
                         "      DEVICE_FILE_MORE (More); type 1\n"
                         "        DEVICE_MORE_SAVE (Save); type 2\n"
                         "      DEVICE_FILE_GRID (Grid); type 2\n"
                         "    DEVICE_APPS (Application); type 1\n"
                         "      DEVICE_APP (Device); type 2\n"
                         "      OTHER_APP (Other); type 2\n"
                         "  KV_GATEWAY_VIEW_POPUP (); type 1\n");
  EXPECT_EQ(bind(1, "DEVICE_MORE_SAVE"), 0);
  EXPECT_EQ(bind(2, "DEVICE_RECENT_FIRST"), 2);
}

TEST_F(Input3dActions, TheTraceTokenPrintsTheTreeTheLibraryReceives) {
  const int level = ERROR_ask_checking_level();
  // The trace prints only with checking level 1 and the token on; both are put back right away, so
  // later calls stay silent.
  ERROR_set_checking_level(1);
  DEBUG_set_enabled("INPUT3D action interface", true);
  INPUT3D_set_application();
  DEBUG_set_enabled("INPUT3D action interface", false);
  ERROR_set_checking_level(level);
  // The same tree, a missing label printed as "NULL" (the library copies it empty).
  std::string tree = tree_text();
  ASSERT_FALSE(tree.empty());
  // Each " ();" is found and replaced in place. The search restarts at the same index, where "
  // (NULL);" no longer matches, so the loop moves on and ends.
  for (std::size_t at = tree.find(" ();"); at != std::string::npos; at = tree.find(" ();", at))
    tree.replace(at, 4, " (NULL);");
  EXPECT_NE(log().find(tree), std::string::npos) << log();
  EXPECT_NE(log().find("\n  KV_GATEWAY_VIEW_POPUP (NULL); type 1\n"), std::string::npos);
  // Without checks the token prints nothing.
  DEBUG_set_enabled("INPUT3D action interface", true);
  // Level 0 with the token still on; a switch to OTHER_APP makes any printed line distinct from
  // the earlier DEVICE_APP one.
  ERROR_set_checking_level(0);
  set_application("OTHER_APP");
  INPUT3D_set_application();
  DEBUG_set_enabled("INPUT3D action interface", false);
  ERROR_set_checking_level(level);
  EXPECT_EQ(log().find("OTHER_APP (Other); type 0"), std::string::npos);
}

// Each failure mode of the library's entry must leave it unloaded and log one failure line;
// fault(0) turns the faults off, and the final load succeeds again.
TEST_F(Input3dActions, AnEntryThatFailsLeavesTheBuiltInButtons) {
  auto fault = library_entry<void (*)(int)>("device_actions_entry_fault");
  ASSERT_NE(fault, nullptr);
  // Answers 0, fills another version, leaves the button operation out.
  for (int how : {1, 2, 3}) {
    // Each attempt starts unloaded, so each one really calls the failing entry.
    input3d__reset_actions_for_tests();
    fault(how);
    const std::string failure = "INPUT3D: Function MagellanInitActionInterface failed\n"
                                "         in library device_actions\n";
    // The log accumulates over iterations, so the check counts only the line added by this load.
    const int failed_before = logged_times(failure);
    input3d_load_action_library();
    EXPECT_FALSE(input3d_action_library_loaded()) << how;
    EXPECT_EQ(logged_times(failure), failed_before + 1)
        << how << log();
    // Presses go to the built-in buttons.
    EXPECT_FALSE(input3d_action_button(3, true)) << how;
  }
  fault(0);
  input3d_load_action_library();
  EXPECT_TRUE(input3d_action_library_loaded());
}

// A second call for the same application raises exports (2) but not whole trees (1). A new
// application adds one of each, giving {3, 2, 0}. Terminating adds the first terminate.
TEST_F(Input3dActions, AnApplicationsWholeTreeGoesOnce) {
  INPUT3D_set_application();
  INPUT3D_set_application();
  EXPECT_EQ(counts(), (std::vector<int>{2, 1, 0}));
  set_application("OTHER_APP");
  INPUT3D_set_application();
  EXPECT_EQ(counts(), (std::vector<int>{3, 2, 0}));
  INPUT3D_terminate();
  EXPECT_EQ(counts()[2], 1);
}

// Presses and releases of bound and unbound buttons are all taken (true), yet nothing runs before
// the loop turns. The queue runs in press order, and an empty second turn shows it was drained.
TEST_F(Input3dActions, BoundButtonsRunAtTheNextTurnAndReleasesRunNothing) {
  INPUT3D_set_application();
  ASSERT_EQ(bind(1, "DEVICE_FILE_NEW"), 0);
  ASSERT_EQ(bind(2, "DEVICE_MORE_SAVE"), 0);
  EXPECT_TRUE(input3d_action_button(1, true));
  EXPECT_TRUE(input3d_action_button(1, false));
  EXPECT_TRUE(input3d_action_button(2, true));
  EXPECT_TRUE(input3d_action_button(3, true)); // unbound: taken, nothing runs
  EXPECT_TRUE(ran().empty());
  turn();
  EXPECT_EQ(ran(), (std::vector<std::string>{"new", "save"}));
  turn();
  EXPECT_EQ(ran().size(), 2u);
}

// Each unavailable action logs one line and runs nothing. The hide needs MB_flush_hides_and_shows
// to take effect. Sensitivity and visibility are put back before the modal part, so only the modal
// count blocks the last two presses; the cumulative counts reach 2.
TEST_F(Input3dActions, HiddenOrInsensitiveButtonsAndModalLoopsMakeActionsUnavailable) {
  INPUT3D_set_application();
  ASSERT_EQ(bind(1, "DEVICE_FILE_NEW"), 0);
  ASSERT_EQ(bind(2, "DEVICE_MORE_SAVE"), 0);
  MB_set_sensitivity(MB_ask_main_menubar(), id_of("DEVICE_FILE_NEW"), false);
  input3d_action_button(1, true);
  turn();
  EXPECT_TRUE(ran().empty());
  EXPECT_EQ(logged_times("INPUT3D: Action DEVICE_FILE_NEW unavailable"), 1);

  MB_hide_button(MB_ask_main_menubar(), id_of("DEVICE_MORE_SAVE"));
  MB_flush_hides_and_shows();
  input3d_action_button(2, true);
  turn();
  EXPECT_TRUE(ran().empty());
  EXPECT_EQ(logged_times("INPUT3D: Action DEVICE_MORE_SAVE unavailable"), 1);
  MB_show_button(MB_ask_main_menubar(), id_of("DEVICE_MORE_SAVE"));
  MB_flush_hides_and_shows();

  MB_set_sensitivity(MB_ask_main_menubar(), id_of("DEVICE_FILE_NEW"), true);
  input3d_action_button(1, true);
  input3d_action_button(2, true);
  // The decrement after the turn balances this increment, so later tests see no modal loop.
  EVT_loop_increment_modal(false, nullptr);
  turn();
  EVT_loop_decrement_modal();
  EXPECT_TRUE(ran().empty());
  EXPECT_EQ(logged_times("INPUT3D: Action DEVICE_FILE_NEW unavailable"), 2);
  EXPECT_EQ(logged_times("INPUT3D: Action DEVICE_MORE_SAVE unavailable"), 2);
}

// A command whose run lets the device queue more leaves those for the
// next turn.
TEST_F(Input3dActions, ActionsQueuedWhileOthersRunWaitForTheNextTurn) {
  // Two presses of button 1 queue two chain runs, and each run presses button 2. The first turn
  // runs only the two chains; the two "new" actions queued during them run on the second turn.
  INPUT3D_set_application();
  ASSERT_EQ(bind(1, "DEVICE_FILE_CHAIN"), 0);
  ASSERT_EQ(bind(2, "DEVICE_FILE_NEW"), 0);
  input3d_action_button(1, true);
  input3d_action_button(1, true);
  turn();
  EXPECT_EQ(ran(), (std::vector<std::string>{"chain", "chain"}));
  turn();
  EXPECT_EQ(ran(), (std::vector<std::string>{"chain", "chain", "new", "new"}));
}

} // namespace
