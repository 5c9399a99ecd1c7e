// A client that drags objects onto others, as a user meets it: while line
// 10 is dragged over line 11, line 11 shows preselected and the client
// hears of the drag over it (at once, or once the pointer has rested for
// the preselection delay); the drop on it names it.
#include <vector>

#include "git_context_fixture.h"
#include "modeldoc/display/hilite.h"
#include <kvui/sel_prefs.h>

namespace {

// The fixture's two line tags the checks compare with: the drag must end with own_.drag_obj naming
// DRAGGED, and the preselection and drop reports must name TARGET.
constexpr tag_t DRAGGED = 10, TARGET = 11;
// Window pixels over each line: the press lands at (200, 105) on DRAGGED and the release at (105,
// 200) on TARGET.
constexpr int ON_DRAGGED_X = 200, ON_DRAGGED_Y = 105;
constexpr int ON_TARGET_X = 105, ON_TARGET_Y = 200;
// A press held this long before the pointer moves begins a drag.
constexpr unsigned HOLD_BEFORE_DRAG_MS = 200;

// One gesture report: its gesture code and the tag the context had preselected when it reported.
struct drop_heard_s {
  int g;
  tag_t object;
};
std::vector<drop_heard_s> g_drop_heard;

// Keeps every report, not only drops, because heard() must also find the KVUI_DRAG_PRESEL report
// made while TARGET is under the pointer.
int drop_hear(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  g_drop_heard.push_back({pick->selection->g, pick->selection->presel.eid});
  return 0;
}

// Drag filter that accepts any real object and refuses null or NULL_TAG, so empty space is never
// offered as a drop target.
bool any_object(SEL_selected_object_s *object, KVUI_selection_s *, void *, GIT_presel_csr_hint_t *) {
  return object != nullptr && object->eid != NULL_TAG;
}

class GitDragToObjectTest : public GitContextTest {
protected:
  void SetUp() override {
    GitContextTest::SetUp();
    g_drop_heard.clear();
    SEL_enable_all_std_types(&own_.filter);
    SEL_prefs_record_s prefs{};
    SEL_fill_prefs_record(&prefs);
    prefs.preselection = 1;
    prefs.preselection_delay = 1; // 30 ms
    SEL_apply_prefs_record(&prefs);
    GIT_register_gesture_cb(&own_, drop_hear);
    GIT_set_gesture_mask(&own_, GIT_GCB_OBJECT_DRAG | GIT_GCB_DRAG_TO_OBJECT |
                                    GIT_GCB_DRAG_PRESEL_NOTIFY);
    GIT_register_drag_filter_cb(&own_, any_object, nullptr);
    DSS_DVC_set_cursor_window(WINDOW);
  }
  void run() { in_loop(EVT_EVENT_TOP_LEVEL, &own_, [] {}); }
  static bool heard(int g, tag_t object) {
    for (const drop_heard_s &h : g_drop_heard)
      if (h.g == g && h.object == object)
        return true;
    return false;
  }
};

TEST_F(GitDragToObjectTest, TheObjectDraggedOverShowsPreselectedAndTheDropNamesIt) {
  // With no drag preselection delay TARGET is super-highlighted the moment the pointer arrives;
  // with the delay, only after the pointer has rested.
  const struct {
    const char *what;
    bool delay;
    bool at_once;
  } rows[] = {{"without a delay", false, true}, {"after the preselection delay", true, false}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    g_drop_heard.clear();
    GIT_set_drag_presel_delay(&own_, row.delay);
    bool shown_at_once = false, shown_after_rest = false, heard_over = false;
    HL_queue_move_graphics(WINDOW, ON_DRAGGED_X, ON_DRAGGED_Y);
    HL_queue_wait(50);
    HL_queue_press_graphics(WINDOW, ON_DRAGGED_X, ON_DRAGGED_Y);
    // The press is held before any motion so that the moves after it count as a drag of DRAGGED
    // rather than a click.
    HL_queue_wait(HOLD_BEFORE_DRAG_MS);
    HL_queue_move_graphics(WINDOW, ON_DRAGGED_X - 20, ON_DRAGGED_Y + 20);
    HL_queue_wait(HL_DRAG_STEP_MS);
    HL_queue_move_graphics(WINDOW, ON_TARGET_X, ON_TARGET_Y);
    HL_queue_call([&] { shown_at_once = DISPLAY_is_superhilite(TARGET); }, "just over");
    // Longer than the preselection delay SetUp applies, so by the next queued call TARGET must be
    // shown in both rows.
    HL_queue_wait(40);
    HL_queue_call(
        [&] {
          shown_after_rest = DISPLAY_is_superhilite(TARGET);
          heard_over = heard(KVUI_DRAG_PRESEL, TARGET);
        },
        "rested over");
    HL_queue_release_graphics(WINDOW, ON_TARGET_X, ON_TARGET_Y, HL_MB1);
    run();
    EXPECT_EQ(own_.drag_obj.eid, DRAGGED);
    EXPECT_EQ(shown_at_once, row.at_once);
    EXPECT_TRUE(shown_after_rest);
    EXPECT_TRUE(heard_over) << "the client hears of the drag over the line";
    ASSERT_FALSE(g_drop_heard.empty());
    EXPECT_EQ(g_drop_heard.back().g, KVUI_END_DRAG);
    EXPECT_EQ(g_drop_heard.back().object, TARGET) << "dropped on the line";
    // Moves the pointer to empty space and runs the loop again so the next row starts with nothing
    // preselected.
    HL_queue_move_graphics(WINDOW, 600, 700);
    HL_queue_wait(50);
    run();
  }
}

} // namespace
