// Keyboard accelerators: which command a key runs, what each command shows,
// and keys that belong to one application.
#include <kvui/amx_accel.h>
#include <kvui/amx_profiles.h>

#include "command_fixture.h"
#include "headless/headless_files.h"
#include "kvui/customize/accelerators/amx_accel_internal.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace {

// Each test gets two counted button commands, A and B, whose callback records the command's name,
// so press() can tell which command a key reached.
class Keys : public CommandTest {
protected:
  void SetUp() override {
    // The base setup runs first, so A and B are created in the state it prepares.
    CommandTest::SetUp();
    a = counted("A");
    b = counted("B");
  }
  // A plain static function, because the callback is registered as a function pointer; it appends
  // the running command's name to ran.
  static void count(AMX__action_s *action, AMX_button_action_cb_s *, void *) { ran.push_back(action->name); }
  static AMX__action_s *counted(const char *name) {
    AMX__action_s *action = button(name);
    AMX__add_action_callback(action, 0, count, nullptr);
    return action;
  }
  // Answers the accelerator text the headless layer shows for the command; a missing command fails
  // the check but still returns the record's text.
  static std::string shown(const char *name) {
    HL_command_s command;
    EXPECT_TRUE(HL_ask_command(name, &command));
    return command.accelerator;
  }
  // Presses the key and answers the command that ran ("" for none).
  static std::string press(int flags, const char *key) {
    // Cleared first so that a name from an earlier press is never taken for this one; if several
    // commands ran, the last one counts.
    ran.clear();
    HL_press_key(flags, key);
    return ran.empty() ? "" : ran.back();
  }
  // One vector shared by every test of the fixture; only press() empties it.
  static inline std::vector<std::string> ran;
  AMX__action_s *a = nullptr;
  AMX__action_s *b = nullptr;
};

// A key bound in application scope beats the same key bound globally; binding the suppressed-keys
// command in a scope takes the key from that scope's command.
TEST_F(Keys, AnApplicationKeyWinsAndSuppressingEachScopeLetsTheOtherThrough) {
  ASSERT_TRUE(AMX__add_accelerator(a, "Ctrl+K", AMX_ACCEL_GLOBAL));
  ASSERT_TRUE(AMX__add_accelerator(b, "Ctrl+K", AMX_ACCEL_APPLICATION));
  EXPECT_EQ(press(AMX_ACCEL_CTRL, "K"), "B");
  EXPECT_EQ(shown("A"), "") << "overridden in this application";
  EXPECT_EQ(shown("B"), "Ctrl+K");
  AMX__action_s *suppressed = AMX__find_action(AMX_SUPPRESSED_KEYS_ACTION, -1);
  ASSERT_NE(suppressed, nullptr);
  // Replaces B's application binding, so B loses its record and the global A is reached again.
  AMX__bind_accelerator("Ctrl+K", suppressed, AMX_ACCEL_APPLICATION);
  EXPECT_EQ(press(AMX_ACCEL_CTRL, "K"), "A");
  EXPECT_EQ(shown("B"), "") << "its record went with the binding";
  // With both scopes suppressed the key runs nothing.
  AMX__bind_accelerator("Ctrl+K", suppressed, AMX_ACCEL_GLOBAL);
  EXPECT_EQ(press(AMX_ACCEL_CTRL, "K"), "");
}

// Within one scope a second binding moves the key, so the first command keeps no record of it at
// all.
TEST_F(Keys, BindingTakesTheKeyFromTheFirstCommandOfTheScope) {
  AMX__add_accelerator(a, "Alt+Shift+F5", AMX_ACCEL_GLOBAL);
  ASSERT_EQ(shown("A"), "Alt+Shift+F5");
  AMX__add_accelerator(b, "Alt+Shift+F5", AMX_ACCEL_GLOBAL);
  EXPECT_EQ(shown("A"), "");
  EXPECT_TRUE(a->accelerators.empty());
  EXPECT_EQ(press(AMX_ACCEL_ALT | AMX_ACCEL_SHIFT, "F5"), "B");
}

