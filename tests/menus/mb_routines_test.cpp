// Actions whose engines live outside the menubar layer: dialogs and their
// callback tables, knowledge files, user-function libraries (and the Exit
// button inside a task environment), programs of the application's
// language; and the buttons code makes: legacy and invisible buttons.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "headless/headless_boxes.h"
#include "kvui/menus/menus_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "menu_fixture.h"
#include "journal/jam.h"
#include "commonkit/journal.h"
#include "quiln/quiln.h"
#include <kvui/app.h>
#include <kvui/mb_edits.h>
#include <kvui/mt.h>
#include <kvui/mt_init.h>
#include <kvui/sm_ui.h>
#include "kvui/base/test_hooks.h"

namespace {

// Records what the stub routines received; SetUp resets it for every test.
struct seen_s {
  std::string dialog;              // the record the dialog routine got
  std::vector<std::string> table;  // its callback names
  // The data field of the dialog record passed to dialog_routine.
  long data = 0;
  // Returned by dialog_routine. A nonzero answer makes the button's actions end with status Error.
  int dialog_answer = 0;
  std::string knowledge;
  // Returned by knowledge_routine. The tests show that 1 lets the button's actions go on, while 0
  // ends them with a logged termination.
  int knowledge_answer = 1;
  std::string program;
  std::string legacy;
};
// A global, because the registered routines are plain functions with no user data.
seen_s g_seen;

int dialog_routine(QJ_MB_formwright_actions_s *record) {
  g_seen.dialog = record->name;
  g_seen.data = record->data;
  g_seen.table.clear();
  // Copies callback names up to and including the entry named MB_FORMWRIGHT_NULL_OBJECT. An entry
  // placed after that sentinel, like "past_the_end", is never read.
  for (const QJ_MB_formwright_callback_s *c = record->callbacks; c != nullptr; ++c) {
    g_seen.table.emplace_back(c->name);
    if (g_seen.table.back() == MB_FORMWRIGHT_NULL_OBJECT)
      break;
  }
  return g_seen.dialog_answer;
}

int knowledge_routine(const char *name) {
  g_seen.knowledge = name;
  return g_seen.knowledge_answer;
}

// Registered for "known" in the program test; it records the file spec it was given and returns 0.
int program(int, const char *file_spec, int *) {
  g_seen.program = file_spec;
  return 0;
}

// Encodes the id, the client data, the toggle state and whether an activation description was
// passed, for example "<id>:data:1:none".
void legacy_function(int id, void *client_data, MB_callback_info_t *info) {
  g_seen.legacy = std::to_string(id) + ":" + static_cast<const char *>(client_data) + ":" +
                  std::to_string(info->toggle_state) + (info->activated == nullptr ? ":none" : "");
}

// The id hide_tool last ran for; 0 means it has not run since the last reset.
int g_hide_tool_for = 0;
MB_cb_status_t hide_tool(int id, void *, MB_callback_info_t *) {
  g_hide_tool_for = id;
  return MB_CB_CONTINUE;
}

// Registers a standard button owned by the main menubar only. The owner test shows such a button
// is valid there and on no other menubar.
void register_button(int id, const char *name, char type, MB_button_cb_t callback = nullptr) {
  MB_standard_buttons_t record{};
  record.button_id = id;
  record.type = type;
  record.name = name;
  record.owning_menubars = 1;
  record.callback = callback;
  MB_register_standard_button(&record);
}

class RoutinesTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    // Clearing g_seen and the two variables means a test sees only values set by its own runs. The
    // copied test library writes the button's name into these variables.
    g_seen = seen_s{};
    ::unsetenv("KVUI_TEST_QJUSR");
    ::unsetenv("KVUI_TEST_QJSTA");
  }
  // One menu whose buttons carry the given statements; files named by the
  // actions are looked for beside the menu file.
  MB_menubar_data_s *menu_with(const std::string &buttons) {
    // The `buttons` text must end with a newline, since "END_OF_MENU" is appended directly after
    // it.
    return create("VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE T\nTOP_MENU\n"
                  "  CASCADE_BUTTON T_MENU\nEND_OF_TOP_MENU\nMENU T_MENU\n" +
                  buttons + "END_OF_MENU\n");
  }
  // Launches by the button's id and returns whatever MB_launch_callback_by_id reports.
  bool choose(const char *name) { return MB_launch_callback_by_id(id_of(name)); }
  // Places a copy of the test library in the menu file's directory under the given name, where the
  // actions look for it.
  std::string copy_library(const std::string &name) {
    const std::filesystem::path target = dir_ / name;
    std::filesystem::copy_file(KVUI_TEST_MENU_LIBRARY, target);
    return target.string();
  }
  // Returns an empty string when the variable is unset.
  static std::string env(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr ? value : "";
  }
};

