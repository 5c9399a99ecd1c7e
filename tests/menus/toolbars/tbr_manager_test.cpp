// The toolbar manager's list: its order, lookups by whole file name,
// unloading with dropdowns, reloads, an application's toolbars switched off
// and on, application and start-up toolbars, pop-up menus of toolbars, the
// toolbar lines of macros and the command that loads a file the user picks.
#include <cstdlib>
#include <filesystem>

#include "basesvc/errors/error.h"
#include "headless/headless_files.h"
#include "headless/headless_navigators.h"
#include "toolbar_files_fixture.h"
#include <kvui/amx.h>
#include <kvui/kvtl.h>
#include <kvui/mt_toolbar.h>
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

// Builds a valid file with a title and, by default, one button so the toolbar is never left
// without items.
std::string manager_toolbar_text(const std::string &title, const std::string &items = "BUTTON B\n") {
  return "TITLE " + title + "\nVERSION 170\n" + items;
}

// Titles in list order, for comparing the whole list at once.
std::vector<std::string> titles() {
  std::vector<std::string> out;
  const TBR__loaded_tools_s *list = TBR__ask_manager_list();
  for (int i = 0; i < list->num_loaded; ++i)
    out.emplace_back(list->tool_list[i]->title);
  return out;
}

// Eleven loads need two growth steps of ten, so 20 places are allocated.
TEST_F(ToolbarFilesTest, TheListGrowsByTenAndUnloadingMovesTheLaterToolbarsForward) {
  std::vector<TBR__toolbar_s *> loaded;
  for (int i = 0; i < 11; ++i)
    loaded.push_back(load("t" + std::to_string(i) + ".tbr", manager_toolbar_text("T" + std::to_string(i))));
  EXPECT_EQ(TBR__ask_manager_list()->num_allocations, 20);
  EXPECT_EQ(titles().front(), "T0");
  EXPECT_EQ(titles().back(), "T10");
  // Unloading the first toolbar moves the later ones forward and clears the freed last place,
  // index 10.
  TBR__unload_toolbar(loaded[0]);
  EXPECT_EQ(titles().size(), 10u);
  EXPECT_EQ(titles().front(), "T1");
  EXPECT_EQ(TBR__ask_manager_list()->tool_list[10], nullptr);
  EXPECT_FALSE(TBR__is_loaded_toolbar(loaded[0]));
  TBR__unload_toolbar(loaded[0]); // no longer in the list: nothing happens
  EXPECT_EQ(titles().size(), 10u);
}

// A name finds a toolbar only when it matches a whole file name, with or without ".tbr", or whole
// trailing path parts; "a.tb", "ub/a.tbr" and the empty name find nothing.
TEST_F(ToolbarFilesTest, NamesFindAToolbarByItsWholeFileName) {
  TBR__toolbar_s *a = load("a.tbr", manager_toolbar_text("A"));
  TBR__toolbar_s *ba = load("ba.tbr", manager_toolbar_text("BA"));
  TBR__toolbar_s *sub = load("sub/a.tbr", manager_toolbar_text("SUB A"));
  const struct {
    const char *name;
    TBR__toolbar_s *found;
  } cases[] = {
      {"a", a}, {"a.tbr", a}, {"ba", ba}, {"ba.tbr", ba}, {"sub/a.tbr", sub}, {"b", nullptr},
      {"a.tb", nullptr}, {"", nullptr}, {"ub/a.tbr", nullptr},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(TBR__find_toolbar_by_file_part(c.name), c.found) << c.name;
    EXPECT_EQ(TBR__find_toolbar_by_file_ending(c.name), c.found) << c.name;
  }
  // Lookup by file compares the full stored path, so the bare file name does not match.
  EXPECT_EQ(TBR__find_toolbar_by_file(a->file_name), a);
  EXPECT_EQ(TBR__find_toolbar_by_file("a.tbr"), nullptr) << "a path is matched whole";
  EXPECT_EQ(TBR__find_toolbar("SUB A"), sub) << "the host finds a title too";
  EXPECT_EQ(TBR__find_application_toolbar_by_file_part("a"), nullptr) << "none was loaded for an application";
}

// Three entries result: the bars of D and F and the toolbar itself, with E's bar dropped because
// it sits inside D's bar.
TEST_F(ToolbarFilesTest, UnloadingAToolbarUnloadsItsDropdownsFirst) {
  TBR__toolbar_s *toolbar = load("drops.tbr", manager_toolbar_text("Drops", "BEGIN_DROPDOWN D\nBUTTON B\n"
                                                                    "BEGIN_DROPDOWN E\nBUTTON C\nEND_DROPDOWN\n"
                                                                    "END_DROPDOWN\nBEGIN_DROPDOWN F\nBUTTON G\n"
                                                                    "END_DROPDOWN\n"));
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(TBR__ask_manager_list()->num_loaded, 3) << "a dropdown inside a dropdown's bar is left out";
  EXPECT_EQ(TBR__ask_manager_list()->tool_list[2], toolbar) << "sub-toolbars are listed before their owner";
  // Removing the owner takes its dropdown bars with it, leaving the list empty.
  TBR_remove_toolbar(toolbar);
  EXPECT_EQ(TBR__ask_manager_list()->num_loaded, 0);
}

