// The native menus as the user sees them: one command per button, one item
// per instance, no stray separators or empty menus, what the command model
// restores after a rebuild, the view pop-up, radial positions, and items
// that configuration drops and makes again.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "headless/headless_commands.h"
#include "headless/headless_mb_tables.h"
#include "headless/headless_menubars.h"
#include "menu_fixture.h"
#include <kvui/amx.h>
#include <kvui/mb_edits.h>
#include "kvui/customize/actions/amx_actions_internal.h"

namespace {

constexpr int APP = 1100;

// A view pop-up: Fit at radial location 1, Refresh at 6, Zoom without one.
constexpr const char *VIEW_FILE = R"(VERSION 139
CREATE KV_GATEWAY_VIEW_POPUP
TITLE View
TOP_MENU
  BUTTON T_FIT
  LABEL &Fit
  POPUP_LOCATION 1
  ACTIONS t_action
  BUTTON T_REFRESH
  LABEL &Refresh
  POPUP_LOCATION 6
  ACTIONS t_action
  BUTTON T_ZOOM
  LABEL &Zoom
  ACTIONS t_action
END_OF_TOP_MENU
)";

class NativeMenuTest : public MenuTest {
protected:
  // Registers t_action with the address of action_ as its data, so each run of the action is
  // counted there. action_ is static and shared by every test, so it is reset to zero after
  // registration and each test counts its own runs from 0.
  void SetUp() override {
    MenuTest::SetUp();
    static const MB_action_t actions[] = {{"t_action", counted, &action_, {}},
                                          {nullptr, nullptr, nullptr, {}}};
    MB_register_user_actions(actions, 1);
    action_ = counted_action_s{};
  }
  // Reads the text, makes it the main menubar, then builds its native menus. EXPECT_NE only
  // records a failed create and does not stop, so callers that go on to use the result assert on
  // it themselves.
  MB_menubar_data_s *main_menus(const char *text = MAIN_FILE) {
    MB_menubar_data_s *menubar = create(text);
    EXPECT_NE(menubar, nullptr);
    MB_set_main_menubar(menubar);
    MB_build_native_menus(menubar);
    return menubar;
  }
  // Builds VIEW_FILE as a view pop-up. It is never made the main menubar, so the main menubar set
  // by main_menus stays in place alongside it.
  MB_menubar_data_s *view_popup() {
    MB_menubar_data_s *menubar = create(VIEW_FILE, MB_VIEW_POPUP);
    EXPECT_NE(menubar, nullptr);
    MB_build_native_menus(menubar);
    return menubar;
  }
  // Gives the first instance of the named button object. It answers null when no object has that
  // name or the object has no instances left.
  static MB_button_instance_s *instance_of(const char *name) {
    const kvui::menus::button_obj_s *object = kvui::menus::MB__find_button_obj_by_name(name);
    return object != nullptr && !object->instances.empty() ? object->instances.front() : nullptr;
  }
  // Gives the command behind the first instance's native item, or null when there is no instance
  // or no item yet. A comparison against a placeholder then fails instead of dereferencing null.
  static AMX__action_s *item_action(const char *name) {
    const MB_button_instance_s *instance = instance_of(name);
    return instance != nullptr && instance->native_item != nullptr ? instance->native_item->action
                                                                    : nullptr;
  }
  // Counts the manager's actions with exactly this name, skipping null entries and null names. A
  // result of 1 shows that building menus did not add a second command beside the placeholder.
  static int actions_named(const char *name) {
    int count = 0;
    for (const AMX__action_s *action : AMX__get_action_manager()->actions)
      if (action != nullptr && action->name != nullptr && std::strcmp(action->name, name) == 0)
        ++count;
    return count;
  }
  static inline counted_action_s action_;
};

