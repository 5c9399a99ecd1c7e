// The line script through which a person (or a test) drives a session: one
// action per line. The whole script is checked before anything is queued,
// so a bad line loses nothing and leaves no half-queued script behind.
#include <cerrno>
#include <cstring>
#include <istream>
#include <map>
#include <sstream>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/files/text_file.h"
#include "headless_internal.h"

namespace hl {
namespace {

std::map<std::string, HL_script_command_fn_t, std::less<>> &commands() {
  static std::map<std::string, HL_script_command_fn_t, std::less<>> table;
  return table;
}

constexpr const char *BLANKS = " \t\r\v\f";

std::string trimmed(const std::string &text) {
  const auto first = text.find_first_not_of(BLANKS);
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

bool wait_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments.empty()) {
    *error = "wait needs a number of milliseconds";
    return false;
  }
  const bool digits = arguments.find_first_not_of("0123456789") == std::string::npos;
  unsigned long long ms = 0;
  if (digits && arguments.size() <= 10)
    ms = std::stoull(arguments);
  if (!digits || arguments.size() > 10 || ms > UINT32_MAX) {
    *error = "bad number \"" + arguments + "\"";
    return false;
  }
  *action = HL_action_s{"wait " + arguments, [ms] { advance_clock(static_cast<unsigned>(ms)); }};
  return true;
}

bool idle_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  HL_action_s wait;
  if (!wait_command(arguments, &wait, error)) {
    std::string &text = *error;
    if (text.rfind("wait", 0) == 0)
      text.replace(0, 4, "idle");
    return false;
  }
  const auto ms = static_cast<unsigned>(std::stoull(arguments));
  *action = HL_action_s{"idle " + arguments, [ms] { idle_for(ms); }};
  return true;
}

bool echo_command(const std::string &arguments, HL_action_s *action, std::string *) {
  *action = HL_action_s{"echo " + arguments, [arguments] { HL_print(arguments); }};
  return true;
}

bool quit_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "quit takes no arguments";
    return false;
  }
  *action = HL_action_s{"quit", quit_all_loops};
  return true;
}

// The built-in commands join the table once in the process: the table
// lives as long as the process, and a command registered under a built-in's
// name keeps its place.
void ensure_builtins() {
  static const bool registered = [] {
    auto &table = commands();
    table.try_emplace("wait", wait_command);
    table.try_emplace("idle", idle_command);
    table.try_emplace("echo", echo_command);
    table.try_emplace("quit", quit_command);
    register_graphics_commands(
        [&](const char *name, HL_script_command_fn_t command) { table.try_emplace(name, command); });
    return true;
  }();
  (void)registered;
}

// Reads one line of at most HL_SCRIPT_MAX_LINE characters; a longer one
// stops the reading there. False at the end of the input.
bool read_line(std::istream &in, std::string *line, bool *too_long) {
  line->clear();
  *too_long = false;
  std::streambuf *buffer = in.rdbuf();
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof())
      return !line->empty();
    if (c == '\n')
      return true;
    if (line->size() == HL_SCRIPT_MAX_LINE) {
      *too_long = true;
      return true;
    }
    line->push_back(static_cast<char>(c));
  }
}

// Why one line is bad, or an empty text; `action` is filled for an action
// line and left without a run function for a blank or comment line.
std::string parse_line(const std::string &raw, bool too_long, HL_action_s *action) {
  if (too_long)
    return "line longer than " + std::to_string(HL_SCRIPT_MAX_LINE) + " characters";
  if (raw.find('\0') != std::string::npos)
    return "NUL byte in the line";
  const std::string line = trimmed(raw);
  if (line.empty() || line.front() == '#')
    return {};
  const auto end = line.find_first_of(BLANKS);
  const std::string name = line.substr(0, end);
  const std::string arguments = end == std::string::npos ? std::string() : trimmed(line.substr(end));
  const auto command = commands().find(name);
  if (command == commands().end())
    return "unknown command \"" + name + "\"";
  std::string why;
  if (!command->second(arguments, action, &why))
    return why.empty() ? "bad arguments for " + name : why;
  if (!action->run)
    return "command " + name + " gave no action";
  return {};
}

// Action lines of the script being checked before the line now checked.
std::size_t actions_before_line = 0;

bool parse(std::istream &in, std::vector<HL_action_s> *parsed, std::string *error) {
  ensure_builtins();
  std::string line;
  bool too_long = false;
  for (int number = 1; read_line(in, &line, &too_long); ++number) {
    HL_action_s action;
    actions_before_line = parsed->size();
    const std::string why = parse_line(line, too_long, &action);
    if (!why.empty()) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    if (action.run)
      parsed->push_back(std::move(action));
  }
  if (in.bad()) {
    *error = std::strerror(errno);
    return false;
  }
  return true;
}

bool load(std::istream &in, std::string *error) {
  std::string ignored;
  std::string &why = error != nullptr ? *error : ignored;
  why.clear();
  std::vector<HL_action_s> parsed;
  if (!parse(in, &parsed, &why))
    return false;
  for (HL_action_s &action : parsed)
    HL_queue_call(std::move(action.run), action.what);
  return true;
}

} // namespace
} // namespace hl

void HL_register_script_command(const std::string &name, HL_script_command_fn_t command) {
  hl::ensure_builtins();
  if (name.empty() || name.find_first_of(hl::BLANKS) != std::string::npos || name.front() == '#' || !command)
    return;
  hl::commands()[name] = std::move(command);
}

HL_script_command_fn_t HL_ask_script_command(const std::string &name) {
  const auto found = hl::commands().find(name);
  return found != hl::commands().end() ? found->second : HL_script_command_fn_t{};
}

std::size_t HL_script_actions_before_line() { return hl::actions_before_line; }

bool HL_load_script_text(const std::string &text, std::string *error) {
  std::istringstream in(text);
  return hl::load(in, error);
}

bool HL_load_script_file(const char *path, std::string *error) {
  std::string ignored;
  std::string &why = error != nullptr ? *error : ignored;
  why.clear();
  if (path == nullptr || *path == '\0') {
    why = "no script file named";
    ERROR_lprintf(hl::text::SCRIPT_FILE_REJECTED, "\"\"", why.c_str());
    return false;
  }
  const std::string quoted = std::string("\"") + path + "\"";
  // The script is checked whole before it runs, so it is read whole, within
  // a size limit, and only from a regular file (a pipe would never end).
  std::string text;
  if (CFI_read_whole_file(path, HL_SCRIPT_MAX_SIZE, &text, &why) == 0) {
    std::istringstream in(std::move(text));
    if (hl::load(in, &why))
      return true;
  }
  ERROR_lprintf(hl::text::SCRIPT_FILE_REJECTED, quoted.c_str(), why.c_str());
  return false;
}
