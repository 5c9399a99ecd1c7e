// The work coordinate system and handles in picks: the WCS is found under
// the cursor through the application's functions (on its origin or
// elsewhere, by pick size), leaves the ball, the post filter and its own
// selectability as they were, and survives a screen without usable sizes;
// a handle is selectable, draggable only or neither by the gesture.
#include <string>
#include <vector>

#include "git_context_fixture.h"
#include "headless/headless_colour.h"
#include "kvui/graphics/gestures/git_selection_internal.h"
#include "modeldoc/model/model.h"
#include <kvui/sel_ball.h>

namespace {

// The WCS (display object 90) has its origin at 650,650 inside its box;
// handle 70 is marked for deselection on its applied object, 71 is not.
constexpr const char *WCS_MODEL = "part 1\nview 1 0 0 1000 800 work\n"
                                  "object 10 type=3 box=1:100,100,300,110\n"
                                  "object 70 type=149 handle applied=1024 box=1:500,500,510,510\n"
                                  "object 71 type=149 handle box=1:520,500,530,510\n"
                                  "object 90 type=149 box=1:600,600,700,700\n"
                                  "wcs 90 650,650,0\n";
// With the 1000 pixels over 10 inches set in SetUp, that is 100 pixels an inch, so this ball is 20
// pixels.
constexpr double WCS_BALL_INCHES = 0.2;
constexpr double ORIGIN[3] = {650, 650, 0};

// Records, in order, each value the engine passes to the selectable callback. The tests use it to
// check that the WCS was made selectable for the search and then put back.
std::vector<bool> g_selectable_calls;
// Tests set this false to make the availability callback report no WCS. SetUp sets it back to true
// before each test.
bool g_wcs_available = true;

bool wcs_available() { return g_wcs_available; }
bool wcs_preselected() { return false; }
void wcs_highlight(bool) {}
// Only the tag that WCS_ask_display_object returns counts as the WCS, which in this model is
// object 90.
bool wcs_is_object(std::uint32_t tag) { return tag == WCS_ask_display_object(); }
void wcs_set_selectable(bool on) {
  g_selectable_calls.push_back(on);
  WCS_set_selectable(on);
}

// A post filter that rejects every object. While it is installed, a pick that still finds the WCS
// shows the filter was set aside.
int refuse_all(tag_t *, int *, void *, KVUI_selection_s *) { return 0; }
// A post filter that swaps the picked object for object 10 and accepts it.
int replace_by_10(tag_t *object, int *, void *, KVUI_selection_s *) {
  *object = 10;
  return 1;
}
// A drag filter that accepts anything. The handle rows install it to make a drag possible.
bool drag_accepts(SEL_selected_object_s *, KVUI_selection_s *, void *, GIT_presel_csr_hint_t *) {
  return true;
}

class GitWcsTest : public GitContextTest {
protected:
  // Resets the global recorders and the screen before each test because they outlive a single
  // test. The ball is set last so that it is measured against this screen.
  void SetUp() override {
    GitContextTest::SetUp();
    load(WCS_MODEL);
    g_selectable_calls.clear();
    g_wcs_available = true;
    HL_set_screen_dimensions(1000, 1000);
    HL_set_screen_physical_size(10, 10); // 0.01 inch a pixel
    SEL_set_ball(SEL_BALL_INCHES, WCS_BALL_INCHES);
    GIT_register_wcs_callbacks(wcs_available, wcs_preselected, wcs_highlight, wcs_is_object,
                               wcs_set_selectable);
  }

  // The pick size, then the normal ball the reach is measured against (a
  // started window's pick size sets the ball from its pick radii).
  void set_pick_size(int size) {
    GIT_set_pick_size(size);
    SEL_set_ball(SEL_BALL_INCHES, WCS_BALL_INCHES);
  }

