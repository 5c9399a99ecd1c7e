// The options of a 3-D input device as the user and a macro meet them: the
// customer defaults, the "3D Input Device Options" dialog, and the played
// lines of the custom dialog "INPUT3D", each checked before it reaches the
// device or the view.
#include <cmath>

#include "headless/headless_boxes.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "input3d_fixture.h"
#include "kvui/macro/control/macro_control_internal.h"
#include <kvui/evt.h>
#include <kvui/macro_control.h>
#include <kvui/mb.h>
#include <kvui/sm_ui.h>

namespace {

// Adds playback of device lines and checks of shown boxes and matrices to the device fixture.
class Input3dLinesTest : public Input3dTest {
protected:
  // Plays custom lines of the device after its header.
  void play_lines(const std::string &lines) {
    macro_files files;
    // The header names custom dialog 24 "INPUT3D", so every body line starts with "CUSTOM 24".
    ASSERT_TRUE(files.play("CUSTOM HEADER 24 \"INPUT3D\" 1\n" + lines));
    // The played lines run in the event loop; the queued call ends the loop once they are done.
    HL_queue_call([] { EVT_loop_set_return_value(1); }, "user");
    int response = 0;
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  }
  // Whether a box was shown with a line holding `text`.
  static bool box_shown(const std::string &text) {
    // Searches every line of every box shown so far.
    for (const HL_box_state_s &box : HL_ask_shown_boxes())
      for (const std::string &line : box.lines)
        if (line.find(text) != std::string::npos)
          return true;
    return false;
  }
  // Tighter than the device test's 1e-6, since a played line turns the view once.
  static bool orthonormal(const double m[9]) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double dot = 0;
        for (int k = 0; k < 3; ++k)
          dot += m[3 * i + k] * m[3 * j + k];
        if (std::fabs(dot - (i == j ? 1 : 0)) > 1e-9)
          return false;
      }
    return true;
  }
};

// Sensitivity is the value minus 6, held to -5..5: 0 gives -5, 3 gives -3, 12 gives 5, -40 gives
// -5. "2.5" and "high" leave 0. View option 1 gives 4 and 2 gives 3; 9 and an empty value leave 7.
// Only 1 sets the filter or the attention point.
TEST_F(Input3dLinesTest, CustomerDefaultsSetTheOptionsAtConnection) {
  struct case_s {
    const char *name, *value;
    int view_option, filter, attention, sensitivity;
  };
  const case_s cases[] = {
      {"KV_3DInputSensitivity", "0", 7, 0, 0, -5},  {"KV_3DInputSensitivity", "6", 7, 0, 0, 0},
      {"KV_3DInputSensitivity", "12", 7, 0, 0, 5},  {"KV_3DInputSensitivity", "-40", 7, 0, 0, -5},
      {"KV_3DInputSensitivity", "3", 7, 0, 0, -3},  {"KV_3DInputSensitivity", "2.5", 7, 0, 0, 0},
      {"KV_3DInputSensitivity", "high", 7, 0, 0, 0}, {"KV_3DInputViewOption", "1", 4, 0, 0, 0},
      {"KV_3DInputViewOption", "2", 3, 0, 0, 0},    {"KV_3DInputViewOption", "9", 7, 0, 0, 0},
      {"KV_3DInputViewOption", "", 7, 0, 0, 0},     {"KV_3DInputSingleAxisFilter", "1", 7, 1, 0, 0},
      {"KV_3DInputSingleAxisFilter", "2", 7, 0, 0, 0}, {"KV_3DInputRotateAboutAttentionPoint", "1", 7, 0, 1, 0},
  };
  for (const case_s &k : cases) {
    SCOPED_TRACE(std::string(k.name) + "=" + k.value);
    INPUT3D_device_s d;
    CD_set_default(k.name, k.value);
    INPUT3D__read_customer_defaults(&d);
    // Cleared at once, so the next case reads only its own default.
    CD_clear_default(k.name);
    EXPECT_EQ(d.view_option, k.view_option);
    EXPECT_EQ(d.single_axis_filter, k.filter);
    EXPECT_EQ(d.rotate_about_attention_point, k.attention);
    EXPECT_EQ(d.sensitivity, k.sensitivity);
  }
}