// Placeholders are asked for before any menus exist. Letters b, a and c are accepted and e is
// refused, and a second ask for the same name returns the same pointer.
TEST_F(NativeMenuTest, ABarsPlaceholderForANameIsTheCommandTheMenusLaterGiveIt) {
  AMX__action_s *open = MB_ask_action_by_name("T_OPEN", 'b');
  AMX__action_s *file = MB_ask_action_by_name("T_FILE", 'a');
  AMX__action_s *toggle = MB_ask_action_by_name("T_GRID", 'c');
  ASSERT_NE(open, nullptr);
  ASSERT_NE(file, nullptr);
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(MB_ask_action_by_name("T_OPEN", 'b'), open) << "one placeholder per name";
  EXPECT_EQ(MB_ask_action_by_name("T_OPEN", 'e'), nullptr) << "only cascades, buttons and toggles";
  // A placeholder starts out insensitive and shows "broken_image". Once the menus are built it
  // becomes sensitive and its image is cleared.
  EXPECT_FALSE(AMX__ask_action_sensitivity(open));
  ASSERT_NE(open->image, nullptr);
  EXPECT_STREQ(open->image, "broken_image");
  EXPECT_FALSE(AMX__ask_action_available(file)) << "a menu without its button is unavailable";

  // Building must adopt the placeholder objects themselves, which pointer equality and a count of
  // 1 both check, instead of making new commands.
  main_menus();
  EXPECT_EQ(item_action("T_OPEN"), open) << "the menu's item runs the bar's command";
  EXPECT_EQ(item_action("T_FILE"), file);
  EXPECT_TRUE(AMX__ask_action_sensitivity(open));
  EXPECT_TRUE(AMX__ask_action_available(file));
  EXPECT_EQ(open->image, nullptr) << "the placeholder's image goes";
  EXPECT_EQ(actions_named("T_OPEN"), 1);
  EXPECT_EQ(MB_ask_action_by_name("T_OPEN", 'b'), open);

  // Choosing the entry through the headless layer must reach t_action exactly once, which proves
  // the adopted placeholder is really wired to the action.
  std::string error;
  EXPECT_TRUE(HL_choose_menu_entry("File > Open", &error)) << error;
  EXPECT_EQ(action_.runs, 1);
}

// The pop-up is built after the main menus. Its T_NEW item must share the main menubar's command
// object but be a distinct item.
TEST_F(NativeMenuTest, AButtonInTwoMenubarsHasOneCommandAndAnItemInEach) {
  main_menus();
  MB_menubar_data_s *popup = create(R"(VERSION 139
CREATE KV_GATEWAY_VIEW_POPUP
TITLE View
TOP_MENU
  BUTTON T_NEW
  LABEL &New
  ACTIONS t_action
END_OF_TOP_MENU
)",
                                    MB_VIEW_POPUP);
  ASSERT_NE(popup, nullptr);
  MB_build_native_menus(popup);
  ASSERT_NE(popup->first->native_item, nullptr);
  EXPECT_EQ(popup->first->native_item->action, item_action("T_NEW"));
  EXPECT_NE(popup->first->native_item, instance_of("T_NEW")->native_item);
  EXPECT_EQ(actions_named("T_NEW"), 1);
}

TEST_F(NativeMenuTest, SeparatorsNeverLeadTrailOrDoubleAndMenusShowingNothingAreHidden) {
  struct case_s {
    const char *what;
    std::string menu;
    std::vector<std::string> lines;
  };
  const std::string button_a = "  BUTTON T_A\n  LABEL A\n  ACTIONS t_action\n";
  const std::string button_b = "  BUTTON T_B\n  LABEL B\n  ACTIONS t_action\n";
  const std::string separator = "  SEPARATOR\n";
  // Each case gives the body of T_MENU and the top-level lines expected, with children indented
  // two spaces. For example, two separators between A and B show as a single "  ----", and a menu
  // holding only separators disappears, leaving just "Help".
  const case_s cases[] = {
      {"leading", (separator + button_a + button_b), {"Menu", "  A", "  B", "Help"}},
      {"trailing", (button_a + button_b + separator), {"Menu", "  A", "  B", "Help"}},
      {"doubled", (button_a + separator + separator + button_b),
       {"Menu", "  A", "  ----", "  B", "Help"}},
      {"separators only", (separator + separator), {"Help"}},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    // A main menubar with cascades Menu and Help; Help holds About so it is never empty, and its "
    // About" line is erased below so that only T_MENU's contents are compared.
    const std::string text = std::string("VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE T\n"
                                         "TOP_MENU\n  CASCADE_BUTTON T_MENU\n  LABEL Menu\n"
                                         "  CASCADE_BUTTON T_HELP\n  LABEL Help\nEND_OF_TOP_MENU\n"
                                         "MENU T_MENU\n") +
                             c.menu + "END_OF_MENU\nMENU T_HELP\n  BUTTON T_ABOUT\n  LABEL About\n"
                                      "  ACTIONS t_action\nEND_OF_MENU\n";
    MB_menubar_data_s *menubar = main_menus(text.c_str());
    ASSERT_NE(menubar, nullptr);
    std::vector<std::string> lines = HL_menu_lines("");
    lines.erase(std::remove(lines.begin(), lines.end(), "  About"), lines.end());
    EXPECT_EQ(lines, c.lines);
    // Each case unregisters its menubar before the next case builds its own.
    MB_unregister_menubar(menubar);
  }
}

