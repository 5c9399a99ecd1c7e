// The graphics window's cursor as the windowing layer receives it: the
// shape chosen from the gesture state and the context under the cursor,
// the tip shown once the cursor rests, the override, the updates held back
// while snapping, and the window's cursor record started and stopped.
#include <string>
#include <vector>

#include "../gestures/git_context_fixture.h"
#include "basesvc/errors/debug.h"
#include "headless/headless.h"
#include "kvui/graphics/cursors/csr_override.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/git_internal.h"
#include <kvui/infer_pt.h>

namespace {

// Added to layer shapes 23 and above, so shown() gives the same identifiers GIT_CSR_update_cursor
// returns. For example, a layer shape of 23 reads as 1000.
constexpr int EXTENDED_OFFSET = 977;

// Fixture that points the device layer's cursor at the test window before each test, so updates
// reach a window that has a cursor record.
class GitCursorTest : public GitContextTest {
protected:
  void SetUp() override {
    GitContextTest::SetUp();
    DSS_DVC_set_cursor_window(WINDOW);
  }
  // The shape the layer last showed, as an engine identifier.
  static int shown() {
    HL_graphics_cursor_s c;
    // -100 marks a window without a cursor record; no expected shape uses that value.
    if (!HL_graphics_cursor(WINDOW, &c))
      return -100;
    // Shapes below 23 pass through unchanged, so the 0, 3, 5, 10 and 11 seen in the tests are raw
    // layer shapes.
    return c.shape >= 23 ? c.shape + EXTENDED_OFFSET : c.shape;
  }
  // The gesture state machine fed a press of MB1 and, with `drag`, a motion
  // that starts a drag.
  static void press(bool drag) {
    // The same settings judge both the press and the motion.
    constexpr GIT_STATE_settings_s UNTRAPPED{false, true, false, false, false};
    GIT_physical_gesture_s g{};
    g.window = WINDOW;
    g.evt_type = MB_DOWN;
    g.button = GIT_MB1;
    g.button_mask = GIT_MASK_MB1;
    g.x = g.y = 100;
    GIT__ACTION action{};
    GIT_STATE_ask_action(&g, &UNTRAPPED, &action);
    if (!drag)
      return;
    g.evt_type = MOTION;
    // The motion runs from x 100 to 140, a 40-unit move. The DRAGGING rows rely on it to start a
    // drag.
    g.x = 140;
    GIT_STATE_ask_action(&g, &UNTRAPPED, &action);
  }
  // Lets a pending cursor timer fire, so that the next update shows.
  static void settle() {
    // A 100 wait is longer than the 60 that other tests show is enough for the cursor timer to
    // fire.
    HL_queue_wait(100);
    HL_run_pending();
  }
  static HL_graphics_cursor_s layer() {
    HL_graphics_cursor_s c;
    EXPECT_TRUE(HL_graphics_cursor(WINDOW, &c));
    return c;
  }
};

TEST_F(GitCursorTest, TheContextUnderTheCursorChoosesTheShapeTheLayerShows) {
  enum state_t { IDLE, CONF_ZONE, BOGUS_PICK, DRAGGING };
  // Bit 27 of the options mask. With it set, a preview-only object gives 1000 instead of 1001.
  constexpr std::uint32_t PREVIEW_OPTION = 1u << 27;
  const struct {
    const char *name;
    std::uint32_t mask;
    // Defaults for the fields a row leaves out: no hint, pick size 2, no decoration, idle state,
    // and no snap, preview, options or object drag.
    int hint = 0;
    int pick_size = 2;
    int cdec = 0;
    state_t state = IDLE;
    bool snap = false;
    bool preview = false;
    std::uint32_t options = 0;
    bool object_drag = false;
    int expected;
  } rows[] = {
      {.name = "position only", .mask = GIT_GCB_SINGLE_POSITION, .expected = 1000},
      {.name = "object drag only", .mask = GIT_GCB_OBJECT_DRAG, .expected = 1001},
      {.name = "object drag, hint 2", .mask = GIT_GCB_OBJECT_DRAG, .hint = 2, .expected = 1030},
      {.name = "handle drag, hint 3", .mask = GIT_GCB_HANDLE_DRAG, .hint = 3, .expected = 1040},
      {.name = "handle drag, hint 4", .mask = GIT_GCB_HANDLE_DRAG, .hint = 4, .expected = 1050},
      {.name = "position and drag, hint 2", .mask = GIT_GCB_SINGLE_POSITION | GIT_GCB_OBJECT_DRAG, .hint = 2,
       .expected = 1031},
      {.name = "position and drag, hint 4", .mask = GIT_GCB_RECTANGLE_POSITION | GIT_GCB_HANDLE_DRAG, .hint = 4,
       .expected = 1051},
      {.name = "position and drag, no hint", .mask = GIT_GCB_SINGLE_POSITION | GIT_GCB_HANDLE_DRAG,
       .expected = 1000},
      {.name = "select, small", .mask = GIT_GCB_SINGLE_SELECTION, .pick_size = 1, .expected = 1004},
      {.name = "select, large", .mask = GIT_GCB_SINGLE_SELECTION, .pick_size = 3, .expected = 1006},
      {.name = "decoration 3, medium", .mask = GIT_GCB_SINGLE_SELECTION, .cdec = 3, .expected = 1107},
      {.name = "decoration 12, large", .mask = GIT_GCB_SINGLE_DESELECTION, .pick_size = 3, .cdec = 12,
       .expected = 1135},
      {.name = "decoration 13", .mask = GIT_GCB_SINGLE_SELECTION, .cdec = 13, .expected = 1005},
      {.name = "select, hint 2", .mask = GIT_GCB_SINGLE_SELECTION, .hint = 2, .expected = 1035},
      {.name = "select, hint 3", .mask = GIT_GCB_SINGLE_SELECTION, .hint = 3, .expected = 1045},
      {.name = "select, hint 4", .mask = GIT_GCB_SINGLE_SELECTION, .hint = 4, .expected = 1053},
      {.name = "snapping", .mask = GIT_GCB_SNAP, .snap = true, .expected = 1021},
      {.name = "confirmation zone", .mask = GIT_GCB_SINGLE_SELECTION, .state = CONF_ZONE, .expected = 1002},
      {.name = "confirmation zone, hint 2", .mask = GIT_GCB_SINGLE_SELECTION, .hint = 2, .state = CONF_ZONE,
       .expected = 1032},
      {.name = "confirmation zone, hint 4", .mask = GIT_GCB_RESELECT_LAST, .hint = 4, .state = CONF_ZONE,
       .expected = 1055},
      {.name = "confirmation zone, snapping", .mask = GIT_GCB_SNAP, .pick_size = 3, .state = CONF_ZONE,
       .snap = true, .expected = 1025},
      {.name = "bogus pick", .mask = GIT_GCB_SINGLE_SELECTION, .cdec = 3, .state = BOGUS_PICK, .expected = 1003},
      {.name = "bogus pick, hint 2", .mask = GIT_GCB_SINGLE_SELECTION, .hint = 2, .state = BOGUS_PICK,
       .expected = 1033},
      {.name = "bogus pick, hint 3", .mask = GIT_GCB_SINGLE_SELECTION, .hint = 3, .state = BOGUS_PICK,
       .expected = 1043},
      {.name = "bogus pick, hint 4", .mask = GIT_GCB_SINGLE_SELECTION, .hint = 4, .state = BOGUS_PICK,
       .expected = 1056},
      {.name = "preview-only, hint 2", .mask = GIT_GCB_SINGLE_SELECTION, .hint = 2, .preview = true,
       .expected = 1030},
      {.name = "preview-only", .mask = GIT_GCB_SINGLE_SELECTION, .preview = true, .expected = 1001},
      {.name = "preview-only, option 27", .mask = GIT_GCB_SINGLE_SELECTION, .preview = true,
       .options = PREVIEW_OPTION, .expected = 1000},
      {.name = "preview-only, position", .mask = GIT_GCB_SNAP | GIT_GCB_SINGLE_POSITION, .preview = true,
       .expected = 1000},
      {.name = "dragging, position", .mask = GIT_GCB_SINGLE_POSITION, .state = DRAGGING, .expected = 1000},
      {.name = "dragging, rectangle", .mask = GIT_GCB_RECTANGLE_SELECTION, .cdec = 2, .state = DRAGGING,
       .expected = 1104},
      {.name = "object drag, path", .mask = GIT_GCB_DRAG_PATH | GIT_GCB_SNAP, .state = DRAGGING, .snap = true,
       .object_drag = true, .expected = 11},
      {.name = "object drag, snapping", .mask = GIT_GCB_OBJECT_DRAG, .pick_size = 3, .state = DRAGGING,
       .snap = true, .object_drag = true, .expected = 1022},
      {.name = "object drag, nowhere to drop", .mask = GIT_GCB_OBJECT_DRAG, .state = DRAGGING,
       .object_drag = true, .expected = 1007},
      {.name = "object drag onto an object", .mask = GIT_GCB_DRAG_TO_OBJECT, .state = DRAGGING,
       .object_drag = true, .expected = 1009},
      {.name = "object drag onto a preview", .mask = GIT_GCB_DRAG_TO_OBJECT, .state = DRAGGING, .preview = true,
       .object_drag = true, .expected = 1007},
      {.name = "empty mask", .mask = 0, .cdec = 3, .expected = 0},
      {.name = "double click only", .mask = GIT_GCB_DBCLICK, .expected = 0},
  };
  // Each row rebuilds the whole context and gesture state, so the result does not depend on the
  // order of the rows.
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    // The pick size shows its own cursor first (the window's start sized
    // the pick radii); that update settles before the row's.
    GIT_set_pick_size(row.pick_size);
    settle();
    // Clears whatever the previous row left behind, such as a drag, a bogus pick or a confirmation
    // zone.
    GIT_STATE_init();
    if (row.state == CONF_ZONE)
      GIT_STATE_begin_conf_zone();
    if (row.state == BOGUS_PICK || row.state == DRAGGING)
      press(row.state == DRAGGING);
    if (row.state == BOGUS_PICK)
      GIT_STATE_set_bogus_pick();
    GIT_set_dm_drag(row.object_drag);
    own_.type = row.mask;
    own_.presel_csr_hint = row.hint;
    own_.cursor_cdec = row.cdec;
    own_.snap_presel = row.snap;
    own_.options_mask = row.options;
    // The preselected object is reset and given id 10, the fixture's object, so from row to row
    // only its preview flag varies.
    own_.presel = SEL_selected_object_s{};
    own_.presel.eid = 10;
    SEL_set_object_preview_only(&own_.presel, row.preview);
    // Both calls must return the row's shape, and the layer must then show that same shape.
    EXPECT_EQ(GIT_CSR_update_cursor(false), row.expected);
    EXPECT_EQ(GIT_CSR_update_cursor(true), row.expected);
    EXPECT_EQ(shown(), row.expected);
  }
}

