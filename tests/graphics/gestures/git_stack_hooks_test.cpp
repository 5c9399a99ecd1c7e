// What the engine does when the selection model tells it of a changed
// active context, a changed type filter or a client that takes a window
// over, and the store of snap points kept for a confirmation.
#include <cstdint>
#include <cstring>
#include <vector>

#include "git_context_fixture.h"
#include "kvui/base/test_hooks.h"
#include "kvui/graphics/cursors/csr_override.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "kvui/graphics/gestures/git_selection_internal.h"
#include <kvui/git_context.h>
#include <kvui/infer_pt.h>
#include <kvui/sel.h>

namespace {

class GitStackHooksTest : public GitContextTest {
protected:
  void SetUp() override {
    GitContextTest::SetUp();
    GIT_set_gesture_mask(&own_, GIT_GCB_SINGLE_SELECTION);
    DSS_DVC__set_current_device(WINDOW);
    DSS_DVC_set_cursor_window(WINDOW);
  }
  // Runs fn inside in_loop at EVT_EVENT_TOP_LEVEL for own_, so each hook is called while an event
  // loop is running and the pending timers can be checked from within it.
  void run(const std::function<void()> &fn) { in_loop(EVT_EVENT_TOP_LEVEL, &own_, fn); }
};

// The work of the context that was active: its time-outs, the filter
// time-out, the held macro event and the override cursor.
void leave_work_behind() {
  git::arm_conf_timer(500);
  git::arm_render_timer();
  GIT_report_filter(&git::current_context()->filter);
  GIT_set_cached_event_saved(true);
  GIT_CSR_set_override_cursor(3);
  git::set_psc_actions_enabled(false);
}

// Every row leaves the same work behind and then calls one hook. All three hooks must cancel the
// three time-outs and the saved cached event, and must turn PSC actions back on. Only push and pop
// must also end the override cursor; after unset it stays 3.
TEST_F(GitStackHooksTest, EveryChangeOfTheActiveContextLetsGoOfTheOldOnesWork) {
  const struct {
    const char *what;
    void (*hook)(KVUI_selection_s *);
    bool ends_override;
  } cases[] = {
      {"pushed", [](KVUI_selection_s *c) { GIT_sel_stack_was_pushed(c); }, true},
      {"popped", [](KVUI_selection_s *) { GIT_sel_stack_was_popped(); }, true},
      {"unset", [](KVUI_selection_s *) { GIT_sel_stack_was_unset(); }, false},
  };
  for (const auto &c : cases) {
    run([&] {
      leave_work_behind();
      // This precondition matters because GIT_report_filter must have armed the filter time-out.
      // Without it, the EXPECT_FALSE that follows would pass without proving anything.
      ASSERT_TRUE(git::filter_timer_pending()) << c.what;
      c.hook(&own_);
      EXPECT_FALSE(git::conf_timer_pending()) << c.what;
      EXPECT_FALSE(git::render_timer_pending()) << c.what;
      EXPECT_FALSE(git::filter_timer_pending()) << c.what;
      EXPECT_FALSE(GIT_ask_cached_event_saved()) << c.what;
      EXPECT_TRUE(GIT_ask_psc_actions_enabled()) << c.what;
      EXPECT_EQ(GIT_CSR_ask_override_cursor() == -1, c.ends_override) << c.what;
      // Clears the override cursor so that the next row does not start with the cursor this row
      // left.
      GIT_CSR_set_override_cursor(-1);
    });
  }
}

// Per row: own_ or the separate context other has its filter changed inside a queued call. The
// toolbar update count may only rise after the delay, and it rises by one only for own_'s filter
// with reporting on.
TEST_F(GitStackHooksTest, TheToolbarFollowsOnlyTheCurrentWindowsTypeFilter) {
  KVUI_selection_s other{};
  GIT_init_context(&other, nullptr);
  const struct {
    const char *what;
    int reporting; // the switch's word before the change
    bool own_filter;
    int updates;
  } cases[] = {
      {"the window's filter", 1, true, 1},
      {"another context's filter", 1, false, 0},
      {"reporting off", 0, true, 0},
      {"a word that leaves reporting on", 2, true, 1},
  };
  for (const auto &c : cases) {
    // Turns reporting on before each row, so a row that switched it off does not carry over. The
    // next call's return is read against this known state.
    GIT_set_filter_reporting(1);
    // The switch reads back normalized. A word of 0 gives 0, and any other word, 2 included, gives
    // 1 and leaves reporting on.
    EXPECT_EQ(GIT_set_filter_reporting(c.reporting), c.reporting == 0 ? 0 : 1) << c.what;
    const int before = SEL__ask_toolbar_filter_update_count();
    HL_queue_call(
        [&] {
          SEL_enable_all_std_types(c.own_filter ? &own_.filter : &other.filter);
          EXPECT_EQ(SEL__ask_toolbar_filter_update_count(), before) << "not at once: " << c.what;
        },
        "the filter changes");
    // Advances the virtual clock by 100 ms so the delayed toolbar update, if one was queued, is
    // due when run starts its loop.
    HL_queue_wait(100);
    // The loop ends after the time-out (which a loop's end removes).
    run([&] {
      EXPECT_EQ(SEL__ask_toolbar_filter_update_count() - before, c.updates) << c.what;
    });
  }
  // Puts reporting back on and frees other's lists, so later tests see neither this test's switch
  // setting nor a context it owned.
  GIT_set_filter_reporting(1);
  SEL__free_context_lists(&other);
}

// A custom type gets a new context. A default type leaves the window with its own context, so null
// is returned. An unknown type 7 falls back to default. Window -1 makes nothing and is not queried
// afterwards.
TEST_F(GitStackHooksTest, AClientTakesAWindowWithAContextOfItsOwnOrTheWindowsOwn) {
  const struct {
    const char *what;
    int window, type;
    bool context;
    int type_after;
  } cases[] = {
      {"custom", WINDOW, GIT_DEVICE_CUSTOM_SELECTION, true, GIT_DEVICE_CUSTOM_SELECTION},
      {"default, though the window takes it", WINDOW, GIT_DEVICE_DEFAULT_SELECTION, false,
       GIT_DEVICE_DEFAULT_SELECTION},
      {"an unknown type", WINDOW, 7, false, GIT_DEVICE_DEFAULT_SELECTION},
      {"a window the stack does not know", -1, GIT_DEVICE_CUSTOM_SELECTION, false, 0},
  };
  for (const auto &c : cases) {
    // Each row starts with WINDOW back on the default selection with no client, so the type and
    // client read afterwards come from this row's call alone.
    SEL_stack_set_selection_on_device(WINDOW, GIT_DEVICE_DEFAULT_SELECTION, nullptr);
    KVUI_selection_s *made = GIT_create_client_on_device(c.window, c.type);
    EXPECT_EQ(made != nullptr, c.context) << c.what;
    if (c.window >= 0) {
      EXPECT_EQ(GIT_ask_type_on_device(c.window), c.type_after) << c.what;
      EXPECT_EQ(GIT_ask_client_on_device(c.window), made) << c.what;
    }
    if (made != nullptr) {
      // The new context is handed back zero-filled, not initialized; GIT_init_context still has to
      // be called on it before use.
      const std::vector<char> zeros(sizeof *made, 0);
      EXPECT_EQ(std::memcmp(made, zeros.data(), sizeof *made), 0) << "left for GIT_init_context";
      // WINDOW is switched off the client before SM_free, so the device does not go on holding the
      // pointer that is about to be freed.
      SEL_stack_set_selection_on_device(WINDOW, GIT_DEVICE_DEFAULT_SELECTION, nullptr);
      SM_free(made);
    }
  }
}

// Builds a snap point with only x and the cue set. The cue is a separate string from
// SM_string_copy, so the cue pointers of copies can be compared against the original.
INFER_PT_data_s *snap_at(double x, const char *cue) {
  INFER_PT_data_s *point = INFER_PT_create_data();
  point->snap_point[0] = x;
  point->cue = SM_string_copy(cue);
  return point;
}

// Checks three things. copy_snap_candidates returns the count and a new array of new points, each
// with its own cue string. Replacing the store with its own points in reverse order yields second,
// first. An empty store copies out 0 and leaves the array pointer null.
TEST_F(GitStackHooksTest, TheSnapStoreHandsOutCopiesAndTakesCopiesOfItsOwnPoints) {
  git::keep_snap(&own_, snap_at(1, "first"));
  git::keep_snap(&own_, snap_at(2, "second"));
  EXPECT_EQ(own_.snap_cand_count, 2);
  INFER_PT_data_s **copies = nullptr;
  ASSERT_EQ(git::copy_snap_candidates(&own_, &copies), 2);
  EXPECT_NE(copies[0], git::snap_point(0));
  EXPECT_STREQ(copies[1]->cue, "second");
  EXPECT_NE(copies[1]->cue, git::snap_point(1)->cue) << "each copy owns its cue";
  // A pop-up entry hands back the store's own points: they are copied
  // before the store lets go of them.
  INFER_PT_data_s *own[2] = {git::snap_point(1), git::snap_point(0)};
  git::replace_snap_candidates(own, 2);
  ASSERT_EQ(git::snap_count(), 2);
  EXPECT_EQ(git::snap_point(0)->snap_point[0], 2);
  EXPECT_STREQ(git::snap_point(1)->cue, "first");
  // The copies and their array belong to the caller. They are freed here, apart from the store,
  // which frees its own points.
  for (int i = 0; i < 2; ++i)
    INFER_PT_free_data(copies[i]);
  SM_free(copies);
  git::free_snap_candidates();
  EXPECT_EQ(git::snap_count(), 0);
  EXPECT_EQ(git::copy_snap_candidates(&own_, &copies), 0);
  EXPECT_EQ(copies, nullptr);
  git::clear_snap_data(&own_);
}

} // namespace
