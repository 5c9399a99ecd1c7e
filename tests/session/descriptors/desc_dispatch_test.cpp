// A user's change of an item reaches the application's callback for its
// reason with the value record filled; the Dispatcher's switches; errors
// raised by callbacks; the safety gate and the direct callbacks.
#include <cstring>

#include "desc_dispatch_support.h"
#include <kvui/evt.h>
#include "headless/headless_dialogs.h"
#include <kvui/ui_states.h>
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/session/descriptors/desc_internal.h"
#include "winlayer/dialogs/desc_tables.h"
#include "kvui/base/test_hooks.h"
#include "macro_files.h"

namespace {

class DispatchTest : public ItemTest {
protected:
  macro_files macros_;
};

constexpr int APP_ERROR = 1234567;

// ---- The user's change reaches the callback -------------------------------------

TEST_F(DispatchTest, TypedNumberReachesValueChangedThenActivateWithTheVariableUpdated) {
  // Count starts at 3 so that reading 42 afterwards shows the typed text reached the application
  // variable and was not left at its start value.
  int count = 3;
  const int dialog = build({{KVUI_INTEGER, "Count", &count}});
  // Registers one test callback for both reasons on item 0; reasons() lists them in the order they
  // were called, so the assertion below also fixes the order: value changed first, then activate.
  on(dialog, 0, {KVUI_VALUE_CHANGED_REASON, KVUI_ACTIVATE_REASON});
  show(dialog);
  HL_queue_set_item("Count", "42");
  ASSERT_EQ(run_user(), 0);

  ASSERT_EQ(reasons(), (std::vector<int>{KVUI_VALUE_CHANGED_REASON, KVUI_ACTIVATE_REASON}));
  // Every record carries the same value, dialog, descriptor and index, so a callback for either
  // reason sees the updated number.
  for (const call_s &call : calls) {
    EXPECT_EQ(call.integer, 42);
    EXPECT_EQ(call.dialog, dialog);
    EXPECT_EQ(call.descriptor, item(dialog, 0));
    EXPECT_EQ(call.item_index, 0);
  }
  EXPECT_EQ(count, 42);
  EXPECT_EQ(HL_desc_ask_value(item(dialog, 0)->widget), "42");
}

// Each kind of item puts its value where the application reads it.
struct value_case_s {
  // Case name, used in failure messages and, with spaces replaced, as the test name.
  const char *name;
  KVUI_DESCRIPTOR_TYPE type;
  std::vector<const char *> options;
  const char *command; // "set", "choose" or "click"
  const char *value;
  // The single reason registered for the item, and the reason the one expected call must carry.
  int reason;
  // Expected fields of the value record; an item type that leaves a field unused expects 0, 0.0 or
  // "" there.
  int integer;
  double real;
  const char *text;
};

// Runs the same user action and record check once for each value_case_s listed in the
// instantiation below.
class DispatchValueTest : public ItemTest,
                          public ::testing::WithParamInterface<value_case_s> {};

TEST_P(DispatchValueTest, UserActionFillsTheValueRecord) {
  const value_case_s &c = GetParam();
  int integer_var = 0;
  double real_var = 0.0;
  // Buffer for string items; its address is the item's application variable.
  char text_var[1025] = "";
  // Gives each item a variable of the matching kind: a double for reals, the char buffer for
  // strings, and an int for every other type listed (toggle, option menu, radio, list, button).
  void *data = c.type == KVUI_REAL       ? static_cast<void *>(&real_var)
               : c.type == KVUI_STRING   ? static_cast<void *>(text_var)
                                         : static_cast<void *>(&integer_var);
  const int dialog = build({{c.type, "Item", data, c.options}});
  on(dialog, 0, {c.reason});
  show(dialog);
  const std::string command = c.command;
  // Any command other than "set" or "choose" is sent as a click, which is how the toggle and
  // button cases run.
  if (command == "set")
    HL_queue_set_item("Item", c.value);
  else if (command == "choose")
    HL_queue_choose_item("Item", c.value);
  else
    HL_queue_click_item("Item");
  ASSERT_EQ(run_user(), 0);
  // Exactly one call: the single registered reason fired once and nothing else was dispatched.
  ASSERT_EQ(calls.size(), 1u) << c.name;
  EXPECT_EQ(calls[0].reason, c.reason);
  EXPECT_EQ(calls[0].integer, c.integer);
  EXPECT_DOUBLE_EQ(calls[0].real, c.real);
  EXPECT_EQ(calls[0].text, c.text);
}

// For choice items the integer is the zero-based index of the chosen label: choosing "Both" from
// Up, Down, Both gives 2, and the text holds the label itself.
INSTANTIATE_TEST_SUITE_P(
    Items, DispatchValueTest,
    ::testing::Values(
        value_case_s{"real", KVUI_REAL, {}, "set", "2.5", KVUI_ACTIVATE_REASON, 0, 2.5, ""},
        value_case_s{"string", KVUI_STRING, {}, "set", "Boss", KVUI_ACTIVATE_REASON, 0, 0.0,
                     "Boss"},
        value_case_s{"toggle", KVUI_TOGGLE, {}, "click", "", KVUI_VALUE_CHANGED_REASON, 1, 0.0,
                     ""},
        value_case_s{"option menu", KVUI_OPTION_MENU, {"Left", "Right"}, "choose", "Right",
                     KVUI_ACTIVATE_REASON, 1, 0.0, "Right"},
        value_case_s{"radio", KVUI_RADIO, {"Up", "Down", "Both"}, "choose", "Both",
                     KVUI_VALUE_CHANGED_REASON, 2, 0.0, "Both"},
        value_case_s{"list", KVUI_LIST_SINGLE_SELECT, {"Red", "Green"}, "choose", "Green",
                     KVUI_VALUE_CHANGED_REASON, 1, 0.0, "Green"},
        value_case_s{"button", KVUI_ACTION_BUTTON, {}, "click", "", KVUI_ACTIVATE_REASON, 0, 0.0,
                     ""}),
    [](const ::testing::TestParamInfo<value_case_s> &info) {
      // Test names must not contain spaces, so "option menu" becomes "option_menu".
      std::string name = info.param.name;
      for (char &ch : name)
        if (ch == ' ')
          ch = '_';
      return name;
    });

// Two dialogs are shown; the script must act only on the second, the one on top, and the first
// dialog's Count never gets a call.
TEST_F(DispatchTest, ScriptLinesDriveItemsOfTheDialogOnTop) {
  int count = 0;
  const int first = build({{KVUI_INTEGER, "Count", &count}});
  show(first);
  const int second = build({{KVUI_OPTION_MENU, "Side", nullptr, {"Left", "Right"}},
                            {KVUI_ACTION_BUTTON, "Apply"}});
  on(second, 0, {KVUI_ACTIVATE_REASON});
  on(second, 1, {KVUI_ACTIVATE_REASON});
  show(second);
  std::string error;
  // "click #1" names the item by its index in the dialog, here the Apply button.
  ASSERT_TRUE(HL_load_script_text("choose Side = Right\nclick #1\n", &error)) << error;
  ASSERT_EQ(run_user(), 0);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].descriptor, item(second, 0));
  EXPECT_EQ(calls[0].integer, 1);
  EXPECT_EQ(calls[1].descriptor, item(second, 1));
  // The widget keeps index 1, "Right", after the callbacks have run.
  EXPECT_EQ(HL_desc_find_widget(item(second, 0)->widget)->choice, 1);
}

