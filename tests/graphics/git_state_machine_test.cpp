// The gesture state machine driven with raw events on the virtual clock:
// one row per transition of its summary, each reached from a fresh machine
// by the events a user would make.
#include <vector>

#include "headless/headless.h"
#include "headless/headless_graphics.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss_windows.h"
#include "session_fixture.h"
#include <kvui/git.h>

namespace {

constexpr const char *MODEL = "part 1\nview 1 0 0 1000 800 work\n";
// Button-mask bits. A step's mask holds every button down at that moment, so a second press while
// MB2 is held carries M1 | M2.
constexpr int M1 = GIT_MASK_MB1, M2 = GIT_MASK_MB2, M3 = GIT_MASK_MB3;

// One thing the user does: an event, or time passing (type 0).
struct step_s {
  // Type 0 marks a wait. wait puts its milliseconds in x, for example wait(200) is {0, 0, 200},
  // and feed reads x as the delay.
  int type;
  int button = 0;
  int x = 0, y = 0;
  int mask = 0;
  int modifiers = 0;
};
step_s wait(int ms) { return {0, 0, ms}; }
step_s down(int button, int x, int y, int mask, int modifiers = 0) {
  return {MB_DOWN, button, x, y, mask, modifiers};
}
step_s up(int button, int x, int y, int mask, int modifiers = 0) {
  return {MB_UP, button, x, y, mask, modifiers};
}
step_s motion(int x, int y, int mask = 0, int button = 0) { return {MOTION, button, x, y, mask}; }
// A non-button event at 100,100 with no buttons held.
step_s other(int type) { return {type, 0, 100, 100, 0}; }

// Machine calls a row makes before its event.
enum prelude_t { NONE, DBCLICK_ZONE, CONF_ZONE, BOGUS_PICK, BOGUS_DRAG, END_DRAG_ZONE };

// The two button sets differ only in their second and third fields. With NO_DRAGS a press gives a
// single point at once instead of entering the drag zone. UNTRAPPED lets a 1-pixel move begin a
// drag that DRAGS would hold back.
constexpr GIT_STATE_settings_s DRAGS{true, true, true, false, false};
constexpr GIT_STATE_settings_s NO_DRAGS{true, false, false, false, false};
constexpr GIT_STATE_settings_s UNTRAPPED{false, true, true, false, false};

// A row feeds its before steps, then makes its prelude call, then feeds its event. It expects the
// action and state that follow that event.
struct row_s {
  const char *name;
  std::vector<step_s> before;
  prelude_t prelude;
  step_s event;
  GIT_STATE_settings_s settings;
  int action;
  int state;
};

class GitStateMachineTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    std::string error;
    ASSERT_EQ(MODEL_load_text(MODEL, &error), 0) << error;
    ASSERT_TRUE(HL_open_graphics_window(0));
    GIT_init_device(0);
    DSS_DVC_set_cursor_window(0);
    GIT_STATE_init();
  }
  void TearDown() override {
    kvui::reset_session();
    MODEL__reset_for_tests();
    SessionTest::TearDown();
  }

  // A wait advances the virtual clock by x ms and runs what fell due, so machine timers can fire,
  // and it returns an empty action. Any other step becomes a physical gesture on window 0, and the
  // machine answers it.
  GIT__ACTION feed(const step_s &step, const GIT_STATE_settings_s &settings) {
    GIT__ACTION action{};
    if (step.type == 0) {
      HL_queue_wait(static_cast<unsigned>(step.x));
      HL_run_pending();
      return action;
    }
    GIT_physical_gesture_s g{};
    g.window = 0;
    g.evt_type = step.type;
    g.button = step.button;
    g.x = step.x;
    g.y = step.y;
    g.button_mask = step.mask;
    g.modifiers = step.modifiers;
    GIT_STATE_ask_action(&g, &settings, &action);
    return action;
  }
};

