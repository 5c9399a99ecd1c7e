// The runners of user commands, one per kind, as the menubar runs the same
// kinds of files and commands. Each gets the command as the user wrote it
// and the path it expanded to.
#pragma once
#include <string>

namespace kvui::menus {

using user_command_runner_t = void (*)(const std::string &written, const std::string &path);

void run_journal_command(const std::string &written, const std::string &path);
void run_user_function_command(const std::string &written, const std::string &path);
// Runs the text as written, environment values put in as data.
void run_system_command_line(const std::string &written, const std::string &path);
void run_user_tool_command(const std::string &written, const std::string &path);
void run_macro_command(const std::string &written, const std::string &path);
void run_quiln_command(const std::string &written, const std::string &path);

} // namespace kvui::menus
