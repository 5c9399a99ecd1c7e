// Toolbar files shown as bars, as a user sees them on the screen: their
// entries with words and pictures, hidden ones, dropdowns opening their
// sub-bars, where they stand, and a reset back to what the file says.
#include <kvui/amx.h>
#include <kvui/mb.h>
#include <kvui/mt_toolbar.h>
#include <kvui/tbr.h>
#include <kvui/tbr_actions.h>

#include <string>
#include <vector>

#include "headless/headless_commands.h"
#include "headless/headless_toolbar_view.h"
#include "main_menubar_toggles.h"
#include "session_fixture.h"
#include "temp_dir.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

constexpr const char *STANDARD = R"(TITLE Standard
VERSION 160
DOCK LEFT
BUTTON TB_OPEN
LABEL Open
BITMAP open
BUTTON TB_SECRET
LABEL Secret
HIDE
SEPARATOR
BEGIN_DROPDOWN TB_VIEWS
LABEL Views
COLUMN_DROPDOWN 3
  BUTTON TB_FRONT
  LABEL Front
  BITMAP/FIXED_WIDTH front
  BUTTON TB_TOP
  LABEL Top
END_DROPDOWN
BUTTON TB_LAST
LABEL Last
)";

class ToolbarBarsTest : public SessionTest {
protected:
  TBR__toolbar_s *load(const std::string &name, const std::string &text, bool show = true) {
    return TBR__load_toolbar_from_path(dir_.write(name, text).c_str(), show, TBR__LOAD_MANUAL);
  }
  static HL_command_bar_s bar(const std::string &name) {
    HL_command_bar_s out;
    EXPECT_TRUE(HL_ask_command_bar(name, &out)) << name;
    return out;
  }
  // The entries a user sees on a bar, by title.
  static std::vector<std::string> shown(const HL_command_bar_s &b) {
    std::vector<std::string> out;
    for (const HL_command_item_s &item : b.items)
      if (item.visible)
        out.push_back(item.separator ? "----" : item.title);
    return out;
  }
  static HL_command_s command(const std::string &name) {
    HL_command_s out;
    EXPECT_TRUE(HL_ask_command(name, &out)) << name;
    return out;
  }
  temp_dir dir_;
};

TEST_F(ToolbarBarsTest, AFileBecomesABarWithItsEntriesPlacedWhereItsDockSays) {
  TBR__toolbar_s *toolbar = load("standard.tbr", STANDARD);
  ASSERT_NE(toolbar, nullptr);
  ASSERT_NE(toolbar->action_list, nullptr);
  EXPECT_NE(toolbar->flags & TBR__FLAG_BAR_MADE, 0u);
  EXPECT_EQ(TBR__ask_item_toolbar_flags(toolbar->action_list), toolbar->load_kind);

  const HL_command_bar_s standard = bar("standard.tbr");
  EXPECT_EQ(standard.title, "Standard");
  EXPECT_EQ(standard.kind, AMX_LIST_TOOLBAR);
  EXPECT_EQ(standard.placement.position, AMX_DOCK_LEFT);
  EXPECT_TRUE(standard.shown);
  EXPECT_EQ(shown(standard), (std::vector<std::string>{"Open", "----", "Views", "Last"}));
  EXPECT_EQ(standard.items[0].image, "open");

  // The dropdown opens its sub-bar of three columns.
  const HL_command_s views = command("TB_VIEWS");
  EXPECT_EQ(views.columns, 3);
  ASSERT_FALSE(views.cascade.empty());
  const HL_command_bar_s sub = bar(views.cascade);
  EXPECT_EQ(shown(sub), (std::vector<std::string>{"Front", "Top"}));
  EXPECT_EQ(sub.items[0].image, "front");

  // Unloading takes the bars away; the dropdown's command stays, unavailable.
  TBR__unload_toolbar(toolbar);
  HL_command_bar_s gone;
  EXPECT_FALSE(HL_ask_command_bar("standard.tbr", &gone));
  EXPECT_FALSE(command("TB_VIEWS").available);
  EXPECT_TRUE(command("TB_VIEWS").cascade.empty());
}

TEST_F(ToolbarBarsTest, ButtonsTakeTheMenubarsCommandOfTheirNameAndDressABareOne) {
  // The menubar's command before any menu file is read: a placeholder.
  AMX__action_s *placeholder = MB_ask_action_by_name("TB_OPEN", 'b');
  ASSERT_NE(placeholder, nullptr);
  // A command of another kind under a button's name is used all the same.
  ASSERT_NE(AMX__create_combobox_action("TB_LAST"), nullptr);
  ASSERT_NE(load("standard.tbr", STANDARD), nullptr);

  const HL_command_s open = command("TB_OPEN");
  EXPECT_EQ(open.title, "Open");
  EXPECT_EQ(open.image, "open");
  EXPECT_EQ(open.kind, AMX_ACTION_BUTTON);
  EXPECT_TRUE(logged("Toolbar item TB_LAST is already defined with other type"));
  EXPECT_EQ(shown(bar("standard.tbr")).back(), "Last");
}