TEST_F(DispatchTest, BadItemScriptsAreRefusedOrRaiseAClearError) {
  const int dialog = build({{KVUI_INTEGER, "Count"}, {KVUI_ACTION_BUTTON, "Apply"}});
  on(dialog, 1, {KVUI_ACTIVATE_REASON});
  show(dialog);
  std::string error;
  // Refused at load time; unlike "choose Side = Right" this line has no "=", and the error text
  // names the line.
  EXPECT_FALSE(HL_load_script_text("set Count 42\n", &error));
  EXPECT_NE(error.find("line 1"), std::string::npos);
  // An "=" with nothing after it is refused as well, and so is a click with no item (next line).
  EXPECT_FALSE(HL_load_script_text("choose Side =\n", &error));
  EXPECT_FALSE(HL_load_script_text("click\n", &error));
  // Refused scripts add nothing to the queue.
  EXPECT_EQ(HL_pending_actions(), 0u);

  // Nothing takes a click on an item that is not there; the session goes on.
  HL_queue_click_item("Missing");
  // A missing item only logs a line; the run still returns 0.
  EXPECT_EQ(run_user(), 0);
  EXPECT_TRUE(logged("click Missing: no item \"Missing\" in the dialog on top"));
  HL_queue_click_item("Count");
  // An integer field does not take a click, and the run ends with HL_ERR_ITEM_REFUSES instead of
  // 0.
  EXPECT_EQ(run_user(), HL_ERR_ITEM_REFUSES);

  // A greyed button takes no click.
  DESC_do_set_sens_method(item(dialog, 1), false);
  HL_queue_click_item("Apply");
  EXPECT_EQ(run_user(), 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(logged("item \"Apply\" is insensitive"));
}

TEST_F(DispatchTest, RefusedNumberIsNotTakenNorActivated) {
  int count = 5;
  const int dialog = build({{KVUI_INTEGER, "Count", &count}});
  on(dialog, 0, {KVUI_VALUE_CHANGED_REASON, KVUI_ACTIVATE_REASON});
  show(dialog);
  // "12abc" is not a whole number, so it is refused before either reason is dispatched.
  HL_queue_set_item("Count", "12abc");
  ASSERT_EQ(run_user(), 0);
  EXPECT_TRUE(reasons().empty());
  // The refusal rings the bell once, and the widget goes back to the value still held by the
  // variable, "5".
  EXPECT_EQ(HL_desc_bell_count(), 1);
  EXPECT_EQ(HL_desc_ask_value(item(dialog, 0)->widget), "5");
}

// ---- The Dispatcher's switches ----------------------------------------------------

TEST_F(DispatchTest, SwitchedOffReasonIsNotCalledButTheValueIsStillRead) {
  int count = 1;
  const int dialog = build({{KVUI_INTEGER, "Count", &count}});
  on(dialog, 0, {KVUI_ACTIVATE_REASON});
  show(dialog);
  // The call returns the previous setting: true here because the reason was on, false at the
  // second call below because it was off.
  EXPECT_TRUE(KVUI_set_dispatch_flag(KVUI_ACTIVATE_REASON, false));
  EXPECT_FALSE(KVUI_ask_dispatch_flag(KVUI_ACTIVATE_REASON));
  HL_queue_set_item("Count", "7");
  ASSERT_EQ(run_user(), 0);
  EXPECT_TRUE(calls.empty());
  // The variable is updated from the widget even though no callback is called.
  EXPECT_EQ(count, 7);
  // The dispatch counts as done.
  EXPECT_TRUE(DESC_dispatch_extended_cb(item(dialog, 0)->widget, item(dialog, 0), nullptr,
                                        KVUI_ACTIVATE_REASON));
  EXPECT_FALSE(KVUI_set_dispatch_flag(KVUI_ACTIVATE_REASON, true));
  HL_queue_set_item("Count", "8");
  ASSERT_EQ(run_user(), 0);
  // With the reason back on, the next change reaches the callback once.
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DispatchTest, DispatcherRefusesReasonsOutsideItsSwitches) {
  // Instance() always returns the same object, as the address comparison on the next line checks.
  auto &dispatcher = Tarvex::UI::Tools::Dispatcher::Instance();
  EXPECT_EQ(&dispatcher, &Tarvex::UI::Tools::Dispatcher::Instance());
  // 47 is accepted as a switch; 48 and the negative reason passed to Dispatch throw
  // std::out_of_range instead of being ignored.
  EXPECT_TRUE(dispatcher.AskFlag(47));
  EXPECT_THROW(dispatcher.AskFlag(48), std::out_of_range);
  EXPECT_THROW(dispatcher.Dispatch(-1, nullptr, nullptr, nullptr, nullptr), std::out_of_range);
}

// ---- Errors raised by the application's callback ---------------------------------

// The library's state is restored and the error raised again. The switches
// go back to what the application had set before the call (a reason it had
// switched off stays off), not all on.
TEST_F(DispatchTest, ErrorInCallbackPassesOutWithSwitchesRestoredToTheApplicationsSetting) {
  int count = 0;
  const int dialog = build({{KVUI_INTEGER, "Count", &count}});
  on(dialog, 0, {KVUI_ACTIVATE_REASON});
  show(dialog);
  // The application's own switch-off made before the callback; it must still be off after the
  // error.
  KVUI_set_dispatch_flag(KVUI_VALUE_CHANGED_REASON, false);
  during = [](KVUI_value_cb_s *) {
    // While the callback runs, the macro callback flag is pushed once; after the error it must be
    // popped back to 0.
    EXPECT_EQ(MACRO_ask_cb_flag_count(), 1);
    // Switched off inside the callback; after the error it must be back on, since the switches
    // return to their state before the call.
    KVUI_set_dispatch_flag(KVUI_KEY_REASON, false); // a switch-off meant to be temporary
    ERROR_raise(APP_ERROR);
  };
  HL_queue_set_item("Count", "3");
  // The callback's error comes back out of the run as its own code.
  EXPECT_EQ(run_user(), APP_ERROR);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(KVUI_ask_dispatch_flag(KVUI_VALUE_CHANGED_REASON));
  EXPECT_TRUE(KVUI_ask_dispatch_flag(KVUI_KEY_REASON));
  EXPECT_EQ(MACRO_ask_cb_flag_count(), 0);
  // Both the value-changed marker and the DA2 launching marker are cleared on the error path.
  EXPECT_FALSE(DESC__is_value_changed_cb());
  EXPECT_FALSE(DESC_is_in_da2_dialog_launching_cb());
}

// The error arrives while the international text of the record is held: it
// is freed on that path as well (the sanitizer run sees a leak otherwise).
TEST_F(DispatchTest, ErrorInCallbackOfWideTextItemFreesTheRecordsText) {
  const int dialog = build({{KVUI_WIDE_TEXT, "Name"}});
  on(dialog, 0, {KVUI_VALUE_CHANGED_REASON});
  show(dialog);
  TEXT_s *seen = nullptr;
  // Keeps the record's text pointer so the test can show the callback got wide text; the freeing
  // of that text on the error path shows up only under the sanitizer.
  during = [&seen](KVUI_value_cb_s *record) {
    seen = record->text_value;
    ERROR_raise(APP_ERROR);
  };
  HL_queue_set_item("Name", "Gear");
  EXPECT_EQ(run_user(), APP_ERROR);
  ASSERT_NE(seen, nullptr);
}

TEST_F(DispatchTest, ErrorInDefaultActionCallbackIsLoggedAndNotRaised) {
  const int dialog = build({{KVUI_LIST_SINGLE_SELECT, "Parts", nullptr, {"A", "B"}}});
  on(dialog, 0, {KVUI_DEFAULT_ACTION_REASON});
  show(dialog);
  during = [](KVUI_value_cb_s *) { ERROR_raise(APP_ERROR); };
  // A default-action callback swallows the error: it is logged with the function name and code,
  // and nothing is thrown.
  EXPECT_NO_THROW(DESC_default_action_cb(item(dialog, 0)->widget, item(dialog, 0), nullptr));
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(logged("DESC_default_action_cb: error 1234567"));
  // The macro callback flag is popped even though the error was not raised again.
  EXPECT_EQ(MACRO_ask_cb_flag_count(), 0);
}

// ---- The safety gate --------------------------------------------------------------

TEST_F(DispatchTest, EventsThatDoNotBelongToALiveItemAreNotDispatched) {
  const int dialog = build({{KVUI_ACTION_BUTTON, "OK"}, {KVUI_ACTION_BUTTON, "Other"}});
  on(dialog, 0, {KVUI_ACTIVATE_REASON});
  show(dialog);
  // Only this button has a callback, so every call counted below must come from an event the gate
  // lets through.
  KVUI_descriptor_s *button = item(dialog, 0);
  // Another widget's event.
  DESC_activate_cb(item(dialog, 1)->widget, button, nullptr);
  // No native context outside playback.
  DESC_activate_cb(nullptr, button, nullptr);
  // An address that is no descriptor.
  KVUI_descriptor_s copy = *button;
  // The copy has the button's contents at another address, and the gate refuses it as not being a
  // live descriptor.
  EXPECT_FALSE(DESC_safe_to_dispatch(button->widget, &copy));
  EXPECT_TRUE(calls.empty());

  // Once a macro has been played, an event with no native context is accepted, so the same call
  // now dispatches once.
  ASSERT_TRUE(macros_.play("RESET\n"));
  DESC_activate_cb(nullptr, button, nullptr);
  EXPECT_EQ(calls.size(), 1u);
  // The macro engine setting a value itself dispatches nothing.
  MACRO__suppress_value_record(true);
  DESC_activate_cb(nullptr, button, nullptr);
  EXPECT_EQ(calls.size(), 1u);
}

// ---- Keys, simulated events, default callbacks -----------------------------------

TEST_F(DispatchTest, KeyEventsCarryBothKeyWords) {
  // One buffer serves as the variable of both string items; only item 0 gets a key callback.
  char name[133] = "";
  const int dialog = build({{KVUI_STRING, "Name", name}, {KVUI_STRING, "Plain", name}});
  on(dialog, 0, {KVUI_KEY_REASON});
  show(dialog);
  // Both key words arrive unchanged in the record (65 and 7), and the call returns true.
  EXPECT_TRUE(DESC_key_cb(item(dialog, 0), 65, 7));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].event1, 65);
  EXPECT_EQ(calls[0].event2, 7);
  // Dispatched, but never reported as handled.
  EXPECT_FALSE(DESC_key_cb(item(dialog, 0), (1 << 30) | 65, 0));
  EXPECT_EQ(calls.size(), 2u);
  // No entry for keys.
  EXPECT_FALSE(DESC_key_cb(item(dialog, 1), 65, 0));
}

