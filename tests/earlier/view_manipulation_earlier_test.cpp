// The earlier release's view-manipulation layer: setups and applies that
// nest and render one frame, scaling with its clamps, rotations, the
// translation, zoom to a box, the remembered state, and the stubs the lower
// libraries reach through the data manager.
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../seli_model/sel_fixture.h"
#include "basesvc/errors/error.h"
#include "datakeep/view_stubs.h"
#include "headless/headless.h"
#include "headless/headless_graphics.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "modelcore/blanking.h"
#include "modelcore/views.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/geometry/geometry.h"
#include "rendersvc/dss.h"
#include "rendersvc/stub.h"
#include <kvui/dss_view_earlier.h>
#include <kvui/gt.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_blocking.h>

namespace {

// Fixture holding one 1000 by 800 work view, number 1, with a single line object (id 10) from
// (100,105) to (300,105). The view-layer counters are reset on entry and again on exit, so each
// test sees frame counts and change depth starting from zero.
class EarlierViewLayerTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    // The zoom and centre expectations below are worked out against this 1000 by 800 view, for
    // example scale 4 and centre (500, 400) for a 200 by 200 box.
    load("part 1\nview 1 0 0 1000 800 work\nobject 10 type=3 line=100,105,0,300,105,0 box=1:100,100,300,110\n");
    start();
    MC_VIEW__reset_for_tests();
  }
  void TearDown() override {
    // The Z translation test raises the checking level to 2; it is put back to 0 here so later
    // tests log nothing extra.
    ERROR_set_checking_level(0);
    MC_VIEW__reset_for_tests();
    STUB__reset_datakeep_views_for_tests();
    SelectionTest::TearDown();
  }
  // Reads view 1's current frame. A failed read is flagged but still returns a zero-filled frame,
  // so the checks that follow fail instead of reading garbage.
  static MC_VIEW_frame_s frame() {
    MC_VIEW_frame_s f{};
    EXPECT_TRUE(MC_VIEW_ask_frame(1, &f));
    return f;
  }
  static int frames() { return MC_VIEW_ask_frames_drawn(1); }
  // One complete setup, scale and apply bracket, so a scale that changes the view draws exactly
  // one frame.
  static void scale(int mode, double value) {
    DSSV2_setup_view(1);
    DSSV2_scale_view(1, mode, value);
    DSSV2_apply_view(1);
  }
};

TEST_F(EarlierViewLayerTest, NestedSetupsRenderOneFrameAtTheOutermostApply) {
  // With no setup open the apply has no change to close, so nothing is drawn.
  DSSV2_apply_view(1);
  EXPECT_EQ(frames(), 0) << "an apply without a setup does nothing";
  DSSV2_setup_view(1);
  DSSV2_setup_view(1);
  EXPECT_EQ(MC_VIEW_ask_change_depth(), 1) << "only the outermost setup begins a change";
  DSSV2_scale_view(1, DSSV2_SCALE_RELATIVE, 2);
  // This apply closes the inner setup and draws nothing. The next apply matches the outermost
  // setup and draws the single frame at scale 2.
  DSSV2_apply_view(1);
  EXPECT_EQ(frames(), 0);
  DSSV2_apply_view(1);
  EXPECT_EQ(frames(), 1);
  EXPECT_EQ(MC_VIEW_ask_change_depth(), 0);
  EXPECT_DOUBLE_EQ(frame().scale, 2);
  // A setup and apply with no change between them render nothing.
  DSSV2_setup_view(1);
  DSSV2_apply_view(1);
  EXPECT_EQ(frames(), 1);
}