TEST_F(GitCursorTest, TheSnapToolbarShowsThePositionCursorUntilAShownMethodIsOn) {
  GIT_set_pick_size(2);
  own_.type = GIT_GCB_SNAP | GIT_GCB_SINGLE_POSITION;
  own_.snap_toolbar = true;
  // The toolbar shows only the end-point method. A toggled method counts only if the toolbar shows
  // it.
  own_.snap_tb_vis_mask = INFER_PT_METHOD_ENDP;
  INFER_PT_set_tb_toggles(INFER_PT_METHOD_MIDP);
  EXPECT_EQ(GIT_CSR_update_cursor(false), 1000) << "the method on is not shown";
  INFER_PT_set_tb_toggles(INFER_PT_METHOD_ENDP | INFER_PT_METHOD_MIDP);
  EXPECT_EQ(GIT_CSR_update_cursor(false), 1005) << "decorated";
  own_.snap_toolbar = false;
  INFER_PT_set_tb_toggles(0);
  // With the toolbar off, the toggle mask is ignored, and the shape stays at the decorated 1005
  // even with no toggles on.
  EXPECT_EQ(GIT_CSR_update_cursor(false), 1005) << "without the toolbar the toggles do not count";
}

TEST_F(GitCursorTest, TheClientsCursorAndTipWinAndBadValuesFallBackToTheSystemCursor) {
  own_.type = GIT_GCB_SINGLE_SELECTION;
  GIT_set_cursor_tip(&own_, GIT_TIP_ROTATE);
  // A client cursor within range, here 5, is shown as given instead of the engine's choice.
  own_.cursor = 5;
  EXPECT_EQ(GIT_CSR_update_cursor(true), 5);
  EXPECT_EQ(layer().shape, 5);
  EXPECT_EQ(layer().tip, GIT_TIP_ROTATE) << "the cursor rests: the tip shows";

  // GIT_CSR_default gives the choice back to the engine, which picks 1005 for a single selection
  // at the fixture's pick size.
  own_.cursor = GIT_CSR_default;
  EXPECT_EQ(GIT_CSR_update_cursor(true), 1005);
  EXPECT_EQ(layer().tip, GIT_TIP_ROTATE) << "the engine's choice keeps the client's tip";

  // One past the last tip index is outside the tip table, so both the returned shape and the
  // layer's tip fall back to 0.
  own_.cursor_tip = GIT_TIP_ask_last_index() + 1;
  EXPECT_EQ(GIT_CSR_update_cursor(true), 0) << "a tip outside the table";
  EXPECT_EQ(layer().tip, 0);
  own_.cursor_tip = 0;
  // 23 is the first value out of range for a client cursor, the same value at which shown() starts
  // adding EXTENDED_OFFSET.
  own_.cursor = 23;
  EXPECT_EQ(GIT_CSR_update_cursor(true), 0) << "a cursor outside the range";

  own_.cursor = GIT_CSR_default;
  // A started drag marked bogus gives shape 10. GIT_STATE_init then clears it so the later checks
  // start idle.
  press(true);
  GIT_STATE_set_bogus_drag(true);
  EXPECT_EQ(GIT_CSR_update_cursor(true), 10);
  GIT_STATE_init();

  own_.magic = 0;
  EXPECT_EQ(GIT_CSR_update_cursor(true), 0) << "a context with a bad magic";
  // The magic is put back so the next check fails only because of the window.
  own_.magic = SEL_CONTEXT_MAGIC;

  // WINDOW + 1 has no cursor record, so the update has nowhere to show and returns 0.
  DSS_DVC_set_cursor_window(WINDOW + 1);
  EXPECT_EQ(GIT_CSR_update_cursor(true), 0) << "a window without a cursor record";
}

