// Custom applications: the lock they take on the user interface, the
// functions told of lock changes, and the pull-down menus they add.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "apps_support.h"
#include "basesvc/errors/error.h"
#include <kvui/qjexit.h>
#include "headless/headless_menubars.h"
#include "main_menubar_toggles.h"

using namespace apps_test;

namespace {

// Records every notified state in call order. told_too adds 100 so its calls can be told from
// told's.
std::vector<int> g_told;
void told(int state) { g_told.push_back(state); }
void told_too(int state) { g_told.push_back(100 + state); }

class CustomAppsTest : public AppsTest {
protected:
  void SetUp() override {
    AppsTest::SetUp();
    g_told.clear();
  }
};

TEST_F(CustomAppsTest, ALockTakenTwiceAnswersAlreadyLockedAndOneUnlockReleasesIt) {
  // Registered under a name so that every lock change in this test is told to told.
  KVUI_register_change_state(told, "stamp");
  EXPECT_EQ(KVUI_lock_kv_access(TILE_custom_owned), KVUI_LOCK_GRANTED);
  EXPECT_TRUE(in_state(KVSTATE_IN_USER_FUNCTION));
  EXPECT_EQ(KVUI_ask_lock_status(), KVUI_LOCK_STATE_LOCKED);
  EXPECT_TRUE(KVUI_is_locked_by_custom_application());
  // A second lock does not nest: it answers "already", and the single unlock below releases the
  // lock.
  EXPECT_EQ(KVUI_lock_kv_access(TILE_custom_owned), KVUI_LOCK_ALREADY);
  EXPECT_EQ(KVUI_unlock_kv_access(TILE_custom_owned), KVUI_UNLOCKED);
  EXPECT_EQ(KVUI_ask_lock_status(), KVUI_LOCK_STATE_UNLOCKED);
  EXPECT_FALSE(KVUI_is_locked_by_custom_application());
  // Unlocking an unlocked interface answers "not locked" and tells nobody, so only two states are
  // recorded.
  EXPECT_EQ(KVUI_unlock_kv_access(TILE_custom_owned), KVUI_NOT_LOCKED);
  EXPECT_EQ(g_told, (std::vector<int>{KVUI_LOCK_STATE_LOCKED, KVUI_LOCK_STATE_UNLOCKED}));
}

TEST_F(CustomAppsTest, ANestedLockFromADescriptorNotifiesNobody) {
  KVUI_register_change_state(told, "stamp");
  KVUI_call_change_state(KVUI_LOCK_STATE_LOCKED, 0);
  KVUI_call_change_state(KVUI_LOCK_STATE_LOCKED, 1);   // nested: counted only
  KVUI_call_change_state(KVUI_LOCK_STATE_UNLOCKED, 0); // ends the nesting only
  KVUI_call_change_state(KVUI_LOCK_STATE_UNLOCKED, 0);
  // Only the outer lock and the final unlock reach the registered function.
  EXPECT_EQ(g_told, (std::vector<int>{KVUI_LOCK_STATE_LOCKED, KVUI_LOCK_STATE_UNLOCKED}));
}

TEST_F(CustomAppsTest, AnErrorHeldFromACallbackIsReportedAndRaisedOnce) {
  constexpr int CODE = 1485015;
  EXPECT_FALSE(KVUI_ask_had_exception());
  // With nothing held, the call returns normally.
  KVUI_had_exception(); // nothing held: nothing raised

  // The windowing layer's frames cannot carry the callback's error: it is
  // held for the application.
  try {
    ERROR_raise(CODE);
  } catch (...) {
    // The error is held for later instead of being rethrown through the callback's frame.
    ERROR_hold_callback_exception(std::current_exception());
  }
  KVUI_set_had_exception();
  KVUI_clear_had_exception(); // neither changes what is held
  EXPECT_TRUE(KVUI_ask_had_exception());
  try {
    // The held error is raised here. ADD_FAILURE marks the case where the call returns instead.
    KVUI_had_exception();
    ADD_FAILURE() << "the held error was not raised";
  } catch (const ERROR_exception_s &error) {
    EXPECT_EQ(error.code(), CODE);
  }
  // Raising hands the held error over, so nothing is held afterwards and the next call returns
  // normally.
  EXPECT_FALSE(KVUI_ask_had_exception());
  KVUI_had_exception();
}

TEST_F(CustomAppsTest, RegistrationsAreKeptByNameInOrder) {
  EXPECT_EQ(KVUI_register_change_state(told, "first"), 0);
  EXPECT_EQ(KVUI_register_change_state(told, "second"), 0);
  // Registering an existing name swaps the function in place. The expected 102 then 2 show
  // told_too told first and told second.
  EXPECT_EQ(KVUI_register_change_state(told_too, "first"), 0); // replaces, keeps its place
  KVUI_call_change_state(KVUI_LOCK_STATE_LOCKED, 0);
  EXPECT_EQ(g_told, (std::vector<int>{102, 2}));
  // A null function removes the name and answers 0. A second removal of the same name answers 1
  // under checking level 1 and logs the message.
  EXPECT_EQ(KVUI_register_change_state(nullptr, "second"), 0);
  ERROR_set_checking_level(1);
  EXPECT_EQ(KVUI_register_change_state(nullptr, "second"), 1);
  EXPECT_TRUE(logged("Custom dialog registered functions list in a mess"));
  g_told.clear();
  KVUI_call_change_state(KVUI_LOCK_STATE_UNLOCKED, 0);
  // After "second" is removed, only told_too under "first" is left to be told.
  EXPECT_EQ(g_told, std::vector<int>{103});
}

// ---- User functions ----

std::vector<bool> g_special;
// Records true on entry and false on exit, for locked user functions only.
void special_hook(bool entering) { g_special.push_back(entering); }

TEST_F(CustomAppsTest, AUserFunctionUnderALockTakesTheDialogOfItsKindAndTellsTheHook) {
  g_special.clear();
  KVUI_register_SpecialUFun(special_hook);
  ASSERT_EQ(KVUI_lock_kv_access(TILE_custom_owned), KVUI_LOCK_GRANTED);
  // Opens a user exit before the user function is entered.
  DLG_begin_user_exit(0);
  bool allowed = false;
  // The first entry under the lock is allowed and tells the hook that a function is being entered.
  KVUI_enter_user_function(&allowed);
  EXPECT_TRUE(allowed);

  HL_queue_answer("OK");
  bool again = true;
  // While the first user function runs, a second entry is refused, and a box with the protocol
  // text must be answered.
  KVUI_enter_user_function(&again);
  EXPECT_FALSE(again) << "the dialog of the lock's kind is taken";
  ASSERT_EQ(HL_ask_shown_boxes().size(), 1u);
  EXPECT_EQ(HL_ask_shown_boxes()[0].lines, std::vector<std::string>{KVUI_PROTOCOL_TEXT});

  KVUI_exit_user_function();
  // The refused entry did not tell the hook. Only the first entry and the exit did.
  EXPECT_EQ(g_special, (std::vector<bool>{true, false}));
  KVUI_enter_user_function(&again);
  EXPECT_TRUE(again) << "given back on exit";
  KVUI_exit_user_function();
  KVUI_unlock_kv_access(TILE_custom_owned);
}

TEST_F(CustomAppsTest, AUserFunctionWithoutALockGetsATileOnlyInsideAUserExit) {
  g_special.clear();
  KVUI_register_SpecialUFun(special_hook);
  bool allowed = true;
  // Without a lock and outside any user exit, entry is refused.
  KVUI_enter_user_function(&allowed);
  EXPECT_FALSE(allowed) << "no user exit runs";

  DLG_begin_user_exit(0);
  int answer = 0;
  // The Fortran-style entry answers through an int: 1 when allowed, 0 when refused.
  kvui_ftn_enter_user_function(&answer);
  EXPECT_EQ(answer, 1);
  kvui_ftn_enter_user_function(&answer);
  EXPECT_EQ(answer, 0) << "the user function's tile is taken";
  kvui_ftn_exit_user_function();
  kvui_ftn_enter_user_function(&answer);
  EXPECT_EQ(answer, 1) << "given back on exit";
  kvui_ftn_exit_user_function();
  EXPECT_TRUE(g_special.empty()) << "the hook is for locked user functions";
}

// ---- Custom pull-down menus ----

QJ_UI_menubar_item_s item(int type, const char *name = nullptr) {
  // Uses one name as both the item's name and its label, with the button's state, callback and
  // data left empty.
  return QJ_UI_menubar_item_s{type, name, name, QJ_UI_button_s{false, nullptr, nullptr}};
}

std::vector<std::string> g_pressed;
// Records the button name and its client data. An id of 0 or less adds " without an id".
void pressed(int id, const char *name, void *client_data) {
  g_pressed.push_back(std::string(name) + " " + static_cast<const char *>(client_data) +
                      (id > 0 ? "" : " without an id"));
}

// The custom menus go to a main menubar the user sees: one menu of its own
// ("Toggles", holding a standard toggle button) with its native menus.
class CustomMenusTest : public CustomAppsTest {
protected:
  // The toggle id passed to the menubar builder. The cases below show it named TEST_TOGGLE_6200.
  static constexpr int STANDARD_TOGGLE = 6200;
  void SetUp() override {
    CustomAppsTest::SetUp();
    g_pressed.clear();
    // The module is started before the menubar is made, native menus are built on it, and it is
    // managed last so the user sees it.
    MB_init_module();
    menubar_ = make_main_menubar_toggles({STANDARD_TOGGLE});
    MB_build_native_menus(menubar_);
    smUImanage(menubar_);
  }
  MB_menubar_data_s *menubar_ = nullptr;
};

TEST_F(CustomMenusTest, FaultyMenuArraysAreRefusedWithTheReason) {
  using items_t = std::vector<QJ_UI_menubar_item_s>;
  struct menu_case_s {
    items_t items;
    const char *reason;
  };
  const menu_case_s cases[] = {
      {{item(QJ_UI_PUSH_BUTTON, "a"), item(QJ_UI_END_MENU)},
       "First item in the menu button description array must be of type QJ_UI_MENU."},
      {{item(QJ_UI_MENU, "m"), item(QJ_UI_MENU, "n"), item(QJ_UI_END_MENU)},
       "More than one QJ_UI_MENU item is defined."},
      {{item(QJ_UI_MENU, "m"), item(9), item(QJ_UI_END_MENU)},
       "QJ_UI_END_MENU is missing.  Unsupported QJ_UI_Menu item 1 "},
      {{item(QJ_UI_MENU, "m"), item(QJ_UI_CASCADE_MENU, "c1"), item(QJ_UI_CASCADE_MENU, "c2"),
        item(QJ_UI_CASCADE_MENU, "c3"), item(QJ_UI_END_MENU)},
       "More than 3 levels deep of pulldown hierarchy are defined."},
      {{item(QJ_UI_MENU, "m"), item(QJ_UI_END_CASCADE_MENU), item(QJ_UI_END_MENU)},
       "No QJ_UI_CASCADE_MENU to go with QJ_UI_END_CASCADE_MENU item 1 "},
      {{item(QJ_UI_MENU, "m"), item(QJ_UI_CASCADE_MENU, "c1"), item(QJ_UI_END_MENU)},
       "Second level hierarchy does not have a QJ_UI_END_CASCADE_MENU."},
      {{item(QJ_UI_MENU, "m"), item(QJ_UI_CASCADE_MENU, "c1"), item(QJ_UI_CASCADE_MENU, "c2"),
        item(QJ_UI_END_MENU)},
       "Second and third level hierarchy do not have QJ_UI_END_CASCADE_MENU."},
      // A name the menubar gives a standard or a user button already.
      {{item(QJ_UI_MENU, "m"), item(QJ_UI_TOGGLE_BUTTON, "TEST_TOGGLE_6200"), item(QJ_UI_END_MENU)},
       "A button named TEST_TOGGLE_6200 exists already."},
      {{item(QJ_UI_MENU, "TEST_TOGGLES"), item(QJ_UI_END_MENU)},
       "A button named TEST_TOGGLES exists already."},
  };
  // Taken before the faulty arrays, to show that every refusal leaves the menubar as it was.
  const std::vector<std::string> before = HL_menu_lines("");
  for (const menu_case_s &c : cases) {
    SCOPED_TRACE(c.reason);
    items_t items = c.items;
    HL_queue_answer("OK");
    // Each refused array answers 1 and shows a box with the reason as its first line. The box
    // needs the OK queued just before.
    EXPECT_EQ(KVUI_append_to_kv_menu(items.data(), nullptr, "app"), 1);
    const HL_box_state_s box = HL_ask_shown_boxes().back();
    EXPECT_EQ(box.title, QJ_UI_BOX_TITLE);
    EXPECT_EQ(box.lines.front(), c.reason);
  }
  EXPECT_EQ(HL_menu_lines(""), before);
  // An answer of 0 means the refused menus added no button "m".
  EXPECT_EQ(MB_ask_button_by_name(menubar_, "m"), 0);
}

TEST_F(CustomMenusTest, AMenuOf127ItemsIsAddedAnd128AreRefused) {
  // All names are built first and never resized, so the c_str pointers kept in the items stay
  // valid.
  std::vector<std::string> names;
  for (int i = 0; i < 130; ++i)
    names.push_back("b" + std::to_string(i));
  // 128 is tried first and refused, so the 127 that follow are the only menu added.
  for (int total : {128, 127}) {
    SCOPED_TRACE(total);
    std::vector<QJ_UI_menubar_item_s> items{item(QJ_UI_MENU, "menu")};
    for (int i = 0; i < total - 2; ++i)
      items.push_back(item(QJ_UI_PUSH_BUTTON, names[static_cast<std::size_t>(i)].c_str()));
    items.push_back(item(QJ_UI_END_MENU));
    if (total > 127)
      HL_queue_answer("OK");
    EXPECT_EQ(KVUI_append_to_kv_menu(items.data(), nullptr, "app"), total > 127 ? 1 : 0);
    if (total > 127) {
      EXPECT_EQ(HL_ask_shown_boxes().back().lines.front(),
                "The total number of items defined exceed the limit of 128.");
    }
  }
  std::vector<HL_menu_entry_s> top;
  ASSERT_TRUE(HL_ask_menu("", &top));
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[1].title, "menu");
  // 127 items minus the QJ_UI_MENU and QJ_UI_END_MENU items leave 125 entries.
  EXPECT_EQ(top[1].entries.size(), 125u);
}

