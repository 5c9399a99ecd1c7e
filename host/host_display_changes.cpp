// The host's changes to what the graphics window shows, as the user makes
// them with the application's commands: "move <tag> <dx> <dy>" moves an
// object in every view (beside the pointer's "move graphics <x> <y>" and
// "move dialog <x> <y>", which drags the dialog on top to a screen
// position), "delete <tag>" deletes it, and "rotate <view>"
// turns a view by 90 degrees about its centre; "window-option <bit>
// [on|off]" shows or sets a graphics-window option. The display keeps the pick
// maps in step (a turned view's map is built again at the next pick).
#include <charconv>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_dynamics.h"
#include "headless/headless_graphics.h"
#include "host_commands.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/model/model.h"
#include <kvui/ds9.h>

namespace {

void say(const std::string &line) { HL_print("host: " + line); }

std::vector<std::string> words_of(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

template <typename T> bool number(const std::string &text, T *out) {
  const char *end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc{} && ptr == end;
}

// The pointer's own "move graphics <x> <y>" shares the word: it stays the
// pointer's.
constexpr int LARGEST_POSITION = 1000000;

// "move graphics <x> <y> [shift] [ctrl] [alt]": key words name the keys the
// hand holds with its buttons from now on.
bool pointer_move(const std::vector<std::string> &w, HL_action_s *action, std::string *error) {
  int x = 0, y = 0;
  if (w.size() < 3 || !number(w[1], &x) || !number(w[2], &y) || std::abs(x) > LARGEST_POSITION ||
      std::abs(y) > LARGEST_POSITION) {
    *error = "move graphics needs two positions";
    return false;
  }
  int keys = 0;
  std::string text = "move graphics " + w[1] + " " + w[2];
  for (std::size_t i = 3; i < w.size(); ++i) {
    const int key = w[i] == "shift" ? HL_SHIFT : w[i] == "ctrl" ? HL_CTRL : w[i] == "alt" ? HL_ALT : 0;
    if (key == 0) {
      *error = "move graphics takes the keys shift, ctrl and alt, not \"" + w[i] + "\"";
      return false;
    }
    keys |= key;
    text += " " + w[i];
  }
  *action = HL_action_s{text, [x, y, keys] { HL_move_graphics_now_with_keys(0, x, y, keys); }};
  return true;
}

// "move dialog <x> <y>": the dialog on top is dragged to a screen position.
bool dialog_move(const std::vector<std::string> &w, HL_action_s *action, std::string *error) {
  int x = 0, y = 0;
  if (w.size() != 3 || !host_whole_number(w[1], &x) || !host_whole_number(w[2], &y)) {
    *error = "move dialog needs a screen position <x> <y>";
    return false;
  }
  *action = HL_action_s{"move dialog " + w[1] + " " + w[2], [x, y] {
                          if (HL_move_dialog(HL_dialog_on_top(), x, y))
                            say("the dialog on top is moved to " + std::to_string(x) + ", " + std::to_string(y));
                          else
                            say("no dialog on the screen to move");
                        }};
  return true;
}

bool move_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::vector<std::string> w = words_of(arguments);
  if (!w.empty() && w[0] == "graphics")
    return pointer_move(w, action, error);
  if (!w.empty() && w[0] == "dialog")
    return dialog_move(w, action, error);
  MODEL_tag_t tag = 0;
  double dx = 0, dy = 0;
  if (w.size() != 3 || !number(w[0], &tag) || !number(w[1], &dx) || !number(w[2], &dy)) {
    *error = "move needs a tag and two distances";
    return false;
  }
  *action = HL_action_s{"move " + arguments, [tag, dx, dy, arguments] {
                          if (DSS_move_object(tag, dx, dy))
                            say("moved " + arguments);
                          else
                            say("no object " + std::to_string(tag) + " to move");
                        }};
  return true;
}

bool delete_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  MODEL_tag_t tag = 0;
  if (!number(arguments, &tag)) {
    *error = "delete needs a tag";
    return false;
  }
  *action = HL_action_s{"delete " + arguments, [tag] {
                          DSS_HILT_highlight(tag, false);
                          if (MODEL_delete_object(tag))
                            say("deleted " + std::to_string(tag));
                          else
                            say("no object " + std::to_string(tag) + " to delete");
                        }};
  return true;
}

bool rotate_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  int view = 0;
  if (!number(arguments, &view)) {
    *error = "rotate needs a view";
    return false;
  }
  *action = HL_action_s{"rotate " + arguments, [view] {
                          if (DSS_VIEW_rotate(view))
                            say("view " + std::to_string(view) + " turned by 90 degrees");
                          else
                            say("no view " + std::to_string(view) + " to turn");
                        }};
  return true;
}

constexpr int GRAPHICS_WINDOW = 0;
constexpr int LAST_WINDOW_OPTION = 1024;

bool window_option_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::vector<std::string> w = words_of(arguments);
  int bit = 0;
  // One bit of the eleven: a power of two from 1 to 1024.
  if (w.empty() || w.size() > 2 || !number(w[0], &bit) || bit < 1 || bit > LAST_WINDOW_OPTION ||
      (bit & (bit - 1)) != 0 || (w.size() == 2 && w[1] != "on" && w[1] != "off")) {
    *error = "window-option needs an option bit (1, 2, 4 ... 1024) and on or off";
    return false;
  }
  const int set = w.size() == 2 ? (w[1] == "on" ? 1 : 0) : -1;
  *action = HL_action_s{"window-option " + arguments, [bit, set] {
                          if (set >= 0)
                            ds9_set_boolean_window_option(GRAPHICS_WINDOW, bit, set);
                          int supported = 0, on = 0;
                          ds9_ask_boolean_window_option(GRAPHICS_WINDOW, bit, &supported, &on);
                          say("window option " + std::to_string(bit) + ": " +
                              (supported == 0 ? "not supported" : (on != 0 ? "on" : "off")));
                        }};
  return true;
}

} // namespace

void host_register_display_commands() {
  HL_register_script_command("window-option", window_option_command);
  HL_register_script_command("move", move_command);
  HL_register_script_command("delete", delete_command);
  HL_register_script_command("rotate", rotate_command);
}
