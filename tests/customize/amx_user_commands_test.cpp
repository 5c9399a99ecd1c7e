// User commands as the user meets them: a button that runs a journal, a
// user function, a system command, a user tool, a macro or a Quiln program;
// their definition read from a profile file; and the "Button Action"
// dialog in which the user sets what a button runs.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "macro_files.h"
#include "macro_header.h"
#include "journal/jam.h"
#include "command_fixture.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_files.h"
#include "kvui/base/test_hooks.h"
#include "quiln/quiln.h"
#include "temp_dir.h"
#include <kvui/amx_profiles.h>
#include <kvui/amx_usrcmd.h>
#include <kvui/dlg.h>
#include <kvui/macro.h>
#include <kvui/mt_boxes.h>
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"
#include "kvui/customize/user_commands/amx_user_commands_internal.h"

namespace fs = std::filesystem;

namespace {

// Filled by note_journal and run_quiln in the order runs happen. It is cleared in SetUp and before
// each case, so a test compares the whole list to prove exactly one run.
std::vector<std::string> g_ran; // "journal <path>", "quiln <path>"

// The journals here call it; it notes the journal that runs.
bool note_journal(void *, int, const char *const *, std::string *) {
  // The journal that is executing at the moment of the call gives the path the replay expanded to.
  // A null answer is noted as an empty path.
  const char *journal = JAM_ask_executing_journal();
  g_ran.push_back(std::string("journal ") + (journal != nullptr ? journal : ""));
  return true;
}

// Registered under the name "program"; it runs nothing and only notes the file spec it was given.
int run_quiln(int, const char *file_spec, int *) {
  g_ran.push_back(std::string("quiln ") + file_spec);
  return 0;
}

// Reads the whole file as bytes; a file that cannot be opened reads as an empty string.
std::string file_text(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class UserCommandTest : public CommandTest {
protected:
  // The base session comes first. The dialog manager, the top dialog and the UI-up flag then give
  // the boxes and dialogs these tests inspect a place to appear. The handlers are registered under
  // the names the written journal and Quiln files call.
  void SetUp() override {
    CommandTest::SetUp();
    g_ran.clear();
    HL_set_quit_ends_session(false);
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
    MT__set_ui_up(true);
    JAM_register_function("note_journal", note_journal, nullptr);
    QUILN_register_program("program", run_quiln);
    ::setenv("UC_DIR", dir_.path().c_str(), 1);
  }
  // Undoes SetUp's registrations and stops any macro playback a test left running, before the base
  // fixture tears down.
  void TearDown() override {
    JAM_register_function("note_journal", nullptr, nullptr);
    QUILN_register_program("program", nullptr);
    MACRO_abort_playback();
    CommandTest::TearDown();
  }

  // The boxes that came up, by title.
  static std::vector<std::string> box_titles() {
    std::vector<std::string> titles;
    for (const HL_box_state_s &box : HL_ask_shown_boxes())
      titles.push_back(box.title);
    return titles;
  }
  // Joins the lines of every shown box in the order they came up, so a case with one box compares
  // its lines exactly.
  static std::vector<std::string> box_lines() {
    std::vector<std::string> lines;
    for (const HL_box_state_s &box : HL_ask_shown_boxes())
      lines.insert(lines.end(), box.lines.begin(), box.lines.end());
    return lines;
  }
  // Runs a command that may bring up a box, which the user answers.
  static void run_answering(int kind, const std::string &command) {
    // The answer is queued before the command runs, and HL_run_pending then delivers it to a box
    // the command brings up.
    HL_queue_answer("OK");
    AMX__run_user_command(kind, command.c_str());
    HL_run_pending();
  }

  // Exported as UC_DIR in SetUp; command texts reach it through $UC_DIR or ${UC_DIR}.
  temp_dir dir_;
};

TEST_F(UserCommandTest, EachKindRunsWithThePathItsTextExpandsTo) {
  const std::string d = dir_.path().string();
  // The journal's second line calls note_journal, so a replay adds one "journal <path>" entry.
  dir_.write("replayed.vb", "main\nnote_journal\n");
  dir_.write("program.qlx", "program\n");
  dir_.write("play.macro", macro_header() + "! a macro\nMENU, 0, FILE_NEW ! KV_GATEWAY_MAIN_MENUBAR\n");
  // Carries a library's name but holds text, so loading is attempted and fails.
  dir_.write("notalibrary.dll", "not a library\n");
  struct case_s {
    int kind;
    const char *text;
    std::function<void()> check;
  };
  // Both variable forms expand to the directory: "${UC_DIR}/program.qlx" is noted as d +
  // "/program.qlx".
  const case_s cases[] = {
      {AMX_USRCMD_KIND_JOURNAL, "$UC_DIR/replayed.vb",
       [&] { EXPECT_EQ(g_ran, std::vector<std::string>{"journal " + d + "/replayed.vb"}); }},
      {AMX_USRCMD_KIND_QUILN, "${UC_DIR}/program.qlx",
       [&] { EXPECT_EQ(g_ran, std::vector<std::string>{"quiln " + d + "/program.qlx"}); }},
      {AMX_USRCMD_KIND_MACRO, "$UC_DIR/play.macro", [&] { EXPECT_TRUE(MACRO_isPlayback()); }},
      {AMX_USRCMD_KIND_USER_TOOL, "$UC_DIR/missing.utd",
       [&] {
         // A missing user tool file brings up one Error box. Its lines are a heading, the expanded
         // path, a blank line and the reason.
         EXPECT_EQ(box_titles(), std::vector<std::string>{"Error"});
         EXPECT_EQ(box_lines(), (std::vector<std::string>{"File Error", d + "/missing.utd", "", "File does not exist"}));
       }},
      // A library runs only from a regular file at an absolute path: a
      // relative name is looked for in the site's directory of user
      // functions (none here), never through the working directory.
      {AMX_USRCMD_KIND_USER_FUNCTION, "library.dll",
       [&] {
         // No loading is logged at all, so the relative name never reached the loader.
         EXPECT_FALSE(logged("Loading user exit library"));
         EXPECT_EQ(box_lines(), (std::vector<std::string>{"User Function program file error", "library.dll", "",
                                                         "File does not exist"}));
       }},
      {AMX_USRCMD_KIND_USER_FUNCTION, "$UC_DIR/none.dll",
       [&] {
         // The expanded path names a missing file, which is refused before loading with the same
         // four-line box the relative name gets.
         EXPECT_FALSE(logged("Loading user exit library " + d + "/none.dll"));
         EXPECT_EQ(box_lines(), (std::vector<std::string>{"User Function program file error", d + "/none.dll",
                                                         "", "File does not exist"}));
       }},
      {AMX_USRCMD_KIND_USER_FUNCTION, "$UC_DIR/notalibrary.dll",
       [&] {
         // A file that exists is handed to the loader, which logs both the attempt and the
         // failure.
         EXPECT_TRUE(logged("Loading user exit library " + d + "/notalibrary.dll for qjusr"));
         EXPECT_TRUE(logged("User exit library " + d + "/notalibrary.dll could not be loaded"));
       }},
  };
  // Each case starts with no runs and no boxes. Playback is aborted after it so the macro case's
  // playback cannot reach the next case.
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.text);
    g_ran.clear();
    HL_reset_boxes();
    run_answering(c.kind, c.text);
    c.check();
    // Every case, even one whose file is missing, logs the kind's label with the text as written,
    // before expansion.
    EXPECT_TRUE(logged(std::string("USER_COMMAND Running ") + AMX__user_command_kind_label(c.kind) + ": " +
                       c.text));
    MACRO_abort_playback();
  }
}

