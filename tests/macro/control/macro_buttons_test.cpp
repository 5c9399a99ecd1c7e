// The macro buttons of the main menubar as the user sees them through the
// engine's states, and the preferences a site sets for playback and
// recording: read once, changed by the host, told to the custom dialogs.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "headless/headless_layui.h"
#include "headless/headless_menubars.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "sitedefaults/cd.h"
#include "tests/macro/macro_fixture.h"
#include <kvui/dialog_runner.h>
#include <kvui/macro_control.h>
#include <kvui/macro_custom.h>
#include <kvui/mb.h>

namespace {

// Gives each test a main menubar whose one cascade menu holds the six macro buttons, and helpers
// that read back a button's sensitivity, its menu title and the recording indicator. The button
// numbers are used as the engine knows them, and label() ties them to menu positions.
class MacroButtonsTest : public MacroTest {
protected:
  void SetUp() override {
    MacroTest::SetUp();
    MB_init_module();
    UI_MACRO_register_buttons();
    // The buttons stand in a menu of the main menubar, as the host's do.
    std::string menu = "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE T\nTOP_MENU\n"
                       "  CASCADE_BUTTON T_MACRO\nEND_OF_TOP_MENU\nMENU T_MACRO\n";
    // Each name becomes a BUTTON line and a LABEL line holding the name itself. A title read later
    // therefore differs from the name only where the engine has relabelled the entry.
    for (const char *name : {"KV_MACRO_RECORD", "KV_MACRO_PLAYBACK", "KV_MACRO_STEP", "KV_MACRO_USER_ENTRY",
                             "KV_MACRO_USER_ENTRY_INS", "KV_MACRO_PAUSE"})
      menu += std::string("  BUTTON ") + name + "\n  LABEL " + name + "\n";
    menu += "END_OF_MENU\n";
    MB_menubar_data_s *menubar = nullptr;
    // The file is written into the fixture's directory, and a result of 0 is taken as success.
    ASSERT_EQ(MB_create_menubar_from_file(write("macro.men", menu).c_str(), MB_MAIN_MENUBAR, MB_OTHER_MENUBAR, 0,
                                          nullptr, &menubar),
              0);
    ASSERT_NE(menubar, nullptr);
    // sensitive() reads through MB_ask_main_menubar(), so this menubar has to be the main one. It
    // is built natively so the headless menu queries can see its entries.
    MB_set_main_menubar(menubar);
    MB_build_native_menus(menubar);
    ASSERT_TRUE(menu_shown());
  }
  static bool sensitive(int button) {
    bool on = false;
    // Fails the test when the query itself does not return MB_RESULT_OK, so a button the menubar
    // lacks cannot pass as insensitive.
    EXPECT_EQ(MB_ask_sensitivity(MB_ask_main_menubar(), button, &on), MB_RESULT_OK);
    return on;
  }
  static bool menu_shown() {
    std::vector<HL_menu_entry_s> bar;
    // True only when the headless bar has a first menu with at least one entry.
    return HL_ask_menu("", &bar) && !bar.empty() && !bar[0].entries.empty();
  }
  // The entry's title as the menu shows it.
  static std::string label(int button) {
    // Position i of this list is menu entry i, in the order SetUp adds the buttons. A number not
    // in the list, or an entry the menu lacks, yields "".
    const std::vector<int> order = {13313, 13314, 13315, 13317, 13318, 13320};
    std::vector<HL_menu_entry_s> bar;
    if (!HL_ask_menu("", &bar) || bar.empty())
      return "";
    for (std::size_t i = 0; i < order.size() && i < bar[0].entries.size(); ++i)
      if (order[i] == button)
        return bar[0].entries[i].title;
    return "";
  }
  // "" when the recording indicator is hidden.
  static std::string indicator() {
    const HL_layui_state_s shown = HL_ask_layui();
    // record_file is returned only while record_indicator is set, so a file name left behind a
    // hidden indicator reads as "".
    return shown.record_indicator ? shown.record_file : "";
  }
};

TEST_F(MacroButtonsTest, EachStateSetsItsButtonsLabelsAndIndicator) {
  // Only the buttons named in a case's maps are checked; the others may be anything in that state.
  struct case_s {
    int state;
    int argument;
    std::map<int, bool> sensitivity;
    std::map<int, std::string> labels;
    std::string indicator;
  };
  const case_s cases[] = {
      {0, 0, {{13313, true}, {13314, true}, {13315, true}, {13317, false}, {13318, false}, {13320, false}},
       {{13313, "Start Record..."}, {13314, "Playback..."}}, ""},
      // No dialog is current: the user-entry buttons stay as they were.
      {1, 0, {{13317, false}, {13318, false}}, {{13313, "Stop Record"}}, "macro.ubm"},
      {1, 1, {{13317, false}}, {{13313, "Start Record..."}}, ""},
      {2, 0, {{13317, false}, {13318, false}, {13313, true}}, {{13314, "Playback..."}}, "macro_entry.ubm"},
      {2, 1, {{13317, false}, {13318, false}, {13313, false}, {13314, true}}, {{13314, "Quit Playback"}},
       "macro_entry.ubm"},
      {3, 0, {{13318, true}}, {{13317, "User Entry"}}, "macro.ubm"},
      {3, 1, {{13318, true}}, {{13317, "User Entry"}, {13314, "Playback..."}}, ""},
      {4, 1, {{13317, true}, {13318, false}}, {{13317, "User Entry Continue Playback"}}, ""},
      {4, 0, {{13317, true}, {13318, false}}, {{13317, "User Entry Continue Recording"}}, ""},
      {5, 0, {{13317, false}, {13318, false}}, {}, ""},
      {6, 0, {{13317, true}, {13318, true}}, {}, ""},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + " " + std::to_string(c.argument));
    // Every case starts from state 0, so buttons that a state leaves alone show state 0's values.
    // For example, in state 1 with argument 0 the two user-entry buttons stay insensitive because
    // state 0 made them so.
    MACRO__set_macro_buttons(0, 0);
    MACRO__set_macro_buttons(c.state, c.argument);
    for (const auto &[button, on] : c.sensitivity)
      EXPECT_EQ(sensitive(button), on) << button;
    for (const auto &[button, text] : c.labels)
      EXPECT_EQ(label(button), text) << button;
    EXPECT_EQ(indicator(), c.indicator);
  }
  // The playback waits for the user while an entry runs, and goes on after it.
  MACRO__set_macro_buttons(2, 1);
  EXPECT_FALSE(MACRO__is_playback_idle());
  MACRO__set_macro_buttons(3, 1);
  EXPECT_TRUE(MACRO__is_playback_idle());
}