  // Probes the point dx pixels to the right of the WCS origin. The answer is 1 on the origin, 2
  // elsewhere on the WCS and 0 for nothing; -1 stays only if the call never writes it.
  int where_at(double dx) {
    const double at[3] = {ORIGIN[0] + dx, ORIGIN[1], 0};
    int where = -1;
    git::is_cursor_on_wcs(&own_, at, &where);
    return where;
  }
};

TEST_F(GitWcsTest, TheOriginReachesFurtherForSmallerPickSizes) {
  // The origin's reach is the normal ball (0.2 inch, 20 pixels) x 0.5 x
  // 2.5, 2.0 or 1.6: 25, 20 or 16 pixels.
  struct case_s {
    int pick_size;
    double dx;
    int where;
  };
  // For example, pick size 1 reaches 20 x 0.5 x 2.5 = 25 pixels, so 22 is still on the origin and
  // 30 is not. Pick size 3 reaches 16, so 10 is on it and 18 is off it.
  const case_s cases[] = {{1, 10, 1}, {1, 22, 1}, {1, 30, 2}, {2, 18, 1}, {2, 22, 2},
                          {3, 10, 1}, {3, 18, 2}, {3, 30, 2}};
  for (const case_s &k : cases) {
    SCOPED_TRACE("pick size " + std::to_string(k.pick_size) + ", " + std::to_string(k.dx) +
                 " pixels from the origin");
    set_pick_size(k.pick_size);
    EXPECT_EQ(where_at(k.dx), k.where);
  }
}

// With refuse_all installed, a hit on the origin still answers 1, so the search ran without the
// post filter. Afterwards the ball, the filter with its data pointer, and selectability (on, then
// off) are all back as they were.
TEST_F(GitWcsTest, TheTestLeavesBallFilterAndSelectabilityAsTheyWere) {
  SEL_set_post_filter(refuse_all, &g_wcs_available);
  set_pick_size(3);
  EXPECT_EQ(where_at(0), 1); // the post filter is off while the WCS is looked for
  int type = 0;
  double size = 0;
  SEL_ask_ball(&type, &size);
  EXPECT_EQ(type, SEL_BALL_INCHES);
  EXPECT_DOUBLE_EQ(size, WCS_BALL_INCHES);
  SEL_filter_fn_t post = nullptr;
  void *data = nullptr;
  SEL_ask_post_filter(&post, &data);
  EXPECT_EQ(post, refuse_all);
  EXPECT_EQ(data, &g_wcs_available);
  EXPECT_EQ(g_selectable_calls, (std::vector<bool>{true, false}));
  EXPECT_FALSE(WCS_set_selectable(false));
}

// Three ways to get no hit. The point 900,700 lies outside object 90's box. An unavailable WCS
// gives no hit, and no selectable call is added for it. With bit 0x400000 of sel_options set, even
// the origin answers no hit.
TEST_F(GitWcsTest, NoWcsAnswersNothingHit) {
  const double off[3] = {900, 700, 0};
  int where = -1;
  EXPECT_FALSE(git::is_cursor_on_wcs(&own_, off, &where));
  EXPECT_EQ(where, 0);
  g_wcs_available = false;
  EXPECT_FALSE(git::is_cursor_on_wcs(&own_, ORIGIN, &where));
  EXPECT_TRUE(g_selectable_calls.size() == 2u); // only the first test made it selectable
  g_wcs_available = true;
  own_.sel_options |= 0x400000;
  EXPECT_FALSE(git::is_cursor_on_wcs(&own_, ORIGIN, &where));
  EXPECT_EQ(where, 0);
}

// Without a physical size or without pixel counts, a probe right on the origin still finds the WCS
// but answers 2, not 1.
TEST_F(GitWcsTest, AScreenWithoutUsableSizesLeavesTheCursorOffTheOrigin) {
  struct case_s {
    const char *what;
    int width, height;
    double inches;
  } const cases[] = {{"no physical size", 1000, 1000, 0},
                     {"no pixels", 0, 0, 10}};
  for (const case_s &k : cases) {
    SCOPED_TRACE(k.what);
    HL_set_screen_dimensions(k.width, k.height);
    HL_set_screen_physical_size(k.inches, k.inches);
    EXPECT_EQ(where_at(0), 2);
  }
}

// The answer is 0 for neither, 1 for selectable and 2 for draggable only. A refusing filter turns
// a preselection with a drag filter and the drag mask into 2. Handle 70, marked on its applied
// object, can be deselected; 71 cannot. Option 0x100 lets a listed handle be picked again.
TEST_F(GitWcsTest, AHandleIsSelectableDraggableOrNeitherByGesture) {
  struct case_s {
    const char *what;
    int user_gesture;
    int action;
    std::uint32_t mask;
    bool drag_filter;
    SEL_filter_fn_t filter;
    bool listed;
    std::uint32_t options;
    int object_selection;
    tag_t handle;
    int answer;
  };
  constexpr std::uint32_t DRAG = GIT_GCB_HANDLE_DRAG;
  const case_s cases[] = {
      {"preselection, dragged not selected", GIT_U_PRE_SEL_ND, GIT_A_motion, DRAG, true,
       refuse_all, false, 0, 1, 70, 2},
      {"preselection, dragged and selected", GIT_U_PRE_SEL_ND, GIT_A_motion, DRAG, true, nullptr,
       false, 0, 1, 70, 1},
      {"a filter that replaces the handle", GIT_U_SEL_SNGL, GIT_A_single_pt, 0, false,
       replace_by_10, false, 0, 1, 70, 0},
      {"a confirmation offers no drag", GIT_U_SEL_SNGL, GIT_A_confirm_pt, DRAG, true, refuse_all,
       false, 0, 1, 70, 0},
      {"no object selection", GIT_U_SEL_SNGL, GIT_A_single_pt, 0, false, nullptr, false, 0, 0,
       70, 0},
      {"already selected", GIT_U_SEL_SNGL, GIT_A_single_pt, 0, false, nullptr, true, 0, 1, 70, 0},
      {"already selected, listed may be picked", GIT_U_SEL_SNGL, GIT_A_single_pt, 0, false,
       nullptr, true, 0x100, 1, 70, 1},
      {"deselect, applied object marked", GIT_U_DESEL_SNGL, GIT_A_single_pt, 0, false, nullptr,
       true, 0, 1, 70, 1},
      {"deselect, applied object unmarked", GIT_U_DESEL_SNGL, GIT_A_single_pt, 0, false, nullptr,
       true, 0, 1, 71, 0},
      {"deselect, not selected", GIT_U_PSC_DESEL, GIT_A_none, 0, false, nullptr, false, 0, 1, 70,
       0},
      {"deselect, filter refuses", GIT_U_PRE_DESEL, GIT_A_motion, 0, false, refuse_all, true, 0,
       1, 70, 0},
      {"begin drag, accepted", GIT_U_PRE_SEL_BD, GIT_A_begin_drag, DRAG, true, nullptr, false, 0,
       1, 70, 2},
      {"begin drag without handle drag", GIT_U_PRE_SEL_BD, GIT_A_begin_drag, 0, true, nullptr,
       false, 0, 1, 70, 0},
      {"pop-up", GIT_U_POPUP, GIT_A_popup, 0, false, refuse_all, false, 0, 0, 70, 1},
      {"chain", GIT_U_CHAIN, GIT_A_single_pt, DRAG, true, nullptr, false, 0, 1, 70, 0},
  };
  for (const case_s &k : cases) {
    SCOPED_TRACE(k.what);
    // Each row frees the lists and clears hdl_checked first, so a handle listed by an earlier row,
    // or an earlier check, cannot affect this row's answer.
    SEL__free_context_lists(&own_);
    own_.user_gesture = k.user_gesture;
    own_.action = k.action;
    own_.type = GIT_GCB_SINGLE_SELECTION | k.mask;
    own_.drag_filter_cb = k.drag_filter ? drag_accepts : nullptr;
    own_.filter.filterProc = k.filter;
    own_.options_mask = k.options;
    own_.object_selection = k.object_selection;
    own_.hdl_checked = false;
    // Puts the handle on the selected list to stand for a handle that is already selected.
    if (k.listed) {
      SEL_selected_object_s record{};
      SEL_initialize_selected_object_full(&record, k.handle);
      SEL_add_to_list(&own_.selected_list, &record);
    }
    EXPECT_EQ(GIT_is_hdl_selble(&own_, k.handle), k.answer);
    // Only preselection with the handle-drag mask, or preselection at the start of a drag, marks
    // the handle as checked. No other row does.
    const bool checks = (k.user_gesture == GIT_U_PRE_SEL_ND && (k.mask & DRAG) != 0) ||
                        k.user_gesture == GIT_U_PRE_SEL_BD;
    EXPECT_EQ(own_.hdl_checked, checks);
  }
}

} // namespace