// The command line runs as the user wrote it: a value of the environment
// is one word of data, whatever it holds.
TEST_F(UserCommandTest, ASystemCommandRunsAsWrittenWithEnvironmentValuesAsData) {
  // The name holds a space and a semicolon. The output lands in this one file only if the value
  // stays a single word; read as shell text, it would split and run a touch.
  const fs::path target = dir_.path() / "out file; touch planted";
  ::setenv("UC_OUT", target.c_str(), 1);
  AMX__run_user_command(AMX_USRCMD_KIND_SYSTEM_COMMAND, "echo ran > $UC_OUT");
  // "ran\n" in the file shows the redirection went to the whole name.
  EXPECT_EQ(file_text(target), "ran\n");
  EXPECT_FALSE(fs::exists(dir_.path() / "planted")) << "the value was read as shell syntax";
  // Checked in both the temporary and the working directory, since a split command would touch
  // "planted" relative to wherever the shell starts.
  EXPECT_FALSE(fs::exists("planted"));
  EXPECT_TRUE(logged("MB_SYSTEM_COMMAND Running system command: echo ran > $UC_OUT\n"))
      << "the log names the command as written";
}

TEST_F(UserCommandTest, APathThatCannotBeExpandedOrIsTooLongRunsNothingAndSaysSo) {
  // The name alone is AMX_USRCMD_PATH_MAX characters, so with the directory before it the expanded
  // path is longer than that.
  const std::string long_name(AMX_USRCMD_PATH_MAX, 'x');
  const std::string long_path = dir_.path().string() + "/" + long_name + ".vb";
  struct case_s {
    int kind;
    std::string text;
    std::string line;
  };
  // An expansion failure is reported with the unexpanded text, and a length failure with the
  // expanded one. For a system command the whole command line is measured and shown, e.g. "touch
  // <dir>/xxx…".
  const case_s cases[] = {
      {AMX_USRCMD_KIND_JOURNAL, "$UC_NOT_SET/replayed.vb", "File path ($UC_NOT_SET/replayed.vb) cannot be expanded"},
      {AMX_USRCMD_KIND_JOURNAL, "$UC_DIR/" + long_name + ".vb", "File path (" + long_path + ") is too long\n"},
      {AMX_USRCMD_KIND_SYSTEM_COMMAND, "touch $UC_DIR/" + long_name,
       "File path (touch " + dir_.path().string() + "/" + long_name + ") is too long\n"},
      {AMX_USRCMD_KIND_SYSTEM_COMMAND, "touch $UC_DIR/made${UC_NOT_SET}", "cannot be expanded"},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.text);
    AMX__run_user_command(c.kind, c.text.c_str());
    EXPECT_TRUE(logged(c.line));
    EXPECT_TRUE(logged("USER_COMMAND " + std::string(AMX__user_command_kind_label(c.kind)) + " (" + c.text +
                       ") is not run\n"));
  }
  EXPECT_TRUE(g_ran.empty());
  // Nothing in the directory shows that neither touch ran.
  EXPECT_TRUE(fs::is_empty(dir_.path())) << "no system command ran";
  EXPECT_FALSE(logged("USER_COMMAND Running"));

  // No text, or a kind that runs nothing.
  AMX__run_user_command(AMX_USRCMD_KIND_JOURNAL, nullptr);
  AMX__run_user_command(AMX_USRCMD_KIND_JOURNAL, "");
  AMX__run_user_command(AMX_USRCMD_KIND_NONE, "$UC_DIR/replayed.vb");
  AMX__run_user_command(AMX_USRCMD_KIND_COUNT, "$UC_DIR/replayed.vb");
  EXPECT_TRUE(g_ran.empty());
  EXPECT_FALSE(logged("USER_COMMAND Running"));
}

