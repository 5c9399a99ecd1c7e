// Action words of menu files: registered names, system commands and files
// of each kind, and how their runners treat what comes from outside.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "commonkit/journal.h"
#include "menu_fixture.h"
#include <kvui/sm_ui.h>
#include "kvui/base/test_hooks.h"

namespace {

class ActionsTest : public MenuTest {
protected:
  std::string read_file(const std::filesystem::path &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Reads one menu whose buttons carry the given ACTIONS lines.
  MB_menubar_data_s *menu_with(const std::string &buttons) {
    return create("VERSION 139\nCREATE KV_GATEWAY_MAIN_MENUBAR\nTITLE T\nTOP_MENU\n"
                  "  CASCADE_BUTTON T_MENU\nEND_OF_TOP_MENU\nMENU T_MENU\n" +
                  buttons + "END_OF_MENU\n");
  }
};

// Environment references are expanded before the shell sees the line, each
// value as one quoted word: a value is printed as it is, never split,
// globbed or run.
TEST_F(ActionsTest, ASystemCommandRunsWithEnvironmentValuesAsOneWordEach) {
  const std::filesystem::path planted = dir_ / "planted";
  const std::string value =
      "a  b; touch " + planted.string() + " $(touch " + planted.string() + ") it's *";
  ::setenv("KVUI_TEST_VALUE", value.c_str(), 1);
  const struct {
    const char *command; // the output file follows it
    std::string printed;
  } cases[] = {
      {"printf '%s|' $KVUI_TEST_VALUE", value + "|"},
      {"printf '%s|' ${KVUI_TEST_VALUE}.txt", value + ".txt|"},
      {"printf '%s|' cost$ x", "cost$|x|"}, // a "$" that starts no reference stays
  };
  // The commands write in the test's folder by names relative to it, so
  // that their lines fit a menu file's width wherever that folder is.
  std::filesystem::current_path(dir_);
  std::string buttons;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    buttons += "  BUTTON T_SHELL_" + std::to_string(i) + "\n  ACTIONS \"" + cases[i].command + " > out" +
               std::to_string(i) + "\"\n";
  buttons += "  BUTTON T_UNSET\n  ACTIONS \"echo $KVUI_TEST_UNSET\"\n";
  ::unsetenv("KVUI_TEST_UNSET");
  ASSERT_NE(menu_with(buttons), nullptr);
  ::unsetenv("KVUI_TEST_VALUE");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].command);
    const std::string button = "T_SHELL_" + std::to_string(i);
    EXPECT_TRUE(MB_launch_callback_by_id(id_of(button.c_str())));
    EXPECT_EQ(read_file(dir_ / ("out" + std::to_string(i))), cases[i].printed);
  }
  EXPECT_FALSE(std::filesystem::exists(planted));
  EXPECT_EQ(pre_actions(id_of("T_UNSET")), "<actions not registered>")
      << "a variable that is not set leaves the command unresolved";
  EXPECT_FALSE(logged("touch " + planted.string())) << "values stay out of the log";
}

// Reports name a system command by its text in double quotes.
TEST_F(ActionsTest, ASystemCommandIsNamedByItsTextInDoubleQuotes) {
  ::setenv("KVUI_TEST_VALUE", "secret", 1);
  ASSERT_NE(menu_with("  BUTTON T_SHELL\n  ACTIONS \"echo $KVUI_TEST_VALUE > /dev/null\"\n"), nullptr);
  ::unsetenv("KVUI_TEST_VALUE");
  EXPECT_EQ(pre_actions(id_of("T_SHELL")), "\"echo $KVUI_TEST_VALUE > /dev/null\"");
  EXPECT_EQ(MB_ask_action_kind("Immediate_1"), MB_KIND_SYSTEM_COMMAND);
  const kvui::menus::action_s *action =
      kvui::menus::MB__ask_action_by_index(kvui::menus::MB__find_action_by_name("Immediate_1"));
  ASSERT_NE(action, nullptr);
  std::string display;
  int kind = -1;
  ASSERT_TRUE(kvui::menus::MB__find_action_by_callback(action->callback, action->client_data, &display,
                                                       &kind, nullptr));
  EXPECT_EQ(display, "\"echo $KVUI_TEST_VALUE > /dev/null\"") << "found by its callback, named the same";
  EXPECT_EQ(kind, MB_KIND_SYSTEM_COMMAND);
  EXPECT_FALSE(kvui::menus::MB__find_action_by_callback(action->callback, &display, nullptr, nullptr, nullptr));
  EXPECT_TRUE(MB_launch_callback_by_id(id_of("T_SHELL")));
  EXPECT_TRUE(logged("MB_SYSTEM_COMMAND Running system command: \"echo $KVUI_TEST_VALUE > /dev/null\""));
  EXPECT_FALSE(logged("secret"));
}

