// The mode buttons the selection model presses, the default-mode stack a
// command saves the user's mode on, and the restore arranged after an
// inheritance.
#include <kvui/mb.h>
#include <kvui/sel_ui.h>

#include "main_menubar_toggles.h"
#include "sel_fixture.h"
#include "kvui/base/test_hooks.h"

namespace {

// The ids are defined in this order, so they map to mode indices 0, 1 and 2.
constexpr int MODES_GENERAL = 501, MODES_FEATURES = 502, MODES_COMPONENTS = 503;

class SelModesTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    const int ids[] = {MODES_GENERAL, MODES_FEATURES, MODES_COMPONENTS};
    SEL_define_sel_buttons(ids, 3, nullptr, 0);
    SEL_show_std_selection_toolbar();
    // Menubar toggles for the same ids let pressed() read the state of each button.
    make_main_menubar_toggles({MODES_GENERAL, MODES_FEATURES, MODES_COMPONENTS});
  }
  static bool pressed(int id) {
    bool on = false;
    return MB_main_ask_toggle_state(id, &on) == MB_RESULT_OK && on;
  }
};

TEST_F(SelModesTest, PressingAModeButtonReleasesTheOthers) {
  SEL_set_mode_button(MODES_FEATURES);
  EXPECT_EQ(SEL_ask_current_mode_ix(), 1);
  EXPECT_TRUE(pressed(MODES_FEATURES));
  EXPECT_FALSE(pressed(MODES_GENERAL));
  EXPECT_FALSE(pressed(MODES_COMPONENTS));
  // Id 999 is not a mode button: the mode becomes 3 and every button is released.
  SEL_set_mode_button(999);
  EXPECT_EQ(SEL_ask_current_mode_ix(), 3) << "not a mode button";
  EXPECT_FALSE(pressed(MODES_FEATURES));
}

// Each save pushes the button that is pressed and then presses the new one. Starting from general,
// the three saves push general, features and components in turn while pressing features,
// components and general. The restores then pop components, then features, then general.
TEST_F(SelModesTest, RestoresPressTheSavedButtonsInReverseAndAnExtraRestoreStopsAtZero) {
  SEL_set_mode_button(MODES_GENERAL);
  SEL_set_default_mode_button(MODES_FEATURES, false);
  SEL_set_default_mode_button(MODES_COMPONENTS, false);
  SEL_set_default_mode_button(MODES_GENERAL, false);
  EXPECT_EQ(SEL__ask_default_mode_level(), 3);
  const int expected[] = {MODES_COMPONENTS, MODES_FEATURES, MODES_GENERAL};
  for (int id : expected) {
    SEL_restore_default_mode_button();
    EXPECT_TRUE(pressed(id)) << id;
  }
  // This fourth restore finds level 0, so it presses nothing and stops there.
  SEL_restore_default_mode_button();
  EXPECT_EQ(SEL__ask_default_mode_level(), 0);
  EXPECT_TRUE(pressed(MODES_GENERAL)) << "nothing pressed by the extra restore";
}

// The four accepted saves push general, features, components and features. The fifth and sixth
// saves are refused but still press their buttons, so components stays pressed. The four restores
// end on the first saved button, general.
TEST_F(SelModesTest, TheStackHoldsFourLevelsAndRefusesAFifthWithoutWritingPastIt) {
  SEL_set_mode_button(MODES_GENERAL);
  for (int i = 0; i < 6; ++i)
    SEL_set_default_mode_button(i % 2 == 0 ? MODES_FEATURES : MODES_COMPONENTS, false);
  EXPECT_EQ(SEL__ask_default_mode_level(), 4);
  EXPECT_TRUE(pressed(MODES_COMPONENTS)) << "the button is pressed all the same";
  for (int i = 0; i < 4; ++i)
    SEL_restore_default_mode_button();
  EXPECT_TRUE(pressed(MODES_GENERAL)) << "the first level saved the user's mode";
}

TEST_F(SelModesTest, TheSavedModeMayComeFromThePreviousToolbarLevel) {
  SEL_set_mode_button(MODES_COMPONENTS);
  // A command's toolbar level shows the general objects' button only.
  const int command_ids[] = {MODES_GENERAL};
  SEL_show_selection_toolbar("command.tbr", command_ids, 1, false);
  // With true, the mode that is saved is the one the previous toolbar level had, components, and
  // not the general mode the command's toolbar shows.
  SEL_set_default_mode_button(MODES_GENERAL, true);
  EXPECT_EQ(SEL_ask_current_mode_ix(), 0);
  SEL_restore_selection_toolbar();
  SEL_restore_default_mode_button();
  EXPECT_EQ(SEL_ask_current_mode_ix(), 2);
  EXPECT_TRUE(pressed(MODES_COMPONENTS));
}

// The vector records each value that the restore callback is given.
std::vector<int> g_restored;
void remember_restore(int value) { g_restored.push_back(value); }

TEST_F(SelModesTest, ARestoreAfterInheritRunsOnceBackAtTheTopLevel) {
  load("part 1\nview 1 0 0 100 100\n");
  start();
  g_restored.clear();
  // Outside every event loop, no restore can be arranged.
  EXPECT_FALSE(SEL_set_restore_after_inherit(remember_restore, 1)) << "outside every loop";
  bool arranged = false, flag_set = false;
  std::vector<int> seen_at_next_event;
  // The first queued call arranges the restore with 7 and reads the flag. The second, at the next
  // event, records what has been restored by then and ends the loop.
  HL_queue_call([&] {
    arranged = SEL_set_restore_after_inherit(remember_restore, 7);
    flag_set = SEL__ask_restore_after_inherit();
  }, "inherit");
  HL_queue_call([&] {
    seen_at_next_event = g_restored;
    EVT_loop_set_return_value(1);
  }, "a later event");
  int response = 0;
  EVT_loop_attributes_s attributes;
  EVT_loop_init_attributes(&attributes);
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, &attributes);
  EXPECT_TRUE(arranged);
  EXPECT_TRUE(flag_set);
  EXPECT_EQ(seen_at_next_event, (std::vector<int>{7}));
  // Entering a new loop clears the flag. The event queued there must not trigger the restore a
  // second time.
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    EXPECT_FALSE(SEL__ask_restore_after_inherit()) << "entering a loop clears the flag";
    HL_queue_call([] {}, "another event");
  });
  EXPECT_EQ(g_restored, (std::vector<int>{7})) << "once";
}

TEST_F(SelModesTest, NoRestoreIsArrangedWhileACommandsContextIsCurrent) {
  load("part 1\nview 1 0 0 100 100\n");
  start();
  in_loop(EVT_EVENT_TOP_LEVEL, nullptr, [&] {
    // A command's pushed context is current here, so no restore may be arranged. The safe pop then
    // takes the pushed context off again.
    SEL_push_current_selection(0, false, false, nullptr, nullptr, nullptr);
    EXPECT_FALSE(SEL_set_restore_after_inherit(remember_restore, 1));
    SEL_safe_pop_if_needed();
  });
}

} // namespace
