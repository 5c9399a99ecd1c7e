// The menubar reports as the person who writes menu files reads them in the
// listing window.
#include <fstream>

#include "headless/headless_boxes.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_files.h"
#include "kvui/menus/menus_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "menu_fixture.h"
#include <kvui/listui.h>
#include <kvui/mt_boxes.h>

namespace {

// A File menu with one standard button, one custom button with an action
// that is not registered, and one without actions.
constexpr const char *REPORT_FILE = R"(VERSION 139
CREATE KV_GATEWAY_MAIN_MENUBAR
TITLE Reports
TOP_MENU
  CASCADE_BUTTON R_FILE
  LABEL &File
END_OF_TOP_MENU
MENU R_FILE
  BUTTON R_STD
  LABEL Standard
  ACTIONS STANDARD
  BUTTON R_MISSING
  LABEL Missing
  ACTIONS no_such_action
  SEPARATOR
  BUTTON R_CUSTOM
  LABEL Custom
  ACTIONS r_action
END_OF_MENU
)";

// Registered below as R_STD, which the menu file's Standard item uses with ACTIONS STANDARD, so
// the report treats it as a standard item that is in use.
constexpr int STD_BUTTON = 4100;
// Registered as R_UNUSED, which no menu line names, so it is the one entry the
// unused-standard-items section should list.
constexpr int UNUSED_BUTTON = 4101;

// Callback given to both registered standard buttons; it only returns MB_CB_CONTINUE.
MB_cb_status_t nothing(int, void *, MB_callback_info_t *) { return MB_CB_CONTINUE; }

