// Frame rate while a view moves: the settings as the registry holds them,
// frames measured on the session's clock, the rate on the status line,
// objects reduced and culled during the motion, and everything put back
// once the motion has stopped.
#include <cmath>
#include <cstdlib>
#include <string>

#include "../../seli_model/sel_fixture.h"
#include "basesvc/session/clock.h"
#include "basesvc/registry/reg.h"
#include "kvui/graphics/view/frame_internal.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/frame_rate_display.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/octree.h"
#include "modeldoc/display/view_table.h"
#include "rendersvc/frame_display.h"
#include "winlayer/graphics/cgpx.h"
#include <kvui/dss_frame_rate.h>
#include <kvui/dss_view.h>
#include <kvui/mt_boxes.h>

namespace {

constexpr const char *KEY = "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Visualization\\";

double session_seconds() { return CGPX_ask_clock_seconds(); }

// `count` bodies of `faces` faces in a row along x, 10 apart, in view 1
// (x 0..1000 at scale 1; a body's box is 5 wide); the first `priority`
// have frame-rate priority.
std::string bodies(int count, int faces, int priority = 0) {
  std::string text = "part 1 work root\nview 1 0 0 1000 800 work\n";
  for (int i = 0; i < count; ++i) {
    const int x = 10 + (i % 90) * 10, y = 10 + (i / 90) * 10;
    text += "object " + std::to_string(100 + i) + " type=70 box=1:" + std::to_string(x) + "," +
            std::to_string(y) + "," + std::to_string(x + 5) + "," + std::to_string(y + 5) +
            " box3=" + std::to_string(x) + "," + std::to_string(y) + ",0," + std::to_string(x + 5) + "," +
            std::to_string(y + 5) + ",5 faces=" + std::to_string(faces) +
            (i < priority ? " ffpriority" : "") + "\n";
  }
  return text;
}

class FrameRateTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    CLOCK__set_sources_for_tests(session_seconds, nullptr);
  }
  void TearDown() override {
    CLOCK__set_sources_for_tests(nullptr, nullptr);
    SelectionTest::TearDown();
  }
  static void start_frame_rate() { DSS_VIEW_init_interactive(); }
  static void shaded(int view) {
    DSS_VIEW_display_style_s style;
    style.surface_kind = 2;
    DSS_VIEW__set_display_style(view, style);
  }
  static DSS_VIEW_frame_s frame(int view = 1) {
    DSS_VIEW_frame_s f{};
    EXPECT_TRUE(DSS_VIEW_render_frame(view, &f));
    return f;
  }
  static void wait(unsigned ms) {
    HL_queue_idle(ms);
    HL_run_pending();
  }
  static DSS_VIEW_frame_rate_state_s rate_state() {
    DSS_VIEW_frame_rate_state_s s{};
    DSS_VIEW_ask_frame_rate_state(&s);
    return s;
  }
  static int with_bits(int view, std::uint32_t bits) {
    struct count_s {
      std::uint32_t bits;
      int n;
    } c{bits, 0};
    DSS_IIF_for_all_in_iif(
        view,
        [](const DSS_IIF_record_s *r, void *data) {
          auto *c = static_cast<count_s *>(data);
          c->n += (r->flags & c->bits) != 0 ? 1 : 0;
          return false;
        },
        &c);
    return c.n;
  }
};

TEST_F(FrameRateTest, StoredSettingsOfAnotherKindOrOutOfRangeReadAsDefaults) {
  struct row_s {
    const char *what;
    void (*store)();
    int target;
    DSS_render_priority_e priority;
    bool boxes;
  } rows[] = {
      {"nothing stored", [] {}, 3, DSS_rp_nearest_observer, true},
      {"a negative rate", [] { REG_store_int(KEY, "Fixed Frame Rate", -4); }, 3, DSS_rp_nearest_observer, true},
      {"a rate as text", [] { REG_store_string(KEY, "Fixed Frame Rate", "fast"); }, 3, DSS_rp_nearest_observer,
       true},
      {"priority 3", [] { REG_store_int(KEY, "Render Priority", 3); }, 3, DSS_rp_nearest_observer, true},
      {"priority 2, method 1",
       [] {
         REG_store_int(KEY, "Render Priority", 2);
         REG_store_int(KEY, "Fixed Frame Reduction Method", 1);
       },
       3, DSS_rp_view_center, false},
      {"rate off by the environment", [] { setenv("KVII_FIXED_FRAME_RATE_OFF", "", 1); }, 0,
       DSS_rp_nearest_observer, true},
  };
  for (const row_s &row : rows) {
    REG_delete_key(KEY);
    unsetenv("KVII_FIXED_FRAME_RATE_OFF");
    row.store();
    dss_frame::read_settings();
    EXPECT_EQ(DSS_VIEW_ask_target_frame_rate(), row.target) << row.what;
    EXPECT_EQ(DSS_VIEW_ask_render_priority(), row.priority) << row.what;
    EXPECT_EQ(DSS_VIEW_ask_show_ff_boxes(), row.boxes) << row.what;
    EXPECT_TRUE(DSS_VIEW_ask_frustum_culling()) << row.what;
  }
  unsetenv("KVII_FIXED_FRAME_RATE_OFF");
}