TEST_F(UserCommandTest, AMacroIsNotPlayedBackWhileOneIsRecorded) {
  dir_.write("play.macro", "MENU, 0, FILE_NEW ! KV_GATEWAY_MAIN_MENUBAR\n");
  macro_files macros;
  // Recording starts before the command runs. The answered box explains the refusal, and nothing
  // plays back.
  ASSERT_TRUE(macros.record());
  run_answering(AMX_USRCMD_KIND_MACRO, "$UC_DIR/play.macro");
  EXPECT_FALSE(MACRO_isPlayback());
  EXPECT_EQ(box_lines(), (std::vector<std::string>{"This toolbar button plays back a macro.",
                                                   "Playback of a macro is not supported during macro record."}));
}

// Each row gives an optional command and kind; null means that part is absent. Traced: "" with 7
// takes neither and answers false; "ls" with -2 keeps the command, drops the kind, and answers
// true; neither part given answers false. The answer is true when at least one part is taken.
TEST_F(UserCommandTest, ADefinitionReadFromAFileSetsWhatItGivesAndMarksIt) {
  struct case_s {
    const char *command;
    const int *kind;
    bool answer;
    int expected_kind;
    const char *expected_command; // null: none
    std::uint32_t marks;
  };
  // 7 and -2 lie outside the kinds the definition accepts, as the rows using them show.
  const int macro = AMX_USRCMD_KIND_MACRO, none = AMX_USRCMD_KIND_NONE, seven = 7, below = -2;
  const case_s cases[] = {
      {"play.macro", &macro, true, macro, "play.macro", AMX_USRCMD_CHANGED_KIND | AMX_USRCMD_CHANGED_COMMAND},
      {nullptr, &none, true, none, nullptr, AMX_USRCMD_CHANGED_KIND},
      {"", &seven, false, -1, nullptr, 0},
      {"ls", &below, true, -1, "ls", AMX_USRCMD_CHANGED_COMMAND},
      {nullptr, nullptr, false, -1, nullptr, 0},
  };
  for (const case_s &c : cases) {
    // Each row gets fresh content, so marks from an earlier row cannot carry over. The content is
    // freed at the end of the row.
    AMX__content_s *content = AMX__new_content(AMX_CONTENT_EDIT, AMX_ORIGIN_CUSTOM, false);
    AMX__action_info_s *info = AMX__new_action_info(content, "USRCMD_1", AMX_ACTION_USRCMD);
    EXPECT_EQ(AMX__define_user_command(info, c.command, c.kind), c.answer);
    // The usrcmd exists even when nothing was taken, keeping kind -1, no command and no marks.
    ASSERT_TRUE(info->usrcmd.has_value());
    EXPECT_EQ(info->usrcmd->kind, c.expected_kind);
    EXPECT_EQ(info->usrcmd->command.has_value(), c.expected_command != nullptr);
    if (c.expected_command != nullptr && info->usrcmd->command) {
      EXPECT_EQ(*info->usrcmd->command, c.expected_command);
    }
    EXPECT_EQ(info->usrcmd->marks, c.marks);
    // The info's params-changed mark follows the answer exactly.
    EXPECT_EQ((info->marks & AMX_ACTION_CHANGED_PARAMS) != 0, c.answer);

    // Only a user command's info takes a definition.
    AMX__action_info_s *button = AMX__new_action_info(content, "BUTTON", AMX_ACTION_BUTTON);
    // A button's info refuses even a full definition and gets neither a usrcmd nor any mark.
    EXPECT_FALSE(AMX__define_user_command(button, "ls", &macro));
    EXPECT_FALSE(button->usrcmd.has_value());
    EXPECT_EQ(button->marks, 0u);
    AMX__free_content(content);
  }
}