TEST_F(CustomMenusTest, TheMenuReachesTheMenubarAndItsButtonsRunTheirCallbacks) {
  char push_data[] = "push";
  char toggle_data[] = "toggle";
  std::vector<QJ_UI_menubar_item_s> items{
      {QJ_UI_MENU, "CAM_MENU", "Cam", {}},
      {QJ_UI_PUSH_BUTTON, "CAM_RUN", "Run", {false, pressed, push_data}},
      {QJ_UI_SEPARATOR, nullptr, nullptr, {}},
      {QJ_UI_CASCADE_MENU, "CAM_MORE", "More", {}},
      {QJ_UI_TOGGLE_BUTTON, "CAM_FAST", "Fast", {true, pressed, toggle_data}},
      {QJ_UI_TOGGLE_BUTTON, "CAM_SLOW", "Slow", {false, pressed, toggle_data}},
      {QJ_UI_END_CASCADE_MENU, nullptr, nullptr, {}},
      {QJ_UI_END_MENU, nullptr, nullptr, {}}};
  // The change-state function is registered under the name "cam" along with the menu.
  ASSERT_EQ(KVUI_append_to_kv_menu(items.data(), told, "cam"), 0);
  const std::vector<std::string> lines = HL_menu_lines("");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Toggles") << "the menubar's own menu stays first";
  // The menubar's own menu comes first, so the new menu's lines start at index 2.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
            (std::vector<std::string>{"Cam", "  Run", "  ----", "  More", "    [x] Fast", "    [ ] Slow"}));
  std::string why;
  ASSERT_TRUE(HL_choose_menu_entry("Cam > Run", &why)) << why;
  ASSERT_TRUE(HL_choose_menu_entry("Cam > More > Slow", &why)) << why;
  EXPECT_EQ(g_pressed, (std::vector<std::string>{"CAM_RUN push", "CAM_SLOW toggle"}));
  bool on = false;
  // Choosing "Slow" turned its toggle on. The query answers 0 and sets on.
  EXPECT_EQ(MB_ask_toggle_state(menubar_, MB_ask_button_by_name(menubar_, "CAM_SLOW"), &on), 0);
  EXPECT_TRUE(on);

  // Its names are the menubar's now: the same menu again is refused.
  HL_queue_answer("OK");
  // The names now belong to the menubar, so the first item's name is reported as a duplicate.
  EXPECT_EQ(KVUI_append_to_kv_menu(items.data(), nullptr, "cam"), 1);
  EXPECT_EQ(HL_ask_shown_boxes().back().lines.front(), "A button named CAM_MENU exists already.");
}

