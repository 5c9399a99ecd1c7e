// The host's bars through the command model: its own toolbar "Host Tools",
// the status bar with the main window, and the script lines a person uses
// on bars and keys:
//   bind <key> <command> global|application   a user's key for a command
//   showbars / showbar <title>                where each bar stands and what it shows
//   dock <bar> <position> <row|x> <column|y>   the user drags a bar
//   bar-popup [entry]                          the pop-up over the bars, an entry chosen
// ("key Ctrl+Shift+F5" presses a key; the headless layer reads that line.)
#include "host_command_model.h"
#include "host_commands.h"
#include "host_release.h"

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include <kvui/amx.h>
#include <kvui/amx_accel.h>
#include <kvui/amx_profiles.h>
#include <kvui/evt.h>

#include "headless/headless.h"
#include "headless/headless_commands.h"

namespace {

// The toolbar's name; the title below is what the bars are shown by, and showbar accepts either.
constexpr const char *HOST_TOOLBAR = "HostTools";
constexpr const char *HOST_TOOLBAR_TITLE = "Host Tools";

// Each button's action name, its title on the toolbar, and the line printed when it runs.
struct host_command_s {
  const char *name;
  const char *title;
  const char *says;
};
// The three buttons host_start_command_model puts on Host Tools, in this order.
constexpr host_command_s HOST_COMMANDS[] = {
    {"HOST_ZOOM", "Zoom", "the view zooms in"},
    {"HOST_ROTATE", "Rotate", "the view rotates"},
    {"HOST_SHADE", "Shade", "the model is shaded"},
};

// Indexed by dock number from 0 to AMX_DOCK_FLOAT by position_number and show_bar, so the order
// must match those numbers.
constexpr const char *POSITIONS[] = {"top", "bottom", "left", "right", "float"};

void say(const std::string &line) { HL_print("host: " + line); }

// A script gives the loop no idle moment between its lines; before the
// person looks at the bars, the screen settles as it would between two
// clicks (bar changes held back until idle are applied).
void settle() { EVT__dispatch_workproc_cbs(); }

// data is the host_command_s given when the callback was added in host_start_command_model.
void run_host_command(AMX__action_s *, AMX_button_action_cb_s *, void *data) {
  say(static_cast<const host_command_s *>(data)->says);
}

// Returns the dock number for a position word, or -1 for a word not in POSITIONS.
int position_number(const std::string &word) {
  for (int i = 0; i <= AMX_DOCK_FLOAT; ++i)
    if (word == POSITIONS[i])
      return i;
  return -1;
}

std::vector<std::string> words(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;)
    out.push_back(word);
  return out;
}

// Lists the command's accelerators that are still its own. Ones whose binding cannot be found, or
// that another action holds, are skipped. A result looks like "Ctrl+Z (global), F5 (application)",
// and it is empty for an unknown command.
std::string keys_of(const std::string &command) {
  AMX__action_s *action = AMX__find_action(command.c_str(), -1);
  std::string out;
  if (action == nullptr)
    return out;
  for (const AMX__accel_s &accel : action->accelerators) {
    AMX__action_s *over = nullptr;
    if (!AMX__ask_accelerator_binding(&accel, action, nullptr, &over) || over != nullptr)
      continue;
    out += (out.empty() ? "" : ", ") + accel.text +
           (accel.scope == AMX_ACCEL_APPLICATION ? " (application)" : " (global)");
  }
  return out;
}

// Names the bar by its title, or by its name when the title is empty. It prints the position, with
// x,y when floating or row and column when docked; an out-of-range position prints "?".
void show_bar(const HL_command_bar_s &bar) {
  const AMX__bar_info_s &at = bar.placement;
  std::string line = "bar " + (bar.title.empty() ? bar.name : bar.title) + ": " +
                     (at.position >= 0 && at.position <= AMX_DOCK_FLOAT ? POSITIONS[at.position] : "?");
  if (at.position == AMX_DOCK_FLOAT)
    line += " at " + std::to_string(at.float_x) + "," + std::to_string(at.float_y);
  else
    line += " row " + std::to_string(at.row) + " column " + std::to_string(at.column);
  line += bar.shown ? ", shown" : ", hidden";
  say(line);
  // A toolbar that host_print_file_toolbar prints is not listed again item by item.
  if (bar.kind == AMX_LIST_TOOLBAR && host_print_file_toolbar(bar.name, keys_of))
    return;
  for (const HL_command_item_s &item : bar.items) {
    if (item.separator) {
      say(std::string("  ----") + (item.visible ? "" : " (hidden)"));
      continue;
    }
    // The status bar's areas show their texts; an empty one by its command.
    const std::string title = item.title.empty() || item.title == " " ? "(" + item.action + ")" : item.title;
    std::string entry = "  " + title + (item.visible ? "" : " (hidden)");
    const std::string keys = keys_of(item.action);
    if (!keys.empty())
      entry += "    " + keys;
    say(entry);
  }
}

