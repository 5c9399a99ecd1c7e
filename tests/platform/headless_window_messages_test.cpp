// Window messages of the headless layer and the simulated motion
// controller: registered ids, windows found by class, queues, titles, the
// delivery at the loop's turn, and what the controller keeps and posts.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_controller.h"
#include "headless/headless_graphics.h"
#include "headless/headless_messages.h"
#include "session_fixture.h"
#include "winlayer/window_sys.h"
#include <kvui/evt.h>

namespace {

class HeadlessWindowMessages : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    // Quitting is set not to end the session, so a test that queues a quit can leave the event
    // loop and still go on checking what it saw.
    HL_set_quit_ends_session(false);
  }
  // Posts one controller command, with the code in wparam and the value in lparam, to the
  // controller's own window under the registered command message. It then delivers the window
  // messages at once, so the controller has acted before the caller reads HL_controller_told.
  static void command(std::uintptr_t code, std::intptr_t value) {
    PostMessageA(HL_controller_window(), RegisterWindowMessageA(HL_CONTROLLER_COMMAND_MESSAGE), code, value);
    HL_deliver_window_messages();
  }
  // Enters the top-level event loop and swallows anything the loop throws on its way out, so the
  // test goes on to compare what the loop did.
  static void enter_loop() {
    try {
      EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, nullptr, nullptr);
    } catch (...) {
    }
  }
};

// Each distinct name gets its own non-zero id, and registering a name again gives the same id; an
// empty or null name gets 0.
TEST_F(HeadlessWindowMessages, RegisteredMessagesKeepOneIdPerName) {
  const unsigned motion = RegisterWindowMessageA("MotionEvent");
  const unsigned command = RegisterWindowMessageA("CommandEvent");
  EXPECT_NE(motion, 0u);
  EXPECT_NE(command, 0u);
  EXPECT_NE(motion, command);
  EXPECT_EQ(RegisterWindowMessageA("MotionEvent"), motion);
  EXPECT_EQ(RegisterWindowMessageA(""), 0u);
  EXPECT_EQ(RegisterWindowMessageA(nullptr), 0u);
}

// The controller window exists only while plugged in. FindWindowA finds it by class, a title
// filter matches only text set with SetWindowTextA, and after unplugging its old handle refuses
// both titles and posts.
TEST_F(HeadlessWindowMessages, WindowsAreFoundByClassAndTitle) {
  EXPECT_EQ(FindWindowA(HL_CONTROLLER_CLASS, nullptr), nullptr);
  ASSERT_TRUE(HL_plug_controller());
  // A second plug while one is plugged in is refused, so the class lookup below has exactly one
  // window to find.
  EXPECT_FALSE(HL_plug_controller());
  WINDOW_handle_t controller = HL_controller_window();
  EXPECT_EQ(FindWindowA(HL_CONTROLLER_CLASS, nullptr), controller);
  EXPECT_EQ(FindWindowA(HL_CONTROLLER_CLASS, "a title"), nullptr);
  EXPECT_TRUE(SetWindowTextA(controller, "a title"));
  EXPECT_EQ(FindWindowA(HL_CONTROLLER_CLASS, "a title"), controller);

  ASSERT_TRUE(HL_open_graphics_window(3));
  WINDOW_handle_t graphics = WINDOW_SYS_ask_graphics_window(3);
  EXPECT_EQ(FindWindowA(WINDOW_GRAPHICS_CLASS, nullptr), graphics);
  // HL_window_title gives back the title exactly as set.
  EXPECT_TRUE(SetWindowTextA(graphics, "Version 1"));
  EXPECT_EQ(HL_window_title(graphics), "Version 1");

  ASSERT_TRUE(HL_unplug_controller());
  EXPECT_EQ(FindWindowA(HL_CONTROLLER_CLASS, nullptr), nullptr);
  EXPECT_FALSE(SetWindowTextA(controller, "gone"));
  EXPECT_FALSE(PostMessageA(controller, 1, 0, 0));
  // Closing graphics window 3 makes its handle unknown to HL_is_window.
  HL_close_graphics_window(3);
  EXPECT_FALSE(HL_is_window(graphics));
}