TEST_F(CustomMenusTest, TwoButtonsOfOneNameAreAddedWithTheFirstUnnamed) {
  std::vector<QJ_UI_menubar_item_s> items{item(QJ_UI_MENU, "menu"), item(QJ_UI_PUSH_BUTTON, "same"),
                                          item(QJ_UI_TOGGLE_BUTTON, "same"), item(QJ_UI_SEPARATOR),
                                          item(QJ_UI_END_MENU)};
  HL_queue_answer("OK");
  // A duplicate name still answers 0, after a box that must be answered.
  EXPECT_EQ(KVUI_append_to_kv_menu(items.data(), told, "stamp"), 0);
  EXPECT_EQ(HL_ask_shown_boxes().back().lines,
            (std::vector<std::string>{"Found 2 buttons named same.  Button names must be unique.",
                                      "Button will be renamed."}));
  // The unnamed push button still shows its label; the toggle keeps the name.
  const std::vector<std::string> lines = HL_menu_lines("");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
            (std::vector<std::string>{"menu", "  same", "  [ ] same", "  ----"}));
  // The toggle keeps the name, so the lookup finds it.
  EXPECT_NE(MB_ask_button_by_name(menubar_, "same"), 0);
  // The change-state function given with the menu is now registered and is told the lock.
  KVUI_call_change_state(KVUI_LOCK_STATE_LOCKED, 0); // the function was registered
  EXPECT_EQ(g_told, std::vector<int>{KVUI_LOCK_STATE_LOCKED});
}

} // namespace