// The second number masks the fields to apply. Mask 3 sets the view option and filter but ignores
// the -4 sensitivity. Sensitivity 6 or INT_MIN, view option 5 or 0, and rows 1 or -1 are refused.
// A short line is passed over without a refusal.
TEST_F(Input3dLinesTest, PlayedOptionLinesChangeOnlyWhatTheyMarkAndRefuseWhatTheDeviceCannotHold) {
  plug_in();
  struct case_s {
    const char *line;
    bool refused;
    int view_option, filter, sensitivity;
  };
  const case_s cases[] = {
      {"SET_DEVICE_OPTIONS 0 8 7 0 0 3", false, 7, 0, 3},
      {"SET_DEVICE_OPTIONS 0 3 4 1 0 -4", false, 4, 1, 0},
      {"SET_DEVICE_OPTIONS 0 8 7 0 0 6", true, 7, 0, 0},
      {"SET_DEVICE_OPTIONS 0 8 7 0 0 -2147483648", true, 7, 0, 0},
      {"SET_DEVICE_OPTIONS 0 1 5 0 0 0", true, 7, 0, 0},
      {"SET_DEVICE_OPTIONS 0 1 0 0 0 0", true, 7, 0, 0},
      {"SET_DEVICE_OPTIONS 1 8 7 0 0 1", true, 7, 0, 0},
      {"SET_DEVICE_OPTIONS -1 8 7 0 0 1", true, 7, 0, 0},
      {"SET_DEVICE_OPTIONS 0 8 7 0", false, 7, 0, 0}, // not whole: passed over
  };
  for (const case_s &k : cases) {
    SCOPED_TRACE(k.line);
    device().view_option = INPUT3D_VIEW_ALL;
    device().single_axis_filter = 0;
    device().sensitivity = 0;
    driver().factors.clear();
    // The log accumulates across cases, so refusals are counted as a difference.
    const int refusals = logged_times("played line refused");
    play_lines(std::string("CUSTOM 24 ") + k.line + "\n");
    EXPECT_EQ(device().view_option, k.view_option);
    EXPECT_EQ(device().single_axis_filter, k.filter);
    EXPECT_EQ(device().sensitivity, k.sensitivity);
    EXPECT_EQ(logged_times("played line refused") - refusals, k.refused ? 1 : 0);
  }
  device().sensitivity = 0;
  driver().factors.clear();
  // Sensitivity 3 is sent as 2 cubed, 8.0.
  play_lines("CUSTOM 24 SET_DEVICE_OPTIONS 0 8 7 0 0 3\n");
  EXPECT_EQ(driver().factors, std::vector<double>{8.0}) << "the connected device is told";
}

// The view starts centred at x 500, so the sequence centre 300 shifts it by -200. A uniformly
// scaled matrix is accepted, and rows that are not independent are refused. Nan, inf, a zoom of 7
// and row 3 are refused. The 1e308 scale passes the line check, but the view keeps scale 1.
TEST_F(Input3dLinesTest, PlayedMotionLinesMoveTheViewAsRecordedAndRefuseBadNumbers) {
  plug_in();
  struct case_s {
    const char *line;
    bool refused;
    double centre_shift_x;
    double scale;
  };
  const case_s cases[] = {
      {"SINGLE_XFORM 0 2 0.5 0.1 0 0 0 0", false, 500, 1},
      {"SINGLE_XFORM 0 1 0 0 0.2 0 0 0", false, 0, std::pow(DSS_DVC_MAX_ZOOM_SCALE, 0.2)},
      {"SINGLE_XFORM 0 2 nan 0 0 0 0 0", true, 0, 1},
      {"SINGLE_XFORM 0 2 inf 0 0 0 0 0", true, 0, 1},
      {"SINGLE_XFORM 0 1 0 0 7 0 0 0", true, 0, 1},
      {"SINGLE_XFORM 3 2 0.5 0 0 0 0 0", true, 0, 1},
      {"XFORM_SEQUENCE 0 1 0 0 0 1 0 0 0 1 300 20 0 2", false, 300 - 500, 2},
      {"XFORM_SEQUENCE 0 2 0 0 0 2 0 0 0 2 300 20 0 2", false, 300 - 500, 2},
      {"XFORM_SEQUENCE 0 1 0 0 1 0 0 0 0 1 300 20 0 0", true, 0, 1},
      {"XFORM_SEQUENCE 0 1 0 0 2 0 0 0 0 1 300 20 0 1", true, 0, 1},
      {"XFORM_SEQUENCE 0 1 0 0 0 1 0 0 0 1 300 20 0 1e308", false, 0, 1}, // the display refuses the scale
      {"XFORM_SEQUENCE 0 1 0 0 0 1 0 0 0 1 nan 20 0 1", true, 0, 1},
  };
  for (const case_s &k : cases) {
    SCOPED_TRACE(k.line);
    ASSERT_EQ(JA_VIEW_restore(1), 0);
    const view_state_s before = view();
    const int refusals = logged_times("played line refused");
    play_lines(std::string("CUSTOM 24 ") + k.line + "\n");
    const view_state_s after = view();
    EXPECT_NEAR(after.centre[0] - before.centre[0], k.centre_shift_x, 1e-9);
    EXPECT_NEAR(after.scale, k.scale, 1e-9);
    // Refused and accepted lines alike must leave the matrix orthonormal.
    EXPECT_TRUE(orthonormal(after.matrix));
    EXPECT_EQ(logged_times("played line refused") - refusals, k.refused ? 1 : 0);
  }
}

