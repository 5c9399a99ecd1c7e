// The user's ways into the user tools: the show, hide and reload buttons,
// the Load Tool File box, the tool toggles, the user-tools menu and the
// stored layout of tools loaded, moved and freed.
#include <cstdlib>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_files.h"
#include "headless/headless_menubars.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include "kvui/usrt/layout/usrt_layout_internal.h"
#include "sitedefaults/cd.h"
#include "user_tools_fixture.h"
#include <kvui/dlg.h>
#include <kvui/evt.h>
#include <kvui/mb.h>
#include <kvui/mt.h>
#include <kvui/mt_persistent.h>
#include <kvui/sm_ui.h>

namespace {

std::string buttons_tool(const std::string &title) {
  return "TITLE " + title + "\nVERSION 2\nBUTTONS\nCOLUMNS 1\nNAME a\nTYPE MACRO\nACTION a.macro\n";
}

// The top-level loop with the session idle for a moment (event callbacks,
// then idle work), ended by the user's queued action.
void run_event_loop_pass() {
  HL_queue_idle(1);
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "user");
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
}

class UserWaysTest : public UserToolsTest {
protected:
  void SetUp() override {
    UserToolsTest::SetUp();
    DLG_manager_init(10, 20, 800, 600);
    MB_init_module();
    USRT_init_module();
  }

  // The main menubar with the three buttons under Tools, its native menus
  // built, its states kept by the session's state manager.
  static MB_menubar_data_s *main_menubar() {
    USRT_register_buttons();
    constexpr const char *TEXT = "VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE Test\nTOP_MENU\n"
                                 "  CASCADE_BUTTON T_TOOLS\n  LABEL Tools\nEND_OF_TOP_MENU\n"
                                 "MENU T_TOOLS\n  BUTTON KV_USERTOOL_SHOW\n  LABEL Show\n"
                                 "  BUTTON KV_USERTOOL_HIDE\n  LABEL Hide\n"
                                 "  BUTTON KV_USERTOOL_RELOAD\n  LABEL Reload\nEND_OF_MENU\n";
    MB_menubar_data_s *menubar = nullptr;
    EXPECT_EQ(kvui::menus::file::create_menubar_from_text("test.men", TEXT, MB_MAIN_MENUBAR, &menubar), 0);
    MB_set_main_menubar(menubar);
    MB_build_native_menus(menubar);
    smUImanage(menubar);
    return menubar;
  }

  static bool choose(const std::string &path) {
    std::string why;
    return HL_choose_menu_entry(path, &why);
  }

  static bool on_screen(const USRT__tool_s *tool) {
    if (tool == nullptr || tool->dialog == nullptr)
      return false;
    const int dialog = static_cast<DLG_cb_data_s *>(tool->dialog)->index;
    for (int shown : HL_dialogs_on_screen())
      if (shown == dialog)
        return true;
    return false;
  }
};

// The three buttons work tool 0: show (twice), hide and show again where it
// was hidden; reload without a file names the variable and unloads tool 0.
TEST_F(UserWaysTest, ShowHideAndReloadWorkTheCurrentTool) {
  MB_menubar_data_s *main = main_menubar();
  USRT_register_buttons(); // once only
  ::setenv(USRT_TOOLS_FILE_VARIABLE, write("current.utd", buttons_tool("Current")).c_str(), 1);
  EXPECT_TRUE(choose("Tools > Show"));
  USRT__tool_s *tool = USRT_ask_tool_record(USRT_CURRENT_TOOL);
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(on_screen(tool));
  EXPECT_TRUE(choose("Tools > Show"));
  EXPECT_EQ(USRT_ask_tool_record(USRT_CURRENT_TOOL), tool) << "a second show only shows it again";

  MT_position_persistent_dialog(tool->dialog, 321, 123);
  EXPECT_TRUE(choose("Tools > Hide"));
  EXPECT_FALSE(on_screen(tool));
  EXPECT_FALSE(tool->shown);
  EXPECT_TRUE(choose("Tools > Show"));
  std::int16_t x = 0, y = 0;
  MT_ask_dialog_coords(tool->dialog, &x, &y);
  EXPECT_EQ(x, 321);
  EXPECT_EQ(y, 123);

  // None of them can be pressed while a macro waits for the user's entry.
  smUIenterState(main, MACRO_STATE_USER_ENTRY);
  for (const char *entry : {"Tools > Show", "Tools > Hide", "Tools > Reload"})
    EXPECT_FALSE(choose(entry)) << entry;
  smUIexitState(main, MACRO_STATE_USER_ENTRY);
  EXPECT_TRUE(choose("Tools > Reload"));
  EXPECT_TRUE(on_screen(USRT_ask_tool_record(USRT_CURRENT_TOOL)));
}