TEST_F(DispatchTest, SimulatedEventsOfAnIllegalReasonDispatchNothing) {
  const int dialog = build({{KVUI_ACTION_BUTTON, "OK"}});
  on(dialog, 0, {KVUI_ACTIVATE_REASON, KVUI_APPLY_REASON});
  show(dialog);
  ASSERT_TRUE(macros_.play("RESET\n"));
  // APPLY is registered on the button, yet simulating it is logged as an illegal reason and no
  // callback runs.
  DESC_simulate_callback(nullptr, 0, item(dialog, 0), 0, 0, 0, KVUI_APPLY_REASON);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(logged("Illegal callback reason (3)"));
  // ACTIVATE is a reason that may be simulated, and it reaches the callback.
  DESC_simulate_callback(nullptr, 0, item(dialog, 0), 0, 0, 0, KVUI_ACTIVATE_REASON);
  EXPECT_EQ(reasons(), (std::vector<int>{KVUI_ACTIVATE_REASON}));
}

TEST_F(DispatchTest, SimulatedActivationOfAnOptionMenuSetsTheChoiceFirst) {
  int side = 0;
  const int dialog = build({{KVUI_OPTION_MENU, "Side", &side, {"Left", "Right", "Both"}}});
  on(dialog, 0, {KVUI_ACTIVATE_REASON});
  show(dialog);
  ASSERT_TRUE(macros_.play("RESET\n"));
  // The fourth argument, 2, is taken as the choice and stored before the callback, so both the
  // record and the variable read 2 ("Both").
  DESC_simulate_callback(nullptr, 0, item(dialog, 0), 2, 0, 0, KVUI_ACTIVATE_REASON);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].integer, 2);
  EXPECT_EQ(side, 2);
}