// Both lines act on row 0: the attention point is set with its marker, then the view returns to
// scale 1 and an unturned matrix.
TEST_F(Input3dLinesTest, PlayedAttentionAndRestoreLinesActOnTheRow) {
  plug_in();
  move(0.3, 0, 0.1, 0, 0, 0.1);
  play_lines("CUSTOM 24 SET_ATTENTION_POINT 0\nCUSTOM 24 RESTORE_VIEW 0\n");
  EXPECT_EQ(device().rotate_about_attention_point, 1);
  EXPECT_EQ(attention_markers(), 1);
  EXPECT_DOUBLE_EQ(view().scale, 1);
  EXPECT_NEAR(view().matrix[0], 1, 1e-12);
}

// In the special state the dialog cannot open, so the line ends playback with a sync error. The
// queued "OK" answers the error box, and the state is left afterwards.
TEST_F(Input3dLinesTest, AnOpenDialogLineThatCannotOpenTheDialogIsAPlaybackError) {
  plug_in();
  smUIenterState(MB_ask_main_menubar(), KVSTATE_IN_SPECIAL);
  HL_queue_answer("OK");
  play_lines("CUSTOM 24 OPEN_DIALOG 0 1\n");
  EXPECT_EQ(MACRO__ask_end_reason(), MACRO_END_SYNC_ERROR);
  EXPECT_TRUE(box_shown("A playback error has occurred for the 3D Input Options dialog.")) << log();
  smUIexitState(MB_ask_main_menubar(), KVSTATE_IN_SPECIAL);
}

// Nothing applies until OK, which the queued check confirms. Field "#1" at 9 becomes sensitivity 3
// (9 minus 6), and the driver is sent 8.0.
TEST_F(Input3dLinesTest, TheDialogShowsTheOptionsAndOkAppliesWhatChangedOnce) {
  plug_in();
  device().sensitivity = -1;
  macro_files files;
  ASSERT_TRUE(files.record());
  HL_queue_set_item("#1", "9");
  HL_queue_choose_item("View Options", "Rotate Only");
  HL_queue_set_item("Single Axis Filter", "on");
  HL_queue_call(
      [] {
        HL_dialog_view_s shown;
        ASSERT_TRUE(HL_ask_dialog_view(HL_dialog_on_top(), &shown));
        EXPECT_EQ(shown.title, "3D Input Device Options");
        EXPECT_EQ(device().sensitivity, -1) << "nothing applied before OK";
      },
      "look");
  HL_queue_press(HL_NAV_OK);
  INPUT3D_open_device_control_dialog(-1);
  EXPECT_EQ(device().sensitivity, 3);
  EXPECT_EQ(device().view_option, INPUT3D_VIEW_ROTATE);
  EXPECT_EQ(device().single_axis_filter, 1);
  EXPECT_EQ(driver().factors.back(), 8.0);
}

TEST_F(Input3dLinesTest, TheDialogButtonsRestoreTheViewAndSetTheAttentionPoint) {
  plug_in();
  move(0.3, 0, 0.1, 0, 0, 0.1);
  HL_queue_click_item("Restore View");
  HL_queue_click_item("Set Attention Point");
  HL_queue_press(HL_NAV_OK);
  INPUT3D_open_device_control_dialog(0);
  EXPECT_DOUBLE_EQ(view().scale, 1);
  EXPECT_EQ(device().rotate_about_attention_point, 1);
  EXPECT_EQ(attention_markers(), 1);
}

// The first press opens the dialog and waits in its loop. The queued second press closes it, and
// both return 0. Recording gives OPEN_DIALOG 0 1 and then 0 0, and no dialog stays on top.
TEST_F(Input3dLinesTest, TheDeviceButtonOpensTheDialogAndClosesItAgain) {
  plug_in();
  macro_files files;
  ASSERT_TRUE(files.record());
  HL_queue_call([] { EXPECT_EQ(press(8), 0) << "the second press closes it"; }, "press 8 again");
  EXPECT_EQ(press(8), 0);
  const std::string lines = files.stop();
  EXPECT_NE(lines.find("CUSTOM 24 OPEN_DIALOG 0 1 !"), std::string::npos) << lines;
  EXPECT_NE(lines.find("CUSTOM 24 OPEN_DIALOG 0 0 !"), std::string::npos) << lines;
  EXPECT_EQ(HL_dialog_on_top(), DLG_NULL_DIALOG);
}

} // namespace