// Hundreds of keys, so that the table grows many times while earlier keys
// are rebound, removed and bound again: every key answers what was last
// bound to it, and a removed key answers nothing.
TEST_F(Keys, EveryKeyKeepsItsCommandWhileTheTableGrows) {
  // Worked trace: at i=3 key F1 moves from K_1 to K_3, and at i=7 it is removed from K_1, so
  // holder[1] stays K_3.
  constexpr int KEYS = 300;
  const auto text = [](int key) { return "Ctrl+F" + std::to_string(key); };
  std::vector<AMX__action_s *> commands;
  std::vector<AMX__action_s *> holder(KEYS, nullptr); // what each key should run
  for (int i = 0; i < KEYS; ++i) {
    AMX__action_s *command = AMX__create_button_action(("K_" + std::to_string(i)).c_str());
    commands.push_back(command);
    ASSERT_TRUE(AMX__add_accelerator(command, text(i).c_str(), AMX_ACCEL_GLOBAL));
    holder[static_cast<std::size_t>(i)] = command;
    // i/3 is below i for every i above zero, so the key rebound is always one bound earlier.
    if (i % 3 == 0 && i > 0) { // an earlier key moves to this command
      ASSERT_TRUE(AMX__add_accelerator(command, text(i / 3).c_str(), AMX_ACCEL_GLOBAL));
      holder[static_cast<std::size_t>(i / 3)] = command;
    }
    if (i % 7 == 0 && i > 0) { // another earlier key leaves its first command
      AMX__action_s *first = commands[static_cast<std::size_t>(i / 7)];
      AMX__remove_accelerator(first, text(i / 7).c_str(), AMX_ACCEL_GLOBAL);
      // The holder is cleared only if the command losing the key still held it.
      if (holder[static_cast<std::size_t>(i / 7)] == first)
        holder[static_cast<std::size_t>(i / 7)] = nullptr;
    }
  }
  // Lookup takes the modifier flags and the bare key name, not the composed text.
  for (int key = 0; key < KEYS; ++key)
    EXPECT_EQ(AMX__ask_action_by_accelerator(AMX_ACCEL_CTRL, ("F" + std::to_string(key)).c_str()),
              holder[static_cast<std::size_t>(key)])
        << "F" << key;
}

// A locked key refuses a new binding, yet a filter that answers false stops even the command that
// holds it.
TEST_F(Keys, ALockedKeyRefusesAndAFilterCanSilenceIt) {
  AMX__add_accelerator(a, "Ctrl+Q", AMX_ACCEL_GLOBAL);
  AMX__lock_accelerator("Ctrl+Q", true);
  EXPECT_FALSE(AMX__add_accelerator(b, "Ctrl+Q", AMX_ACCEL_GLOBAL));
  EXPECT_TRUE(b->accelerators.empty()) << "the refused record is dropped";
  EXPECT_EQ(press(AMX_ACCEL_CTRL, "Q"), "A");
  AMX__set_accelerator_filter("Ctrl+Q", [](int, const char *, int) { return false; });
  EXPECT_EQ(press(AMX_ACCEL_CTRL, "Q"), "");
}

// Modifiers are composed in the order Ctrl, Alt, Shift whatever the flag order, so Shift|Ctrl on K
// gives "Ctrl+Shift+K", and a "+" key gives "Ctrl++".
TEST_F(Keys, TextsAreComposedAndShownWithTranslatedModifiers) {
  struct case_s {
    const char *key;
    int flags;
    const char *text;
  } cases[] = {{"F5", 0, "F5"},
               {"Delete", AMX_ACCEL_CTRL | AMX_ACCEL_ALT, "Ctrl+Alt+Delete"},
               {"K", AMX_ACCEL_SHIFT | AMX_ACCEL_CTRL, "Ctrl+Shift+K"},
               {"+", AMX_ACCEL_CTRL, "Ctrl++"}};
  for (const case_s &c : cases)
    EXPECT_EQ(AMX__compose_accelerator_text(c.key, c.flags), c.text);
  EXPECT_EQ(AMX__accelerator_display_text("Ctrl+Alt+Delete"), "Ctrl+Alt+Delete");
  // A 300-character key name checks that key length is not bounded.
  const std::string long_key(300, 'x');
  AMX__add_accelerator(a, ("Ctrl+" + long_key).c_str(), AMX_ACCEL_GLOBAL);
  EXPECT_EQ(press(AMX_ACCEL_CTRL, long_key.c_str()), "A") << "a key of any length";
}

// Destroying a command must drop its bindings, both from lookup and from key presses.
TEST_F(Keys, ADestroyedCommandLeavesNoKeyBehind) {
  AMX__add_accelerator(a, "Ctrl+A", AMX_ACCEL_GLOBAL);
  AMX__destroy_action(a);
  EXPECT_EQ(AMX__ask_action_by_accelerator(AMX_ACCEL_CTRL, "A"), nullptr);
  EXPECT_EQ(press(AMX_ACCEL_CTRL, "A"), "");
}