TEST_F(RoutinesTest, DialogActionsAreRegisteredOnceAndTakeTheirTableLater) {
  // The sentinel entry ends the table; "past_the_end" sits after it to show that nothing beyond
  // the sentinel is taken.
  const QJ_MB_formwright_callback_s table[] = {{"ok_cb", nullptr, nullptr, 0},
                                               {MB_FORMWRIGHT_NULL_OBJECT, nullptr, nullptr, 0},
                                               {"past_the_end", nullptr, nullptr, 0}};
  // This table ends with a null name instead of the sentinel, so registering it is rejected.
  const QJ_MB_formwright_callback_s unterminated[] = {{"ok_cb", nullptr, nullptr, 0},
                                                      {nullptr, nullptr, nullptr, 0}};
  // Each case gives a record, the expected return value, the name it is looked up under, and the
  // expected kind, where -1 means not registered. The directory and the ".dlg" extension are
  // stripped from the registered name, while "notes.txt" is refused. Once a name is registered,
  // its table and its top flag can still be supplied once, but a later change is rejected and its
  // kind stays as it was.
  const struct {
    QJ_MB_formwright_actions_s record;
    int result;
    const char *name;
    int kind;
  } cases[] = {
      {{"/dialogs/panel.dlg", 0, nullptr, 0}, 0, "panel", MB_KIND_FORMWRIGHT},
      {{"top_panel", 0, nullptr, 1}, 0, "top_panel", MB_KIND_FORMWRIGHT_TOP},
      {{"notes.txt", 0, table, 0}, MB_ERROR_INVALID_FORMWRIGHT_NAME, "notes", -1},
      {{"other", 0, unterminated, 0}, MB_ERROR_INVALID_FORMWRIGHT_NAME, "other", -1},
      // A registered dialog without a table takes one, once.
      {{"panel.dlg", 42, table, 0}, 0, "panel", MB_KIND_FORMWRIGHT},
      {{"panel.dlg", 43, table, 0}, MB_ERROR_INVALID_FORMWRIGHT_NAME, "panel", MB_KIND_FORMWRIGHT},
      {{"top_panel", 0, nullptr, 0}, MB_ERROR_INVALID_FORMWRIGHT_NAME, "top_panel",
       MB_KIND_FORMWRIGHT_TOP},
  };
  for (const auto &c : cases) {
    // Registration takes an array ended by a record with a null name.
    const QJ_MB_formwright_actions_s records[] = {c.record, {nullptr, 0, nullptr, 0}};
    EXPECT_EQ(MB_register_formwright_actions(records), c.result) << c.record.name;
    EXPECT_EQ(MB_ask_action_kind(c.name), c.kind) << c.record.name;
  }

  // The dialog routine gets the record with the copied table and data.
  MB_register_formwright_action(dialog_routine);
  ASSERT_NE(menu_with("  BUTTON T_PANEL\n  ACTIONS panel\n"), nullptr);
  EXPECT_TRUE(choose("T_PANEL"));
  // The routine receives the record that supplied the table, so the name is "panel.dlg" with data
  // 42 rather than 43.
  EXPECT_EQ(g_seen.dialog, "panel.dlg");
  EXPECT_EQ(g_seen.data, 42);
  EXPECT_EQ(g_seen.table, (std::vector<std::string>{"ok_cb", MB_FORMWRIGHT_NULL_OBJECT}));
  // A nonzero answer from the dialog routine ends the action with a logged Error.
  g_seen.dialog_answer = 1;
  EXPECT_TRUE(choose("T_PANEL"));
  EXPECT_TRUE(logged("terminated when action, panel, returned status Error"));
}

