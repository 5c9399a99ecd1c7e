// The host's script lines for profiles and roles:
//   role <file>                       the user loads a role (its box is answered by "answer")
//   new-role <file>                   the session's customization written as a role file
//   read-profile <file> [application] a profile file read as the user's data
//   reset-layout                      the current application's layout is reset
#include "host_profiles.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <kvui/amx.h>
#include <kvui/amx_roles.h>
#include <kvui/evt.h>

#include "headless/headless.h"

namespace {

// Script-named files resolve against this directory. It is "." until
// host_register_profile_commands sets it from the script path.
std::filesystem::path g_script_dir = ".";

void say(const std::string &line) { HL_print("host: " + line); }

// A file named in a script is found beside the script.
std::string beside_script(const std::string &name) { return (g_script_dir / name).string(); }

// Splits on any whitespace, and runs of blanks collapse, so "a   b" gives {"a", "b"}. File names
// containing spaces therefore cannot be given.
std::vector<std::string> words(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;)
    out.push_back(word);
  return out;
}

bool role_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::vector<std::string> parts = words(arguments);
  if (parts.size() != 1) {
    *error = "role needs the role file";
    return false;
  }
  // The path is resolved when the line is parsed, then copied into the action.
  const std::string file = beside_script(parts[0]);
  *action = HL_action_s{"role " + arguments, [file] {
                          AMX_load_workspace(file.c_str());
                          // Pending work-procedure callbacks are dispatched before the action
                          // returns, so the next script line sees the loaded role.
                          EVT__dispatch_workproc_cbs();
                        }};
  return true;
}

bool new_role_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::vector<std::string> parts = words(arguments);
  if (parts.size() != 1) {
    *error = "new-role needs the file to write";
    return false;
  }
  const std::string file = beside_script(parts[0]);
  *action = HL_action_s{"new-role " + arguments, [file] {
                          // With no top application, nothing is stored or written.
                          const char *top = AMX_ask_top_application();
                          if (top == nullptr) {
                            say("no application: no role is written");
                            return;
                          }
                          // The profile is stored first, and then the role is built from the
                          // session.
                          AMX_store_profile(top);
                          // The role is freed below whether or not the write succeeded.
                          AMX__role_s *role = AMX__make_role_from_session(nullptr, nullptr, nullptr);
                          const bool written = AMX__write_role_xml(role, file.c_str());
                          // Success shows only the file name, while failure shows the full
                          // resolved path.
                          say(written ? "role written to " + std::filesystem::path(file).filename().string()
                                       : "role not written to " + file);
                          AMX__free_role(role);
                        }};
  return true;
}

bool read_profile_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::vector<std::string> parts = words(arguments);
  if (parts.empty() || parts.size() > 2) {
    *error = "read-profile needs a profile file and may name an application";
    return false;
  }
  const std::string file = beside_script(parts[0]);
  // A missing application name is passed as nullptr rather than an empty string.
  const std::string application = parts.size() == 2 ? parts[1] : "";
  *action = HL_action_s{"read-profile " + arguments, [file, application] {
                          AMX_read_profile_from_file(application.empty() ? nullptr : application.c_str(),
                                                     file.c_str());
                          say("read " + std::filesystem::path(file).filename().string() + "; it applies when an application is entered");
                        }};
  return true;
}

bool reset_layout_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  // Any argument text at all, even a single word, is rejected.
  if (!arguments.empty()) {
    *error = "reset-layout takes no arguments";
    return false;
  }
  *action = HL_action_s{"reset-layout", [] {
                          AMX_reset_current_application_profile();
                          EVT__dispatch_workproc_cbs();
                          // The top application is asked after the callbacks have run. If there is
                          // none, the message reads "no application".
                          const char *top = AMX_ask_top_application();
                          say(std::string("layout of ") + (top != nullptr ? top : "no application") + " reset");
                        }};
  return true;
}

} // namespace

void host_register_profile_commands(const char *script) {
  // For a bare name such as "run.txt" the parent path is empty, so "." is used instead.
  // "scripts/run.txt" gives "scripts".
  g_script_dir = std::filesystem::path(script).parent_path();
  if (g_script_dir.empty())
    g_script_dir = ".";
  HL_register_script_command("role", role_command);
  HL_register_script_command("new-role", new_role_command);
  HL_register_script_command("read-profile", read_profile_command);
  HL_register_script_command("reset-layout", reset_layout_command);
}