// Examples of the zone sizes the rows rely on. A second press 2 pixels away is a double click but
// one 6 pixels away is not, while motion of 6 stays in the double-click zone and motion of 10
// leaves it. In the confirmation zone, 1 pixel stays and 10 leaves.
TEST_F(GitStateMachineTest, EveryTransitionOfTheSummary) {
  const std::vector<row_s> rows = {
      {"press with drags", {}, NONE, down(1, 100, 100, M1), DRAGS, GIT_A_mb_down_dz, GIT_S_drag_zone},
      {"press without drags", {}, NONE, down(1, 100, 100, M1), NO_DRAGS, GIT_A_single_pt, GIT_S_motion},
      {"press outside", {}, NONE, down(1, 2000, 100, M1), DRAGS, GIT_A_none, GIT_S_motion},
      {"release in the drag zone", {down(1, 100, 100, M1)}, NONE, up(1, 101, 100, M1), DRAGS,
       GIT_A_single_pt, GIT_S_motion},
      {"release outside the drag zone's window", {down(1, 100, 100, M1)}, NONE, up(1, 2000, 100, M1),
       DRAGS, GIT_A_none, GIT_S_motion},
      {"motion while the drag timer runs", {down(1, 100, 100, M1)}, NONE, motion(150, 100, M1, 1),
       DRAGS, GIT_A_none, GIT_S_drag_zone},
      {"motion out of the zone after the timer", {down(1, 100, 100, M1), wait(200)}, NONE,
       motion(150, 100, M1, 1), DRAGS, GIT_A_begin_drag, GIT_S_drag},
      {"small motion after the timer stays", {down(1, 100, 100, M1), wait(200)}, NONE,
       motion(101, 101, M1, 1), DRAGS, GIT_A_none, GIT_S_drag_zone},
      {"small motion untrapped begins the drag", {down(1, 100, 100, M1), wait(200)}, NONE,
       motion(101, 100, M1, 1), UNTRAPPED, GIT_A_begin_drag, GIT_S_drag},
      {"motion without a button in the drag zone", {down(1, 100, 100, M1)}, NONE, motion(150, 100),
       DRAGS, GIT_A_motion, GIT_S_motion},
      {"drag motion", {down(1, 100, 100, M1), wait(200), motion(150, 100, M1, 1)}, NONE,
       motion(200, 100, M1, 1), DRAGS, GIT_A_drag, GIT_S_drag},
      {"drag motion without a button", {down(1, 100, 100, M1), wait(200), motion(150, 100, M1, 1)},
       NONE, motion(200, 100), DRAGS, GIT_A_term_drag, GIT_S_motion},
      {"drag release out of the zone", {down(1, 100, 100, M1), wait(200), motion(150, 100, M1, 1)},
       NONE, up(1, 200, 150, M1), DRAGS, GIT_A_two_pt, GIT_S_motion},
      {"drag release of another button",
       {down(1, 100, 100, M1), wait(200), motion(150, 100, M1, 1)}, NONE, up(3, 200, 150, M1 | M3),
       DRAGS, GIT_A_none, GIT_S_drag},
      {"drag released back in the press zone",
       {down(1, 100, 100, M1), wait(200), motion(150, 100, M1, 1)}, NONE, up(1, 101, 100, M1), DRAGS,
       GIT_A_single_pt, GIT_S_motion},
      {"drag released outside the window",
       {down(1, 100, 100, M1), wait(200), motion(150, 100, M1, 1)}, NONE, up(1, 2000, 100, M1),
       DRAGS, GIT_A_term_drag, GIT_S_motion},
      {"MB2 held still past the hold delay", {down(2, 100, 100, M2), wait(450)}, NONE,
       up(2, 100, 100, M2), DRAGS, GIT_A_mb2_hold_rel, GIT_S_motion},
      {"MB2 held with Ctrl", {down(2, 100, 100, M2, GIT_MOD_CTRL), wait(450)}, NONE,
       up(2, 100, 100, M2, GIT_MOD_CTRL), DRAGS, GIT_A_single_pt, GIT_S_motion},
      {"MB1 pressed and released while MB2 is held", {down(2, 100, 100, M2), down(1, 100, 100, M1 | M2)},
       NONE, up(1, 100, 100, M1 | M2), DRAGS, GIT_A_mb1x_cor, GIT_S_drag_zone},
      {"MB1 pressed while MB3 is held", {down(3, 100, 100, M3)}, NONE, down(1, 100, 100, M1 | M3),
       DRAGS, GIT_A_none, GIT_S_drag_zone},
      {"second press in the double-click zone", {down(1, 100, 100, M1), up(1, 100, 100, M1)},
       DBCLICK_ZONE, down(1, 102, 100, M1), DRAGS, GIT_A_dbclick, GIT_S_motion},
      {"second press 6 pixels away", {down(1, 100, 100, M1), up(1, 100, 100, M1)}, DBCLICK_ZONE,
       down(1, 106, 100, M1), DRAGS, GIT_A_mb_down_dz, GIT_S_drag_zone},
      {"second press with Shift", {down(1, 100, 100, M1), up(1, 100, 100, M1)}, DBCLICK_ZONE,
       down(1, 100, 100, M1, GIT_MOD_SHIFT), DRAGS, GIT_A_mb_down_dz, GIT_S_drag_zone},
      {"motion within the double-click zone", {down(1, 100, 100, M1), up(1, 100, 100, M1)},
       DBCLICK_ZONE, motion(106, 100), DRAGS, GIT_A_none, GIT_S_dbclick_zone},
      {"motion out of the double-click zone", {down(1, 100, 100, M1), up(1, 100, 100, M1)},
       DBCLICK_ZONE, motion(110, 100), DRAGS, GIT_A_motion, GIT_S_motion},
      {"release in the double-click zone", {down(1, 100, 100, M1), up(1, 100, 100, M1)}, DBCLICK_ZONE,
       up(1, 100, 100, M1), DRAGS, GIT_A_none, GIT_S_dbclick_zone},
      {"MB3 release in the double-click zone", {down(1, 100, 100, M1), up(1, 100, 100, M1)},
       DBCLICK_ZONE, up(3, 100, 100, M3), DRAGS, GIT_A_single_pt, GIT_S_motion},
      {"press in the confirmation zone", {motion(100, 100)}, CONF_ZONE, down(1, 101, 100, M1), DRAGS,
       GIT_A_mb_down_cz, GIT_S_conf_zone},
      {"press after leaving the confirmation zone", {motion(100, 100)}, CONF_ZONE,
       down(1, 110, 100, M1), DRAGS, GIT_A_mb_down_dz, GIT_S_drag_zone},
      {"motion within the confirmation zone", {motion(100, 100)}, CONF_ZONE, motion(101, 100), DRAGS,
       GIT_A_none, GIT_S_conf_zone},
      {"motion out of the confirmation zone", {motion(100, 100)}, CONF_ZONE, motion(110, 100), DRAGS,
       GIT_A_motion, GIT_S_motion},
      {"release in the confirmation zone", {motion(100, 100), down(1, 100, 100, M1)}, CONF_ZONE,
       up(1, 100, 100, M1), DRAGS, GIT_A_confirm_pt, GIT_S_motion},
      {"wheel", {}, NONE, other(WHEEL), DRAGS, GIT_A_wheel, GIT_S_motion},
      {"wheel while dragging", {down(1, 100, 100, M1), wait(200), motion(150, 100, M1, 1)}, NONE,
       other(WHEEL), DRAGS, GIT_A_none, GIT_S_drag},
      {"key", {down(1, 100, 100, M1)}, NONE, other(ACCEL_KEY), DRAGS, GIT_A_none, GIT_S_motion},
      {"key while dragging", {down(1, 100, 100, M1), wait(200), motion(150, 100, M1, 1)}, NONE,
       other(ACCEL_KEY), DRAGS, GIT_A_none, GIT_S_drag},
      {"leaving the confirmation zone's window", {motion(100, 100)}, CONF_ZONE, other(EXIT_GW),
       DRAGS, GIT_A_none, GIT_S_motion},
      {"release in a bogus pick", {down(1, 100, 100, M1)}, BOGUS_PICK, up(1, 100, 100, M1), DRAGS,
       GIT_A_none, GIT_S_motion},
      {"motion out of a bogus pick", {down(1, 100, 100, M1), wait(200)}, BOGUS_PICK,
       motion(150, 100, M1, 1), DRAGS, GIT_A_begin_drag, GIT_S_drag},
      {"bogus drag motion", {down(1, 100, 100, M1), wait(200), motion(150, 100, M1, 1)}, BOGUS_DRAG,
       motion(200, 100, M1, 1), DRAGS, GIT_A_bogus_drag, GIT_S_bogus_drag},
      {"motion after the drag zone ended", {down(1, 100, 100, M1)}, END_DRAG_ZONE,
       motion(150, 100, M1, 1), DRAGS, GIT_A_none, GIT_S_motion},
  };
  for (const row_s &row : rows) {
    SCOPED_TRACE(row.name);
    // Resets the session and the headless state, then redoes SetUp's device and machine calls.
    // This way timers, the clock and the state from one row cannot reach the next.
    kvui::reset_session();
    HL_reset();
    ASSERT_TRUE(HL_open_graphics_window(0));
    GIT_init_device(0);
    DSS_DVC_set_cursor_window(0);
    GIT_STATE_init();
    // The before steps use the row's own settings, so whether the opening press enters the drag
    // zone depends on them.
    for (const step_s &step : row.before)
      feed(step, row.settings);
    // Calls the machine directly to put it in the zone or bogus condition the row tests, right
    // before its event.
    switch (row.prelude) {
    case DBCLICK_ZONE: GIT_STATE__begin_dbclick(nullptr); break;
    case CONF_ZONE: GIT_STATE_begin_conf_zone(); break;
    case BOGUS_PICK: GIT_STATE_set_bogus_pick(); break;
    case BOGUS_DRAG: GIT_STATE_set_bogus_drag(true); break;
    case END_DRAG_ZONE: GIT_STATE_end_drag_zone(); break;
    case NONE: break;
    }
    const GIT__ACTION a = feed(row.event, row.settings);
    // The stream messages print the names of the action and state that were actually reached, to
    // help read a failure.
    EXPECT_EQ(a.action, row.action) << GIT_ask_action_str(a.action);
    EXPECT_EQ(GIT_STATE_ask_state(), row.state) << GIT_STATE_ask_state_str(GIT_STATE_ask_state());
  }
}

