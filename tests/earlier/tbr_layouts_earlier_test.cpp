// Toolbar layouts of the earlier release: what a toolbar's state becomes in
// the registry, what a stored layout does to a toolbar being loaded, and
// how bad stored values are told.
#include <gtest/gtest.h>

#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "basesvc/registry/reg.h"
#include "headless/earlier/headless_toolbars_earlier.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include <kvui/mt_init.h>
#include <kvui/mt_toolbar.h>
#include <kvui/tbr.h>
#include <kvui/tbr_layout.h>
#include "earlier/toolbars/tbr_layout_internal.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

// Key of the first toolbar of the default layout.
constexpr const char *TBR_LAYOUT_TEST_DEFAULT_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Corvane Velk\\@@@\\Layout\\Toolbars\\Toolbar1\\";
// Each named application's layouts go below this key under the application's name.
constexpr const char *TBR_LAYOUT_TEST_APPS_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Corvane Velk\\@@@\\Layout\\Applications\\";

// Print and PrintAll (one a prefix of the other), a separator and a toggle.
constexpr const char *TBR_LAYOUT_TEST_FILE = "TITLE Printing\nVERSION 170\n"
                                             "BUTTON Print\nLABEL Print\n"
                                             "BUTTON PrintAll\nLABEL Print All\n"
                                             "SEPARATOR\n"
                                             "BUTTON Preview\nLABEL Preview\nON preview_bar\n";

class TbrLayoutsEarlierTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    TBR_init_module();
  }

  // Writes the text into the fixture's temporary directory and loads it from there.
  TBR__toolbar_s *load(const std::string &name, const std::string &text) {
    dir.write(name, text);
    return TBR__load_toolbar_from_path((dir.path() / name).string().c_str(), true, TBR__LOAD_MANUAL);
  }

  static std::string value(const std::string &key, const char *name) {
    char *text = nullptr;
    if (REG_ask_string(key.c_str(), name, "<none>", &text) != REG_OK) {
      SM_free(text);
      return "<none>";
    }
    std::string out = text;
    SM_free(text);
    return out;
  }

  static HL_earlier_toolbar_s native(TBR__toolbar_s *toolbar) {
    HL_earlier_toolbar_s bar;
    EXPECT_TRUE(HL_ask_earlier_toolbar(toolbar, &bar));
    return bar;
  }

  // Positions count the separator too: 0 Print, 1 PrintAll, 2 the separator, 3 Preview.
  static TBR__item_s *item(TBR__toolbar_s *toolbar, int position) { return TBR__ask_item_at(toolbar, position); }
  static bool hidden(TBR__item_s *i) { return (i->flags & TBR__ITEM_HIDDEN_SHOWN_BIT) != 0; }
  static bool checked(TBR__item_s *i) { return (i->button->toggle_state & TBR__TOGGLE_ON) != 0; }

  temp_dir dir;
};

TEST_F(TbrLayoutsEarlierTest, AToolbarsStateIsWrittenUnderTheApplicationItBelongsTo) {
  TBR__toolbar_s *toolbar = load("printing.tbr", TBR_LAYOUT_TEST_FILE);
  ASSERT_NE(toolbar, nullptr);
  EXPECT_TRUE(native(toolbar).shown);
  item(toolbar, 1)->flags |= TBR__ITEM_HIDDEN_SHOWN_BIT; // the user hid Print All
  item(toolbar, 3)->button->toggle_state |= TBR__TOGGLE_ON;
  HL_dock_earlier_toolbar(toolbar, 3, 2, 40);
  ASSERT_TRUE(TBR__layout_capture_toolbar(toolbar, false));
  TBR__layout_write_registry();

  const std::string key = TBR_LAYOUT_TEST_DEFAULT_KEY;
  EXPECT_EQ(value(key, "Title"), "Printing");
  EXPECT_EQ(value(key, "File"), "printing.tbr");
  // Read as shown 1, docking position 3, float position unknown (-10 each), then row 2 and column
  // 40 as docked above.
  EXPECT_EQ(value(key, "Position"), "1,3,+-10+-10,0+0+2+40");
  EXPECT_EQ(value(key, "Default position"), "-10,-10,-10");
  // The separator is named from its position, sep_2, so it can be listed with the buttons.
  EXPECT_EQ(value(key, "Show"), "Print,sep_2,Preview");
  EXPECT_EQ(value(key, "Hide"), "PrintAll");
  EXPECT_EQ(value(key, "ON"), "Preview");

  // Another application's layouts go below its own key, marked with "i".
  MT_set_appname("Drafting");
  TBR__list_set_toolbar_vis(toolbar, false);
  // The toolbar was hidden first, so the Drafting capture stores it as not shown and its Position
  // begins "0,".
  TBR__layout_capture_application("Drafting", 0);
  TBR__layout_write_registry();
  const std::string drafting = std::string(TBR_LAYOUT_TEST_APPS_KEY) + "Drafting\\";
  int marker = -1;
  EXPECT_EQ(REG_ask_int(drafting.c_str(), "i", -1, &marker), REG_OK);
  EXPECT_EQ(marker, 0);
  EXPECT_EQ(value(drafting + "Toolbars\\Toolbar1\\", "Position").substr(0, 2), "0,");
}