TEST_F(HeadlessWindowMessages, PeekTakesTheFirstOfARangeAndMayLeaveIt) {
  ASSERT_TRUE(HL_open_graphics_window(0));
  WINDOW_handle_t window = WINDOW_SYS_ask_graphics_window(0);
  const unsigned a = RegisterWindowMessageA("a"), b = RegisterWindowMessageA("b");
  // The queue now holds a(1), b(2) and b(3), in that order.
  ASSERT_TRUE(PostMessageA(window, a, 1, 0));
  ASSERT_TRUE(PostMessageA(window, b, 2, 0));
  ASSERT_TRUE(PostMessageA(window, b, 3, 0));
  WINDOW_message_s seen{};
  // Filtering on the range b..b skips the earlier a and gives the first b, with wparam 2.
  // WINDOW_PEEK_KEEP leaves it queued, so the length stays 3.
  EXPECT_TRUE(PeekMessageA(&seen, window, b, b, WINDOW_PEEK_KEEP));
  EXPECT_EQ(seen.wparam, 2u);
  EXPECT_EQ(HL_window_queue_length(window), 3u);
  // Two removing peeks take b(2) and then b(3); a third finds no b, although a is still queued.
  EXPECT_TRUE(PeekMessageA(&seen, window, b, b, WINDOW_PEEK_REMOVE));
  EXPECT_TRUE(PeekMessageA(&seen, window, b, b, WINDOW_PEEK_REMOVE));
  EXPECT_EQ(seen.wparam, 3u);
  EXPECT_FALSE(PeekMessageA(&seen, window, b, b, WINDOW_PEEK_REMOVE));
  // The range 0..0 matches any message, so the remaining a is taken and the queue ends empty.
  EXPECT_TRUE(PeekMessageA(&seen, window, 0, 0, WINDOW_PEEK_REMOVE));
  EXPECT_EQ(seen.message, a);
  EXPECT_EQ(HL_window_queue_length(window), 0u);
}

// The messages are posted and the action and the quit are queued before the loop starts. On its
// turn the loop hands the window's messages to its callback in posting order, runs the action
// after them, and the quit then leaves the loop.
TEST_F(HeadlessWindowMessages, QueuesAreDeliveredAtTheLoopsNextTurnBeforeTheUsersAction) {
  std::vector<std::string> seen;
  WINDOW_handle_t window =
      HL_create_message_window("a class", [&](const WINDOW_message_s &m) { seen.push_back("message " + std::to_string(m.wparam)); });
  PostMessageA(window, 7, 1, 0);
  PostMessageA(window, 7, 2, 0);
  HL_queue_call([&] { seen.push_back("action"); }, "action");
  HL_queue_quit();
  enter_loop();
  EXPECT_EQ(seen, (std::vector<std::string>{"message 1", "message 2", "action"}));
}

TEST_F(HeadlessWindowMessages, ControllerKeepsWhatItIsTold) {
  ASSERT_TRUE(HL_plug_controller());
  ASSERT_TRUE(HL_open_graphics_window(0));
  WINDOW_handle_t graphics = WINDOW_SYS_ask_graphics_window(0);
  command(HL_CONTROLLER_SET_WINDOW, reinterpret_cast<std::intptr_t>(graphics));
  command(HL_CONTROLLER_FIRST_SETTING, 250);
  command(HL_CONTROLLER_SECOND_SETTING, 8);
  // The float crosses in lparam as its 32-bit pattern through std::bit_cast, so 4.0f comes back
  // exactly.
  command(HL_CONTROLLER_SET_SENSITIVITY, static_cast<std::intptr_t>(std::bit_cast<std::uint32_t>(4.0f)));
  HL_controller_told_s told;
  ASSERT_TRUE(HL_controller_told(&told));
  EXPECT_EQ(told.window, graphics);
  EXPECT_EQ(told.first_setting, 250);
  EXPECT_EQ(told.second_setting, 8);
  EXPECT_FLOAT_EQ(told.sensitivity, 4.0f);
  // Four commands were sent, so four are counted.
  EXPECT_EQ(told.commands, 4);
  // A program that goes away names the controller's own window.
  command(HL_CONTROLLER_SET_WINDOW, reinterpret_cast<std::intptr_t>(HL_controller_window()));
  // After the controller's own window is named, the kept window reads as null, and a motion post
  // fails with the reason written to why.
  ASSERT_TRUE(HL_controller_told(&told));
  EXPECT_EQ(told.window, nullptr);
  std::string why;
  const int still[6] = {1, 0, 0, 0, 0, 0};
  EXPECT_FALSE(HL_controller_post_motion(still, 1, &why));
  EXPECT_EQ(why, "the motion controller was told no window to report to");
}

