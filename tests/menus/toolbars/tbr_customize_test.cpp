// The "Customize Toolbars" dialog as a user works it: toggles for the
// loaded toolbars, the entries of one toolbar shown and hidden, Reset and
// Reset All, the options, and the names Save Layout writes under.
#include <kvui/amx.h>
#include <kvui/amx_profiles.h>
#include <kvui/mb.h>
#include <kvui/sm_ui.h>
#include <kvui/tbr.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_files.h"
#include "sitedefaults/cd.h"
#include "toolbar_files_fixture.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

// Toolkit numbers of the items a test reaches.
constexpr int FIRST_TOGGLE = 3;
constexpr int LOAD = 74;
constexpr int RESET_ALL = 75;
constexpr int SAVE_LAYOUT = 78;
constexpr int TOOLBAR_LIST = 83;
constexpr int FIRST_PAIR = 88;
constexpr int INFORMATION = 231;
constexpr int RESET = 232;
constexpr int CUE_POSITION = 239;

// Headless items are addressed as "#" and their toolkit number.
std::string item(int n) { return "#" + std::to_string(n); }
// Entries come in pairs from FIRST_PAIR, the image first and then the toggle; entry 1's toggle is
// "#91".
std::string entry_toggle(int n) { return item(FIRST_PAIR + 2 * n + 1); }

// Each button is labelled with its own name, so entry labels equal button names.
std::string toolbar_text(const std::string &title, const std::vector<std::string> &buttons) {
  std::string text = "TITLE " + title + "\nVERSION 160\n";
  for (const std::string &b : buttons)
    text += "BUTTON " + b + "\nLABEL " + b + "\n";
  return text;
}

class CustomizeToolbarsTest : public ToolbarFilesTest {
protected:
  // Runs the dialog; `while_open` runs while it waits for the user, then
  // Back closes it.
  void run(const std::function<void()> &while_open) {
    HL_queue_call(while_open, "look at the dialog");
    HL_queue_press(HL_NAV_BACK);
    TBR_customize(0, nullptr, nullptr);
  }

  // A missing item gives a default widget, which reads as not visible, with empty texts.
  static HL_desc_widget_s widget(int n) {
    const HL_desc_widget_s *w = HL_desc_find_widget(HL_desc_find_item(item(n)));
    return w != nullptr ? *w : HL_desc_widget_s{};
  }

  // What the user sees of the entry pairs: the labels of the shown ones.
  static std::vector<std::string> entries() {
    std::vector<std::string> out;
    // Pairs are scanned up to the same bound as the toolbar toggles; pairs that are not visible
    // are left out.
    for (int n = 0; n < TBR__MAX_ACTIVE_TOOLBARS; ++n) {
      const HL_desc_widget_s toggle = widget(FIRST_PAIR + 2 * n + 1);
      if (toggle.visible)
        out.push_back(toggle.label + "=" + toggle.value);
    }
    return out;
  }
};

// Of the 72 bars loaded, Bar 1 is a panel and never listed, so 71 are eligible. Only the first
// TBR__MAX_ACTIVE_TOOLBARS of them get toggles: Bar 0, Bar 2 … Bar 70, and Bar 71 gets none.
TEST_F(CustomizeToolbarsTest, OnlySeventyToolbarsGetTogglesAndAToggleShowsOrHidesItsToolbar) {
  std::vector<TBR__toolbar_s *> toolbars;
  for (int i = 0; i < 72; ++i)
    toolbars.push_back(load("bar" + std::to_string(i) + ".tbr", toolbar_text("Bar " + std::to_string(i), {"B"})));
  ASSERT_EQ(loaded_count(), 72);
  // A panel never shows in the list.
  toolbars[1]->type = TBR__B_TOOL_TYPE_PANEL;

  std::vector<std::string> labels;
  int visible = 0;
  HL_queue_call(
      [&] {
        for (int n = 0; n < TBR__MAX_ACTIVE_TOOLBARS; ++n) {
          const HL_desc_widget_s w = widget(FIRST_TOGGLE + n);
          if (w.visible) {
            ++visible;
            labels.push_back(w.label);
          }
        }
      },
      "count the toggles");
  // This is queued after the counting call: switching the first toggle off hides Bar 0 while Bar 2
  // stays shown.
  HL_queue_set_item(item(FIRST_TOGGLE), "off");
  HL_queue_press(HL_NAV_BACK);
  TBR_customize(0, nullptr, nullptr);

  EXPECT_EQ(visible, TBR__MAX_ACTIVE_TOOLBARS);
  EXPECT_EQ(labels.front(), "Bar 0");
  EXPECT_EQ(labels[1], "Bar 2");
  EXPECT_EQ(labels.back(), "Bar 70");
  EXPECT_FALSE(TBR__ask_toolbar_vis(toolbars[0]));
  EXPECT_TRUE(TBR__ask_toolbar_vis(toolbars[2]));
}