// A manual toolbar reloads into the same pointer; the application pushed after the first load is
// recorded by the reload.
TEST_F(ToolbarFilesTest, OnlyAManualToolbarIsReloadedAndAFailedReadUnloadsIt) {
  const std::string path = write("manual.tbr", manager_toolbar_text("Before", "BUTTON OLD\n"));
  TBR__toolbar_s *manual = TBR__load_toolbar_from_path(path.c_str(), true, TBR__LOAD_MANUAL);
  ASSERT_NE(manual, nullptr);
  AMX_push_application("MODELING");
  write("manual.tbr", manager_toolbar_text("After", "BUTTON NEW\nBUTTON NEWER\n"));
  EXPECT_TRUE(TBR__reload_toolbar(manual));
  EXPECT_TRUE(TBR__is_loaded_toolbar(manual)) << "the same toolbar id holds the new contents";
  EXPECT_STREQ(manual->title, "After");
  EXPECT_EQ(manual->item_count, 2);
  EXPECT_STREQ(manual->application, "MODELING");
  EXPECT_NE(manual->action_list, nullptr);

  const std::string startup = write("startup.tbr", manager_toolbar_text("Startup"));
  TBR__toolbar_s *from_startup = TBR__load_toolbar_from_path(startup.c_str(), true, TBR__LOAD_STARTUP);
  show_boxes(1);
  // A toolbar loaded at start-up is refused with a box and keeps its old contents.
  EXPECT_FALSE(TBR__reload_toolbar(from_startup));
  ASSERT_EQ(HL_ask_shown_boxes().size(), 1u);
  EXPECT_EQ(HL_ask_shown_boxes()[0].lines,
            (std::vector<std::string>{"You can not reload a toolbar that is not loaded manually."}));

  // A file that no longer reads, for a fault in it or because it is gone:
  // the toolbar and its dropdown's bar leave the list, the other stays.
  ASSERT_NE(load("other.tbr", manager_toolbar_text("Other")), nullptr);
  const struct {
    const char *fault;
    const char *text; // null: the file is removed
  } cases[] = {{"a syntax error", "TITLE Broken\nVERSION 1\n"}, {"a removed file", nullptr}};
  show_boxes(static_cast<int>(std::size(cases)));
  for (const auto &c : cases) {
    const std::string failing =
        write("failing.tbr", manager_toolbar_text("Failing", "BEGIN_DROPDOWN D\nBUTTON B\nEND_DROPDOWN\n"));
    TBR__toolbar_s *reloaded = TBR__load_toolbar_from_path(failing.c_str(), true, TBR__LOAD_MANUAL);
    ASSERT_NE(reloaded, nullptr) << c.fault;
    // After, Startup, Other, Failing and Failing's dropdown bar make five entries.
    EXPECT_EQ(loaded_count(), 5) << c.fault;
    if (c.text != nullptr)
      write("failing.tbr", c.text);
    else
      std::filesystem::remove(failing);
    // A failed reload, whether from a fault in the file or a missing file, unloads the toolbar and
    // its bar, leaving the three other titles.
    EXPECT_FALSE(TBR__reload_toolbar(reloaded)) << c.fault;
    EXPECT_FALSE(TBR__is_loaded_toolbar(reloaded)) << c.fault;
    EXPECT_EQ(TBR__find_toolbar_by_file(failing.c_str()), nullptr) << c.fault;
    EXPECT_EQ(titles(), (std::vector<std::string>{"After", "Startup", "Other"})) << c.fault;
  }
}

// Returning true for views.tbr makes the decided switch leave that toolbar's availability as it
// was.
bool keep_views(const char *file_name) { return std::string(file_name) == "views.tbr"; }

