// The rubber band and the crosshairs as the user sees them in the graphics
// window's overlay: the context's rubber-band stack and its pending record,
// the rectangle of a drag, guide lines, the client's callback and the
// full-window crosshairs.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "../gestures/git_context_fixture.h"
#include "basesvc/errors/error.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/display/display_space.h"
#include "rendersvc/dvc.h"
#include "winlayer/graphics/cgp_erasures.h"
#include "winlayer/graphics/ogp.h"
#include <kvui/git_context.h>
#include <kvui/uipos.h>

namespace {

// A line of the overlay in window pixels. Equality allows 1e-9 so that coordinates computed
// through the view and scale still match exact expectations.
struct rub_line_s {
  double x1, y1, x2, y2;
  bool operator==(const rub_line_s &o) const {
    return std::fabs(x1 - o.x1) < 1e-9 && std::fabs(y1 - o.y1) < 1e-9 &&
           std::fabs(x2 - o.x2) < 1e-9 && std::fabs(y2 - o.y2) < 1e-9;
  }
};
// Lets gtest failure messages print segments as (x1,y1)-(x2,y2).
std::ostream &operator<<(std::ostream &out, const rub_line_s &s) {
  return out << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

class RubberBandTest : public GitContextTest {
protected:
  // WINDOW becomes both the current device and the cursor window, with a 1000 by 800 extent, which
  // the crosshair test relies on. Its overlay is cleared before each test.
  void SetUp() override {
    GitContextTest::SetUp();
    DSS_DVC__set_current_device(WINDOW);
    DSS_DVC_set_cursor_window(WINDOW);
    DSS_DVC_define_device(WINDOW, 0, 0, 1000, 800);
    OGP_delete_prims();
  }
  // A snapshot of WINDOW's overlay lines in drawing order, keeping only the x and y of each end.
  static std::vector<rub_line_s> lines() {
    std::vector<rub_line_s> out;
    for (const OGP_line_s &l : OGP_ask_lines(WINDOW))
      out.push_back({l.from[0], l.from[1], l.to[0], l.to[1]});
    return out;
  }
  // The context's action record as the state machine leaves it: the
  // cursor at `c`, the button pressed at `press`.
  void at(int action, double cx, double cy, double px = 0, double py = 0) {
    own_.action_info.action = action;
    own_.action_info.pos1[0] = cx;
    own_.action_info.pos1[1] = cy;
    own_.action_info.pos2[0] = px;
    own_.action_info.pos2[1] = py;
  }
  // Drives the top-level event loop with the test's context and an empty body, so queued input and
  // pending records are processed.
  void run() { in_loop(EVT_EVENT_TOP_LEVEL, &own_, [] {}); }
};

// The stack has levels 0 to 2. A push resets the new level to type none, default drag rectangle
// and bgn_gs set. A push at level 2 only logs. Each pop returns the new level and stops at 0.
TEST_F(RubberBandTest, TheStackHoldsThreeLevelsAndPopsDownToZero) {
  EXPECT_EQ(own_.rub_level, 0);
  GIT_set_rub_type(&own_, GIT_RUB_TYPE_LINE, 0, nullptr, nullptr);
  GIT_push_rub_context();
  EXPECT_EQ(own_.rub_level, 1);
  EXPECT_EQ(own_.rub[1].type, GIT_RUB_TYPE_NONE) << "a pushed level starts afresh";
  EXPECT_EQ(own_.rub[1].dg_rct, GIT_3WAY_DEFAULT);
  EXPECT_TRUE(own_.rub[1].bgn_gs);
  GIT_push_rub_context();
  EXPECT_EQ(own_.rub_level, 2);
  GIT_push_rub_context();
  EXPECT_EQ(own_.rub_level, 2) << "a third push only notes the full stack";
  EXPECT_TRUE(logged("Rub Context Stack Size Exceeded!"));
  EXPECT_EQ(GIT_pop_rub_context(), 1);
  EXPECT_EQ(GIT_pop_rub_context(), 0);
  EXPECT_EQ(GIT_pop_rub_context(), 0);
  EXPECT_EQ(own_.rub[0].type, GIT_RUB_TYPE_LINE) << "level 0 kept what was set on it";
}

// Setting type none keeps the earlier view and anchors. A line type takes anchor1 and ignores
// anchor2; only the two-anchor type stores both.
TEST_F(RubberBandTest, TypeNoneChangesOnlyTheType) {
  const double a1[3] = {10, 20, 0}, a2[3] = {30, 40, 0};
  GIT_set_rub_type(&own_, GIT_RUB_TYPE_TWO_ANCHORS, 5, a1, a2);
  GIT_set_rub_type(&own_, GIT_RUB_TYPE_NONE, 9, a2, a1);
  const GIT_rub_level_s &r = own_.rub[0];
  EXPECT_EQ(r.type, GIT_RUB_TYPE_NONE);
  EXPECT_EQ(r.view, 5u);
  EXPECT_EQ(r.anchor1[0], 10);
  EXPECT_EQ(r.anchor2[1], 40);
  GIT_set_rub_type(&own_, GIT_RUB_TYPE_LINE, 0, a2, a1);
  EXPECT_EQ(r.anchor1[0], 30);
  EXPECT_EQ(r.anchor2[1], 40) << "only type 11 takes the second anchor";
}

TEST_F(RubberBandTest, SettersWithoutAnyContextWriteNothing) {
  // Device 7 has no context, so every call below with a null context, push and pop included,
  // leaves own_ untouched.
  DSS_DVC__set_current_device(7); // a window without a context
  const double a[3] = {1, 2, 0};
  GIT_set_rub_type(nullptr, GIT_RUB_TYPE_LINE, 0, a, a);
  GIT_set_rub_rectangle(nullptr, GIT_3WAY_ON);
  GIT_register_rub_callback(nullptr, [](GIT_rub_data_s *, void *) {}, nullptr);
  GIT_set_rub_shift(nullptr, true);
  GIT_push_rub_context();
  EXPECT_EQ(GIT_pop_rub_context(), 0);
  EXPECT_EQ(own_.rub[0].type, GIT_RUB_TYPE_NONE);
  EXPECT_EQ(own_.rub[0].dg_rct, GIT_3WAY_DEFAULT);
  EXPECT_EQ(own_.rub_level, 0);
  // Without a context the setters reach the current window's context.
  DSS_DVC__set_current_device(WINDOW);
  // With the current device back on WINDOW, a null context resolves to own_.
  GIT_set_rub_rectangle(nullptr, GIT_3WAY_ON);
  EXPECT_EQ(own_.rub[0].dg_rct, GIT_3WAY_ON);
}

TEST_F(RubberBandTest, APendingRubberBandGoesIntoTheNextActiveContextOnce) {
  const int type = GIT_RUB_TYPE_RECTANGLE;
  const double a1[3] = {5, 6, 7};
  // gt364 leaves a pending rubber-band record. It is not applied until the loop makes own_ the
  // active context.
  gt364(&type, a1, nullptr);
  run(); // the loop makes the context active
  EXPECT_EQ(own_.rub[0].type, GIT_RUB_TYPE_RECTANGLE);
  // Applying the pending rectangle turns the drag rectangle off. The anchor's z is kept, and the
  // view is nonzero.
  EXPECT_EQ(own_.rub[0].dg_rct, GIT_3WAY_OFF);
  EXPECT_EQ(own_.rub[0].anchor1[2], 7);
  EXPECT_NE(own_.rub[0].view, 0u) << "model anchors, shown in the work view";
  GIT_set_rub_type(&own_, GIT_RUB_TYPE_LINE, 0, nullptr, nullptr);
  run();
  EXPECT_EQ(own_.rub[0].type, GIT_RUB_TYPE_LINE) << "copied once only";

  // A setter given another context than the current one keeps the pending
  // record from being applied.
  KVUI_selection_s other{};
  // A second context that is never made current. It is freed at the end of the test.
  GIT_init_context(&other, nullptr);
  // Between begin and end, a null-context setter writes the pending record rather than any
  // context.
  GIT_begin_future_rub();
  GIT_set_rub_type(nullptr, GIT_RUB_TYPE_VERTICAL, 0, a1, nullptr);
  GIT_end_future_rub();
  // Touching another context than the current one drops the pending vertical band, so own_ keeps
  // its line type through the next run.
  GIT_set_rub_shift(&other, true);
  run();
  EXPECT_EQ(own_.rub[0].type, GIT_RUB_TYPE_LINE);
  SEL__free_context_lists(&other);
}

// One rubber-band type, a cursor position and the overlay lines that type must draw.
struct rub_guide_case_s {
  int type;
  double cx, cy;
  std::vector<rub_line_s> expected;
};

TEST_F(RubberBandTest, GuideLinesRunFromTheAnchorToTheCursor) {
  const double a[3] = {100, 100, 0}, b[3] = {400, 50, 0};
  // Anchors a and b are given with view 0, so they are used as window pixels directly.
  // HORIZ_OR_VERT compares the distances from the anchor. At (103,103) both are 3, and the tie
  // goes vertical. At (104,103), 4 beats 3 and it goes horizontal. The rectangle is drawn from the
  // anchor, vertical side first. Type 7 draws no line.
  const std::vector<rub_guide_case_s> cases = {
      {GIT_RUB_TYPE_LINE, 130, 160, {{100, 100, 130, 160}}},
      {GIT_RUB_TYPE_HORIZONTAL, 130, 160, {{100, 100, 130, 100}}},
      {GIT_RUB_TYPE_VERTICAL, 130, 160, {{100, 100, 100, 160}}},
      {GIT_RUB_TYPE_HORIZ_OR_VERT, 103, 103, {{100, 100, 100, 103}}}, // a tie is vertical
      {GIT_RUB_TYPE_HORIZ_OR_VERT, 104, 103, {{100, 100, 104, 100}}},
      {GIT_RUB_TYPE_RECTANGLE,
       130,
       160,
       {{100, 100, 100, 160}, {100, 160, 130, 160}, {130, 160, 130, 100}, {130, 100, 100, 100}}},
      {GIT_RUB_TYPE_HORIZ_THEN_VERT, 130, 160, {{100, 100, 130, 100}, {130, 100, 130, 160}}},
      {GIT_RUB_TYPE_VERT_THEN_HORIZ, 130, 160, {{100, 100, 100, 160}, {100, 160, 130, 160}}},
      {GIT_RUB_TYPE_TWO_ANCHORS, 130, 160, {{100, 100, 130, 160}, {400, 50, 130, 160}}},
      {7, 130, 160, {}},
  };
  for (const rub_guide_case_s &c : cases) {
    // Cleared for each case, so lines() holds only that case's drawing.
    OGP_delete_prims();
    GIT_set_rub_type(&own_, c.type, 0, a, b);
    at(GIT_A_motion, c.cx, c.cy);
    GIT_RUB__display(&own_, false);
    EXPECT_EQ(lines(), c.expected) << "type " << c.type;
  }
}

TEST_F(RubberBandTest, ModelAnchorsAreShownThroughTheViewAndWindowScale) {
  // With 2 device units per pixel, the cursor given as (600,400) is shown at (300,200), and the
  // anchor's device point is halved in the same way.
  DSS_DVC__set_vdc_scale(WINDOW, 2); // two virtual device units a pixel
  const double model[3] = {150, 120, 0};
  GIT_set_rub_type(&own_, GIT_RUB_TYPE_LINE, 1, model, nullptr);
  at(GIT_A_motion, 600, 400);
  GIT_RUB__display(&own_, false);
  double screen[2];
  ASSERT_TRUE(UIPOS_view_to_vdc(model, 1, screen));
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0], (rub_line_s{screen[0] / 2, screen[1] / 2, 300, 200}))
      << "the overlay keeps pixels";
}

