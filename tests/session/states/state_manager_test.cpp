// The session's state manager as the menubar and the rest of the system
// use it: states entered and left, buttons that follow the states they
// name (and only those), quick-access nesting, resets and managing a
// menubar.
#include <map>
#include <vector>

#include "basesvc/errors/error.h"
#include <kvui/amx.h>
#include <kvui/mb.h>
#include "kvui/menus/menus_internal.h"
#include "session_fixture.h"
#include <kvui/sm_ui.h>
#include "kvui/base/test_hooks.h"

namespace {

// Shorthand for the main menubar that every state call in this file passes.
MB_menubar_data_s *sm_main_bar() { return MB_ask_main_menubar(); }

// Fixture that registers and configures standard buttons, then reads back their sensitivity and
// state word. It also counts how many button updates a state change causes.
class StateManagerTest : public SessionTest {
protected:
  // A configured (available) standard button blocked by `expression`.
  void define(int id, std::vector<int> expression, const char *name = "BUTTON") {
    // std::map nodes do not move on insertion, so the pointer taken into each stored vector stays
    // valid as more buttons are defined.
    expressions_[id] = std::move(expression);
    MB_standard_buttons_t record{};
    record.button_id = id;
    record.type = 'b';
    record.name = name;
    record.source = __FILE__;
    record.required_states = expressions_[id].data();
    MB_register_standard_buttons(&record, 1);
    // Configuring is what makes the button available; a button that is only registered reads as
    // not available after managing, as the unavailable-buttons test shows.
    MB_configure_buttons(0, &id, 1, nullptr);
  }
  // Answers false if the query leaves the value unwritten.
  static bool sensitive(int id) {
    bool value = false;
    MB_ask_sensitivity(sm_main_bar(), id, &value);
    return value;
  }
  // The button's state word: in these tests SM_BUTTON_SENSITIVE, SM_BUTTON_INSENSITIVE,
  // SM_BUTTON_NOT_AVAILABLE or UNINITIALIZED.
  static int word(int id) { return *MB_ask_button_state_data(sm_main_bar(), id); }
  // Takes the difference of the test hook's running counter before and after `change`. A plain
  // function pointer is enough because every lambda passed captures nothing.
  static long updates_during(void (*change)()) {
    const long before = SM_UI__button_updates_for_tests();
    change();
    return SM_UI__button_updates_for_tests() - before;
  }

private:
  std::map<int, std::vector<int>> expressions_;
};

TEST_F(StateManagerTest, InitialValuesAndReset) {
  // Started on, kept or not kept across a reset.
  EXPECT_TRUE(smUIinState(sm_main_bar(), ASSY_ANT_NOT_RUNNING));
  EXPECT_TRUE(smUIinState(sm_main_bar(), KVSTATE_CUT_OFF));
  EXPECT_TRUE(smUIinState(sm_main_bar(), KVSTATE_NO_QUICK_PICK));
  EXPECT_FALSE(smUIinState(sm_main_bar(), KVSTATE_NO_PART));
  EXPECT_FALSE(smUIinState(sm_main_bar(), KVSTATE_RECORDING));

  // smUIexitState returns the value the state had before the call, so a second exit answers false.
  EXPECT_TRUE(smUIexitState(sm_main_bar(), ASSY_ANT_NOT_RUNNING)) << "answers the previous value";
  EXPECT_FALSE(smUIexitState(sm_main_bar(), ASSY_ANT_NOT_RUNNING));
  smUIexitState(sm_main_bar(), KVSTATE_CUT_OFF);
  smUIenterState(sm_main_bar(), KVSTATE_RECORDING);
  smUIenterState(sm_main_bar(), KVSTATE_NO_PART);
  // A reset leaves some states as they are and puts others back to their initial value.
  // ASSY_ANT_NOT_RUNNING stays off and RECORDING stays on, while CUT_OFF turns on again and
  // NO_PART goes off.
  smUIreset(sm_main_bar());
  EXPECT_FALSE(smUIinState(sm_main_bar(), ASSY_ANT_NOT_RUNNING)) << "kept across a reset";
  EXPECT_TRUE(smUIinState(sm_main_bar(), KVSTATE_CUT_OFF)) << "back to its initial value";
  EXPECT_TRUE(smUIinState(sm_main_bar(), KVSTATE_RECORDING)) << "kept across a reset";
  EXPECT_FALSE(smUIinState(sm_main_bar(), KVSTATE_NO_PART));
  EXPECT_TRUE(smUIinState(sm_main_bar(), KVSTATE_WORK_VIEW_UNEXPLODED)) << "kept and untouched";

  // Numbers outside the table read off and change nothing; checking runs
  // report them.
  ERROR_set_checking_level(1);
  // With checking on, state 0 and one past KVSTATE_NUM_STATES both read off and refuse to be
  // entered, and the range assertion is logged.
  EXPECT_FALSE(smUIenterState(sm_main_bar(), 0));
  EXPECT_FALSE(smUIinState(sm_main_bar(), 0));
  EXPECT_FALSE(smUIenterState(sm_main_bar(), KVSTATE_NUM_STATES + 1));
  EXPECT_FALSE(smUIinState(sm_main_bar(), KVSTATE_NUM_STATES + 1));
  EXPECT_TRUE(logged("state >= 1 && state <= KVSTATE_NUM_STATES"));
}

TEST_F(StateManagerTest, AChangeReevaluatesOnlyTheButtonsThatNameTheState) {
  // 101 and 102 each name one state, 103 needs both states together, and 104 names none.
  define(101, {KVSTATE_NO_LOADED_PART, 0});
  define(102, {KVSTATE_UNDO_OFF, 0});
  define(103, {KVSTATE_NO_LOADED_PART, -2, KVSTATE_UNDO_OFF, 0});
  define(104, {0});
  // Managing evaluates all four, and with both states off each starts sensitive.
  smUImanage(sm_main_bar());
  for (int id : {101, 102, 103, 104})
    EXPECT_EQ(word(id), SM_BUTTON_SENSITIVE) << id;

  // Only 101 and 103 name NO_LOADED_PART, hence two updates. 103 stays sensitive because its
  // conjunction also needs UNDO_OFF, which is still off.
  EXPECT_EQ(updates_during([] { smUIenterState(sm_main_bar(), KVSTATE_NO_LOADED_PART); }), 2);
  EXPECT_FALSE(sensitive(101));
  EXPECT_TRUE(sensitive(102));
  EXPECT_TRUE(sensitive(103));
  EXPECT_EQ(word(101), SM_BUTTON_INSENSITIVE);

  // Entering a state that is already on causes no update at all.
  EXPECT_EQ(updates_during([] { smUIenterState(sm_main_bar(), KVSTATE_NO_LOADED_PART); }), 0)
      << "no change, no work";
  // 102 and 103 name UNDO_OFF, and 103's conjunction now holds, so it greys too.
  EXPECT_EQ(updates_during([] { smUIenterState(sm_main_bar(), KVSTATE_UNDO_OFF); }), 2);
  EXPECT_FALSE(sensitive(102));
  EXPECT_FALSE(sensitive(103));
  // No button names IN_CAM, so the change updates nothing.
  EXPECT_EQ(updates_during([] { smUIenterState(sm_main_bar(), KVSTATE_IN_CAM); }), 0);

  // Every registered button: the quick-access state, reset and update.
  EXPECT_EQ(updates_during([] { smUIenterState(sm_main_bar(), KVSTATE_QUICK_ACCESS_OFF); }), 4);
  // Reset and update re-evaluate all four registered buttons, as the quick-access state did.
  EXPECT_EQ(updates_during([] { smUIreset(sm_main_bar()); }), 4);
  EXPECT_EQ(updates_during([] { smUIupdate(sm_main_bar()); }), 4);
  // NO_LOADED_PART is among the states the reset returns to off, so 101 is let through again.
  EXPECT_TRUE(sensitive(101)) << "the reset switched the state off again";
  // Managing again registers only new buttons.
  EXPECT_EQ(updates_during([] { smUImanage(sm_main_bar()); }), 0);
}

TEST_F(StateManagerTest, NoUserInterfaceGreysEveryRegisteredButton) {
  define(201, {KVSTATE_NO_PART, 0});
  define(202, {0});
  smUImanage(sm_main_bar());
  // Entering no user interface greys every registered button, even 202, whose expression is empty;
  // leaving it restores both.
  smUIenterState(sm_main_bar(), KVSTATE_NO_USER_INTERFACE);
  EXPECT_FALSE(sensitive(201));
  EXPECT_FALSE(sensitive(202));
  smUIexitState(sm_main_bar(), KVSTATE_NO_USER_INTERFACE);
  EXPECT_TRUE(sensitive(201));
  EXPECT_TRUE(sensitive(202));
}

TEST_F(StateManagerTest, QuickAccessOffNests) {
  define(301, {KVSTATE_IN_SPECIAL, 0});
  smUImanage(sm_main_bar());
  // With quick access on, the button blocked only by IN_SPECIAL stays sensitive.
  smUIenterState(sm_main_bar(), KVSTATE_IN_SPECIAL);
  EXPECT_TRUE(sensitive(301)) << "quick access";

  // QUICK_ACCESS_OFF counts requests: each enter adds one and returns whether the state was
  // already on. The first enter therefore answers false and the second true.
  EXPECT_FALSE(smUIenterState(sm_main_bar(), KVSTATE_QUICK_ACCESS_OFF));
  EXPECT_TRUE(smUIenterState(sm_main_bar(), KVSTATE_QUICK_ACCESS_OFF));
  EXPECT_FALSE(sensitive(301));
  // One exit of two answers true and leaves the state on, so the button stays greyed.
  EXPECT_TRUE(smUIexitState(sm_main_bar(), KVSTATE_QUICK_ACCESS_OFF));
  EXPECT_TRUE(smUIinState(sm_main_bar(), KVSTATE_QUICK_ACCESS_OFF)) << "one request still open";
  EXPECT_FALSE(sensitive(301));
  // The last exit turns the state off, and quick access makes 301 sensitive again.
  smUIexitState(sm_main_bar(), KVSTATE_QUICK_ACCESS_OFF);
  EXPECT_FALSE(smUIinState(sm_main_bar(), KVSTATE_QUICK_ACCESS_OFF));
  EXPECT_TRUE(sensitive(301));
  // An unmatched leave does not hold back the next request.
  smUIexitState(sm_main_bar(), KVSTATE_QUICK_ACCESS_OFF);
  // The extra exit left no debt behind, so a single enter turns the state on.
  smUIenterState(sm_main_bar(), KVSTATE_QUICK_ACCESS_OFF);
  EXPECT_TRUE(smUIinState(sm_main_bar(), KVSTATE_QUICK_ACCESS_OFF));
}

TEST_F(StateManagerTest, ExtraSpecialReevaluatesTheButtonsOfTheSpecialStates) {
  define(351, {KVSTATE_SPECIAL_OFF, 0});
  smUImanage(sm_main_bar());
  // Quick access is switched off first, so entering extra-special can grey 351. Leaving
  // extra-special must then re-evaluate the buttons that name the special states.
  smUIenterState(sm_main_bar(), KVSTATE_QUICK_ACCESS_OFF);
  smUIenterState(sm_main_bar(), KVSTATE_IN_EXTRA_SPECIAL);
  EXPECT_FALSE(sensitive(351));
  smUIexitState(sm_main_bar(), KVSTATE_IN_EXTRA_SPECIAL);
  EXPECT_TRUE(sensitive(351));
}

TEST_F(StateManagerTest, UnavailableUnregisteredAndNotifiedButtons) {
  define(401, {KVSTATE_NO_PART, 0});
  // 402 is registered but never configured.
  MB_standard_buttons_t hidden{};
  hidden.button_id = 402;
  hidden.type = 'b';
  hidden.name = "NOT_CONFIGURED";
  const int no_part[] = {KVSTATE_NO_PART, 0};
  hidden.required_states = no_part;
  MB_register_standard_buttons(&hidden, 1);
  smUImanage(sm_main_bar());
  // After managing, 402's word reads not available.
  EXPECT_EQ(word(402), SM_BUTTON_NOT_AVAILABLE);

  // Availability notices grey a registered button and later restore it.
  smUInotifyAvailable(sm_main_bar(), 401, false);
  EXPECT_FALSE(sensitive(401));
  smUInotifyAvailable(sm_main_bar(), 401, true);
  EXPECT_TRUE(sensitive(401));

  // Unregistering sets the word to UNINITIALIZED and removes 401 from the buttons that NO_PART
  // re-evaluates.
  STATE_unregister_button(sm_main_bar(), 401, no_part);
  EXPECT_EQ(word(401), UNINITIALIZED);
  EXPECT_EQ(updates_during([] { smUIenterState(sm_main_bar(), KVSTATE_NO_PART); }), 1)
      << "only the unavailable button is left under the state";
  EXPECT_TRUE(sensitive(401)) << "no longer follows the state";
  // An availability notice for an unregistered button changes nothing.
  smUInotifyAvailable(sm_main_bar(), 401, false);
  EXPECT_TRUE(sensitive(401)) << "an unregistered button is left alone";
  // Managing again registers 401 once more, as one update, and with NO_PART on it greys.
  EXPECT_EQ(updates_during([] { smUImanage(sm_main_bar()); }), 1) << "registered again";
  EXPECT_FALSE(sensitive(401));

  // A button without a widget registers once.
  ERROR_set_checking_level(1);
  // Registering an invisible button that is already registered trips the assertion that its word
  // is UNINITIALIZED.
  STATE_register_invisible_button(MB_ask_button_attributes(sm_main_bar(), 401));
  EXPECT_TRUE(logged("buttonState == UNINITIALIZED"));
  STATE_unregister_button(sm_main_bar(), 401, no_part);
  // Once unregistered, the same call registers the button and evaluates it at once; NO_PART is
  // still on, so the button is insensitive.
  STATE_register_invisible_button(MB_ask_button_attributes(sm_main_bar(), 401));
  EXPECT_EQ(word(401), SM_BUTTON_INSENSITIVE);
  smUIexitState(sm_main_bar(), KVSTATE_NO_PART);
  EXPECT_TRUE(sensitive(401));
}

// Buttons at both ends of the id range and on either side of a run of
// neighbouring ids each keep their own registration: taking some out
// leaves the others following the state, and managing again brings them
// back.
TEST_F(StateManagerTest, EachButtonIdKeepsItsOwnRegistration) {
  struct case_s {
    int id;
    bool unregistered;
  };
  // Ids at 1, on either side of 256 and 1024, at 2047, at 30000 and at MB_LAST_BUTTON_ID, with
  // unregistered ids mixed among registered ones.
  const case_s cases[] = {{1, false},     {255, true},    {256, false},
                          {1023, true},   {1024, false},  {2047, false},
                          {30000, true},  {MB_LAST_BUTTON_ID, true}};
  const int no_part[] = {KVSTATE_NO_PART, 0};
  for (const case_s &c : cases)
    define(c.id, {KVSTATE_NO_PART, 0});
  smUImanage(sm_main_bar());
  for (const case_s &c : cases)
    if (c.unregistered)
      STATE_unregister_button(sm_main_bar(), c.id, no_part);
  // With NO_PART on, every registered button greys, so a button is sensitive exactly when it was
  // unregistered.
  smUIenterState(sm_main_bar(), KVSTATE_NO_PART);
  for (const case_s &c : cases)
    EXPECT_EQ(sensitive(c.id), c.unregistered) << c.id;
  // Managing again re-registers the buttons taken out, so all of them grey.
  smUImanage(sm_main_bar());
  for (const case_s &c : cases)
    EXPECT_FALSE(sensitive(c.id)) << c.id << " follows the state again";
  smUIexitState(sm_main_bar(), KVSTATE_NO_PART);
  for (const case_s &c : cases)
    EXPECT_TRUE(sensitive(c.id)) << c.id;
}

TEST_F(StateManagerTest, VisibilityFollowsItsOwnExpression) {
  define(501, {0}, "PLAIN");
  define(502, {0}, "WITH_AVAILABILITY");
  define(503, {0}, "BY_ACTION");
  const int states[] = {KVSTATE_IN_CAM, 0};
  const int plain[] = {501};
  const int together[] = {502};
  const int by_action[] = {503};
  // The count of 2 includes the terminating 0. The flags give the three behaviours checked below:
  // plain hides the button but keeps it available, {true, false} also makes it unavailable, and
  // {false, true} keeps it shown and makes only its action unavailable.
  MB_add_visibility_states(states, 2, plain, 1, {false, false});
  MB_add_visibility_states(states, 2, together, 1, {true, false});
  MB_add_visibility_states(states, 2, by_action, 1, {false, true});
  smUImanage(sm_main_bar());
  for (int id : {501, 502, 503})
    EXPECT_TRUE(MB__ask_button_shown(sm_main_bar(), id)) << id;

  // Every sensitivity expression here is empty, so visibility changes without a single button
  // update.
  EXPECT_EQ(updates_during([] { smUIenterState(sm_main_bar(), KVSTATE_IN_CAM); }), 0)
      << "no sensitivity names the state";
  EXPECT_FALSE(MB__ask_button_shown(sm_main_bar(), 501));
  EXPECT_TRUE(MB_is_button_available(sm_main_bar(), 501));
  EXPECT_FALSE(MB__ask_button_shown(sm_main_bar(), 502));
  EXPECT_FALSE(MB_is_button_available(sm_main_bar(), 502));
  EXPECT_TRUE(MB__ask_button_shown(sm_main_bar(), 503)) << "only its action goes unavailable";
  EXPECT_FALSE(MB_ask_action_by_name("BY_ACTION", 'b')->available);

  // Leaving IN_CAM shows all three buttons again and makes them available again.
  smUIexitState(sm_main_bar(), KVSTATE_IN_CAM);
  for (int id : {501, 502, 503})
    EXPECT_TRUE(MB__ask_button_shown(sm_main_bar(), id)) << id;
  EXPECT_TRUE(MB_is_button_available(sm_main_bar(), 502));
  EXPECT_TRUE(MB_ask_action_by_name("BY_ACTION", 'b')->available);
}

TEST_F(StateManagerTest, ManagingWithoutAndAfterAManager) {
  smUIunmanage();
  EXPECT_EQ(MB_ask_state_manager(), nullptr);
  // With no menubar, managing creates no manager.
  smUImanage(nullptr);
  EXPECT_EQ(MB_ask_state_manager(), nullptr) << "no menubar, no manager";

  define(601, {KVSTATE_NO_PART, 0});
  ERROR_set_checking_level(1);
  // Managing creates a manager, and its check of the state name table logs nothing.
  smUImanage(sm_main_bar());
  ASSERT_NE(MB_ask_state_manager(), nullptr);
  EXPECT_FALSE(logged("Please correct stateNames structure"));
  // Once a manager exists, queries that pass a null menubar reach it too.
  EXPECT_TRUE(smUIinState(nullptr, KVSTATE_CUT_OFF)) << "initial values";
  EXPECT_EQ(word(601), SM_BUTTON_SENSITIVE);

  // A second manage (another menubar) keeps the one manager.
  SM_state_manager_s *manager = MB_ask_state_manager();
  // NO_PART, set before the second manage, must survive it, and the manager pointer must stay the
  // same.
  smUIenterState(nullptr, KVSTATE_NO_PART);
  smUImanage(sm_main_bar());
  EXPECT_EQ(MB_ask_state_manager(), manager);
  EXPECT_TRUE(smUIinState(nullptr, KVSTATE_NO_PART));
}

TEST_F(StateManagerTest, ListingTheStates) {
  smUIenterState(sm_main_bar(), KVSTATE_NO_PART);
  testing::internal::CaptureStdout();
  // Prints every state to stdout in table order between dashed lines, starting with state 1, and
  // writes the same text to the log. It returns MB_CB_CONTINUE.
  EXPECT_EQ(smUIlistStates(0, nullptr, nullptr), MB_CB_CONTINUE);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string expected_start = "--------------------------\n"
                                     "  State <KVSTATE_NO_PART> is on\n"
                                     "  State <KVSTATE_IN_GATEWAY> is off\n";
  // An rfind at position 0 checks that the output starts with the expected lines.
  EXPECT_EQ(out.rfind(expected_start, 0), 0u) << out;
  EXPECT_NE(out.find("  State <KVSTATE_IN_SECTION_MODEL_VIEW_TOOL> is off\n"
                     "--------------------------\n"),
            std::string::npos);
  EXPECT_TRUE(logged(out));
}

TEST_F(StateManagerTest, StandardButtonRegistrationRefusesBadIds) {
  MB_standard_buttons_t record{};
  record.type = 'b';
  record.name = "X";
  // Ids 0, -1 and one past MB_LAST_BUTTON_ID each throw, so reaching ADD_FAILURE means an id was
  // accepted.
  for (int id : {0, -1, MB_LAST_BUTTON_ID + 1}) {
    record.button_id = id;
    try {
      MB_register_standard_buttons(&record, 1);
      ADD_FAILURE() << id;
    } catch (const ERROR_exception_s &error) {
      EXPECT_EQ(error.code(), MB_ERROR_INVALID_BUTTON_ID);
    }
  }
  record.button_id = 900;
  MB_register_standard_buttons(&record, 1);
  try {
    // A second registration of 900 throws, and the refusal is logged.
    MB_register_standard_buttons(&record, 1);
    ADD_FAILURE();
  } catch (const ERROR_exception_s &error) {
    EXPECT_EQ(error.code(), MB_ERROR_BUTTON_ALREADY_REGISTERED);
  }
  EXPECT_TRUE(logged("Button 900 has already been registered."));

  const int unterminated[] = {KVSTATE_IN_CAM}; // not ended by 0
  const int ids[] = {900, 901};
  // A list with no 0 within its given length is logged and not stored, and no exception is thrown.
  MB_add_visibility_states(unterminated, 1, ids, 2, {});
  EXPECT_TRUE(logged("Visibility state list is not properly terminated with KVSTATE_NULL_STATE"));
  EXPECT_EQ(MB_ask_button_attributes(sm_main_bar(), 900)->visibility_states, nullptr)
      << "a list without its end is refused, not stored";

  const int states[] = {KVSTATE_IN_CAM, KVSTATE_NULL_STATE};
  try {
    // Ids are handled in order: 900 is registered and gets the list, then 901, which is not
    // registered, throws. The log gives 901's index in the id list.
    MB_add_visibility_states(states, 2, ids, 2, {});
    ADD_FAILURE();
  } catch (const ERROR_exception_s &error) {
    EXPECT_EQ(error.code(), MB_ERROR_BUTTON_NOT_REGISTERED);
  }
  EXPECT_TRUE(logged("This button has not been registered: id is 901, index in the list is 1"));
  EXPECT_NE(MB_ask_button_attributes(sm_main_bar(), 900)->visibility_states, nullptr)
      << "the ids before the unknown one got the list";
}

} // namespace
