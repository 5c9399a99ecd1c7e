// The motion controller's window-message protocol against the simulated
// controller: connection, commands, the decoding of motion and button
// messages, and queued motion collapsing into one report.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "../../seli_model/sel_fixture.h"
#include "basesvc/registry/env.h"
#include "headless/headless_controller.h"
#include "headless/headless_graphics.h"
#include "headless/headless_messages.h"
#include "kvui/graphics/input3d/input3d_internal.h"
#include "kvui/graphics/input3d/input3d_protocol.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_placement.h"
#include "winlayer/window_sys.h"
#include <kvui/input3d.h>

namespace {

// Tests the motion controller's window-message protocol against a simulated controller that can be
// plugged in, unplugged and asked what it was last told. The fixture loads a model with a work
// view, starts the session and opens graphics window 0. Each test then connects that window as the
// host does, posts controller messages and delivers the window queue so the device reacts. Message
// decoding is checked directly through input3d_translate_message with the four registered message
// ids. View changes are read back as the work view's motion scale.
class Input3dProtocol : public SelectionTest {
protected:
  static constexpr int PROTOCOL_WINDOW = 0;

  void SetUp() override {
    SelectionTest::SetUp();
    HL_set_quit_ends_session(false);
    load("part 1\nview 1 0 0 1000 800 work\n");
    start();
    HL_open_graphics_window(PROTOCOL_WINDOW);
  }
  // The window's connection as the host makes it at start-up.
  static void connect(int device = PROTOCOL_WINDOW) {
    INPUT3D_init_for_windows();
    void *window = WINDOW_SYS_ask_graphics_window(device);
    INPUT3D_connect_window(nullptr, nullptr, &window, nullptr);
    // Delivering the queued messages after connecting lets any commands the connection sent reach
    // the controller before a test reads them.
    HL_deliver_window_messages();
  }
  static void plug_and_connect() {
    // A failed assert here returns only from this helper and skips connect; the calling test goes
    // on running.
    ASSERT_TRUE(HL_plug_controller());
    connect();
  }
  static HL_controller_told_s told() {
    HL_controller_told_s out;
    // If the controller reports nothing, the failure is recorded and out is returned as it stands.
    EXPECT_TRUE(HL_controller_told(&out));
    return out;
  }
  // Registering the same name again yields the same id, so ids made here match the ones the device
  // compares against.
  static unsigned id_of(const char *name) { return RegisterWindowMessageA(name); }
  static WINDOW_message_s message(const char *name, std::uint32_t wparam, std::uint32_t lparam = 0) {
    return WINDOW_message_s{nullptr, id_of(name), wparam, static_cast<std::intptr_t>(lparam)};
  }
  static INPUT3D_device_event_s translate(const WINDOW_message_s &m) {
    // The ids go in the order motion, press, release, command, which is the order the test expects
    // input3d_translate_message to read them in.
    const unsigned ids[INPUT3D_MESSAGE_COUNT] = {
        id_of(HL_CONTROLLER_MOTION_MESSAGE), id_of(HL_CONTROLLER_PRESS_MESSAGE),
        id_of(HL_CONTROLLER_RELEASE_MESSAGE), id_of(HL_CONTROLLER_COMMAND_MESSAGE)};
    return input3d_translate_message(m, ids);
  }
  static double view_scale() {
    // Only the scale is used; centre and matrix are filled and dropped. Scale starts at 0, so an
    // untouched output reads as 0.
    double centre[3], matrix[9], scale = 0;
    DSS_VIEW_ask_motion(DSS_VIEW_ask_work_vseq(), centre, matrix, &scale);
    return scale;
  }
};

TEST_F(Input3dProtocol, MotionFieldsDecodeAsElevenElevenAndTenBitSignedCounts) {
  struct case_s {
    std::uint32_t wparam, lparam;
    int axes[6];
  };
  // wparam packs axes 0, 1 and 2 as 11, 11 and 10 bits from the low end, and lparam does the same
  // for axes 3 to 5, each field in two's complement. For example, 0x7FF is all ones in axis 0 and
  // reads -1. 0x80000000 sets only the sign bit of axis 2 and reads -512. 0x3FF is axis 0's
  // largest value, 1023, and 0x400 shifted by 11 is axis 1's sign bit alone, -1024.
  const case_s cases[] = {
      {0x7FFu, 0, {-1, 0, 0, 0, 0, 0}},
      {0x80000000u, 0, {0, 0, -512, 0, 0, 0}},
      {0x3FFu | (0x400u << 11), 0, {1023, -1024, 0, 0, 0, 0}},
      {0, 0x1FFu << 22, {0, 0, 0, 0, 0, 511}},
      {0, HL_controller_pack_motion(-7, 300, -200), {0, 0, 0, -7, 300, -200}},
      {0xFFFFFFFFu, 0xFFFFFFFFu, {-1, -1, -1, -1, -1, -1}},
  };
  for (const case_s &c : cases) {
    const INPUT3D_device_event_s e = translate(message(HL_CONTROLLER_MOTION_MESSAGE, c.wparam, c.lparam));
    EXPECT_EQ(e.code, INPUT3D_EVENT_MOTION);
    EXPECT_EQ(e.last, INPUT3D_MOTION_LAST_VALUE);
    for (int axis = 0; axis < 6; ++axis)
      EXPECT_EQ(e.axes[axis], c.axes[axis]) << std::hex << c.wparam << " " << c.lparam << " axis " << axis;
  }
  // Whatever the bits, each field stays within its range.
  std::uint32_t bits = 0x12345678u;
  // A linear congruential step gives a repeatable stream of bit patterns. lparam is the complement
  // of wparam, so every bit is set in one word or the other.
  for (int i = 0; i < 2000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    const INPUT3D_device_event_s e = translate(message(HL_CONTROLLER_MOTION_MESSAGE, bits, ~bits));
    for (int axis = 0; axis < 6; ++axis) {
      // Axes 2 and 5 are the ten-bit fields and lie in [-512, 512); the others have eleven bits
      // and lie in [-1024, 1024).
      const int limit = axis % 3 == 2 ? 512 : 1024;
      EXPECT_GE(e.axes[axis], -limit);
      EXPECT_LT(e.axes[axis], limit);
    }
  }
}

TEST_F(Input3dProtocol, ButtonsAndOtherMessagesTranslate) {
  EXPECT_EQ(translate(message(HL_CONTROLLER_PRESS_MESSAGE, 7)).code, INPUT3D_EVENT_BUTTON_PRESS);
  EXPECT_EQ(translate(message(HL_CONTROLLER_PRESS_MESSAGE, 7)).button, 7);
  EXPECT_EQ(translate(message(HL_CONTROLLER_RELEASE_MESSAGE, 2)).code, INPUT3D_EVENT_BUTTON_RELEASE);
  EXPECT_EQ(translate(message(HL_CONTROLLER_RELEASE_MESSAGE, 2)).button, 2);
  // A name that is not one of the four registered ids yields no event.
  EXPECT_EQ(translate(message("SomethingElse", 1)).code, INPUT3D_EVENT_NONE);
}

TEST_F(Input3dProtocol, FirstConnectionTellsTheControllerAndTitlesTheWindow) {
  plug_and_connect();
  const HL_controller_told_s t = told();
  EXPECT_EQ(t.window, WINDOW_SYS_ask_graphics_window(PROTOCOL_WINDOW));
  EXPECT_EQ(t.first_setting, 250);
  EXPECT_EQ(t.second_setting, 8);
  EXPECT_TRUE(t.sensitivity_told);
  EXPECT_FLOAT_EQ(t.sensitivity, 1.0f);
  EXPECT_EQ(HL_window_title(WINDOW_SYS_ask_graphics_window(PROTOCOL_WINDOW)), ENV_ask_version(false));
  const INPUT3D_device_s &device = *INPUT3D__ask_device();
  EXPECT_EQ(device.connected, 1);
  const double scales[6] = {-0.00025, -0.00025, 0.00005, 0.00006, 0.00006, 0.00006};
  for (int axis = 0; axis < 6; ++axis)
    EXPECT_DOUBLE_EQ(device.scale_factors[axis], scales[axis]);
  EXPECT_TRUE(logged("SpaceBall or SpaceMouse is attached."));

  // A second window connects with state 0: nothing more is sent.
  const int commands = t.commands;
  HL_open_graphics_window(1);
  connect(1);
  // Both the command count and the reporting window stay as the first connection left them.
  EXPECT_EQ(told().commands, commands);
  EXPECT_EQ(told().window, WINDOW_SYS_ask_graphics_window(PROTOCOL_WINDOW));
}

TEST_F(Input3dProtocol, WithoutAControllerTheDeviceStaysUnconnected) {
  connect();
  EXPECT_EQ(INPUT3D__ask_device()->connected, 0);
  WINDOW_handle_t window = WINDOW_SYS_ask_graphics_window(PROTOCOL_WINDOW);
  // With no controller plugged in, a press is still posted and then taken off the queue by hand,
  // so process_event sees exactly that message; 0 means the device did not take it.
  PostMessageA(window, id_of(HL_CONTROLLER_PRESS_MESSAGE), 3, 0);
  WINDOW_message_s m{};
  ASSERT_TRUE(PeekMessageA(&m, window, 0, 0, WINDOW_PEEK_REMOVE));
  EXPECT_EQ(INPUT3D_process_event(&m), 0);
}

TEST_F(Input3dProtocol, QueuedMotionCollapsesIntoOneReport) {
  plug_and_connect();
  const double before = view_scale();
  const int zoom[6] = {0, 0, 300, 0, 0, 0};
  std::string why;
  // Three copies of one zoom on axis 2 are queued; why holds the simulator's reason if posting
  // fails.
  ASSERT_TRUE(HL_controller_post_motion(zoom, 3, &why)) << why;
  // One message goes to the device; the two others leave the queue unread.
  EXPECT_EQ(HL_deliver_window_messages(), 1u);
  // A queue length of 0 shows that the two unread copies were removed rather than left for later,
  // and the changed scale shows that the one read was applied.
  EXPECT_EQ(HL_window_queue_length(WINDOW_SYS_ask_graphics_window(PROTOCOL_WINDOW)), 0u);
  EXPECT_NE(view_scale(), before);
}

TEST_F(Input3dProtocol, PressesRunBuiltInButtonsAndSensitivityIsSentAsAFloat) {
  plug_and_connect();
  std::string why;
  // Button 6 raises the sensitivity: factor 2 reaches the controller.
  ASSERT_TRUE(HL_controller_post_button(6, true, &why)) << why;
  ASSERT_TRUE(HL_controller_post_button(6, false, &why)) << why;
  HL_deliver_window_messages();
  // Level 1 is sent as factor 2, level 2 later as 4, and the connection sent 1.0 at the start, so
  // the factor doubles with each level.
  EXPECT_EQ(INPUT3D__ask_device()->sensitivity, 1);
  EXPECT_FLOAT_EQ(told().sensitivity, 2.0f);
  // A release alone does nothing built in.
  ASSERT_TRUE(HL_controller_post_button(3, false, &why)) << why;
  HL_deliver_window_messages();
  // The filter field is the witness that the release of button 3 changed nothing.
  EXPECT_EQ(INPUT3D__ask_device()->single_axis_filter, 0);
}

TEST_F(Input3dProtocol, CommandsFindTheControllerAgainOnEverySend) {
  plug_and_connect();
  // Unplugging leaves the device's own state alone; the send that follows finds no controller and
  // is lost.
  ASSERT_TRUE(HL_unplug_controller());
  INPUT3D_device_s &device = *INPUT3D__ask_device();
  device.sensitivity = 2;
  input3d::send_sensitivity(device); // goes nowhere
  ASSERT_TRUE(HL_plug_controller());
  input3d::send_sensitivity(device);
  HL_deliver_window_messages();
  // Only the send after replugging counts: the new controller has been told exactly one command,
  // with level 2 sent as factor 4.
  EXPECT_EQ(told().commands, 1);
  EXPECT_FLOAT_EQ(told().sensitivity, 4.0f);
}

TEST_F(Input3dProtocol, TheSessionsEndTellsTheControllerToReportToNoOne) {
  plug_and_connect();
  const int commands = told().commands;
  INPUT3D_terminate();
  HL_deliver_window_messages();
  // One command, naming the controller's own window: reports go nowhere.
  EXPECT_EQ(told().commands, commands + 1);
  EXPECT_EQ(told().window, nullptr);
  std::string why;
  const int pan[6] = {10, 0, 0, 0, 0, 0};
  EXPECT_FALSE(HL_controller_post_motion(pan, 1, &why));
  EXPECT_EQ(why, "the motion controller was told no window to report to");
  // The connection is gone: no more commands, and its messages are not the device's.
  INPUT3D_device_s &device = *INPUT3D__ask_device();
  // After the first terminate, neither a send nor a second terminate adds a command, and a press
  // built by hand is no longer taken by the device.
  device.sensitivity = 1;
  input3d::send_sensitivity(device);
  INPUT3D_terminate();
  HL_deliver_window_messages();
  EXPECT_EQ(told().commands, commands + 1);
  WINDOW_message_s press = message(HL_CONTROLLER_PRESS_MESSAGE, 3);
  EXPECT_EQ(INPUT3D_process_event(&press), 0);
}

TEST_F(Input3dProtocol, APlugRequestWaitsForTheStartAndGoesWithAReset) {
  HL_request_controller_at_start();
  // The reset drops the pending request, so the start that follows plugs nothing in.
  HL_reset_controller();
  EXPECT_FALSE(HL_plug_requested_controller());
  EXPECT_FALSE(HL_controller_plugged());
  HL_request_controller_at_start();
  EXPECT_TRUE(HL_plug_requested_controller());
  EXPECT_TRUE(HL_controller_plugged());
  // Used up: a later start plugs nothing more in.
  EXPECT_FALSE(HL_plug_requested_controller());
}

} // namespace