TEST_F(RubberBandTest, TheDragRectangleYieldsToAnObjectDragUnlessForcedOn) {
  // The press was at (90,90) and the cursor is at (320,300). The rectangle is drawn from the
  // cursor corner, horizontal side first.
  at(GIT_A_drag, 320, 300, 90, 90);
  const std::vector<rub_line_s> rectangle = {
      {320, 300, 90, 300}, {90, 300, 90, 90}, {90, 90, 320, 90}, {320, 90, 320, 300}};
  struct case_s {
    GIT_3way dg_rct;
    bool object_drag;
    bool drawn;
  };
  // Default draws the rectangle unless an object is being dragged, ON draws it even during an
  // object drag, and OFF never draws it.
  for (const case_s &c : {case_s{GIT_3WAY_DEFAULT, false, true}, case_s{GIT_3WAY_DEFAULT, true, false},
                          case_s{GIT_3WAY_ON, true, true}, case_s{GIT_3WAY_OFF, false, false}}) {
    OGP_delete_prims();
    GIT_set_rub_rectangle(&own_, c.dg_rct);
    git::set_dm_drag(c.object_drag);
    GIT_RUB__display(&own_, false);
    EXPECT_EQ(lines(), c.drawn ? rectangle : std::vector<rub_line_s>{})
        << "dg_rct " << c.dg_rct << ", object drag " << c.object_drag;
  }
  // Clears the object-drag flag so it does not leak into later tests.
  git::set_dm_drag(false);
}

