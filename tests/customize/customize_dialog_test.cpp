// The Customize dialog as the user meets it: the toolbar tree and the
// categories while it is open, the check boxes of the bars, the tree kept
// in step with bars made and removed elsewhere, the locked menubar, the
// options and the name under which the layout is saved.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "headless/headless.h"
#include "headless/headless_arbor.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_files.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "sitedefaults/cd.h"
#include "temp_dir.h"
#include <kvui/amx_customize.h>
#include <kvui/amx_profiles.h>
#include <kvui/layui.h>
#include <kvui/mt_runtime.h>
#include <kvui/tooltl.h>
#include <kvui/dlg.h>
#include <kvui/dlg_stack.h>
#include "kvui/base/session_state.h"
#include <kvui/kvui_reg.h>
#include <kvui/mt_boxes.h>
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/dialogs/amx_customize_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace {

// Site default that the locked-menubar tests set to "0"; TearDown clears it so a lock set in one
// test never reaches the next.
constexpr const char *LOCK = "KV_allowMenubarCustomization";

// Every test starts from the same layout: a menubar holding a File cascade (with OPEN) and HELP,
// and two visible toolbars, STANDARD with A, a separator and B, and VIEWS with FIT. The expected
// tree lines and entry lists below are traced from this layout.
class CustomizeDialogTest : public CommandTest {
protected:
  // The File popup gets its title and OPEN before it becomes the cascade's list. Position -1
  // appends, so STANDARD reads A, separator, B in that order, as the reset test later expects.
  void SetUp() override {
    CommandTest::SetUp();
    DLG_manager_init(10, 20, 400, 600);
    menubar = AMX__create_menubar();
    AMX__action_s *file = AMX__create_cascade_action("FILE");
    AMX__set_action_title(file, "&File");
    AMX__action_list_s *file_menu = AMX__create_popup_menu("FILE_MENU");
    AMX__set_action_list_title(file_menu, "&File");
    button("OPEN", file_menu);
    AMX__set_cascade_list(file, file_menu);
    AMX__add_action_item("FILE", menubar, file, -1);
    button("HELP", menubar);
    // The raw title keeps both ampersands. The Toolbars tree and the dialog bar name show
    // "&Standard && More", while the Categories tree shows "Standard && More".
    standard = toolbar("STANDARD", "&Standard && More");
    button("A", standard);
    AMX__add_separator_item(standard, -1);
    button("B", standard);
    views = toolbar("VIEWS", "Views");
    button("FIT", views);
  }
  // The lock is cleared before the base TearDown so no site default outlives the test.
  void TearDown() override {
    CD_clear_default(LOCK);
    CommandTest::TearDown();
  }

  // Every bar made here is visible, so it appears checked ("[x]") in the Toolbars tree unless a
  // test hides it first.
  static AMX__action_list_s *toolbar(const char *name, const char *title) {
    AMX__action_list_s *list = AMX__create_toolbar(name);
    AMX__set_action_list_title(list, title);
    AMX__set_action_list_visibility(list, true);
    return list;
  }

  // Opens the dialog, runs the steps while it is open, then closes it.
  void with_dialog(const std::vector<std::function<void()>> &steps) {
    for (const auto &step : steps)
      HL_queue_call(step, "step");
    HL_queue_choose_item("#45", "Close");
    MT_amx_customize_dialog();
  }

  // Returns the text of the selected Toolbars row, which tests compare with titles such as
  // "Views".
  static std::string selected_row() { return HL_tree_selection("TOOLBARS"); }
  // Yields -1 when the row is not in the tree, so a missing row never matches a TOOLTL_ check
  // state.
  static int check(const std::string &row) {
    HL_tree_node_s node;
    return HL_ask_tree_node("TOOLBARS", row, &node) ? node.check : -1;
  }
  // Sensitivity of the given entry within item 3 of the dialog on top; it follows the current
  // Toolbars row.
  static bool page_button(int entry) {
    return MT_ask_sens_within_item(DLG_ask_cb_data(HL_dialog_on_top()), 3, entry);
  }

  // Set in SetUp. One test destroys the list behind standard, and that pointer is not used
  // afterwards.
  AMX__action_list_s *menubar = nullptr;
  AMX__action_list_s *standard = nullptr;
  AMX__action_list_s *views = nullptr;
};

// VIEWS is hidden before opening, so it alone is unchecked. Menu Bar is the selected category, so
// its commands are the ones item "#13" shows.
TEST_F(CustomizeDialogTest, WhileOpenTheTreesShowTheBarsAndTheirCommands) {
  AMX__set_action_list_visibility(views, false);
  with_dialog({[&] {
    EXPECT_TRUE(HL_command_customize_mode());
    EXPECT_EQ(HL_tree_lines("TOOLBARS"),
              (std::vector<std::string>{"Toolbars", "[x] Menu Bar", "[x] &Standard && More", "[ ] Views"}));
    EXPECT_EQ(HL_tree_lines("CATEGORIES"),
              (std::vector<std::string>{"Categories", "[-] Menu Bar <selected>", "  File", "Standard && More",
                                        "Views", "New Button", "[-] My Buttons", "  My Menus", "  My Drop-downs",
                                        "  My User Commands"}));
    // The first category's commands are shown; a separator is no command.
    void *view = HL_desc_find_item("#13");
    // A category's commands live on a list named "DialogBar_" plus the bar's raw title, here
    // "DialogBar_Menu Bar".
    EXPECT_EQ(HL_command_bar_name(HL_desc_find_widget(view)->shown_list), "DialogBar_Menu Bar");
    // STANDARD holds A, a separator and B, but its dialog bar holds only A and B.
    EXPECT_EQ(entries("DialogBar_&Standard && More"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(bar("DialogBar_&Standard && More").items.at(1).name, "Item2")
        << "a command is named by its place on its bar";
    EXPECT_EQ(entries("DialogBar_NewButton"),
              (std::vector<std::string>{"New Menu", "New Drop-down", "New User Command"}));
    // On failure HL_tree_act fills why, which the assertion prints.
    std::string why;
    // "Menu Bar > File" names the File row under Menu Bar. Selecting it switches item "#13" to the
    // File popup's list.
    ASSERT_TRUE(HL_tree_act("CATEGORIES", "select", "Menu Bar > File", &why)) << why;
    EXPECT_EQ(HL_command_bar_name(HL_desc_find_widget(view)->shown_list), "DialogBar_&File");
    EXPECT_EQ(entries("DialogBar_&File"), (std::vector<std::string>{"OPEN"}));
  }});
  // After Close, customize mode is off, the Toolbars tree is gone and the category lists no longer
  // exist.
  EXPECT_FALSE(HL_command_customize_mode());
  EXPECT_FALSE(HL_tree_exists("TOOLBARS"));
  EXPECT_EQ(AMX__find_action_list("DialogBar_Views", AMX_LIST_DIALOGBAR), nullptr)
      << "the categories' lists go with the dialog";
}

// MINE is the user's own bar made unavailable, so it is listed in red and unchecked. The cases
// show that checking it or unchecking Menu Bar changes nothing, while Views really toggles, and
// that the row acted on becomes the selected row each time.
TEST_F(CustomizeDialogTest, CheckBoxesShowAndHideBarsButNotTheMenubarOrAnUnavailableOne) {
  AMX__action_list_s *mine = toolbar("MINE", "Mine");
  mine->origin = AMX_ORIGIN_CUSTOM;
  AMX__set_action_list_available(mine, false);
  with_dialog({[&] {
    // toolbar() made MINE visible, yet being unavailable leaves it unchecked.
    EXPECT_EQ(HL_tree_lines("TOOLBARS").back(), "[ ] Mine (#ff0000)");
    struct case_s {
      const char *verb, *row;
      int check_after;
      bool shown_after;
    };
    const case_s cases[] = {
        {"uncheck", "Menu Bar", TOOLTL_CHECKED, true},
        {"check", "Mine", TOOLTL_UNCHECKED, false},
        {"uncheck", "Views", TOOLTL_UNCHECKED, false},
        {"check", "Views", TOOLTL_CHECKED, true},
    };
    for (const case_s &c : cases) {
      SCOPED_TRACE(std::string(c.verb) + " " + c.row);
      std::string why;
      // ASSERT ends this step on failure, so later cases never run on a broken tree.
      ASSERT_TRUE(HL_tree_act("TOOLBARS", c.verb, c.row, &why)) << why;
      EXPECT_EQ(check(c.row), c.check_after);
      EXPECT_EQ(selected_row(), c.row) << "a checked row becomes the current one";
    }
    // The last case checked Views again, so the bar is shown.
    EXPECT_TRUE(bar("VIEWS").shown);
    // Page buttons follow the current bar: a code toolbar can be reset,
    // not edited or deleted; the user's own the other way round.
    EXPECT_TRUE(page_button(0));
    EXPECT_FALSE(page_button(1));
    EXPECT_TRUE(page_button(3));
    std::string why;
    ASSERT_TRUE(HL_tree_act("TOOLBARS", "select", "Mine", &why));
    EXPECT_TRUE(page_button(1));
    EXPECT_TRUE(page_button(2));
    EXPECT_FALSE(page_button(3));
  }});
}

// Notifications keep the open tree in step. An added bar is appended and selected, a retitled or
// unavailable one is redrawn, and a removed one disappears. A list that is no row answers -1, and
// with no dialog open a notification answers 0.
TEST_F(CustomizeDialogTest, TheTreeFollowsBarsMadeRemovedAndRetitledElsewhere) {
  with_dialog({[&] {
    AMX__action_list_s *made = toolbar("MADE", "Made");
    made->origin = AMX_ORIGIN_CUSTOM;
    EXPECT_EQ(AMX__notify_customize_dialog(made, AMX_CUSTOMIZE_LIST_ADDED), 0);
    EXPECT_EQ(selected_row(), "Made") << "a new bar becomes the current row";
    AMX__set_action_list_title(made, "Made Again");
    AMX__notify_customize_dialog(made, AMX_CUSTOMIZE_LIST_TITLE);
    // Made stays visible, but being unavailable shows it red and unchecked, like MINE in the
    // previous test.
    AMX__set_action_list_available(made, false);
    AMX__notify_customize_dialog(made, AMX_CUSTOMIZE_LIST_AVAILABILITY);
    EXPECT_EQ(HL_tree_lines("TOOLBARS").back(), "[ ] Made Again (#ff0000) <selected>");

    std::string why;
    ASSERT_TRUE(HL_tree_act("TOOLBARS", "select", "&Standard && More", &why));
    // The dialog is told while the list still exists, and only then is the list destroyed. The
    // selection moves to Views, the row after the removed one.
    EXPECT_EQ(AMX__notify_customize_dialog(standard, AMX_CUSTOMIZE_LIST_REMOVED), 0);
    AMX__destroy_action_list(standard);
    EXPECT_EQ(selected_row(), "Views") << "the bar that took the removed row";
    // Made is not the selected row, so removing it leaves Views selected.
    AMX__notify_customize_dialog(made, AMX_CUSTOMIZE_LIST_REMOVED);
    EXPECT_EQ(selected_row(), "Views");
    // Made's row was already removed above, hence -1.
    EXPECT_EQ(AMX__notify_customize_dialog(made, AMX_CUSTOMIZE_LIST_VISIBILITY), -1)
        << "a list that is no row";
    // The menubar's row survives a removal notice, as the next tree shows.
    EXPECT_EQ(AMX__notify_customize_dialog(menubar, AMX_CUSTOMIZE_LIST_REMOVED), 0)
        << "only toolbars and the view pop-up are considered";
    EXPECT_EQ(HL_tree_lines("TOOLBARS"),
              (std::vector<std::string>{"Toolbars", "[x] Menu Bar", "[x] Views <selected>"}));
    // No notification is sent here: the check state is read from the bar's visibility itself.
    AMX__set_action_list_visibility(views, false);
    EXPECT_EQ(check("Views"), TOOLTL_UNCHECKED) << "a bar hidden elsewhere";
  }});
  // Answers 0 even though nothing is updated.
  EXPECT_EQ(AMX__notify_customize_dialog(views, AMX_CUSTOMIZE_LIST_REMOVED), 0)
      << "no dialog is open";
}

// The lists of the user's own commands are built when the dialog opens and grow as custom commands
// are made while it is open. Only AMX_ORIGIN_CUSTOM ones are added.
TEST_F(CustomizeDialogTest, TheUsersOwnCommandsAreListedAsTheyAreMade) {
  AMX__create_my_menu("MENU_BEFORE", AMX_ORIGIN_CUSTOM);
  with_dialog({[&] {
    // MENU_BEFORE existed before opening, so it is listed from the start.
    EXPECT_EQ(entries("DialogBar_MyMenu"), (std::vector<std::string>{"My Menu"}));
    AMX__create_my_dropdown("DROP_NOW", AMX_ORIGIN_CUSTOM);
    AMX__create_my_usrcmd("CMD_NOW", AMX_ORIGIN_CUSTOM);
    EXPECT_EQ(entries("DialogBar_MyDropDown"), (std::vector<std::string>{"My Drop-down"}));
    EXPECT_EQ(bar("DialogBar_MyUsrcmds").items.size(), 1u);
    // CODE_MENU is made with AMX_ORIGIN_CODE, so it stays off the list and the size remains 1.
    AMX__create_my_menu("CODE_MENU", AMX_ORIGIN_CODE);
    EXPECT_EQ(entries("DialogBar_MyMenu").size(), 1u) << "a menu made by code is not the user's";
  }});
}

// With the lock set to "0", Menu Bar is not a row and the menubar is hidden while the dialog is
// open. A custom item left on it is taken off at close, the menubar is shown again, and the lock
// is logged.
TEST_F(CustomizeDialogTest, ALockedMenubarIsNoRowIsHiddenWhileOpenAndComesBackAsItWas) {
  CD_set_default(LOCK, "0");
  // The menubar is made visible first, so seeing it shown after close proves its state was
  // restored.
  AMX__set_action_list_visibility(menubar, true);
  with_dialog({[&] {
    // Row 1 is Standard because Menu Bar is missing; with the menubar unlocked, row 1 would be
    // "[x] Menu Bar".
    EXPECT_EQ(HL_tree_lines("TOOLBARS").at(1), "[x] &Standard && More");
    EXPECT_FALSE(bar("MenuBar").shown);
    // What a drop would leave on the menubar.
    AMX__action_item_s *dropped = AMX__add_action_item("D", menubar, button("D"), -1);
    // Marked as the user's own, so the close removes it and leaves "&File" and HELP.
    dropped->origin = AMX_ORIGIN_CUSTOM;
  }});
  EXPECT_TRUE(bar("MenuBar").shown);
  EXPECT_EQ(entries("MenuBar"), (std::vector<std::string>{"&File", "HELP"}))
      << "the menubar is reset when the dialog closes";
  EXPECT_TRUE(logged("Menubar Customization is locked"));
}

// Everything is queued before with_dialog({}), so it runs in order while the dialog is open and
// before Close. With icon size 48, item 23 shows choice 3. Choosing in items 23 and 24 sets the
// toolbar and menu icon sizes at once.
TEST_F(CustomizeDialogTest, OptionsApplyAtOnceAndIconSizesShowTheirChoice) {
  const bool shown_tips_before = LAYUI_ask_show_screentips();
  AMX_set_icon_size(48);
  // Reads an item's integer value from the dialog on top; for item 23 with size 48 it is 3.
  auto shown_choice = [](int item) {
    KVUI_value_cb_s value{};
    mtAskItemValue(DLG_ask_cb_data(HL_dialog_on_top()), item, &value);
    return value.integer_value;
  };
  HL_queue_call([&] { EXPECT_EQ(shown_choice(23), 3); }, "check");
  HL_queue_choose_item("#23", "Small (24)");
  HL_queue_choose_item("#24", "Medium (32)");
  HL_queue_call([] {
    EXPECT_EQ(AMX_ask_icon_size(), 24);
    EXPECT_EQ(AMX_ask_menu_icon_size(), 32);
  }, "check");
  // The click flips ScreenTips from their state before the test. Item "#22" is then sensitive
  // exactly when ScreenTips are on.
  HL_queue_click_item("Show ScreenTips on Toolbars");
  HL_queue_call([&] { EXPECT_EQ(HL_desc_ask_sens(HL_desc_find_item("#22")), !shown_tips_before); },
                "shortcut keys follow screen tips");
  with_dialog({});
  // ScreenTips read after close differ from before, so the flip was stored.
  EXPECT_NE(LAYUI_ask_show_screentips(), shown_tips_before) << "kept in the layout store at close";
}

// A typed name gets ".rws" unless it already ends in it: "layout" saves as "layout.rws",
// "layout2.rws" as itself, and "layout3.mtx.bak" as "layout3.mtx.bak.rws". A refused name is
// reported once and writes nothing.
TEST_F(CustomizeDialogTest, SaveLayoutNamesTheFileAndRefusesWhatCannotBeWritten) {
  temp_dir dir;
  AMX_push_application("KV_APP_MODELING");
  const std::string base = (dir.path() / "layout").string();
  struct case_s {
    std::string typed;
    std::string written; // empty: nothing is written
    const char *refusal; // what the user is told, or null
  };
  // Long case: the directory path of length d, one separator and 253 - d x's make 254 characters.
  // Adding ".rws" gives 258, which is over 256.
  const case_s cases[] = {
      {base, base + ".rws", nullptr},
      {base + "2.rws", base + "2.rws", nullptr},
      {base + "3.mtx.bak", base + "3.mtx.bak.rws", nullptr},
      // Fits the box, but not with ".rws" added.
      {(dir.path() / std::string(254 - dir.path().string().size() - 1, 'x')).string(), "",
       "The file name is longer than 256 characters; the layout is not saved."},
      {(dir.path() / "missing" / "x.rws").string(), "", "The layout could not be written to"},
  };
  // What the user is told, not the macro's copy of the box.
  const auto told_times = [this](const std::string &text) {
    int times = 0;
    std::istringstream lines(log());
    // Counts log lines that contain the text, skipping lines that start with "&MACRO " (rfind at
    // position 0 tests the prefix).
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("&MACRO ", 0) != 0 && line.find(text) != std::string::npos)
        ++times;
    return times;
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.typed);
    // Counted before this case, so refusals from earlier cases still in the log are not mistaken
    // for this one.
    const int refusals = c.refusal != nullptr ? told_times(c.refusal) : 0;
    // Item "#29" opens the file box, where the name is typed and accepted; all of this is queued
    // before with_dialog runs it.
    HL_queue_click_item("#29");
    HL_queue_type_name(c.typed);
    HL_queue_accept();
    with_dialog({});
    if (!c.written.empty()) {
      EXPECT_TRUE(std::filesystem::exists(c.written));
    }
    if (c.refusal != nullptr) {
      EXPECT_EQ(told_times(c.refusal), refusals + 1);
    }
  }
  // The three files are layout.rws, layout2.rws and layout3.mtx.bak.rws; the two refused names add
  // nothing.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            3)
      << "a refused name leaves no file";
}

// Only "off", "OFF" and "0" hide the Roles page, while "Off" and "yes" offer it. reset_session
// makes the variable be read afresh, and that answer then holds regardless of later values.
TEST_F(CustomizeDialogTest, TheRolesPageIsHiddenOnlyByTheExactWords) {
  struct case_s {
    const char *value;
    bool offered;
  };
  for (const case_s &c : {case_s{"off", false}, case_s{"OFF", false}, case_s{"0", false},
                          case_s{"Off", true}, case_s{"yes", true}}) {
    SCOPED_TRACE(c.value);
    setenv("KVII_ROLE_PALETTE", c.value, 1);
    kvui::reset_session();
    EXPECT_EQ(AMX_ask_roles_availability(), c.offered);
    // Once the first ask is answered, changing the variable has no effect until the next
    // reset_session.
    setenv("KVII_ROLE_PALETTE", "no", 1);
    EXPECT_EQ(AMX_ask_roles_availability(), c.offered) << "decided once";
  }
  // Unset so later tests see no value.
  unsetenv("KVII_ROLE_PALETTE");
}

// "Reset Layout" asks first: No keeps what the user added, Yes takes it
// off the bars.
TEST_F(CustomizeDialogTest, ResetLayoutAsksAndOnlyYesResets) {
  STUB_register_kvui();
  MT__set_ui_up(true);
  AMX_push_application("KV_APP_MODELING");
  // MINE is appended to STANDARD as the user's own item; "No" keeps it and "Yes" takes it off.
  // "No" must run first, because after "Yes" nothing would be left for "No" to keep.
  AMX__action_item_s *added = AMX__add_action_item("MINE", standard, button("MINE"), -1);
  added->origin = AMX_ORIGIN_CUSTOM;
  struct case_s {
    const char *answer;
    std::vector<std::string> after;
  };
  for (const case_s &c : {case_s{"No", {"A", "|", "B", "MINE"}}, case_s{"Yes", {"A", "|", "B"}}}) {
    SCOPED_TRACE(c.answer);
    HL_queue_click_item("#30");
    HL_queue_answer(c.answer);
    with_dialog({});
    // back() is the newest box, the one this opening asked.
    const std::vector<HL_box_state_s> boxes = HL_ask_shown_boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, "Reset Layout");
    EXPECT_EQ(boxes.back().lines,
              (std::vector<std::string>{"This action will reset all changes made to the menubar and toolbars for "
                                        "the current application.",
                                        "Do you want to continue?"}));
    EXPECT_EQ(entries("STANDARD"), c.after);
  }
}

