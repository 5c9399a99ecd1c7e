// The simulated motion controller: a hidden window that takes command
// messages and posts motion and button reports, as the controller program
// does for the device it drives.
#include <bit>
#include <cstdint>
#include <string>
#include <utility>

#include "headless/headless_controller.h"
#include "headless/headless_messages.h"

namespace {

// x and y keep 11 bits each and z keeps 10, so x sits at bits 0 to 10, y at bits 11 to 21 and z at
// bits 22 to 31 of one 32-bit word.
constexpr std::uint32_t XY_BITS = 0x7FF;
constexpr std::uint32_t Z_BITS = 0x3FF;
constexpr int Y_SHIFT = 11;
constexpr int Z_SHIFT = 22;

// A null window means no controller is plugged in; told holds what the command messages have said
// since plugging in.
struct controller_s {
  WINDOW_handle_t window = nullptr;
  HL_controller_told_s told;
};
controller_s c;
// Outside the controller's record: plugging in starts that afresh.
bool g_requested_at_start = false;

// RegisterWindowMessageA gives the same id for the same name, so every message except the command
// message is ignored here.
void take_command(const WINDOW_message_s &message) {
  if (message.message != RegisterWindowMessageA(HL_CONTROLLER_COMMAND_MESSAGE))
    return;
  // Counted before the switch, so a command with an unknown wparam still counts.
  ++c.told.commands;
  switch (message.wparam) {
  case HL_CONTROLLER_SET_WINDOW: {
    // A program that goes away names the controller's own window: it is
    // then told to report to no one.
    auto window = reinterpret_cast<WINDOW_handle_t>(message.lparam);
    c.told.window = window == c.window ? nullptr : window;
    break;
  }
  case HL_CONTROLLER_SET_SENSITIVITY:
    c.told.sensitivity_told = true;
    // The float arrives as its 32-bit pattern in the low bits of lparam and is reinterpreted, not
    // converted; for example 0x3F800000 becomes 1.0.
    c.told.sensitivity =
        std::bit_cast<float>(static_cast<std::uint32_t>(static_cast<std::uintptr_t>(message.lparam)));
    break;
  case HL_CONTROLLER_FIRST_SETTING:
    c.told.first_setting_told = true;
    c.told.first_setting = message.lparam;
    break;
  case HL_CONTROLLER_SECOND_SETTING:
    c.told.second_setting_told = true;
    c.told.second_setting = message.lparam;
    break;
  default:
    break;
  }
}

// Checks plugging first, so an unplugged controller gives that reason even if no window was ever
// named.
bool reporting_window(std::string *why) {
  if (c.window == nullptr) {
    *why = "no motion controller is plugged in";
    return false;
  }
  if (c.told.window == nullptr) {
    *why = "the motion controller was told no window to report to";
    return false;
  }
  return true;
}

// Two's complement range, so a limit of 1023 accepts -1024 to 1023.
bool within(int value, int limit) { return value >= -limit - 1 && value <= limit; }

} // namespace

// Plugging in while already plugged fails and keeps what was told; a new plug starts from an empty
// record.
bool HL_plug_controller() {
  if (c.window != nullptr)
    return false;
  c = controller_s{};
  c.window = HL_create_message_window(HL_CONTROLLER_CLASS, take_command);
  return c.window != nullptr;
}

bool HL_unplug_controller() {
  if (c.window == nullptr)
    return false;
  HL_destroy_message_window(c.window);
  c = controller_s{};
  return true;
}

void HL_request_controller_at_start() { g_requested_at_start = true; }

bool HL_plug_requested_controller() {
  // The request is cleared even when plugging in fails, so it is honoured at most once.
  if (!std::exchange(g_requested_at_start, false))
    return false;
  return HL_plug_controller();
}

bool HL_controller_plugged() { return c.window != nullptr; }
WINDOW_handle_t HL_controller_window() { return c.window; }

bool HL_controller_told(HL_controller_told_s *out) {
  if (c.window == nullptr || out == nullptr)
    return false;
  *out = c.told;
  return true;
}

// Each value is masked, so negatives wrap into their field: x=-1 gives 0x7FF. For x=1, y=2, z=3
// the result is 0x1 | 0x1000 | 0xC00000 = 0xC01001.
std::uint32_t HL_controller_pack_motion(int x, int y, int z) {
  return (static_cast<std::uint32_t>(x) & XY_BITS) |
         ((static_cast<std::uint32_t>(y) & XY_BITS) << Y_SHIFT) |
         ((static_cast<std::uint32_t>(z) & Z_BITS) << Z_SHIFT);
}

bool HL_controller_post_motion(const int values[6], int count, std::string *why) {
  std::string ignored;
  std::string &reason = why != nullptr ? *why : ignored;
  // values[0..2] are translation and values[3..5] rotation; axis % 3 == 2 picks z in each triple.
  for (int axis = 0; axis < 6; ++axis) {
    const int limit = axis % 3 == 2 ? HL_CONTROLLER_Z_LIMIT : HL_CONTROLLER_XY_LIMIT;
    if (!within(values[axis], limit)) {
      reason = "motion count " + std::to_string(values[axis]) + " outside -" +
               std::to_string(limit + 1) + ".." + std::to_string(limit);
      return false;
    }
  }
  // All ranges are checked before the window, so bad input is reported even when nothing is
  // plugged in.
  if (count < 1 || count > HL_CONTROLLER_MOST_REPEATS) {
    reason = "repeat count outside 1.." + std::to_string(HL_CONTROLLER_MOST_REPEATS);
    return false;
  }
  if (!reporting_window(&reason))
    return false;
  const unsigned motion = RegisterWindowMessageA(HL_CONTROLLER_MOTION_MESSAGE);
  const std::uint32_t translation = HL_controller_pack_motion(values[0], values[1], values[2]);
  const std::uint32_t rotation = HL_controller_pack_motion(values[3], values[4], values[5]);
  // Each repeat posts the same message; if a post fails partway, the earlier copies stay queued.
  for (int i = 0; i < count; ++i)
    if (!PostMessageA(c.told.window, motion, translation, static_cast<std::intptr_t>(rotation))) {
      reason = "the window the motion controller reports to is gone";
      return false;
    }
  return true;
}

bool HL_controller_post_button(int button, bool pressed, std::string *why) {
  std::string ignored;
  std::string &reason = why != nullptr ? *why : ignored;
  if (button < 1) {
    reason = "device buttons are numbered from 1";
    return false;
  }
  if (!reporting_window(&reason))
    return false;
  const unsigned message = RegisterWindowMessageA(pressed ? HL_CONTROLLER_PRESS_MESSAGE
                                                          : HL_CONTROLLER_RELEASE_MESSAGE);
  // The button number goes in wparam; lparam is unused.
  if (!PostMessageA(c.told.window, message, static_cast<std::uintptr_t>(button), 0)) {
    reason = "the window the motion controller reports to is gone";
    return false;
  }
  return true;
}

// Unlike unplugging, this also clears a pending request to plug in at start.
void HL_reset_controller() {
  g_requested_at_start = false;
  if (c.window != nullptr)
    HL_destroy_message_window(c.window);
  c = controller_s{};
}