// Shows the first bar whose title or name equals the text, and returns false when none does.
bool show_bar_named(const std::string &title) {
  for (const std::string &name : HL_command_bar_names()) {
    HL_command_bar_s bar;
    if (HL_ask_command_bar(name, &bar) && (bar.title == title || bar.name == title)) {
      show_bar(bar);
      return true;
    }
  }
  return false;
}

bool showbars_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "showbars takes no arguments";
    return false;
  }
  *action = HL_action_s{"showbars", [] {
                          // Settles first, so that bar changes held back until idle are part of
                          // what is shown.
                          settle();
                          for (const std::string &name : HL_command_bar_names()) {
                            HL_command_bar_s bar;
                            // Only menubars, toolbars and status bars are listed; other kinds of
                            // command bar are skipped.
                            if (HL_ask_command_bar(name, &bar) &&
                                (bar.kind == AMX_LIST_MENUBAR || bar.kind == AMX_LIST_TOOLBAR ||
                                 bar.kind == AMX_LIST_STATUSBAR))
                              show_bar(bar);
                          }
                        }};
  return true;
}

bool showbar_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments.empty()) {
    *error = "showbar needs the title of a bar";
    return false;
  }
  *action = HL_action_s{"showbar " + arguments, [arguments] {
                          settle();
                          if (!show_bar_named(arguments))
                            say("there is no bar " + arguments);
                        }};
  return true;
}

// Whether a keyboard has the key: a letter or a digit, one of the keys
// with a name (the modifiers are no keys of their own), F1 to F24 or a
// digit of the number pad.
bool keyboard_has(const std::string &key) {
  // A single character must be a letter or a digit, either case.
  if (key.size() == 1)
    return std::isalnum(static_cast<unsigned char>(key.front())) != 0;
  static const char *const NAMED_KEYS[] = {"Back",     "Tab",        "Enter",      "Pause",       "Escape",
                                           "Space",    "PgUp",       "PgDown",     "End",         "Home",
                                           "Left Arrow", "Up Arrow", "Right Arrow", "Down Arrow", "Insert",
                                           "Delete",   "Help",       "Num *",      "Num +",       "Num -",
                                           "Num .",    "Num /"};
  for (const char *named : NAMED_KEYS)
    if (key == named)
      return true;
  // "Num 5" is five characters; the number-pad digit is its last one.
  if (key.size() == 5 && key.starts_with("Num "))
    return std::isdigit(static_cast<unsigned char>(key.back())) != 0;
  constexpr int LAST_FUNCTION_KEY = 24;
  int number = 0;
  // F1 to F24 with no leading zero, so "F0" and "F05" are refused, "F24" passes and "F25" does
  // not.
  return key.size() > 1 && key.front() == 'F' && key[1] != '0' && host_whole_number(key.substr(1), &number) &&
         number >= 1 && number <= LAST_FUNCTION_KEY;
}