// While the site locks the menubar, each opening says so in a box the user
// may silence for good.
TEST_F(CustomizeDialogTest, ALockedMenubarIsAnnouncedUntilTheUserSilencesIt) {
  STUB_register_kvui();
  MT__set_ui_up(true);
  // Locks the menubar, so every opening announces it until the toggle is ticked.
  CD_set_default(LOCK, "0");
  auto announcements = [] {
    int n = 0;
    for (const HL_box_state_s &box : HL_ask_shown_boxes())
      n += box.title == "Menubar Customization" ? 1 : 0;
    return n;
  };
  // The first opening shows the box once; answering OK lets the dialog go on and close.
  HL_queue_answer("OK");
  with_dialog({});
  ASSERT_EQ(announcements(), 1);
  const HL_box_state_s box = HL_ask_shown_boxes().back();
  EXPECT_EQ(box.lines, (std::vector<std::string>{"You do not have permission to customize the menubar.",
                                                 "Changes to the menubar will be reset.",
                                                 "Any other customizations will be saved."}));
  EXPECT_TRUE(box.has_toggle);

  // The tick is queued before OK in the same opening, so this second box is still counted (2) and
  // only later openings are silenced.
  HL_queue_tick(box.toggle_label, true);
  HL_queue_answer("OK");
  with_dialog({});
  EXPECT_EQ(announcements(), 2);
  with_dialog({});
  EXPECT_EQ(announcements(), 2) << "silenced";
  // Clears the remembered toggles so the silence does not carry into other tests.
  MT_reset_states_for_all_messages_with_toggle();
}