TEST_F(TbrLayoutsEarlierTest, AStoredLayoutPlacesTheToolbarAndItsItemsWhenItIsLoaded) {
  const std::string key = TBR_LAYOUT_TEST_DEFAULT_KEY;
  REG_store_string(key.c_str(), "Title", "Printing");
  REG_store_string(key.c_str(), "File", "printing.tbr");
  // Read as not shown, docking position 4, float x 300, then row 1 and column 15 in the fourth
  // group; the float position's first number, 120, becomes the float width.
  REG_store_string(key.c_str(), "Position", "0,4,+300+200,0+0+1+15");
  REG_store_string(key.c_str(), "Float position", "120,40");
  REG_store_string(key.c_str(), "Show", "PrintAll");
  // Print and the separator are hidden though PrintAll is listed as shown: names are matched
  // whole.
  REG_store_string(key.c_str(), "Hide", "Print,sep_2");
  REG_store_string(key.c_str(), "ON", "Preview");
  TBR__layout_read_registry();

  TBR__toolbar_s *toolbar = load("printing.tbr", TBR_LAYOUT_TEST_FILE);
  ASSERT_NE(toolbar, nullptr);
  const HL_earlier_toolbar_s bar = native(toolbar);
  EXPECT_FALSE(bar.shown);
  EXPECT_EQ(bar.docking_position, 4);
  EXPECT_EQ(bar.row, 1);
  EXPECT_EQ(bar.column, 15);
  EXPECT_EQ(bar.float_x, 300);
  EXPECT_EQ(bar.float_width, 120);
  // Print is hidden though PrintAll, whose name starts with it, is shown.
  EXPECT_TRUE(hidden(item(toolbar, 0)));
  EXPECT_FALSE(hidden(item(toolbar, 1)));
  EXPECT_TRUE(hidden(item(toolbar, 2)));
  EXPECT_TRUE(checked(item(toolbar, 3)));
}

// An entry is found by title and file name, not directory: "/other/data.tbr" finds the entry made
// for "/site/data.tbr".
TEST_F(TbrLayoutsEarlierTest, EntriesMatchTheWholeFileNameNotAPartOfIt) {
  TBR_application_layouts_s *application = TBR__layout_application("Default");
  TBR_layout_entry_s *data = TBR__layout_create(application, "Tools", "/site/data.tbr");
  EXPECT_EQ(TBR__layout_find(application, "Tools", "/home/a.tbr"), nullptr);
  EXPECT_EQ(TBR__layout_find(application, "Tools", "/other/data.tbr"), data);
  // This lookup differs from the entry in the title's case and has no directory at all; it finds
  // nothing.
  EXPECT_EQ(TBR__layout_find(application, "tools", "data.tbr"), nullptr);
}

TEST_F(TbrLayoutsEarlierTest, AToolbarReadWithReloadKeepsItsFilesItemStates) {
  const std::string key = TBR_LAYOUT_TEST_DEFAULT_KEY;
  REG_store_string(key.c_str(), "Title", "Printing");
  REG_store_string(key.c_str(), "File", "printing.tbr");
  REG_store_string(key.c_str(), "Position", "1,1,+0+0,0+0+0+0");
  REG_store_string(key.c_str(), "Hide", "Print");
  TBR__layout_read_registry();
  // RELOAD is inserted just after the TITLE and VERSION lines, so the stored Hide of Print must
  // not be applied.
  TBR__toolbar_s *toolbar = load("printing.tbr", std::string(TBR_LAYOUT_TEST_FILE).insert(std::string_view("TITLE Printing\nVERSION 170\n").size(), "RELOAD\n"));
  ASSERT_NE(toolbar, nullptr);
  EXPECT_FALSE(hidden(item(toolbar, 0)));
  EXPECT_TRUE(logged("TBR::LOAD <Printing> state for items not set from registry because of RELOAD"));
}

