// Host lines for journals and the step window:
//   journal record <file>   starts recording a journal (a bare name goes
//                           into the temporary folder): the commands the
//                           user chooses, with the menu and dialog comments
//   journal stop            writes the recorded journal
//   journal play <file>     replays a journal (beside the script when it is
//                           there, else as named, else in the temporary
//                           folder)
//   step [<n>]              lets the next n lines (1 when not given) of a
//                           step-wise playback go
// Journals call the host's functions:
//   say "<text>"            prints "host: <text>"
//   menu "<button>"         chooses a menu command by its button's name
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "basesvc/files/cfi.h"
#include "headless/headless.h"
#include "headless/headless_macro_step.h"
#include "host_commands.h"
#include "journal/jam.h"
#include <kvui/mb.h>
#include <kvui/ui_jam.h>

namespace {

constexpr int MAX_STEP = 100000;

std::filesystem::path g_script_dir = ".";

void say(const std::string &line) { HL_print("host: " + line); }

std::vector<std::string> words(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;)
    out.push_back(word);
  return out;
}

std::string in_temporary(const std::string &name) {
  const char *temporary = CFI_ask_temporary_directory();
  return (std::filesystem::path(temporary != nullptr ? temporary : ".") / name).string();
}

std::string recorded_journal(const std::string &name) {
  return std::filesystem::path(name).has_parent_path() ? name : in_temporary(name);
}

std::string played_journal(const std::string &name) {
  const std::filesystem::path path(name);
  if (path.is_absolute())
    return name;
  std::error_code error;
  const std::filesystem::path beside = g_script_dir / path;
  if (std::filesystem::is_regular_file(beside, error))
    return beside.string();
  if (std::filesystem::is_regular_file(path, error) || path.has_parent_path())
    return name;
  return in_temporary(name);
}

// ---- What journals call ----
bool journal_say(void *, int count, const char *const *arguments, std::string *error) {
  if (count != 1) {
    *error = "say takes one text";
    return false;
  }
  say(arguments[0]);
  return true;
}

bool journal_menu(void *, int count, const char *const *arguments, std::string *error) {
  if (count != 1) {
    *error = "menu takes one button's name";
    return false;
  }
  if (!MB_do_usrt_callback(arguments[0])) {
    *error = std::string("the menu command ") + arguments[0] + " cannot be chosen";
    return false;
  }
  return true;
}

// The commands the user chooses go into the journal being recorded (those
// a replayed journal chooses are its own calls already).
void record_command(int, void *attributes, void *) {
  const auto *chosen = static_cast<const MB_button_attributes_s *>(attributes);
  if (JAM_ask_journal_state() != JAM_STATE_RECORDING || JAM_ask_executing_journal() != nullptr ||
      chosen == nullptr || chosen->action_name == nullptr || chosen->type == MB_TYPE_CASCADE)
    return;
  const char *argument = chosen->action_name;
  JAM_record_call("menu", 1, &argument);
}

bool journal_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::vector<std::string> w = words(arguments);
  const std::string verb = w.empty() ? "" : w[0];
  if (verb == "record" && w.size() == 2) {
    const std::string name = w[1];
    *action = HL_action_s{"journal " + arguments, [name] {
                            std::string why;
                            if (JAM_start_recording(recorded_journal(name).c_str(), JAM_record_options_s{}, &why) != 0)
                              say(why);
                            else
                              say("records the journal " + name);
                          }};
    return true;
  }
  if (verb == "stop" && w.size() == 1) {
    *action = HL_action_s{"journal stop", [] {
                            std::string why;
                            say(JAM_stop_recording(&why) == 0 ? "the journal is written" : why);
                          }};
    return true;
  }
  if (verb == "play" && w.size() == 2) {
    const std::string name = w[1];
    *action = HL_action_s{"journal " + arguments, [name] {
                            say("replays the journal " + name);
                            say(UI_JAM_run_journal(played_journal(name).c_str())
                                    ? "the journal " + name + " ran"
                                    : "the journal " + name + " did not run to its end");
                          }};
    return true;
  }
  *error = "journal takes record <file>, stop or play <file>";
  return false;
}

bool step_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::vector<std::string> w = words(arguments);
  int lines = 1;
  if (w.size() > 1 || (w.size() == 1 && (!host_whole_number(w[0], &lines) || lines < 1 || lines > MAX_STEP))) {
    *error = "step takes a number of lines from 1 to 100000, or none";
    return false;
  }
  *action = HL_action_s{"step " + arguments, [lines] { HL_macro_step_allow(lines); }};
  return true;
}

} // namespace

void host_register_journal_commands(const char *script) {
  g_script_dir = std::filesystem::path(script).parent_path();
  if (g_script_dir.empty())
    g_script_dir = ".";
  HL_register_script_command("journal", journal_command);
  HL_register_script_command("step", step_command);
  JAM_register_function("say", journal_say, nullptr);
  JAM_register_function("menu", journal_menu, nullptr);
  MB_add_pre_rewind_callback(record_command, nullptr);
}
