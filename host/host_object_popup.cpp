// The object popup as an application fills it: "popup-operation <button>
// <type>[,<type>...] [single] [group <0-6>]" offers a main-menubar button on
// the MB3 popup of selected objects of those entity types (for several
// objects unless "single"); "popup-choice <entry>" is what the user picks
// from the next pop-up shown.
#include <charconv>
#include <sstream>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_commands.h"
#include "host_commands.h"
#include <kvui/git.h>
#include <kvui/mb.h>

namespace {

void say(const std::string &line) { HL_print("host: " + line); }

constexpr int LARGEST_TYPE = 1000000;

bool number(const std::string &text, int *out) {
  const char *end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc{} && ptr == end;
}

bool types_of(const std::string &text, std::vector<int> *types) {
  std::istringstream in(text);
  for (std::string word; std::getline(in, word, ',');) {
    int type = 0;
    if (!number(word, &type) || type < 1 || type > LARGEST_TYPE)
      return false;
    types->push_back(type);
  }
  return !types->empty();
}

struct operation_words_s {
  std::string button;
  std::vector<int> types;
  bool single = false;
  int group = 0;
};

bool parse(const std::string &arguments, operation_words_s *out, std::string *error) {
  std::istringstream in(arguments);
  std::vector<std::string> w;
  for (std::string word; in >> word;)
    w.push_back(word);
  if (w.size() < 2 || !types_of(w[1], &out->types)) {
    *error = "popup-operation needs a button and entity types (1,2,...)";
    return false;
  }
  out->button = w[0];
  for (std::size_t i = 2; i < w.size(); ++i) {
    if (w[i] == "single") {
      out->single = true;
    } else if (w[i] == "group" && i + 1 < w.size() && number(w[i + 1], &out->group) && out->group >= 0 &&
               out->group < GS_OPERATION_TYPES) {
      ++i;
    } else {
      *error = "popup-operation takes \"single\" and \"group <0-6>\" after the types";
      return false;
    }
  }
  return true;
}

bool popup_operation_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  operation_words_s words;
  if (!parse(arguments, &words, error))
    return false;
  *action = HL_action_s{"popup-operation " + arguments, [words] {
                          const int id = MB_ask_button_id_by_name(words.button.c_str(), nullptr, 0);
                          if (id <= 0) {
                            say("there is no menubar button " + words.button);
                            return;
                          }
                          GS_button_registration_s *registration =
                              GS_new_registration_node(static_cast<int>(words.types.size()));
                          for (std::size_t i = 0; i < words.types.size(); ++i)
                            registration->classes[i] = words.types[i];
                          registration->multiple = words.single ? 0 : 1;
                          registration->type = words.group;
                          if (GS_register_operation(id, registration, nullptr) != 0)
                            say("the popup refused " + words.button);
                        }};
  return true;
}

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