TEST_F(UserCommandTest, PressingAUserCommandsButtonRunsIt) {
  dir_.write("replayed.vb", "main\nnote_journal\n");
  AMX__action_list_s *bar = AMX__create_toolbar("MyBar");
  AMX__action_s *command = AMX__create_my_usrcmd("USRCMD_1", AMX_ORIGIN_CUSTOM);
  ASSERT_NE(command, nullptr);
  AMX__set_usrcmd_kind(command, AMX_USRCMD_KIND_JOURNAL);
  AMX__set_usrcmd_command(command, "$UC_DIR/replayed.vb");
  AMX__add_action_item("USRCMD_1", bar, command, -1);
  // Pressing the button replays the journal at its expanded path, giving the same note a direct
  // run gives.
  EXPECT_TRUE(HL_activate_command("USRCMD_1"));
  EXPECT_EQ(g_ran, std::vector<std::string>{"journal " + dir_.path().string() + "/replayed.vb"});
}

// ---- The "Button Action" dialog ----

// Toolkit items of the dialog, in the order they are built.
constexpr int TEXT_ITEM = 3;

class ButtonActionTest : public UserCommandTest {
protected:
  // A bar showing a user command of the origin with a kind and a text.
  AMX__action_item_s *command_item(int origin, int kind, const char *text) {
    AMX__action_list_s *bar = AMX__create_toolbar("MyBar");
    // A custom origin makes the command with AMX__create_my_usrcmd. Any other origin uses
    // AMX__create_usrcmd_action, which takes no origin.
    AMX__action_s *action = origin == AMX_ORIGIN_CUSTOM ? AMX__create_my_usrcmd("USRCMD_1", origin)
                                                        : AMX__create_usrcmd_action("USRCMD_1");
    EXPECT_NE(action, nullptr);
    AMX__set_usrcmd_kind(action, kind);
    AMX__set_usrcmd_command(action, text);
    return AMX__add_action_item("USRCMD_1", bar, action, -1);
  }
  static AMX__usrcmd_params_s &params(AMX__action_item_s *item) {
    // Valid only for the user-command actions command_item makes, whose params are user-command
    // params.
    return *static_cast<AMX__usrcmd_params_s *>(item->action->params);
  }
  // What the dialog on top shows: the kind's option and the text.
  static std::pair<std::string, std::string> shown() {
    HL_dialog_view_s view;
    EXPECT_TRUE(HL_ask_dialog_view(HL_dialog_on_top(), &view));
    EXPECT_EQ(view.title, "Button Action");
    std::string option, text;
    // The "Type" item's value is the kind's option label, and the string item is the text, e.g.
    // "User Tools" and "tools/a.utd".
    for (const HL_dialog_item_s &item : view.items) {
      if (item.label == "Type")
        option = item.value;
      else if (item.type == KVUI_STRING)
        text = item.value;
    }
    return {option, text};
  }
  // Queues the user's steps, then runs pending work so the dialog consumes them in the order they
  // were queued.
  static void user(const std::function<void()> &queue) {
    queue();
    HL_run_pending();
  }
  // The edit the custom-edit repository holds for USRCMD_1, or null when none was recorded.
  static AMX__action_info_s *recorded_edit() {
    return AMX__find_action_info(AMX__ask_repository_content(AMX_REPOSITORY_CUSTOM_EDIT), "USRCMD_1",
                                 AMX_ACTION_USRCMD);
  }
};

