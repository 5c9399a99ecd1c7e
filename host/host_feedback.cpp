// What the graphics window draws over its picture, and the sample gesture
// command's rubber band and tracking:
//   overlay graphics          the overlay's lines since its last deletion
//                             (pixels) and whether crosshairs are drawn
//   crosshairs on|off         the full-window crosshairs, as the selection
//                             preferences switch them
//   guide graphics <type> <x> <y> [<x2> <y2>]
//                             guide lines of that type from the anchors
//                             (pixels) to the cursor
//   track [wait <factor>] [sticky]
//                             a tracking callback printing each position
//                             it is offered
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "host_commands.h"
#include "rendersvc/dss_windows.h"
#include "winlayer/graphics/ogp.h"
#include <kvui/git_context.h>
#include <kvui/sel.h>

namespace {

constexpr int GRAPHICS_WINDOW = 0;
constexpr const char *NO_COMMAND = "no gesture command is running";

void say(const std::string &line) { HL_print("host: " + line); }

std::string number_text(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::vector<std::string> words_of(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;)
    words.push_back(w);
  return words;
}

// A decimal number, finite, the whole word.
bool real_number(const std::string &word, double *out) {
  if (word.empty() || word.find_first_not_of("0123456789.-") != std::string::npos)
    return false;
  char *end = nullptr;
  const double v = std::strtod(word.c_str(), &end);
  if (end != word.c_str() + word.size() || !std::isfinite(v))
    return false;
  *out = v;
  return true;
}

bool crosshairs_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments != "on" && arguments != "off") {
    *error = "crosshairs takes \"on\" or \"off\"";
    return false;
  }
  const bool on = arguments == "on";
  *action = HL_action_s{"crosshairs " + arguments, [on] { GIT_set_crosshairs(on); }};
  return true;
}

struct guide_s {
  int type = GIT_RUB_TYPE_NONE;
  double anchors[2][3] = {};
};

void set_guide(const guide_s &g) {
  KVUI_selection_s *c = host_gesture_context();
  if (c == nullptr) {
    say(NO_COMMAND);
    return;
  }
  double screen[2][3];
  for (int i = 0; i < 2; ++i)
    DSS_DVC_map_device_point(GRAPHICS_WINDOW, DSS_DVC_DEVICE_TO_VDC, g.anchors[i], screen[i]);
  GIT_set_rub_type(c, g.type, 0, screen[0], screen[1]);
  // The command takes drags too: its guide lines follow the pointer always.
  GIT_do_rub_always(c, true);
  say("guide lines of type " + std::to_string(g.type));
}

bool guide_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::vector<std::string> w = words_of(arguments);
  guide_s g;
  bool ok = (w.size() == 4 || w.size() == 6) && w[0] == "graphics" &&
            host_whole_number(w[1], &g.type);
  for (std::size_t i = 2; ok && i < w.size(); ++i)
    ok = real_number(w[i], &g.anchors[(i - 2) / 2][(i - 2) % 2]);
  if (!ok) {
    *error = "guide takes \"graphics <type> <x> <y> [<x2> <y2>]\"";
    return false;
  }
  *action = HL_action_s{"guide " + arguments, [g] { set_guide(g); }};
  return true;
}

bool print_tracking(double position[3], void *) {
  say("tracking at " + number_text(position[0]) + "," + number_text(position[1]));
  return true;
}

struct track_s {
  bool wait = false;
  double factor = 1;
  bool sticky = false;
};

void start_tracking(const track_s &t) {
  KVUI_selection_s *c = host_gesture_context();
  if (c == nullptr) {
    say(NO_COMMAND);
    return;
  }
  if (!GIT_TCB_register_callback(c, print_tracking, nullptr)) {
    say("tracking is already on");
    return;
  }
  // Tracking samples for the current selection context: the command's
  // context becomes it, as a command's own loop would make it.
  if (SEL_ask_current_selection_context() != c)
    SEL_set_override_selection(c);
  if (SEL_ask_current_selection_context() != c)
    say("the gesture command's selection is not the current one");
  if (t.wait)
    GIT_TCB_set_wait_factor(c, t.factor);
  GIT_TCB_set_state(c, true);
  if (t.sticky)
    GIT_TCB_set_sticky_state(c, true);
  say("tracking every " + std::to_string(c->tcb_interval) + " ms" +
      (c->tcb_sticky ? ", sticky" : ""));
}

bool track_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::vector<std::string> w = words_of(arguments);
  track_s t;
  std::size_t i = 0;
  bool ok = true;
  if (i < w.size() && w[i] == "wait") {
    t.wait = true;
    ok = i + 1 < w.size() && real_number(w[i + 1], &t.factor);
    i += 2;
  }
  if (ok && i < w.size() && w[i] == "sticky") {
    t.sticky = true;
    ++i;
  }
  if (!ok || i != w.size()) {
    *error = "track takes \"[wait <factor>] [sticky]\"";
    return false;
  }
  *action = HL_action_s{arguments.empty() ? "track" : "track " + arguments,
                        [t] { start_tracking(t); }};
  return true;
}

} // namespace

void host_print_overlay_graphics() {
  const std::vector<OGP_line_s> lines = OGP_ask_lines(GRAPHICS_WINDOW);
  say("overlay (" + std::to_string(lines.size()) + " lines)");
  for (const OGP_line_s &l : lines)
    say("  " + number_text(l.from[0]) + "," + number_text(l.from[1]) + " to " +
        number_text(l.to[0]) + "," + number_text(l.to[1]));
  say(OGP_ask_csr_ext_of(GRAPHICS_WINDOW) ? "crosshairs drawn" : "no crosshairs");
}

void host_register_feedback_commands() {
  HL_register_script_command("crosshairs", crosshairs_command);
  HL_register_script_command("guide", guide_command);
  HL_register_script_command("track", track_command);
}
