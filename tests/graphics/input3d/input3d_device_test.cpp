// The 3-D input device framework as the host and the user meet it: the
// connection of the graphics window, motion reports turning the work view
// through the dead zone, options, filter, sensitivity and limits, the
// device's buttons, the attention point and the journal of a motion
// sequence.
#include <cmath>
#include <numbers>

#include "datakeep/undo.h"
#include "input3d_fixture.h"

namespace {

// Shared tolerance for the view comparisons in the case tables.
constexpr double INPUT3D_TOLERANCE = 1e-9;

// A default of "8" becomes sensitivity 2, and the driver is sent 4.0, i.e. 2 to that power. A
// second connect sends the driver only state 0.
TEST_F(Input3dTest, TheFirstWindowConnectsTheDeviceAndLaterWindowsOnlyTellTheDriver) {
  CD_set_default("KV_3DInputSensitivity", "8");
  plug_in();
  EXPECT_EQ(driver().connect_states, std::vector<int>{1});
  EXPECT_EQ(device().connected, 1);
  EXPECT_EQ(device().sensitivity, 2) << "the customer default read at connection";
  EXPECT_EQ(driver().factors, std::vector<double>{4.0}) << "the factor of the sensitivity is sent";
  EXPECT_TRUE(logged("Test controller is attached.\n"));
  EXPECT_TRUE(MACRO_is_custom_dialog_registered(input3d::MACRO_IDENTITY));
  INPUT3D_connect_window(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(driver().connect_states, (std::vector<int>{1, 0}));
}

// With connect_result 0 the device stays unconnected: motion is not taken (0), and a later window
// never reaches the driver, so connect_states stays {1}.
TEST_F(Input3dTest, WithoutADeviceFoundNoEventIsTakenAndLaterWindowsAreNotOffered) {
  driver().connect_result = 0;
  plug_in();
  EXPECT_EQ(device().connected, 0);
  EXPECT_EQ(move(100, 0, 0), 0);
  INPUT3D_connect_window(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(driver().connect_states, std::vector<int>{1});
}

// INPUT3D_enable_input answers the previous state: 1 when disabling, then 0 when enabling again.
// An event of kind 0 is never taken, even while input is enabled.
TEST_F(Input3dTest, DisabledInputLeavesEventsToOthers) {
  plug_in();
  EXPECT_EQ(INPUT3D_enable_input(0), 1);
  EXPECT_EQ(move(0.4, 0, 0), 0);
  EXPECT_EQ(INPUT3D_enable_input(1), 0);
  device_event_s other{0, {}, 0};
  EXPECT_EQ(INPUT3D_process_event(&other), 0);
  EXPECT_EQ(move(0.4, 0, 0), 1);
}

// The work view is 1000 by 800 (INPUT3D_MODEL). A pan scaled to (0.5, 0.1) therefore shifts the
// centre by (500, 80). A zoom of 3 and a rotation of 0.5 are cut to 0.2, giving the max scale to
// the 0.2 power and 0.4 pi radians.
TEST_F(Input3dTest, MotionPansZoomsAndTurnsTheWorkViewWithinItsLimits) {
  plug_in();
  struct case_s {
    const char *what;
    double values[6];
    double centre_shift[2]; // model units
    double scale;
    double turn_z; // radians about the view's z axis
  };
  const double tenth_power = std::pow(DSS_DVC_MAX_ZOOM_SCALE, 0.1);
  const double fifth_power = std::pow(DSS_DVC_MAX_ZOOM_SCALE, 0.2);
  const case_s cases[] = {
      {"below the dead zone", {0.000009, -0.000009, 0, 0, 0, 0.000005}, {0, 0}, 1, 0},
      {"pan (1, 0.2) scaled to (0.5, 0.1)", {1.0, 0.2, 0, 0, 0, 0}, {500, 80}, 1, 0},
      {"zoom", {0, 0, 0.1, 0, 0, 0}, {0, 0}, tenth_power, 0},
      {"zoom limited to 0.2", {0, 0, 3, 0, 0, 0}, {0, 0}, fifth_power, 0},
      {"rotation limited to 0.2 of a turn", {0, 0, 0, 0, 0, 0.5}, {0, 0}, 1, 0.2 * 2 * std::numbers::pi},
  };
  for (const case_s &k : cases) {
    SCOPED_TRACE(k.what);
    // Each case starts from the restored view, so its shifts and scale are absolute.
    ASSERT_EQ(JA_VIEW_restore(1), 0);
    const view_state_s before = view();
    move(k.values[0], k.values[1], k.values[2], k.values[3], k.values[4], k.values[5]);
    const view_state_s after = view();
    EXPECT_NEAR(after.centre[0] - before.centre[0], k.centre_shift[0], INPUT3D_TOLERANCE);
    EXPECT_NEAR(after.centre[1] - before.centre[1], k.centre_shift[1], INPUT3D_TOLERANCE);
    EXPECT_NEAR(after.scale, k.scale, INPUT3D_TOLERANCE);
    // The angle about z is read from the matrix's first row; fabs ignores the direction of the
    // turn.
    EXPECT_NEAR(std::fabs(std::atan2(after.matrix[1], after.matrix[0])), k.turn_z, INPUT3D_TOLERANCE);
  }
}

TEST_F(Input3dTest, OptionsFilterAndSensitivityChooseWhatMoves) {
  plug_in();
  struct case_s {
    const char *what;
    int view_option, filter, sensitivity;
    double values[6];
    double centre_shift_x;
    bool turns;
  };
  const case_s cases[] = {
      {"pan and zoom only drops rotation", INPUT3D_VIEW_PAN_ZOOM, 0, 0, {0.1, 0, 0, 0, 0, 0.1}, 100, false},
      {"rotate only drops the pan", INPUT3D_VIEW_ROTATE, 0, 0, {0.1, 0, 0, 0, 0, 0.1}, 0, true},
      {"equal magnitudes: the first axis survives the filter", INPUT3D_VIEW_ALL, 1, 0, {0.1, 0, 0, 0, 0, -0.1}, 100,
       false},
      {"a greater rotation wins the filter", INPUT3D_VIEW_ALL, 1, 0, {0.1, 0, 0, 0, 0, 0.15}, 0, true},
      {"sensitivity 1 doubles", INPUT3D_VIEW_ALL, 0, 1, {0.1, 0, 0, 0, 0, 0}, 200, false},
      {"sensitivity -2 quarters", INPUT3D_VIEW_ALL, 0, -2, {0.2, 0, 0, 0, 0, 0}, 50, false},
  };
  for (const case_s &k : cases) {
    SCOPED_TRACE(k.what);
    ASSERT_EQ(JA_VIEW_restore(1), 0);
    device().view_option = k.view_option;
    device().single_axis_filter = k.filter;
    device().sensitivity = k.sensitivity;
    const view_state_s before = view();
    move(k.values[0], k.values[1], k.values[2], k.values[3], k.values[4], k.values[5]);
    const view_state_s after = view();
    EXPECT_NEAR(after.centre[0] - before.centre[0], k.centre_shift_x, INPUT3D_TOLERANCE);
    // A nonzero matrix[1] means the view turned about z.
    EXPECT_EQ(std::fabs(after.matrix[1]) > 1e-6, k.turns);
  }
}

// A few hundred small mixed turns, with the x rotation cycling through -0.13, 0 and 0.13. Every
// pair of matrix rows must still have a dot product near 1 or 0, so rounding must not build up
// into skew.
TEST_F(Input3dTest, TheViewStaysOrthonormalUnderManyTurns) {
  plug_in();
  for (int i = 0; i < 500; ++i)
    move(0.01, -0.02, 0.01, 0.13 * ((i % 3) - 1), 0.07, -0.11);
  const view_state_s v = view();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double dot = 0;
      for (int k = 0; k < 3; ++k)
        dot += v.matrix[3 * i + k] * v.matrix[3 * j + k];
      EXPECT_NEAR(dot, i == j ? 1 : 0, 1e-6);
    }
}

// View option 7 is every motion, 3 pan and zoom, 4 rotation. A toggle that would leave no motion
// changes nothing and records nothing. In each recorded line the second number marks what changed:
// 1 view option, 2 filter, 8 sensitivity. Sensitivity stops at -5 and 5.
TEST_F(Input3dTest, ButtonsToggleOptionsAndRecordWhatChanged) {
  plug_in();
  macro_files files;
  ASSERT_TRUE(files.record());
  struct case_s {
    const char *what;
    int view_option, filter, sensitivity;
    int button;
    int result;
    int view_option_after, filter_after, sensitivity_after;
    const char *line; // null: nothing recorded
  };
  const case_s cases[] = {
      {"pan and zoom off", 7, 0, 0, 1, 0, 4, 0, 0, "SET_DEVICE_OPTIONS 0 1 4 0 0 0"},
      {"pan and zoom on again", 4, 0, 0, 1, 1, 7, 0, 0, "SET_DEVICE_OPTIONS 0 1 7 0 0 0"},
      {"pan and zoom may not leave nothing", 3, 0, 0, 1, 1, 3, 0, 0, nullptr},
      {"rotation off", 7, 0, 0, 2, 0, 3, 0, 0, "SET_DEVICE_OPTIONS 0 1 3 0 0 0"},
      {"rotation may not leave nothing", 4, 0, 0, 2, 1, 4, 0, 0, nullptr},
      {"filter on", 7, 0, 0, 3, 1, 7, 1, 0, "SET_DEVICE_OPTIONS 0 2 7 1 0 0"},
      {"sensitivity down", 7, 0, 0, 5, 1, 7, 0, -1, "SET_DEVICE_OPTIONS 0 8 7 0 0 -1"},
      {"sensitivity down at the least", 7, 0, -5, 5, 0, 7, 0, -5, nullptr},
      {"sensitivity up at the most", 7, 0, 5, 6, 0, 7, 0, 5, nullptr},
      {"no such button", 7, 0, 0, 10, 0, 7, 0, 0, nullptr},
      {"no button 0", 7, 0, 0, 0, 0, 7, 0, 0, nullptr},
  };
  for (const case_s &k : cases) {
    SCOPED_TRACE(k.what);
    device().view_option = k.view_option;
    device().single_axis_filter = k.filter;
    device().sensitivity = k.sensitivity;
    EXPECT_EQ(press(k.button), k.result);
    EXPECT_EQ(device().view_option, k.view_option_after);
    EXPECT_EQ(device().single_axis_filter, k.filter_after);
    EXPECT_EQ(device().sensitivity, k.sensitivity_after);
    const std::string lines = files.take();
    if (k.line == nullptr)
      EXPECT_EQ(lines.find("CUSTOM 24 "), std::string::npos) << lines;
    else
      EXPECT_NE(lines.find(std::string("CUSTOM 24 ") + k.line + " !"), std::string::npos) << lines;
  }
  // Pressing button 6 from sensitivity 0 gives 1, so the driver is sent 2.0.
  driver().factors.clear();
  device().sensitivity = 0;
  EXPECT_EQ(press(6), 1);
  EXPECT_EQ(driver().factors, std::vector<double>{2.0}) << "a new sensitivity goes to the device";
}

// Button 7 sets the attention point and adds one marker of kind 6. Turning the view leaves the
// model centre in place on screen: only the 0.3 pan moves it, by -300 times the scale. Button 4
// then toggles the point off (0) and on again (1).
TEST_F(Input3dTest, TheAttentionPointIsMarkedAndTurnsTheViewAboutIt) {
  plug_in();
  macro_files files;
  ASSERT_TRUE(files.record());
  EXPECT_EQ(press(7), 1);
  EXPECT_EQ(device().rotate_about_attention_point, 1);
  EXPECT_EQ(attention_markers(), 1);
  EXPECT_NE(files.take().find("CUSTOM 24 SET_ATTENTION_POINT 0 !"), std::string::npos);
  // The marked point stays where it is on the screen while the view turns.
  double point[3], before[3], after[3];
  ASSERT_TRUE(dssSpace_Bounds_Center(1, DSS_SPACE_MODEL_POINT, point));
  ASSERT_TRUE(dssSpace_point_to_point(1, DSS_SPACE_MODEL_POINT, point, DSS_SPACE_DEVICE, before));
  move(0.3, 0, 0, 0.05, 0.1, 0.02);
  ASSERT_TRUE(dssSpace_point_to_point(1, DSS_SPACE_MODEL_POINT, point, DSS_SPACE_DEVICE, after));
  EXPECT_NEAR(after[0] - before[0], -300 * view().scale, 1e-6) << "only the pan moves it";
  EXPECT_EQ(press(4), 0) << "toggled off";
  EXPECT_EQ(attention_markers(), 0);
  EXPECT_EQ(press(4), 1);
  EXPECT_EQ(attention_markers(), 1);
}

// Button 9 returns the view to where plug_in left it, to within the tolerance, and records
// RESTORE_VIEW.
TEST_F(Input3dTest, RestoreBringsTheSavedViewBackAndIsRecorded) {
  plug_in();
  const view_state_s saved = view();
  move(0.2, 0.1, 0.1, 0.1, 0, 0);
  ASSERT_NE(view().scale, saved.scale);
  macro_files files;
  ASSERT_TRUE(files.record());
  EXPECT_EQ(press(9), 1);
  const view_state_s now = view();
  EXPECT_DOUBLE_EQ(now.scale, saved.scale);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(now.centre[i], saved.centre[i], INPUT3D_TOLERANCE);
  for (int i = 0; i < 9; ++i)
    EXPECT_NEAR(now.matrix[i], saved.matrix[i], INPUT3D_TOLERANCE);
  EXPECT_NE(files.stop().find("CUSTOM 24 RESTORE_VIEW 0 !"), std::string::npos);
}

// With every transform recorded, each report gives its own SINGLE_XFORM line holding the scaled
// values, so the 1.0, 0.2 pan is written as 0.5 0.1. No sequence line appears.
TEST_F(Input3dTest, EachReportIsOneLineWhenEveryTransformIsRecorded) {
  plug_in();
  MACRO_custom_set_transform_state(MACRO_TRANSFORMS_ALL);
  macro_files files;
  ASSERT_TRUE(files.record());
  move(1.0, 0.2, 0, 0, 0, 0);
  move(0, 0, 0, 0, 0, 0.1);
  const std::string lines = files.stop();
  EXPECT_NE(lines.find("CUSTOM 24 SINGLE_XFORM 0 2 0.5 0.1 0 0 0 0 !"), std::string::npos) << lines;
  EXPECT_NE(lines.find("CUSTOM 24 SINGLE_XFORM 0 4 0 0 0 0 0 0.1 !"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("XFORM_SEQUENCE"), std::string::npos);
}

// With some transforms recorded, the motions form one sequence that is written as a single
// XFORM_SEQUENCE line when a line of another kind, here a confirmation, is recorded. Twenty moves
// give one line and the next move a second one. Undo to a mark set before them returns the start
// scale, so the sequence was journaled as a view change.
TEST_F(Input3dTest, ASequenceEndsWithOneLineAndOneJournaledViewWhenAnotherLineIsRecorded) {
  plug_in();
  MACRO_custom_set_transform_state(MACRO_TRANSFORMS_SOME);
  const view_state_s start = view();
  UNDO_mark_t mark = 0;
  ASSERT_EQ(JA_SESSION_set_undo_mark(UNDO_KV_VISIBLE, "device", &mark), 0);
  macro_files files;
  ASSERT_TRUE(files.record());
  for (int i = 0; i < 20; ++i)
    move(0.01, 0, 0.01, 0, 0, 0.01);
  const view_state_s moved = view();
  MACRO_record_confirmation(1); // any line of another kind ends the sequence
  move(0.01, 0, 0, 0, 0, 0);
  MACRO_record_confirmation(1);
  const std::string lines = files.stop();
  std::size_t count = 0;
  for (std::size_t at = lines.find("XFORM_SEQUENCE"); at != std::string::npos;
       at = lines.find("XFORM_SEQUENCE", at + 1))
    ++count;
  EXPECT_EQ(count, 2u) << lines;
  const std::size_t first = lines.find("CUSTOM 24 XFORM_SEQUENCE 0 ");
  ASSERT_NE(first, std::string::npos) << lines;
  EXPECT_LT(first, lines.find("CONFIRMATION")) << "the sequence's line comes before the line that ended it";
  EXPECT_EQ(lines.find("SINGLE_XFORM"), std::string::npos);
  // Undo takes the view back to before the first sequence.
  JA_SESSION_undo_to_mark(mark);
  EXPECT_DOUBLE_EQ(view().scale, start.scale);
  EXPECT_NE(moved.scale, start.scale);
}

} // namespace
