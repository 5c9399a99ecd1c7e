// Host line for point files:
//   point-file list|rows|slope [<tag>]   a command reads a point file (the
//                        user answers its file box and boxes with the next
//                        lines) and prints what it got; with a tag the
//                        file's name goes on that object and is read back
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "basesvc/files/wf.h"
#include "headless/headless.h"
#include "host_commands.h"
#include <kvui/pt_file.h>

namespace {

// Every line printed by this file goes through here, so each one starts with "host: ".
void say(const std::string &line) { HL_print("host: " + line); }

// "%g" keeps six significant digits, so 0.5 prints as "0.5" and 12345678 as "1.23457e+07". Any
// such text fits in the 32-byte buffer.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The values of the array from `from`, `count` at a time in brackets.
std::string groups(const std::vector<WF_value_s> &values, std::size_t from, std::size_t count) {
  std::string text;
  // Only whole groups are printed. Seven values with count 3 give two groups, and the seventh
  // value is left out.
  for (std::size_t i = from; i + count <= values.size(); i += count) {
    text += " (";
    for (std::size_t k = 0; k < count; ++k)
      text += (k > 0 ? ", " : "") + number(values[i + k].value);
    text += ")";
  }
  return text;
}

// Every value in order, integers as written.
std::string listed(const std::vector<WF_value_s> &values) {
  std::string text;
  for (const WF_value_s &v : values)
    text += " " + (v.is_integer ? std::to_string(static_cast<int>(v.value)) : number(v.value));
  return text;
}

void read_points(const std::string &reader, std::uint32_t tag) {
  // One scratch array serves whichever reader runs. It is deleted after its values are printed,
  // before the tag step.
  const int array = WF_create_array("host points");
  int answer = 0;
  if (reader == "list") {
    int count = 0;
    answer = PT_FILE_get_pts(false, array, true, &count);
    say("point-file list answered " + std::to_string(answer) + ": " + std::to_string(count) + " points" +
        groups(WF_ask_values(array), 0, 3));
  } else if (reader == "rows") {
    const int closed[1] = {0};
    int rows = 0, fewest = 0, most = 0;
    answer = PT_FILE_get_pt_row(closed, array, &rows, &fewest, &most);
    say("point-file rows answered " + std::to_string(answer) + ": " + std::to_string(rows) + " rows of " +
        std::to_string(fewest) + " to " + std::to_string(most) + " points:" + listed(WF_ask_values(array)));
  } else {
    int points = 0, extra = 0;
    answer = PT_FILE_get_pt_slp_rad(array, &points, &extra);
    say("point-file slope answered " + std::to_string(answer) + ": " + std::to_string(points) + " points, " +
        std::to_string(extra) + " with slope or radius:" + listed(WF_ask_values(array)));
  }
  WF_delete_array(array);
  // Tag 0 only means that no tag was typed, because point_file_command rejects an explicit 0.
  if (tag == 0)
    return;
  PT_FILE_add_fname_obj_attr(tag);
  // The returned name is released with std::free below. A null name prints "none", and only the
  // last path part is shown, so "/pts/a.dat" prints "a.dat".
  char *name = PT_FILE_ask_fname_obj_attr(tag);
  say("POINT_FILE of " + std::to_string(tag) + ": " +
      (name != nullptr ? std::filesystem::path(name).filename().string() : std::string("none")));
  std::free(name);
}

bool point_file_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  // The text splits at the first blank. "rows 42" gives reader "rows" and rest "42", and "rows"
  // alone gives an empty rest.
  const std::size_t space = arguments.find(' ');
  const std::string reader = arguments.substr(0, space);
  const std::string rest = space == std::string::npos ? "" : arguments.substr(space + 1);
  unsigned long tag = 0;
  char *end = nullptr;
  if (!rest.empty())
    tag = std::strtoul(rest.c_str(), &end, 10);
  if ((reader != "list" && reader != "rows" && reader != "slope") ||
      (!rest.empty() && (*end != '\0' || tag == 0 || tag > UINT32_MAX))) {
    *error = "point-file takes list, rows or slope and an optional object tag";
    return false;
  }
  const auto object = static_cast<std::uint32_t>(tag);
  *action = HL_action_s{"point-file " + arguments, [reader, object] { read_points(reader, object); }};
  return true;
}

} // namespace

void host_register_point_file_commands() { HL_register_script_command("point-file", point_file_command); }