TEST_F(GitCursorTest, ATipShowsOnlyOnceTheCursorRests) {
  own_.type = GIT_GCB_SINGLE_POSITION;
  GIT_set_cursor_tip(&own_, GIT_TIP_END_POINT);
  HL_queue_move_graphics(WINDOW, 300, 300);
  HL_queue_call([] { EXPECT_EQ(layer().tip, 0) << "moving: no tip"; }, "look while moving");
  HL_queue_wait(60);
  HL_run_pending();
  EXPECT_EQ(layer().tip, GIT_TIP_END_POINT) << "shown by the idle time-out";
  EXPECT_EQ(shown(), 1000);
  GIT_CSR_clear_cursor_tip();
  EXPECT_EQ(layer().tip, 0);
}

TEST_F(GitCursorTest, AnOverrideIsShownAndReturnedWhileTheChoiceIsKept) {
  own_.type = GIT_GCB_SINGLE_POSITION;
  // Shows 1000 first, so a chosen shape is waiting behind the override.
  GIT_CSR_update_cursor(true);
  GIT_CSR_set_override_cursor(3);
  EXPECT_EQ(shown(), 3);
  own_.type = GIT_GCB_OBJECT_DRAG;
  EXPECT_EQ(GIT_CSR_update_cursor(true), 3) << "the override is returned";
  EXPECT_EQ(shown(), 3) << "and stays shown";

  // -1 is left out of this list because it ends the override instead of being refused.
  const int refused[] = {-2, 23, 999, 1011, 1136};
  for (int type : refused) {
    GIT_CSR_set_override_cursor(type);
    EXPECT_EQ(GIT_CSR_ask_override_cursor(), 3) << type << " refused";
  }
  GIT_CSR_set_override_cursor(1002);
  EXPECT_EQ(shown(), 1002) << "an engine cursor may be forced";
  EXPECT_EQ(GIT_CSR_update_cursor(true), 1002);

  GIT_CSR_set_override_cursor(-1);
  // The type changed to object drag while the override stood, so 1001 shows once the override
  // ends.
  EXPECT_EQ(shown(), 1001) << "ended: the shape chosen meanwhile shows";
  EXPECT_EQ(GIT_CSR_update_cursor(true), 1001);
}

