// The motion controller's window-message protocol, driver 0 of the device
// framework: the controller program keeps a hidden window of its own class;
// the graphics window is announced to it and settings are sent as command
// messages, and the device's motion and buttons come back as messages in
// the graphics window's queue.
#include <bit>
#include <cstdint>

#include "basesvc/registry/env.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/input3d/input3d_actions.h"
#include "kvui/graphics/input3d/input3d_internal.h"
#include "kvui/graphics/input3d/input3d_protocol.h"
#include <kvui/input3d.h>

namespace {

constexpr const char *CONTROLLER_CLASS = "MAGELLAN_3D_CONTROLLER";
constexpr const char *MESSAGE_NAMES[INPUT3D_MESSAGE_COUNT] = {
    "MotionEvent", "ButtonPressEvent", "ButtonReleaseEvent", "CommandEvent"};
constexpr const char *DEVICE_DESCRIPTION = "SpaceBall or SpaceMouse is attached.";

// Commands: the first word of a command message, the value in the second.
constexpr std::uintptr_t COMMAND_WINDOW = 27695;
constexpr std::uintptr_t COMMAND_SENSITIVITY = 27696;
constexpr std::uintptr_t COMMAND_FIRST_SETTING = 27697;
constexpr std::uintptr_t COMMAND_SECOND_SETTING = 27698;
constexpr std::intptr_t FIRST_SETTING_VALUE = 250;
constexpr std::intptr_t SECOND_SETTING_VALUE = 8;
constexpr float START_SENSITIVITY = 1.0f;

// Raw counts to view motion, per axis: X, Y, Z translation, X, Y, Z rotation.
constexpr double SCALE_FACTORS[6] = {-0.00025, -0.00025, 0.00005, 0.00006, 0.00006, 0.00006};

// Fields of a packed motion word: X bits 0-10, Y bits 11-21, Z bits 22-31.
constexpr int XY_WIDTH = 11;
constexpr int Z_WIDTH = 10;
constexpr int Y_SHIFT = 11;
constexpr int Z_SHIFT = 22;

struct connection_s {
  WINDOW_handle_t graphics = nullptr;
  WINDOW_handle_t controller = nullptr;
  unsigned messages[INPUT3D_MESSAGE_COUNT] = {};
};

struct state_s {
  connection_s record;
  connection_s *connection = nullptr; // &record while connected
};
state_s s;
const kvui::session_registration reg{"motion controller protocol", [] { s = state_s{}; }};

// The signed value of the `width` bits of `word` from `shift` up.
int field(std::uint32_t word, int shift, int width) {
  const std::uint32_t mask = (std::uint32_t{1} << width) - 1;
  const std::uint32_t bits = (word >> shift) & mask;
  const std::uint32_t sign = std::uint32_t{1} << (width - 1);
  return static_cast<int>(bits ^ sign) - static_cast<int>(sign);
}

void unpack(std::uint32_t word, int out[3]) {
  out[0] = field(word, 0, XY_WIDTH);
  out[1] = field(word, Y_SHIFT, XY_WIDTH);
  out[2] = field(word, Z_SHIFT, Z_WIDTH);
}

// Posts a command to the controller, looked up again by its class: 1 when
// posted, 0 without a connection or when the controller's window is gone.
int send_command(std::uintptr_t code, std::intptr_t value) {
  if (s.connection == nullptr)
    return 0;
  WINDOW_handle_t controller = FindWindowA(CONTROLLER_CLASS, nullptr);
  if (controller == nullptr)
    return 0;
  return PostMessageA(controller, s.connection->messages[INPUT3D_MESSAGE_COMMAND], code, value) ? 1 : 0;
}

int send_sensitivity(float factor) {
  return send_command(COMMAND_SENSITIVITY,
                      static_cast<std::intptr_t>(std::bit_cast<std::uint32_t>(factor)));
}

// Tells the controller, by its own window's handle, that reports are to
// go nowhere, and forgets the connection.
void close_connection() {
  if (s.connection == nullptr)
    return;
  send_command(COMMAND_WINDOW, reinterpret_cast<std::intptr_t>(s.connection->controller));
  s.record = connection_s{};
  s.connection = nullptr;
}

bool open_connection(WINDOW_handle_t graphics) {
  close_connection();
  s.record = connection_s{};
  WINDOW_handle_t controller = FindWindowA(CONTROLLER_CLASS, nullptr);
  if (controller == nullptr)
    return false;
  s.record.graphics = graphics;
  s.record.controller = controller;
  for (int i = 0; i < INPUT3D_MESSAGE_COUNT; ++i) {
    s.record.messages[i] = RegisterWindowMessageA(MESSAGE_NAMES[i]);
    if (s.record.messages[i] == 0)
      return false;
  }
  if (!PostMessageA(controller, s.record.messages[INPUT3D_MESSAGE_COMMAND], COMMAND_WINDOW,
                    reinterpret_cast<std::intptr_t>(graphics)))
    return false;
  s.connection = &s.record;
  return true;
}

int connect(void *, void *, void *window, void *, int state, INPUT3D_device_s *device,
            double scale_factors[6]) {
  if (state != 1)
    return 0;
  WINDOW_handle_t graphics = window != nullptr ? *static_cast<WINDOW_handle_t *>(window) : nullptr;
  SetWindowTextA(graphics, ENV_ask_version(false));
  const bool opened = open_connection(graphics);
  if (opened) {
    send_command(COMMAND_FIRST_SETTING, FIRST_SETTING_VALUE);
    send_command(COMMAND_SECOND_SETTING, SECOND_SETTING_VALUE);
    send_sensitivity(START_SENSITIVITY);
    for (int axis = 0; axis < 6; ++axis)
      scale_factors[axis] = SCALE_FACTORS[axis];
  }
  INPUT3D__read_customer_defaults(device);
  input3d_load_action_library();
  return opened ? 1 : 0;
}

void device_info(INPUT3D_print_fn_t print) {
  if (print != nullptr)
    print(DEVICE_DESCRIPTION);
}

int process_event(void *event) {
  if (s.connection == nullptr || event == nullptr)
    return 0;
  const auto &message = *static_cast<const WINDOW_message_s *>(event);
  const INPUT3D_device_event_s device_event = input3d_translate_message(message, s.connection->messages);
  switch (device_event.code) {
  case INPUT3D_EVENT_MOTION: {
    double values[6];
    for (int axis = 0; axis < 6; ++axis)
      values[axis] = device_event.axes[axis];
    INPUT3D__motion_report(0, values);
    // The report stands for every motion still queued: the rest go unread.
    const unsigned motion = s.connection != nullptr ? s.connection->messages[INPUT3D_MESSAGE_MOTION]
                                                    : message.message;
    WINDOW_message_s dropped{};
    while (PeekMessageA(&dropped, message.window, motion, motion, WINDOW_PEEK_REMOVE)) {
    }
    return 1;
  }
  case INPUT3D_EVENT_BUTTON_PRESS:
    if (!input3d_action_button(device_event.button, true))
      INPUT3D__device_button(0, device_event.button);
    return 1;
  case INPUT3D_EVENT_BUTTON_RELEASE:
    input3d_action_button(device_event.button, false);
    return 1;
  default:
    return 0;
  }
}

void set_sensitivity(double factor) { send_sensitivity(static_cast<float>(factor)); }

} // namespace