TEST_F(RubberBandTest, ADragByHandLeavesOnlyTheCurrentRectangle) {
  // After the press, the 400 ms wait makes the later moves a rectangle drag. Each new rectangle
  // removes the previous one, leaving four lines from (90,90) to the last cursor at (320,300).
  GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_RECTANGLE_SELECTION);
  HL_queue_press_graphics(WINDOW, 90, 90);
  HL_queue_wait(50);
  HL_queue_move_graphics(WINDOW, 200, 150);
  HL_queue_wait(400);
  HL_queue_move_graphics(WINDOW, 250, 200);
  HL_queue_move_graphics(WINDOW, 320, 300);
  run();
  EXPECT_EQ(lines(), (std::vector<rub_line_s>{
                         {320, 300, 90, 300}, {90, 300, 90, 90}, {90, 90, 320, 90}, {320, 90, 320, 300}}));
  HL_queue_release_graphics(WINDOW, 320, 300);
  run();
  EXPECT_TRUE(lines().empty()) << "the release deletes the overlay";
}

// Each rectangle shown erases the picture under it; showing the next one
// redraws what the last left erased, so a long drag leaves at most the
// lines shown last waiting.
TEST_F(RubberBandTest, ALongDragLeavesOnlyTheLastRectanglesErasures) {
  // 300 moves each show a new rectangle. The overlay ends with four lines, and the pending
  // erasures are no more than four. Each erasure matches one of the lines shown last.
  GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_RECTANGLE_SELECTION);
  HL_queue_press_graphics(WINDOW, 90, 90);
  HL_queue_wait(50);
  HL_queue_move_graphics(WINDOW, 100, 100);
  HL_queue_wait(400);
  for (int i = 1; i <= 300; ++i)
    HL_queue_move_graphics(WINDOW, 100 + i, 100 + i / 2);
  run();
  ASSERT_EQ(lines().size(), 4u);
  const std::vector<CGP_erasure_s> pending = CGP_ask_pending_erasures();
  EXPECT_LE(pending.size(), lines().size());
  const std::vector<rub_line_s> shown = lines();
  for (const CGP_erasure_s &e : pending) {
    const rub_line_s erased{e.from[0], e.from[1], e.to[0], e.to[1]};
    EXPECT_NE(std::find(shown.begin(), shown.end(), erased), shown.end()) << "an erasure of a line shown last";
  }
}