TEST_F(GitCursorTest, WhileSnappingFiveUpdatesAreHeldBackAndTheSixthGoesThrough) {
  own_.type = GIT_GCB_SNAP | GIT_GCB_SINGLE_POSITION;
  const int before = layer().changes;
  // The first update under snapping shows at once and starts the timer.
  GIT_CSR_update_cursor(true);
  EXPECT_EQ(layer().changes, before + 1) << "the first shows and starts the timer";
  EXPECT_TRUE(git::csr_timer_pending());
  // Updates two through six are each counted as deferred instead of shown.
  for (int i = 1; i <= 5; ++i) {
    GIT_CSR_update_cursor(true);
    EXPECT_EQ(git::csr_deferred_updates(), i);
  }
  EXPECT_EQ(layer().changes, before + 1) << "five held back";
  // The seventh update overall comes after five deferred ones. It goes through, the count drops to
  // 0 and the timer starts again.
  GIT_CSR_update_cursor(true);
  EXPECT_EQ(layer().changes, before + 2) << "the seventh is forced";
  EXPECT_EQ(git::csr_deferred_updates(), 0);
  EXPECT_TRUE(git::csr_timer_pending()) << "and starts the timer again";

  // When the timer fires it shows the cursor once and does not start again.
  HL_queue_wait(60);
  HL_run_pending();
  EXPECT_EQ(layer().changes, before + 3) << "the timer shows the cursor once";
  EXPECT_FALSE(git::csr_timer_pending()) << "without starting itself again";

  // Without the snap bit no timer starts.
  own_.type = GIT_GCB_SINGLE_POSITION;
  GIT_CSR_update_cursor(true);
  EXPECT_FALSE(git::csr_timer_pending()) << "no timer without snapping";
}

