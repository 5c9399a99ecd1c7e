// Host lines for the macro's extension lines and custom dialogs:
//   resize graphics <w> <h>   the user resizes the graphics window to w x h
//                             pixels (a recording writes WINDOW RESIZE)
//   counter add <n>           the host's counter, a component registered as
//                             custom dialog 20 "HostCounter", adds n and
//                             prints its total; its CUSTOM lines play back
//                             into it
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_graphics.h"
#include "host_commands.h"
#include <kvui/macro_custom.h>
#include <kvui/macro_view.h>

namespace {

constexpr std::int16_t COUNTER_IDENTITY = 20;
constexpr const char *COUNTER_NAME = "HostCounter";
constexpr int COUNTER_VERSION = 1;
constexpr const char *ADD = "add";
constexpr int GRAPHICS_WINDOW = 0;
constexpr long MAX_PIXELS = 16000;

long long g_total = 0;

void say(const std::string &line) { HL_print("host: " + line); }

std::vector<std::string> words(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;)
    out.push_back(word);
  return out;
}

// A whole number written alone, within the limits.
bool whole_number(const std::string &text, long low, long high, long *value) {
  char *end = nullptr;
  errno = 0;
  const long read = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || end == text.c_str() || *end != '\0' || errno != 0 || read < low || read > high)
    return false;
  *value = read;
  return true;
}

void add_to_counter(long amount) {
  g_total += amount;
  say("counter total " + std::to_string(g_total));
}

// A played "add <n>" line; another line is the component's playback error.
bool counter_line(std::int16_t identity, void *, MACRO_custom_line_t *line) {
  const std::vector<std::string> w = words(line->line != nullptr ? line->line : "");
  long amount = 0;
  if (w.size() != 2 || w[0] != ADD || !whole_number(w[1], INT_MIN, INT_MAX, &amount)) {
    MACRO_display_custom_error(identity, "The counter cannot read its line", nullptr, "add <n>",
                               line->line != nullptr ? line->line : "");
    return false;
  }
  add_to_counter(amount);
  return true;
}

bool counter_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::vector<std::string> w = words(arguments);
  long amount = 0;
  if (w.size() != 2 || w[0] != ADD || !whole_number(w[1], INT_MIN, INT_MAX, &amount)) {
    *error = "counter add takes a whole number";
    return false;
  }
  *action = HL_action_s{"counter " + arguments, [amount] {
                          MACRO_write_custom_line(COUNTER_IDENTITY,
                                                  (std::string(ADD) + " " + std::to_string(amount)).c_str(),
                                                  COUNTER_NAME);
                          add_to_counter(amount);
                        }};
  return true;
}

bool resize_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::vector<std::string> w = words(arguments);
  long width = 0, height = 0;
  if (w.size() != 3 || w[0] != "graphics" || !whole_number(w[1], 1, MAX_PIXELS, &width) ||
      !whole_number(w[2], 1, MAX_PIXELS, &height)) {
    *error = "resize graphics takes a width and a height in pixels (1 to 16000)";
    return false;
  }
  *action = HL_action_s{"resize " + arguments, [width, height] {
                          // The windowing layer tells the display, which tells the
                          // macro engine (a recording writes the resize).
                          bool resized = false;
                          host_on_graphics_window([&] {
                            resized = HL_resize_graphics_window(GRAPHICS_WINDOW, static_cast<int>(width),
                                                                static_cast<int>(height));
                          });
                          if (!resized) {
                            say("the graphics window is not open");
                            return;
                          }
                          say("the graphics window is " + std::to_string(width) + " x " +
                              std::to_string(height));
                        }};
  return true;
}

} // namespace

void host_register_macro_extension_commands() {
  HL_register_script_command("counter", counter_command);
  HL_register_script_command("resize", resize_command);
}

void host_start_counter() {
  g_total = 0;
  MACRO_custom_data_t counter{};
  MACRO_init_custom_data(counter_line, COUNTER_NAME, COUNTER_IDENTITY, COUNTER_VERSION, &counter);
  MACRO_register_custom_dialog(&counter);
}
