// The "Customize Keyboard" dialog as a user works it: categories of the
// menubar, its menus and the toolbars, the keys of a command with where
// they are used and what suppresses them, a new key captured, assigned and
// removed, and the reset of the user's keys.
#include <kvui/amx_accel.h>
#include <kvui/amx_customize.h>
#include <kvui/amx_profiles.h>
#include <kvui/evt.h>
#include <kvui/mb.h>
#include <kvui/sm_ui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "command_fixture.h"
#include "temp_dir.h"
#include "winlayer/amx_tables.h"
#include "basesvc/session/ldr.h"
#include <kvui/kvtl.h>
#include "winlayer/graphics/uip.h"
#include <kvui/amx_roles.h>
#include "headless/headless.h"
#include "headless/headless_arbor.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "kvui/customize/accelerators/amx_accel_internal.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/roles/amx_roles_internal.h"

namespace {

// Item numbers of the keyboard dialog's widgets, addressed as "#n" through item().
constexpr int KEY_FIELD = 11;
constexpr int SCOPE_MENU = 12;
constexpr int ASSIGN = 15;
constexpr int REMOVE = 16;
constexpr int RESET = 17;
constexpr int ASSIGNED_LABEL = 20;

std::string item(int n) { return "#" + std::to_string(n); }

// Fixture: a menubar "Main" with File (OPEN, SAVE) and a toolbar "Standard" with PRINT. Helpers
// open and close the dialog, select rows in its trees, type keys into the capture field and press
// keys once it is closed.
class KeyboardDialogTest : public CommandTest {
protected:
  void SetUp() override {
    CommandTest::SetUp();
    HL_set_quit_ends_session(false);
    menubar = AMX__create_menubar();
    AMX__set_action_list_title(menubar, "Main");
    file = menu("FILE", "&File");
    open_action = button("OPEN", file);
    save = button("SAVE", file);
    AMX__action_list_s *standard = AMX__create_toolbar("STD");
    AMX__set_action_list_title(standard, "Standard");
    print = button("PRINT", standard);
    // The fixture pushes an application so that Application Only keys have a current application.
    AMX_push_application("KV_APP_MODELING");
  }

  // A menu of the menubar.
  AMX__action_list_s *menu(const char *name, const char *title) {
    AMX__action_list_s *list = AMX__create_popup_menu((std::string(name) + "_POPUP").c_str());
    AMX__set_action_list_title(list, title);
    AMX__action_s *cascade = AMX__create_cascade_action(name);
    AMX__set_action_title(cascade, title);
    AMX__set_cascade_list(cascade, list);
    AMX__add_action_item(name, menubar, cascade, -1);
    return list;
  }

  static void open() { MT_amx_keyboard_dialog(); }
  // Back closes the dialog; its widgets go at the next pass of the loop.
  static void close() {
    // Back closes the dialog. The queued call then sets the loop's return value, so EVT_loop_enter
    // comes back after a single pass, in which the widgets are destroyed.
    HL_queue_press(HL_NAV_BACK);
    HL_queue_call([] { EVT_loop_set_return_value(1); }, "return");
    int response = 0;
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  }
  static void act(const std::string &tree, const std::string &verb, const std::string &path) {
    // Selecting the row that is already selected is skipped, so pick can name the current command
    // again.
    if (verb == "select" && HL_tree_selection(tree) == path)
      return;
    std::string why;
    ASSERT_TRUE(HL_tree_act(tree, verb, path, &why)) << why;
  }
  static void key(const std::string &text) {
    int flags = 0;
    std::string name;
    // Text such as "Ctrl+Shift+K" is split into modifier flags and a key name before it is typed
    // into the focused field.
    ASSERT_TRUE(HL_parse_key(text, &flags, &name)) << text;
    ASSERT_TRUE(HL_type_key_into_field(flags, name));
  }
  static void click(int n) {
    HL_queue_click_item(item(n));
    HL_run_pending();
  }
  static HL_desc_widget_s widget(int n) {
    const HL_desc_widget_s *w = HL_desc_find_widget(HL_desc_find_item(item(n)));
    // A widget that cannot be found gives a default-built description instead of a null.
    return w != nullptr ? *w : HL_desc_widget_s{};
  }
  // The keys of the selected command as the keys tree shows them.
  static std::vector<std::string> keys() {
    // The first line is the tree's header, and leading spaces are indentation; both are stripped,
    // leaving "key | scope ..." lines.
    std::vector<std::string> lines = HL_tree_lines("Keys");
    if (!lines.empty())
      lines.erase(lines.begin());
    for (std::string &line : lines)
      line.erase(0, line.find_first_not_of(' '));
    return lines;
  }
  // Picks a command of a category.
  static void pick(const std::string &category, const std::string &command) {
    act("Categories", "select", category);
    act("Commands", "select", command);
  }
  static void press(const std::string &text) {
    // ran is cleared first so each press reports only the commands that key ran.
    ran.clear();
    int flags = 0;
    std::string name;
    HL_parse_key(text, &flags, &name);
    HL_press_key(flags, name);
  }
  // The button callback records each command run by name in ran, which press reads.
  static void count(AMX__action_s *action, AMX_button_action_cb_s *, void *) { ran.push_back(action->name); }
  static inline std::vector<std::string> ran;