TEST_F(ButtonActionTest, TheDialogShowsTheCommandAsItStandsAndOkUnchangedChangesNothing) {
  for (const int origin : {AMX_ORIGIN_CUSTOM, AMX_ORIGIN_CODE}) {
    SCOPED_TRACE(origin);
    // Each origin starts a new session and dialog manager, so the second bar and command never
    // meet the first ones.
    kvui_test_reset_session();
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
    AMX__action_item_s *item = command_item(origin, AMX_USRCMD_KIND_USER_TOOL, "tools/a.utd");
    AMX__edit_user_command(item);
    EXPECT_EQ(shown(), (std::pair<std::string, std::string>{"User Tools", "tools/a.utd"}));
    user([] { HL_queue_press(HL_NAV_OK); });
    EXPECT_EQ(HL_dialog_on_top(), DLG_NULL_DIALOG) << "OK closes the dialog";
    EXPECT_EQ(params(item).kind, AMX_USRCMD_KIND_USER_TOOL);
    EXPECT_STREQ(params(item).command, "tools/a.utd");
    // Nothing is marked on the params or the action, and nothing is recorded in the repository.
    EXPECT_EQ(params(item).changed, 0u);
    EXPECT_EQ(item->action->changed & AMX_ACTION_CHANGED_PARAMS, 0u);
    EXPECT_EQ(recorded_edit(), nullptr);
  }

  // A command that has no kind yet keeps none when the option shown is left.
  kvui_test_reset_session();
  DLG_manager_init(10, 20, 400, 600);
  AMX__action_item_s *item = command_item(AMX_ORIGIN_CUSTOM, AMX_USRCMD_KIND_NONE, "ls");
  AMX__edit_user_command(item);
  // With no kind, the dialog shows the first option, "Journal File". OK without touching it still
  // keeps NONE rather than taking the option shown.
  EXPECT_EQ(shown().first, "Journal File");
  user([] { HL_queue_press(HL_NAV_OK); });
  EXPECT_EQ(params(item).kind, AMX_USRCMD_KIND_NONE);
}