TEST_F(GitStateMachineTest, TimeOutsMoveTheMachineOnTheirOwn) {
  // The double-click time-out ends the zone.
  feed(down(1, 100, 100, M1), DRAGS);
  feed(up(1, 100, 100, M1), DRAGS);
  GIT_STATE__begin_dbclick(nullptr);
  EXPECT_EQ(GIT_STATE_ask_state(), GIT_S_dbclick_zone);
  EXPECT_NE(GIT_STATE_ask_timers().dbclick, nullptr);
  // One millisecond past the default double-click time, so the time-out has fired by the time the
  // state is read.
  feed(wait(HL_DEFAULT_DBCLICK_MS + 1), DRAGS);
  EXPECT_EQ(GIT_STATE_ask_state(), GIT_S_motion);
  EXPECT_EQ(GIT_STATE_ask_timers().dbclick, nullptr);

  // A press held in the confirmation zone leaves it for the drag zone
  // after the quick-pick delay (350 ms for a confirmation delay up to 10,
  // 750 ms above).
  for (const int delay : {2, 10, 11}) {
    SCOPED_TRACE(delay);
    // Each pass restarts the machine with a new confirmation delay. Delays 2 and 10 take the short
    // quick-pick time and 11 takes the long one.
    GIT_set_confirmation_delay(delay);
    GIT_STATE_init();
    feed(motion(300 + delay, 100), DRAGS);
    GIT_STATE_begin_conf_zone();
    feed(wait(GIT_CONF_DELAY_MS + 1), DRAGS);
    // Even after waiting past the confirmation delay, a press at the zone's point still answers as
    // a press in the confirmation zone.
    const GIT__ACTION a = feed(down(1, 300 + delay, 100, M1), DRAGS);
    EXPECT_EQ(a.action, GIT_A_mb_down_cz);
    const unsigned qp = delay > 10 ? GIT_QP_LONG_DELAY_MS : GIT_QP_SHORT_DELAY_MS;
    // One millisecond short of the quick-pick time, the machine is still in the confirmation zone.
    // The final millisecond moves it to the drag zone.
    feed(wait(static_cast<int>(qp) - 1), DRAGS);
    EXPECT_EQ(GIT_STATE_ask_state(), GIT_S_conf_zone);
    feed(wait(1), DRAGS);
    EXPECT_EQ(GIT_STATE_ask_state(), GIT_S_drag_zone);
    // Releases the button so the next pass starts with no button held.
    feed(up(1, 300 + delay, 100, M1), DRAGS);
  }
}

