// The last two passes of the translation: the items of the class-selection
// dialogs, and the select-by, filter-method and curve-filter dialogs
// rewritten whole from the entries their old lines name.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kvui/base/reports.h"
#include "kvui/macro/lines/macro_line_scan.h"
#include "kvui/macro/translate/macro_translate.h"
#include "kvui/macro/translate/macro_translate_internal.h"

namespace kvui::macro::translate {

namespace {

using lines::take;
using lines::take_int;
using lines::take_word;

namespace why {
constexpr const char *NO_ASK_ITEM = "an ASK_ITEM line must follow the class-selection EVENT line";
constexpr const char *TOO_MANY_ENTRIES = "a select-by dialog with more than 50 entries";
constexpr const char *UNFINISHED = "the dialog has no DIALOG_END line";
} // namespace why

// ---- Class selection ----

constexpr int SELECT_ALL_ITEM = 10;
// These are the older dialog's items; events on them are renumbered to items 9 and 10 below.
constexpr int BLOCK_ITEM = 11;

bool class_selection_dialog(std::string_view line) {
  return begins(line, "DIALOG_BEGIN") && (holds(line, "Class Selection") || holds(line, "Mirror Sketch"));
}

struct class_event_s {
  std::string name;
  int code = 0, item = 0, value = 0;
};

// "EVENT %s %d, %d, %d".
std::optional<class_event_s> read_class_event(std::string_view line) {
  // Every part is required: a missing name, comma or number gives no event, and the line is then
  // copied as it stands. "EVENT ACTIVATE 4, 11, 3" gives name ACTIVATE, code 4, item 11 and value
  // 3.
  class_event_s event;
  if (take_word(line) != "EVENT")
    return std::nullopt;
  event.name = std::string(take_word(line));
  const std::optional<int> code = take_int(line);
  if (event.name.empty() || !code || !take(line, ","))
    return std::nullopt;
  const std::optional<int> item = take_int(line);
  if (!item || !take(line, ","))
    return std::nullopt;
  const std::optional<int> value = take_int(line);
  if (!value)
    return std::nullopt;
  event.code = *code;
  event.item = *item;
  event.value = *value;
  return event;
}

// An END_ITEM line of the outer dialog's block, as the newer dialog knows
// its items; false for one that goes.
bool class_end_item(std::string_view line, std::string *out) {
  // Item stays -1 when no number follows the keyword, so such a line is copied unchanged. Lines
  // for items 9 and 10 are replaced whole, whatever they held, and lines for item 11 are dropped.
  int item = -1;
  number_after_keyword(line, &item);
  if (item == 9)
    *out = "END_ITEM 9 (1 UNKN) = -1  ! Select All";
  else if (item == 10)
    *out = "END_ITEM 10 (1 UNKN) = -1  ! Blo";
  else if (item == 11)
    return false;
  else
    *out = line;
  return true;
}

// ---- Select-by dialogs ----

enum class select_kind_t { none, colour, type, filter_methods, curve_filter };

// A blank must follow DIALOG_BEGIN. Titles are tried in this order, so a title that holds "Select
// by Color" and another name counts as colour.
select_kind_t select_kind(std::string_view line) {
  if (!begins(line, "DIALOG_BEGIN "))
    return select_kind_t::none;
  if (holds(line, "Select by Color"))
    return select_kind_t::colour;
  // "Select by Type -- Detail Filtering" too.
  if (holds(line, "Select by Type"))
    return select_kind_t::type;
  if (holds(line, "Filter Methods"))
    return select_kind_t::filter_methods;
  if (holds(line, "Curve Filter"))
    return select_kind_t::curve_filter;
  return select_kind_t::none;
}

struct entry_s {
  int value = 0;
  int count = 0;
  std::string first, second; // second empty for one name
};

// "%s %d (%d UNKN) = %d  ! %s %s" with a count and a value both non-zero.
std::optional<entry_s> read_entry(std::string_view line) {
  // A line that parses but has a count or value of 0 is no entry, and read_select_dialog drops it.
  // "END_ITEM 3 (1 UNKN) = 2 ! Wire Body" gives count 1, value 2, "Wire" and "Body"; a third name
  // word is not kept.
  entry_s entry;
  if (take_word(line).empty() || !take_int(line) || !take(line, "("))
    return std::nullopt;
  const std::optional<int> count = take_int(line);
  if (!count || !take(line, "UNKN") || !take(line, ")") || !take(line, "="))
    return std::nullopt;
  const std::optional<int> value = take_int(line);
  if (!value || !take(line, "!"))
    return std::nullopt;
  entry.first = std::string(take_word(line));
  entry.second = std::string(take_word(line));
  if (entry.first.empty() || *count == 0 || *value == 0)
    return std::nullopt;
  entry.count = *count;
  entry.value = *value;
  return entry;
}

// A select-by dialog as its old lines left it.
struct select_dialog_s {
  std::vector<entry_s> entries;
  std::string end; // its DIALOG_END line
};

// The old lines of the dialog up to its DIALOG_END line: the code of its
// last EVENT line before the END_ITEM block, then the entries of that
// block. The other lines are the ones the newer lines replace.
bool read_select_dialog(pass_io &io, int *last_code, select_dialog_s *dialog) {
  // Consumes the whole dialog and writes nothing. Before the first END_ITEM line only EVENT codes
  // are kept; from that line on only lines that read as entries are kept; every other line is
  // dropped. Running out of lines without a DIALOG_END fails the pass, unless a read had already
  // failed.
  std::string line;
  bool in_block = false;
  while (io.read(&line)) {
    if (begins(line, "DIALOG_END")) {
      dialog->end = line;
      return true;
    }
    if (!in_block && begins(line, "EVENT")) {
      // Skips EVENT and the event name: "EVENT ACTIVATE 7, 0, 0" sets *last_code to 7. A line with
      // no number leaves the code of an earlier EVENT, even one from an earlier dialog.
      std::string_view rest = line;
      take_word(rest);
      take_word(rest);
      if (const std::optional<int> code = take_int(rest))
        *last_code = *code;
      continue;
    }
    in_block = in_block || begins(line, "END_ITEM");
    if (!in_block)
      continue;
    if (std::optional<entry_s> entry = read_entry(line)) {
      if (dialog->entries.size() >= static_cast<std::size_t>(MACRO_TRANSLATE_MAX_ENTRIES))
        return io.fail(why::TOO_MANY_ENTRIES);
      dialog->entries.push_back(std::move(*entry));
    }
  }
  return io.failed() ? false : io.fail(why::UNFINISHED);
}

std::string position_line(const entry_s &entry) {
  // {"Wire", "Body"} gives    POSITION  = 0 "Wire Body"; a one-name entry has no blank inside the
  // quotes.
  std::string line = "   POSITION  = 0 \"" + entry.first;
  if (!entry.second.empty())
    line += " " + entry.second;
  return line + "\"";
}

bool write_positions(pass_io &io, const std::vector<entry_s> &entries) {
  for (const entry_s &entry : entries)
    if (!io.write(position_line(entry)))
      return false;
  return true;
}


bool end_reads(std::string_view line, int value) {
  int read = 0;
  return number_after_keyword(line, &read) && read == value;
}

constexpr int DETAIL_FILTERING_END = 20;
constexpr int CANCELLED_END = -2;

// The newer type list offers sheet and solid bodies where the older one
// had one body entry.
bool split_body_entry(pass_io &io, std::vector<entry_s> *entries) {
  // Only the first entry holding "Body" is split. It becomes "Sheet Body" in place, and a "Solid
  // Body" copy with the same count and value is added at the end, which needs room under the
  // 50-entry limit.
  for (entry_s &entry : *entries) {
    if (!holds(entry.first, "Body"))
      continue;
    entry.first = "Sheet";
    entry.second = "Body";
    entry_s solid = entry;
    solid.first = "Solid";
    if (entries->size() >= static_cast<std::size_t>(MACRO_TRANSLATE_MAX_ENTRIES))
      return io.fail(why::TOO_MANY_ENTRIES);
    entries->push_back(std::move(solid));
    return true;
  }
  return true;
}

bool write_select_by(pass_io &io, select_kind_t kind, int *last_code) {
  select_dialog_s dialog;
  if (!read_select_dialog(io, last_code, &dialog))
    return false;
  // The code may come from an earlier dialog when this one had no EVENT line with a number.
  const int code = *last_code;
  std::vector<entry_s> &entries = dialog.entries;
  const bool colour = kind == select_kind_t::colour;
  // With no entries, only a cancelled end (-2) is rewritten: its DIALOG_END line is replaced by an
  // empty selection confirmed with OK. Any other end is written as it was.
  if (entries.empty()) {
    if (!end_reads(dialog.end, CANCELLED_END))
      return io.write(dialog.end);
    return io.write(kvui::format("EVENT VALUE_CHANGED %d, 0, 0 ! list", code)) && io.write("ASK_ITEM = 0") &&
           io.write(kvui::format("OK %d  ! OK Button Pressed", code)) && (!colour || io.write("ASK_ITEM = 0"));
  }
  if (kind == select_kind_t::type && !split_body_entry(io, &entries))
    return false;
  const int count = static_cast<int>(entries.size());
  // With three entries this writes the event, ASK_ITEM = 3 and three POSITION lines, then OK.
  // Colour repeats the ASK_ITEM and the positions after OK. Every kind then writes END_ITEM 0 (1
  // UNKN) = 3 and the positions once more, then the end, where an end reading 20 becomes the
  // detail-filtering end.
  if (!io.write(kvui::format("EVENT VALUE_CHANGED %d, 0, 0", code)) || !io.write(kvui::format("ASK_ITEM = %d", count)) ||
      !write_positions(io, entries) || !io.write(kvui::format("OK %d  ! OK Button Pressed", code)))
    return false;
  if (colour && (!io.write(kvui::format("ASK_ITEM  = %d", count)) || !write_positions(io, entries)))
    return false;
  if (!io.write(kvui::format("END_ITEM 0 (1 UNKN) = %d", count)) || !write_positions(io, entries))
    return false;
  return io.write(end_reads(dialog.end, DETAIL_FILTERING_END) ? "DIALOG_END 1, 1 ! Detail Filtering" : dialog.end);
}

bool write_filter_methods(pass_io &io, int last_code) {
  std::string line;
  // Only the line right after the DIALOG_BEGIN is looked at. A line that is not a DIALOG_END with
  // a number is written unchanged, and the rest of the dialog then passes through select_by's
  // loop.
  if (!io.read(&line))
    return io.failed() ? false : io.fail(why::UNFINISHED);
  int value = 0;
  if (!begins(line, "DIALOG_END") || !number_after_keyword(line, &value))
    return io.write(line);
  // A value of 0 or more becomes an activation of the block: with last_code 5 and value 2, "EVENT
  // ACTIVATE 5, 1, 2" and three more lines replace the end.
  if (value >= 0)
    return io.write(kvui::format("EVENT ACTIVATE %d, 1, %d", last_code, value)) &&
           io.write(kvui::format("ASK_ITEM = %d ! BLO", value)) &&
           io.write(kvui::format("END_ITEM 1 (1 UNKN) = %d ! BLO", value)) && io.write("DIALOG_END 1, -1");
  // The dialog keeps its end, however it was left.
  if (value == CANCELLED_END && !io.write("END_ITEM 1 (1 UNKN) = -1 ! BLO"))
    return false;
  return io.write(line);
}

bool write_curve_filter(pass_io &io, int *last_code) {
  select_dialog_s dialog;
  if (!read_select_dialog(io, last_code, &dialog))
    return false;
  // The old dialog's lines are replaced by the OK line twice, the entry count and the positions.
  // Unlike write_select_by's, this END_ITEM line has no UNKN.
  const std::string ok = kvui::format("OK %d  ! OK Button Pressed", *last_code);
  return io.write(ok) && io.write(ok) &&
         io.write(kvui::format("END_ITEM 0 (1) = %d", static_cast<int>(dialog.entries.size()))) &&
         write_positions(io, dialog.entries) && io.write(dialog.end);
}

} // namespace

bool class_selection(pass_io &io) {
  // treating runs from a class-selection DIALOG_BEGIN to the first line after its END_ITEM block.
  // nesting counts that dialog and each DIALOG_BEGIN inside it, so the END_ITEM run that brings
  // nesting to 0 belongs to the outer dialog.
  bool treating = false;
  int nesting = 0;
  bool in_block = false;   // the outer dialog's END_ITEM block
  bool inner_block = false; // an inner dialog's END_ITEM lines
  std::string line;
  while (io.read(&line)) {
    const bool end_item = begins(line, "END_ITEM");
    if (in_block) {
      if (end_item) {
        std::string out;
        if (class_end_item(line, &out) && !io.write(out))
          return false;
        continue;
      }
      // The first line after the block ends the dialog's treatment.
      treating = in_block = false;
    }
    if (!treating) {
      if (!io.write(line))
        return false;
      if (class_selection_dialog(line)) {
        treating = true;
        nesting = 1;
        inner_block = false;
      }
      continue;
    }
    if (end_item) {
      // A run of END_ITEM lines ends one dialog: an inner one's are dropped.
      if (inner_block)
        continue;
      // With one inner DIALOG_BEGIN, nesting is 2. The inner dialog's first END_ITEM brings it to
      // 1 and is dropped with the rest of its run; the next END_ITEM run brings it to 0.
      if (--nesting > 0) {
        inner_block = true;
        continue;
      }
      in_block = true;
      std::string out;
      if (class_end_item(line, &out) && !io.write(out))
        return false;
      continue;
    }
    inner_block = false;
    if (begins(line, "DIALOG_BEGIN"))
      ++nesting;
    const std::optional<class_event_s> event =
        begins(line, "EVENT") ? read_class_event(line) : std::nullopt;
    if (!event || (event->item != SELECT_ALL_ITEM && event->item != BLOCK_ITEM)) {
      if (!io.write(line))
        return false;
      continue;
    }
    const bool select_all = event->item == SELECT_ALL_ITEM;
    // "EVENT ACTIVATE 4, 11, 3" becomes "EVENT ACTIVATE 4, 10, 3", and its ASK_ITEM line becomes
    // "ASK_ITEM = 3". A select-all event becomes item 9 with value 1 and ASK_ITEM = 1, whatever
    // its value was.
    const std::string rewritten = select_all
                                      ? kvui::format("EVENT %s %d, 9, 1", event->name.c_str(), event->code)
                                      : kvui::format("EVENT %s %d, 10, %d", event->name.c_str(), event->code, event->value);
    if (!io.write(rewritten))
      return false;
    // The ASK_ITEM line is consumed and replaced. A missing one, or the end of the lines, fails
    // the pass.
    if (!io.read(&line) || !holds(line, "ASK_ITEM"))
      return io.failed() ? false : io.fail(why::NO_ASK_ITEM);
    if (!io.write(kvui::format("ASK_ITEM = %d", select_all ? 1 : event->value)))
      return false;
  }
  // io.read also answers false after a failure, so failed() tells a failure apart from the end of
  // the lines.
  return !io.failed();
}

bool select_by(pass_io &io) {
  // last_code outlives each dialog. Only the colour, type and curve-filter handlers update it,
  // from the EVENT lines they read; a filter-methods dialog uses the latest code, or 0 before any.
  int last_code = 0;
  std::string line;
  while (io.read(&line)) {
    // The DIALOG_BEGIN line is always kept. A handler then reads the rest of that dialog itself
    // and writes what stands in its place.
    const select_kind_t kind = select_kind(line);
    if (!io.write(line))
      return false;
    bool written = true;
    switch (kind) {
    case select_kind_t::colour:
    case select_kind_t::type:
      written = write_select_by(io, kind, &last_code);
      break;
    case select_kind_t::filter_methods:
      written = write_filter_methods(io, last_code);
      break;
    case select_kind_t::curve_filter:
      written = write_curve_filter(io, &last_code);
      break;
    case select_kind_t::none:
      break;
    }
    if (!written)
      return false;
  }
  return !io.failed();
}

} // namespace kvui::macro::translate
