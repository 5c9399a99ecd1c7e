// Host line for the legacy routines, called as an older application does:
//   legacy <routine> "<message>" ["<menu>"] [flags <n>]
// (lines of a message or menu parted by '*'). The dialog is answered with
// the usual lines; the response and the outputs are printed. Routines:
// gt100 (the main area's menu), gt101, gt151 (menus), gt102 (toggles),
// gt107 (numbers, the second line real), gt116, gt117, gt118 (integers,
// truncated reals, reals), gt109, gt104 (a line of text), gt104_iti (a line
// of international text of up to 30 characters, the caller's text given as
// the menu), gt113 (a longer text), gt103 (a file name), gt112, gt112b
// (messages), gt126 (history), gt129, gt133, gt136, gt131, gt115, gt134,
// gt139 (positions; gt139 in view 1), gt1050, gt1052 (menu, name and
// position or object, an object of a kind the global selection takes),
// gt251 (parts), gt298 (size in words) and um081a (the part's
// manufacturing list of the kinds given as the menu,
// "<kind> <second> <third>").
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "basesvc/text/iti.h"
#include "headless/headless.h"
#include "host_commands.h"
#include "rendersvc/stub.h"
#include <kvui/gt.h>
#include <kvui/sel.h>

namespace {

constexpr int TEXT_SIZE = 133;
constexpr int LIST_SIZE = 25;
constexpr int NAME_SIZE = 30;
constexpr int ITI_TEXT_SIZE = 30;
constexpr const char *ITI_TITLE = "Text";
constexpr int LIST_ENTRY_CHOSEN = 3;
constexpr const char *NAME_LABEL = "NAME     ";
constexpr int SECOND_LINE_REAL = 1 << 2;
constexpr int HISTORY_SHOWN = 0x4;

std::string number(double v) {
  char out[32];
  std::snprintf(out, sizeof out, "%g", v);
  return out;
}

std::string triple(const double p[3]) { return "(" + number(p[0]) + ", " + number(p[1]) + ", " + number(p[2]) + ")"; }

void say(const std::string &line) { HL_print("host: " + line); }

// An older application names the kinds of object it asks for in the shared
// selection records before it asks; here it asks for what the global
// selection takes. Those records otherwise hold the last pick's filter,
// which is empty until something was picked.
void ask_for_what_the_global_selection_takes() {
  if (const KVUI_selection_s *global = SEL_ask_persistent_context())
    SEL__load_filters_in_common(&global->filter, nullptr);
}

struct call_s {
  std::string routine;
  std::string message;
  std::string menu;
  int flags = 0;
  int kinds[3] = {0, 0, 0}; // um081a's list kind, second and third kinds
};

// um081a's kinds, given as its menu: three whole numbers parted by blanks.
bool list_kinds(const std::string &text, int kinds[3]) {
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t start = text.find_first_not_of(' ', at);
    if (start == std::string::npos)
      return false;
    at = text.find(' ', start);
    if (!host_whole_number(text.substr(start, at - start), &kinds[i]))
      return false;
  }
  return text.find_first_not_of(' ', at) == std::string::npos;
}

C_MSG_PTR counted(const std::string &text) { return {static_cast<std::int32_t>(text.size()), text.data()}; }

