// Highlighting and the preselection highlight as the user sees them in the
// graphics window, and what listeners of the superhighlight hear.
#include <vector>

#include "basesvc/session/callback.h"
#include "basesvc/memory/sm.h"
#include "headless/headless_graphics.h"
#include "modeldoc/display/hilite.h"
#include "sel_fixture.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/git.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_pick.h>

namespace {

// Boxes are in view 1 coordinates. Objects 30 to 34 and 10 are the cases of the arc-centre test,
// and only 30, 31 and 33 give a centre marker. Line_a's box, from 100,100 to 200,120, is the hover
// target.
constexpr const char *HIGHLIGHT_MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=3 box=1:100,100,200,120 name=line_a
object 11 type=3 box=1:300,300,320,400 name=line_b
object 12 type=3 box=1:500,100,520,120
object 20 type=70 subtype=2 form=22 box=1:600,600,700,700 name=top
object 30 type=5 arc=0,6.283185,420,420,0,20 box=1:400,400,440,440
object 31 type=6 subtype=2 conic=0,6.283185,0,430,510,0,30,10 box=1:400,500,460,520
object 32 type=6 subtype=1 box=1:400,600,460,620
object 33 type=70 subtype=3 form=3002 arc=0,6.283185,810,120,0,10 box=1:800,100,820,140
object 34 type=70 subtype=3 form=3001 box=1:800,200,820,240
)";

struct highlight_heard_s {
  tag_t tag;
  bool on;
};
std::vector<highlight_heard_s> g_highlight_heard;
// Keeps the tag and the on flag of each superhighlight callback; the reason and the client data
// are ignored.
void listen(int, void *call_data, void *) {
  const auto *data = static_cast<SEL_superhilite_cb_data_s *>(call_data);
  g_highlight_heard.push_back({data->object->eid, data->on});
}

class SelHighlightTest : public SelectionTest {
protected:
  // Registers listen anew and empties what it heard, so each test counts only its own callbacks.
  void SetUp() override {
    SelectionTest::SetUp();
    load(HIGHLIGHT_MODEL);
    start();
    g_highlight_heard.clear();
    CALLBACK_register(SEL_ask_superhilite_cb_reason(), listen, nullptr);
  }
  // Copies the display's superhighlight array and frees it with SM_free, so the caller gets a
  // plain vector and owns no memory.
  static std::vector<tag_t> superhilited() {
    tag_t *tags = nullptr;
    const int n = DISPLAY_ask_superhilite_list(&tags);
    std::vector<tag_t> out(tags, tags + n);
    SM_free(tags);
    return out;
  }
};

// Both calls with true add a display update, but only the first one changes state and is heard.
// With the off call there are two callbacks in all.
TEST_F(SelHighlightTest, SuperhighlightTellsListenersOnlyOnAChange) {
  SEL_selected_object_s a = object(10);
  const int updates = DSS_HILT_ask_counts().updates;
  SEL_set_superhilite(&a, true);
  SEL_set_superhilite(&a, true); // already so: nobody hears, the display updates
  EXPECT_EQ(DSS_HILT_ask_counts().updates, updates + 2);
  EXPECT_TRUE(DISPLAY_is_superhilite(10));
  EXPECT_FALSE(ES_is_highlit(10)) << "a superhighlight is not a highlight";
  EXPECT_FALSE(SEL_ask_superhiliting()) << "the flag lives only inside the call";
  SEL_set_superhilite(&a, false);
  ASSERT_EQ(g_highlight_heard.size(), 2u);
  EXPECT_TRUE(g_highlight_heard[0].on);
  EXPECT_FALSE(g_highlight_heard[1].on);
  EXPECT_TRUE(superhilited().empty());
}