TEST_F(TbrLayoutsEarlierTest, BadStoredValuesAreLoggedAndLeaveTheirNumbersUnknown) {
  const struct {
    const char *position;
    const char *floating;
    const char *line; // expected in the log, or empty
    bool set;
    int row;
  } cases[] = {
      {"1,2,+3+4,5+6+7+8", "1,2", "", true, 7},
      {"1,2,+3", "1,2", "TBR_REG:: Not enough data in POS_FMT", true, -10},
      {"1,2,+3+4,5+6+99999+8", "x", "TBR_REG:: Not enough data in POS_FMT", false, -10},
      {"garbage", "7", "TBR_REG:: Not enough data in FLOAT_POS_FMT", false, -10},
      {"-1,2,+3+4,5+6+-32768+8", "1,2", "", true, -32768},
  };
  int n = 0;
  for (const auto &c : cases) {
    // Each case gets its own key and application, Case1 to Case5, so entries from earlier cases do
    // not add to the count checked.
    const std::string key = std::string(TBR_LAYOUT_TEST_APPS_KEY) + "Case" + std::to_string(++n) + "\\Toolbars\\Toolbar1\\";
    REG_store_string(key.c_str(), "Title", "T");
    REG_store_string(key.c_str(), "File", "t.tbr");
    REG_store_string(key.c_str(), "Position", c.position);
    REG_store_string(key.c_str(), "Float position", c.floating);
    TBR_application_layouts_s *application = TBR__layout_application(("Case" + std::to_string(n)).c_str());
    TBR__layout_read_key(key.c_str(), application);
    ASSERT_EQ(application->count, 1) << c.position;
    EXPECT_EQ(application->entries[0]->set, c.set) << c.position;
    EXPECT_EQ(application->entries[0]->row, c.row) << c.position;
    // An empty line means the case checks no log line.
    if (*c.line != '\0') {
      EXPECT_TRUE(logged(c.line)) << c.position;
    }
  }
  // No case stores "Default position", so reading each key notes the missing value.
  EXPECT_TRUE(logged("TBR_REG:: CANNOT_LOCATE_VALUE for <DEF_POS_FMT>"));

  const std::string untitled = std::string(TBR_LAYOUT_TEST_APPS_KEY) + "Untitled\\Toolbars\\Toolbar1\\";
  REG_store_string(untitled.c_str(), "File", "t.tbr");
  TBR_application_layouts_s *application = TBR__layout_application("Untitled");
  TBR__layout_read_key(untitled.c_str(), application);
  // A key without a Title makes no entry at all.
  EXPECT_EQ(application->count, 0);
  EXPECT_TRUE(logged("TBR_REG:: CANNOT_LOCATE_VALUE for <TITLE_VKEY>"));
  EXPECT_TRUE(logged("TBR_REG:: Title or File not set"));
}

TEST_F(TbrLayoutsEarlierTest, AnEntryCapturedButNeverShownWritesShownZero) {
  MT_set_appname("Modeling");
  MT_suspend_init_appstate();
  // Loaded while showing is suspended, so the toolbar is not shown yet.
  TBR__toolbar_s *toolbar = load("printing.tbr", TBR_LAYOUT_TEST_FILE);
  ASSERT_NE(toolbar, nullptr);
  EXPECT_FALSE(native(toolbar).shown);
  EXPECT_EQ(HL_earlier_pending_toolbars().size(), 0u); // told once the suspension ends
  // Applying the application's layouts and writing them stores the never-shown toolbar with
  // Position starting "0,".
  TBR__layout_apply_application(TBR__layout_application("Modeling"), true);
  TBR__layout_write_registry();
  EXPECT_EQ(value(std::string(TBR_LAYOUT_TEST_APPS_KEY) + "Modeling\\Toolbars\\Toolbar1\\", "Position").substr(0, 2),
            "0,");
}

TEST_F(TbrLayoutsEarlierTest, CapturingAnApplicationAlsoCapturesItsNavigators) {
  int pane = 0;
  // The registration is undone at the end of the test.
  TBR_register_navigator("Part Navigator", &pane);
  std::int16_t values[TBR_NAVIGATOR_VALUES] = {};
  // No state exists for the navigator before any capture.
  ASSERT_FALSE(TBR_ask_navigator_state_app("Part Navigator", values, "Modeling"));
  TBR__layout_capture_application("Modeling", 0);
  EXPECT_TRUE(TBR_ask_navigator_state_app("Part Navigator", values, "Modeling"));
  EXPECT_FALSE(TBR_ask_navigator_state_app("Part Navigator", values, "Drafting")) << "only the one captured";
  // Written beside the application's toolbars, under this release's own key.
  TBR__store_registry_layouts();
  EXPECT_EQ(value(std::string(TBR_LAYOUT_TEST_APPS_KEY) + "Modeling\\Navigators\\Navigator1\\", "ID"),
            "Part Navigator");
  // Nothing is written under the neighbouring key path that differs in one segment.
  EXPECT_TRUE(REG_list_subkeys("HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Layout\\Applications\\")
                  .empty());
  TBR_unregister_navigator("Part Navigator");
}

} // namespace
