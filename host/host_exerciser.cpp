// Host line for the 2-D overlay's test pages:
//   exerciser   runs the pages on graphics window 0 (their messages are
//               answered with `answer OK`) and prints each picture drawn:
//               its lines, regions, arcs and texts
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "host_commands.h"
#include "winlayer/graphics/aw2d.h"
#include "winlayer/window_sys.h"
#include <kvui/aw2d_exerciser.h>

namespace {

void say(const std::string &line) { HL_print("host: " + line); }

// Formats with "%.4g", so at most four significant digits are kept: 3.14159 prints as "3.142", and
// 0.5 prints as "0.5".
std::string number(double v) {
  char out[32];
  std::snprintf(out, sizeof out, "%.4g", v);
  return out;
}

// Only the first two coordinates are printed. Because at() is used, a point with fewer than two
// values throws std::out_of_range instead of reading past the end.
std::string point(const std::vector<double> &p) { return "(" + number(p.at(0)) + ", " + number(p.at(1)) + ")"; }

std::string points(const std::vector<std::vector<double>> &list) {
  std::string out;
  for (const std::vector<double> &p : list)
    out += " " + point(p);
  return out;
}

std::string colour(const AW2D_rgb_t &c) { return "colour " + number(c.red) + " " + number(c.green) + " " + number(c.blue); }

void print_picture(int n, const AW2D_picture_s &p) {
  // substr(7) removes the seven characters "colour " that colour() puts in front, so the
  // background shows only its three numbers.
  say("exerciser: picture " + std::to_string(n) + ", background " + colour(p.background).substr(7));
  for (const AW2D_polyline_s &l : p.lines)
    say("  line type " + std::to_string(l.line_type) + " width " + std::to_string(l.width) + " " + colour(l.colour) +
        ":" + points(l.points));
  for (const AW2D_region_s &r : p.regions)
    say("  region " + colour(r.colour) + ":" + points(r.points));
  for (const AW2D_arc_s &a : p.arcs)
    say("  arc centre " + point({a.centre[0], a.centre[1]}) + " radius " + number(a.radius) + " from " +
        number(a.start) + " to " + number(a.end) + " width " + std::to_string(a.width));
  for (const AW2D_text_s &t : p.texts)
    say("  text \"" + t.text + "\" at " + point({t.position[0], t.position[1]}) + " size " + number(t.width) + " by " +
        number(t.height) + " angle " + number(t.angle));
}

void run() {
  void *window = WINDOW_SYS_ask_graphics_window(0);
  if (window == nullptr) {
    say("exerciser: graphics window 0 is not open");
    return;
  }
  // Reading the count before and after the run means only the pictures drawn by this exerciser run
  // are reported, not ones drawn earlier in the session.
  const int before = AW2D__ask_pictures_drawn(window);
  AW2D__test_exerciser(window);
  const int drawn = AW2D__ask_pictures_drawn(window) - before;
  const std::vector<AW2D_picture_s> recent = AW2D__ask_recent_pictures(window);
  // The recent list can be shorter than the number drawn, so only the newest `shown` pictures are
  // printed.
  const int shown = std::min(drawn, static_cast<int>(recent.size()));
  say("exerciser: " + std::to_string(drawn) + " pictures drawn");
  for (int i = 0; i < shown; ++i)
    print_picture(drawn - shown + i + 1, recent[recent.size() - static_cast<std::size_t>(shown - i)]);
}

// Parsing only checks that no arguments were given. The pictures are drawn later, when the
// action's run() is called.
bool exerciser_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "exerciser takes no arguments";
    return false;
  }
  *action = HL_action_s{"exerciser", run};
  return true;
}

} // namespace

void host_register_exerciser_commands() { HL_register_script_command("exerciser", exerciser_command); }
