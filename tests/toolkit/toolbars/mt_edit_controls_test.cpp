// Toolbar edit controls: the fixed table, registration, and the conversion
// between the toolbar field's text and the application's typed value.
#include <kvui/mt_toolbar.h>

#include <cstring>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "session_fixture.h"
#include "kvui/base/test_hooks.h"

namespace {

using EditControlTest = SessionTest;

// Records what the callbacks were handed, so each test can check which callback ran and with what
// value. Tests reset it with a brace assignment before they count.
struct seen_s {
  int action_calls = 0;
  int update_ui_calls = 0;
  MT_ec_value_s value{};
  std::string text;
};
// Global because the callbacks get no test-owned pointer; the client argument is kept for the
// error code.
seen_s g_edit_controls_seen;
// The value init_cb hands back. Each test sets it before it asks the control's value.
MT_ec_value_s g_init_value{};

// Copies the whole value, then replaces a string pointer with a fresh SM copy. The control
// therefore receives its own allocation, not the test's buffer.
void init_cb(int, void *, MT_ec_value_s *value) {
  *value = g_init_value;
  if (value->data_type == MT_EDIT_STRING)
    value->value.string_val = SM_string_copy(g_init_value.value.string_val);
}
// The string text is copied into a std::string so the record outlives the value's storage. A
// non-null client is read as an int error code and raised after recording, so the record exists
// even when the dispatch throws.
void action_cb(int, void *client, MT_ec_value_s *value) {
  ++g_edit_controls_seen.action_calls;
  g_edit_controls_seen.value = *value;
  if (value->data_type == MT_EDIT_STRING)
    g_edit_controls_seen.text = value->value.string_val;
  if (client != nullptr)
    ERROR_raise(*static_cast<int *>(client));
}
// Only counts; no converted value comes with the update-UI reason.
void update_ui_cb(int, void *) { ++g_edit_controls_seen.update_ui_calls; }

// Registers all three callbacks for the work-layer control. Passing a client pointer makes
// action_cb raise that int.
void register_worklayer(void *client = nullptr) {
  MT_ec_data_t data;
  MT_init_edit_control_data(&data, init_cb, action_cb, update_ui_cb, client);
  MT_register_edit_control(MT_EC_WORKLAYER, &data);
}

std::string ask_value() {
  MT_ec_cb_data_t answer{0, 0, nullptr};
  MT_ask_edit_ctrl_value(MT_EC_WORKLAYER, &answer);
  std::string text = answer.text != nullptr ? answer.text : "<none>";
  SM_free(answer.text);
  return text;
}

// The name lookup is case-sensitive and id 1 is already outside the table. Before registration,
// the value answer is a single blank rather than null.
TEST_F(EditControlTest, TheWorkLayerControlIsFoundByItsExactNameBeforeAnyRegistration) {
  int id = -1;
  EXPECT_TRUE(MT_ask_edit_ctrl_registered("KV_WORKLAYER_CONTROL", &id));
  EXPECT_EQ(id, 0);
  EXPECT_FALSE(MT_ask_edit_ctrl_registered("kv_worklayer_control", &id));
  EXPECT_STREQ(MT_ask_edit_ctrl_attributes(0)->label, "Work Layer");
  EXPECT_EQ(MT_ask_edit_ctrl_attributes(0)->data_type, MT_EDIT_STRING);
  EXPECT_EQ(MT_ask_edit_ctrl_attributes(1), nullptr) << "an id outside the table answers no row";
  EXPECT_EQ(ask_value(), " ") << "an unregistered control answers a blank";
}

// Each data type is formatted its own way: an integer in decimal, a real with six decimals as %f
// gives (2.5 becomes "2.500000"), and a string copied as it is.
TEST_F(EditControlTest, TheInitCallbacksValueBecomesTheFieldsText) {
  char text[] = "L12";
  const struct {
    MT_ec_value_s value;
    std::string expected;
  } cases[] = {
      {{0, MT_EDIT_INTEGER, {.int_val = 42}}, "42"},
      {{0, MT_EDIT_REAL, {.real_val = 2.5}}, "2.500000"},
      {{0, MT_EDIT_STRING, {.string_val = text}}, "L12"},
  };
  register_worklayer();
  for (const auto &c : cases) {
    g_init_value = c.value;
    EXPECT_EQ(ask_value(), c.expected);
  }
  // A huge real is cut to the field's 133 characters, not written past them.
  g_init_value = {0, MT_EDIT_REAL, {.real_val = 1e300}};
  // 1e300 under %f has a 301-digit integer part followed by ".000000", so the answer is exactly
  // MT_EC_TEXT_LENGTH characters long.
  EXPECT_EQ(ask_value().size(), static_cast<std::size_t>(MT_EC_TEXT_LENGTH));
  // Data type 9 is none of the three known types, so no text is answered and the refusal is
  // logged.
  g_init_value = {0, 9, {.int_val = 0}};
  EXPECT_EQ(ask_value(), "<none>");
  EXPECT_TRUE(logged("Bad data value returned"));
}

// Dispatch picks the callback by the event's reason. The action callback receives the typed text
// converted to the control's string type.
TEST_F(EditControlTest, ToolbarEventsReachTheCallbackOfTheirReason) {
  register_worklayer();
  char typed[] = "Layer 7";
  MT_ec_cb_data_t event{MT_EC_ACTION_REASON, MT_EDIT_STRING, typed};
  g_edit_controls_seen = {};
  MT_dispatch_edit_ctrl_cb(0, &event);
  EXPECT_EQ(g_edit_controls_seen.action_calls, 1);
  EXPECT_EQ(g_edit_controls_seen.text, "Layer 7");

  event.reason = MT_EC_UPDATE_UI_REASON;
  event.text = nullptr; // no text is converted for the update-UI callback
  MT_dispatch_edit_ctrl_cb(0, &event);
  EXPECT_EQ(g_edit_controls_seen.update_ui_calls, 1);
  EXPECT_EQ(g_edit_controls_seen.action_calls, 1);

  event = {MT_EC_SECOND_REASON, MT_EDIT_STRING, typed};
  MT_dispatch_edit_ctrl_cb(0, &event); // not registered: nothing runs
  EXPECT_EQ(g_edit_controls_seen.action_calls, 1);
  EXPECT_EQ(g_edit_controls_seen.update_ui_calls, 1);
}

// The client pointer makes action_cb raise 1234. The error leaves the dispatch with its code
// unchanged.
TEST_F(EditControlTest, AnErrorOfTheActionCallbackPassesAndItsTextIsFreed) {
  int code = 1234;
  register_worklayer(&code);
  char typed[] = "x";
  MT_ec_cb_data_t event{MT_EC_ACTION_REASON, MT_EDIT_STRING, typed};
  try {
    MT_dispatch_edit_ctrl_cb(0, &event);
    FAIL() << "the error must pass";
  } catch (const ERROR_exception_s &e) {
    EXPECT_EQ(e.code(), 1234);
  }
  // The sanitizers' leak check catches a text that was not freed.
}

// Setting an unregistered id and setting an id beyond the table log different messages. A second
// registration of the same id is refused with a log, but the first stays in force.
TEST_F(EditControlTest, RegistrationAndSettingAreCheckedAgainstTheTable) {
  MT_ec_value_t value{.int_val = 3};
  MT_set_edit_value(0, MT_EDIT_INTEGER, value);
  EXPECT_TRUE(logged("edit_id <0> is not registered"));
  MT_set_edit_sens(5, false);
  EXPECT_TRUE(logged("edit_id <5> is unknown"));

  // An unregistered control's events switch its fields off.
  char typed[] = "a";
  MT_ec_cb_data_t event{MT_EC_ACTION_REASON, MT_EDIT_STRING, typed};
  // An event for an unregistered control turns its sensitivity off, which TBR__ask_edit_sens reads
  // back.
  MT_dispatch_edit_ctrl_cb(0, &event);
  EXPECT_FALSE(TBR__ask_edit_sens(0));

  register_worklayer();
  register_worklayer();
  EXPECT_TRUE(logged("edit_id <0> is already registered"));
  // Once the control is registered, the integer 3 reaches the toolbar field as the text "3".
  MT_set_edit_value(0, MT_EDIT_INTEGER, value);
  EXPECT_STREQ(TBR__ask_edit_text(0), "3");
  MT_set_edit_sens(0, true);
  EXPECT_TRUE(TBR__ask_edit_sens(0));
}

} // namespace
