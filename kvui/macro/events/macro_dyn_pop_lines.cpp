// Choices in dynamic pop-ups as macro lines: "DYN_POP_TOGGLE <index>
// <state>" or "DYN_POP_BUTTON <index>", the entry's label as the comment.
// They are read back with the item whose pop-up they belong to, or with the
// tools pull-down of the file box that is up.
#include <charconv>
#include <string>
#include <string_view>

#include "basesvc/memory/sm.h"
#include <kvui/dyn_pop.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/events/macro_dyn_pop_lines.h"
#include "kvui/macro/events/macro_event_scan.h"
#include "kvui/macro/files/macro_files_internal.h"

using namespace kvui::macro::events;

namespace {

namespace text {
constexpr const char *TOGGLE = "DYN_POP_TOGGLE";
constexpr const char *BUTTON = "DYN_POP_BUTTON";
constexpr const char *NOT_RECOGNIZED = "Macro string is not recognized! ";
constexpr const char *UNRECOGNIZED_TYPE = "Unrecognized type from macro ";
constexpr const char *UNPLAYABLE = "Unable to playback macro string ";
} // namespace text

// A toggle plays the lowest bit of its recorded state.
constexpr int TOGGLE_STATE_BIT = 1;

// A label is a comment, but a line end in it would start a line of its own.
std::string one_line(const char *label) {
  const std::string_view text = label != nullptr ? label : "";
  return std::string(text.substr(0, text.find_first_of("\r\n")));
}

// A whole int after blanks; false (nothing taken) for anything else.
bool read_int(std::string_view &text, int *value) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
    ++at;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), *value);
  if (error != std::errc{})
    return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

} // namespace

void MACRO_record_ask_value_dyn_pop(int kind, const char *label, int index, int state) {
  const std::string comment = one_line(label);
  if (kind == DYN_POP_TOGGLE_ITEM)
    MACRO_log_printf("%s %d %d ! %s", text::TOGGLE, index, state, comment.c_str());
  else
    MACRO_log_printf("%s %d ! %s", text::BUTTON, index, comment.c_str());
}

char *MACRO_parse_dyn_pop_line(const char *line, int *index, int *state) {
  const std::string_view given = line != nullptr ? line : "";
  const scanned_s word = scan(given, "%s");
  const std::string keyword = word.count() == 1 ? word.word(0) : std::string();
  if (keyword == text::TOGGLE || keyword == text::BUTTON) {
    // A number that does not fit an int is not read (never wrapped).
    std::string_view rest = given.substr(given.find(keyword) + keyword.size());
    int number = 0;
    if (read_int(rest, &number)) {
      if (index != nullptr)
        *index = number;
      if (keyword == text::TOGGLE && read_int(rest, &number) && state != nullptr)
        *state = number;
    }
  } else {
    MACRO__internal_error((text::NOT_RECOGNIZED + keyword).c_str());
    return nullptr;
  }
  return SM_string_copy(keyword.c_str());
}

void kvui::macro::events::play_dyn_pop_choice(DYN_POP_manager_list_s *list,
                                               const std::string &line) {
  const scanned_s word = scan(line, "%s");
  const std::string keyword = word.count() == 1 ? word.word(0) : std::string();
  DYN_POP_item_type_t kind = DYN_POP_BUTTON_ITEM;
  if (keyword == text::TOGGLE) {
    kind = DYN_POP_TOGGLE_ITEM;
  } else if (keyword != text::BUTTON) {
    MACRO__internal_error((text::UNRECOGNIZED_TYPE + keyword).c_str());
    return;
  }
  int index = -1;
  int state = -1;
  SM_free(MACRO_parse_dyn_pop_line(line.c_str(), &index, &state));
  if (kind == DYN_POP_TOGGLE_ITEM)
    state &= TOGGLE_STATE_BIT;
  if (list != nullptr && !DYN_POP_macro_playback_action(list, kind, index, state))
    MACRO__internal_error((text::UNPLAYABLE + line).c_str());
}

void MACRO_pb_dyn_pop_pulldown(DYN_POP_manager_list_s *list) {
  std::string line;
  if (MACRO__peek_line(&line, nullptr) == 0)
    return;
  if (!MACRO__is_keyword_line(line.c_str(), text::TOGGLE, nullptr) &&
      !MACRO__is_keyword_line(line.c_str(), text::BUTTON, nullptr))
    return;
  if (!MACRO__read_line(&line))
    return;
  play_dyn_pop_choice(list, line);
}
