// Host line for the user's visualization settings:
//   visualization <registry value> = <value>   sets one level-of-detail or
//                        frame-rate setting through its setter, as the
//                        user's preferences dialog would, and prints what
//                        the setting holds afterwards
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "headless/headless.h"
#include "host_commands.h"
#include <kvui/dss_frame_rate.h>
#include <kvui/dss_lod.h>

namespace {

// Pairs a registry value name with a setter and a getter that both work in doubles, so one command
// serves int, bool and double settings alike.
struct setting_s {
  const char *name;
  std::function<void(double)> set;
  std::function<double()> ask;
};

// find_setting returns the first exact match, so each name here must be distinct; the bool setters
// treat any nonzero value as on.
const setting_s SETTINGS[] = {
    {"Regenerate Small Objects", [](double v) { DSS_LOD_set_small_objects(static_cast<int>(v)); },
     [] { return double(DSS_LOD_ask_small_objects()); }},
    {"Small Object Size Sensitivity", [](double v) { DSS_LOD_set_small_objects_percent(v); },
     [] { return DSS_LOD_ask_small_objects_percent(); }},
    {"Use Always Render Objects", [](double v) { DSS_LOD_set_always_render_link(v != 0); },
     [] { return double(DSS_LOD_ask_always_render_link()); }},
    {"Representation", [](double v) { DSS_LOD_set_representation(static_cast<int>(v)); },
     [] { return double(DSS_LOD_ask_representation()); }},
    {"Idle Time Regeneration", [](double v) { DSS_LOD_set_auto_regen(v != 0); },
     [] { return double(DSS_LOD_ask_auto_regen()); }},
    {"Volume Limiting Enabled", [](double v) { DSS_LOD_set_volume_limiting_enabled(v != 0); },
     [] { return double(DSS_LOD_ask_volume_limiting_enabled()); }},
    {"Object to Box Volume Ratio", [](double v) { DSS_LOD_set_volume_limit(v); },
     [] { return DSS_LOD_ask_volume_limit(); }},
    {"Fixed Frame Rate", [](double v) { DSS_VIEW_set_target_frame_rate(static_cast<int>(v)); },
     [] { return double(DSS_VIEW_ask_target_frame_rate()); }},
    {"Fixed Frame Reduction Method", [](double v) { DSS_VIEW_set_show_ff_boxes(v == 0); },
     [] { return DSS_VIEW_ask_show_ff_boxes() ? 0.0 : 1.0; }},
    {"Show Frame Rate", [](double v) { DSS_VIEW_set_show_frame_rate(v != 0); },
     [] { return double(DSS_VIEW_ask_show_frame_rate()); }},
    {"Render Priority",
     [](double v) { DSS_VIEW_set_render_priority(static_cast<DSS_render_priority_e>(static_cast<int>(v))); },
     [] { return double(DSS_VIEW_ask_render_priority()); }},
    {"View Frustum Culling", [](double v) { DSS_VIEW_set_frustum_culling(v != 0); },
     [] { return double(DSS_VIEW_ask_frustum_culling()); }},
    {"Use Full Detail Objects", [](double v) { DSS_VIEW_set_full_detail_link(v != 0); },
     [] { return double(DSS_VIEW_ask_full_detail_link()); }},
};

// Bounds the magnitude so the static_cast<int> in the int setters stays in range; a fraction still
// passes and is truncated, so 3.7 sets 3.
constexpr double LARGEST_WHOLE = 2147483647.0;

// Strips spaces only, not tabs; "  a b " gives "a b" (first 2, last 4, length 3), and an all-space
// text gives "".
std::string trimmed(const std::string &text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

const setting_s *find_setting(const std::string &name) {
  for (const setting_s &s : SETTINGS)
    if (name == s.name)
      return &s;
  return nullptr;
}

// %g keeps six significant digits, so 0.1234567 prints as 0.123457.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

bool visualization_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  // For "Show Frame Rate = 1", equals is 16, the name is "Show Frame Rate" and the text is "1";
  // with no '=' the whole line is the name and the text is empty.
  const std::size_t equals = arguments.find('=');
  const std::string name = trimmed(arguments.substr(0, equals));
  const std::string text = equals == std::string::npos ? "" : trimmed(arguments.substr(equals + 1));
  // The name match is exact and case-sensitive.
  const setting_s *setting = find_setting(name);
  if (setting == nullptr) {
    *error = "visualization takes a setting's registry value name, \"=\" and a number";
    return false;
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Requiring end to reach the text's end refuses "1x"; isfinite refuses the inf and nan that
  // from_chars accepts.
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) ||
      std::fabs(value) > LARGEST_WHOLE) {
    *error = "visualization needs a finite number for \"" + name + "\"";
    return false;
  }
  *action = HL_action_s{"visualization " + name + " = " + text, [setting, value] {
                          // Runs when the action runs, not when the line is parsed; the captured
                          // setting points into SETTINGS, which outlives it.
                          setting->set(value);
                          // The printed value is read back through the getter, so a setter that
                          // changes the value shows what was actually stored; for the
                          // frame-reduction method, any nonzero value reads back as 1.
                          HL_print("host: visualization " + std::string(setting->name) + " = " +
                                   number(setting->ask()));
                        }};
  return true;
}

} // namespace

void host_register_visualization_commands() {
  HL_register_script_command("visualization", visualization_command);
}