TEST_F(DispatchTest, DefaultCallbackUsesTheTypesDefaultReasonWithoutANativeContext) {
  int flag = 0;
  const int dialog = build({{KVUI_TOGGLE, "Flag", &flag}, {KVUI_LABEL, "Note"}});
  on(dialog, 0, {KVUI_VALUE_CHANGED_REASON});
  show(dialog);
  // A toggle's default reason is value changed, so the call dispatches that reason with no native
  // widget context.
  EXPECT_TRUE(DESC_dispatch_default_callback(item(dialog, 0)));
  EXPECT_EQ(reasons(), (std::vector<int>{KVUI_VALUE_CHANGED_REASON}));
  // The label has no callback registered, and the call returns false.
  EXPECT_FALSE(DESC_dispatch_default_callback(item(dialog, 1)));
}

// A list with dynamic layout whose value reads -2 (the layer's "no row yet")
// is set to -1 and its callback is not called.
TEST_F(DispatchTest, DynamicListReadingMinusTwoIsResetWithoutACallback) {
  const int dialog = build({{KVUI_LIST_SINGLE_SELECT, "Parts", nullptr, {"A"}}});
  on(dialog, 0, {KVUI_VALUE_CHANGED_REASON});
  DESC_set_dynamic_layout(dialog, 0, true);
  show(dialog);
  // A static copy of the current method table, so the pointer registered below stays valid after
  // the test body returns.
  static DESC_method_table_s methods =
      *static_cast<const DESC_method_table_s *>(UIP_query_interface(DESC_METHOD_TABLE));
  // A lambda with no captures converts to the plain function pointer the table slot holds; it
  // makes every value read report -2.
  methods.ask_value = [](KVUI_descriptor_s *, bool, KVUI_value_cb_s *value) {
    if (value != nullptr)
      value->integer_value = -2;
  };
  UIP_register_interface(DESC_METHOD_TABLE, &methods);
  // Clears the cached method table so the table just registered is used by the next call.
  DESC_OPS__reset_for_tests();
  // With the list reporting -2, the callback must not be called.
  DESC_value_changed_cb(item(dialog, 0)->widget, item(dialog, 0), nullptr);
  EXPECT_TRUE(calls.empty());
}

