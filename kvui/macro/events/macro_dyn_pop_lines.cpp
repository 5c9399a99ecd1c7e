// Choices in dynamic pop-ups as macro lines: "DYN_POP_TOGGLE <index>
// <state>" or "DYN_POP_BUTTON <index>", the entry's label as the comment.
// They are read back with the item whose pop-up they belong to.
#include <string>
#include <string_view>

#include "basesvc/memory/sm.h"
#include <kvui/dyn_pop.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include "kvui/macro/events/macro_event_scan.h"

using namespace kvui::macro::events;

namespace {

namespace text {
constexpr const char *TOGGLE = "DYN_POP_TOGGLE";
constexpr const char *BUTTON = "DYN_POP_BUTTON";
constexpr const char *NOT_RECOGNIZED = "Macro string is not recognized! ";
} // namespace text

// A label is a comment, but a line end in it would start a line of its own.
std::string one_line(const char *label) {
  const std::string_view text = label != nullptr ? label : "";
  return std::string(text.substr(0, text.find_first_of("\r\n")));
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
  if (keyword == text::TOGGLE) {
    const scanned_s f = scan(given, "%s %d %d");
    if (f.count() >= 2 && index != nullptr)
      *index = f.number(1);
    if (f.count() >= 3 && state != nullptr)
      *state = f.number(2);
  } else if (keyword == text::BUTTON) {
    const scanned_s f = scan(given, "%s %d");
    if (f.count() >= 2 && index != nullptr)
      *index = f.number(1);
  } else {
    MACRO__internal_error((text::NOT_RECOGNIZED + keyword).c_str());
    return nullptr;
  }
  return SM_string_copy(keyword.c_str());
}
