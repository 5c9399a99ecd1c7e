// System command lines as the menubar runs them: written by the user or a
// menu file, with environment values put in as data.
#pragma once
#include <string>

#include <kvui/mb.h>

namespace kvui::menus {

// The command line with each environment reference ("$NAME", "${NAME}")
// replaced by its value as one quoted word of the shell, so that no value
// is ever read as shell syntax (split, globbed or run). False when a
// reference cannot be expanded.
bool expand_command(const std::string &command, std::string *line);

// Runs the expanded line through the shell and waits for it; the log names
// the command as written, without the values.
MB_cb_status_t run_command_line(const std::string &line, const std::string &written);

} // namespace kvui::menus