class ReportTest : public MenuTest {
protected:
  // Marks the UI as up and starts the listing window before any report is written. It registers
  // r_action, so R_CUSTOM's action exists while no_such_action stays undefined. It registers both
  // standard buttons before the file is parsed, so R_STD binds to its record.
  void SetUp() override {
    MenuTest::SetUp();
    MT__set_ui_up(true);
    listUIinit();
    // The table ends with an all-null entry. The array is static because each test registers it
    // again and it must outlive SetUp.
    static const MB_action_t actions[] = {{"r_action", counted, &action_, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 2);
    for (const auto &[id, name] : {std::pair{STD_BUTTON, "R_STD"}, std::pair{UNUSED_BUTTON, "R_UNUSED"}}) {
      MB_standard_buttons_t record{};
      record.button_id = id;
      record.type = MB_TYPE_BUTTON;
      record.name = name;
      record.source = "src/reports/r_buttons.cpp";
      // Judging by the routines tests, one owning menubar means the button is valid only on the
      // main menubar.
      record.owning_menubars = 1;
      record.callback = nothing;
      MB_register_standard_button(&record);
    }
    // The parsed menubar becomes the main menubar; every report below picks it through
    // menubar_index.
    menubar_ = create(REPORT_FILE);
    ASSERT_NE(menubar_, nullptr);
    MB_set_main_menubar(menubar_);
  }
  // The listing window's lines as the headless harness records them; the tests compare these
  // against whole expected lines.
  static std::vector<std::string> listing() { return HL_ask_listing().lines; }
  // The listing's lines from the first one equal to `from` up to the first
  // one equal to `to` (not included).
  static std::vector<std::string> between(const std::string &from, const std::string &to) {
    // The end search starts at the match for `from`, so a `to` line above it is ignored. If `to`
    // never follows, the result runs to the end of the listing; one test passes "never" for
    // exactly that. If `from` is absent, the result is empty.
    const std::vector<std::string> all = listing();
    auto start = std::find(all.begin(), all.end(), from);
    auto end = std::find(start, all.end(), to);
    return start == all.end() ? std::vector<std::string>{} : std::vector<std::string>(start + 1, end);
  }
  // Walks the menubars that MB_ask_next_menubar yields for selector 2 and returns the fixture
  // menubar's position among them, or -1. set_report_choice takes this position as its first
  // argument.
  int menubar_index() const {
    int cursor = 0, index = 0;
    MB_menubar_data_s *menubar = nullptr;
    while (MB_ask_next_menubar(2, &cursor, &menubar)) {
      if (menubar == menubar_)
        return index;
      ++index;
    }
    return -1;
  }
  MB_menubar_data_s *menubar_ = nullptr;
  // Shared by all tests; it is static so the static action tables can hold its address.
  static inline counted_action_s action_;
};

TEST_F(ReportTest, CustomizationSectionsListCustomMissingAndDuplicateItems) {
  // "twice" is registered two times and "thrice" three times, so the duplicate section has
  // something to report for both names.
  static const MB_action_t duplicates[] = {{"twice", counted, &action_, {}},
                                           {"thrice", counted, &action_, {}},
                                           {"twice", counted, &action_, {}},
                                           {"thrice", counted, &action_, {}},
                                           {"thrice", counted, &action_, {}},
                                           {nullptr, nullptr, nullptr, {}}};
  MB_register_user_actions(duplicates, 2);
  // With only the first choice flag set, the report carries the customization sections whose
  // headings are matched below.
  kvui::menus::set_report_choice(menubar_index(), true, false, false);
  const bool show[5] = {true, true, false, false, false};
  kvui::menus::set_report_format(show, true, true);
  kvui::menus::write_menubar_report();

  const std::vector<std::string> all = listing();
  ASSERT_GE(all.size(), 4u);
  EXPECT_EQ(all[0], std::string(60, '*'));
  EXPECT_EQ(all[1], "                Menubar Report");
  EXPECT_EQ(all[2], "                KV_GATEWAY_MAIN_MENUBAR");
  // Builds one expected customization line: the type padded to 8 columns, a space, the name padded
  // to 40, and a trailing space. For "Item" and "R_MISSING" that is 8 + 1 + 40 + 1 = 50
  // characters.
  auto item = [](const char *type, const char *name) {
    std::string line = type;
    line.resize(8, ' ');
    std::string named = name;
    named.resize(40, ' ');
    return line + " " + named + " ";
  };
  // R_MISSING counts as a custom item even though its action is undefined. R_STD is absent because
  // its action is STANDARD.
  EXPECT_EQ(between(" The following custom menu items have been added:",
                    " The following standard menu items have one or more custom actions:"),
            (std::vector<std::string>{item("Item", "R_MISSING"), item("Item", "R_CUSTOM")}));
  EXPECT_EQ(between(" The following menu items referenced one or more undefined actions:",
                    " The following menu items did not specify an action:"),
            (std::vector<std::string>{item("Item", "R_MISSING")}));
  // Every duplicate line keeps a trailing space. Two "twice" lines and five "thrice" lines give
  // seven in all.
  EXPECT_EQ(between("*** The following duplicate actions have been registered:",
                    "**************** Registered Actions ****************"),
            (std::vector<std::string>{"twice ", "twice ", "thrice ", "thrice ", "thrice ", "thrice ",
                                      "thrice "}))
      << "a pair once; three of a name give five lines";
}

TEST_F(ReportTest, StandardSectionsAndAnUnnamedMenubar) {
  // A menubar with an empty name is registered, so the report must give it a title of its own.
  MB_menubar_data_s *unnamed = MB__new_menubar(MB_OTHER_MENUBAR, "", nullptr, true);
  MB_register_menubar(unnamed);
  kvui::menus::set_report_choice(menubar_index(), false, true, false);
  const bool show[5] = {false, true, false, false, false};
  kvui::menus::set_report_format(show, true, true);
  kvui::menus::write_menubar_report();
  // The standard-button sections pad names to 30 columns, not the 40 used by the customization
  // sections.
  std::string unused = "R_UNUSED";
  unused.resize(30, ' ');
  std::string used = "R_STD";
  used.resize(30, ' ');
  EXPECT_EQ(between(" The following standard menu items are not used on the selected menubar or popup menu",
                    "**************** Standard Buttons ****************"),
            std::vector<std::string>{unused});
  // An empty string as `to` ends the slice at the first blank line after the heading.
  const std::vector<std::string> standard =
      between("The following standard buttons are available for the selected menubar/popup menu", "");
  EXPECT_NE(std::find(standard.begin(), standard.end(), used), standard.end());

  // Finds the unnamed menubar's position in the same walk that menubar_index uses, so the report
  // choice points at it.
  int cursor = 0, index = 0;
  MB_menubar_data_s *menubar = nullptr;
  while (MB_ask_next_menubar(2, &cursor, &menubar) && menubar != unnamed)
    ++index;
  kvui::menus::set_report_choice(index, false, false, true);
  kvui::menus::write_menubar_report();
  // The third line of the banner carries the menubar's name, or this fallback title when the name
  // is empty.
  EXPECT_EQ(listing().at(2), "                Unnamed Menubar");
}

TEST_F(ReportTest, ItemLinesFollowTheShowToggles) {
  kvui::menus::set_report_choice(menubar_index(), false, false, true);
  // With every show toggle off, each entry still produces two lines.
  const bool none[5] = {false, false, false, false, false};
  kvui::menus::set_report_format(none, false, true);
  kvui::menus::write_menubar_report();
  const std::vector<std::string> lines =
      between("**************** Complete Menubar Report ****************", "never");
  // There are five entries: the File cascade, Standard, Missing, the separator and Custom. That
  // gives 5 × 2 = 10 lines.
  EXPECT_EQ(lines.size(), 10u) << "five entries, each an empty line and a second one";
  EXPECT_TRUE(std::all_of(lines.begin(), lines.end(), [](const std::string &l) { return l.empty(); }));

  // Turning on the fourth toggle adds an " Actions:" line directly after an item's padded name
  // line.
  const bool actions[5] = {false, true, false, true, false};
  kvui::menus::set_report_format(actions, true, true);
  kvui::menus::write_menubar_report();
  std::string custom = "R_CUSTOM";
  custom.resize(40, ' ');
  const std::vector<std::string> all = listing();
  const auto at = std::find(all.begin(), all.end(), custom + " ");
  ASSERT_NE(at, all.end());
  EXPECT_EQ(*(at + 1), " Actions:  r_action");

  // Clearing first leaves only the label listing in the window.
  listUIcleanText();
  kvui::menus::write_menubar_labels();
  // Labels appear quoted, in menu order, with the mnemonic '&' dropped from "&File". The separator
  // yields an empty line.
  EXPECT_EQ(listing(), (std::vector<std::string>{"\"File\"", "\"Standard\"", "\"Missing\"", "",
                                                 "\"Custom\""}));
}

TEST_F(ReportTest, TheUsageReportListsTaggedLinesOfTheChosenLog) {
  // A 2000-character path checks that a long failed-library line is listed whole.
  const std::string long_path(2000, 'p');
  // Only lines that begin with a tag followed by a path are listed. The "note:" line, the indented
  // error line and the tag without a colon are absent from the expected listing. The last line has
  // no trailing newline.
  const std::string log = write("session.syslog",
                                "KVOPEN_LOADED_LIBRARY: /opt/lib/one.so\n"
                                "MB_LOADED_MENU_FILE Successfully loaded menu file: /menus/main.men\n"
                                "note: MB_LOADED_MENU_FILE elsewhere is not listed\n"
                                "MB_MENU_FILE_LOAD_FAILED Menu file load failed for: /menus/bad.men\n"
                                "    Error: line 4\n"
                                "KVOPEN_LIBRARY_LOAD_FAILED without a colon\n"
                                "MB_LIBRARY_LOAD_FAILED Load failed for library: /" + long_path + ".so\n"
                                "KVOPEN_LIBRARY_LOAD_FAILED: /opt/lib/two.so");
  // Queued before the call, so the file box that MB_info_menubar_file_usage shows takes this name
  // and is accepted.
  HL_queue_type_name(log);
  HL_queue_accept();
  MB_info_menubar_file_usage(0, nullptr, nullptr);
  const std::vector<HL_file_box_state_s> boxes = HL_ask_shown_file_boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().title, "File Usage");
  EXPECT_EQ(boxes.back().cue, "Choose syslog for library and menu file usage report");