TEST_F(CustomizeToolbarsTest, AnEntryWithAnUnavailableCommandIsNotShownAndLaterTogglesActOnWhatTheyShow) {
  TBR__toolbar_s *toolbar = load("tools.tbr", toolbar_text("Tools", {"T_ONE", "T_GONE", "T_THREE"}));
  ASSERT_NE(toolbar, nullptr);
  TBR__item_s *gone = TBR__ask_item_at(toolbar, 1);
  TBR__item_s *third = TBR__ask_item_at(toolbar, 2);
  ASSERT_NE(gone->widget, nullptr);
  // T_GONE's command is made unavailable, so its entry is left out and entry 1 then shows T_THREE.
  AMX__set_action_available(gone->widget->action, false, false);

  std::vector<std::string> before, after;
  HL_queue_call([&] { before = entries(); }, "look");
  // Entry 1 acts on what it shows, T_THREE, not on the second item in the file.
  HL_queue_set_item(entry_toggle(1), "off");
  HL_queue_call([&] { after = entries(); }, "look again");
  HL_queue_press(HL_NAV_BACK);
  TBR_customize(0, nullptr, nullptr);

  EXPECT_EQ(before, (std::vector<std::string>{"T_ONE=1", "T_THREE=1"}));
  EXPECT_EQ(after, (std::vector<std::string>{"T_ONE=1", "T_THREE=0"}));
  EXPECT_FALSE(TBR__is_item_visible(toolbar, third));
  EXPECT_TRUE(TBR__is_item_visible(toolbar, TBR__ask_item_at(toolbar, 0)));
}

TEST_F(CustomizeToolbarsTest, ResetShowsTheSelectedToolbarsEntriesAgainAndResetAllEveryListedToolbars) {
  TBR__toolbar_s *first = load("first.tbr", toolbar_text("First", {"F_A", "F_B"}));
  TBR__toolbar_s *second = load("second.tbr", toolbar_text("Second", {"S_A", "S_B"}));
  auto hide_both = [&] {
    TBR__set_item_vis(first, TBR__ask_item_at(first, 1), false);
    TBR__set_item_vis(second, TBR__ask_item_at(second, 0), false);
  };
  auto shown = [](TBR__toolbar_s *t, int i) { return TBR__is_item_visible(t, TBR__ask_item_at(t, i)); };

  hide_both();
  std::vector<std::string> after_reset;
  // The first toolbar is the one selected when the dialog opens, so Reset shows its hidden entry
  // again and leaves Second's hidden.
  HL_queue_click_item(item(RESET));
  HL_queue_call([&] { after_reset = entries(); }, "look");
  HL_queue_press(HL_NAV_BACK);
  TBR_customize(0, nullptr, nullptr);
  EXPECT_EQ(after_reset, (std::vector<std::string>{"F_A=1", "F_B=1"}));
  EXPECT_TRUE(shown(first, 1));
  EXPECT_FALSE(shown(second, 0)) << "Reset acts on the selected toolbar only";

  hide_both();
  // Reset All shows again the hidden entries of both toolbars.
  HL_queue_click_item(item(RESET_ALL));
  HL_queue_press(HL_NAV_BACK);
  TBR_customize(0, nullptr, nullptr);
  EXPECT_TRUE(shown(first, 1));
  EXPECT_TRUE(shown(second, 0));
}