// The journalling service's word on a command becomes a required state of
// its own, which the command's item shows as its journal mark; clearing the
// actions takes the states out of the state manager's lists too.
TEST_F(ActionsTest, JournaledCommandsCarryTheJournalStateUntilTheirActionsAreCleared) {
  write("full.dfa", "rules\n");
  write("part.dfa", "rules\n");
  write("none.dfa", "rules\n");
  ASSERT_TRUE(JOURNAL_set_indicator("T_FULL", JOURNAL_FULLY_JOURNALED));
  ASSERT_TRUE(JOURNAL_set_indicator("T_PART", JOURNAL_PARTLY_JOURNALED));
  EXPECT_FALSE(JOURNAL_set_indicator("T_NONE", 3));
  ASSERT_NE(menu_with("  BUTTON T_FULL\n  ACTIONS full.dfa\n"
                      "  BUTTON T_PART\n  ACTIONS part.dfa\n"
                      "  BUTTON T_NONE\n  ACTIONS none.dfa\n"),
            nullptr);
  const struct {
    const char *button;
    bool full, part;
  } cases[] = {{"T_FULL", true, false}, {"T_PART", false, true}, {"T_NONE", false, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.button);
    EXPECT_EQ(MB_ask_button_has_state(id_of(c.button), KVSTATE_JOURNALED), c.full);
    EXPECT_EQ(MB_ask_button_has_state(id_of(c.button), KVSTATE_JOURNALED_PARTIALLY), c.part);
  }
  MB_button_attributes_s *attributes =
      kvui::menus::MB__get_button_obj(id_of("T_FULL")) != nullptr
          ? &kvui::menus::MB__get_button_obj(id_of("T_FULL"))->attributes
          : nullptr;
  ASSERT_NE(attributes, nullptr);
  EXPECT_NE(attributes->flags & MB_FLAG_JOURNAL_STATES, 0u);
  kvui::menus::MB__clear_button_actions(attributes);
  EXPECT_FALSE(MB_ask_button_has_state(id_of("T_FULL"), KVSTATE_JOURNALED));
  EXPECT_EQ(attributes->flags & (MB_FLAG_JOURNAL_STATES | MB_FLAG_QJ_STATES), 0u);
}

TEST_F(ActionsTest, FileWordsResolveByTheirKindOnceAndByAbsolutePath) {
  for (const char *name : {"tool.utd", "tool.dlg", "prog.qlx", "note.vb", "libtools.so"})
    write(name, "not what its name says\n");
  ::setenv("KVUI_TEST_DIR", dir_.c_str(), 1);
  const std::string file = (dir_ / "create.men").string();
  ASSERT_NE(menu_with("  BUTTON T_TOOL\n  ACTIONS tool\n"
                      "  BUTTON T_PROG\n  ACTIONS prog.qlx\n"
                      "  BUTTON T_LIB\n  ACTIONS $KVUI_TEST_DIR/libtools.so\n"
                      "  BUTTON T_LIB_AGAIN\n  ACTIONS libtools.so\n"
                      "  BUTTON T_RULES\n  ACTIONS rules.dfa\n"
                      "  BUTTON T_NOWHERE\n  ACTIONS missing.qlx\n"),
            nullptr);
  ::unsetenv("KVUI_TEST_DIR");
  EXPECT_EQ(MB_ask_action_kind("tool"), MB_KIND_USER_TOOL) << "a user tool before a dialog";
  EXPECT_EQ(MB_ask_action_kind("prog.qlx"), MB_KIND_PROGRAM_FILE);
  EXPECT_EQ(MB_ask_action_kind("libtools.so"), MB_KIND_QJ_PROGRAM);
  EXPECT_EQ(MB_ask_action_kind("rules.dfa"), MB_KIND_QJ_ROUTINE);
  EXPECT_EQ(pre_actions(id_of("T_LIB_AGAIN")), "libtools.so") << "found by its name the second time";
  EXPECT_EQ(pre_actions(id_of("T_NOWHERE")), "<actions not registered>");

  // The library is loaded from the absolute path it was found at, and a
  // file that is no library is refused with the log line.
  EXPECT_TRUE(MB_launch_callback_by_id(id_of("T_LIB")));
  EXPECT_TRUE(logged("User exit library " + (dir_ / "libtools.so").string() + " could not be loaded"));
  (void)file;
}

TEST_F(ActionsTest, NamesThatDoNotFitTheirFieldAreRefused) {
  const std::string long_name(MB_ACTION_NAME_SIZE, 'n');
  const std::string fitting(MB_ACTION_NAME_SIZE - 1, 'f');
  counted_action_s action;
  const MB_action_t actions[] = {{long_name.c_str(), counted, &action, {}},
                                 {fitting.c_str(), counted, &action, {}},
                                 {nullptr, nullptr, nullptr, {}}};
  const int before = MB_ask_num_actions();
  MB_register_user_actions(actions, 2);
  EXPECT_EQ(MB_ask_num_actions(), before + 1);
  EXPECT_EQ(MB_ask_action_kind(long_name.c_str()), -1);
  EXPECT_EQ(MB_ask_action_kind(fitting.c_str()), MB_KIND_QJ_ROUTINE);
  EXPECT_TRUE(logged("An action name longer than 135 characters is refused"));
}

} // namespace
