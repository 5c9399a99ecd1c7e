// "intersections <seed> <x> <y> <z> <member>...": where the chain of the
// members, picked on the seed at the point, stops at intersections, as
// the earlier release's section completion finds it: the start and end
// connectors and their crossing points ("none" for an open side). A
// member written "~<tag>" runs reversed.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "host_commands.h"
#include "host_release.h"
#include <kvui/kvui_export.h>
#if KVUI_EARLIER_API()
#include <kvui/sel_intent_earlier.h>
#endif

namespace {

// The chaining tolerance a section takes by default.
[[maybe_unused]] constexpr double HOST_INTERSECTION_TOLERANCE = 0.01;

// members and reversed run side by side: entry i of reversed is 1 when members[i] was written
// "~<tag>", else 0. report hands both data pointers to the call with members' size as the one
// count, so the two vectors must always grow together.
struct intersection_request_s {
  unsigned seed = 0;
  double pick[3] = {0, 0, 0};
  std::vector<unsigned> members;
  std::vector<std::uint8_t> reversed;
};

void say(const std::string &line) { HL_print("host: " + line); }

#if KVUI_EARLIER_API()
std::string connector_text(tag_t connector, const double point[3]) {
  if (connector == NULL_TAG)
    return "none";
  char text[128];
  std::snprintf(text, sizeof text, "%u at %g,%g,%g", connector, point[0], point[1], point[2]);
  return text;
}
#endif

// Copies the unsigned member tags into tag_t and asks for the intersections at the default
// tolerance. Only the start and end connectors are printed; start_again and end_again are passed
// but never reported. Any nonzero result is printed as an error number and nothing else.
void report(const intersection_request_s &request) {
#if KVUI_EARLIER_API()
  std::vector<tag_t> members(request.members.begin(), request.members.end());
  tag_t start = NULL_TAG, end = NULL_TAG, start_again = NULL_TAG, end_again = NULL_TAG;
  double start_point[3], end_point[3];
  const int result = UI_SC_discover_intersections(
      static_cast<int>(members.size()), members.data(), request.reversed.data(), request.seed, request.pick,
      HOST_INTERSECTION_TOLERANCE, nullptr, nullptr, &start, &end, &start_again, &end_again, start_point, end_point);
  if (result != 0) {
    say("intersections: error " + std::to_string(result));
    return;
  }
  say("intersections: start " + connector_text(start, start_point) + ", end " + connector_text(end, end_point));
#else
  (void)request;
  say("intersections: not in the current release");
#endif
}

bool intersections_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::istringstream words(arguments);
  intersection_request_s request;
  // A zero seed refuses the line, and so does any coordinate that is not finite.
  if (!(words >> request.seed >> request.pick[0] >> request.pick[1] >> request.pick[2]) || request.seed == 0 ||
      !std::isfinite(request.pick[0]) || !std::isfinite(request.pick[1]) || !std::isfinite(request.pick[2])) {
    *error = "intersections needs a seed tag, a pick point x y z and the chain's members";
    return false;
  }
  for (std::string word; words >> word;) {
    // Reading with >> never yields an empty word, so front() always has a character.
    const bool backwards = word.front() == '~';
    unsigned long tag = 0;
    std::size_t used = 0;
    try {
      // stoul throws on a word with no digits or on overflow; the catch sets used to 0 so that the
      // check below refuses the word.
      tag = std::stoul(word.substr(backwards ? 1 : 0), &used);
    } catch (const std::exception &) {
      used = 0;
    }
    // Every character after the optional "~" must be digits. "~12" is read as 12 reversed (used 2
    // equals 3 - 1), while "12x" stops at used 2 against a size of 3 and is refused. The upper
    // bound keeps the tag within 32 bits before the cast.
    if (used == 0 || used != word.size() - (backwards ? 1 : 0) || tag == 0 || tag > 0xffffffffUL) {
      *error = "intersections: \"" + word + "\" is no member tag";
      return false;
    }
    request.members.push_back(static_cast<unsigned>(tag));
    request.reversed.push_back(backwards ? 1 : 0);
  }
  if (request.members.empty()) {
    *error = "intersections needs the chain's members";
    return false;
  }
  *action = HL_action_s{"intersections", [request] { report(request); }};
  return true;
}

} // namespace

void host_register_earlier_intent_commands() { HL_register_script_command("intersections", intersections_command); }
