// The delayed preselection of the object under a resting cursor, as a user
// meets it: nothing is highlighted until the delay the preselection scale
// gives has passed, then the object is; over two overlapping objects the
// candidates wait for the confirmation only when the user asks for it; and
// a cursor that moved on or a window that took another context leaves
// nothing behind.
#include <vector>

#include "git_context_fixture.h"
#include "kvui/graphics/events/git_state.h"
#include "modeldoc/display/hilite.h"
#include <kvui/sel_prefs.h>

namespace {

// The preselections the client heard of (positions it is told of too are
// left out).
std::vector<tag_t> g_presel_heard;

int presel_hear(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  if (pick->selection->g == KVUI_PRE_SELECT)
    g_presel_heard.push_back(pick->selection->presel.eid);
  return 0;
}

// A point on line 10 alone, and the corner where lines 10 and 11 overlap.
constexpr int PRESEL_LINE_X = 200, PRESEL_LINE_Y = 105;
constexpr int PRESEL_CORNER_X = 105, PRESEL_CORNER_Y = 110;
constexpr tag_t PRESEL_LINE = 10;

class GitPreselTimeoutTest : public GitContextTest {
protected:
  void SetUp() override {
    GitContextTest::SetUp();
    g_presel_heard.clear();
    SEL_enable_all_std_types(&own_.filter);
    GIT_register_gesture_cb(&own_, presel_hear);
    GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION | GIT_GCB_PRESEL_NOTIFY);
    GIT_set_use_quick_pick(true);
    GIT_set_confirmation_delay(0);
    DSS_DVC_set_cursor_window(WINDOW);
  }
  static void preferences(int scale, int confirmation) {
    SEL_prefs_record_s prefs{};
    SEL_fill_prefs_record(&prefs);
    prefs.preselection = 1;
    prefs.preselection_delay = scale;
    prefs.confirmation = confirmation;
    SEL_apply_prefs_record(&prefs);
  }
  // The pointer comes to rest at (x, y) from elsewhere in the window.
  static void rest_at(int x, int y) {
    HL_queue_move_graphics(WINDOW, 600, 300);
    HL_queue_move_graphics(WINDOW, x, y);
  }
  void run() { in_loop(EVT_EVENT_TOP_LEVEL, &own_, [] {}); }
};

TEST_F(GitPreselTimeoutTest, TheRestingCursorsObjectIsHighlightedOnceTheScalesDelayHasPassed) {
  const struct {
    int scale;
    unsigned delay_ms;
  } rows[] = {{1, 30}, {50, 261}, {100, 750}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.scale);
    preferences(row.scale, 0);
    g_presel_heard.clear();
    bool early = true, heard_early = true;
    rest_at(PRESEL_LINE_X, PRESEL_LINE_Y);
    HL_queue_wait(row.delay_ms - 1);
    HL_queue_call(
        [&] {
          early = DISPLAY_is_superhilite(PRESEL_LINE);
          heard_early = !g_presel_heard.empty();
        },
        "just before");
    HL_queue_wait(1);
    run();
    EXPECT_FALSE(early) << "nothing before the delay";
    EXPECT_FALSE(heard_early);
    EXPECT_TRUE(DISPLAY_is_superhilite(PRESEL_LINE));
    EXPECT_EQ(own_.presel.eid, PRESEL_LINE);
    EXPECT_EQ(g_presel_heard, std::vector<tag_t>{PRESEL_LINE});
    // Moving on takes the preselection away before the next row.
    rest_at(500, 700);
    HL_queue_wait(800);
    run();
    EXPECT_FALSE(DISPLAY_is_superhilite(PRESEL_LINE));
  }
}

// Over two objects the candidates stay for the confirmation only when the
// user's "Confirmation" preference is on; otherwise they are dropped.
TEST_F(GitPreselTimeoutTest, AmbiguousCandidatesWaitForTheConfirmationOnlyWhenTheUserWantsIt) {
  for (const int confirmation : {0, 1}) {
    SCOPED_TRACE(confirmation);
    preferences(1, confirmation);
    int candidates = -1;
    rest_at(PRESEL_CORNER_X, PRESEL_CORNER_Y);
    HL_queue_wait(35); // the preselection has fired, the confirmation has not
    HL_queue_call([&] { candidates = SEL_ask_num_objects_in_list(&own_.q_cand_list); }, "candidates");
    HL_queue_wait(300);
    run();
    EXPECT_EQ(candidates, confirmation == 1 ? 2 : 0);
    EXPECT_EQ(GIT_STATE_ask_state() == GIT_S_conf_zone, confirmation == 1);
    rest_at(500, 700);
    HL_queue_wait(100);
    run();
  }
}

// The time-out works for the context it was armed for: a window that took
// another context meanwhile, or a pointer that moved on, gets no
// preselection of the old place.
TEST_F(GitPreselTimeoutTest, APreselectionOverTakenByEventsOrAnotherContextHighlightsNothing) {
  preferences(100, 0);
  KVUI_selection_s other{};
  GIT_init_context(&other, nullptr);
  SEL_enable_all_std_types(&other.filter);
  GIT_set_gesture_mask(&other, GIT_GCB_SINGLE_SELECTION);
  rest_at(PRESEL_LINE_X, PRESEL_LINE_Y);
  HL_queue_wait(100);
  HL_queue_call([&] { SEL_stack_set_selection_on_device(WINDOW, 1, &other); }, "another command");
  HL_queue_wait(800);
  run();
  EXPECT_FALSE(DISPLAY_is_superhilite(PRESEL_LINE));
  EXPECT_EQ(other.presel.eid, NULL_TAG);
  EXPECT_TRUE(g_presel_heard.empty());

  SEL_stack_set_selection_on_device(WINDOW, 1, &own_);
  rest_at(PRESEL_LINE_X, PRESEL_LINE_Y);
  HL_queue_wait(700);
  HL_queue_move_graphics(WINDOW, 500, 700); // empty space, before the line's time-out
  HL_queue_wait(100);
  run();
  EXPECT_FALSE(DISPLAY_is_superhilite(PRESEL_LINE));
  EXPECT_EQ(own_.presel.eid, NULL_TAG);
  SEL__free_context_lists(&other);
}

} // namespace