TEST_F(EarlierViewLayerTest, ScalesAreClampedAndAnUnchangedAbsoluteScaleMarksNoFrame) {
  struct case_s {
    const char *what;
    double full;
    int mode;
    double value;
    double expected;
  };
  // Each row gives the saved full scale, the mode (0 for absolute, DSSV2_SCALE_RELATIVE for
  // relative), the value and the expected scale. An absolute value multiplies the full scale, so 3
  // on full scale 2 gives 6. Results stay within 1e-9 to 1e6: absolute 0 on full scale 10 is
  // raised to 1e-9, and relative 1e7 on scale 1 is cut to 1e6.
  const case_s cases[] = {
      {"absolute 0 on full scale 10", 10, 0, 0.0, 1e-9},
      {"relative 1e7 on scale 1", 1, DSSV2_SCALE_RELATIVE, 1e7, 1e6},
      {"absolute 3 on full scale 2", 2, 0, 3, 6},
      {"relative 0 is no change", 1, DSSV2_SCALE_RELATIVE, 0, 1},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.what);
    // Every row starts again from scale 1 and its own full scale, so no row depends on the one
    // before it.
    ASSERT_TRUE(DSS_VIEW__set_scale(1, 1));
    DSSV2__set_saved_full_scale(1, c.full);
    scale(c.mode, c.value);
    // The tolerance is relative to the expected value, so the 1e-9 row is checked as tightly as
    // the 1e6 row.
    EXPECT_NEAR(frame().scale, c.expected, c.expected * 1e-12);
  }
  ASSERT_TRUE(DSS_VIEW__set_scale(1, 1));
  DSSV2__set_saved_full_scale(1, 1);
  // With scale 1 and full scale 1 set just above, the saved zoom scale is brought up to date. The
  // next request differs from it by only 1e-12.
  DSSV2__update_zoom_scale(1);
  const int before = frames();
  // An absolute scale only 1e-12 away from the saved zoom scale counts as unchanged, so the
  // bracket closes without marking a frame.
  scale(0, DSSV2_ask_saved_zoom_scale(1) + 1e-12);
  EXPECT_EQ(frames(), before) << "within the number tolerance of the saved zoom scale";
}

TEST_F(EarlierViewLayerTest, WithoutAUsableFullScaleAbsoluteScalingAndTheZoomLimitStepAreLeftUndone) {
  // Zero, NaN and infinity are each unusable as a full scale. For each one, the absolute scale of
  // 5 is left undone and the scale stays at 1.
  for (double full : {0.0, std::nan(""), HUGE_VAL}) {
    SCOPED_TRACE(full);
    ASSERT_TRUE(DSS_VIEW__set_scale(1, 1));
    DSSV2__set_saved_full_scale(1, full);
    scale(0, 5);
    EXPECT_DOUBLE_EQ(frame().scale, 1);
    // A box of no width fits beyond the largest scale; nothing divides by
    // the full scale to bring it back.
    const double corner[2] = {500, 400};
    DSSV2_setup_view(1);
    DSSV2_zoom_to_box(1, corner, corner);
    DSSV2_apply_view(1);
    EXPECT_TRUE(std::isfinite(frame().scale));
    EXPECT_GT(frame().scale, 1e6);
  }
  // With a usable full scale restored, the same zero-width zoom is made without its own setup and
  // apply, and its result is read straight from the frame.
  DSSV2__set_saved_full_scale(1, 1);
  const double corner[2] = {500, 400};
  DSSV2_zoom_to_box(1, corner, corner);
  EXPECT_DOUBLE_EQ(frame().scale, 1e6) << "with a full scale the limit step brings the scale back";
}

TEST_F(EarlierViewLayerTest, ZoomToABoxFillsTheViewWithIt) {
  const double a[2] = {400, 300}, b[2] = {600, 500};
  DSSV2_setup_view(1);
  DSSV2_zoom_to_box(1, a, b);
  DSSV2_apply_view(1);
  // The box must fit both ways: 1000/200 allows 5 across, 800/200 allows 4 up, and the fit takes
  // 4.
  EXPECT_DOUBLE_EQ(frame().scale, 4) << "a 200 by 200 box in a 1000 by 800 view";
  double centre[3];
  // The box's middle, (500, 400), becomes the centre of the view in model space, and the zoom is
  // also stored as the saved zoom scale.
  ASSERT_TRUE(dssSpace_Bounds_Center(1, DSS_SPACE_MODEL_POINT, centre));
  EXPECT_NEAR(centre[0], 500, 1e-9);
  EXPECT_NEAR(centre[1], 400, 1e-9);
  EXPECT_DOUBLE_EQ(DSSV2_ask_saved_zoom_scale(1), 4);
  EXPECT_EQ(frames(), 1);
}

