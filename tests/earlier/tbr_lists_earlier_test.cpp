// Toolbar lists of the earlier release: the Toolbars toggles of the main
// menu, showing held back while an application starts, availability, show
// all, and toolbar buttons kept in step with their menubar buttons.
#include <gtest/gtest.h>

#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "headless/headless.h"
#include "headless/earlier/headless_toolbars_earlier.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include <kvui/evt.h>
#include <kvui/mb.h>
#include <kvui/mt_init.h>
#include <kvui/mt_toolbar.h>
#include <kvui/tbr.h>
#include <kvui/tbr_layout.h>
#include "earlier/toolbars/tbr_layout_internal.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

class TbrListsEarlierTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    TBR_init_module();
  }

  // By default each toolbar holds one button, B.
  TBR__toolbar_s *load(const std::string &title, const std::string &items = "BUTTON B\n") {
    const std::string name = title + ".tbr";
    dir.write(name, "TITLE " + title + "\nVERSION 170\n" + items);
    return TBR__load_toolbar_from_path((dir.path() / name).string().c_str(), true, TBR__LOAD_MANUAL);
  }

  // False both when no native toolbar exists and when it exists but is hidden.
  static bool shown(TBR__toolbar_s *toolbar) {
    HL_earlier_toolbar_s bar;
    return HL_ask_earlier_toolbar(toolbar, &bar) && bar.shown;
  }

  // Runs the loop until it is idle once.
  static void run_idle_work() {
    // The work procedure runs once the loop is idle and queues a call that gives the loop a return
    // value, so the loop entered below ends after one idle pass.
    EVT_add_workproc(
        [](void *) {
          HL_queue_call([] { EVT_loop_set_return_value(1); }, "return");
          return true;
        },
        nullptr);
    int response = 0;
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  }

  temp_dir dir;
};

// Only eight toggles exist, so the ninth of nine toolbars loads without the toggle flag.
TEST_F(TbrListsEarlierTest, TheNinthToolbarTakesTheTogglePlaceFreedAtTheEnd) {
  std::vector<TBR__toolbar_s *> toolbars;
  for (int i = 0; i < 9; ++i)
    toolbars.push_back(load("T" + std::to_string(i)));
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(TBR__ask_menu_toggle_toolbar(TBR_MENU_TOGGLE_FIRST_ID + i), toolbars[static_cast<std::size_t>(i)]);
  EXPECT_EQ(toolbars[8]->flags & TBR__FLAG_MENU_TOGGLE, 0u);

  // Unloading the third toolbar moves each later one down a toggle: toggle 2 gets toolbars[3],
  // toggle 6 toolbars[7], and the freed last toggle, 7, goes to toolbars[8], which now has the
  // flag.
  TBR__unload_toolbar(toolbars[2]);
  EXPECT_EQ(TBR__ask_menu_toggle_toolbar(TBR_MENU_TOGGLE_FIRST_ID + 2), toolbars[3]);
  EXPECT_EQ(TBR__ask_menu_toggle_toolbar(TBR_MENU_TOGGLE_FIRST_ID + 6), toolbars[7]);
  EXPECT_EQ(TBR__ask_menu_toggle_toolbar(TBR_MENU_TOGGLE_FIRST_ID + 7), toolbars[8]);
  EXPECT_NE(toolbars[8]->flags & TBR__FLAG_MENU_TOGGLE, 0u);

  // Pressing a toggle off hides its toolbar.
  MB_callback_info_t off{0, nullptr};
  // The callback info built above with 0 is passed for the ninth toolbar's new toggle, so the
  // toolbar is hidden.
  TBR_show_toolbar(TBR_MENU_TOGGLE_FIRST_ID + 7, nullptr, &off);
  EXPECT_FALSE(shown(toolbars[8]));
}

TEST_F(TbrListsEarlierTest, ToolbarsLoadedWhileAnApplicationStartsShowAsItLeftThem) {
  const std::string key = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Corvane Velk\\@@@\\Layout\\"
                          "Applications\\Modeling\\Toolbars\\Toolbar1\\";
  REG_store_string(key.c_str(), "Title", "Hidden");
  REG_store_string(key.c_str(), "File", "Hidden.tbr");
  // A Position beginning "0," stores the Hidden toolbar as not shown for Modeling.
  REG_store_string(key.c_str(), "Position", "0,1,+0+0,0+0+0+0");
  TBR__layout_read_registry();

  MT_set_appname("Modeling");
  MT_suspend_init_appstate();
  EXPECT_TRUE(HL_earlier_toolbars_suspended());
  TBR__toolbar_s *kept = load("Kept");
  TBR__toolbar_s *hidden = load("Hidden");
  EXPECT_FALSE(shown(kept));
  EXPECT_FALSE(shown(hidden));
  MT_resume_init_appstate();
  EXPECT_FALSE(HL_earlier_toolbars_suspended());
  // Kept, with no stored layout, shows at the resume, while Hidden follows its stored state and
  // stays hidden.
  EXPECT_TRUE(shown(kept));
  EXPECT_FALSE(shown(hidden));
}

TEST_F(TbrListsEarlierTest, OutOfStepCallsAreNotedAndChangeNothingTheyShouldNot) {
  // At level 1 the out-of-step calls below are noted in the log; the level goes back to 0 at the
  // end.
  ERROR_set_checking_level(1);
  TBR__toolbar_s *toolbar = load("Solo");
  // A show all with no hide all before it is noted, yet the toolbar is still shown.
  MT_show_all_toolbars();
  EXPECT_TRUE(logged("The states of hide all and show all are out of sync"));
  EXPECT_TRUE(shown(toolbar));

  MT_hide_all_toolbars();
  EXPECT_FALSE(shown(toolbar));
  MT_show_all_toolbars();
  EXPECT_TRUE(shown(toolbar));

  // A resume without a suspend is an assertion, and still applies layouts.
  MT_set_appname("Modeling");
  MT_resume_init_appstate();
  // The assertion text is logged, and the layouts are still applied: the toolbar stays shown.
  EXPECT_TRUE(logged("suspend_show != 0"));
  EXPECT_TRUE(shown(toolbar));
  ERROR_set_checking_level(0);
}

TEST_F(TbrListsEarlierTest, AnUnavailableToolbarHidesAndComesBackAsItWas) {
  TBR__toolbar_s *toolbar = load("Tools");
  EXPECT_TRUE(TBR_set_toolbar_available(toolbar, false));
  EXPECT_FALSE(shown(toolbar));
  // The unavailable flag is set on the toolbar as well as the toolbar being hidden, and both go
  // back when it is made available again.
  EXPECT_NE(toolbar->flags & TBR__FLAG_UNAVAILABLE, 0u);
  TBR_set_toolbar_available(toolbar, true);
  EXPECT_TRUE(shown(toolbar));
  EXPECT_EQ(toolbar->flags & TBR__FLAG_UNAVAILABLE, 0u);
}

TEST_F(TbrListsEarlierTest, AButtonWithoutMenuAttributesIsLoggedOnceAndLeftAlone) {
  load("Tools", "BUTTON NOT_ON_ANY_MENU\n");
  run_idle_work();
  // A second idle pass adds no line, so the missing attributes are logged once.
  EXPECT_EQ(logged_times("$TBR:: <NOT_ON_ANY_MENU> menu button has no menu attributes"), 1);
  run_idle_work();
  EXPECT_EQ(logged_times("$TBR:: <NOT_ON_ANY_MENU> menu button has no menu attributes"), 1);
}

} // namespace
