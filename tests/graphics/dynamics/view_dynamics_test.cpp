// Middle-button view dynamics as the hand drives them: which host service
// a drag starts and ends, keys changed mid-drag, and the centre of
// rotation that holding the button still sets.
#include <cmath>

#include "basesvc/session/callback.h"
#include "basesvc/session/kv_reason.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/view_motion.h"
#include "view_dynamics_fixture.h"
#include <kvui/uipos.h>

namespace {

// GIT_MDYN__type_of maps keys and button mask to a kind: MB2 alone rotates, with Shift pans, with
// Ctrl zooms, and with Alt or Ctrl+Shift gives nothing; MB1+MB2 zooms even with Shift, MB2+MB3
// pans, and MB1 alone or every button gives nothing.
TEST(MouseDynamicsKinds, ButtonsAndKeysChooseTheKind) {
  const struct {
    int modifiers, mask, kind;
  } cases[] = {
      {0, GIT_MASK_MB2, GIT_MDYN_ROTATE},
      {GIT_MOD_SHIFT, GIT_MASK_MB2, GIT_MDYN_PAN},
      {GIT_MOD_CTRL, GIT_MASK_MB2, GIT_MDYN_ZOOM},
      {GIT_MOD_ALT, GIT_MASK_MB2, GIT_MDYN_INVALID},
      {GIT_MOD_CTRL | GIT_MOD_SHIFT, GIT_MASK_MB2, GIT_MDYN_INVALID},
      {0, GIT_MASK_MB1 | GIT_MASK_MB2, GIT_MDYN_ZOOM},
      {GIT_MOD_SHIFT, GIT_MASK_MB1 | GIT_MASK_MB2, GIT_MDYN_ZOOM},
      {0, GIT_MASK_MB2 | GIT_MASK_MB3, GIT_MDYN_PAN},
      {0, GIT_MASK_MB1, GIT_MDYN_INVALID},
      {0, GIT_MASK_ALL, GIT_MDYN_INVALID},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(GIT_MDYN__type_of(c.modifiers, c.mask), c.kind) << c.modifiers << " " << c.mask;
    // GIT_MDYN__is_applicable must agree with the kind: true exactly when the kind is not
    // GIT_MDYN_INVALID.
    EXPECT_EQ(GIT_MDYN__is_applicable(c.modifiers, c.mask), c.kind != GIT_MDYN_INVALID);
  }
}

// Each case drags with the default points: rotation begins with the spec 3, 32 and ends with
// "rotate 0", Shift and Ctrl give pan and zoom, and Alt starts no service at all.
TEST_F(ViewDynamicsTest, AnMb2DragRunsTheHostServiceOfItsKindFromPressToRelease) {
  const struct {
    int keys;
    std::vector<std::string> calls;
  } cases[] = {
      {0, {"rotate 3 32 1", "rotate 0"}},
      {HL_SHIFT, {"pan 1", "pan 0"}},
      {HL_CTRL, {"zoom 1", "zoom 0"}},
      {HL_ALT, {}},
  };
  for (const auto &c : cases) {
    // Both records are cleared per case, since the fixture only clears them in SetUp.
    services().clear();
    heard().clear();
    mb2_drag(c.keys);
    run();
    EXPECT_EQ(services(), c.calls) << "keys " << c.keys;
    EXPECT_FALSE(GIT_MDYN_ask_dragging()) << "nothing runs once the button is up";
    EXPECT_TRUE(heard().empty()) << "the client hears nothing of the view's move";
  }
}

TEST_F(ViewDynamicsTest, AMemberViewTurnsOnlyWhileExpandedAndPansOtherwise) {
  // View 1 made a member view of a drawing: the display lets it turn only
  // while it is expanded; unexpanded it still accepts dynamics, and pans.
  ASSERT_TRUE(DSS_VIEW__set_kind(1, 0, true, true));
  const struct {
    bool expanded;
    std::vector<std::string> calls;
  } cases[] = {{true, {"rotate 3 32 1", "rotate 0"}}, {false, {"pan 1", "pan 0"}}};
  for (const auto &c : cases) {
    DISPLAY__set_work_view_expanded(1, c.expanded);
    services().clear();
    mb2_drag(0);
    run();
    EXPECT_EQ(services(), c.calls) << (c.expanded ? "expanded" : "not expanded");
  }
  // View 99 is not in the loaded model, so both queries are false.
  EXPECT_FALSE(DSS_VIEW_can_be_rotated(99)) << "a view the display does not show";
  EXPECT_FALSE(DSS_VIEW_can_apply_dynamics(99));
}

// Shift comes with the second motion, while the button is still down: the rotation ends and a pan
// begins with no release between, and dragging stays true until the release, which also carries
// Shift.
TEST_F(ViewDynamicsTest, AKeyPressedMidDragEndsTheRotationAndPans) {
  HL_queue_move_graphics(WINDOW, 400, 300);
  HL_queue_press_graphics(WINDOW, 400, 300, HL_MB2, 0);
  HL_queue_wait(200);
  HL_queue_move_graphics(WINDOW, 420, 300);
  HL_queue_move_graphics_with_keys(WINDOW, 440, 300, HL_SHIFT);
  HL_queue_move_graphics(WINDOW, 460, 300);
  run();
  EXPECT_EQ(services(), (std::vector<std::string>{"rotate 3 32 1", "rotate 0", "pan 1"}));
  EXPECT_TRUE(GIT_MDYN_ask_dragging());
  HL_queue_release_graphics(WINDOW, 460, 300, HL_MB2, HL_SHIFT);
  run();
  EXPECT_EQ(services().back(), "pan 0");
  EXPECT_FALSE(GIT_MDYN_ask_dragging());
}

// A Ctrl drag is left running with no release queued; GIT_kill_mb2_dynamics ends it at once and
// the host gets the zoom end.
TEST_F(ViewDynamicsTest, AMotionWithNoButtonEndsADynamicsLeftRunning) {
  HL_queue_move_graphics(WINDOW, 400, 300);
  HL_queue_press_graphics(WINDOW, 400, 300, HL_MB2, HL_CTRL);
  HL_queue_wait(200);
  HL_queue_move_graphics(WINDOW, 420, 300);
  run();
  ASSERT_TRUE(GIT_MDYN_ask_dragging());
  GIT_kill_mb2_dynamics();
  EXPECT_FALSE(GIT_MDYN_ask_dragging());
  EXPECT_EQ(services(), (std::vector<std::string>{"zoom 1", "zoom 0"}));
}

// A Shift drag is left running, and exiting the event loop ends it; the host gets "pan 0" with no
// release.
TEST_F(ViewDynamicsTest, ALoopEndedMidDragEndsTheHostsMoveToo) {
  HL_queue_move_graphics(WINDOW, 400, 300);
  HL_queue_press_graphics(WINDOW, 400, 300, HL_MB2, HL_SHIFT);
  HL_queue_wait(200);
  HL_queue_move_graphics(WINDOW, 420, 300);
  run();
  ASSERT_TRUE(GIT_MDYN_ask_dragging());
  GIT_event_loop_exit();
  EXPECT_FALSE(GIT_MDYN_ask_dragging());
  EXPECT_EQ(services(), (std::vector<std::string>{"pan 1", "pan 0"}));
}

// A begin that comes while a move runs (a press without its release) ends
// that move first: the host never sees two begun.
TEST_F(ViewDynamicsTest, ABeginMidMoveEndsTheMoveFirst) {
  // Two begins are called straight, with no drag end between, then one end; the recorded calls
  // show the pan ended before the zoom began.
  const double at[3] = {400, 300, 0};
  GIT_MDYN__begin(WINDOW, GIT_MOD_SHIFT, GIT_MASK_MB2, at);
  GIT_MDYN__begin(WINDOW, GIT_MOD_CTRL, GIT_MASK_MB2, at);
  GIT_MDYN__process_end_drag();
  EXPECT_EQ(services(), (std::vector<std::string>{"pan 1", "pan 0", "zoom 1", "zoom 0"}));
  EXPECT_FALSE(GIT_MDYN_ask_dragging());
}

// ---- Centre of rotation ----

int markers_of_kind(int kind) {
  int n = 0;
  for (const DSS_TEMP_marker_s &m : DSS_TEMP_ask_markers())
    n += m.kind == kind ? 1 : 0;
  return n;
}
// The marker kind the centre tests count.
constexpr int COR_MARKER = 97;

TEST_F(ViewDynamicsTest, HoldingMb2StillSetsATemporaryCentreUntilTheRelease) {
  double centre[3];
  // No centre is set before the press.
  EXPECT_FALSE(GIT_MDYN_ask_cor_of_view(work_view(), centre));
  HL_queue_move_graphics(WINDOW, 600, 600);
  HL_queue_press_graphics(WINDOW, 600, 600, HL_MB2, 0);
  // The button is held still 50 ms past GIT_ask_mb2_hold(), with no motion, so no drag begins.
  HL_queue_wait(GIT_ask_mb2_hold() + 50);
  run();
  ASSERT_TRUE(GIT_MDYN_ask_cor_of_view(work_view(), centre));
  // Only finiteness is checked here, not where the centre lies.
  EXPECT_TRUE(std::isfinite(centre[0]) && std::isfinite(centre[1]) && std::isfinite(centre[2]));
  EXPECT_EQ(markers_of_kind(COR_MARKER), 1) << "the marker shows where the view will turn";

  HL_queue_release_graphics(WINDOW, 600, 600, HL_MB2, 0);
  run();
  EXPECT_FALSE(GIT_MDYN_ask_cor_of_view(work_view(), centre)) << "the centre lasted one hold";
  EXPECT_EQ(markers_of_kind(COR_MARKER), 0);
  EXPECT_FALSE(GIT_MDYN_ask_dragging());
}

TEST_F(ViewDynamicsTest, NoCentreWhereTheHostRotatesOtherwise) {
  // The host now gives rotate type 1 instead of the centre-of-rotation type, so the same hold sets
  // neither centre nor marker.
  default_rotate_type() = 1;
  HL_queue_move_graphics(WINDOW, 600, 600);
  HL_queue_press_graphics(WINDOW, 600, 600, HL_MB2, 0);
  HL_queue_wait(GIT_ask_mb2_hold() + 50);
  run();
  double centre[3];
  EXPECT_FALSE(GIT_MDYN_ask_cor_of_view(work_view(), centre));
  EXPECT_EQ(markers_of_kind(COR_MARKER), 0);
  // The release is queued so the button is not left down when the test ends.
  HL_queue_release_graphics(WINDOW, 600, 600, HL_MB2, 0);
  run();
}

// Set Rotation Point runs until the part changes; a new layout while it
// runs draws the centre objects again.
TEST_F(ViewDynamicsTest, TheCentreSelectionEndsWithThePart) {
  // The whole test runs inside a loop callback, where GIT_MDYN_allow_cor_mode returns false while
  // the centre selection runs.
  in_loop(EVT_EVENT_TOP_LEVEL, &own_, [] {
    const std::uint32_t view = DISPLAY_ask_tag_of_active_vseq(1);
    GIT_MDYN_activate_cor();
    EXPECT_FALSE(GIT_MDYN_allow_cor_mode(view, true, nullptr)) << "the centre selection runs";
    CALLBACK_call_list(KV_REASON_ask_reason_number(5), nullptr);
    EXPECT_FALSE(GIT_MDYN_allow_cor_mode(view, true, nullptr)) << "a new layout leaves it running";
    // Loading replaces the part, so the view tag is asked again instead of reusing view.
    load("part 1\nview 1 0 0 1000 800 work\n");
    EXPECT_TRUE(GIT_MDYN_allow_cor_mode(DISPLAY_ask_tag_of_active_vseq(1), true, nullptr))
        << "another part ends the centre selection";
  });
}

// Set Rotation Point takes the next position the user gives: in a window
// that shares the session's selection, the click reaches the centre
// selection, not the loop's client, and the selection ends with it.
TEST_F(ViewDynamicsTest, AClickDuringTheCentreSelectionSetsTheViewsCentre) {
  // The device now shares the session's default selection rather than own_, so the click can reach
  // the centre selection.
  SEL_stack_set_selection_on_device(WINDOW, GIT_DEVICE_DEFAULT_SELECTION, nullptr);
  const std::uint32_t view = work_view();
  double centre[3];
  // Queued calls run inside the loop in order, so the check sees the state after the click and the
  // 500 ms wait.
  HL_queue_call([] { GIT_MDYN_activate_cor(); }, "Set Rotation Point");
  HL_queue_mouse_click_graphics(WINDOW, 700, 600, HL_MB1, 0);
  HL_queue_wait(500);
  HL_queue_call([&] {
    ASSERT_TRUE(GIT_MDYN_ask_cor_of_view(view, centre)) << "the click set the centre";
    EXPECT_TRUE(GIT_MDYN_allow_cor_mode(view, true, nullptr)) << "the centre selection ended";
  }, "check");
  run();
  EXPECT_TRUE(heard().empty()) << "the window's client heard nothing of the click";
  // Empty space: the position projected into the view.
  const double position[2] = {700, 600};
  double expected[3] = {}, at[3] = {};
  // The expected centre is the click position placed in view 1; the stored model centre is mapped
  // back into view 1, and only x and y are compared, within 1e-6.
  ASSERT_TRUE(UIPOS_in_view(position, 1, expected));
  MAP_model_to_view(1, centre, at);
  EXPECT_NEAR(at[0], expected[0], 1e-6);
  EXPECT_NEAR(at[1], expected[1], 1e-6);
}

} // namespace