TEST_F(EarlierViewLayerTest, RestoreGoesBackOnlyWhenTheViewDiffersFromItsRememberedState) {
  // The reset makes the current frame the remembered state that restore goes back to.
  DSSV2_reset_view(1);
  const MC_VIEW_frame_s remembered = frame();
  // Multiplying the translation by 0 keeps the offset at 0.00005 whatever the translation is.
  const double tiny[3] = {remembered.translation[0] * 0 + 0.00005, 0, 0};
  double c[3];
  ASSERT_TRUE(dssSpace_Bounds_Center(1, DSS_SPACE_VIEW_COORDS, c));
  // The target is the current view centre shifted by 0.00005 in x, too small a move for restore to
  // count as a difference.
  const double small_move[3] = {c[0] + tiny[0], c[1], 0};
  DSSV2_translate_view(1, small_move);
  EXPECT_EQ(DSSV2_restore_view(1), 0) << "a move of 0.00005 is no difference";

  const double move[3] = {c[0] + 40, c[1] - 10, 0};
  DSSV2_translate_view(1, move);
  // A translation, a relative scale of 3 and a quarter turn about z each move the view away from
  // its remembered state. `failed` starts at -1, so a call that never writes it would be caught.
  scale(DSSV2_SCALE_RELATIVE, 3);
  int failed = -1;
  const double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1};
  DSSV2_rotate_view_about_axis(1, origin, z, M_PI / 2, &failed);
  EXPECT_EQ(failed, 0);
  ASSERT_TRUE(DSSV2_view_differs_from_saved(1));
  const int before = frames();
  // A view that differs is restored with exactly one drawn frame, and the call returns 1.
  EXPECT_EQ(DSSV2_restore_view(1), 1);
  EXPECT_EQ(frames(), before + 1);
  EXPECT_EQ(MC_VIEW_ask_viewport_name_updates(1), 1) << "a modelling view's viewport name follows";
  const MC_VIEW_frame_s now = frame();
  EXPECT_NEAR(now.scale, remembered.scale, 1e-9);
  // Scale, translation and all nine orientation values must come back to the remembered frame.
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(now.translation[i], remembered.translation[i], 1e-6);
  for (int i = 0; i < 9; ++i)
    EXPECT_NEAR(now.orientation[i], remembered.orientation[i], 1e-9);
  // Once restored, the view matches its remembered state, so a second restore has nothing to do
  // and returns 0.
  EXPECT_FALSE(DSSV2_view_differs_from_saved(1));
  EXPECT_EQ(DSSV2_restore_view(1), 0);
}

TEST_F(EarlierViewLayerTest, AnimatedRestoreEndsExactlyAtTheRememberedState) {
  DSSV2_reset_view(1);
  const MC_VIEW_frame_s remembered = frame();
  scale(DSSV2_SCALE_RELATIVE, 8);
  const int before = frames();
  EXPECT_EQ(DSSV2_restore_view_animated(1), 1);
  // The animated restore draws MC_VIEW_ANIMATION_STEPS frames. Its last step lands exactly on the
  // remembered scale, not just within a tolerance.
  EXPECT_EQ(frames(), before + MC_VIEW_ANIMATION_STEPS);
  EXPECT_DOUBLE_EQ(frame().scale, remembered.scale);
  EXPECT_EQ(DSSV2_restore_view_animated(1), 0);
}

TEST_F(EarlierViewLayerTest, RotationsKeepTheirPointAndAZeroAxisFails) {
  const MC_VIEW_frame_s before = frame();
  int failed = 0;
  const double centre[3] = {100, 100, 0}, none[3] = {0, 0, 0};
  // A zero axis gives no direction to turn about, so `failed` is set to 1 and the view is not
  // touched.
  DSSV2_rotate_view_about_axis(1, centre, none, 1.0, &failed);
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(DSSV2_view_differs_from_saved(1)) << "the view is left as it was";

  // A quarter turn about z through a model point keeps that point where the
  // view shows it.
  double shown[3], after[3];
  // The device position of model point (100,100,0) is taken before the turn and again after it;
  // the two must agree within 1e-6.
  ASSERT_TRUE(dssSpace_point_to_point(1, DSS_SPACE_MODEL_POINT, centre, DSS_SPACE_DEVICE, shown));
  const double quarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  DSSV2_setup_view(1);
  DSSV2_rotate_view(1, 1, centre, 0, quarter);
  DSSV2_apply_view(1);
  ASSERT_TRUE(dssSpace_point_to_point(1, DSS_SPACE_MODEL_POINT, centre, DSS_SPACE_DEVICE, after));
  EXPECT_NEAR(after[0], shown[0], 1e-6);
  EXPECT_NEAR(after[1], shown[1], 1e-6);
  // The turn is reported once through MC_VIEW's count of rotations it was told about.
  EXPECT_EQ(MC_VIEW_ask_rotations_told(1), 1);
  EXPECT_TRUE(DSSV2_view_differs_from_saved(1));
  // A matrix the check refuses changes nothing.
  const double skewed[9] = {2, 0, 0, 0, 1, 0, 0, 0, 1};
  const MC_VIEW_frame_s turned = frame();
  DSSV2_rotate_view(1, 0, nullptr, DSSV2_ROTATE_MULTIPLY, skewed);
  EXPECT_EQ(frame().orientation[0], turned.orientation[0]);
  EXPECT_NE(turned.orientation[0], before.orientation[0]);
}

