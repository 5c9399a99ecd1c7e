// System command lines: environment values put in as quoted words, and the
// run through the shell.
#include "kvui/menus/actions/mb_command_line.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"

extern char **environ;

namespace {

// Longest value one reference expands to.
constexpr int EXPANDED_VALUE_MAX = 4096;

bool is_name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The length of the environment reference at text[at] ("$NAME" or
// "${NAME}"), 0 when the "$" starts none.
std::size_t reference_length(const std::string &text, std::size_t at) {
  const std::size_t start = at + 1;
  if (start < text.size() && text[start] == '{') {
    const std::size_t close = text.find('}', start + 1);
    return close == std::string::npos ? text.size() - at : close + 1 - at;
  }
  std::size_t end = start;
  if (end < text.size() && is_name_start(text[end]))
    while (end < text.size() && is_name_char(text[end]))
      ++end;
  return end == start ? 0 : end - at;
}

bool expand_reference(const std::string &reference, std::string *value) {
  std::vector<char> buffer(EXPANDED_VALUE_MAX);
  if (!ENV_expand_name(reference.c_str(), buffer.data(), EXPANDED_VALUE_MAX))
    return false;
  *value = buffer.data();
  return true;
}

// A value as one word of the shell: in single quotes, each quote inside
// written as '\''.
std::string shell_word(const std::string &value) {
  std::string word = "'";
  for (const char c : value)
    word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

} // namespace

bool kvui::menus::expand_command(const std::string &command, std::string *line) {
  line->clear();
  for (std::size_t i = 0; i < command.size();) {
    const std::size_t length = command[i] == '$' ? reference_length(command, i) : 0;
    if (length == 0) {
      line->push_back(command[i++]);
      continue;
    }
    std::string value;
    if (!expand_reference(command.substr(i, length), &value))
      return false;
    *line += shell_word(value);
    i += length;
  }
  return true;
}

MB_cb_status_t kvui::menus::run_command_line(const std::string &line, const std::string &written) {
  ERROR_lprintf("MB_SYSTEM_COMMAND Running system command: %s\n", written.c_str());
  std::fflush(stdout); // what the command prints follows what was printed before
  const char *argv[] = {"/bin/sh", "-c", line.c_str(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char *const *>(argv), environ) != 0) {
    ERROR_lprintf("MB_SYSTEM_COMMAND The system command could not be started.\n");
    return MB_CB_ERROR;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR)
      return MB_CB_ERROR;
  }
  return WIFEXITED(status) ? MB_CB_CONTINUE : MB_CB_ERROR;
}