// Copies of each callback's data, plus the overlay shift and cocheck depth seen inside the last
// call. raise makes the callback throw.
struct heard_rub_s {
  std::vector<GIT_rub_data_s> calls;
  bool shift_inside = false;
  int cocheck_inside = 0;
  bool raise = false;
};

void hear_rub(GIT_rub_data_s *data, void *heard) {
  auto *h = static_cast<heard_rub_s *>(heard);
  h->calls.push_back(*data);
  h->shift_inside = OGP_ask_shift();
  h->cocheck_inside = OGP_ask_status().cocheck_depth;
  if (h->raise)
    throw std::runtime_error("client failed");
}

// The first display after arming reports first and begin_drag. The next reports dragging, with pos
// as the cursor and anchor as the press point. Inside the callback, shift is on and cocheck depth
// is 1; afterwards shift is off again.
TEST_F(RubberBandTest, TheCallbackHearsTheFirstDisplayOfEachGesture) {
  heard_rub_s heard;
  GIT_register_rub_callback(&own_, hear_rub, &heard);
  GIT_set_rub_shift(&own_, true);
  at(GIT_A_begin_drag, 200, 150, 90, 90);
  GIT_RUB__display(&own_, true);
  at(GIT_A_drag, 210, 160, 90, 90);
  GIT_RUB__display(&own_, true);
  ASSERT_EQ(heard.calls.size(), 2u);
  EXPECT_TRUE(heard.calls[0].first);
  EXPECT_TRUE(heard.calls[0].begin_drag);
  EXPECT_FALSE(heard.calls[1].first);
  EXPECT_FALSE(heard.calls[1].begin_drag);
  EXPECT_TRUE(heard.calls[1].dragging);
  EXPECT_EQ(heard.calls[1].pos[0], 210);
  EXPECT_EQ(heard.calls[1].anchor[1], 90);
  EXPECT_TRUE(heard.shift_inside);
  EXPECT_EQ(heard.cocheck_inside, 1);
  EXPECT_FALSE(OGP_ask_shift());
  // Re-arming the current level makes the next display report first again.
  GIT_arm_rub(&own_.rub[own_.rub_level]);
  GIT_RUB__display(&own_, false);
  EXPECT_TRUE(heard.calls.back().first) << "armed again for a new gesture";
}