TEST_F(HeadlessWindowMessages, ControllerPacksMotionAsTheProtocolSays) {
  struct case_s {
    int x, y, z;
    std::uint32_t packed;
  };
  // The table shows x in the low 11 bits, y in bits 11 to 21 and z from bit 22 up, each as two's
  // complement cut to its width. For example x = -1 gives 0x7FF, y = -1024 gives 0x400 << 11, z =
  // -512 gives 0x200 << 22 = 0x80000000, and (1, 1, 1) sets bits 0, 11 and 22.
  const case_s cases[] = {
      {-1, 0, 0, 0x7FFu},           {0, 0, -512, 0x80000000u}, {1023, 0, 0, 0x3FFu},
      {0, -1024, 0, 0x400u << 11},  {0, 0, 511, 0x1FFu << 22}, {1, 1, 1, 1u | (1u << 11) | (1u << 22)},
  };
  for (const case_s &c : cases)
    EXPECT_EQ(HL_controller_pack_motion(c.x, c.y, c.z), c.packed) << c.x << " " << c.y << " " << c.z;
}

TEST_F(HeadlessWindowMessages, ControllerPostsToTheWindowItWasTold) {
  ASSERT_TRUE(HL_plug_controller());
  ASSERT_TRUE(HL_open_graphics_window(0));
  WINDOW_handle_t graphics = WINDOW_SYS_ask_graphics_window(0);
  std::string why;
  // Before SET_WINDOW names a target, posting a button is refused.
  EXPECT_FALSE(HL_controller_post_button(2, true, &why));
  command(HL_CONTROLLER_SET_WINDOW, reinterpret_cast<std::intptr_t>(graphics));
  const int motion[6] = {-1, 2, -3, 4, -5, 6};
  ASSERT_TRUE(HL_controller_post_motion(motion, 3, &why));
  ASSERT_TRUE(HL_controller_post_button(2, true, &why));
  ASSERT_TRUE(HL_controller_post_button(2, false, &why));
  EXPECT_EQ(HL_window_queue_length(graphics), 5u);
  WINDOW_message_s m{};
  // The first message removed is the motion message: the first three values packed into wparam and
  // the last three into lparam.
  ASSERT_TRUE(PeekMessageA(&m, graphics, 0, 0, WINDOW_PEEK_REMOVE));
  EXPECT_EQ(m.message, RegisterWindowMessageA(HL_CONTROLLER_MOTION_MESSAGE));
  EXPECT_EQ(m.wparam, HL_controller_pack_motion(-1, 2, -3));
  EXPECT_EQ(static_cast<std::uint32_t>(m.lparam), HL_controller_pack_motion(4, -5, 6));
  const int too_far[6] = {0, 0, 512, 0, 0, 0};
  // A z of 512 is one past the packable -512..511, so the post is refused with that range in why;
  // a count of 0 is refused as well.
  EXPECT_FALSE(HL_controller_post_motion(too_far, 1, &why));
  EXPECT_EQ(why, "motion count 512 outside -512..511");
  EXPECT_FALSE(HL_controller_post_motion(motion, 0, &why));
}

} // namespace
