// State expressions as the menubar asks them: which states block a button,
// and how quick access lets commands through while a special dialog is up.
#include <cstdlib>
#include <vector>

#include <kvui/mb.h>
#include "session_fixture.h"
#include <kvui/sm_ui.h>
#include "kvui/base/test_hooks.h"

namespace {

MB_menubar_data_s *main_bar() { return MB_ask_main_menubar(); }

using StateExpressionTest = SessionTest;

// Each expression is a list ended by 0. Neighbouring terms are alternatives, -2 joins the states
// on either side into one conjunction, -1 negates the state after it, and -4 and -5 are skipped.
// The expression blocks when any alternative holds. For example, {7, -2, 9, 10, 0} reads as (7 AND
// 9) OR 10, so with only 10 on it blocks.
TEST_F(StateExpressionTest, TermsNotAndAlternativesAndMarkers) {
  const struct {
    const char *what;
    std::vector<int> expression;
    std::vector<int> on;
    bool blocked;
  } cases[] = {
      {"single state off", {7, 0}, {}, false},
      {"single state on", {7, 0}, {7}, true},
      {"AND NOT, first off", {1, -2, -1, 9, 0}, {}, false},
      {"AND NOT, first on, second off", {1, -2, -1, 9, 0}, {1}, true},
      {"AND NOT, both on", {1, -2, -1, 9, 0}, {1, 9}, false},
      {"AND NOT, second only", {1, -2, -1, 9, 0}, {9}, false},
      {"alternatives, none", {7, 9, 0}, {}, false},
      {"alternatives, first", {7, 9, 0}, {7}, true},
      {"alternatives, second", {7, 9, 0}, {9}, true},
      {"NOT alone blocks while off", {-1, 7, 0}, {}, true},
      {"NOT alone lets through while on", {-1, 7, 0}, {7}, false},
      {"journaling markers are skipped", {-4, 7, -5, 0}, {7}, true},
      {"markers alone block nothing", {-4, -5, 0}, {7}, false},
      {"AND of three, one missing", {7, -2, 9, -2, 10, 0}, {7, 10}, false},
      {"AND of three, all on", {7, -2, 9, -2, 10, 0}, {7, 9, 10}, true},
      {"conjunction or alternative", {7, -2, 9, 10, 0}, {10}, true},
      {"extra-special counts as special", {3, 0}, {5}, true},
      {"extra-special counts as special off", {4, 0}, {5}, true},
      {"a state outside the table is off", {500, 0}, {}, false},
      {"an empty expression blocks nothing", {0}, {7, 9}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // States are cleared before each case, so states entered for an earlier case cannot change
    // this one's result.
    SM_UI__reset_for_tests();
    for (int state : c.on)
      smUIenterState(main_bar(), state);
    // Both evaluators answer true for "let through", hence the negation. They must agree on every
    // case here; the menubar variant differs only in what it logs.
    EXPECT_EQ(STATE_evaluate_states(main_bar(), c.expression.data()), !c.blocked);
    EXPECT_EQ(STATE_evaluate_states_for_mb(main_bar(), c.expression.data()), !c.blocked);
  }
}

TEST_F(StateExpressionTest, NoUserInterfaceBlocksEverythingAndNoManagerBlocksNothing) {
  const int expression[] = {7, 0};
  // With no blocking state on, a null expression lets the command through.
  EXPECT_TRUE(STATE_evaluate_states(main_bar(), nullptr));
  smUIenterState(main_bar(), KVSTATE_NO_USER_INTERFACE);
  // Once no user interface is on, everything is blocked, whether the expression is null or one
  // that would otherwise pass.
  EXPECT_FALSE(STATE_evaluate_states(main_bar(), nullptr));
  EXPECT_FALSE(STATE_evaluate_states(main_bar(), expression));

  // Without a manager, both evaluators let everything through, queries read off, and an enter
  // reports false and is not stored.
  smUIunmanage();
  EXPECT_TRUE(STATE_evaluate_states(main_bar(), expression));
  EXPECT_TRUE(STATE_evaluate_states_for_mb(main_bar(), expression));
  EXPECT_FALSE(smUIinState(main_bar(), KVSTATE_NO_USER_INTERFACE));
  EXPECT_FALSE(smUIenterState(main_bar(), 7));
  EXPECT_FALSE(smUIinState(main_bar(), 7)) << "without a manager a change is ignored";
}

TEST_F(StateExpressionTest, TheMenubarsCheckLogsTheBlockingTerm) {
  // Alternatives 9, and 1 AND NOT 7. With only state 1 on, 9 does not block but the second term
  // does, and the log names each of that term's states with the reason it counted.
  const int expression[] = {9, 1, -2, -1, 7, 0};
  smUIenterState(main_bar(), KVSTATE_NO_PART);
  EXPECT_FALSE(STATE_evaluate_states_for_mb(main_bar(), expression));
  EXPECT_TRUE(logged("QUICK ACCESS MENU STATE DATA:\n"
                     "  State 1 <KVSTATE_NO_PART> is on causing a quick access error.\n"
                     "  State 7 <KVSTATE_NO_LOADED_PART> is off causing a quick access error.\n"))
      << log();
  EXPECT_FALSE(logged("State 9 <")) << "an alternative that does not block is not named";

  // The plain evaluation writes nothing.
  const std::string before = log();
  // The plain evaluator gives the same answer; comparing against the snapshot of the log shows
  // that it adds nothing.
  EXPECT_FALSE(STATE_evaluate_states(main_bar(), expression));
  EXPECT_EQ(log(), before);
}

TEST_F(StateExpressionTest, StateNames) {
  const struct {
    int state;
    const char *name;
  } cases[] = {
      {1, "KVSTATE_NO_PART"},
      {42, "KVSTATE_QUICK_ACCESS_OFF"},
      {119, "KVSTATE_RECORDING"},
      {159, "KVSTATE_IN_SECTION_MODEL_VIEW_TOOL"},
      {0, "KVSTATE_NULL_STATE"},
      {-1, "KVSTATE_NOT"},
      {-2, "KVSTATE_AND"},
      {-3, "-3"},
      {-4, "KVSTATE_JOURNALED"},
      {-5, "KVSTATE_JOURNALED_PARTIALLY"},
      {160, "160"},
      {-2147483647 - 1, "-2147483648"},
  };
  // Table numbers map to their names, and 0 and the operators and markers -1, -2, -4 and -5 have
  // names of their own. -3, 160 (past the last state, 159) and the smallest int come back as their
  // decimal digits.
  for (const auto &c : cases)
    EXPECT_STREQ(smUIstateName(c.state), c.name) << c.state;
}

// Quick access, seen on a button of the main menubar.
class QuickAccessTest : public SessionTest {
protected:
  // The one id that every case of this fixture registers, configures and reads back.
  static constexpr int BUTTON = 700;

  // The expression is kept in a member because the registered record points into its buffer, which
  // must stay valid while the button is evaluated. Managing comes last, after registration and
  // configuration, so the manager evaluates the button at once.
  void define(const std::vector<int> &expression) {
    expression_ = expression;
    MB_standard_buttons_t record{};
    record.button_id = BUTTON;
    record.type = 'b';
    record.name = "QUICK_BUTTON";
    record.source = __FILE__;
    record.required_states = expression_.data();
    MB_register_standard_buttons(&record, 1);
    const int id = BUTTON;
    MB_configure_buttons(0, &id, 1, nullptr);
    smUImanage(main_bar());
  }
  // Answers false if the query leaves the value unwritten.
  static bool sensitive() {
    bool value = false;
    MB_ask_sensitivity(main_bar(), BUTTON, &value);
    return value;
  }
  // Clears the variable so that a value set by one test does not reach the next session.
  void TearDown() override {
    unsetenv("KVII_NO_QUICK_ACCESS_MENUS");
    SessionTest::TearDown();
  }

private:
  std::vector<int> expression_;
};

// Every case blocks under plain evaluation; the last column says whether quick access still leaves
// the button sensitive. For example, {3, 7, 0} with 3 and 7 on stays greyed, while {12, 7, 0} with
// only 12 on is let through.
TEST_F(QuickAccessTest, ASpecialDialogAloneDoesNotBlock) {
  const struct {
    const char *what;
    std::vector<int> expression;
    std::vector<int> on;
    bool sensitive;
  } cases[] = {
      {"blocked by extra-special only", {3, 0}, {5}, true},
      {"special AND another state", {3, -2, 7, 0}, {3, 7}, true},
      {"another state AND NOT global-off", {7, -2, -1, 6, 0}, {7}, true},
      {"special or another state", {3, 7, 0}, {3, 7}, false},
      {"user function or another state, only user function", {12, 7, 0}, {12}, true},
      {"no special state in the expression", {7, 0}, {7}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh session, since registering button 700 a second time is refused, as
    // the registration test in the state manager tests shows.
    SessionTest::TearDown();
    SessionTest::SetUp();
    // States go on before define, so the button's first evaluation, at manage time, already sees
    // them.
    for (int state : c.on)
      smUIenterState(main_bar(), state);
    define(c.expression);
    EXPECT_FALSE(STATE_evaluate_states(main_bar(), c.expression.data()))
        << "the plain evaluation blocks";
    EXPECT_EQ(sensitive(), c.sensitive);
    // The stored state word must agree with the sensitivity read from the widget.
    EXPECT_EQ(*MB_ask_button_state_data(main_bar(), BUTTON),
              c.sensitive ? SM_BUTTON_SENSITIVE : SM_BUTTON_INSENSITIVE);
  }
}

TEST_F(QuickAccessTest, SwitchedOffByStateOrEnvironment) {
  define({3, 0});
  smUIenterState(main_bar(), KVSTATE_IN_EXTRA_SPECIAL);
  // With extra-special on, quick access lets the {3, 0} button through.
  EXPECT_TRUE(sensitive());
  // Turning quick access off re-evaluates every button, not only those whose expression names that
  // state.
  smUIenterState(main_bar(), KVSTATE_QUICK_ACCESS_OFF);
  EXPECT_FALSE(sensitive()) << "quick access off re-evaluates every button";
  smUIexitState(main_bar(), KVSTATE_QUICK_ACCESS_OFF);
  EXPECT_TRUE(sensitive());

  // The environment is read once, when a session first needs it.
  setenv("KVII_NO_QUICK_ACCESS_MENUS", "1", 1);
  // The session read the environment before the variable was set, so an update still gives quick
  // access.
  smUIupdate(main_bar());
  EXPECT_TRUE(sensitive()) << "already read for this session";
  // Only the test reset makes the session read the variable again, and quick access is then off.
  SM_UI__reset_for_tests();
  smUIenterState(main_bar(), KVSTATE_IN_EXTRA_SPECIAL);
  EXPECT_FALSE(sensitive());
}

} // namespace
