// A simulated six-axis motion controller: the controller program's hidden
// window of class "MAGELLAN_3D_CONTROLLER", which keeps what it is told by
// command messages and reports the device's motion and buttons as messages
// posted to the window it was told to report to.
#pragma once
#include <cstdint>
#include <string>

#include "winlayer/window_messages.h"

inline constexpr const char *HL_CONTROLLER_CLASS = "MAGELLAN_3D_CONTROLLER";
// The messages, registered by these names.
inline constexpr const char *HL_CONTROLLER_MOTION_MESSAGE = "MotionEvent";
inline constexpr const char *HL_CONTROLLER_PRESS_MESSAGE = "ButtonPressEvent";
inline constexpr const char *HL_CONTROLLER_RELEASE_MESSAGE = "ButtonReleaseEvent";
inline constexpr const char *HL_CONTROLLER_COMMAND_MESSAGE = "CommandEvent";
// Commands (first word of a command message; the second is the value).
inline constexpr std::uintptr_t HL_CONTROLLER_SET_WINDOW = 27695;
inline constexpr std::uintptr_t HL_CONTROLLER_SET_SENSITIVITY = 27696; // a float's bits
inline constexpr std::uintptr_t HL_CONTROLLER_FIRST_SETTING = 27697;
inline constexpr std::uintptr_t HL_CONTROLLER_SECOND_SETTING = 27698;
// Raw device counts a motion report carries: translation and rotation X and
// Y in 11 bits, Z in 10 bits, two's complement.
inline constexpr int HL_CONTROLLER_XY_LIMIT = 1023;  // -1024..1023
inline constexpr int HL_CONTROLLER_Z_LIMIT = 511;    // -512..511
inline constexpr int HL_CONTROLLER_MOST_REPEATS = 100000;

// What the controller was told since it was plugged in.
struct HL_controller_told_s {
  WINDOW_handle_t window = nullptr; // the window reports go to (null: none)
  bool sensitivity_told = false;
  float sensitivity = 0;
  bool first_setting_told = false;
  std::intptr_t first_setting = 0;
  bool second_setting_told = false;
  std::intptr_t second_setting = 0;
  int commands = 0; // command messages taken
};

// Plugs the controller in (its window appears); false when it already is.
bool HL_plug_controller();
// The controller's window goes; false when none was plugged in.
bool HL_unplug_controller();
bool HL_controller_plugged();
// A script asks for the controller at start-up: the request waits for the
// session's start (or its reset, which drops it).
void HL_request_controller_at_start();
// Plugs the controller in when a script asked for it; the request is used
// up either way. True when it was plugged in.
bool HL_plug_requested_controller();
WINDOW_handle_t HL_controller_window();
// What it was told; false (and *out left) while it is unplugged.
bool HL_controller_told(HL_controller_told_s *out);

// One motion report's two words: X, Y and Z packed in bits 0-10, 11-21 and
// 22-31. Counts outside the limits above are cut to their bits.
std::uint32_t HL_controller_pack_motion(int x, int y, int z);
// Posts `count` motion reports (translation tx, ty, tz; rotation rx, ry,
// rz) to the window the controller was told; false with the reason when it
// cannot (unplugged, told no window, counts out of range).
bool HL_controller_post_motion(const int values[6], int count, std::string *why);
// Posts a button press or release; false with the reason when it cannot.
bool HL_controller_post_button(int button, bool pressed, std::string *why);
void HL_reset_controller();