TEST_F(ButtonActionTest, OkMakesTheUsersChangesOnACustomCommandAndRecordsThemForAnotherOne) {
  for (const int origin : {AMX_ORIGIN_CUSTOM, AMX_ORIGIN_CODE}) {
    SCOPED_TRACE(origin);
    kvui_test_reset_session();
    DLG_manager_init(10, 20, 400, 600);
    AMX__action_item_s *item = command_item(origin, AMX_USRCMD_KIND_USER_TOOL, "tools/a.utd");
    AMX__edit_user_command(item);
    user([] {
      HL_queue_choose_item("Type", "Macros");
      // The text item is addressed by its build order, as "#3".
      HL_queue_set_item("#" + std::to_string(TEXT_ITEM), "$HOME/b.macro");
      HL_queue_press(HL_NAV_OK);
    });
    EXPECT_EQ(params(item).kind, AMX_USRCMD_KIND_MACRO);
    EXPECT_STREQ(params(item).command, "$HOME/b.macro");
    AMX__action_info_s *recorded = recorded_edit();
    // Both origins end with the new kind and text on the item. A custom command marks its own
    // params; a command from code leaves its params unmarked, and the repository's recorded edit
    // holds the kind, the text and both marks.
    if (origin == AMX_ORIGIN_CUSTOM) {
      EXPECT_EQ(params(item).changed, AMX_USRCMD_CHANGED_KIND | AMX_USRCMD_CHANGED_COMMAND);
      EXPECT_NE(item->action->changed & AMX_ACTION_CHANGED_PARAMS, 0u);
      EXPECT_EQ(recorded, nullptr);
    } else {
      EXPECT_EQ(params(item).changed, 0u) << "the repository keeps the change";
      ASSERT_NE(recorded, nullptr);
      ASSERT_TRUE(recorded->usrcmd.has_value());
      EXPECT_EQ(recorded->usrcmd->kind, AMX_USRCMD_KIND_MACRO);
      EXPECT_EQ(recorded->usrcmd->command, std::optional<std::string>("$HOME/b.macro"));
      EXPECT_EQ(recorded->usrcmd->marks, AMX_USRCMD_CHANGED_KIND | AMX_USRCMD_CHANGED_COMMAND);
    }
  }

  // An emptied text leaves the command alone; Cancel changes nothing.
  kvui_test_reset_session();
  DLG_manager_init(10, 20, 400, 600);
  AMX__action_item_s *item = command_item(AMX_ORIGIN_CUSTOM, AMX_USRCMD_KIND_USER_TOOL, "tools/a.utd");
  AMX__edit_user_command(item);
  user([] {
    HL_queue_set_item("#" + std::to_string(TEXT_ITEM), "");
    HL_queue_press(HL_NAV_OK);
  });
  EXPECT_STREQ(params(item).command, "tools/a.utd");
  AMX__edit_user_command(item);
  user([] {
    // Cancel after choosing Quiln keeps the kind. The marks are still 0, since the earlier OK with
    // an emptied text marked nothing either.
    HL_queue_choose_item("Type", "Quiln");
    HL_queue_press(HL_NAV_CANCEL);
  });
  EXPECT_EQ(params(item).kind, AMX_USRCMD_KIND_USER_TOOL);
  EXPECT_EQ(params(item).changed, 0u);
}