TEST_F(GitStateMachineTest, MB3ReleaseAllowsThePopupUnlessMB2WasReleasedMeanwhile) {
  // A plain MB3 click allows the pop-up.
  feed(down(3, 100, 100, M3), DRAGS);
  feed(up(3, 100, 100, M3), DRAGS);
  EXPECT_TRUE(GIT_allow_popup_on_MB3_up());

  // MB2 pressed and released while MB3 is held: the MB3 release ends a
  // view gesture; the client's question is answered once, then allowed.
  feed(down(3, 100, 100, M3), DRAGS);
  feed(down(2, 100, 100, M2 | M3), DRAGS);
  feed(up(2, 100, 100, M2 | M3), DRAGS);
  // This MB3 release ends a view gesture, so it is not reported as an MB3 release.
  const GIT__ACTION a = feed(up(3, 100, 100, M3), DRAGS);
  EXPECT_FALSE(a.mb3_release);
  // The first question after such a release is refused and the next one is allowed, so the refusal
  // holds for one question only.
  EXPECT_FALSE(GIT_allow_popup_on_MB3_up());
  EXPECT_TRUE(GIT_allow_popup_on_MB3_up());

  // Any press allows it again before the client asks.
  feed(down(3, 100, 100, M3), DRAGS);
  feed(down(2, 100, 100, M2 | M3), DRAGS);
  feed(up(2, 100, 100, M2 | M3), DRAGS);
  // A press of another button while MB3 is held allows the pop-up again without the client having
  // asked.
  feed(down(1, 100, 100, M1 | M3), DRAGS);
  EXPECT_TRUE(GIT_allow_popup_on_MB3_up());
}