// The files are written into the default menu directory so MT_show_toolbar loads them as the
// MODELING application's toolbars.
TEST_F(ToolbarFilesTest, SwitchingAnApplicationsToolbarsOffAndOnRestoresEachOnesAvailability) {
  setenv("KVII_DEFAULT_MENU_DIR", dir.path().c_str(), 1);
  AMX_push_application("MODELING");
  for (const char *name : {"main.tbr", "views.tbr", "off.tbr"})
    write(name, manager_toolbar_text(name));
  TBR_toolbar_id *main = MT_show_toolbar("main.tbr", true);
  TBR_toolbar_id *views = MT_show_toolbar("views.tbr", true);
  TBR_toolbar_id *off = MT_show_toolbar("off.tbr", true);
  TBR__toolbar_s *manual = load("manual.tbr", manager_toolbar_text("Manual"));
  ASSERT_NE(off, nullptr);
  // Off is made unavailable before the switch, so switching back on must not make it available.
  EXPECT_TRUE(MT_set_toolbar_available_by_name("off", false));
  // Setting availability by name reaches only application toolbars, so the manual one is refused.
  EXPECT_FALSE(TBR_set_toolbar_available_by_name("manual", false)) << "only application toolbars by name";

  TBR__set_application_toolbars_available_decided("MODELING", false, keep_views);
  EXPECT_FALSE(TBR__is_toolbar_available(main));
  EXPECT_TRUE(TBR__is_toolbar_available(views)) << "the decider keeps it";
  EXPECT_FALSE(TBR__is_toolbar_available(off));
  EXPECT_TRUE(TBR__is_toolbar_available(manual)) << "a manual toolbar is not the application's";
  TBR__set_application_toolbars_available("MODELING", true);
  EXPECT_TRUE(TBR__is_toolbar_available(main));
  EXPECT_TRUE(TBR__is_toolbar_available(views));
  EXPECT_FALSE(TBR__is_toolbar_available(off)) << "unavailable before, unavailable after";
  unsetenv("KVII_DEFAULT_MENU_DIR");
}

// The application subdirectory of a custom directory is searched before the default menu
// directory, and an application toolbar loads only once.
TEST_F(ToolbarFilesTest, ApplicationToolbarsComeFromApplicationDirectoriesFirstAndLoadOnce) {
  const std::string custom = (dir.path() / "custom").string();
  setenv("KVOPEN_CUSTOM_DIRS", custom.c_str(), 1);
  setenv("KVII_DEFAULT_MENU_DIR", (dir.path() / "site").c_str(), 1);
  write("custom/application/app.tbr", manager_toolbar_text("From application"));
  write("site/app.tbr", manager_toolbar_text("From site"));
  write("site/only_site.tbr", manager_toolbar_text("Only site"));
  write("custom/startup/s.tbr", manager_toolbar_text("Startup one"));
  write("custom2/startup/s.tbr", manager_toolbar_text("Startup two"));
  write("custom2/startup/notes.txt", "not a toolbar");
  write("custom2/startup/bs.tbr", manager_toolbar_text("Startup bs"));
  // The variable now lists both custom directories separated by a colon, so start-up files are
  // sought in each.
  setenv("KVOPEN_CUSTOM_DIRS", (custom + ":" + (dir.path() / "custom2").string()).c_str(), 1);

  TBR_toolbar_id *app = TBR_load_application_toolbar("app.tbr", true);
  ASSERT_NE(app, nullptr);
  EXPECT_STREQ(app->title, "From application");
  EXPECT_STREQ(TBR_load_application_toolbar("only_site.tbr", true)->title, "Only site");
  show_boxes(1);
  EXPECT_EQ(TBR_load_application_toolbar("app.tbr", true), nullptr);
  EXPECT_EQ(HL_ask_shown_boxes().size(), 1u) << "an application toolbar is loaded once";
  EXPECT_EQ(TBR_load_application_toolbar("missing.tbr", true), nullptr);
  EXPECT_TRUE(logged("$$TBR::APP:1: Could not load application toolbar missing.tbr"));

  // custom2's s.tbr is skipped because s.tbr is loaded already, notes.txt is not a toolbar file,
  // and bs.tbr is a different whole name, so it loads.
  TBR_load_startup_toolbars();
  std::vector<std::string> loaded = titles();
  EXPECT_EQ(loaded, (std::vector<std::string>{"From application", "Only site", "Startup one", "Startup bs"}))
      << "a start-up file whose name is loaded already is left";
  unsetenv("KVOPEN_CUSTOM_DIRS");
  unsetenv("KVII_DEFAULT_MENU_DIR");
}

TEST_F(ToolbarFilesTest, AToolbarsPopupMenuHasItsButtonsSeparatorsAndAnEnd) {
  ASSERT_NE(load("popup.tbr", manager_toolbar_text("Popup", "BUTTON FIRST\nLABEL First\nBUTTON SECOND\nSEPARATOR\n"
                                                     "EDIT KV_WORKLAYER_CONTROL\n")),
            nullptr);
  // The menu holds FIRST with its label, SECOND labelled by its name, the separator, and an end
  // entry; the edit control is left out.
  TL_menu_entry_s *menu = MT_ask_toolbar_as_tl_menu("popup.tbr");
  ASSERT_NE(menu, nullptr);
  const int types[] = {TL_MENU_ENTRY_BUTTON, TL_MENU_ENTRY_BUTTON, TL_MENU_ENTRY_SEPARATOR, TL_MENU_ENTRY_END};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(menu[i].type, types[i]) << i;
  EXPECT_STREQ(menu[0].label, "First");
  EXPECT_STREQ(menu[1].label, "SECOND");
  EXPECT_EQ(menu[3].label, nullptr);
  // The menu is freed through its own call; the cut name "opup.tbr" matches no whole file name.
  MT_free_toolbar_as_tl_menu(menu);
  EXPECT_EQ(MT_ask_toolbar_as_tl_menu("opup.tbr"), nullptr);
}

