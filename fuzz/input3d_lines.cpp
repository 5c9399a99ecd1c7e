// A 3-D input device's played lines and the messages its controller
// posts. The lines of a macro file are outside input, and so are the words
// of the window messages the graphics window receives: whatever arrives,
// the work view's orientation stays orthonormal and finite, its scale a
// positive number, and the device's options hold what the device can hold
// (view option 3, 4 or 7, sensitivity -5 to 5).
//
// The device is the simulated controller of the headless layer, connected
// through the session's own driver. The first byte chooses: even, the rest
// is custom lines of the device played after its header; odd, the rest is
// messages of three 32-bit words (which message: one of the controller's
// four or any other id; its first and second parameter) posted to the
// graphics window and then delivered, or handed straight to the device's
// event processing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_controller.h"
#include "headless/headless_graphics.h"
#include "headless/headless_messages.h"
#include "kvui/graphics/input3d/input3d_internal.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "macro_header.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/model/model.h"
#include "session_reset.h"
#include "session_runs.h"
#include "winlayer/window_messages.h"
#include "winlayer/window_sys.h"
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/input3d.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel.h>

namespace {

constexpr const char *MODEL = "part 1\nview 1 0 0 1000 800 work\n";
constexpr const char *HEADER_LINE = "CUSTOM HEADER 24 \"INPUT3D\" 1\n";
constexpr std::size_t WORDS_PER_MESSAGE = 3;
constexpr std::size_t MESSAGE_SIZE = WORDS_PER_MESSAGE * sizeof(std::uint32_t);
constexpr int GRAPHICS_WINDOW = 0;

std::uint32_t word_at(const std::uint8_t *data) {
  std::uint32_t w = 0;
  std::memcpy(&w, data, sizeof w);
  return w;
}

// Runs `fn` until it returns or waits for a user who is not there (the
// options dialog or a box of the playback).
template <typename Fn> void until_the_user_is_wanted(Fn fn) {
  try {
    fn();
  } catch (const ERROR_exception_s &error) {
    if (!fuzz::script_ended(error.code()))
      throw;
  }
}

void play_lines(const std::uint8_t *data, std::size_t size) {
  const std::string path = (fuzz::scratch_dir() / "input3d.macro").string();
  std::FILE *out = std::fopen(path.c_str(), "wb");
  if (out == nullptr)
    return;
  const std::string header = macro_header() + HEADER_LINE;
  std::fwrite(header.data(), 1, header.size(), out);
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  if (!MACRO__start_playback(path.c_str()))
    return;
  until_the_user_is_wanted([] {
    HL_queue_call([] { EVT_loop_set_return_value(1); }, "user");
    int response = 0;
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  });
  // Ending the playback may report what the file left pending in a box.
  until_the_user_is_wanted([] { MACRO_abort_playback(); });
}

// The message a word names: one of the controller's (its low bits), or the
// word itself as any other id.
unsigned message_id(std::uint32_t word) {
  static const char *const NAMES[] = {HL_CONTROLLER_MOTION_MESSAGE, HL_CONTROLLER_PRESS_MESSAGE,
                                      HL_CONTROLLER_RELEASE_MESSAGE, HL_CONTROLLER_COMMAND_MESSAGE};
  const std::uint32_t pick = word % (std::size(NAMES) + 1);
  return pick < std::size(NAMES) ? RegisterWindowMessageA(NAMES[pick]) : word;
}

void send_messages(const std::uint8_t *data, std::size_t size) {
  WINDOW_handle_t window = WINDOW_SYS_ask_graphics_window(GRAPHICS_WINDOW);
  until_the_user_is_wanted([data, size, window] {
    for (std::size_t at = 0; at + MESSAGE_SIZE <= size; at += MESSAGE_SIZE) {
      const std::uint32_t kind = word_at(data + at);
      const WINDOW_message_s m{window, message_id(kind >> 1), word_at(data + at + 4),
                               static_cast<std::int32_t>(word_at(data + at + 8))};
      // Posted messages wait in the queue (motion behind motion collapses);
      // others go straight to the device.
      if ((kind & 1) != 0)
        PostMessageA(window, m.message, m.wparam, m.lparam);
      else
        INPUT3D_process_event(const_cast<WINDOW_message_s *>(&m));
    }
    HL_deliver_window_messages();
  });
}

void check_view_and_device() {
  double centre[3], matrix[9], scale = 0;
  if (!DSS_VIEW_ask_motion(1, centre, matrix, &scale))
    __builtin_trap();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double dot = 0;
      for (int k = 0; k < 3; ++k)
        dot += matrix[3 * i + k] * matrix[3 * j + k];
      if (!std::isfinite(dot) || std::fabs(dot - (i == j ? 1 : 0)) > 1e-6)
        __builtin_trap();
    }
  if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(centre[0]) || !std::isfinite(centre[1]) ||
      !std::isfinite(centre[2]))
    __builtin_trap();
  const INPUT3D_device_s &d = *INPUT3D__ask_device();
  const bool option_ok = d.view_option == INPUT3D_VIEW_PAN_ZOOM || d.view_option == INPUT3D_VIEW_ROTATE ||
                         d.view_option == INPUT3D_VIEW_ALL;
  if (!option_ok || d.sensitivity < INPUT3D_SENSITIVITY_LEAST || d.sensitivity > INPUT3D_SENSITIVITY_MOST)
    __builtin_trap();
}

// What a session of the device can change beside every module without a
// digest: what a playback changes (its boxes, the windows it hides and
// shows again, the graphics reports and the selection interface and
// preferences it consults), the toolbar's boxes and the applications that
// follow the special mode the options dialog runs in, and the graphics
// event handler that hears of each motion with the selection modules
// started under it.
std::vector<std::string> touched() {
  return {"file boxes",           "listing window",          "main window layout",
          "graphics list reports", "graphics cursor choice",  "selection ui",
          "selection preferences", "toolbar combo boxes",     "custom applications",
          "graphics event handler", "selection module",       "selection highlighting",
          "selection list copies", "selection toolbar modes", "selection mode procedures",
          "macro preferences"};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  kvui::kept_session &session = fuzz::kept_session(touched());
  fuzz::quiet_session();
  const fuzz::put_back_at_end put_back{session};
  HL_set_output([](const std::string &) {});
  std::string error;
  if (MODEL_load_text(MODEL, &error) != 0)
    return 0;
  MT__set_ui_up(true);
  MACRO_initialize();
  SEL_stack_init_module();
  SEL_init_module();
  GIT_init_module();
  HL_open_graphics_window(GRAPHICS_WINDOW);
  HL_plug_controller();
  INPUT3D_init_for_windows();
  void *window = WINDOW_SYS_ask_graphics_window(GRAPHICS_WINDOW);
  INPUT3D_connect_window(nullptr, nullptr, &window, nullptr);
  if ((data[0] & 1) == 0)
    play_lines(data + 1, size - 1);
  else
    send_messages(data + 1, size - 1);
  check_view_and_device();
  fuzz::end_input();
  return 0;
}