TEST_F(ToolbarBarsTest, ReloadKeepsEveryEntryShownAndNotShownFilesMakeHiddenBars) {
  std::string reload = STANDARD;
  reload.insert(reload.find("BUTTON TB_OPEN"), "RELOAD\n");
  load("reload.tbr", reload);
  EXPECT_EQ(shown(bar("reload.tbr")), (std::vector<std::string>{"Open", "Secret", "----", "Views", "Last"}));

  TBR__toolbar_s *hidden = load("quiet.tbr", STANDARD, false);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(bar("quiet.tbr").shown);
  EXPECT_FALSE(TBR__ask_toolbar_vis(hidden));
  TBR__set_toolbar_vis(hidden, true);
  EXPECT_TRUE(TBR__ask_toolbar_vis(hidden));
}

TEST_F(ToolbarBarsTest, AResetGivesBackTheFilesOrderWordsAndHiddenEntries) {
  TBR__toolbar_s *toolbar = load("standard.tbr", STANDARD);
  ASSERT_NE(toolbar, nullptr);
  AMX__action_list_s *list = toolbar->action_list;
  // The user moves the last entry first, shows the hidden one and renames one.
  AMX__action_item_s *last = list->items.back();
  AMX__move_action_item(last, 0);
  last->changed |= AMX_ITEM_CHANGED_INDEX;
  AMX__action_item_s *secret = list->items[2];
  AMX__set_item_visibility(secret, true);
  secret->changed |= AMX_ITEM_CHANGED_VISIBILITY;
  AMX__action_item_s *open = list->items[1];
  AMX__set_item_title(open, "Mine");
  open->changed |= AMX_ITEM_CHANGED_TITLE;
  EXPECT_EQ(shown(bar("standard.tbr")), (std::vector<std::string>{"Last", "Mine", "Secret", "----", "Views"}));
  AMX__show_action_list(list, false);

  AMX__reset_action_list(list, true, false);
  EXPECT_EQ(shown(bar("standard.tbr")), (std::vector<std::string>{"Open", "----", "Views", "Last"}));
  EXPECT_TRUE(bar("standard.tbr").shown) << "a reset shows a bar the file shows";
  for (const AMX__action_item_s *item : list->items)
    EXPECT_EQ(item->changed & (AMX_ITEM_CHANGED_INDEX | AMX_ITEM_CHANGED_VISIBILITY | AMX_ITEM_CHANGED_TITLE), 0u);

  // The dropdown's own command comes back to the file's label and columns.
  AMX__action_s *views = AMX__find_action("TB_VIEWS", AMX_ACTION_SUBSTDROPDOWN);
  ASSERT_NE(views, nullptr);
  AMX__set_action_title(views, "My Views");
  views->changed |= AMX_ACTION_CHANGED_TITLE;
  AMX__set_dropdown_columns(views, 1);
  AMX__reset_action(views, AMX_ACTION_CHANGED_TITLE, 0x02);
  EXPECT_EQ(command("TB_VIEWS").title, "Views");
  EXPECT_EQ(command("TB_VIEWS").columns, 3);
}

TEST_F(ToolbarBarsTest, FloatingToolbarsCascadeAndTheFifteenthStartsAgain) {
  std::vector<std::pair<int, int>> places;
  for (int i = 0; i < 15; ++i) {
    int x = 0, y = 0;
    TBR__next_float_position(&x, &y);
    places.emplace_back(x, y);
  }
  EXPECT_EQ(places[1].first, places[0].first + 10);
  EXPECT_EQ(places[1].second, places[0].second + 10);
  EXPECT_EQ(places[13].first, places[0].first + 130);
  EXPECT_EQ(places[14], places[0]);

  // A toolbar without DOCK floats at the next place of the cascade.
  std::string floating = STANDARD;
  floating.erase(floating.find("DOCK LEFT\n"), 10);
  load("floating.tbr", floating);
  const AMX__bar_info_s &at = bar("floating.tbr").placement;
  EXPECT_EQ(at.position, AMX_DOCK_FLOAT);
  EXPECT_EQ(at.float_x, places[0].first + 10);
}

TEST_F(ToolbarBarsTest, APanelStandsInItsWindowAndItsButtonsRunTheirOwnCallbacks) {
  int window = 0;
  TBR_toolbar_id *panel = MT_create_panel_toolbar("Inspector", &window, 1);
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->action_list, nullptr);
  static std::string heard;
  heard.clear();
  const TBR_panel_action_cb_t callback = [](const char *name, void *data) {
    heard = std::string(name) + " " + static_cast<const char *>(data);
  };
  static char data[] = "from the inspector";
  MT_insert_panel_button(panel, -1, "P_APPLY", "Apply", "apply", false, callback, nullptr, data);
  MT_insert_panel_button(panel, 0, "P_FIRST", "First", "first", false, callback, nullptr, data);

  const HL_command_bar_s inspector = bar("Inspector");
  EXPECT_EQ(inspector.kind, AMX_LIST_PANELTOOLBAR);
  EXPECT_EQ(shown(inspector), (std::vector<std::string>{"First", "Apply"}));
  ASSERT_TRUE(HL_activate_command("P_APPLY"));
  EXPECT_EQ(heard, "P_APPLY from the inspector");
}