TEST_F(GitStateMachineTest, BeforeItStartsNothingHappens) {
  // After a session reset with no GIT_STATE_init, the machine is off. A press then gives no action
  // and arms no drag timer.
  kvui::reset_session();
  const GIT__ACTION a = feed(down(1, 100, 100, M1), DRAGS);
  EXPECT_EQ(a.action, GIT_A_none);
  EXPECT_EQ(GIT_STATE_ask_state(), GIT_S_off);
  EXPECT_EQ(GIT_STATE_ask_timers().drag, nullptr);
}

TEST_F(GitStateMachineTest, StateNames) {
  EXPECT_STREQ(GIT_STATE_ask_state_str(GIT_S_off), "GIT_S_off");
  EXPECT_STREQ(GIT_STATE_ask_state_str(GIT_S_single_pt_zone), "GIT_S_single_pt_zone");
  // States with no name, and numbers beyond the known states such as 9, all give the same
  // unknown-state text.
  EXPECT_STREQ(GIT_STATE_ask_state_str(GIT_S_bogus_pick), "!!!Unknown state!!!");
  EXPECT_STREQ(GIT_STATE_ask_state_str(GIT_S_dbclick_zone), "GIT_S_dbclick_zone");
  EXPECT_STREQ(GIT_STATE_ask_state_str(9), "!!!Unknown state!!!");
}

} // namespace