  // Sixty dashes separate the report's sections.
  const std::string sep(60, '-');
  // Under failed libraries, the KVOPEN entry is expected before the MB entry, although the log has
  // them the other way round.
  EXPECT_EQ(listing(),
            (std::vector<std::string>{
                "******* Library and Menu File Usage Report **********", sep,
                "*** The following libraries were loaded for the session logged in ", "*** " + log,
                " /opt/lib/one.so", sep,
                "*** The following menu files were loaded for the session logged in ", "*** " + log,
                " /menus/main.men", sep,
                "*** The following libraries failed to loaded for the session logged in ", "*** " + log,
                " /opt/lib/two.so", " /" + long_path + ".so", sep,
                "*** The following menu files failed to loaded for the session logged in ", "*** " + log,
                " /menus/bad.men"}));
}

TEST_F(ReportTest, AnUnreadableLogGivesOneErrorBoxAndCancelWritesNothing) {
  // Answers the file-open error box that the missing log raises.
  HL_queue_answer("OK");
  EXPECT_FALSE(kvui::menus::write_usage_report((dir_ / "missing.syslog").c_str()));
  int errors = 0;
  for (const HL_box_state_s &box : HL_ask_shown_boxes())
    errors += box.title == "File Open Error" ? 1 : 0;
  EXPECT_EQ(errors, 1);

  listUIcleanText();
  // Cancelling the file box must leave the listing empty.
  HL_queue_dismiss();
  MB_info_menubar_file_usage(0, nullptr, nullptr);
  EXPECT_TRUE(listing().empty());
}

TEST_F(ReportTest, TheToolRunsAsADialogAndApplyWritesTheReport) {
  // Both presses are queued before the tool opens: Apply writes the report, then OK closes the
  // dialog.
  HL_queue_press(HL_NAV_APPLY);
  HL_queue_press(HL_NAV_OK);
  MB_info_menubar_report_tool(0, nullptr, nullptr);
  const std::vector<std::string> all = listing();
  EXPECT_NE(std::find(all.begin(), all.end(), "************** Custom Menu Items ****************"), all.end())
      << "Customization is chosen at first";
}

} // namespace