INPUT3D_device_event_s input3d_translate_message(const WINDOW_message_s &message,
                                                 const unsigned ids[INPUT3D_MESSAGE_COUNT]) {
  INPUT3D_device_event_s event{message.window, INPUT3D_EVENT_NONE, 0, {}, 0};
  if (message.message == ids[INPUT3D_MESSAGE_MOTION]) {
    event.code = INPUT3D_EVENT_MOTION;
    unpack(static_cast<std::uint32_t>(message.wparam), &event.axes[0]);
    unpack(static_cast<std::uint32_t>(static_cast<std::uintptr_t>(message.lparam)), &event.axes[3]);
    event.last = INPUT3D_MOTION_LAST_VALUE;
  } else if (message.message == ids[INPUT3D_MESSAGE_PRESS]) {
    event.code = INPUT3D_EVENT_BUTTON_PRESS;
    event.button = static_cast<int>(message.wparam);
  } else if (message.message == ids[INPUT3D_MESSAGE_RELEASE]) {
    event.code = INPUT3D_EVENT_BUTTON_RELEASE;
    event.button = static_cast<int>(message.wparam);
  }
  return event;
}

void input3d_close_connection() { close_connection(); }

void INPUT3D_init_for_windows() {
  INPUT3D__register_driver(0, INPUT3D_driver_s{connect, device_info, process_event, set_sensitivity});
}