TEST_F(EarlierViewLayerTest, AZTranslationIsNotedAtCheckingLevelTwoAndStillMade) {
  // At checking level 2 a non-zero z component of a translation is logged, but the move is still
  // made.
  ERROR_set_checking_level(2);
  const double z_before = frame().translation[2];
  double c[3];
  ASSERT_TRUE(dssSpace_Bounds_Center(1, DSS_SPACE_VIEW_COORDS, c));
  const double v[3] = {c[0], c[1], 0.5};
  DSSV2_translate_view(1, v);
  EXPECT_TRUE(logged("Non-zero Z translation: 0.500000"));
  // Moving the centre by +0.5 in z lowers the stored z translation by 0.5. The pan test shows the
  // same sign flip in x and y.
  EXPECT_NEAR(frame().translation[2], z_before - 0.5, 1e-12);
  // Once Z translation is allowed, the same move is not logged again, so the message count stays
  // at 1.
  DSSV2_set_translate_in_Z_ok(true);
  DSSV2_translate_view(1, v);
  EXPECT_EQ(logged_times("Non-zero Z translation"), 1);
}

TEST_F(EarlierViewLayerTest, BadViewNumbersAreNotedAndChangeNothing) {
  // 0 and negative numbers are out of range, and 7 names no loaded view. Each one is logged, and
  // no call reaches view 1.
  for (int vsn : {0, -3, 7}) {
    DSSV2_setup_view(vsn);
    DSSV2_scale_view(vsn, DSSV2_SCALE_RELATIVE, 2);
    EXPECT_EQ(DSSV2_restore_view(vsn), 0);
    EXPECT_EQ(DSSV2_restore_view_animated(vsn), 0);
    EXPECT_TRUE(logged("Bad view sequence number argument " + std::to_string(vsn)));
  }
  // View 1 still has scale 1, so none of the bad numbers fell through to it.
  EXPECT_DOUBLE_EQ(frame().scale, 1);
}

// Names of the stub functions, in the order the two observers saw them handed over.
std::vector<std::string> g_view_stub_order;
void note_view_stub(const char *name) { g_view_stub_order.emplace_back(name); }