// Needs exactly three words: a key that HL_parse_key reads and a keyboard has, a command, and
// global or application. A missing command is found only when the line runs, and is then reported
// as not bound.
bool bind_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::vector<std::string> parts = words(arguments);
  int flags = 0;
  std::string key;
  if (parts.size() != 3 || !HL_parse_key(parts[0], &flags, &key) ||
      (parts[2] != "global" && parts[2] != "application")) {
    *error = "bind needs a key, a command and global or application";
    return false;
  }
  if (!keyboard_has(key)) {
    *error = "bind: " + parts[0] + " names no key of a keyboard";
    return false;
  }
  // The accelerator text is composed when the line is read; the action is looked up only when the
  // line runs.
  const std::string text = AMX__compose_accelerator_text(key.c_str(), flags);
  const std::string command = parts[1];
  const bool global = parts[2] == "global";
  *action = HL_action_s{"bind " + arguments, [text, command, global] {
                          AMX__action_s *target = AMX__find_action(command.c_str(), -1);
                          bool bound = false;
                          // A global binding goes through the custom global accelerators, and an
                          // application binding is added with custom origin and application scope.
                          if (target != nullptr)
                            bound = global ? AMX__add_custom_global_accelerator(target, text.c_str())
                                           : AMX__add_accelerator_with_origin(target, text.c_str(),
                                                                              AMX_ORIGIN_CUSTOM,
                                                                              AMX_ACCEL_APPLICATION);
                          // Names the top application for an application binding, or "?" when
                          // there is none.
                          const char *where = AMX_ask_top_application();
                          say(text + (bound ? " runs " + command : " cannot be bound to " + command) +
                              (global ? " everywhere" : std::string(" in ") + (where != nullptr ? where : "?")));
                        }};
  return true;
}

bool dock_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::vector<std::string> parts = words(arguments);
  // The dock number is looked up only for exactly four words, and is -1 otherwise.
  const int position = parts.size() == 4 ? position_number(parts[1]) : -1;
  int first = 0;
  int second = 0;
  // The numbers are checked only once the position is known, so a bad position or word count gets
  // the general message.
  if (position >= 0 && (!host_whole_number(parts[2], &first) || !host_whole_number(parts[3], &second))) {
    *error = "dock needs whole numbers";
    return false;
  }
  if (position < 0) {
    *error = "dock needs a bar, top|bottom|left|right|float and two numbers";
    return false;
  }
  const std::string bar = parts[0];
  *action = HL_action_s{"dock " + arguments, [bar, position, first, second] {
                          // The two numbers are a row and a column when docked, or x,y when
                          // floating.
                          if (!HL_dock_command_bar(bar, position, first, second))
                            say("there is no bar " + bar);
                        }};
  return true;
}

// Never refuses a line; an empty entry is passed on as it is.
bool bar_popup_command(const std::string &arguments, HL_action_s *action, std::string *) {
  *action = HL_action_s{"bar-popup " + arguments, [arguments] {
#if KVUI_CURRENT_API()
                          // The entry is named before the pop-up is shown, so the headless layer
                          // chooses it when the pop-up opens.
                          HL_choose_in_next_popup(arguments);
                          AMX__show_common_popup_menu(0, 0);
#elif KVUI_EARLIER_API()
                          host_say_not_in_release("bar-popup " + arguments);
#endif
                        }};
  return true;
}

} // namespace

void host_register_command_model_commands() {
  HL_register_script_command("showbars", showbars_command);
  HL_register_script_command("showbar", showbar_command);
  HL_register_script_command("bind", bind_command);
  HL_register_script_command("dock", dock_command);
  HL_register_script_command("bar-popup", bar_popup_command);
}

// Runs once. started is set before the toolbar is created, so a failed creation is not tried again
// on a later call. It loads the status bar, builds Host Tools with one button per host command,
// and docks it visible at the top, row 1, column 0.
void host_start_command_model() {
  static bool started = false;
  if (started)
    return;
  started = true;
  AMX__load_status_bar();
  AMX__action_list_s *toolbar = AMX__create_toolbar(HOST_TOOLBAR);
  if (toolbar == nullptr)
    return;
  AMX__set_action_list_title(toolbar, HOST_TOOLBAR_TITLE);
  for (const host_command_s &command : HOST_COMMANDS) {
    AMX__action_s *button = AMX__create_button_action(command.name);
    AMX__set_action_title(button, command.title);
    // The callback data points into the constant table, which lives for the whole program; the
    // const_cast only fits the callback's void pointer.
    AMX__add_action_callback(button, 0, run_host_command, const_cast<host_command_s *>(&command));
    AMX__add_action_item(command.name, toolbar, button, -1);
  }
  AMX__bar_info_s info;
  info.position = AMX_DOCK_TOP;
  info.visible = true;
  info.row = 1;
  info.column = 0;
  AMX__set_bar_info(toolbar, &info);
}
