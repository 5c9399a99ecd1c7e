// Host line for user-tool files:
//   user-tool-file <file>   loads a user-tool file as the current tool, as
//                           a user command naming it does (a relative name
//                           is looked up beside the script), and prints
//                           whether it loaded and whether syntax errors
//                           were shown
#include <filesystem>
#include <string>

#include "headless/headless.h"
#include "host_commands.h"
#include <kvui/usrt.h>

namespace fs = std::filesystem;

namespace {

fs::path g_script_dir = ".";

void say(const std::string &line) { HL_print("host: " + line); }

void load(const std::string &name) {
  fs::path file = name;
  if (file.is_relative() && fs::exists(g_script_dir / file))
    file = g_script_dir / file;
  bool syntax_error = false;
  const int code = USRT_replace_tool(USRT_CURRENT_TOOL, file.c_str(), false, &syntax_error);
  const std::string leaf = file.filename().string();
  if (code != 0) {
    say("user tool " + leaf + " not loaded (error " + std::to_string(code) + ")");
    return;
  }
  say("user tool " + leaf + " loaded as tool 0" + (syntax_error ? ", with syntax errors shown" : ""));
}

bool user_tool_file_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments.empty()) {
    *error = "user-tool-file needs a file name";
    return false;
  }
  *action = HL_action_s{"user-tool-file " + arguments, [arguments] { load(arguments); }};
  return true;
}

} // namespace

void host_register_user_tool_file_commands(const char *script) {
  g_script_dir = fs::path(script != nullptr ? script : "").parent_path();
  if (g_script_dir.empty())
    g_script_dir = ".";
  HL_register_script_command("user-tool-file", user_tool_file_command);
}
