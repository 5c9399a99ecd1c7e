// Host lines for area selection: the toolbar's polygon button with a click
// per point and the user's end, and a listing of the temporary display.
//   polygon graphics <x1> <y1> <x2> <y2> ...
//   overlay
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_graphics.h"
#include "host_commands.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/temp_display.h"
#include <kvui/git_polygon.h>
#include <kvui/sel.h>

namespace {

// Marker kind that print_overlay reports as the centre of rotation; markers of any other kind are
// not listed.
constexpr int CENTRE_OF_ROTATION_MARKER = 97;

// Caps a polygon at 256 points, that is 512 numbers.
constexpr int MOST_POLYGON_WORDS = 2 * 256;

void say(const std::string &line) { HL_print("host: " + line); }

// Takes the current selection context's polygon and feeds it one graphics click per x,y pair. It
// reports the number of points the polygon holds and then cancels it. With no selection context,
// nothing is activated and the line only reports that.
void draw_polygon(const std::vector<int> &xy) {
  KVUI_selection_s *client = SEL_ask_current_selection_context();
  GIT_polygon_info_s *polygon = client != nullptr ? GIT_activate_polygon(client, nullptr, nullptr) : nullptr;
  if (polygon == nullptr) {
    say("no polygon: no selection context");
    return;
  }
  // Steps two numbers at a time, so a trailing odd number would be skipped; polygon_command
  // already refuses an odd count.
  for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
    HL_click_graphics_now(0, xy[i], xy[i + 1]);
  // The count is read before the cancel below, while the polygon is still active.
  say("polygon of " + std::to_string(polygon->count) + " points");
  GIT_cancel_polygon(polygon, true);
}

// The first word must be "graphics" and every later word a whole number. For example, "graphics 1
// 2 3 4" gives xy = {1, 2, 3, 4}, two points, while "graphics 1 2 3" is refused for its odd count.
bool polygon_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::istringstream in(arguments);
  std::string where;
  in >> where;
  std::vector<int> xy;
  for (std::string word; in >> word;) {
    int value = 0;
    // The cap is checked before each push, so 512 numbers pass and a 513th is refused with the
    // same message as a non-number.
    if (!host_whole_number(word, &value) || xy.size() >= MOST_POLYGON_WORDS) {
      *error = "polygon needs whole numbers, x and y for each point";
      return false;
    }
    xy.push_back(value);
  }
  // The place word is checked only after all numbers are read, so a bad number is reported first,
  // with the other message.
  if (where != "graphics" || xy.size() % 2 != 0) {
    *error = "polygon graphics needs x and y for each point";
    return false;
  }
  *action = HL_action_s{"polygon " + arguments, [xy] { draw_polygon(xy); }};
  return true;
}

// Prints only the first two coordinates of the point, as "x,y".
std::string point_text(const double *p) {
  std::ostringstream out;
  out << p[0] << "," << p[1];
  return out.str();
}

void print_overlay() {
  const std::vector<DSS_TEMP_polyline_s> lines = DSS_TEMP__ask_polylines();
  say("temporary display (" + std::to_string(lines.size()) + " polylines)");
  for (const DSS_TEMP_polyline_s &l : lines) {
    std::string text = "  label " + std::to_string(l.label) + " group " +
                       std::to_string(DSS_TEMP_ask_group_of_label(l.label)) + ":";
    // Points are taken three doubles at a time, and only the first two of each are printed. With 7
    // doubles, points start at 0 and 3, and the seventh double is ignored; the two conditions
    // allow the same values of i.
    for (std::size_t i = 0; i + 2 < l.points.size() + 0 && i + 3 <= l.points.size(); i += 3)
      text += " " + point_text(&l.points[i]);
    say(text);
  }
  // The centre of rotation, while its marker shows.
  for (const DSS_TEMP_marker_s &m : DSS_TEMP_ask_markers())
    if (m.kind == CENTRE_OF_ROTATION_MARKER) {
      // snprintf truncates the line to 127 characters if the numbers are long.
      char line[128];
      std::snprintf(line, sizeof line, "  centre of rotation in view %d at (%g, %g)", m.view, m.point[0],
                    m.point[1]);
      say(line);
    }
  // Only the first line of each text is printed, with empty quotes when it has none.
  for (const DSS_TEMP_text_s &t : DSS_TEMP__ask_texts())
    say("  label " + std::to_string(t.label) + " text \"" + (t.lines.empty() ? "" : t.lines.front()) + "\" at " +
        point_text(t.point));
}

// "graphics" goes to host_print_overlay_graphics, nothing goes to print_overlay, and any other
// word is refused.
bool overlay_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments == "graphics") {
    *action = HL_action_s{"overlay graphics", host_print_overlay_graphics};
    return true;
  }
  if (!arguments.empty()) {
    *error = "overlay takes nothing or \"graphics\"";
    return false;
  }
  *action = HL_action_s{"overlay", print_overlay};
  return true;
}

} // namespace

void host_register_area_commands() {
  HL_register_script_command("polygon", polygon_command);
  HL_register_script_command("overlay", overlay_command);
}
