// The motion controller's window messages as the device's driver reads them.
#pragma once
#include <cstdint>

#include "winlayer/window_messages.h"

// The registered messages, in this order.
inline constexpr int INPUT3D_MESSAGE_MOTION = 0;
inline constexpr int INPUT3D_MESSAGE_PRESS = 1;
inline constexpr int INPUT3D_MESSAGE_RELEASE = 2;
inline constexpr int INPUT3D_MESSAGE_COMMAND = 3;
inline constexpr int INPUT3D_MESSAGE_COUNT = 4;

// Event codes of a device event.
inline constexpr int INPUT3D_EVENT_NONE = 0;
inline constexpr int INPUT3D_EVENT_MOTION = 24869;
inline constexpr int INPUT3D_EVENT_BUTTON_PRESS = 24870;
inline constexpr int INPUT3D_EVENT_BUTTON_RELEASE = 24871;
inline constexpr int INPUT3D_MOTION_LAST_VALUE = 60;

// A window message translated: the motion's six raw counts (X, Y, Z
// translation, X, Y, Z rotation) or the button's number.
struct INPUT3D_device_event_s {
  WINDOW_handle_t window;
  int code;   // INPUT3D_EVENT_*
  int button;
  int axes[6];
  int last;
};

// Translates a message by the registered ids; a message of another id gives
// code INPUT3D_EVENT_NONE.
INPUT3D_device_event_s input3d_translate_message(const WINDOW_message_s &message,
                                                 const unsigned ids[INPUT3D_MESSAGE_COUNT]);

// Tells the controller that the graphics window no longer takes its reports
// and forgets the connection; nothing without one.
void input3d_close_connection();