// The file panel.dlg exists beside the menu file, so the action is registered as a dialog under
// "panel" and the button gets MB_FLAG_FORMWRIGHT.
TEST_F(RoutinesTest, ADialogFileBringsItsLibraryAndRunsUnderItsButton) {
  write("panel.dlg", "a dialog\n");
  copy_library("panel.so");
  ASSERT_NE(menu_with("  BUTTON T_PANEL\n  ACTIONS panel.dlg\n"), nullptr);
  EXPECT_EQ(MB_ask_action_kind("panel"), MB_KIND_FORMWRIGHT);
  const MB_button_attributes_s *a = MB_ask_button_attributes(MB_ask_main_menubar(), id_of("T_PANEL"));
  EXPECT_NE(a->flags & MB_FLAG_FORMWRIGHT, 0u);

  // Without a dialog routine the user is told; the dialog's library has
  // been asked for its callbacks first, with the button's name.
  MT__set_ui_up(true);
  // Answers the "Menu Button Definition Error" box raised when no dialog routine is registered.
  HL_queue_answer("OK");
  EXPECT_TRUE(choose("T_PANEL"));
  EXPECT_EQ(env("KVUI_TEST_QJSTA"), "T_PANEL");
  const auto boxes = HL_ask_shown_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Menu Button Definition Error");
  EXPECT_EQ(boxes[0].lines.front(), "Formwright action has no dialog callbacks");

  MB_register_formwright_action(dialog_routine);
  EXPECT_TRUE(choose("T_PANEL"));
  // Once the routine is registered, it receives the file's absolute path, not the name written in
  // the menu file.
  EXPECT_EQ(g_seen.dialog, (dir_ / "panel.dlg").string()) << "found by its absolute path";
}

TEST_F(RoutinesTest, ATopDialogRunsAfterTheApplicationButtonsCommand) {
  write("setup.dlg", "a dialog\n");
  MB_register_formwright_action(dialog_routine);
  // TOP_DIALOG turns the dialog into a post-action named without its extension, of the top-dialog
  // kind.
  ASSERT_NE(menu_with("  APPLICATION_BUTTON T_APP\n  LABEL App\n  TOP_DIALOG setup.dlg\n"), nullptr);
  int index = 0;
  const char *name = nullptr;
  const MB_button_attributes_s *a = MB_ask_button_attributes(MB_ask_main_menubar(), id_of("T_APP"));
  // Index 0 asks for the button's first post-action.
  ASSERT_TRUE(MB_ask_post_action_name(a, &index, &name));
  EXPECT_STREQ(name, "setup");
  EXPECT_EQ(MB_ask_action_kind("setup"), MB_KIND_FORMWRIGHT_TOP);
  EXPECT_NE(a->flags & MB_FLAG_FORMWRIGHT_TOP, 0u);
}

TEST_F(RoutinesTest, KnowledgeFilesRunThroughTheRegisteredRoutine) {
  // No rules.dfa file is written; the knowledge routine receives the name "rules", without its
  // extension.
  ASSERT_NE(menu_with("  BUTTON T_RULES\n  ACTIONS rules.dfa\n"), nullptr);
  EXPECT_TRUE(choose("T_RULES"));
  EXPECT_TRUE(logged("terminated when action, rules.dfa, returned status Error")) << "no routine";
  MB_register_kf(knowledge_routine);
  EXPECT_TRUE(choose("T_RULES"));
  EXPECT_EQ(g_seen.knowledge, "rules");
  // Only the earlier run without a routine logged a termination; an answer of 1 adds no log line.
  EXPECT_EQ(logged_times("terminated when action, rules.dfa"), 1);
  g_seen.knowledge_answer = 0;
  EXPECT_TRUE(choose("T_RULES"));
  EXPECT_EQ(logged_times("terminated when action, rules.dfa"), 2);
}

TEST_F(RoutinesTest, LibrariesRunTheirEntryWithTheButtonsNameButExitNotInsideATask) {
  // 1106 is registered as T_EXIT. Inside a task environment its library entry is not run, while
  // T_LIB's is.
  register_button(1106, "T_EXIT", MB_TYPE_BUTTON);
  copy_library("libtools.so");
  ASSERT_NE(menu_with("  BUTTON T_LIB\n  ACTIONS libtools.so\n"
                      "  BUTTON T_EXIT\n  ACTIONS libtools.so\n"),
            nullptr);
  EXPECT_TRUE(choose("T_LIB"));
  EXPECT_EQ(env("KVUI_TEST_QJUSR"), "T_LIB");
  // The log names the library by its absolute path beside the menu file.
  EXPECT_TRUE(logged("Loading user exit library " + (dir_ / "libtools.so").string()));

  MT_enter_task_environment();
  EXPECT_TRUE(choose("T_EXIT"));
  EXPECT_EQ(env("KVUI_TEST_QJUSR"), "T_LIB") << "the task decides on leaving";
  MT_exit_task_environment();
  EXPECT_TRUE(choose("T_EXIT"));
  EXPECT_EQ(env("KVUI_TEST_QJUSR"), "T_EXIT");
}