// Updates held back before the timer showed the cursor do not count
// against the next run: it again shows the first, holds back five and
// forces the seventh.
TEST_F(GitCursorTest, AfterTheTimerShowsTheCursorTheNextRunHoldsBackFiveAgain) {
  own_.type = GIT_GCB_SNAP | GIT_GCB_SINGLE_POSITION;
  // These three updates show one and defer two, and then the timer shows the cursor. For the run
  // below to defer five again, the timer has to clear the deferred count.
  for (int i = 0; i < 3; ++i)
    GIT_CSR_update_cursor(true);
  HL_queue_wait(60);
  HL_run_pending();
  ASSERT_FALSE(git::csr_timer_pending()) << "the timer has shown the cursor";
  const int before = layer().changes;
  std::vector<int> shown_after;
  for (int i = 1; i <= 7; ++i) {
    GIT_CSR_update_cursor(true);
    shown_after.push_back(layer().changes - before);
  }
  EXPECT_EQ(shown_after, (std::vector<int>{1, 1, 1, 1, 1, 1, 2}))
      << "the first shows, five are held back, the seventh is forced";
}

TEST_F(GitCursorTest, AWindowsCursorRecordIsStartedAndStoppedWithTheLayer) {
  constexpr int OTHER = WINDOW + 1;
  ASSERT_TRUE(HL_open_graphics_window(OTHER));
  HL_graphics_cursor_s c;
  // A window that has just been opened has no cursor record until GIT_init_device runs, and that
  // call also sets the device's client data 0.
  EXPECT_FALSE(HL_graphics_cursor(OTHER, &c));
  GIT_init_device(OTHER);
  ASSERT_TRUE(HL_graphics_cursor(OTHER, &c));
  EXPECT_NE(c.handle, layer().handle) << "a cursor object of its own";
  ASSERT_NE(DSS_DVC_ask_client_data(OTHER, 0), nullptr);

  const int to[2] = {30, 40};
  // Warping moves the pointer the layer reports to (30, 40), and the cursor position read back for
  // that window has y 40.
  EXPECT_TRUE(GIT_CSR__warp_cursor(OTHER, to));
  int x = 0, y = 0;
  ASSERT_TRUE(HL_graphics_pointer(&x, &y));
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  int at[2] = {};
  EXPECT_TRUE(GIT_CSR_ask_cursor_pos(OTHER, at));
  EXPECT_EQ(at[1], 40);

  // Killing the device removes both the record and the client data, so warping and position
  // queries then fail.
  GIT_kill_device(OTHER);
  EXPECT_FALSE(HL_graphics_cursor(OTHER, &c));
  EXPECT_EQ(DSS_DVC_ask_client_data(OTHER, 0), nullptr);
  EXPECT_FALSE(GIT_CSR__warp_cursor(OTHER, to)) << "no record: nothing moves";
  EXPECT_FALSE(GIT_CSR_ask_cursor_pos(OTHER, at));
  // With the cursor window on the killed window, the double-click delay reads 0. Back on the test
  // window it is the layer's default.
  DSS_DVC_set_cursor_window(OTHER);
  EXPECT_EQ(GIT_CSR_ask_dbclick_delay(), 0);
  DSS_DVC_set_cursor_window(WINDOW);
  EXPECT_EQ(GIT_CSR_ask_dbclick_delay(), HL_DEFAULT_DBCLICK_MS);
}

} // namespace
