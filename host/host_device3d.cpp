// A six-axis motion controller at the session, driven by script lines:
//   device3d                          (the script's first line) the
//                                     controller is plugged in at start-up,
//                                     so the graphics window connects to it
//   device3d motion <tx> <ty> <tz> <rx> <ry> <rz> [<count>]
//                                     the device reports this motion (raw
//                                     counts: X and Y -1024..1023, Z
//                                     -512..511) <count> times
//   device3d button <n> press|release|click
//   device3d bind <n> <menu button name>
//                                     the device maker's library runs the
//                                     menu button when device button <n> is
//                                     pressed (it refuses a name the
//                                     application's menus lack)
//   device3d unplug                   the controller's window goes
//   device3d show                     what the controller was told, how many
//                                     menu exports the maker's library had, and the
//                                     work view's orientation, centre (the
//                                     model point in its middle) and scale
// The maker's library is the one KVII_3DCONNEXION_LIBRARY names in
// KVUI_COMPANION_DIR; the session loads it when the window connects.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <dlfcn.h>

#include <kvui/input3d.h>

#include "basesvc/session/ldr.h"
#include "basesvc/session/sys.h"
#include "headless/headless.h"
#include "headless/headless_controller.h"
#include "host_commands.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_placement.h"
#include "winlayer/window_sys.h"