// ---- Standard item callbacks --------------------------------------------------------

TEST_F(DispatchTest, DefaultButtonEndsTheModalLoopWithTheItemAsResponse) {
  const int dialog = build({{KVUI_LABEL, "Note"}, {KVUI_ACTION_BUTTON, "Done"}});
  // DESC_default_button_cb itself is the item's activate callback, with no test callback in
  // between.
  on_call(dialog, 1, KVUI_ACTIVATE_REASON, DESC_default_button_cb);
  show(dialog);
  int response[2] = {0, 0};
  HL_queue_click_item("Done");
  // The click ends the modal loop; the response records the button's mt_index and 1.
  EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, nullptr, nullptr, response, nullptr);
  EXPECT_EQ(response[0], item(dialog, 1)->mt_index);
  EXPECT_EQ(response[1], 1);
}

TEST_F(DispatchTest, DefaultToggleReadsItsValueAndAHotToggleEndsTheLoop) {
  int hot = 0;
  const int dialog = build({{KVUI_TOGGLE, "Hot", &hot}});
  on_call(dialog, 0, KVUI_VALUE_CHANGED_REASON, DESC_default_toggle_cb);
  // Marking the toggle hot is what lets its value change end the modal loop, as the response check
  // below shows.
  DESC_set_hot(item(dialog, 0), true);
  show(dialog);
  int response[2] = {0, 0};
  HL_queue_click_item("Hot");
  EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, nullptr, nullptr, response, nullptr);
  // The variable is read from the widget (1 after the click) before the loop ends.
  EXPECT_EQ(hot, 1);
  EXPECT_EQ(response[0], item(dialog, 0)->mt_index);
}

