// The event handler fed by the headless layer's hands: what a context's
// gesture callback hears for clicks, drags, double clicks and a click back
// in the window after the pointer left it, and what the handler leaves to
// the windowing layer.
#include <algorithm>
#include <string>
#include <vector>

#include "../gestures/git_context_fixture.h"
#include "headless/headless_dynamics.h"
#include "kvui/graphics/events/git_state.h"
#include "modeldoc/display/temp_display.h"

namespace {

struct heard_s {
  int g;
  double x, y;
  int selected;
  int reason;
  int gesture_modifier;
};
std::vector<heard_s> g_event_handler_heard;
bool g_offer_dbclick = false;

int event_handler_hear(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  KVUI_selection_s *c = pick->selection;
  g_event_handler_heard.push_back({c->g, c->point[0], c->point[1], SEL_ask_num_objects_in_list(&c->selected_list),
                     pick->reason, GIT_ask_gesture_modifier(c)});
  if (g_offer_dbclick && c->g == KVUI_SELECT_SINGLE)
    GIT_set_dbclick_candidate(c, c->candidate.eid);
  return 0;
}

std::vector<int> gestures() {
  std::vector<int> out;
  for (const heard_s &h : g_event_handler_heard)
    out.push_back(h.g);
  return out;
}

class GitEventHandlerTest : public GitContextTest {
protected:
  void SetUp() override {
    GitContextTest::SetUp();
    g_event_handler_heard.clear();
    g_offer_dbclick = false;
    SEL_enable_all_std_types(&own_.filter);
    GIT_register_gesture_cb(&own_, event_handler_hear);
    GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_SINGLE_DESELECTION |
                                    GIT_GCB_RECTANGLE_SELECTION | GIT_GCB_DBCLICK);
    DSS_DVC_set_cursor_window(WINDOW);
  }
  // The queued hands run while a loop waits for the user.
  void run() { in_loop(EVT_EVENT_TOP_LEVEL, &own_, [] {}); }
};

TEST_F(GitEventHandlerTest, ClicksAndDragsReachTheCallbackAsSelectionGestures) {
  HL_queue_mouse_click_graphics(WINDOW, 200, 105, HL_MB1, 0);
  HL_queue_mouse_click_graphics(WINDOW, 200, 105, HL_MB1, HL_SHIFT);
  HL_queue_mouse_drag_graphics(WINDOW, 90, 90, 320, 300, HL_MB1, 0);
  run();
  EXPECT_EQ(gestures(), (std::vector<int>{KVUI_SELECT_SINGLE, KVUI_DESELECT_SINGLE,
                                           KVUI_SELECT_RECTANGLE}));
  ASSERT_EQ(g_event_handler_heard.size(), 3u);
  EXPECT_EQ(g_event_handler_heard[0].x, 200);
  EXPECT_EQ(g_event_handler_heard[0].y, 105);
  EXPECT_EQ(g_event_handler_heard[0].selected, 1);
  EXPECT_EQ(g_event_handler_heard[1].selected, 0);
  EXPECT_EQ(g_event_handler_heard[0].gesture_modifier, GIT_GMOD_NONE);
  EXPECT_EQ(g_event_handler_heard[1].gesture_modifier, GIT_GMOD_S) << "the Shift of the second click";
  for (const heard_s &h : g_event_handler_heard)
    EXPECT_EQ(h.reason, KVUI_PICK_REASON_GESTURE);
  EXPECT_GE(g_event_handler_heard[2].selected, 2) << "lines 10 and 11 lie in the rectangle";
  EXPECT_EQ(g_event_handler_heard[2].x, 90) << "the rectangle's anchor is the press point";
  EXPECT_EQ(GIT_STATE_ask_state(), GIT_S_motion);
  EXPECT_FALSE(HL_graphics_mouse_captured());
}

TEST_F(GitEventHandlerTest, AReleaseBeforeTheDragTimerIsASinglePickAtThePress) {
  HL_queue_press_graphics(WINDOW, 200, 105);
  HL_queue_wait(50);
  HL_queue_move_graphics(WINDOW, 320, 300);
  HL_queue_wait(50);
  HL_queue_release_graphics(WINDOW, 320, 300);
  run();
  // The drag never began: the release is a single pick where the button
  // went down, on line 10.
  ASSERT_EQ(gestures(), (std::vector<int>{KVUI_SELECT_SINGLE}));
  EXPECT_EQ(g_event_handler_heard[0].x, 200);
  EXPECT_EQ(SEL_ask_num_objects_in_list(&own_.selected_list), 1);
}

TEST_F(GitEventHandlerTest, ADoubleClickOnTheCandidateIsReported) {
  g_offer_dbclick = true;
  HL_queue_mouse_click_graphics(WINDOW, 200, 105, HL_MB1, 0);
  HL_queue_mouse_click_graphics(WINDOW, 201, 105, HL_MB1, 0);
  run();
  EXPECT_EQ(gestures(), (std::vector<int>{KVUI_SELECT_SINGLE, KVUI_DBCLICK}));

  // Outside the zone of the first press the second click is a pick of its
  // own (on a line no longer selected, so that the pick finds it).
  g_event_handler_heard.clear();
  SEL_free_list(&own_.selected_list, true);
  HL_queue_wait(1000);
  HL_queue_mouse_click_graphics(WINDOW, 200, 105, HL_MB1, 0);
  HL_queue_move_graphics(WINDOW, 250, 105);
  HL_queue_mouse_click_graphics(WINDOW, 250, 105, HL_MB1, 0);
  run();
  ASSERT_FALSE(g_event_handler_heard.empty());
  EXPECT_EQ(g_event_handler_heard.front().g, KVUI_SELECT_SINGLE);
  EXPECT_NE(g_event_handler_heard.back().g, KVUI_DBCLICK);
}