  AMX__action_list_s *menubar = nullptr;
  AMX__action_list_s *file = nullptr;
  AMX__action_s *open_action = nullptr;
  AMX__action_s *save = nullptr;
  AMX__action_s *print = nullptr;
};

TEST_F(KeyboardDialogTest, CategoriesFollowTheMenubarItsMenusAndTheToolbarsAndTheFirstMenuIsChosen) {
  AMX__action_list_s *view = AMX__create_view_popup_menu("KV_VIEW_POPUP_MENU");
  AMX__set_action_list_title(view, "View");
  // The context action is never offered; only ZOOM appears under View.
  button("KV_VIEW_POPUP_FIT_ALL", view); // a context action, never offered
  button("ZOOM", view);
  AMX__action_s *mine = AMX__create_my_usrcmd("MY_TOOL", AMX_ORIGIN_CUSTOM);
  ASSERT_NE(mine, nullptr);
  AMX__set_action_title(mine, "My Tool");
  open();
  // The first menu of the menubar, File, is selected on opening, and so is the first of its
  // commands.
  EXPECT_EQ(HL_tree_lines("Categories"),
            (std::vector<std::string>{"Categories", "[-] Main", "  File <selected>", "Standard", "View",
                                      "[-] My Buttons", "  My User Commands"}));
  EXPECT_EQ(HL_tree_lines("Commands"),
            (std::vector<std::string>{"Command | id", "OPEN | OPEN <selected>", "SAVE | SAVE"}));
  act("Categories", "select", "View");
  EXPECT_EQ(HL_tree_lines("Commands"), (std::vector<std::string>{"Command | id", "ZOOM | ZOOM <selected>"}));
  act("Categories", "select", "My Buttons > My User Commands");
  EXPECT_EQ(HL_tree_lines("Commands"),
            (std::vector<std::string>{"Command | id", "My Tool | " + std::string(mine->name) + " <selected>"}));
  act("Categories", "select", "Standard");
  EXPECT_EQ(HL_tree_lines("Commands"), (std::vector<std::string>{"Command | id", "PRINT | PRINT <selected>"}));
  close();
  // The dialog bars behind the categories go with the dialog.
  EXPECT_EQ(AMX__find_action_list_by_name("AccelDialogBar_Standard"), nullptr);

  // Neither the view pop-up nor the user's buttons without a part or in
  // the dialog builder.
  AMX_push_application("KV_APP_NOPART");
  // The state is cleared again right after the lines are read, so it does not reach later cases.
  smUIsetState(MB_ask_main_menubar(), KVSTATE_IN_UIFORMWRIGHT, true);
  open();
  const std::vector<std::string> lines = HL_tree_lines("Categories");
  smUIsetState(MB_ask_main_menubar(), KVSTATE_IN_UIFORMWRIGHT, false);
  // ends_with also matches "[-] My Buttons", so both forms of the line are counted.
  for (const char *category : {"My Buttons", "View"})
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [category](const std::string &l) { return l.ends_with(category); }),
              0)
        << category;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Standard"), 1) << "the lines are the categories";
}