// ---- Direct callbacks -----------------------------------------------------------------

int spin_to_ten(DLG_cb_data_s *, void *client, void *call_data) {
  // Copies the record into the client variable so the test can read what the callback saw, then
  // writes 10 back as its answer.
  auto *record = static_cast<KVUI_spin_cb_t *>(call_data);
  *static_cast<KVUI_spin_cb_t *>(client) = *record;
  record->integer_value = 10;
  return 0;
}

TEST_F(DispatchTest, SpinCallbackSeesTheTruncatedValueAndItsAnswerIsWrittenBack) {
  const int dialog = build({{KVUI_INTEGER, "Count"}});
  KVUI_spin_cb_t seen{};
  on_call(dialog, 0, KVUI_SPIN_REASON, spin_to_ten, &seen);
  show(dialog);
  double value = 3.7;
  // The real 3.7 is passed as a spin; true becomes up = 1 in the record.
  DESC_spin_cb(item(dialog, 0), &value, true);
  EXPECT_EQ(seen.reason, KVUI_SPIN_REASON);
  // The record's integer is the value truncated, 3, its real field stays 0.0, and the callback's
  // 10 is written back into the caller's double.
  EXPECT_EQ(seen.integer_value, 3);
  EXPECT_DOUBLE_EQ(seen.value, 0.0);
  EXPECT_EQ(seen.up, 1);
  EXPECT_DOUBLE_EQ(value, 10.0);
}

