// "radial graphics <x> <y> <0-7|label|centre>": the user holds MB3 at
// (x, y) past the radial pop-up's hold time, moves into the sector named by
// its number or by the label shown in it (or stays in the centre) and
// releases there.
#include <charconv>
#include <sstream>
#include <string>

#include "headless/headless.h"
#include "headless/headless_graphics.h"
#include "headless/headless_popups.h"
#include "headless/headless_queue.h"
#include "host_commands.h"

namespace {

constexpr int GRAPHICS_DEVICE = 0;
constexpr unsigned HOLD_MS = 350;      // past the 300 ms the library waits
constexpr int INTO_SECTOR = 60;        // pixels from the centre
constexpr int LARGEST_POSITION = 100000;
constexpr int LAST_SECTOR = 7;
constexpr int CENTRE = HL_RADIAL_NONE;
constexpr const char *CENTRE_WORD = "centre";

bool number(const std::string &text, int *out) {
  const char *end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc{} && ptr == end;
}

// The sector the words name on the radial pop-up shown now, or CENTRE; -1
// when no sector shows that label.
int sector_named(const std::string &target, const HL_radial_state_s &radial) {
  if (target == CENTRE_WORD)
    return CENTRE;
  if (int sector = 0; number(target, &sector))
    return sector;
  for (int sector = 0; sector <= LAST_SECTOR; ++sector)
    if (radial.labels[sector] == target)
      return sector;
  return -1;
}

// Once the hold time has passed: to the sector, and release there. A label
// no sector shows releases in the centre, which chooses nothing.
void move_and_release(int x, int y, const std::string &target) {
  const HL_radial_state_s radial = HL_ask_radial_popup();
  int sector = sector_named(target, radial);
  if (sector < 0) {
    HL_print("host: no sector of the radial pop-up shows \"" + target + "\"");
    sector = CENTRE;
  }
  int to_x = x, to_y = y;
  if (sector != CENTRE)
    HL_radial_point(x, y, sector, INTO_SECTOR, &to_x, &to_y);
  HL_queue_first([=] {
    HL_queue_move_graphics(GRAPHICS_DEVICE, to_x, to_y);
    HL_queue_release_graphics(GRAPHICS_DEVICE, to_x, to_y, HL_MB3);
  });
}

bool radial_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::istringstream in(arguments);
  std::string word, x_text, y_text;
  int x = 0, y = 0;
  if (!(in >> word) || word != "graphics" || !(in >> x_text >> y_text) || !number(x_text, &x) ||
      !number(y_text, &y) || x < 0 || y < 0 || x > LARGEST_POSITION || y > LARGEST_POSITION) {
    *error = "radial needs \"graphics\", a position and a sector (0-7, a label or centre)";
    return false;
  }
  std::string target;
  std::getline(in >> std::ws, target);
  while (!target.empty() && (target.back() == ' ' || target.back() == '\t'))
    target.pop_back();
  if (int sector = 0; target.empty() || (number(target, &sector) && (sector < 0 || sector > LAST_SECTOR))) {
    *error = "radial needs a sector: 0 to 7, a label or centre";
    return false;
  }
  *action = HL_action_s{"radial " + arguments, [x, y, target] {
                          HL_queue_first([=] {
                            HL_queue_press_graphics(GRAPHICS_DEVICE, x, y, HL_MB3);
                            HL_queue_wait(HOLD_MS);
                            HL_queue_call([=] { move_and_release(x, y, target); }, "radial graphics");
                          });
                        }};
  return true;
}

} // namespace

void host_register_radial_popup_commands() { HL_register_script_command("radial", radial_command); }
