// A client that drags handles, as a user meets it: resting over a handle
// its drag filter accepts shows the cursor of the filter's hint, and a drag
// that starts on the handle is reported as a drag of that handle, from the
// begin to the end.
#include <vector>

#include "git_context_fixture.h"
#include "headless/headless_graphics.h"
#include <kvui/sel_prefs.h>

namespace {

constexpr tag_t DRAGGED_HANDLE = 70; // the fixture's handle, at (500..510, 500..510)
constexpr GIT_presel_csr_hint_t MOVE_HINT = 2;
constexpr int HINT_2_HANDLE_CURSOR = 1030;
constexpr int OBJECT_DRAG_CURSOR = 1001;
constexpr int EXTENDED_CURSOR_OFFSET = 977;

struct handle_heard_s {
  int g;
  tag_t dragged;
};
std::vector<handle_heard_s> g_handle_heard;

int handle_hear(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  g_handle_heard.push_back({pick->selection->g, pick->selection->drag_obj.eid});
  return 0;
}

bool only_handles(SEL_selected_object_s *object, KVUI_selection_s *, void *, GIT_presel_csr_hint_t *hint) {
  if (object == nullptr || !DISP_OBJ_is_handle(object->eid))
    return false;
  *hint = MOVE_HINT;
  return true;
}

class GitHandleDragTest : public GitContextTest {
protected:
  void SetUp() override {
    GitContextTest::SetUp();
    g_handle_heard.clear();
    SEL_prefs_record_s prefs{};
    SEL_fill_prefs_record(&prefs);
    prefs.preselection = 1;
    prefs.preselection_delay = 1;
    SEL_apply_prefs_record(&prefs);
    GIT_register_gesture_cb(&own_, handle_hear);
    GIT_set_gesture_mask(&own_, GIT_GCB_HANDLE_DRAG);
    GIT_register_drag_filter_cb(&own_, only_handles, nullptr);
    SEL_set_object_selection(&own_, 2); // handles are display objects
    DSS_DVC_set_cursor_window(WINDOW);
  }
  void run() { in_loop(EVT_EVENT_TOP_LEVEL, &own_, [] {}); }
  static int shown() {
    HL_graphics_cursor_s c;
    if (!HL_graphics_cursor(WINDOW, &c))
      return -1;
    return c.shape >= 23 ? c.shape + EXTENDED_CURSOR_OFFSET : c.shape;
  }
};

TEST_F(GitHandleDragTest, RestingOverAHandleShowsTheCursorOfTheFiltersHint) {
  int over_handle = -1, over_nothing = -1;
  HL_queue_move_graphics(WINDOW, 300, 400);
  HL_queue_move_graphics(WINDOW, 505, 505);
  HL_queue_wait(100);
  HL_queue_call([&] { over_handle = shown(); }, "over the handle");
  HL_queue_move_graphics(WINDOW, 700, 700);
  HL_queue_wait(100);
  HL_queue_call([&] { over_nothing = shown(); }, "over nothing");
  run();
  EXPECT_EQ(over_handle, HINT_2_HANDLE_CURSOR);
  EXPECT_EQ(over_nothing, OBJECT_DRAG_CURSOR);
}

TEST_F(GitHandleDragTest, ADragThatStartsOnTheHandleDragsIt) {
  HL_queue_move_graphics(WINDOW, 505, 505);
  HL_queue_wait(100);
  HL_queue_mouse_drag_graphics(WINDOW, 505, 505, 605, 555, HL_MB1, 0);
  run();
  std::vector<int> gestures;
  for (const handle_heard_s &h : g_handle_heard)
    if (h.g != KVUI_PRE_SELECT)
      gestures.push_back(h.g);
  ASSERT_FALSE(gestures.empty());
  EXPECT_EQ(gestures.front(), KVUI_BEGIN_DRAG);
  EXPECT_EQ(gestures.back(), KVUI_END_DRAG);
  EXPECT_EQ(g_handle_heard.back().dragged, DRAGGED_HANDLE);
}

} // namespace