TEST_F(MacroButtonsTest, AnUnknownStateChangesNothingAndIsReportedWhenChecking) {
  // Checking level 1 makes the unknown state reported in the log. The first button keeps the
  // sensitivity and title that state 0 gave it.
  ERROR_set_checking_level(1);
  MACRO__set_macro_buttons(0, 0);
  MACRO__set_macro_buttons(7, 0);
  EXPECT_TRUE(sensitive(13313));
  EXPECT_EQ(label(13313), "Start Record...");
  EXPECT_TRUE(logged("a known macro button state")) << log();
}

TEST_F(MacroButtonsTest, SiteDefaultsOfThePreferencesAreReadOnceAndOnlyOneMeansYes) {
  struct case_s {
    const char *value; // null: not set
    bool yes;
  };
  // Only "1" turns either preference on. Not set, "2", "0" and "yes" all read as false.
  for (const case_s &c : {case_s{nullptr, false}, case_s{"1", true}, case_s{"2", false}, case_s{"0", false},
                          case_s{"yes", false}}) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "not set");
    // Resets the session so each case reads the site defaults afresh; since they are read once,
    // the first case's answer would otherwise stand for all.
    kvui_test_reset_session();
    for (const char *name : {"KV_showPlaybackDialogs", "KV_macroRecordAllTransforms"}) {
      if (c.value != nullptr)
        CD_set_default(name, c.value);
      else
        CD_clear_default(name);
    }
    EXPECT_EQ(MACRO_ask_pb_manage_state(), c.yes);
    EXPECT_EQ(MACRO_ask_all_transform_state(), c.yes);
    // Asked once: a later change of the site's file is not seen.
    CD_set_default("KV_showPlaybackDialogs", c.yes ? "0" : "1");
    CD_set_default("KV_macroRecordAllTransforms", c.yes ? "0" : "1");
    // Both values were just flipped to the opposite answer, yet the asks still return the first
    // reading.
    EXPECT_EQ(MACRO_ask_pb_manage_state(), c.yes);
    EXPECT_EQ(MACRO_ask_all_transform_state(), c.yes);
  }
  // The host's choice replaces the site's.
  MACRO_set_pb_manage_state(false);
  EXPECT_FALSE(MACRO_ask_pb_manage_state());
  EXPECT_FALSE(MACRO__pb_hides_dialogs()) << "no playback runs";
}

// The transform callback is a lambda without captures, converted to the plain function pointer
// data.transform, so it can record only through a global.
std::vector<int> g_transform_states;

TEST_F(MacroButtonsTest, AChangedTransformStateIsToldToEveryCustomDialog) {
  g_transform_states.clear();
  // Cleared so the preference reads false before the dialog registers.
  CD_clear_default("KV_macroRecordAllTransforms");
  MACRO_custom_data_t data{};
  // The action accepts every line; the dialog has identity 21 and version 1.
  MACRO_init_custom_data([](std::int16_t, void *, MACRO_custom_line_t *) { return true; }, "Transforms", 21, 1,
                         &data);
  data.transform = [](std::int16_t identity, void *, int state) {
    // Packs identity and state into one number: identity 21 with state s gives 210 + s.
    g_transform_states.push_back(identity * 10 + state);
  };
  MACRO_register_custom_dialog(&data);
  EXPECT_FALSE(MACRO_ask_all_transform_state());
  MACRO_set_all_transform_state(false); // no change: nobody is told
  // Only this first true and the final false change the state. The repeated true is not a change,
  // so exactly two calls are recorded.
  MACRO_set_all_transform_state(true);
  MACRO_set_all_transform_state(true);
  MACRO_set_all_transform_state(false);
  EXPECT_EQ(g_transform_states, (std::vector<int>{21 * 10 + MACRO_TRANSFORMS_ALL, 21 * 10 + MACRO_TRANSFORMS_SOME}));
  EXPECT_FALSE(MACRO_ask_all_transform_state());
  // Unregisters identity 21 so later tests start without it.
  MACRO_unregister_custom_dialog(21);
}

} // namespace