// A user's global key is also written to the custom edit repository, and removing it must take it
// out of there too.
TEST_F(Keys, RemovingAUsersGlobalKeyTakesItOutOfTheRepository) {
  ASSERT_TRUE(AMX__add_custom_global_accelerator(a, "Ctrl+G"));
  AMX__content_s *edits = AMX__ask_repository_content(AMX_REPOSITORY_CUSTOM_EDIT);
  ASSERT_EQ(AMX__find_action_info(edits, "A", AMX_ACTION_BUTTON)->accelerators.size(), 1U);
  AMX__remove_accelerator(a, "Ctrl+G", AMX_ACCEL_GLOBAL);
  EXPECT_TRUE(AMX__find_action_info(edits, "A", AMX_ACTION_BUTTON)->accelerators.empty());
  EXPECT_EQ(press(AMX_ACCEL_CTRL, "G"), "");
}

// The person's keys follow the application they were made in.
class ApplicationKeys : public Keys {
protected:
  // Leaves the application on top, if any, through its exit pair, pushes the new one, runs its
  // init pair and then idles, so its keys take effect before the next press.
  static void enter(const char *application) {
    if (AMX_ask_top_application() != nullptr) {
      AMX_suspend_application_ui_exit();
      AMX_resume_application_ui_exit();
    }
    AMX_push_application(application);
    AMX_suspend_application_ui_init();
    AMX_resume_application_ui_init();
    idle();
  }
};

// NOPART is pushed first as the base; the custom application key wins only while MODELING is on
// top, and elsewhere the custom global one runs.
TEST_F(ApplicationKeys, AKeyOfOneApplicationRunsThereAndTheGlobalOneElsewhere) {
  AMX_push_application("NOPART");
  enter("MODELING");
  AMX__add_accelerator_with_origin(b, "Ctrl+Shift+F5", AMX_ORIGIN_CUSTOM, AMX_ACCEL_GLOBAL);
  AMX__add_accelerator_with_origin(a, "Ctrl+Shift+F5", AMX_ORIGIN_CUSTOM, AMX_ACCEL_APPLICATION);
  const int ctrl_shift = AMX_ACCEL_CTRL | AMX_ACCEL_SHIFT;
  EXPECT_EQ(press(ctrl_shift, "F5"), "A");
  enter("DRAFTING");
  EXPECT_EQ(press(ctrl_shift, "F5"), "B");
  EXPECT_EQ(shown("B"), "Ctrl+Shift+F5");
  enter("MODELING");
  EXPECT_EQ(press(ctrl_shift, "F5"), "A");
  EXPECT_EQ(shown("B"), "") << "overridden again in modelling";
}

// A key that program code gave in application scope belongs to that application and leaves with
// it.
TEST_F(ApplicationKeys, AKeyProgramCodeGaveForOneApplicationLeavesWithIt) {
  AMX_push_application("NOPART");
  enter("MODELING");
  AMX__add_accelerator(a, "F9", AMX_ACCEL_APPLICATION);
  EXPECT_EQ(press(0, "F9"), "A");
  enter("DRAFTING");
  EXPECT_EQ(press(0, "F9"), "");
}

} // namespace

namespace {

// The report lists A once per binding: the first line starts with the menu path built from titles
// without their ampersands, and the second is indented, naming the scope only.
TEST_F(Keys, TheReportListsEachKeyInForceUnderTheMenuPath) {
  AMX_push_application("MODELING");
  AMX__action_list_s *menubar = AMX__create_menubar();
  AMX__action_s *file = AMX__create_cascade_action("FILE");
  AMX__set_action_title(file, "&File");
  AMX__action_list_s *menu = AMX__create_popup_menu("FILE");
  AMX__set_action_list_title(menu, "&File");
  AMX__set_cascade_list(file, menu);
  AMX__add_action_item("FILE", menubar, file, -1);
  AMX__add_action_item("A", menu, a, -1);
  AMX__add_accelerator(a, "Ctrl+O", AMX_ACCEL_GLOBAL);
  AMX__add_accelerator(a, "Ctrl+P", AMX_ACCEL_APPLICATION);
  AMX__report_accelerators();
  const std::vector<std::string> lines = HL_ask_listing().lines;
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0].substr(0, 6), "File-A");
  EXPECT_NE(lines[0].find("Ctrl+O"), std::string::npos);
  EXPECT_NE(lines[0].find("Global"), std::string::npos);
  EXPECT_EQ(lines[1].substr(0, 2), "  ") << "the path and the name only on the command's first line";
  EXPECT_NE(lines[1].find("Application Only"), std::string::npos);
}

} // namespace