// Going from {10, 11} to {11, 12} is heard as two changes: 10 off first, then 12 on.
TEST_F(SelHighlightTest, OnlyTheseSwapsTheSetAndZeroClearsIt) {
  SEL_selected_object_s first[] = {object(10), object(11)};
  SEL_set_only_superhilite(2, first);
  g_highlight_heard.clear();
  SEL_selected_object_s second[] = {object(11), object(12)};
  SEL_set_only_superhilite(2, second);
  EXPECT_EQ(superhilited(), (std::vector<tag_t>{11, 12}));
  ASSERT_EQ(g_highlight_heard.size(), 2u) << "line_b stays as it is";
  EXPECT_EQ(g_highlight_heard[0].tag, 10u);
  EXPECT_FALSE(g_highlight_heard[0].on);
  EXPECT_EQ(g_highlight_heard[1].tag, 12u);
  EXPECT_TRUE(g_highlight_heard[1].on);
  // A count of zero with a null array clears every superhighlight.
  SEL_set_only_superhilite(0, nullptr);
  EXPECT_TRUE(superhilited().empty());
}

// Drawing two objects is done as one series, and the series is closed again afterwards, since
// open_series is 0. An empty list opens no series at all.
TEST_F(SelHighlightTest, HighlightingAListIsOneSeriesAndEmptyListsNone) {
  KVUI_selection_s *global = SEL_ask_persistent_context();
  const int series = DSS_HILT_ask_counts().series;
  SEL_highlight_list(global);
  EXPECT_EQ(DSS_HILT_ask_counts().series, series) << "an empty list draws nothing";
  add(&global->selected_list, 10);
  add(&global->selected_list, 11);
  SEL_highlight_list(global);
  EXPECT_EQ(DSS_HILT_ask_counts().series, series + 1);
  EXPECT_EQ(DSS_HILT_ask_counts().open_series, 0);
  EXPECT_TRUE(ES_is_highlit(10) && ES_is_highlit(11));
  SEL_unhighlight_list(global);
  EXPECT_FALSE(ES_is_highlit(10) || ES_is_highlit(11));
}

// While preselection feedback is locked, even a clear with SEL_CLEAR_PRESEL_ALL keeps both the
// superhighlight and the cursor tip. Once it is unlocked, an immediate clear drops the
// superhighlight, resets presel to NULL_TAG and sets the cursor tip to 0.
TEST_F(SelHighlightTest, LockedFeedbackStaysAndUnlockedFeedbackGoes) {
  SEL_selected_object_s a = object(10);
  SEL_set_superhilite(&a, true);
  KVUI_selection_s *global = SEL_ask_persistent_context();
  global->presel = a;
  global->cursor_tip = 4;
  SEL_lock_presel_feedback(true);
  SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_ALL);
  EXPECT_TRUE(DISPLAY_is_superhilite(10));
  EXPECT_EQ(global->cursor_tip, 4);
  SEL_lock_presel_feedback(false);
  SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_IMMEDIATE);
  EXPECT_FALSE(DISPLAY_is_superhilite(10));
  EXPECT_EQ(global->presel.eid, NULL_TAG);
  EXPECT_EQ(global->cursor_tip, 0);
}

std::vector<std::pair<KVUI_selection_s *, tag_t>> g_unpreselected;
// Records every unprehighlight callback with its context and object.
void unpreselected(KVUI_selection_s *context, tag_t object) { g_unpreselected.emplace_back(context, object); }