TEST_F(RoutinesTest, ProgramsRunThroughTheInterpreterAndFailuresAreShown) {
  write("known.qlx", "program\n");
  write("unknown.qlx", "program\n");
  // Only "known" is registered with the interpreter, so unknown.qlx fails to load.
  QUILN_register_program("known", program);
  ASSERT_NE(menu_with("  BUTTON T_KNOWN\n  ACTIONS known.qlx\n"
                      "  BUTTON T_UNKNOWN\n  ACTIONS unknown.qlx\n"),
            nullptr);
  MT__set_ui_up(true);
  EXPECT_TRUE(choose("T_KNOWN"));
  EXPECT_EQ(g_seen.program, (dir_ / "known.qlx").string());
  // Answers the "Quiln error" box raised for the unregistered program.
  HL_queue_answer("OK");
  EXPECT_TRUE(choose("T_UNKNOWN"));
  const auto boxes = HL_ask_shown_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Quiln error");
  EXPECT_EQ(boxes[0].lines, std::vector<std::string>{"Failed to load program."});
  EXPECT_TRUE(logged("terminated when action, unknown.qlx, returned status Error"));
}

int g_routines_journal_calls = 0;
// Counts calls from the journal player, which reports success.
bool routines_journal_call(void *, int, const char *const *, std::string *) {
  ++g_routines_journal_calls;
  return true;
}
bool routines_journal_failure(void *, int, const char *const *, std::string *why) {
  *why = "it stops";
  return false;
}

// A ".vb" action replays its journal: one that runs to its end continues
// the button's actions; one that cannot be read, or stops on an error,
// ends them.
TEST_F(RoutinesTest, JournalsReplayThroughTheJournalPlayer) {
  g_routines_journal_calls = 0;
  write("known.vb", "main\nroutines_call\n");
  // The upper-case ".VB" extension is still replayed as a journal.
  write("broken.VB", "main\nroutines_failure\n");
  JAM_register_function("routines_call", routines_journal_call, nullptr);
  JAM_register_function("routines_failure", routines_journal_failure, nullptr);
  ASSERT_NE(menu_with("  BUTTON T_KNOWN\n  ACTIONS known.vb\n"
                      "  BUTTON T_BROKEN\n  ACTIONS broken.VB\n"),
            nullptr);
  EXPECT_TRUE(choose("T_KNOWN"));
  EXPECT_EQ(g_routines_journal_calls, 1);
  EXPECT_FALSE(logged("terminated when action, known.vb"));
  EXPECT_TRUE(choose("T_BROKEN"));
  EXPECT_TRUE(logged("terminated when action, broken.VB, returned status Error"));
  EXPECT_TRUE(logged("Journal line 2: routines_failure: it stops"));
}

TEST_F(RoutinesTest, UserToolsNeedTheirCommandButtonAndHidingNeedsAnAvailableButton) {
  const std::string tool = write("tool.utd", "a tool\n");
  // Registers special actions such as HIDE_USER_TOOL.
  MB_register_special_actions();
  ASSERT_NE(menu_with("  BUTTON T_TOOL\n  ACTIONS tool.utd\n"
                      "  BUTTON T_HIDE\n  ACTIONS HIDE_USER_TOOL\n"),
            nullptr);
  MT__set_ui_up(true);
  // Before button 14337 is registered, the tool action returns a Warning.
  EXPECT_TRUE(choose("T_TOOL"));
  EXPECT_TRUE(logged("terminated when action, tool.utd, returned status Warning"))
      << "the user-tool button is not registered";
  register_button(14337, "T_USER_TOOLS", MB_TYPE_BUTTON);
  // Removing the file after registration makes the next run show the file error box checked below.
  std::filesystem::remove(tool);
  HL_queue_answer("OK");
  EXPECT_TRUE(choose("T_TOOL"));
  const auto boxes = HL_ask_shown_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].lines,
            (std::vector<std::string>{"File Error", (dir_ / "tool.utd").string(), "", "File does not exist"}));

  // 14338 runs hide_tool, which is given the id of the button that asked for the hiding.
  register_button(14338, "T_HIDE_TOOLS", MB_TYPE_BUTTON, hide_tool);
  EXPECT_EQ(MB_run_as_special_action(id_of("T_HIDE")), MB_CB_WARNING) << "T_HIDE names no command";
  EXPECT_TRUE(choose("T_HIDE"));
  EXPECT_EQ(g_hide_tool_for, id_of("T_HIDE"));
  g_hide_tool_for = 0;
  // An unavailable button hides nothing, even while it stays sensitive.
  MB_set_availability(MB_ask_main_menubar(), id_of("T_HIDE"), false);
  MB_set_sensitivity(MB_ask_main_menubar(), id_of("T_HIDE"), true);
  EXPECT_TRUE(choose("T_HIDE"));
  EXPECT_EQ(g_hide_tool_for, 0) << "an unavailable button hides nothing";
}