TEST_F(NativeMenuTest, TheResetCallbackRestoresOrderTitlesImagesAndStyles) {
  MB_menubar_data_s *menubar = main_menus();
  MB_button_instance_s *file = instance_of("T_FILE");
  AMX__action_list_s *list = file->native_list;
  ASSERT_NE(list, nullptr);
  AMX__action_item_s *save = instance_of("T_SAVE")->native_item;
  AMX__action_item_s *open = instance_of("T_OPEN")->native_item;
  // What a profile's contents did to the items.
  AMX__move_action_item(save, 0);
  AMX__set_item_title(open, "Opened");
  AMX__set_item_image(open, "open_icon");
  AMX__set_item_style(open, kvui::menus::ITEM_STYLE_IMAGE_AND_TEXT);
  // The change flags are or-ed in by hand, so the check below that changed is back to 0 shows the
  // reset cleared them, whatever the setters do.
  open->changed |= AMX_ITEM_CHANGED_TITLE | AMX_ITEM_CHANGED_IMAGE | AMX_ITEM_CHANGED_STYLE;
  // Moving Save to index 0 is visible before the reset, so the restored order afterwards is a real
  // change.
  EXPECT_EQ(HL_menu_lines("T_FILE").front(), "Save");

  AMX__reset_action_list(list, true, false);
  // Items show the menu file's accelerator beside their title.
  EXPECT_EQ(HL_menu_lines("T_FILE"), (std::vector<std::string>{"New", "Open    Ctrl+O", "----", "Save"}));
  ASSERT_NE(open->title, nullptr);
  // The reset restores the menu file's title with its mnemonic marker. The line listing shows it
  // without the &, as "Open".
  EXPECT_STREQ(open->title, "&Open");
  EXPECT_EQ(open->image, nullptr);
  EXPECT_EQ(open->style, kvui::menus::ITEM_STYLE_TEXT_ONLY);
  EXPECT_EQ(open->changed, 0u);

  // The main menubar's own list answers too.
  AMX__move_action_item(file->native_item, 1);
  AMX__reset_action_list(menubar->native_list, true, false);
  EXPECT_EQ(menubar->native_list->items.front(), file->native_item);
}

TEST_F(NativeMenuTest, TheViewPopupLeavesOutWhatCannotRunAndRunsTheChoiceOnceItIsDown) {
  main_menus();
  MB_menubar_data_s *popup = view_popup();
  int window = 0;
  // A null menubar and a null window are each refused with their own result code before anything
  // is shown.
  const struct {
    const char *what;
    MB_menubar_data_s *menubar;
    void *window;
    int result;
  } refusals[] = {{"no menubar", nullptr, &window, MB_POPUP_NO_MENU},
                  {"no window", popup, nullptr, MB_POPUP_NO_WINDOW}};
  for (const auto &r : refusals)
    EXPECT_EQ(MB_show_popup(r.window, 1, 1, r.menubar), r.result) << r.what;
  // In customize mode the pop-up is refused. The mode is switched back off so the later calls
  // actually show it.
  MT_set_customize_mode(true);
  EXPECT_EQ(MB_show_popup(&window, 1, 1, popup), MB_POPUP_CUSTOMIZING);
  MT_set_customize_mode(false);

  // The insensitive entry is chosen on purpose: the call still returns 0, but the entry is absent
  // from the list and t_action is not run.
  MB_set_sensitivity(popup, id_of("T_REFRESH"), false);
  HL_choose_in_next_popup("T_REFRESH");
  EXPECT_EQ(MB_show_popup(&window, 1, 1, popup), 0);
  EXPECT_EQ(HL_menu_lines(kvui::menus::VIEW_POPUP_LIST_NAME), (std::vector<std::string>{"Fit", "Zoom"}))
      << "an insensitive entry is left out, not greyed";
  EXPECT_EQ(action_.runs, 0);

  HL_choose_in_next_popup("T_FIT");
  EXPECT_EQ(MB_show_popup(&window, 1, 1, popup), 0);
  EXPECT_EQ(action_.runs, 1);

  // This is the contrast with the pop-up: the main menubar keeps an insensitive entry and shows it
  // in parentheses.
  MB_set_sensitivity(MB_ask_main_menubar(), id_of("T_OPEN"), false);
  EXPECT_EQ(HL_menu_lines("T_FILE")[1], "(Open)    Ctrl+O") << "the main menubar greys it";
}

