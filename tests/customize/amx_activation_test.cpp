// The user clicks a command: its activate callback runs with the call data
// of its kind, or nothing happens when the command may not run.
#include "command_fixture.h"

#include "headless/headless.h"
#include "kvui/customize/actions/amx_actions_internal.h"

namespace {

// Holds what the latest callback saw. path_count starts at -1, so a test can tell a command that
// never ran from a call whose path was empty.
struct seen_s {
  int calls = 0;
  int reason = 0;
  std::uint32_t toggle_state = 0;
  int path_count = -1;
  AMX__action_s *action = nullptr;
};

// Every command made by command() gets this callback. It counts the calls and overwrites the other
// fields, so a test checks only the most recent call.
void record(AMX__action_s *action, AMX_button_action_cb_s *call_data, void *data) {
  auto *seen = static_cast<seen_s *>(data);
  ++seen->calls;
  seen->reason = call_data->reason;
  seen->toggle_state = call_data->toggle_state;
  seen->path_count = call_data->path_count;
  seen->action = action;
}

// Raises an error from inside a callback, so a test can check that launching the callback reports
// the error instead of letting it leave HL_activate_command.
void fail(AMX__action_s *, AMX_button_action_cb_s *, void *) { ERROR_raise(1485018); }

class Activation : public CommandTest {
protected:
  // Creates a button, or a toggle when asked, with record attached to seen. It then places the
  // command on the shared toolbar, so later checks can reach it by name or by its index on
  // "Standard".
  AMX__action_s *command(const char *name, bool toggle = false) {
    AMX__action_s *action = toggle ? AMX__create_toggle_action(name) : AMX__create_button_action(name);
    AMX__add_action_callback(action, 0, record, &seen);
    place(action);
    return action;
  }
  // The toolbar is made on first use, so every command of one test lands on the same list. Index
  // -1 appends, which puts items in creation order: the fifth command made is items[4].
  void place(AMX__action_s *action) {
    if (toolbar == nullptr)
      toolbar = AMX__create_toolbar("Standard");
    AMX__add_action_item(action->name, toolbar, action, -1);
  }
  // Filled by record for every command made through command(); it starts at zero calls for each
  // test.
  seen_s seen;
  AMX__action_list_s *toolbar = nullptr;
};

TEST_F(Activation, AClickRunsTheButtonsCallback) {
  AMX__action_s *open = command("Open");
  // true means a command of that name exists. An unknown name gives false, as checked below, and
  // runs no callback.
  EXPECT_TRUE(HL_activate_command("Open"));
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.action, open);
  EXPECT_EQ(seen.reason, AMX_REASON_ACTIVATE);
  EXPECT_EQ(seen.toggle_state, 0U);
  EXPECT_EQ(seen.path_count, 0);
  EXPECT_FALSE(HL_activate_command("Nothing"));
}

// A toggle's state is flipped before its callback runs. So the first click reports state 1 with a
// toggle reason, and the second click reports 0. The model and the widget state shown by
// HL_ask_command agree.
TEST_F(Activation, AToggleFlipsBeforeItsCallbackSeesIt) {
  AMX__action_s *grid = command("Grid", true);
  HL_activate_command("Grid");
  EXPECT_EQ(seen.reason, AMX_REASON_TOGGLE_CHANGED);
  EXPECT_EQ(seen.toggle_state, 1U);
  EXPECT_EQ(AMX__ask_toggle_state(grid), 1);
  HL_activate_command("Grid");
  EXPECT_EQ(seen.toggle_state, 0U);
  HL_command_s shown;
  HL_ask_command("Grid", &shown);
  EXPECT_EQ(shown.toggle_state, 0);
}

// These four commands all exist, so activation reports true, yet none runs a callback. One is
// insensitive, one is unavailable, one is a label, and one has no callback. Launching with a null
// action is also a no-op, so calls stays 0.
TEST_F(Activation, ACommandThatMayNotRunDoesNothing) {
  AMX__action_s *insensitive = command("Insensitive");
  AMX__set_action_sensitivity(insensitive, false);
  AMX__action_s *unavailable = command("Unavailable");
  AMX__set_action_available(unavailable, false, false);
  AMX__action_s *label = AMX__create_label_action("Label");
  AMX__add_action_callback(label, 0, record, &seen);
  AMX__create_button_action("NoCallbacks");
  for (const char *name : {"Insensitive", "Unavailable", "Label", "NoCallbacks"})
    EXPECT_TRUE(HL_activate_command(name)) << name;
  AMX__launch_action_activate_callback(nullptr);
  EXPECT_EQ(seen.calls, 0);
}