int raise_error(DLG_cb_data_s *, void *, void *) { ERROR_raise(APP_ERROR); }

TEST_F(DispatchTest, ErrorsOfSpinAndAutocompleteCallbacksAreLoggedAndTheTextFreed) {
  const int dialog = build({{KVUI_REAL, "Length"}, {KVUI_STRING, "Name"}});
  on_call(dialog, 0, KVUI_SPIN_REASON, raise_error);
  // 45 is the reason passed to DESC_autocomplete_cb below; the callback is registered under the
  // same number.
  on_call(dialog, 1, 45, raise_error);
  show(dialog);
  double value = 1.5;
  // Spin errors are logged, not thrown, and the caller's value keeps 1.5 since no answer was
  // written back.
  EXPECT_NO_THROW(DESC_spin_cb(item(dialog, 0), &value, false));
  EXPECT_DOUBLE_EQ(value, 1.5);
  // The text is a copy the call takes over; after the error it is freed and the caller's pointer
  // set to null.
  TEXT_s *text = reinterpret_cast<TEXT_s *>(SM_string_copy("Ge"));
  EXPECT_NO_THROW(DESC_autocomplete_cb(item(dialog, 1), &text, 45));
  EXPECT_EQ(text, nullptr);
  EXPECT_TRUE(logged("DESC_spin_cb: error 1234567"));
  EXPECT_TRUE(logged("DESC_autocomplete_cb: error 1234567"));
  EXPECT_EQ(MACRO_ask_cb_flag_count(), 0);
}

// Unlike spin and autocomplete, a scale's value-changed error is raised again, with the macro flag
// still popped to 0.
TEST_F(DispatchTest, ScaleErrorIsRaisedAgainWithTheMacroFlagPopped) {
  int level = 0;
  const int dialog = build({{KVUI_SCALE, "Level", &level}});
  on_call(dialog, 0, KVUI_VALUE_CHANGED_REASON, raise_error);
  show(dialog);
  HL_queue_set_item("Level", "1");
  EXPECT_EQ(run_user(), APP_ERROR);
  EXPECT_EQ(MACRO_ask_cb_flag_count(), 0);
}

} // namespace