TEST_F(RoutinesTest, LegacyButtonsRunTheirFunctionAndAreMadeOnce) {
  MB_menubar_data_s *menubar = create(MAIN_FILE);
  ASSERT_NE(menubar, nullptr);
  static char data[] = "data";
  // The toggle starts off, so launching it later flips its state to 1.
  MB_button_instance_s *instance = MB_create_legacy_button(menubar, 0, MB_TYPE_TOGGLE, "T_OLD", "Old",
                                                           false, legacy_function, data);
  ASSERT_NE(instance, nullptr);
  // A second request with the same name returns the first instance rather than making another.
  EXPECT_EQ(MB_create_legacy_button(menubar, 0, MB_TYPE_TOGGLE, "T_OLD", "Old", false,
                                    legacy_function, data),
            instance);
  // Appends the legacy button after the T_FILE instance so that it is part of the menubar.
  MB_append_button_instance(MB__find_button_instance(menubar, id_of("T_FILE"), 0, false), instance);
  // The legacy function is wrapped as a numbered pre-action of the legacy kind.
  EXPECT_EQ(pre_actions(id_of("T_OLD")), "LegacyAction_1");
  EXPECT_EQ(MB_ask_action_kind("LegacyAction_1"), MB_KIND_LEGACY);
  EXPECT_TRUE(choose("T_OLD"));
  EXPECT_EQ(g_seen.legacy, std::to_string(id_of("T_OLD")) + ":data:1:none") << "flipped on, no description";
}

TEST_F(RoutinesTest, InvisibleButtonsFollowButton1025AndAreMadeOncePerApplication) {
  // 1025 is the anchor after which an invisible button is inserted.
  register_button(1025, "T_ANCHOR", MB_TYPE_BUTTON);
  MB_menubar_data_s *menubar = menu_with("  BUTTON T_ANCHOR\n  LABEL Anchor\n  ACTIONS STANDARD\n"
                                         "  BUTTON T_LAST\n  LABEL Last\n  ACTIONS t_action\n");
  ASSERT_NE(menubar, nullptr);
  EXPECT_TRUE(MB_create_invisible_button(menubar, "T_INVISIBLE", "Pop", "inv.bmp"));
  // The invisible button sits right after the anchor and before the next item.
  EXPECT_EQ(tree(menubar), "T_MENU[Anchor Invisible Last]");
  EXPECT_TRUE(MB_ask_button_attributes(menubar, id_of("T_INVISIBLE"))->hidden) << "no item shows it";
  const int id = id_of("T_INVISIBLE");
  EXPECT_TRUE(MB__is_button_invisible(id));
  EXPECT_FALSE(MB__is_button_invisible(id_of("T_LAST")));
  bool sensitive = false;
  EXPECT_EQ(MB_ask_sensitivity(menubar, id, &sensitive), MB_RESULT_OK);
  EXPECT_TRUE(sensitive);
  // The same name cannot be created twice.
  EXPECT_FALSE(MB_create_invisible_button(menubar, "T_INVISIBLE", nullptr, nullptr)) << "once";

  // A menubar without the anchor refuses and keeps no half-made button.
  MB_menubar_data_s *popup = create("VERSION 139\nCREATE KV_GATEWAY_VIEW_POPUP\nTITLE View\nTOP_MENU\n"
                                    "  BUTTON T_POP\n  ACTIONS t_action\nEND_OF_TOP_MENU\n",
                                    MB_VIEW_POPUP);
  ASSERT_NE(popup, nullptr);
  // The popup has no anchor, so creation fails and the name gets no id (0).
  EXPECT_FALSE(MB_create_invisible_button(popup, "T_NOWHERE", nullptr, nullptr));
  EXPECT_EQ(id_of("T_NOWHERE"), 0);
}