// What a key press in the capture field shows and allows.
TEST_F(KeyboardDialogTest, KeyCaptureShowsTheKeyIgnoresLoneKeysAndRefusesUnknownCodes) {
  // PRINT owns Ctrl+P globally, and SAVE owns Ctrl+L, which is then locked.
  AMX__add_accelerator(print, "Ctrl+P", AMX_ACCEL_GLOBAL);
  AMX__add_accelerator(save, "Ctrl+L", AMX_ACCEL_GLOBAL);
  AMX__lock_accelerator("Ctrl+L", true);
  open();
  pick("Main > File", "OPEN");
  struct case_s {
    std::string typed;
    std::string field;
    std::string label;
    bool assign;
  };
  // The field keeps the last key it accepted. A key held by another command names its owner and
  // scope, and a locked one cannot be assigned. Back clears the field.
  const std::vector<case_s> cases{
      {"Ctrl+K", "Ctrl+K", " ", true},
      {"Space", "Ctrl+K", " ", true},  // taken and ignored
      {"Ctrl", "Ctrl+K", " ", true},   // a lone modifier is not taken
      {"Escape", "Ctrl+K", " ", true}, // ignored without modifiers
      {"Ctrl+Shift+F5", "Ctrl+Shift+F5", " ", true},
      {"Ctrl+P", "Ctrl+P", "Currently Assigned to:  PRINT (PRINT), Global", true},
      {"Ctrl+L", "Ctrl+L", "Currently Assigned to:  SAVE (SAVE), Global, locked", false},
      {"Back", "", " ", false},
  };
  for (const case_s &c : cases) {
    key(c.typed);
    EXPECT_EQ(widget(KEY_FIELD).value, c.field) << c.typed;
    EXPECT_EQ(widget(ASSIGNED_LABEL).label, c.label) << c.typed;
    EXPECT_EQ(widget(ASSIGN).sensitive, c.assign) << c.typed;
  }
  // Codes no key of the table has are refused and change nothing.
  key("Ctrl+K");
  // Key codes are fed straight to the field's callback; codes outside the key table leave "Ctrl+K"
  // in place.
  auto *desc = const_cast<KVUI_descriptor_s *>(widget(KEY_FIELD).descriptor);
  for (int code : {-1, 84, 1000}) {
    DESC_key_cb(desc, code, AMX_ACCEL_CTRL);
    EXPECT_EQ(widget(KEY_FIELD).value, "Ctrl+K") << code;
  }
}

// Assign in each scope: where the key is used, and whom it runs.
TEST_F(KeyboardDialogTest, AssignGivesTheKeyGloballyOrToTheApplicationOnly) {
  // The callback records OPEN each time it runs, so a press after closing shows whether the key
  // reached it.
  AMX__add_action_callback(open_action, 0, count, nullptr);
  struct case_s {
    const char *scope;
    const char *used_in;
  };
  for (const case_s &c : {case_s{"Global", "Global"}, case_s{"Application Only", "Application Only"}}) {
    open();
    // Reset is off at the start of each round because the previous round removed every key.
    EXPECT_FALSE(widget(RESET).sensitive) << c.scope;
    pick("Main > File", "OPEN");
    HL_queue_choose_item(item(SCOPE_MENU), c.scope);
    HL_run_pending();
    key("Ctrl+Shift+K");
    click(ASSIGN);
    EXPECT_EQ(keys(), (std::vector<std::string>{"Ctrl+Shift+K | " + std::string(c.used_in) +
                                                " {circle_filled_green}"}))
        << c.scope;
    EXPECT_EQ(widget(KEY_FIELD).value, "") << "the dialog is refreshed";
    EXPECT_FALSE(widget(ASSIGN).sensitive);
    EXPECT_TRUE(widget(RESET).sensitive) << "the user has keys of his own now";
    close();
    // The key runs OPEN after the dialog closes, whichever scope it was given in.
    press("Ctrl+Shift+K");
    EXPECT_EQ(ran, std::vector<std::string>{"OPEN"}) << c.scope;
    // Removes this round's key so the next round starts empty.
    AMX__reset_all_accelerators();
  }
}