TEST_F(FrameRateTest, TheTargetMovesTheReductionFactorAndZeroEndsReduction) {
  load(bodies(4, 1).c_str());
  start_frame_rate();
  struct row_s {
    int from, to;
    float factor;
  } rows[] = {{3, 5, 0.475f}, {5, 3, 0.525f}, {3, 3, 0.475f}, {3, 0, 1.0f}};
  for (const row_s &row : rows) {
    dss_frame::end_of_motion_restore();
    DSS_VIEW_set_target_frame_rate(row.from);
    dss_frame::end_of_motion_restore();
    dss_frame::state().factor = 0.5f;
    DSS_VIEW_set_target_frame_rate(row.to);
    EXPECT_FLOAT_EQ(rate_state().reduction_factor, row.factor) << row.from << " to " << row.to;
    int stored = -1;
    REG_ask_int(KEY, "Fixed Frame Rate", -1, &stored);
    EXPECT_EQ(stored, row.to);
  }
}

TEST_F(FrameRateTest, SettingsChangedWhileTheViewMovesWaitForTheRestore) {
  load(bodies(10, 1).c_str());
  start_frame_rate();
  frame();
  ASSERT_TRUE(rate_state().end_of_motion_pending);
  DSS_VIEW_set_render_priority(DSS_rp_view_center);
  DSS_VIEW_set_frustum_culling(false);
  EXPECT_EQ(DSS_VIEW_ask_render_priority(), DSS_rp_nearest_observer) << "not while the view moves";
  EXPECT_TRUE(DSS_VIEW_ask_frustum_culling());
  wait(6000);
  EXPECT_FALSE(rate_state().end_of_motion_pending);
  EXPECT_EQ(DSS_VIEW_ask_render_priority(), DSS_rp_view_center);
  EXPECT_FALSE(DSS_VIEW_ask_frustum_culling());
  int stored = -1;
  REG_ask_int(KEY, "Render Priority", -1, &stored);
  EXPECT_EQ(stored, 2);

  // A priority outside the enumeration is refused and the setting kept.
  DSS_VIEW_set_render_priority(static_cast<DSS_render_priority_e>(3));
  DSS_VIEW_set_render_priority(static_cast<DSS_render_priority_e>(-1));
  EXPECT_EQ(DSS_VIEW_ask_render_priority(), DSS_rp_view_center);
}

TEST_F(FrameRateTest, TheStatusLineShowsTheRateAboutFourTimesASecond) {
  // 500 bodies of 10 faces: 100 ms a frame, 10 frames a second.
  load(bodies(500, 10).c_str());
  start_frame_rate();
  DSS_VIEW_set_show_frame_rate(true);
  std::vector<int> refreshed;
  std::string last;
  for (int i = 0; i < 8; ++i) {
    frame();
    const char *now = KVUI_ask_message(UI_STATUS_AREA);
    if (now != nullptr && last != now) {
      refreshed.push_back(i);
      last = now;
    }
    KVUI_set_message(UI_STATUS_AREA, "", false, true);
    last = "";
  }
  // The first frame has no rate yet; then every third (10 x 0.25 = 2.5).
  EXPECT_EQ(refreshed, (std::vector<int>{3, 6}));
  frame();
  frame();
  frame();
  EXPECT_STREQ(KVUI_ask_message(UI_STATUS_AREA), "Frame Rate: 10.0 f.p.s. (Target 3)");
}

TEST_F(FrameRateTest, ASlowViewIsReducedToBoxesAndRestoredOnceTheMotionStops) {
  // 400 bodies of 60 faces: 480 ms a frame against a target of 3 (fewer
  // than the big-part limit of 500).
  load(bodies(400, 60, 1).c_str());
  shaded(1);
  start_frame_rate();
  const DSS_VIEW_frame_s first = frame();
  // The second frame knows the first was too slow.
  const DSS_VIEW_frame_s second = frame();
  EXPECT_EQ(rate_state().reduced, 399) << "all but the priority object, at once";
  EXPECT_EQ(with_bits(1, dss_frame::REC_REDUCED), 399);
  EXPECT_EQ(second.full_detail, 1);
  EXPECT_EQ(second.boxes, 399);
  EXPECT_LT(second.cost_us, first.cost_us / 10);
  EXPECT_TRUE(CGP__ask_optimized_for_frame_rate());
  EXPECT_EQ(DSS_ask_entity_display_count(1, DSS_ENTITY_BOX), 399) << "drawn as boxes through the display routines";

  wait(6000);
  EXPECT_EQ(rate_state().reduced, 0);
  EXPECT_EQ(with_bits(1, dss_frame::REC_REDUCED | dss_frame::LEVEL_MASK), 0);
  EXPECT_EQ(DSS_ask_entity_display_count(1, DSS_ENTITY_BOX), 0);
  EXPECT_FALSE(CGP__ask_optimized_for_frame_rate());
  // That slow frame of 400 objects (more than 0.7 x 500) lowered the
  // big-part limit to 375 for the next motion, without storing it.
  int stored = 0;
  REG_ask_int(KEY, "Fixed Frame Big Part Count", 0, &stored);
  EXPECT_EQ(stored, 0);
  EXPECT_EQ(frame().full_detail, 1) << "the next motion reduces the view whole at once";
}