// Only combobox and option-menu items have macro keywords; a line without a name, an empty line, a
// button line or a misspelled keyword never reaches a control.
TEST_F(ToolbarFilesTest, MacroLinesReachAControlOnlyWithAKnownKeywordAndAName) {
  EXPECT_STREQ(TBR__ask_macro_keyword(TBR__COMBOBOX_ITEM), "COMBO");
  EXPECT_STREQ(TBR__ask_macro_keyword(TBR__OPTIONMENU_ITEM), "OPTIONMENU");
  EXPECT_EQ(TBR__ask_macro_keyword(TBR__BUTTON_ITEM), nullptr);
  for (const char *line : {"COMBO", "COMBO   ", "", "BUTTON OPEN 1", "COMBOX LAYER 1 0 0"})
    EXPECT_FALSE(TBR_playback_macro_line(nullptr, line)) << line;
}

// Suspending sets the flag and tells the toolbar dialog, and resuming clears both; the dialog is
// told the current application's name.
TEST_F(ToolbarFilesTest, SuspendingApplicationToolbarsTellsTheToolbarDialog) {
  AMX_push_application("DRAFTING");
  TBR_suspend_application_toolbars();
  EXPECT_TRUE(TBR__is_suspend_show_toolbar());
  EXPECT_TRUE(HL_toolbars_suspended());
  TBR_resume_application_toolbars();
  EXPECT_FALSE(TBR__is_suspend_show_toolbar());
  EXPECT_FALSE(HL_toolbars_suspended());
  EXPECT_EQ(HL_toolbar_application(), "DRAFTING");
}

// Each refused file shows "Bad File, Try again" and the file box opens again, so two refusals and
// one accepted file make three file boxes and two message boxes.
TEST_F(ToolbarFilesTest, TheLoadCommandTakesOnlyToolbarFilesAndReloadsALoadedOne) {
  const std::string upper = write("UPPER.TBR", manager_toolbar_text("Upper"));
  write("mixed.Tbr", manager_toolbar_text("Mixed"));
  write("plain", manager_toolbar_text("Plain"));
  show_boxes(0);
  for (const char *refused : {"mixed.Tbr", "plain"}) {
    HL_queue_type_name((dir.path() / refused).string());
    HL_queue_accept();
    HL_queue_answer("OK");
  }
  HL_queue_type_name(upper);
  HL_queue_accept();
  EXPECT_TRUE(TBR_load_toolbar_file_dialog());
  EXPECT_EQ(titles(), std::vector<std::string>{"Upper"});
  EXPECT_EQ(HL_ask_shown_boxes().size(), 2u);
  EXPECT_EQ(HL_ask_shown_boxes()[0].lines, std::vector<std::string>{"Bad File, Try again"});
  EXPECT_EQ(HL_ask_shown_file_boxes().size(), 3u);
  EXPECT_EQ(HL_ask_shown_file_boxes()[0].title, "Load Toolbar File");

  // Choosing an already loaded file reloads it in place, so the list still holds one toolbar with
  // the new title.
  write("UPPER.TBR", manager_toolbar_text("Upper again"));
  HL_queue_type_name(upper);
  HL_queue_accept();
  EXPECT_TRUE(TBR_load_toolbar_file_dialog());
  EXPECT_EQ(titles(), std::vector<std::string>{"Upper again"}) << "a loaded file is reloaded, not loaded twice";
  // Dismissing the file box loads nothing and the command returns false.
  HL_queue_dismiss();
  EXPECT_FALSE(TBR_load_toolbar_file_dialog());
}

// Unloading everything empties the list, dropdown bars included, and later loads start from an
// empty list.
TEST_F(ToolbarFilesTest, TheEndOfTheSessionUnloadsEveryToolbar) {
  load("one.tbr", manager_toolbar_text("One", "BEGIN_DROPDOWN D\nBUTTON B\nEND_DROPDOWN\n"));
  load("two.tbr", manager_toolbar_text("Two"));
  TBR__unload_all_toolbars();
  EXPECT_EQ(TBR__ask_manager_list()->num_loaded, 0);
  EXPECT_EQ(TBR__find_toolbar_by_file_part("two"), nullptr);
  EXPECT_NE(load("three.tbr", manager_toolbar_text("Three")), nullptr) << "the list starts afresh";
}

} // namespace