TEST_F(EarlierViewLayerTest, TheStubsAreHandedOverInOrderAndNestTheirOwnSetups) {
  g_view_stub_order.clear();
  STUB__set_datakeep_view_observer_for_tests(note_view_stub);
  STUB__set_rendersvc_observer_for_tests(note_view_stub);
  STUB_register_kvui();
  STUB__set_datakeep_view_observer_for_tests(nullptr);
  STUB__set_rendersvc_observer_for_tests(nullptr);
  // Entries 5 through 16 must be the twelve view stubs. The expected names are in ASCII order,
  // with upper case before lower case.
  const std::vector<std::string> view_part(g_view_stub_order.begin() + 5, g_view_stub_order.begin() + 17);
  EXPECT_EQ(view_part, (std::vector<std::string>{"DSS_expand_view", "DSS_fit_view_all", "DSS_fit_view_percent",
                                                  "DSS_refresh_display", "DSS_reset_view", "DSS_restore_view",
                                                  "DSS_rotate_view", "DSS_scale_view", "DSS_translate_view",
                                                  "DSS_view_GetExpFactor", "dss_view_apply", "dss_view_setup"}));

  // The stubs nest like the layer's own calls: two setups need two applies, and only the second
  // apply draws. The apply is given 0, yet it closes view 1's change.
  dss_view_setup(1);
  dss_view_setup(1);
  EXPECT_EQ(STUB_ask_DSS_scale_view_fp()(1, DSSV2_SCALE_RELATIVE, 2), 0);
  dss_view_apply(0);
  EXPECT_EQ(frames(), 0);
  dss_view_apply(0);
  EXPECT_EQ(frames(), 1);
  // The sequence number is left at the view the stubs worked on.
  EXPECT_EQ(DSS_VIEW_ask_viewSeqNum(), 1);
  EXPECT_EQ(MC_VIEW_ask_invalidations(1), 1) << "once, at the outermost apply";

  // The return values here differ from DSSV2_restore_view's. After the reset, the call with -1
  // returns 1. After a scale by 2, the call with -2 returns 0 and the scale of 2 remains.
  STUB_ask_DSS_reset_view_fp()(1);
  EXPECT_EQ(STUB_ask_DSS_restore_view_fp()(-1, false), 1) << "the work view has nothing to restore";
  STUB_ask_DSS_scale_view_fp()(1, DSSV2_SCALE_RELATIVE, 2);
  EXPECT_EQ(STUB_ask_DSS_restore_view_fp()(-2, false), 0);
  EXPECT_DOUBLE_EQ(frame().scale, 2);

  const int drawn = frames();
  // The fit makes its own setup and apply, leaving depth 0, and works on the view named in
  // mdpcom_.vsn.
  STUB_ask_DSS_fit_view_percent_fp()(1, 0);
  EXPECT_EQ(MC_VIEW_ask_change_depth(), 0);
  EXPECT_EQ(mdpcom_.vsn, 1) << "the fitted view is the common block's";
  EXPECT_EQ(DSS_UPDATE_ask_update_types(1, 1, 0), 1) << "a fit that rescaled asks for a whole redraw";
  EXPECT_EQ(frames(), drawn + 1);
  EXPECT_EQ(MC_VIEW_ask_updates(1), 0);
  // The scale a fit of everything reaches is stored as the saved full scale, which absolute
  // scaling multiplies.
  EXPECT_NEAR(DSSV2_ask_saved_full_scale(1), frame().scale, 1e-12) << "a fit of everything is the full scale";
  const int immediate = DSS__ask_immediate_update_count();
  // The second fit only moves the view. It counts one MC_VIEW update instead of asking for a whole
  // redraw, and it adds one immediate whole-display update.
  STUB_ask_DSS_fit_view_all_fp()(0);
  EXPECT_EQ(DSS_UPDATE_ask_update_types(1, 1, 0), 0) << "fitted again, the view only moved";
  EXPECT_EQ(MC_VIEW_ask_updates(1), 1);
  EXPECT_EQ(DSS__ask_immediate_update_count(), immediate + 1) << "the whole display at once, last";
}

// The view layer reads the display's one translation: what the display is
// given is the layer's frame, and what the layer does moves the picture.
class EarlierViewTranslationTest : public EarlierViewLayerTest {
protected:
  // Adds a working display on top of the base fixture. The UI is marked as up, the stubs are
  // registered, graphics window 0 is opened, and the common selection filter is loaded.
  void SetUp() override {
    EarlierViewLayerTest::SetUp();
    MT__set_ui_up(true);
    STUB_register_kvui();
    ASSERT_TRUE(HL_open_graphics_window(0));
    // The filter enables only type 3, the line object's type, so the pick test below can find only
    // the line.
    SEL_filter_s lines{};
    const int line_type[] = {3};
    SEL_enable_rm_types(&lines, 1, line_type);
    SEL__load_filters_in_common(&lines, nullptr);
  }
};