// Runs inside the top-level loop so that the persistent context is the current one. Each candidate
// is shown twice, yet the marker count rises by at most one. The first marker comes from object
// 30, at its centre 420,420.
TEST_F(SelHighlightTest, ArcCentresShowForRoundObjectsUntilTheFinalClearing) {
  KVUI_selection_s *context = SEL_ask_persistent_context();
  in_loop(EVT_EVENT_TOP_LEVEL, context, [&] {
  ASSERT_EQ(SEL_ask_current_selection_context(), context);
  SEL_set_select_arcs_at_center(context, true);
  context->objView = 1;
  struct case_s {
    tag_t object;
    bool centre;
  } cases[] = {{30, true}, {31, true}, {32, false}, {33, true}, {34, false}, {10, false}};
  std::size_t shown = 0;
  for (const case_s &c : cases) {
    context->candidate = object(c.object);
    SEL__display_arc_center(context);
    SEL__display_arc_center(context); // once per object and view
    shown += c.centre ? 1 : 0;
    ASSERT_EQ(DSS_TEMP_ask_markers().size(), shown) << c.object;
  }
  EXPECT_EQ(DSS_TEMP_ask_markers().front().point[0], 420);
  EXPECT_EQ(DSS_TEMP_ask_markers().front().point[1], 420);
  g_unpreselected.clear();
  GIT_register_unprehighlight_cb(context, unpreselected);
  // An immediate clear calls the unprehighlight callback once with NULL_TAG but leaves the markers
  // on screen. The final clear removes them without calling it again.
  SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_IMMEDIATE);
  EXPECT_EQ(g_unpreselected, (std::vector<std::pair<KVUI_selection_s *, tag_t>>{{context, NULL_TAG}}));
  EXPECT_EQ(DSS_TEMP_ask_markers().size(), shown) << "the centres wait for the final clearing";
  SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_FINAL);
  EXPECT_TRUE(DSS_TEMP_ask_markers().empty());
  EXPECT_EQ(g_unpreselected.size(), 1U);
  context->candidate = object(30);
  SEL__display_arc_center(context);
  EXPECT_EQ(DSS_TEMP_ask_markers().size(), 1U) << "forgotten centres show again";
  SEL_set_select_arcs_at_center(context, false);
  context->candidate = object(31);
  SEL__display_arc_center(context);
  EXPECT_EQ(DSS_TEMP_ask_markers().size(), 1U) << "only while the context selects arcs at their centres";
  // Takes the callback off the persistent context before the test ends.
  GIT_register_unprehighlight_cb(context, nullptr);
  });
}

// The scale is clamped to 0 to 100: -5 becomes 0, 50 stays 50 and 150 becomes 100. A reset drops
// the superhighlight with no callback at all.
TEST_F(SelHighlightTest, PreselectionScaleIsClampedAndResetDropsWithoutTelling) {
  for (auto [given, kept] : {std::pair{-5, 0}, {50, 50}, {150, 100}}) {
    SEL_set_preselection_scale(given);
    EXPECT_EQ(SEL_ask_preselection_scale(), kept);
  }
  SEL_selected_object_s a = object(10);
  SEL_set_superhilite(&a, true);
  g_highlight_heard.clear();
  SEL_reset_superhilite();
  EXPECT_TRUE(superhilited().empty());
  EXPECT_TRUE(g_highlight_heard.empty());
}

TEST_F(SelHighlightTest, HoveringPreselectsTheNearestObjectAndEmptySpaceClears) {
  ASSERT_TRUE(HL_open_graphics_window(0));
  KVUI_selection_s *global = SEL_ask_persistent_context();
  SEL_enable_all_std_types(&global->filter);
  in_loop(EVT_EVENT_TOP_LEVEL, global, [] {});
  // The point 150,122 lies 2 units below line_a's box, which runs from 100,100 to 200,120, and it
  // preselects line_a. The point 150,250 is away from every box and clears the preselection.
  HL_queue_hover_graphics(0, 150, 122);
  in_loop(EVT_EVENT_TOP_LEVEL, global, [] {});
  EXPECT_EQ(superhilited(), (std::vector<tag_t>{10}));
  EXPECT_EQ(global->presel.eid, 10u);
  HL_queue_hover_graphics(0, 150, 250);
  in_loop(EVT_EVENT_TOP_LEVEL, global, [] {});
  EXPECT_TRUE(superhilited().empty());
  EXPECT_EQ(global->presel.eid, NULL_TAG);
  SEL_set_preselection_mode(false);
  HL_queue_hover_graphics(0, 150, 122);
  in_loop(EVT_EVENT_TOP_LEVEL, global, [] {});
  EXPECT_TRUE(superhilited().empty());
  EXPECT_EQ(global->presel.eid, NULL_TAG) << "without preselection a resting cursor picks nothing";
}

} // namespace