// A bar whose entry names a toggle button registered by code: the toggle
// counts its runs and the state it ran with.
constexpr int GRID_BUTTON = 2790;
constexpr const char *GRID_BAR = "TITLE Grid\nVERSION 170\nBUTTON TB_GRID\nLABEL Grid\n";

struct grid_runs_s {
  int runs = 0;
  int last_state = -1;
};
grid_runs_s grid_runs;

int grid_toggled(int, void *, MB_callback_info_t *info) {
  ++grid_runs.runs;
  grid_runs.last_state = info != nullptr ? static_cast<int>(info->toggle_state) : -1;
  return MB_CB_CONTINUE;
}

void register_grid_button() {
  grid_runs = grid_runs_s{};
  MB_standard_buttons_t record{};
  record.button_id = GRID_BUTTON;
  record.type = MB_TYPE_TOGGLE;
  record.name = "TB_GRID";
  record.source = __FILE__;
  record.owning_menubars = 1;
  record.callback = grid_toggled;
  MB_register_standard_button(&record);
}

// What pressing the bar's entry gives: "" when it ran, else why not.
std::string press_grid() {
  std::string why;
  return HL_press_toolbar_entry("Grid", {"Grid"}, &why) ? "" : why;
}

// A bar's entry runs its button through the callback that the button's
// first menu item installs: while the menus that hold the button have no
// items yet, the entry stays greyed however sensitive the button is, and
// once they have, pressing it runs the button.
TEST_F(ToolbarBarsTest, AnEntryRunsItsButtonOnlyOnceAMenuItemHoldsIt) {
  register_grid_button();
  ASSERT_NE(load("grid.tbr", GRID_BAR), nullptr);
  MB_menubar_data_s *main = make_main_menubar_toggles({GRID_BUTTON});
  MB_set_sensitivity(main, GRID_BUTTON, true);
  MB_set_user_sensitivity(main, GRID_BUTTON, true);
  EXPECT_EQ(press_grid(), "the entry \"Grid\" is greyed");
  EXPECT_EQ(grid_runs.runs, 0);

  MB_build_native_menus(main);
  EXPECT_EQ(press_grid(), "");
  EXPECT_EQ(grid_runs.runs, 1);
  EXPECT_EQ(grid_runs.last_state, 1) << "the toggle is flipped before its callback runs";
}

// A bar that names a button before code registers it holds a placeholder;
// the registered button takes that placeholder over, also when something
// asks for the button's command before any menu holds it (as the state
// manager does), so the bar's entry runs the button.
TEST_F(ToolbarBarsTest, AnEntryNamedBeforeItsButtonIsRegisteredRunsTheButton) {
  ASSERT_NE(load("grid.tbr", GRID_BAR), nullptr);
  const AMX__action_s *placeholder = AMX__find_action("TB_GRID", -1);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(press_grid(), "the entry \"Grid\" is greyed");

  register_grid_button();
  EXPECT_EQ(MB_ask_action_by_name("TB_GRID", 'c'), placeholder) << "one command for bar and button";
  MB_menubar_data_s *main = make_main_menubar_toggles({GRID_BUTTON});
  MB_build_native_menus(main);
  MB_set_sensitivity(main, GRID_BUTTON, true);
  MB_set_user_sensitivity(main, GRID_BUTTON, true);
  EXPECT_EQ(press_grid(), "");
  EXPECT_EQ(grid_runs.runs, 1);
}

// A bar that names a toggle button as a push entry before the button is
// registered: the button takes the bar's placeholder over as a toggle, so
// the bar shows its tick, on when pressed.
TEST_F(ToolbarBarsTest, AToggleButtonTakingOverAPushPlaceholderShowsItsTick) {
  ASSERT_NE(load("grid.tbr", GRID_BAR), nullptr);
  const auto texts = [] {
    std::vector<HL_toolbar_entry_s> entries;
    EXPECT_TRUE(HL_ask_toolbar_entries("Grid", &entries));
    std::vector<std::string> out;
    for (const HL_toolbar_entry_s &entry : entries)
      out.push_back(entry.text);
    return out;
  };
  register_grid_button();
  MB_menubar_data_s *main = make_main_menubar_toggles({GRID_BUTTON});
  MB_build_native_menus(main);
  MB_set_sensitivity(main, GRID_BUTTON, true);
  MB_set_user_sensitivity(main, GRID_BUTTON, true);
  const AMX__action_s *action = AMX__find_action("TB_GRID", -1);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->type, AMX_ACTION_TOGGLE);
  EXPECT_EQ(texts(), std::vector<std::string>{"[ ] Grid"});
  EXPECT_EQ(press_grid(), "");
  EXPECT_EQ(texts(), std::vector<std::string>{"[x] Grid"});
  EXPECT_EQ(grid_runs.last_state, 1);
}

} // namespace