// The loader of an application's menus keeps its edit data while the menus
// are created; an invisible button made meanwhile shows up in the list it
// recalls afterwards, so that configuring the application shows it.
TEST_F(RoutinesTest, InvisibleButtonsAreRecordedForTheApplicationWhoseMenusAreBeingCreated) {
  register_button(1025, "T_ANCHOR", MB_TYPE_BUTTON);
  MB_menubar_data_s *menubar = menu_with("  BUTTON T_ANCHOR\n  LABEL Anchor\n  ACTIONS STANDARD\n");
  ASSERT_NE(menubar, nullptr);
  MB_menubar_edit_s file;
  MB_init_menubar_edit_data(&file);
  // A strdup'd name, which MB_free_menubar_edit_data is expected to release just after the store.
  file.file_name = strdup("app.men");
  file.menubar_id = MB_MAIN_MENUBAR;
  // Stores a copy for application 42, so the caller's record can be freed right away.
  MB_store_app_id_for_creation(42, &file);
  MB_free_menubar_edit_data(&file);

  // Creating an invisible button while 42 is stored adds one show edit, in the was-hidden state,
  // to 42's list.
  ASSERT_TRUE(MB_create_invisible_button(menubar, "T_HIDDEN_ONE", nullptr, nullptr));
  EXPECT_EQ(MB_recall_app_id_for_creation(41), nullptr);
  MB_menubar_edit_s *kept = MB_recall_app_id_for_creation(42);
  ASSERT_NE(kept, nullptr);
  EXPECT_STREQ(kept->file_name, "app.men") << "a copy that outlives the caller's record";
  EXPECT_EQ(kept->menubar_id, MB_MAIN_MENUBAR);
  ASSERT_EQ(kept->edits.count, 1);
  EXPECT_EQ(kept->edits.records[0].operation, MB_EDIT_SHOW);
  EXPECT_EQ(kept->edits.records[0].state, MB_EDIT_WAS_HIDDEN);
  EXPECT_EQ(kept->edits.records[0].instance->attributes->button_id, id_of("T_HIDDEN_ONE"));

  // The next application starts with an empty list.
  MB_store_app_id_for_creation(43, nullptr);
  EXPECT_EQ(MB_recall_app_id_for_creation(42), nullptr);
  ASSERT_NE(MB_recall_app_id_for_creation(43), nullptr);
  EXPECT_EQ(MB_recall_app_id_for_creation(43)->edits.count, 0);
}

TEST_F(RoutinesTest, FreeingAMenubarDropsTheCreationRecordsOfItsButtons) {
  register_button(1025, "T_ANCHOR", MB_TYPE_BUTTON);
  MB_menubar_data_s *menubar = menu_with("  BUTTON T_ANCHOR\n  LABEL Anchor\n  ACTIONS STANDARD\n");
  ASSERT_NE(menubar, nullptr);
  MB_store_app_id_for_creation(42, nullptr);
  ASSERT_TRUE(MB_create_invisible_button(menubar, "T_GONE", nullptr, nullptr));
  ASSERT_EQ(MB_recall_app_id_for_creation(42)->edits.count, 1);
  // Unregistering the menubar removes the edits that point at its buttons.
  MB_unregister_menubar(menubar);
  EXPECT_EQ(MB_recall_app_id_for_creation(42)->edits.count, 0) << "no record points into the freed menubar";
}

std::vector<std::string> g_post_load;
// Records each run as "<tag>@<application>".
template <int Tag> void post_load(int application) {
  g_post_load.push_back(std::to_string(Tag) + "@" + std::to_string(application));
}

// Each callback runs once, the first time menus load for its application;
// those registered for no application run for any but the base
// application without a part.
TEST_F(RoutinesTest, PostLoadCallbacksRunOnceForTheirApplication) {
  g_post_load.clear();
  // The second argument is the application; 0 stands for none. The null callback registered for 5
  // adds no run to case 5.
  MB_register_post_load_callback(post_load<1>, 80);
  MB_register_post_load_callback(post_load<2>, 5);
  MB_register_post_load_callback(post_load<3>, 0);
  MB_register_post_load_callback(nullptr, 5);
  const struct {
    int application;
    std::vector<std::string> runs;
  } cases[] = {
      {80, {"1@80"}},
      {80, {}},
      {5, {"2@5", "3@5"}},
      {5, {}},
      {6, {}},
  };
  for (const auto &c : cases) {
    g_post_load.clear();
    MB_dispatch_post_load_cbs(c.application);
    EXPECT_EQ(g_post_load, c.runs) << "dispatch for " << c.application;
  }
}

MB_cb_status_t host_change(int, void *, MB_callback_info_t *) { return MB_CB_CONTINUE; }