// In customize mode only KV_HELP_ON_CONTEXT runs, so the count goes 0, 1, then 2 once the mode is
// off again.
TEST_F(Activation, WhileCustomizingOnlyHelpOnContextRuns) {
  command("Open");
  command("KV_HELP_ON_CONTEXT");
  MT_set_customize_mode(true);
  EXPECT_TRUE(HL_command_customize_mode());
  HL_activate_command("Open");
  EXPECT_EQ(seen.calls, 0);
  HL_activate_command("KV_HELP_ON_CONTEXT");
  EXPECT_EQ(seen.calls, 1);
  MT_set_customize_mode(false);
  HL_activate_command("Open");
  EXPECT_EQ(seen.calls, 2);
}

// The error raised by fail is caught during the launch and logged under the launching function's
// name, so the session goes on.
TEST_F(Activation, AFailingCommandIsReportedAndTheSessionGoesOn) {
  AMX__action_s *bad = AMX__create_button_action("Bad");
  AMX__add_action_callback(bad, 0, fail, nullptr);
  EXPECT_NO_THROW(HL_activate_command("Bad"));
  EXPECT_TRUE(logged("AMX__launch_action_activate_callback"));
}

// Script lines are queued at load and run only at HL_run_pending. An unknown name is logged at run
// time rather than failing the load, but "activate" with no argument fails the load with an error
// text.
TEST_F(Activation, AScriptLineClicksACommand) {
  command("Open");
  std::string error;
  ASSERT_TRUE(HL_load_script_text("activate Open\nactivate Missing\n", &error)) << error;
  HL_run_pending();
  EXPECT_EQ(seen.calls, 1);
  EXPECT_TRUE(logged("no command \"Missing\" to activate"));
  EXPECT_FALSE(HL_load_script_text("activate\n", &error));
  EXPECT_NE(error.find("activate needs"), std::string::npos);
}

// Items a to e sit at indexes 0 to 4, and item 2 is marked as user-added. The path keeps only
// items 0 and 1, so path_count is 2. Every remaining slot up to AMX_ACTIVATION_PATH_LENGTH stays
// null.
TEST_F(Activation, ThePathStopsAtTheFirstEntryTheUserAdded) {
  std::vector<AMX__action_s *> made;
  for (const char *name : {"a", "b", "c", "d", "e"})
    made.push_back(command(name));
  toolbar->items[2]->origin = AMX_ORIGIN_CUSTOM;
  void *widgets[5];
  for (int i = 0; i < 5; ++i)
    widgets[i] = HL_command_item_widget("Standard", i);
  AMX_button_action_cb_s call_data;
  AMX__init_activation_path(&call_data, widgets, 5);
  EXPECT_EQ(call_data.path_count, 2);
  EXPECT_EQ(call_data.path[0], toolbar->items[0]);
  EXPECT_EQ(call_data.path[1], toolbar->items[1]);
  for (int i = 2; i < AMX_ACTIVATION_PATH_LENGTH; ++i)
    EXPECT_EQ(call_data.path[i], nullptr) << i;
}

// Only an entry on a pop-up menu that the user did not add counts as a menu activation. The user's
// copy on the menu does not count, and neither does an entry on a toolbar.
TEST_F(Activation, MenuEntriesTheUserDidNotAddAreMenuActivations) {
  AMX__action_list_s *menu = AMX__create_popup_menu("Edit");
  AMX__action_s *copy = button("Copy", menu);
  AMX__action_item_s *custom = AMX__add_action_item("Copy2", menu, copy, -1);
  custom->origin = AMX_ORIGIN_CUSTOM;
  command("Open");
  EXPECT_TRUE(AMX__is_menu_item_activation(menu->widget, menu->items[0]->widget));
  EXPECT_FALSE(AMX__is_menu_item_activation(menu->widget, custom->widget));
  EXPECT_FALSE(AMX__is_menu_item_activation(toolbar->widget, toolbar->items[0]->widget));
}

// The queued choice answers one pop-up only. The second call has nothing queued, so it returns
// null, just as when the user dismisses the menu.
TEST_F(Activation, APopUpAnswersTheCommandTheUserChose) {
  AMX__action_list_s *menu = AMX__create_popup_menu("Context");
  AMX__action_s *cut = button("Cut", menu);
  button("Paste", menu);
  HL_choose_in_next_popup("Cut");
  EXPECT_EQ(AMX__popup_action_list(menu, nullptr, 10, 20, 0, 0, 1, 4), cut);
  EXPECT_EQ(AMX__popup_action_list(menu, nullptr, 10, 20, 0, 0, 1, 4), nullptr) << "dismissed";
}

} // namespace