TEST_F(UserWaysTest, ReloadWithoutAToolFileUnloadsTheCurrentToolAndNamesTheVariable) {
  main_menubar();
  ::unsetenv(USRT_TOOLS_FILE_VARIABLE);
  ASSERT_EQ(USRT_replace_tool(USRT_CURRENT_TOOL, write("c.utd", buttons_tool("C")).c_str(), true, nullptr), 0);
  const std::size_t before = boxes_shown();
  answer_boxes(1);
  EXPECT_TRUE(choose("Tools > Reload"));
  EXPECT_FALSE(USRT_is_tool_loaded(USRT_CURRENT_TOOL));
  const std::vector<HL_box_state_s> boxes = boxes_since(before);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].lines, (std::vector<std::string>{"Cannot read environment variable",
                                                      USRT_TOOLS_FILE_VARIABLE}));
}

// The box shows again after a failure; a file loaded as tool 4 is reloaded
// in place and shown.
TEST_F(UserWaysTest, TheLoadBoxReloadsALoadedFileInPlaceAndAsksAgainAfterAFailure) {
  std::string files[5];
  for (int i = 1; i <= 4; ++i) {
    files[i] = write("t" + std::to_string(i) + ".utd", buttons_tool("T" + std::to_string(i)));
    ASSERT_EQ(USRT_replace_tool(i, files[i].c_str(), false, nullptr), 0);
  }
  const std::string bad = write("empty.utd", "");
  HL_queue_type_name(bad);
  HL_queue_accept();
  HL_queue_answer("OK"); // Insufficient data
  HL_queue_type_name(files[4]);
  HL_queue_accept();
  EXPECT_EQ(USRT__run_load_tool_box(), 4);
  EXPECT_EQ(USRT__ask_table_size(), 5) << "the failed file holds no number";
  EXPECT_TRUE(on_screen(USRT_ask_tool_record(4)));
  EXPECT_TRUE(USRT_ask_tool_record(4)->shown);

  HL_queue_dismiss();
  EXPECT_EQ(USRT__run_load_tool_box(), -1);
}