// "Load..." of the Roles page offers the role files and loads the chosen
// one after its own question; a dismissed file box loads nothing.
TEST_F(CustomizeDialogTest, RolesLoadOffersRoleFilesAndLoadsTheChosenOne) {
  STUB_register_kvui();
  MT__set_ui_up(true);
  // "on", read afresh after reset_session, offers the Roles page and its "Load..." button.
  setenv("KVII_ROLE_PALETTE", "on", 1);
  kvui::reset_session();
  AMX_push_application("KV_APP_MODELING");
  temp_dir dir;
  const std::filesystem::path role = dir.path() / "team.mtx";
  std::FILE *out = std::fopen(role.c_str(), "w");
  ASSERT_NE(out, nullptr);
  // The role file defines one toolbar, TeamBar; finding it later shows the file was really loaded.
  std::fputs(R"(<VELK_PROFILES name="Team" title="Team"><Repository><Content mode="create"><ActionLists>)"
             R"(<ActionList name="TeamBar" type="toolbar" title="Team Bar"/></ActionLists></Content></Repository>)"
             "</VELK_PROFILES>\n",
             out);
  std::fclose(out);

  // On the first click of "#38" the file box is dismissed, so nothing loads and no ROLE::LOAD line
  // is logged.
  HL_queue_click_item("#38");
  HL_queue_dismiss();
  with_dialog({});
  const std::vector<HL_file_box_state_s> boxes = HL_ask_shown_file_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Open Role File");
  EXPECT_EQ(boxes[0].cue, "Choose Role File to open");
  EXPECT_FALSE(logged("ROLE::LOAD"));

  HL_queue_click_item("#38");
  HL_queue_type_name(role.string());
  HL_queue_accept();
  // "OK" answers the load's own question, which comes after the file is accepted.
  HL_queue_answer("OK");
  with_dialog({});
  EXPECT_TRUE(logged("ROLE::LOAD - Role from " + role.string() + " file was loaded successfully\n"));
  EXPECT_NE(AMX__find_action_list_by_name("TeamBar"), nullptr);
  unsetenv("KVII_ROLE_PALETTE");
}

} // namespace