// An application button runs the host's change-application callback with
// the application's id and, having no states of its own, requires the
// states registered with it.
TEST_F(RoutinesTest, ApplicationButtonsRunTheRegisteredChangeAndRequireItsStates) {
  // A zero-ended list of states that application buttons require.
  static const int change_states[] = {KVSTATE_IN_DRAWING_APP, 0};
  MB_register_change_application(host_change, change_states);
  // The APPLICATION_BUTTON line also registers an application under the button's name.
  ASSERT_NE(menu_with("  APPLICATION_BUTTON T_APP\n  LABEL App\n  LIBRARIES libtapp.so\n"), nullptr);
  APP_application_data_s application{};
  ASSERT_TRUE(APP_ask_application_by_name("T_APP", &application)) << "registered by its button";
  const MB_button_attributes_s *a = MB_ask_button_attributes(MB_ask_main_menubar(), id_of("T_APP"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->callback, host_change);
  // The button's client data is the application id, stored as a pointer-sized integer.
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(a->client_data), application.id);
  EXPECT_TRUE(MB_ask_button_has_std_action(a));
  int state = 0;
  // Exactly one state is present: index 1 and a negative index both yield nothing.
  EXPECT_TRUE(MB_ask_next_state(0, a, &state));
  EXPECT_EQ(state, KVSTATE_IN_DRAWING_APP);
  EXPECT_FALSE(MB_ask_next_state(1, a, &state));
  EXPECT_FALSE(MB_ask_next_state(-1, a, &state));
}