TEST_F(CustomizeToolbarsTest, ChoosingAToolbarInTheListShowsItsEntries) {
  load("first.tbr", toolbar_text("First", {"F_A"}));
  load("second.tbr", toolbar_text("Second", {"S_A", "S_B"}));
  std::vector<std::string> rows, shown;
  // Rows hold the toolbar titles in load order.
  HL_queue_call([&] { rows = widget(TOOLBAR_LIST).items; }, "rows");
  HL_queue_choose_item(item(TOOLBAR_LIST), "Second");
  HL_queue_call([&] { shown = entries(); }, "look");
  HL_queue_press(HL_NAV_BACK);
  TBR_customize(0, nullptr, nullptr);
  EXPECT_EQ(rows, (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(shown, (std::vector<std::string>{"S_A=1", "S_B=1"}));
}

// A separator and a button without a bitmap get library images. A button without a label falls
// back to its name. Information writes a listing of the file that holds its TITLE line.
TEST_F(CustomizeToolbarsTest, EntriesShowTheirWordsAndPicturesAndInformationListsTheToolbar) {
  load("mixed.tbr", "TITLE Mixed\nVERSION 160\nBUTTON M_OPEN\nLABEL Open\nBITMAP open\nSEPARATOR\n"
                    "BUTTON M_BARE\n");
  std::vector<std::string> labels, images;
  HL_queue_call(
      [&] {
        for (int n = 0; n < 3; ++n) {
          labels.push_back(widget(FIRST_PAIR + 2 * n + 1).label);
          images.push_back(widget(FIRST_PAIR + 2 * n).pixmap);
        }
      },
      "look");
  HL_queue_click_item(item(INFORMATION));
  HL_queue_press(HL_NAV_BACK);
  TBR_customize(0, nullptr, nullptr);
  EXPECT_EQ(labels, (std::vector<std::string>{"Open", "Separator", "M_BARE"}));
  EXPECT_EQ(images, (std::vector<std::string>{"open", "formwright_separator.bmp", "formwright_label.bmp"}));
  const std::vector<std::string> listing = HL_ask_listing().lines;
  EXPECT_NE(std::find(listing.begin(), listing.end(), "TITLE Mixed"), listing.end());
}

TEST_F(CustomizeToolbarsTest, ACueLineChangeIsStoredAndTellsTheUserToRestart) {
  show_boxes(0);
  // Choosing "Bottom" stores cue position 1 and shows a restart notice, which "OK" dismisses.
  HL_queue_choose_item(item(CUE_POSITION), "Bottom");
  HL_queue_answer("OK");
  HL_queue_press(HL_NAV_BACK);
  TBR_customize(0, nullptr, nullptr);
  EXPECT_EQ(AMX_ask_cue_pos(), 1);
  bool told = false;
  for (const HL_box_state_s &box : HL_ask_shown_boxes())
    for (const std::string &line : box.lines)
      told |= line == "You must restart Velk for this setting to take effect.";
  EXPECT_TRUE(told);
}

TEST_F(CustomizeToolbarsTest, WhileTheDialogBuilderRunsLoadAndResetAllAreHidden) {
  // The builder state is cleared again right after the run, so later tests see the buttons.
  smUIsetState(MB_ask_main_menubar(), KVSTATE_IN_UIFORMWRIGHT, true);
  bool load_shown = true, reset_all_shown = true;
  run([&] {
    load_shown = widget(LOAD).visible;
    reset_all_shown = widget(RESET_ALL).visible;
  });
  smUIsetState(MB_ask_main_menubar(), KVSTATE_IN_UIFORMWRIGHT, false);
  EXPECT_FALSE(load_shown);
  EXPECT_FALSE(reset_all_shown);
}

// Save Layout: the typed name, what is written, and what the user is told.
TEST_F(CustomizeToolbarsTest, SaveLayoutKeepsOnlyAWorkspaceOrProfileEndingAndRefusesOverlongNames) {
  AMX_push_application("KV_APP_CUSTOM_TEST");
  struct case_s {
    std::string typed;
    std::string written; // empty: nothing is written
    bool error_box;
  };
  // The typed names are whole paths into the test directory.
  const std::string dir_path = dir.path().string() + "/";
  // The box takes 256 characters; the added ending would pass them.
  const std::string long_name(256 - dir_path.size() - 2, 'n');
  // Names ending in .rws or .mtx are kept as typed. Any other name gets .rws appended, so
  // "x.mtx.bak" becomes "x.mtx.bak.rws". Too long a name or a missing directory brings an error
  // box and writes nothing.
  const std::vector<case_s> cases{
      {"plain", "plain.rws", false},
      {"layout.rws", "layout.rws", false},
      {"profile.mtx", "profile.mtx", false},
      {"x.mtx.bak", "x.mtx.bak.rws", false},
      {long_name, "", true},
      {"missing/dir/name", "", true},
  };
  for (const case_s &c : cases) {
    HL_reset_boxes();
    show_boxes(0);
    HL_queue_click_item(item(SAVE_LAYOUT));
    HL_queue_type_name(dir_path + c.typed);
    HL_queue_accept();
    // The error box needs an answer before Back can close the dialog.
    if (c.error_box)
      HL_queue_answer("OK");
    HL_queue_press(HL_NAV_BACK);
    TBR_customize(0, nullptr, nullptr);
    if (!c.written.empty()) {
      EXPECT_TRUE(std::filesystem::is_regular_file(dir_path + c.written)) << c.typed;
    }
    bool error = false;
    for (const HL_box_state_s &box : HL_ask_shown_boxes())
      error |= box.title == "Error";
    EXPECT_EQ(error, c.error_box) << c.typed.substr(0, 40);
  }
  EXPECT_FALSE(std::filesystem::exists(dir_path + long_name));

  // While the site locks the menubar, the layout holds the menubar as reset.
  AMX__action_list_s *menubar = AMX__create_menubar();
  AMX__action_s *command = AMX__create_button_action("MB_COMMAND");
  // What a drop would have left on it.
  AMX__add_action_item("MB_COMMAND", menubar, command, -1)->origin = AMX_ORIGIN_CUSTOM;
  // The site default locks the menubar for this save only and is cleared right after.
  CD_set_default("KV_allowMenubarCustomization", "0");
  HL_queue_click_item(item(SAVE_LAYOUT));
  HL_queue_type_name(dir_path + "locked");
  HL_queue_accept();
  HL_queue_press(HL_NAV_BACK);
  TBR_customize(0, nullptr, nullptr);
  CD_clear_default("KV_allowMenubarCustomization");
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_path + "locked.rws"));
  // Saving under the lock resets the menubar, so the custom item is gone.
  EXPECT_TRUE(menubar->items.empty());
  EXPECT_FALSE(std::filesystem::exists(dir_path + long_name + ".rws"));
  EXPECT_FALSE(std::filesystem::exists(dir_path + "x.mtx.bak"));
}

} // namespace