void call(const call_s &c) {
  const C_MSG_PTR message = counted(c.message);
  const C_MSG_PTR menu = counted(c.menu);
  int flags = c.flags, response = 0, default_item = 0;
  const std::string head = "legacy " + c.routine + ": ";
  const std::string name_label = NAME_LABEL;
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
  } else if (c.routine == "gt104_iti") {
    TEXT_s *text = TEXT_create_string(c.menu.c_str());
    int max_length = ITI_TEXT_SIZE;
    gt104_iti(&message, &max_length, &flags, &response, &text, ITI_TITLE);
    char *chars = TEXT_ask_string(text, nullptr);
    say(head + "response " + std::to_string(response) + ", length " + std::to_string(TEXT_ask_length(text)) +
        ", text \"" + chars + "\"");
    SM_free(chars);
    TEXT_free(text);
  } else if (c.routine == "um081a") {
    int kinds[3] = {c.kinds[0], c.kinds[1], c.kinds[2]}, work_file = 0, value = 0, status = 0;
    um081a(&message, &menu, &kinds[0], &kinds[1], &kinds[2], &work_file, &value, &status);
    const std::string chosen = status == LIST_ENTRY_CHOSEN ? ", value " + std::to_string(value) : "";
    say(head + "status " + std::to_string(status) + chosen);
  } else if (c.routine == "gt112") {
    gt112(&message);
    say(head + "shown");
  } else if (c.routine == "gt112b") {
    gt112b(&message);
    say(head + "shown");
  } else if (c.routine == "gt100") {
    gt100_with_panic(&message, &menu, &default_item, &flags, &response, nullptr);
    say(head + "response " + std::to_string(response));
  } else if (c.routine == "gt102") {
    int mask = 0;
    gt102(&message, &menu, &flags, &response, &mask);
    say(head + "response " + std::to_string(response) + ", mask " + std::to_string(mask));
  } else if (c.routine == "gt107" || c.routine == "gt116" || c.routine == "gt117" || c.routine == "gt118") {
    int integers[LIST_SIZE] = {};
    double reals[LIST_SIZE] = {};
    int real_mask = SECOND_LINE_REAL;
    if (c.routine == "gt107")
      gt107(&message, &menu, &real_mask, &flags, &response, integers, reals);
    else if (c.routine == "gt116")
      gt116(&message, &menu, &flags, &response, integers);
    else if (c.routine == "gt117")
      gt117(&message, &menu, &flags, &response, reals);
    else
      gt118(&message, &menu, &flags, &response, reals);
    std::string values;
    const int lines = static_cast<int>(std::count(c.menu.begin(), c.menu.end(), '*')) + 1;
    for (int i = 0; i < lines && i < LIST_SIZE; ++i) {
      const bool real = c.routine == "gt117" || c.routine == "gt118" || (c.routine == "gt107" && i == 1);
      values += " " + (real ? number(reals[i]) : std::to_string(integers[i]));
    }
    say(head + "response " + std::to_string(response) + ", values" + values);
  } else if (c.routine == "gt113") {
    char text[TEXT_SIZE + 1] = {};
    int unused = 0, last = 0, length = 0;
    gt113(&message, &unused, &last, &flags, &response, &length, text);
    say(head + "response " + std::to_string(response) + ", length " + std::to_string(length) + ", text \"" +
        std::string(text, static_cast<std::size_t>(std::max(length, 0))) + "\"");
  } else if (c.routine == "gt126") {
    int unused = 0;
    gt126(&message, &flags, &response, &unused, &unused);
    say(head + "response " + std::to_string(response) + ((flags & HISTORY_SHOWN) != 0 ? ", history shown" : ""));
  } else if (c.routine == "gt129" || c.routine == "gt133" || c.routine == "gt136" || c.routine == "gt131" ||
             c.routine == "gt115" || c.routine == "gt134" || c.routine == "gt139") {
    double point[3] = {0, 0, 0};
    int view = 1;
    if (c.routine == "gt129")
      gt129(&message, &flags, &response, point);
    else if (c.routine == "gt133")
      gt133(&message, &flags, &response, point);
    else if (c.routine == "gt136")
      gt136(&message, &flags, &response, &view, point);
    else if (c.routine == "gt131")
      gt131(&message, &flags, &response, point);
    else if (c.routine == "gt115")
      gt115(&message, &flags, &response, point);
    else if (c.routine == "gt134")
      gt134(&message, &flags, &response, point);
    else
      gt139(&message, &flags, &view, &response, point);
    std::string out = head + "response " + std::to_string(response);
    if (response == GT_RESPONSE_CHANGED)
      out += (c.routine == "gt129" ? ", position " : ", point ") + triple(point);
    if (c.routine == "gt136" && response == GT_RESPONSE_CHANGED)
      out += ", view " + std::to_string(view);
    say(out);
  } else if (c.routine == "gt1050" || c.routine == "gt1052") {
    if (c.routine == "gt1052" || (flags & GT_FLAG_OBJECTS) != 0)
      ask_for_what_the_global_selection_takes();
    const C_MSG_PTR label = counted(name_label);
    char name[NAME_SIZE + 1] = {};
    int name_length = NAME_SIZE, length = 0;
    double point[3] = {0, 0, 0};
    std::uint32_t object = 0;
    if (c.routine == "gt1050")
      gt1050(&message, &menu, &default_item, &flags, &name_length, &label, &response, name, &length, point);
    else
      gt1052(&message, &menu, &default_item, &flags, &name_length, &label, &response, name, &length, point, &object);
    std::string out = head + "response " + std::to_string(response);
    if (length > 0)
      out += ", name \"" + std::string(name, static_cast<std::size_t>(length)) + "\"";
    if (response == GT_RESPONSE_CHANGED)
      out += ", point " + triple(point) + (c.routine == "gt1052" ? ", object " + std::to_string(object) : "");
    say(out);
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
  static const char *const ROUTINES[] = {"gt100",  "gt101",  "gt151",  "gt102", "gt107",     "gt116", "gt117",
                                         "gt118",  "gt109",  "gt104",  "gt104_iti", "gt113", "gt103", "gt112",
                                         "gt112b", "gt126",  "gt129",  "gt133", "gt136", "gt131", "gt115",
                                         "gt134",  "gt139",  "gt1050", "gt1052", "gt251", "gt298",
                                         "um081a"};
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
  if (c.routine == "um081a" && !list_kinds(c.menu, c.kinds)) {
    *error = "legacy um081a takes its list kind, second and third kinds as its menu: \"<kind> <second> <third>\"";
    return false;
  }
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