TEST_F(RubberBandTest, ARaisingCallbackLeavesShiftOffAndCocheckEnded) {
  heard_rub_s heard;
  heard.raise = true;
  GIT_register_rub_callback(&own_, hear_rub, &heard);
  GIT_set_rub_shift(&own_, true);
  at(GIT_A_drag, 210, 160, 90, 90);
  // The exception reaches the caller, yet shift is turned off and cocheck depth is back at 0.
  EXPECT_THROW(GIT_RUB__display(&own_, true), std::runtime_error);
  EXPECT_TRUE(heard.shift_inside);
  EXPECT_FALSE(OGP_ask_shift());
  EXPECT_EQ(OGP_ask_status().cocheck_depth, 0);
}

TEST_F(RubberBandTest, CrosshairsSpanTheWindowAroundACursorGapOncePerOverlay) {
  HL_queue_move_graphics(WINDOW, 300, 200);
  run();
  OGP_delete_prims();
  GIT_RUB__display_crosshairs();
  // The cursor is at (300,200). Each hair spans the 1000 by 800 window but leaves a 32-pixel gap
  // on each side: x 268 to 332 and y 168 to 232.
  EXPECT_EQ(lines(), (std::vector<rub_line_s>{
                         {0, 200, 268, 200}, {332, 200, 1000, 200}, {300, 0, 300, 168}, {300, 232, 300, 800}}));
  // The flag marks the crosshairs as drawn, so a second call adds nothing until the overlay is
  // deleted.
  EXPECT_TRUE(OGP_ask_csr_ext());
  GIT_RUB__display_crosshairs();
  EXPECT_EQ(lines().size(), 4u) << "drawn once until the overlay is deleted";

  // A window without extent, or a cursor on its edge, draws none.
  for (const double right : {0.0, 300.0}) {
    OGP_delete_prims();
    // Either a zero extent, or a 300-pixel-wide window whose right edge lies under the cursor.
    // Neither draws lines or sets the flag.
    DSS_DVC_define_device(WINDOW, 0, 0, right, right == 0 ? 0 : 800);
    GIT_RUB__display_crosshairs();
    EXPECT_TRUE(lines().empty()) << "right edge " << right;
    EXPECT_FALSE(OGP_ask_csr_ext());
  }
}

TEST_F(RubberBandTest, TheOverlayMovesWithTheCursorWindow) {
  at(GIT_A_motion, 130, 160);
  // The anchor is the action's pos2, left at (0,0) by at().
  GIT_set_rub_type(&own_, GIT_RUB_TYPE_LINE, 0, own_.action_info.pos2, nullptr);
  GIT_RUB__display(&own_, false);
  ASSERT_EQ(lines().size(), 1u);
  // The overlay deletion only applies to the cursor window, so pointing that at window 0 leaves
  // WINDOW's line in place.
  DSS_DVC_set_cursor_window(0);
  OGP_delete_prims();
  EXPECT_EQ(lines().size(), 1u) << "another window's deletion keeps these lines";
  DSS_DVC_set_cursor_window(WINDOW);
  OGP_delete_prims();
  EXPECT_TRUE(lines().empty());
}

} // namespace
