// The object popup as an application fills it: "popup-operation <button>
// <class>[,<class>...] [single] [group <0-6>] [spot <0-7>] [default]"
// offers a main-menubar button on the MB3 popup of selected objects of
// those object classes or classes below them (for several objects unless
// "single"), in a sector of the radial pop-up with "spot", as the objects'
// default action with "default"; "popup-choice <entry>" is what the user
// picks from the next pop-up shown.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_commands.h"
#include "host_commands.h"
#include "modeldoc/model/object_classes.h"
#include <kvui/gs.h>
#include <kvui/mb.h>

namespace {

void say(const std::string &line) { HL_print("host: " + line); }

// Accepts only a string that is wholly a decimal int. "3x" and "" fail, while "-1" passes here and
// is left to the callers' range checks.
bool number(const std::string &text, int *out) {
  const char *end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc{} && ptr == end;
}

// Splits on commas and keeps empty pieces between them, so "Line,,Arc" gives an empty name that
// parse rejects. A trailing comma adds no piece.
std::vector<std::string> classes_of(const std::string &text) {
  std::vector<std::string> names;
  std::istringstream in(text);
  for (std::string word; std::getline(in, word, ',');)
    names.push_back(word);
  return names;
}

// Highest radial sector number; spot takes 0 to 7.
constexpr int LAST_SPOT = 7;

// Parsed words of one popup-operation line. By default the button is offered for several objects,
// in operation group 0, in no radial sector and not as the default action.
struct operation_words_s {
  std::string button;
  std::vector<std::string> classes;
  bool single = false;
  bool default_action = false;
  int group = 0;
  int spot = GS_NO_RADIAL_SPOT;
};

// The first word is the button name and the second the class list. The options after them may come
// in any order, and a repeated one keeps its last value. A group or spot word without a valid
// number in range falls through to the error. For example "KV_X Line,Arc single spot 3" gives
// classes Line and Arc, a single object only and sector 3.
bool parse(const std::string &arguments, operation_words_s *out, std::string *error) {
  std::istringstream in(arguments);
  std::vector<std::string> w;
  for (std::string word; in >> word;)
    w.push_back(word);
  if (w.size() < 2 || (out->classes = classes_of(w[1])).empty() ||
      std::any_of(out->classes.begin(), out->classes.end(), [](const std::string &c) { return c.empty(); })) {
    *error = "popup-operation needs a button and object classes (Line,Arc,...)";
    return false;
  }
  out->button = w[0];
  for (std::size_t i = 2; i < w.size(); ++i) {
    if (w[i] == "single") {
      out->single = true;
    } else if (w[i] == "default") {
      out->default_action = true;
    } else if (w[i] == "group" && i + 1 < w.size() && number(w[i + 1], &out->group) && out->group >= 0 &&
               out->group < GS_OPERATION_TYPES) {
      // Skips the number just read.
      ++i;
    } else if (w[i] == "spot" && i + 1 < w.size() && number(w[i + 1], &out->spot) && out->spot >= 0 &&
               out->spot <= LAST_SPOT) {
      ++i;
    } else {
      *error = "popup-operation takes \"single\", \"group <0-6>\", \"spot <0-7>\" and \"default\" after the classes";
      return false;
    }
  }
  return true;
}

// Runs when the script line is executed. It looks up the button and every class first, and stops
// at the first unknown name, so nothing is registered for a partly wrong line.
void register_operation(const operation_words_s &words) {
  const int id = MB_ask_button_id_by_name(words.button.c_str(), nullptr, 0);
  if (id <= 0) {
    say("there is no menubar button " + words.button);
    return;
  }
  std::vector<std::int32_t> classes;
  for (const std::string &name : words.classes) {
    const OM_id_t found = MODEL_ask_class_by_name(name.c_str());
    if (found == OM_NULL_ID) {
      say("there is no object class " + name);
      return;
    }
    classes.push_back(static_cast<std::int32_t>(found));
  }
  // The node is made with room for exactly as many classes as were found, which the copy below
  // fills.
  GS_button_registration_s *registration = GS_new_registration_node(static_cast<int>(classes.size()));
  std::copy(classes.begin(), classes.end(), registration->classes);
  // The registration's multiple flag is the opposite of the script's "single".
  registration->multiple = words.single ? 0 : 1;
  registration->type = words.group;
  registration->radial_spot = words.spot;
  registration->default_action = words.default_action ? 1 : 0;
  // A nonzero code from the popup is printed with the button name and is not treated as a script
  // error.
  if (const int code = GS_register_operation(id, registration, nullptr); code != 0)
    say("the popup refused " + words.button + " (" + std::to_string(code) + ")");
}

// Parsing happens when the line is read, so bad words stop the script. The button and class
// lookups wait for the action.
bool popup_operation_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  operation_words_s words;
  if (!parse(arguments, &words, error))
    return false;
  *action = HL_action_s{"popup-operation " + arguments, [words] { register_operation(words); }};
  return true;
}

// The chosen entry is handed to the headless layer, which uses it for the next pop-up shown, not
// one already open.
bool popup_choice_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments.empty()) {
    *error = "popup-choice needs the entry to choose";
    return false;
  }
  *action = HL_action_s{"popup-choice " + arguments, [arguments] { HL_choose_in_next_popup(arguments); }};
  return true;
}

} // namespace

void host_register_object_popup_commands() {
  HL_register_script_command("popup-operation", popup_operation_command);
  HL_register_script_command("popup-choice", popup_choice_command);
}