TEST_F(ButtonActionTest, AnItemThatGoesWhileTheDialogIsOpenIsNotWrittenThrough) {
  AMX__action_item_s *item = command_item(AMX_ORIGIN_CUSTOM, AMX_USRCMD_KIND_USER_TOOL, "tools/a.utd");
  AMX__action_s *action = item->action;
  AMX__edit_user_command(item);
  // The item goes while its dialog is open. The later OK closes the dialog without writing to the
  // action's params.
  AMX__remove_action_item(item);
  user([] {
    HL_queue_set_item("#" + std::to_string(TEXT_ITEM), "other.utd");
    HL_queue_press(HL_NAV_OK);
  });
  // The action outlives its item, so its params are read through the kept action rather than
  // through params(item).
  auto *kept = static_cast<AMX__usrcmd_params_s *>(action->params);
  EXPECT_STREQ(kept->command, "tools/a.utd");
  EXPECT_EQ(HL_dialog_on_top(), DLG_NULL_DIALOG);

  // Its whole bar going is the same.
  AMX__action_list_s *bar = AMX__create_toolbar("OtherBar");
  item = AMX__add_action_item("USRCMD_1", bar, action, -1);
  AMX__edit_user_command(item);
  // Destroying the whole bar removes the new item too, with the same result.
  AMX__destroy_action_list(bar);
  user([] {
    HL_queue_set_item("#" + std::to_string(TEXT_ITEM), "other.utd");
    HL_queue_press(HL_NAV_OK);
  });
  EXPECT_STREQ(kept->command, "tools/a.utd");
}

TEST_F(ButtonActionTest, AnItemMadeWhereTheRemovedOneStoodIsNotWrittenThrough) {
  AMX__action_item_s *item = command_item(AMX_ORIGIN_CUSTOM, AMX_USRCMD_KIND_USER_TOOL, "tools/a.utd");
  AMX__action_s *action = item->action;
  AMX__action_list_s *bar = item->parent;
  AMX__edit_user_command(item);
  // The removed item's storage is reused at once, so the new item has the very address the dialog
  // was opened on. The dialog still must not write to it.
  AMX__reuse_record_places_at_once_for_tests(true);
  AMX__remove_action_item(item);
  AMX__action_item_s *again = AMX__add_action_item("USRCMD_1", bar, action, -1);
  // Switched back off so the tests that follow get the normal reuse.
  AMX__reuse_record_places_at_once_for_tests(false);
  ASSERT_EQ(again, item) << "the place is reused at once";
  user([] {
    HL_queue_set_item("#" + std::to_string(TEXT_ITEM), "other.utd");
    HL_queue_press(HL_NAV_OK);
  });
  EXPECT_STREQ(params(again).command, "tools/a.utd");
  EXPECT_EQ(params(again).changed, 0u);
  EXPECT_EQ(HL_dialog_on_top(), DLG_NULL_DIALOG);
}

TEST_F(ButtonActionTest, BrowseOffersTheKindsFiltersFromTheCurrentOneAndTheChosenFileReplacesTheText) {
  const fs::path macro = dir_.write("b.macro", "MENU, 0, FILE_NEW ! KV_GATEWAY_MAIN_MENUBAR\n");
  AMX__action_item_s *item = command_item(AMX_ORIGIN_CUSTOM, AMX_USRCMD_KIND_MACRO, "a.macro");
  AMX__edit_user_command(item);
  user([&] {
    // Browse opens one file box, and the typed name is accepted as the chosen file.
    HL_queue_click_item("Browse...");
    HL_queue_type_name(macro.string());
    HL_queue_accept();
  });
  const std::vector<HL_file_box_state_s> boxes = HL_ask_shown_file_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Open Action File");
  EXPECT_EQ(boxes[0].cue, "Choose Action File to open");
  EXPECT_EQ(boxes[0].filters.size(), 8u);
  // The current filter's index equals the command's kind value, here the macro kind.
  EXPECT_EQ(boxes[0].current_filter, AMX_USRCMD_KIND_MACRO);
  // The chosen path replaces the text shown in the dialog but reaches the params only after OK.
  EXPECT_EQ(shown().second, macro.string());
  user([] { HL_queue_press(HL_NAV_OK); });
  EXPECT_STREQ(params(item).command, macro.c_str());
}

} // namespace