TEST_F(RoutinesTest, AButtonMayAppearOnTheMenubarsItsRegistrationOwns) {
  register_button(1300, "T_MAIN_ONLY", MB_TYPE_BUTTON); // owned by the main menubar
  const struct {
    int id;
    int menubar;
    bool valid;
  } cases[] = {
      {1300, MB_MAIN_MENUBAR, true},  {1300, MB_VIEW_POPUP, false},
      {1300, MB_APPLICATION_POPUP, false}, {1301, MB_VIEW_POPUP, true}, // not registered
      {1300, MB_OTHER_MENUBAR, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(MB_is_valid_button_owner(c.id, c.menubar), c.valid) << c.id << " on " << c.menubar;
}

TEST_F(RoutinesTest, AButtonIsCurrentlyDefinedWhenTheCurrentApplicationHasItsInstance) {
  ASSERT_NE(menu_with("  BUTTON T_HERE\n  ACTIONS t_action\n"), nullptr);
  bool sensitive = false;
  bool shown = false;
  // A name with no button has no instance in the current application.
  EXPECT_FALSE(MB_is_button_currently_defined(id_of("T_NOWHERE"), &sensitive, &shown));
  EXPECT_TRUE(MB_is_button_currently_defined(id_of("T_HERE"), &sensitive, &shown));
  // Null output pointers are accepted when the button is not defined.
  EXPECT_FALSE(MB_is_button_currently_defined(id_of("T_HERE") + 1, nullptr, nullptr));
  MB_button_instance_s *instance = MB__find_button_instance(nullptr, id_of("T_HERE"), 0, false);
  // The instance exists, but it has no widget while the menubar is not shown.
  EXPECT_FALSE(MB_ask_instance_widget_exists(instance)) << "the menubar is not on the screen";
  EXPECT_FALSE(MB_ask_instance_widget_exists(nullptr));
}

std::string g_copy_trace;
// Appends "S" each time a copy still carries the standard callback.
MB_cb_status_t copy_standard(int, void *, MB_callback_info_t *) {
  g_copy_trace += "S";
  return MB_CB_CONTINUE;
}

// A copy of a button runs what the button runs and requires what it
// requires: a standard button's callback (or none, where the file's
// actions replaced it), the same pre- and post-actions, and the required
// states merged again from every family the button took them from; an
// application button changes to its application.
TEST_F(RoutinesTest, ACopyOfAButtonRunsItsCommandsAndRequiresItsStates) {
  static const int standard_states[] = {KVSTATE_NO_PART, 0};
  static const int qj_states[] = {KVSTATE_IN_USER_FUNCTION, 0};
  static const int tool_states[] = {KVSTATE_UNDO_OFF, 0};
  static const int change_states[] = {KVSTATE_IN_DRAWING_APP, 0};
  // The expected states below show that the knowledge-file action requires these states.
  MB_register_qj_states(qj_states);
  // The user-tool action requires these states.
  MB_register_user_tool_states(tool_states);
  MB_register_change_application(host_change, change_states);
  for (const auto &[id, name] : {std::pair{1401, "T_STD_KEPT"}, std::pair{1402, "T_STD_REPLACED"}}) {
    MB_standard_buttons_t record{};
    record.button_id = id;
    record.type = MB_TYPE_BUTTON;
    record.name = name;
    record.owning_menubars = 1;
    record.required_states = standard_states;
    record.callback = copy_standard;
    MB_register_standard_button(&record);
  }
  write("rules.dfa", "rules\n");
  write("tool.utd", "a tool\n");
  // Marking T_STD_KEPT as fully journaled adds KVSTATE_JOURNALED to its required states.
  ASSERT_TRUE(JOURNAL_set_indicator("T_STD_KEPT", JOURNAL_FULLY_JOURNALED));
  // With STANDARD first, rules.dfa becomes a post-action and the standard callback stays. Without
  // STANDARD, rules.dfa becomes a pre-action and the callback and states of the standard record
  // are dropped.
  ASSERT_NE(menu_with("  BUTTON T_STD_KEPT\n  ACTIONS STANDARD rules.dfa\n"
                      "  BUTTON T_STD_REPLACED\n  ACTIONS rules.dfa\n"
                      "  BUTTON T_USER\n  ACTIONS tool.utd rules.dfa\n"
                      "  APPLICATION_BUTTON T_APP\n  LABEL App\n  LIBRARIES libtapp.so\n"),
            nullptr);
  APP_application_data_s application{};
  ASSERT_TRUE(APP_ask_application_by_name("T_APP", &application));
  const struct {
    const char *button;
    const char *runs; // the standard callback's trace
    std::intptr_t client_data;
    std::vector<std::string> pre, post;
    std::vector<int> states; // in any order
  } cases[] = {
      {"T_STD_KEPT", "S", 0, {}, {"rules.dfa"},
       {KVSTATE_NO_PART, KVSTATE_IN_USER_FUNCTION, KVSTATE_JOURNALED}},
      {"T_STD_REPLACED", "", 0, {"rules.dfa"}, {}, {KVSTATE_IN_USER_FUNCTION}},
      {"T_USER", "", 0, {"tool.utd", "rules.dfa"}, {}, {KVSTATE_UNDO_OFF, KVSTATE_IN_USER_FUNCTION}},
      {"T_APP", "", application.id, {}, {}, {KVSTATE_IN_DRAWING_APP}},
  };
  const auto names = [](const std::vector<int> &actions) {
    std::vector<std::string> out;
    for (const int action : actions)
      out.emplace_back(kvui::menus::display_name(action));
    return out;
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.button);
    // The source is the registered button object found by id.
    const kvui::menus::button_obj_s *source = kvui::menus::MB__get_button_obj(id_of(c.button));
    ASSERT_NE(source, nullptr);
    kvui::menus::button_obj_s copy;
    // The copy is filled into fresh initial attributes so that no value is left over from another
    // button.
    copy.attributes = kvui::menus::initial_attributes();
    kvui::menus::MB__copy_button_attributes(*source, copy);
    const MB_button_attributes_s &a = copy.attributes;
    EXPECT_EQ(a.button_id, source->id);
    EXPECT_STREQ(a.action_name, c.button);
    EXPECT_EQ(a.type, source->attributes.type);
    EXPECT_EQ(a.standard, source->attributes.standard);
    EXPECT_EQ(a.flags, source->attributes.flags);
    EXPECT_EQ(names(copy.data.pre_actions), c.pre);
    EXPECT_EQ(names(copy.data.post_actions), c.post);
    g_copy_trace.clear();
    // The application button is not called; only its callback and client data are compared.
    if (std::strcmp(c.button, "T_APP") == 0) {
      EXPECT_EQ(a.callback, host_change);
      EXPECT_EQ(reinterpret_cast<std::intptr_t>(a.client_data), c.client_data);
    } else if (a.callback != nullptr) {
      a.callback(a.button_id, a.client_data, nullptr);
    }
    EXPECT_EQ(g_copy_trace, c.runs);
    std::vector<int> states;
    // Collects states by index until MB_ask_next_state reports no more.
    for (int i = 0, state = 0; MB_ask_next_state(i, &a, &state); ++i)
      states.push_back(state);
    EXPECT_THAT(states, ::testing::UnorderedElementsAreArray(c.states));
    // The copy owns a separate state list, so changing one leaves the other unchanged.
    EXPECT_NE(a.sensitivity_states, source->attributes.sensitivity_states) << "a list of its own";
  }
}

} // namespace