namespace {

constexpr int GRAPHICS_WINDOW = 0;
constexpr const char *BIND_ENTRY = "device_actions_bind";
constexpr const char *COUNTS_ENTRY = "device_actions_counts";

void say(const std::string &line) { HL_print("host: " + line); }

std::vector<std::string> words_of(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

std::string number_text(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", value == 0 ? 0.0 : value);
  return buffer;
}

void post_motion(const std::vector<int> &values, int count) {
  std::string why;
  if (!HL_controller_post_motion(values.data(), count, &why))
    say("device motion not posted: " + why);
}

void post_button(int button, const std::string &how) {
  std::string why;
  const bool posted = how == "click" ? HL_controller_post_button(button, true, &why) &&
                                           HL_controller_post_button(button, false, &why)
                                     : HL_controller_post_button(button, how == "press", &why);
  if (!posted)
    say("device button not posted: " + why);
}

// The maker's library as the session loaded it; null when it did not.
void *loaded_library() {
  const char *name = std::getenv(INPUT3D_ACTION_LIBRARY_VARIABLE);
  const char *dir = std::getenv(LDR_COMPANION_DIR_VARIABLE);
  if (name == nullptr || dir == nullptr)
    return nullptr;
  const std::string path = std::string(dir) + "/" + name + ".so";
  return dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
}

void bind(int button, const std::string &menu_button) {
  void *library = loaded_library();
  using bind_fn = int (*)(int, const char *);
  auto fn = library != nullptr ? reinterpret_cast<bind_fn>(dlsym(library, BIND_ENTRY)) : nullptr;
  if (fn == nullptr) {
    say("device button " + std::to_string(button) + " not bound: no device maker's library is loaded");
  } else if (fn(button, menu_button.c_str()) != 0) {
    say("device button " + std::to_string(button) + " not bound: the menus have no button " + menu_button);
  } else {
    say("device button " + std::to_string(button) + " runs " + menu_button);
  }
  if (library != nullptr)
    dlclose(library);
}

void show() {
  HL_controller_told_s told;
  if (!HL_controller_told(&told)) {
    say("no motion controller is plugged in");
  } else {
    const int device = WINDOW_SYS_ask_graphics_device(told.window);
    say(std::string("motion controller reports to ") +
        (told.window == nullptr ? "no window"
         : device >= 0          ? "graphics window " + std::to_string(device)
                                : "another window"));
    say("motion controller sensitivity " +
        (told.sensitivity_told ? number_text(told.sensitivity) : std::string("not told")) +
        ", settings " +
        (told.first_setting_told ? std::to_string(told.first_setting) : std::string("-")) + " " +
        (told.second_setting_told ? std::to_string(told.second_setting) : std::string("-")));
  }
  if (void *library = loaded_library()) {
    using counts_fn = void (*)(int *, int *, int *);
    if (auto counts = reinterpret_cast<counts_fn>(dlsym(library, COUNTS_ENTRY))) {
      int exports = 0, whole = 0, terminated = 0;
      counts(&exports, &whole, &terminated);
      say("device maker's library: " + std::to_string(exports) + " menu exports, " +
          std::to_string(whole) + " with the whole tree");
    }
    dlclose(library);
  }
  double centre[3] = {}, m[9] = {}, scale = 0;
  if (!DSS_VIEW_ask_motion(DSS_VIEW_ask_work_vseq(), centre, m, &scale)) {
    say("no work view");
    return;
  }
  std::string line = "work view orientation";
  for (int i = 0; i < 9; ++i)
    line += (i % 3 == 0 && i > 0 ? " /" : "") + std::string(" ") + number_text(m[i]);
  line += ", centre " + number_text(centre[0]) + " " + number_text(centre[1]) + " " + number_text(centre[2]);
  line += ", scale " + number_text(scale);
  say(line);
}

bool device3d_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::vector<std::string> words = words_of(arguments);
  if (words.empty()) {
    if (HL_script_actions_before_line() != 0) {
      *error = "device3d alone plugs the controller in at start-up: it must be the script's first line";
      return false;
    }
    HL_request_controller_at_start();
    *action = HL_action_s{"device3d", [] { say("motion controller plugged in"); }};
    return true;
  }
  const std::string &verb = words[0];
  if (verb == "motion") {
    std::vector<int> values(6);
    int count = 1;
    bool good = words.size() == 7 || words.size() == 8;
    for (std::size_t i = 0; good && i < 6; ++i)
      good = host_whole_number(words[i + 1], &values[i]);
    if (good && words.size() == 8)
      good = host_whole_number(words[7], &count) && count >= 1 && count <= HL_CONTROLLER_MOST_REPEATS;
    for (std::size_t i = 0; good && i < 6; ++i) {
      const int limit = i % 3 == 2 ? HL_CONTROLLER_Z_LIMIT : HL_CONTROLLER_XY_LIMIT;
      good = values[i] >= -limit - 1 && values[i] <= limit;
    }
    if (!good) {
      *error = "device3d motion takes six counts (X and Y -1024..1023, Z -512..511) and a count 1.." +
               std::to_string(HL_CONTROLLER_MOST_REPEATS);
      return false;
    }
    *action = HL_action_s{"device3d " + arguments, [values, count] { post_motion(values, count); }};
    return true;
  }
  if (verb == "button") {
    int button = 0;
    if (words.size() != 3 || !host_whole_number(words[1], &button) || button < 1 ||
        (words[2] != "press" && words[2] != "release" && words[2] != "click")) {
      *error = "device3d button takes a button number from 1 and press, release or click";
      return false;
    }
    const std::string how = words[2];
    *action = HL_action_s{"device3d " + arguments, [button, how] { post_button(button, how); }};
    return true;
  }
  if (verb == "bind") {
    int button = 0;
    if (words.size() != 3 || !host_whole_number(words[1], &button) || button < 1) {
      *error = "device3d bind takes a button number from 1 and a menu button name";
      return false;
    }
    const std::string name = words[2];
    *action = HL_action_s{"device3d " + arguments, [button, name] { bind(button, name); }};
    return true;
  }
  if ((verb == "unplug" || verb == "show") && words.size() == 1) {
    if (verb == "unplug")
      *action = HL_action_s{"device3d unplug", [] {
                              say(HL_unplug_controller() ? "motion controller unplugged"
                                                         : "no motion controller is plugged in");
                            }};
    else
      *action = HL_action_s{"device3d show", show};
    return true;
  }
  *error = "device3d takes motion, button, bind, unplug or show (alone: the first line plugs the controller in)";
  return false;
}

} // namespace

void host_register_device3d_commands() { HL_register_script_command("device3d", device3d_command); }

void host_start_input_devices() {
  // A script asks once, for the session it starts.
  HL_plug_requested_controller();
  INPUT3D_init_for_windows();
  void *window = WINDOW_SYS_ask_graphics_window(GRAPHICS_WINDOW);
  INPUT3D_connect_window(nullptr, nullptr, &window, nullptr);
  // The maker's library hears of the session's end.
  SYS_register_termination_fn(INPUT3D_terminate);
}