TEST_F(GitEventHandlerTest, TheFirstClickBackAfterThePointerLeftIsNoPick) {
  HL_queue_move_graphics(WINDOW, 200, 105);
  run();
  g_event_handler_heard.clear(); // the preselection under the resting cursor
  HL_queue_leave_graphics(WINDOW);
  HL_queue_mouse_click_graphics(WINDOW, 200, 105, HL_MB1, 0);
  run();
  // The press is dropped and the release is taken as a motion: a
  // preselection at most, nothing selected.
  for (const int g : gestures())
    EXPECT_EQ(g, KVUI_PRE_SELECT);
  EXPECT_EQ(SEL_ask_num_objects_in_list(&own_.selected_list), 0);
  g_event_handler_heard.clear();
  HL_queue_mouse_click_graphics(WINDOW, 200, 105, HL_MB1, 0);
  run();
  EXPECT_EQ(gestures(), (std::vector<int>{KVUI_SELECT_SINGLE}));
}

// A pointer over the window moves to where it clicks next, and that motion
// ends the re-entry an MB3 click leaves behind: the first MB1 click after
// it picks. A click that comes in from outside the window moves nothing.
TEST_F(GitEventHandlerTest, TheFirstClickAfterAnMb3ClickPicksWhereThePointerMoved) {
  std::vector<HL_graphics_motion_s> motions;
  HL_set_graphics_motion_observer([&](const HL_graphics_motion_s &m) { motions.push_back(m); });
  HL_queue_mouse_click_graphics(WINDOW, 600, 500, HL_MB3, 0);
  HL_queue_mouse_click_graphics(WINDOW, 200, 105, HL_MB1, 0);
  HL_queue_mouse_click_graphics(WINDOW, 200, 105, HL_MB1, HL_SHIFT);
  run();
  HL_set_graphics_motion_observer(nullptr);
  ASSERT_EQ(motions.size(), 1u) << "no motion before the first click nor at the same point";
  EXPECT_EQ(motions[0].x, 200);
  EXPECT_EQ(motions[0].y, 105);
  EXPECT_EQ(motions[0].buttons, 0);
  EXPECT_EQ(gestures(), (std::vector<int>{KVUI_SELECT_SINGLE, KVUI_DESELECT_SINGLE}));
  ASSERT_FALSE(g_event_handler_heard.empty());
  EXPECT_EQ(g_event_handler_heard[0].selected, 1);
}

TEST_F(GitEventHandlerTest, WhatTheHandlerLeavesToTheWindowingLayer) {
  GIT_physical_gesture_s e{};
  e.window = WINDOW;
  e.evt_type = MOTION;
  e.x = 400;
  e.y = 400;
  EXPECT_TRUE(GIT_event_handler(&e, nullptr));
  EXPECT_TRUE(GIT_event_handler(&e, nullptr)) << "a motion at the same position is dropped";
  g_event_handler_heard.clear(); // the preselection over empty space
  // Words out of range are the windowing layer's, never an index.
  for (const auto &bad : {GIT_physical_gesture_s{WINDOW, 99, 0, 0, 1, 1, 0, 0, 0, {}, {}},
                          GIT_physical_gesture_s{WINDOW, MB_DOWN, 7, 0, 1, 1, 0, 1, 0, {}, {}},
                          GIT_physical_gesture_s{WINDOW, MB_DOWN, 1, 0, 1, 1, 0, 64, 0, {}, {}},
                          GIT_physical_gesture_s{-5, MB_DOWN, 1, 0, 1, 1, 0, 1, 0, {}, {}}}) {
    GIT_physical_gesture_s copy = bad;
    EXPECT_TRUE(GIT_event_handler(&copy, nullptr));
  }
  EXPECT_TRUE(g_event_handler_heard.empty());

  own_.magic = 1;
  e.x = 401;
  EXPECT_TRUE(GIT_event_handler(&e, nullptr));
  EXPECT_TRUE(logged("GIT__VALIDATE_CTX"));
  own_.magic = SEL_CONTEXT_MAGIC;
}

TEST_F(GitEventHandlerTest, AStopMotionCallbackHearsThePointerRestInsideTheWindow) {
  static int rests;
  rests = 0;
  GIT_register_stop_motion_cb(&own_, [](KVUI_selection_s *) { ++rests; }, 0);
  HL_queue_move_graphics(WINDOW, 200, 105);
  HL_queue_wait(150);
  HL_queue_move_graphics(WINDOW, 210, 110);
  HL_queue_wait(50);
  HL_queue_move_graphics(WINDOW, 220, 110);
  HL_queue_leave_graphics(WINDOW);
  HL_queue_wait(150);
  run();
  EXPECT_EQ(rests, 1) << "once after the first rest; a move restarts the wait; none outside";
}

TEST_F(GitEventHandlerTest, TheDragCrayonTracesAUsersDrag) {
  GIT_set_gesture_mask(&own_, GIT_GCB_DETACHED_DRAG);
  GIT_set_drag_path_view(&own_, 1);
  GIT_enable_drag_crayon(&own_, true);
  HL_queue_mouse_drag_graphics(WINDOW, 90, 90, 320, 300, HL_MB1, 0);
  run();
  const std::vector<int> heard = gestures();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), KVUI_BEGIN_DRAG);
  const auto traced = std::count_if(heard.begin(), heard.end(), [](int g) {
    return g == KVUI_BEGIN_DRAG || g == KVUI_DRAG_POSITION;
  });
  EXPECT_EQ(DSS_TEMP__ask_polylines().size(), static_cast<std::size_t>(traced))
      << "one segment for each drag report";
}

} // namespace