// The toggles list the tools by title after the blank rows of unused
// numbers; ticking one shows its tool.
TEST_F(UserWaysTest, TogglesAreSortedByTitleAndShowTheirTool) {
  const char *titles[] = {"B", "A", "C"};
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(USRT_replace_tool(i + 1, write(std::string(titles[i]) + ".utd", buttons_tool(titles[i])).c_str(),
                                false, nullptr),
              0);
  std::vector<MT_item_s> items(USRT_TOGGLE_COUNT + 1);
  MT_initialize_item(&items[0]);
  items[0].type = MT_LABEL;
  items[0].label = "Tools";
  USRT_add_utd_toggles(items.data(), 1);
  std::vector<std::string> labels;
  std::vector<bool> visible;
  for (int j = 1; j <= 5; ++j) {
    labels.emplace_back(items[static_cast<std::size_t>(j)].label);
    visible.push_back(items[static_cast<std::size_t>(j)].attribs->visibility);
  }
  const std::string blank(std::string(labels[0]).size(), ' ');
  EXPECT_EQ(labels, (std::vector<std::string>{blank, "A", "B", "C", blank}));
  EXPECT_EQ(visible, (std::vector<bool>{false, true, true, true, false}));

  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  void *dialog = MT_create_persistent_dialog(nullptr, "User Tools", static_cast<int>(items.size()),
                                             items.data(), &attributes, true);
  ASSERT_NE(dialog, nullptr);
  const std::string shown = HL_dialog_text(static_cast<DLG_cb_data_s *>(dialog)->index);
  EXPECT_EQ(shown.substr(0, shown.find("  [")), "=== User Tools ===\n  Tools\n  A = off\n  B = off\n  C = off\n")
      << "the rows of unused numbers are not shown";
  HL_queue_set_item("B", "on");
  HL_run_pending();
  EXPECT_TRUE(on_screen(USRT_ask_tool_record(1)));
  EXPECT_TRUE(USRT_ask_tool_record(1)->shown);
  MT_delete_persistent_dialog(dialog);
}

// The menu file's entries, up to 28, go into the "User Tools" cascade;
// each loads its file into tool 0.
TEST_F(UserWaysTest, TheMenuFileBuildsAtMost28EntriesThatLoadTheirTool) {
  MB_menubar_data_s *main = main_menubar();
  const std::string tool = write("menu_tool.utd", buttons_tool("From Menu"));
  std::string text = "DEFAULT " + tool + "\n";
  for (int i = 1; i <= 30; ++i)
    text += "LABEL Entry " + std::to_string(i) + "\nUSRT " + tool + "\n";
  ::setenv("KVII_USER_TOOLS_MENU", write("menu.txt", text).c_str(), 1);
  answer_boxes(1);
  const std::size_t before = boxes_shown();
  USRT__load_user_tools_menu();
  EXPECT_EQ(USRT__menu_entry_count(), 28);
  const std::vector<HL_box_state_s> boxes = boxes_since(before);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(syntax_message(boxes[0]), "Too many buttons define. Maximum is 28");
  EXPECT_NE(MB_ask_button_by_name(main, "KV_USER_TOOLS"), 0);
  EXPECT_NE(MB_ask_button_by_name(main, "BM_usrt_c28"), 0);
  EXPECT_EQ(MB_ask_button_by_name(main, "BM_usrt_c29"), 0);

  MB_build_native_menus(main);
  std::string why;
  ASSERT_TRUE(HL_choose_menu_entry("User Tools > Entry 3", &why)) << why;
  ASSERT_TRUE(USRT_is_tool_loaded(USRT_CURRENT_TOOL));
  EXPECT_STREQ(USRT_ask_tool_record(USRT_CURRENT_TOOL)->title, "From Menu");

  EXPECT_EQ(USRT_set_menu_entry(0, "x", nullptr), USRT_ERR_INVALID_MENU_ENTRY);
  EXPECT_EQ(USRT_set_menu_entry(29, "x", nullptr), USRT_ERR_INVALID_MENU_ENTRY);
  EXPECT_EQ(USRT_set_menu_entry(2, "", nullptr), USRT_ERR_NULL_LABEL);
  EXPECT_EQ(USRT_set_menu_entry(2, "Renamed", tool.c_str()), 0);
  ASSERT_TRUE(HL_choose_menu_entry("User Tools > Renamed", &why)) << why;
}

TEST_F(UserWaysTest, WithoutTheVariableTheMenubarStaysAsItWas) {
  MB_menubar_data_s *main = main_menubar();
  ::unsetenv("KVII_USER_TOOLS_MENU");
  USRT__load_user_tools_menu();
  EXPECT_EQ(MB_ask_button_by_name(main, "KV_USER_TOOLS"), 0);
  EXPECT_EQ(USRT_set_menu_entry(1, "x", nullptr), USRT_ERR_INVALID_MENU_ENTRY);
}