TEST_F(NativeMenuTest, RadialPositionsNameTheSensitivePushButtonsPlacedThere) {
  MB_menubar_data_s *popup = view_popup();
  const struct {
    const char *what;
    int count;
    std::vector<int> ids;
  } cases[] = {
      {"eight places", 8, {id_of("T_FIT"), -1, -1, -1, -1, id_of("T_REFRESH"), -1, -1}},
      {"a place beyond the count is passed over", 4, {id_of("T_FIT"), -1, -1, -1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The callee allocates the array and the test frees it with SM_free.
    int *ids = nullptr;
    MB_ask_view_radial_buttons(popup, &ids, c.count);
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(std::vector<int>(ids, ids + c.count), c.ids);
    SM_free(ids);
  }
  EXPECT_TRUE(logged("Invalid radial popup position 5 which exceeds 4"));

  MB_set_sensitivity(popup, id_of("T_FIT"), false);
  int *ids = nullptr;
  MB_ask_view_radial_buttons(popup, &ids, 8);
  ASSERT_NE(ids, nullptr);
  EXPECT_EQ(ids[0], -1) << "an insensitive button has no place";
  SM_free(ids);
  // Called on the main menubar, it leaves ids null, so the array from the previous call must
  // already be freed.
  MB_ask_view_radial_buttons(MB_ask_main_menubar(), &ids, 8);
  EXPECT_EQ(ids, nullptr) << "only the view pop-up has places";
}

TEST_F(NativeMenuTest, WithdrawnConfigurationDropsTheItemsItHidAndConfiguringMakesThemAgain) {
  main_menus();
  // The edit data is initialised before reading the file and freed at the end, after both
  // configure calls have used it.
  MB_menubar_edit_s edits;
  MB_init_menubar_edit_data(&edits);
  // The edit, read under APP, adds a Tools cascade after Help holding Measure, which runs
  // t_action.
  ASSERT_EQ(MB_edit_menubar_from_file(
                write("app.men", "VERSION 139\nEDIT KV_GATEWAY_MAIN_MENUBAR\nAFTER T_HELP\n"
                                 "  CASCADE_BUTTON T_TOOLS\n  LABEL Tools\nEND_OF_AFTER\n"
                                 "MENU T_TOOLS\n  BUTTON T_MEASURE\n  LABEL Measure\n"
                                 "  ACTIONS t_action\nEND_OF_MENU\n")
                    .c_str(),
                APP, &edits, false),
            0);
  MB_configure_menubar(APP, &edits);
  EXPECT_EQ(HL_menu_lines("T_TOOLS"), std::vector<std::string>{"Measure"});

  // Unconfiguring keeps the button instances but drops their native items and the Tools menu's
  // list.
  MB_unconfigure_menubar(&edits);
  EXPECT_EQ(instance_of("T_TOOLS")->native_item, nullptr);
  EXPECT_EQ(instance_of("T_MEASURE")->native_item, nullptr);
  EXPECT_FALSE(HL_ask_menu("T_TOOLS", nullptr)) << "the menu's list is gone";
  EXPECT_EQ(HL_menu_lines("").size(), 7u) << "File and Help as before";

  // Configuring again from the same edit data must rebuild the items and rewire Measure to
  // t_action.
  MB_configure_menubar(APP, &edits);
  EXPECT_EQ(HL_menu_lines("T_TOOLS"), std::vector<std::string>{"Measure"});
  std::string error;
  EXPECT_TRUE(HL_choose_menu_entry("Tools > Measure", &error)) << error;
  EXPECT_EQ(action_.runs, 1);
  MB_free_menubar_edit_data(&edits);
}

TEST_F(NativeMenuTest, AResourceFileBecomesTheWindowingLayersMenubarAndABadOneIsRefused) {
  main_menus();
  const std::string open = std::to_string(id_of("T_OPEN"));
  // Ids are written as decimal numbers. CASCADE opens a menu that END closes, and BUTTON takes an
  // id and a label.
  const std::string file = write("menus.txt", "MENUBAR Main\nCASCADE " + std::to_string(id_of("T_FILE")) +
                                                  " &File\nBUTTON " + open + " &Open\nEND\n");
  EXPECT_EQ(MB_load_resource_file(file.c_str()), 0);
  EXPECT_EQ(HL_loaded_resource_files(), std::vector<std::string>{file});
  const std::vector<std::string> shown{"&File", "  &Open"};
  EXPECT_EQ(HL_resource_menubar_lines(true), shown);
  std::string why;
  EXPECT_TRUE(HL_choose_resource_menubar_entry("File > Open", &why)) << why;
  EXPECT_EQ(action_.runs, 1);

  // Each case gives the file text and a fragment of the logged reason. An empty text stands for
  // passing the fixture's directory instead of a file.
  const struct {
    const char *what;
    std::string text; // empty: the directory itself is handed over
    const char *reason;
  } refused[] = {
      {"a directory", "", "it is a directory"},
      {"an empty file", "\n", "does not begin with MENUBAR"},
      {"no MENUBAR line", "BUTTON " + open + " Open\n", "line 1: the file does not begin with MENUBAR"},
      {"a menu left open", "MENUBAR M\nCASCADE 1 File\n", "a menu is not closed by END"},
      {"an END too many", "MENUBAR M\nEND\n", "line 2: END closes no menu"},
      {"an id that is no number", "MENUBAR M\nBUTTON x Open\n", "line 2: a button id and a label"},
      {"id 0", "MENUBAR M\nBUTTON 0 Open\n", "a button id and a label"},
      {"an id past 32 bits", "MENUBAR M\nBUTTON 99999999999 Open\n", "a button id and a label"},
      {"no label", "MENUBAR M\nBUTTON " + open + "\n", "a button id and a label"},
      {"an unknown statement", "MENUBAR M\nPUSH 1 Open\n", "line 2: unknown statement \"PUSH\""},
      {"a control character", "MENUBAR M\nBUTTON 1 O\x01pen\n", "line 2: a control character"},
      {"menus too deep", "MENUBAR M\n" + [] {
         std::string deep;
         for (int i = 0; i < 40; ++i)
           deep += "CASCADE 1 Deeper\n";
         return deep;
       }(), "menus nest deeper than 32"},
      {"a line too long", "MENUBAR M\nBUTTON 1 " + std::string(2000, 'x') + "\n", "line 2"},
  };
  for (const auto &c : refused) {
    SCOPED_TRACE(c.what);
    // Every bad file is written to the same path, bad.txt, and each one overwrites the one before.
    const std::string bad = c.text.empty() ? dir_.string() : write("bad.txt", c.text);
    EXPECT_EQ(MB_load_resource_file(bad.c_str()), HL_RESOURCE_FILE_REFUSED);
    EXPECT_TRUE(logged("the menubar resource file " + bad + " is refused: ")) << log();
    EXPECT_TRUE(logged(c.reason)) << log();
    // A refused file must leave the menubar loaded earlier in place, and it is not added to the
    // list of loaded files.
    EXPECT_EQ(HL_resource_menubar_lines(true), shown) << "the menubar loaded before stays";
  }
  EXPECT_EQ(HL_loaded_resource_files().size(), 1u);
}

} // namespace
