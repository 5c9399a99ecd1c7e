// The discrepancy report of an item block: in the listing window, the
// dialog's recordable items as they stand beside the items recorded,
// merged by item number, with the item at fault marked.
#include <string>

#include <kvui/listui.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_dialogs.h>
#include "kvui/base/reports.h"
#include "kvui/macro/macro_internal.h"
#include "kvui/macro/values/macro_item_blocks.h"

namespace mv = kvui::macro::values;

namespace {

// Width of the dash rule drawn above and below the column headings in add_items.
constexpr int RULE_LENGTH = 72;
// Appended after the recorded row whose index equals `marked`; NO_MARK is the same width, so
// unmarked rows keep their alignment.
constexpr const char *MARK = "<<<";
constexpr const char *NO_MARK = "   ";
// Printed in the recorded column for a dialog item that has no recorded counterpart; NOT_PRESENT
// fills the dialog column for a recorded item that the dialog lacks.
constexpr const char *NOT_RECORDED = "------ not recorded in macro ----";
constexpr const char *NOT_PRESENT = "-not present in dialog-";

// Every piece goes to the listing window as given, so each piece must carry its own newline.
void add(const std::string &text) { LISTUI_add_text(text.c_str(), false); }

const char *code_of(int type) {
  const char *code = type >= 0 ? MACRO__ask_desc_char_type(type) : nullptr;
  return code != nullptr ? code : "????";
}

// Writes the file name only when one is known, then the fixed explanation, the approximate line,
// and one message chosen by the error code.
void add_heading(const mv::block_s &block, int marked, int error) {
  if (!block.file_name.empty())
    add(kvui::format("Macro File: %s\n\n", block.file_name.c_str()));
  for (const char *line : {"Macros has detected a discrepancy between the recorded dialog information and",
                           "the current dialog.\n",
                           "The current dialog information is listed below alongside the recorded",
                           "information.  It appears that the interface to the dialog may have been",
                           "modified. ", "\n"})
    listUIaddLine(line);
  // The shown line count is one less than the noted line: for example, noted_line 12 prints "~
  // 11".
  add(kvui::format("Error in item block, line count is ~ %d\n", block.noted_line - 1));
  add("\n");
  // Item number of the marked recorded item; it is 0 when `marked` is negative or past the end of
  // the recorded list, for example when marked is -1.
  const int number = marked >= 0 && static_cast<std::size_t>(marked) < block.recorded.size()
                         ? block.recorded[static_cast<std::size_t>(marked)].number
                         : 0;
  switch (error) {
  case mv::ITEM_COUNT:
    add("The number of recordable items in the dialog differs from the existing dialog.\n");
    break;
  case mv::ITEM_SENSITIVITY:
    add(kvui::format("The sensitivity of dialog item # %d does not match the recorded sensitivity.\n",
                     number));
    break;
  case mv::ITEM_READ:
    add("An error occured while reading the recorded items.\n");
    add("The recorded items cannot be displayed to the window.\n");
    add("Check the dialog contents against your macro file.\n");
    break;
  case mv::ITEM_REFUSED:
    add(kvui::format("The problem appears to involve recorded item # %d\n", number));
    add("This value cannot be set to it's recorded value.  Therefore, the dialog cannot \n");
    add("be synchronized correctly.\n");
    break;
  case mv::ITEM_OPTION_RANGE:
    add("The index for the dialog item is out of range.  Therefore, this value cannot \n");
    add("be set to it's recorded value.  The dialog cannot be synchronized correctly.\n");
    add(kvui::format("The problem appears to involve recorded item # %d\n", 0));
    break;
  case mv::ITEM_MISMATCH:
  case mv::ITEM_ENDED_DIALOG:
    add(kvui::format("The problem appears to involve recorded item # %d\n", number));
    break;
  // Unknown error codes are printed by value instead of being dropped.
  default:
    add(kvui::format("Illegal err_id: %d\n", error));
    break;
  }
}

// Dialog-side rows show only the item number and type; live items carry no sensitivity or value
// here.
std::string live_line(const mv::live_item_s &live) {
  return kvui::format("Mt Item # %.2d Type: %s", live.number, code_of(live.type));
}

// The layout depends on the recorded value's form, and every single-row form ends with the mark
// column.
std::string recorded_line(const mv::recorded_item_s &r, bool marked) {
  const char *sens = r.sensitive ? " ON" : "OFF";
  const char *code = code_of(r.type);
  const char *mark = marked ? MARK : NO_MARK;
  switch (r.form) {
  case MACRO_FORM_REAL:
    return kvui::format("Mt Item # %.2d  Sens:%3s Type: %s Value: %f %s", r.number, sens, code,
                        r.value.real, mark);
  case MACRO_FORM_STRING:
  case MACRO_FORM_STEPS:
    return kvui::format("Mt Item # %.2d  Sens:%3s Type: %s Value: %c%s%c %s", r.number, sens, code,
                        '"', r.value.text.c_str(), '"', mark);
  case MACRO_FORM_OPTION_TOGGLE:
    return kvui::format("Mt Item # %.2d  Sens:%3s Type: %s Value: %d %d %s", r.number, sens, code,
                        r.value.option, r.value.toggle ? 1 : 0, mark);
  // Multi-line values print the number of lines, then one quoted row per line numbered from zero.
  case MACRO_FORM_MULTI_LINE: {
    std::string shown = kvui::format("Mt Item # %.2d  Sens:%3s Type: %s Value:%d\n", r.number, sens,
                                     code, static_cast<int>(r.value.lines.size()));
    for (std::size_t i = 0; i < r.value.lines.size(); ++i)
      shown += kvui::format("line %d, %c%s%c\n", static_cast<int>(i), '"',
                            r.value.lines[i].c_str(), '"');
    return shown;
  }
  // Every other form shows the integer value.
  default:
    return kvui::format("Mt Item # %.2d  Sens:%3s Type: %s Value: %d %s", r.number, sens, code,
                        r.value.integer, mark);
  }
}

// Merges the two lists the way a sorted merge does, so both must be in ascending item-number order
// for matching numbers to land on one row.
void add_items(const mv::block_s &block, int marked, int error) {
  const std::string rule(RULE_LENGTH, '-');
  add(rule + "\n");
  const char *name = MACRO__ask_recorded_dialog_name();
  add(kvui::format("DIALOG NAME: %s\n", name != nullptr ? name : ""));
  add(kvui::format("DIALOG INFORMATION%10cRECORDED INFORMATION\n", ' '));
  const auto &live = block.live;
  // A read error leaves the recorded side empty.
  const std::size_t recorded_count = error == mv::ITEM_READ ? 0 : block.recorded.size();
  add(kvui::format("%.2d ITEMS%20c%.2d ITEMS\n", static_cast<int>(live.size()), ' ',
                   static_cast<int>(recorded_count)));
  add(rule + "\n");
  std::size_t l = 0;
  std::size_t r = 0;
  // Marks the row whose position in the recorded list equals `marked`, not its item number.
  auto recorded = [&](std::size_t at) {
    return recorded_line(block.recorded[at], static_cast<int>(at) == marked);
  };
  // The smaller number is printed alone and equal numbers share a row: with live 1,2,4 and
  // recorded 1,3,4, the rows are 1 both, 2 live only, 3 recorded only, 4 both.
  while (l < live.size() && r < recorded_count) {
    const int recorded_number = block.recorded[r].number;
    if (live[l].number < recorded_number) {
      add(live_line(live[l++]) + kvui::format("%9c%s\n", ' ', NOT_RECORDED));
    } else if (recorded_number < live[l].number) {
      add(std::string(NOT_PRESENT) + kvui::format("%5c", ' ') + recorded(r++) + "\n");
    } else {
      add(live_line(live[l++]) + kvui::format("%5c", ' ') + recorded(r++) + " \n");
    }
  }
  // Live items left after the recorded list runs out; after a read error their recorded column
  // stays blank instead of showing the filler.
  for (; l < live.size(); ++l)
    add(live_line(live[l]) +
        (error == mv::ITEM_READ ? std::string("\n") : kvui::format("%5c%s\n", ' ', NOT_RECORDED)));
  // Recorded items left after the live list runs out.
  for (; r < recorded_count; ++r)
    add(std::string(NOT_PRESENT) + kvui::format("%5c", ' ') + recorded(r) + "\n");
}

} // namespace

// Writes the heading first, then the side-by-side item table; `marked` indexes block.recorded and
// `error` selects the heading message.
void kvui::macro::values::write_discrepancy_report(const block_s &block, int marked, int error) {
  add_heading(block, marked, error);
  add_items(block, marked, error);
}