// A tool loaded, moved, freed and loaded again comes back where it was
// moved; its layout is written at exit and read by the next session.
TEST_F(UserWaysTest, AToolComesBackWhereItWasMovedInThisSessionAndTheNext) {
  USRT_read_registry();
  const std::string file = write("moved.utd", buttons_tool("Moved"));
  ASSERT_EQ(USRT_replace_tool(1, file.c_str(), true, nullptr), 0);
  MT_position_persistent_dialog(USRT_ask_tool_record(1)->dialog, 200, 150);
  USRT__unregister_tool(1);
  ASSERT_EQ(USRT_replace_tool(1, file.c_str(), true, nullptr), 0);
  EXPECT_EQ(USRT_ask_tool_record(1)->x, 200);
  EXPECT_EQ(USRT_ask_tool_record(1)->y, 150);
  USRT_write_registry();

  kvui_test_reset_session();
  DLG_manager_init(10, 20, 800, 600);
  USRT_init_module();
  USRT_read_registry();
  ASSERT_EQ(USRT_replace_tool(2, file.c_str(), false, nullptr), 0);
  EXPECT_EQ(USRT_ask_tool_record(2)->x, 200);
  EXPECT_TRUE(USRT_ask_tool_record(2)->shown);
}

// A list row's default action runs it; a row that opens the tool it stands
// in reloads that tool in place, from the tool's own callback.
TEST_F(UserWaysTest, AListRowThatOpensItsOwnToolReloadsItInPlace) {
  const std::string file = (dir.path() / "self.utd").string();
  write("self.utd", "TITLE Self\nVERSION 2\nLIST\nSIZE 3\nNAME Again\nTYPE USRT\nACTION " + file + "\n");
  ASSERT_EQ(USRT_replace_tool(1, file.c_str(), true, nullptr), 0);
  HL_queue_double_click_item("#0", "Again");
  HL_run_pending();
  EXPECT_TRUE(logged("*USRT: Replace User Tool " + file)) << log();
  EXPECT_EQ(USRT__ask_table_size(), 2) << "reloaded in place";
  EXPECT_TRUE(on_screen(USRT_ask_tool_record(1)));
}

// A menu-button icon follows its menu item: greyed at the next idle pass
// after a state change makes the item unavailable, and back again after.
TEST_F(UserWaysTest, AMenuButtonIconIsGreyedAtTheNextIdlePassAfterAStateChange) {
  MB_menubar_data_s *main = main_menubar();
  const std::string file = write("icons.utd", "TITLE Icons\nVERSION 2\nICONS\nLABEL Menu\nCOLUMNS 1\n"
                                              "NAME Reload\nBITMAP r.bmp\nTYPE MENU_BUTTON\nACTION KV_USERTOOL_RELOAD\n");
  ASSERT_EQ(USRT_replace_tool(1, file.c_str(), true, nullptr), 0);
  const int dialog = static_cast<DLG_cb_data_s *>(USRT_ask_tool_record(1)->dialog)->index;
  auto icon = [dialog] {
    const std::string text = HL_dialog_text(dialog);
    const std::size_t at = text.find("    - Reload");
    return at == std::string::npos ? text : text.substr(at, text.find('\n', at) - at);
  };
  EXPECT_EQ(icon(), "    - Reload [r.bmp]");
  smUIenterState(main, MACRO_STATE_USER_ENTRY);
  EXPECT_EQ(icon(), "    - Reload [r.bmp]") << "nothing changes before the idle pass";
  run_event_loop_pass();
  EXPECT_EQ(icon(), "    - Reload [r.bmp] (greyed)");
  smUIexitState(main, MACRO_STATE_USER_ENTRY);
  run_event_loop_pass();
  EXPECT_EQ(icon(), "    - Reload [r.bmp]");
}

} // namespace