TEST_F(FrameRateTest, ALargeReductionComesBackInChunks) {
  // 3,000 bodies: more than the big-part limit of 500, reduced whole on
  // the first frame of a shaded view.
  load(bodies(3000, 1).c_str());
  shaded(1);
  start_frame_rate();
  frame();
  ASSERT_EQ(rate_state().reduced, 3000);
  // Motion stops: the first time-out restores one chunk of about 500 and
  // the next (800 ms later, 8 x 500 = 4,000 not below what is left) the rest.
  wait(1300);
  const int after_chunk = rate_state().reduced;
  EXPECT_EQ(after_chunk, 3000 - 502);
  EXPECT_TRUE(rate_state().restore_resumed);
  wait(900);
  EXPECT_EQ(rate_state().reduced, 0);
  EXPECT_FALSE(rate_state().end_of_motion_pending);
}

TEST_F(FrameRateTest, CullingHidesWhatLeavesTheViewWhilePanningAndTheRestoreBringsItBack) {
  load(bodies(180, 1, 1).c_str());
  DSS_VIEW_set_target_frame_rate(0);
  start_frame_rate();
  DSS_VIEW_set_target_frame_rate(0);
  frame();
  frame();
  // Half the width to the right: objects left of x = 500 leave the view.
  ASSERT_TRUE(DSS_VIEW__pan(1, 500, 0));
  frame();
  frame();
  OCTR_frustum_s f{};
  ASSERT_TRUE(DSS_OCTR_ask_view_frustum(1, &f));
  int outside = 0;
  for (int i = 0; i < 180; ++i) {
    double box[6];
    ASSERT_TRUE(OCTR_ask_object_bounds(DISPLAY_ask_octree(), 100 + i, box));
    DSS_IIF_record_s r{};
    ASSERT_TRUE(DSS_IIF_lookup_in_iif(1, 100 + i, &r));
    const bool out = OCTR_box_outside_frustum(&f, box);
    outside += out ? 1 : 0;
    EXPECT_EQ((r.flags & dss_frame::REC_CULLED) != 0, out) << "object " << 100 + i;
  }
  EXPECT_GT(outside, 50);
  // Panned back, the culled objects come back during the motion.
  ASSERT_TRUE(DSS_VIEW__pan(1, -500, 0));
  frame();
  frame();
  EXPECT_EQ(with_bits(1, dss_frame::REC_CULLED), 0);
  EXPECT_EQ(with_bits(1, dss_frame::REC_REDUCED), 0) << "no target: nothing comes back reduced";
  wait(6000);
  EXPECT_EQ(with_bits(1, dss_frame::REC_CULLED | dss_frame::REC_REDUCED), 0);
}

TEST_F(FrameRateTest, TheRestoreWaitsLongerAfterSlowFrames) {
  struct row_s {
    int faces; // per body, 100 bodies (kept at full detail): 2 ms a face
    unsigned not_yet_ms, done_ms;
  } rows[] = {
      {50, 1200, 1300},    // 10 fps: 3 x 25 / 10 = 7.5, at least 1250
      {250, 1200, 1300},   // 2 fps: 37.5 -> 1250
      {50000, 4900, 5100}, // 0.01 fps: 7500 -> 5000
  };
  for (const row_s &row : rows) {
    load(bodies(100, row.faces, 100).c_str());
    DSS_VIEW_set_frustum_culling(false);
    start_frame_rate();
    DSS_VIEW_set_frustum_culling(false);
    DSS_VIEW_set_target_frame_rate(3);
    dss_frame::end_of_motion_restore();
    frame();
    frame();
    ASSERT_TRUE(rate_state().end_of_motion_pending) << row.faces;
    wait(row.not_yet_ms);
    EXPECT_TRUE(rate_state().end_of_motion_pending) << row.faces;
    wait(row.done_ms - row.not_yet_ms);
    EXPECT_FALSE(rate_state().end_of_motion_pending) << row.faces;
    kvui::reset_session();
    MODEL__reset_for_tests();
  }
}

} // namespace
