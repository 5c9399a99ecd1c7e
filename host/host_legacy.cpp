// Host line for the legacy routines, called as an older application does:
//   legacy <routine> "<message>" ["<menu>"] [flags <n>]
// (lines of a message or menu parted by '*'). The dialog is answered with
// the usual lines; the response and the outputs are printed. Routines:
// gt101, gt151 (menus), gt109, gt104 (a line of text), gt103 (a file name),
// gt112, gt112b (messages), gt251 (parts) and gt298 (size in words).
#include <cstring>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "host_commands.h"
#include "rendersvc/stub.h"
#include <kvui/gt.h>

namespace {

constexpr int TEXT_SIZE = 133;

void say(const std::string &line) { HL_print("host: " + line); }

struct call_s {
  std::string routine;
  std::string message;
  std::string menu;
  int flags = 0;
};

C_MSG_PTR counted(const std::string &text) { return {static_cast<std::int32_t>(text.size()), text.data()}; }

void call(const call_s &c) {
  const C_MSG_PTR message = counted(c.message);
  const C_MSG_PTR menu = counted(c.menu);
  int flags = c.flags, response = 0, default_item = 0;
  const std::string head = "legacy " + c.routine + ": ";
  if (c.routine == "gt151" || c.routine == "gt101") {
    if (c.routine == "gt151")
      gt151(&message, &menu, &default_item, &flags, &response);
    else
      STUB_ask_gt101_fp()(&message, &menu, &default_item, &flags, &response);
    say(head + "response " + std::to_string(response));
  } else if (c.routine == "gt109" || c.routine == "gt104" || c.routine == "gt103") {
    char text[TEXT_SIZE + 1] = {};
    int max_length = TEXT_SIZE, unused = 0, length = 0, last = -1;
    if (c.routine == "gt109")
      gt109(&message, &max_length, &unused, &flags, &response, &length, text, &last);
    else if (c.routine == "gt104")
      STUB_ask_gt104_fp()(&message, &max_length, &unused, &flags, &response, &length, text, &last);
    else
      STUB_ask_gt103_fp()(&message, &max_length, &unused, &flags, &response, &length, text, &last);
    say(head + "response " + std::to_string(response) + ", length " + std::to_string(length) + ", text \"" +
        std::string(text, static_cast<std::size_t>(std::max(length, 0))) + "\"");
  } else if (c.routine == "gt112") {
    gt112(&message);
    say(head + "shown");
  } else if (c.routine == "gt112b") {
    gt112b(&message);
    say(head + "shown");
  } else if (c.routine == "gt251") {
    C_MSG_PTR parts[3]{};
    gt251(&message, &parts[0], &parts[1], &parts[2]);
    std::string out = head;
    for (const C_MSG_PTR &p : parts)
      out += "\"" + std::string(p.text != nullptr ? p.text : "", static_cast<std::size_t>(p.length)) + "\" ";
    say(out);
  } else if (c.routine == "gt298") {
    int words = 0;
    gt298(&message, &words);
    say(head + std::to_string(words) + " words");
  }
}

// A quoted word: its text and where the rest starts; false when unclosed.
bool quoted(const std::string &text, std::size_t *at, std::string *out) {
  while (*at < text.size() && text[*at] == ' ')
    ++*at;
  if (*at >= text.size() || text[*at] != '"')
    return false;
  const std::size_t end = text.find('"', *at + 1);
  if (end == std::string::npos)
    return false;
  *out = text.substr(*at + 1, end - *at - 1);
  *at = end + 1;
  return true;
}

bool legacy_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  static const char *const ROUTINES[] = {"gt101", "gt151", "gt109", "gt104", "gt103", "gt112", "gt112b", "gt251", "gt298"};
  call_s c;
  const std::size_t space = arguments.find(' ');
  c.routine = arguments.substr(0, space);
  bool known = false;
  for (const char *r : ROUTINES)
    known = known || c.routine == r;
  std::size_t at = space == std::string::npos ? arguments.size() : space;
  const char *usage = "legacy takes a routine, a quoted message, an optional quoted menu and flags <n>";
  if (!known || !quoted(arguments, &at, &c.message)) {
    *error = usage;
    return false;
  }
  std::size_t after = at;
  if (quoted(arguments, &after, &c.menu))
    at = after;
  while (at < arguments.size() && arguments[at] == ' ')
    ++at;
  if (at < arguments.size()) {
    const std::string rest = arguments.substr(at);
    if (rest.rfind("flags ", 0) != 0 || !host_whole_number(rest.substr(6), &c.flags)) {
      *error = usage;
      return false;
    }
  }
  *action = HL_action_s{"legacy " + arguments, [c] { call(c); }};
  return true;
}

} // namespace

void host_register_legacy_commands() { HL_register_script_command("legacy", legacy_command); }