TEST_F(KeyboardDialogTest, RemovingAMenuFilesGlobalKeySuppressesItAndAUsersApplicationKeyIsJustDeleted) {
  // Ctrl+O is a global key from code; Ctrl+S is the user's own key for the application only.
  AMX__add_accelerator_with_origin(open_action, "Ctrl+O", AMX_ORIGIN_CODE, AMX_ACCEL_GLOBAL);
  AMX__add_accelerator_with_origin(save, "Ctrl+S", AMX_ORIGIN_CUSTOM, AMX_ACCEL_APPLICATION);
  AMX__add_action_callback(open_action, 0, count, nullptr);
  open();
  pick("Main > File", "OPEN");
  EXPECT_EQ(keys(), (std::vector<std::string>{"Ctrl+O | Global {circle_filled_green}"}));
  // Remove stays off until a key row is selected.
  EXPECT_FALSE(widget(REMOVE).sensitive);
  act("Keys", "select", "Ctrl+O");
  ASSERT_TRUE(widget(REMOVE).sensitive);
  click(REMOVE);
  // The suppressing binding takes the command's record of the key.
  EXPECT_TRUE(keys().empty());
  // Removing a global key that came from code files a suppressing binding, so pressing Ctrl+O now
  // runs nothing.
  press("Ctrl+O");
  EXPECT_TRUE(ran.empty()) << "the key launches nothing globally";

  act("Commands", "select", "SAVE");
  EXPECT_EQ(keys(), (std::vector<std::string>{"Ctrl+S | Application Only {circle_filled_green}"}));
  act("Keys", "select", "Ctrl+S");
  click(REMOVE);
  EXPECT_TRUE(keys().empty());
  int scope = -1;
  // The user's own key is just deleted, and no command answers to Ctrl+S any more.
  EXPECT_EQ(AMX__find_action_by_accelerator_text("Ctrl+S", &scope), nullptr) << "nothing is suppressed";
}

TEST_F(KeyboardDialogTest, AGlobalKeyOverriddenInTheApplicationShowsWhatSuppressesIt) {
  AMX__add_accelerator(open_action, "Ctrl+J", AMX_ACCEL_GLOBAL);
  // PRINT takes Ctrl+J in the application, so OPEN's global Ctrl+J is shown with PRINT as what
  // suppresses it.
  AMX__add_accelerator(print, "Ctrl+J", AMX_ACCEL_APPLICATION);
  AMX__add_accelerator(save, "Ctrl+Q", AMX_ACCEL_GLOBAL);
  AMX__lock_accelerator("Ctrl+Q", true);
  open();
  pick("Main > File", "OPEN");
  EXPECT_EQ(keys(), (std::vector<std::string>{"Ctrl+J | Global | PRINT (PRINT) {cancel}"}));
  act("Commands", "select", "SAVE");
  EXPECT_EQ(keys(), (std::vector<std::string>{"Ctrl+Q | Global {lock}"}));
  act("Keys", "select", "Ctrl+Q");
  EXPECT_FALSE(widget(REMOVE).sensitive) << "a locked key in force stays";
}

TEST_F(KeyboardDialogTest, ResetKeyboardRemovesTheUsersKeysOfTheChosenScope) {
  open();
  EXPECT_FALSE(widget(RESET).sensitive) << "a new session has no keys of the user's";
  pick("Main > File", "OPEN");
  // Ctrl+1 is assigned in the scope the menu starts with, then Ctrl+2 in Application Only; the
  // current-application reset then leaves one of the two.
  key("Ctrl+1");
  click(ASSIGN);
  HL_queue_choose_item(item(SCOPE_MENU), "Application Only");
  HL_run_pending();
  key("Ctrl+2");
  click(ASSIGN);
  ASSERT_EQ(keys().size(), 2u);

  struct case_s {
    const char *choice;
    std::size_t left;
  };
  for (const case_s &c : {case_s{"current application only", 1}, case_s{"all applications and globally", 0}}) {
    click(RESET);
    HL_queue_choose_item("Remove all user-defined shortcut keys in:", c.choice);
    HL_queue_press(HL_NAV_OK);
    HL_run_pending();
    EXPECT_EQ(keys().size(), c.left) << c.choice;
  }
  EXPECT_FALSE(widget(RESET).sensitive) << "no keys of the user's are left";

  // A profile that brings keys of the user's makes them resettable.
  temp_dir dir;
  // A profile that gives OPEN the key Ctrl+9, read as custom while the dialog is open, turns Reset
  // back on.
  const std::string file = dir.write(
      "keys.mtx", R"(<VELK_PROFILES><Profile name="APP"><Content mode="edit"><Actions><Action name="OPEN" )"
                  R"(type="button"><Accelerators><Accel name="Ctrl+9"/></Accelerators></Action></Actions>)"
                  R"(</Content></Profile></VELK_PROFILES>)");
  ASSERT_TRUE(AMX__read_profile_xml(nullptr, file.c_str(), AMX_ORIGIN_CUSTOM));
  EXPECT_TRUE(widget(RESET).sensitive);
}