TEST_F(EarlierViewTranslationTest, WhatTheDisplayIsGivenIsTheLayersFrame) {
  // The transpose of the rotation test's quarter turn. Only the third case sets it, to show the
  // frame still carries the translation under a turned orientation.
  const double quarter[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  const struct {
    const char *what;
    bool turned;
    double t[3];
  } cases[] = {
      {"moved", false, {40, -25, 0}},
      {"moved in depth", false, {-3, 8, 2.5}},
      {"turned and moved", true, {40, -25, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.turned) {
      ASSERT_TRUE(DSS_VIEW__set_orientation(1, quarter));
    }
    // A translation set through DSS_VIEW must read back the same from the layer's frame and from
    // DSS_VIEW, including the z value of 2.5.
    ASSERT_TRUE(DSS_VIEW__set_translation(1, c.t));
    const MC_VIEW_frame_s f = frame();
    double t[3];
    ASSERT_TRUE(DSS_VIEW_ask_translation(1, t));
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(f.translation[i], c.t[i], 1e-9);
      EXPECT_DOUBLE_EQ(t[i], f.translation[i]);
    }
  }
  // And what the layer sets, the display reads.
  const double back[3] = {-500, -400, 0};
  DSSV2_setup_view(1);
  // The layer first sets the identity orientation. A translation of (-500,-400,0) set through
  // MC_VIEW with that orientation must then show in DSS_VIEW's translation.
  DSSV2_rotate_view(1, 0, nullptr, 0, std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}.data());
  DSSV2_apply_view(1);
  ASSERT_TRUE(MC_VIEW_set_orientation_translation(1, frame().orientation, back));
  double t[3];
  ASSERT_TRUE(DSS_VIEW_ask_translation(1, t));
  EXPECT_NEAR(t[0], -500, 1e-9);
  EXPECT_NEAR(t[1], -400, 1e-9);
}

// A pan by the layer brings (200, 105) of the line to the centre of the
// view; a click there names that model point and picks the line.
TEST_F(EarlierViewTranslationTest, APanThenAClickNamesTheModelPointShownThere) {
  // The model point to bring to the view centre. The stored translation becomes its negation,
  // (-200, -105).
  const double to_centre[3] = {200, 105, 0};
  DSSV2_setup_view(1);
  DSSV2_translate_view(1, to_centre);
  DSSV2_apply_view(1);
  EXPECT_EQ(frames(), 1);
  EXPECT_EQ(MC_VIEW_ask_mapping_updates(1), 1) << "the frame's device mapping is brought up to date";
  double t[3];
  ASSERT_TRUE(DSS_VIEW_ask_translation(1, t));
  EXPECT_NEAR(t[0], -200, 1e-9);
  EXPECT_NEAR(t[1], -105, 1e-9);
  double shown[3];
  // Mapped to the view's device space, the point lands at (500, 400), the middle of the 1000 by
  // 800 view.
  ASSERT_TRUE(MAP_abs_to_vdc(1, to_centre, shown));
  EXPECT_NEAR(shown[0], 500, 1e-9);
  EXPECT_NEAR(shown[1], 400, 1e-9);

  // The prompt text together with its length, the message record gt133 takes.
  const C_MSG_PTR cue{static_cast<std::int32_t>(std::strlen("Point")), "Point"};
  int flags = 0, response = 0;
  double point[3] = {};
  // The click is one device unit above the centre in y. At scale 1 it reads back as model (200,
  // 106), one unit above the line.
  HL_queue_click_graphics(0, 500, 401);
  gt133(&cue, &flags, &response, point);
  ASSERT_EQ(response, GT_RESPONSE_CHANGED);
  MAP_view_to_abs(std::uint32_t{1}, point);
  EXPECT_NEAR(point[0], 200, 1e-9);
  EXPECT_NEAR(point[1], 106, 1e-9);

  KVUI_selection_s context{};
  // Single selection using the common filter, which SetUp limited to lines.
  SEL_set_defaults(&context, GIT_GCB_SINGLE_SELECTION, 0, nullptr, nullptr, nullptr);
  SEL_load_filter_from_common(&context.filter);
  int view = 0;
  double picked[3] = {};
  HL_queue_click_graphics(0, 500, 401);
  // The same click, one unit off the line, still picks object 10. The returned point is where the
  // click was (y 106), not a point on the line (y 105).
  EXPECT_EQ(SEL_select_single("Pick a line", "Line", 0, nullptr, &context, &view, picked), SEL_STATUS_PICKED);
  ASSERT_EQ(context.selected_list.num_objs, 1);
  EXPECT_EQ(context.selected_list.objs[0].eid, 10u);
  MAP_view_to_abs(std::uint32_t{1}, picked);
  EXPECT_NEAR(picked[0], 200, 1e-9);
  EXPECT_NEAR(picked[1], 106, 1e-9);
  // Frees the lists the selection filled in the context.
  SEL__free_context_lists(&context);
}

} // namespace