namespace {

// ---- Callbacks that open dialogs ---------------------------------------------------

TEST_F(DispatchTest, LaunchingCallbackOfTheTopDialogRunsOutsideModuleTop) {
  const int dialog = build({{KVUI_ACTION_BUTTON, "Open"}});
  // The extra last argument is what turns this callback into one that may launch dialogs.
  on(dialog, 0, {KVUI_ACTIVATE_REASON}, KVUI_ACTIVATE_REASON);
  show(dialog);
  ASSERT_TRUE(DLG_is_top(dialog));
  ASSERT_EQ(DLG_ask_current(), dialog);
  // Puts the session at module top first, so the checks show the callback runs outside it and the
  // state returns afterwards.
  kvUIsetModuleTopStates();
  bool at_top_meanwhile = true;
  during = [&](KVUI_value_cb_s *) { at_top_meanwhile = kvUIatModuleTop(); };
  HL_queue_click_item("Open");
  ASSERT_EQ(run_user(), 0);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_FALSE(at_top_meanwhile);
  EXPECT_TRUE(kvUIatModuleTop());
}

// A dialog beneath the top that may launch dialogs is the DA2 launching
// dialog while its callback runs; an error clears it.
TEST_F(DispatchTest, LaunchingCallbackBeneathTheTopMarksItsDialogWhileItRuns) {
  const int top = build({{KVUI_LABEL, "Top"}});
  show(top);
  // Lets the next dialog open beneath the one on top; the built dialog is current but not top, as
  // asserted below.
  DLG_continue_from_top();
  const int beneath = build({{KVUI_ACTION_BUTTON, "Open"}}, KVUI_DIALOG_CLASS_LAUNCHING);
  on(beneath, 0, {KVUI_ACTIVATE_REASON}, KVUI_ACTIVATE_REASON);
  show(beneath);
  ASSERT_FALSE(DLG_is_top(beneath));
  ASSERT_EQ(DLG_ask_current(), beneath);
  bool marked = false;
  // Records whether the DA2 launching marker is set during the callback; it must be clear again
  // once the run ends.
  during = [&](KVUI_value_cb_s *) { marked = DESC_is_in_da2_dialog_launching_cb(); };
  HL_queue_click_item("Open");
  ASSERT_EQ(run_user(), 0);
  EXPECT_TRUE(marked);
  EXPECT_FALSE(DESC_is_in_da2_dialog_launching_cb());

  // The marker is also cleared when the callback raises an error, and the second call is still
  // counted.
  during = [](KVUI_value_cb_s *) { ERROR_raise(APP_ERROR); };
  HL_queue_click_item("Open");
  EXPECT_EQ(run_user(), APP_ERROR);
  EXPECT_FALSE(DESC_is_in_da2_dialog_launching_cb());
  EXPECT_EQ(calls.size(), 2u);
}

} // namespace

namespace {

// The item's dialog is the top dialog but another dialog runs above it: the
// callback waits until a rewind has closed that dialog, then runs at top.
TEST_F(DispatchTest, LaunchingCallbackBeneathAnOpenDialogWaitsForTheRewind) {
  const int top = build({{KVUI_ACTION_BUTTON, "Open"}});
  on(top, 0, {KVUI_ACTIVATE_REASON}, KVUI_ACTIVATE_REASON);
  KVUI_descriptor_s *open = item(top, 0);
  bool waits = false;
  // A sentinel: the check for 0 shows the second action really ran and stored the count.
  std::size_t calls_meanwhile = 99;
  int above_response = 0;
  // Queued actions run one at a time inside the running loops; this first one opens a dialog above
  // the top dialog from within its loop.
  then_call([&] {
    DLG_continue_from_top();
    const int above = build({{KVUI_LABEL, "Above"}});
    int response[2] = {0, 0};
    DLG_create_dialog(above, nullptr, response);
    above_response = response[0];
  });
  // Taken by the loop of the dialog above.
  then_call([&] {
    // Runs in the loop of the dialog above: the dispatch returns true but no callback is called
    // while that dialog is open.
    waits = DESC_dispatch_extended_cb(open->widget, open, nullptr, KVUI_ACTIVATE_REASON);
    calls_meanwhile = calls.size();
  });
  // The cancel press closes the dialog above with DLG_RESPONSE_CANCEL; only after that rewind does
  // the waiting callback run, giving one call.
  HL_queue_press(HL_NAV_CANCEL);
  int response[2] = {0, 0};
  DLG_create_dialog(top, nullptr, response);
  EXPECT_TRUE(waits);
  EXPECT_EQ(calls_meanwhile, 0u);
  EXPECT_EQ(above_response, DLG_RESPONSE_CANCEL);
  EXPECT_EQ(calls.size(), 1u);
  // No rewind is left in progress once the callback has run.
  EXPECT_FALSE(KVUI_is_any_rewind_in_progress());
}

} // namespace
