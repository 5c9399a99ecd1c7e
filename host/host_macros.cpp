// Host lines for macros:
//   macro record <file> [noreset]  presses Start Record and answers its box
//                                  (the "Record Macro with Reset" toggle off
//                                  with noreset)
//   macro stop                     presses Stop Record
//   macro play <file> [resize]     presses Playback and answers its box
//   macro quit                     quits the playback that runs
//   macro show <file>              prints the file, "macro: <line>" a line
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "basesvc/files/text_file.h"
#include "headless/headless.h"
#include "headless/headless_files.h"
#include "headless/headless_queue.h"
#include "host_commands.h"
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/mb.h>
#include "sitedefaults/cd.h"

namespace {

constexpr int RECORD_BUTTON = 13313;
constexpr int PLAYBACK_BUTTON = 13314;
constexpr const char *WITH_RESET = "Record Macro with Reset";
constexpr const char *RESIZE = "Resize during Playback";

std::filesystem::path g_script_dir = ".";

void say(const std::string &line) { HL_print("host: " + line); }

// A file the script names: beside the script when it is there, else as
// named (the player then looks in the macro directory).
std::string played_file(const std::string &name) {
  const std::filesystem::path beside = g_script_dir / name;
  std::error_code error;
  // Absolute, since the file box answering for the player starts in the
  // folder of the last file played, not the host's working folder.
  if (!std::filesystem::path(name).is_relative() || !std::filesystem::is_regular_file(beside, error))
    return name;
  const std::filesystem::path whole = std::filesystem::absolute(beside, error);
  return error ? beside.string() : whole.string();
}

// A recording named without a directory goes into the macro directory.
std::string recorded_file(const std::string &name) {
  char directory[257] = {};
  if (!std::filesystem::path(name).has_parent_path() &&
      CD_ask_default_dir(CD_MACRO_DIRECTORY, directory) == 0)
    return (std::filesystem::path(directory) / name).string();
  return name;
}

std::vector<std::string> words(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;)
    out.push_back(word);
  return out;
}

void press(int button, const char *name) {
  if (!MB_launch_callback_by_id(button))
    say(std::string("the button ") + name + " is not there");
}

// Presses a button whose file box the queued answers fill.
void press_with_box(int button, const char *name, const std::string &file, const char *toggle,
                    bool on) {
  HL_queue_first([&] {
    HL_queue_type_name(file);
    HL_queue_file_box_choose(toggle, on ? "on" : "off");
    HL_queue_accept();
  });
  press(button, name);
}

void show(const std::string &file) {
  CFI_text_file_s *opened = nullptr;
  std::string why;
  CFI_text_limits_s limits;
  limits.max_size = static_cast<std::size_t>(MACRO_MAX_SYSLOG_FILE);
  limits.max_line = MACRO_MAX_LINE;
  if (CFI_open_text_file(file.c_str(), limits, &opened, &why) != 0) {
    say(why);
    return;
  }
  const CFI_text_file_t reader(opened);
  std::string line;
  int got = 0;
  while ((got = CFI_read_text_line(reader.get(), &line, &why)) == 0)
    HL_print("macro: " + line);
  if (got != CFI_END_OF_FILE)
    say(why);
}

bool macro_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::vector<std::string> w = words(arguments);
  const std::string verb = w.empty() ? "" : w[0];
  const auto usage = [&](const char *text) {
    *error = text;
    return false;
  };
  if (verb == "record") {
    if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && w[2] != "noreset"))
      return usage("macro record takes a file and, optionally, noreset");
    const std::string file = recorded_file(w[1]);
    const bool reset = w.size() == 2;
    *action = HL_action_s{"macro " + arguments, [file, reset] {
                            // A script's recording replaces its earlier one.
                            MACRO_set_file_overwrite(true);
                            // The header records the graphics window's size.
                            host_on_graphics_window(
                                [&] { press_with_box(RECORD_BUTTON, "Start Record", file, WITH_RESET, reset); });
                            const std::string name = std::filesystem::path(file).filename().string();
                            say(MACRO_isRecord() ? "records the macro " + name
                                                 : "does not record the macro " + name);
                          }};
    return true;
  }
  if (verb == "play") {
    if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && w[2] != "resize"))
      return usage("macro play takes a file and, optionally, resize");
    const std::string name = w[1];
    const bool resize = w.size() == 3;
    *action = HL_action_s{"macro " + arguments, [name, resize] {
                            say("plays the macro " + name);
                            press_with_box(PLAYBACK_BUTTON, "Playback", played_file(name), RESIZE,
                                           resize);
                          }};
    return true;
  }
  if (verb == "show") {
    if (w.size() != 2)
      return usage("macro show takes a file");
    const std::string name = w[1];
    *action = HL_action_s{"macro " + arguments, [name] {
                            std::string file = played_file(name);
                            char directory[257] = {};
                            if (!std::filesystem::exists(file) &&
                                CD_ask_default_dir(CD_MACRO_DIRECTORY, directory) == 0)
                              file = (std::filesystem::path(directory) / name).string();
                            show(file);
                          }};
    return true;
  }
  if (verb == "stop" && w.size() == 1) {
    *action = HL_action_s{"macro stop", [] {
                            if (!MACRO_isRecord()) {
                              say("no macro is recorded");
                              return;
                            }
                            press(RECORD_BUTTON, "Stop Record");
                            say("the recording stopped");
                          }};
    return true;
  }
  if (verb == "quit" && w.size() == 1) {
    *action = HL_action_s{"macro quit", [] {
                            if (!MACRO__is_playback_running()) {
                              say("no macro plays");
                              return;
                            }
                            MACRO_abort_playback();
                            say("the playback was quit");
                          }};
    return true;
  }
  return usage("macro takes record, stop, play, quit or show");
}

} // namespace

void host_register_macro_commands(const char *script) {
  g_script_dir = std::filesystem::path(script).parent_path();
  if (g_script_dir.empty())
    g_script_dir = ".";
  HL_register_script_command("macro", macro_command);
}