TEST_F(KeyboardDialogTest, TheKeyLineOfAScriptTypesIntoTheCaptureField) {
  open();
  std::string error;
  ASSERT_TRUE(HL_load_script_text("key Ctrl+Shift+F5\n", &error)) << error;
  HL_run_pending();
  EXPECT_EQ(widget(KEY_FIELD).value, "Ctrl+Shift+F5");
  EXPECT_TRUE(widget(ASSIGN).sensitive);
}

} // namespace

namespace {

// A slot of the windowing layer's table changed for one case.
template <typename Fn> class slot_change {
public:
  // Saves the slot's function and puts fn in its place; the destructor puts the saved one back,
  // and copying is deleted so the slot is restored only once.
  slot_change(Fn *slot, Fn fn) : slot_(slot), saved_(*slot) { *slot = fn; }
  ~slot_change() { *slot_ = saved_; }
  slot_change(const slot_change &) = delete;
  slot_change &operator=(const slot_change &) = delete;

private:
  Fn *slot_;
  Fn saved_;
};

using add_item_fn = decltype(AMX_manager_table_s::add_action_item);
// The layer's own add_action_item, saved before the slot is swapped so the replacement can forward
// to it.
add_item_fn layer_add_item = nullptr;
// The layer puts no command into the dialog's hidden bars.
void *refuse_dialog_bar_items(const char *name, void *list, void *action, int index) {
  // Only names starting with "AccelItem" are refused; every other item goes through the layer's
  // own function.
  if (std::string(name).starts_with("AccelItem"))
    return nullptr;
  return layer_add_item(name, list, action, index);
}
TL_tree_list_s *no_tree() { return nullptr; }

// What the windowing layer cannot make for the dialog is, in a checking
// run, an assertion naming the record that is missing; the dialog opens
// and closes without it, and outside checking runs nothing is said.
TEST_F(KeyboardDialogTest, ARecordTheLayerCannotMakeIsAnAssertionInACheckingRun) {
  // The manager table and the tree engine whose slots the cases swap.
  auto *commands = static_cast<AMX_manager_table_s *>(UIP_query_interface(AMX_MANAGER_TABLE));
  auto *trees = static_cast<TL_engine_table_s *>(LDR_load_module(TL_ENGINE_MODULE, TL_ENGINE_ENTRY, TL_ENGINE_CODE));
  ASSERT_NE(commands, nullptr);
  ASSERT_NE(trees, nullptr);
  layer_add_item = commands->add_action_item;
  struct case_s {
    const char *what;
    const char *assertion;
    int times; // in a checking run
    std::vector<std::string> categories;
    std::vector<std::string> commands;
  };
  // The first case takes away tree lists, so no tree shows any lines. The second refuses the
  // dialog's items, so categories show but no commands do. In a checking run, each case logs its
  // assertion three times.
  const case_s cases[] = {
      {"no tree lists", "tree_list != NULL", 3, {}, {}},
      {"no commands in the hidden bars", "item", 3,
       {"Categories", "[-] Main", "  File <selected>", "Standard", "[-] My Buttons", "  My User Commands"},
       {"Command | id"}},
  };
  for (const case_s &c : cases)
    for (int level : {0, 1}) {
      SCOPED_TRACE(std::string(c.what) + ", checking level " + std::to_string(level));
      // Level 0 is a run without checks, where nothing may be logged; level 1 is a checking run.
      ERROR_set_checking_level(level);
      // The log line is counted by the assertion-failed prefix, the failing expression and " (".
      const std::string line = std::string(ERROR_assertion_failed_text) + c.assertion + " (";
      const int before = logged_times(line);
      {
        // Only one slot is really swapped per case; the other slot is set back to its own
        // function.
        const bool no_trees = c.assertion == std::string("tree_list != NULL");
        slot_change tree_slot(&trees->create_tree, no_trees ? &no_tree : trees->create_tree);
        slot_change item_slot(&commands->add_action_item,
                              no_trees ? layer_add_item : &refuse_dialog_bar_items);
        open();
        EXPECT_EQ(HL_tree_lines("Categories"), c.categories);
        EXPECT_EQ(HL_tree_lines("Commands"), c.commands);
        close();
      }
      // The count is taken as a difference, so lines logged by earlier cases do not matter.
      EXPECT_EQ(logged_times(line) - before, level > 0 ? c.times : 0) << log();
      EXPECT_EQ(AMX__find_action_list_by_name("AccelDialogBar_Standard"), nullptr) << "closed whole";
    }
  // Checking goes back to level 0 for later cases.
  ERROR_set_checking_level(0);
}

} // namespace
