// Stored toolbar layout values: the three position values read within the
// bounds of a short, written back in the same form; item-name lists matched
// element by element; the registry's log lines and the debug dump.
#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>
#include <string>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "earlier/toolbars/tbr_earlier_internal.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace kvui::earlier_toolbars {
namespace {

// The debug flag that turns on dump_entry when the checking level is above 0.
constexpr const char *DEBUG_TOKEN = "tbr_reg";
constexpr char LIST_SEPARATOR = ',';

// One number at `at`: optional blanks, a sign, digits; within a short.
bool read_number(std::string_view text, std::size_t &at, int &number) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
    ++at;
  std::size_t start = at;
  if (at < text.size() && (text[at] == '-' || text[at] == '+'))
    ++at;
  const std::size_t digits = at;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0)
    ++at;
  if (at == digits)
    return false;
  // std::from_chars takes no leading '+', so the sign is stepped over once digits are known to
  // follow it.
  if (text[start] == '+')
    ++start;
  long value = 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + at, value);
  if (error != std::errc{} || end != text.data() + at || value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max())
    return false;
  number = static_cast<int>(value);
  return true;
}

void note(const char *message) { ERROR_lprintf("TBR_REG:: %s\n", message); }

// One value: the numbers it gives, or -1 when it could not be read.
int read_value(const char *text, std::string_view pattern, int *numbers, int count) {
  // -1 tells a value that was not given apart from one that gave 0 numbers, so only the latter is
  // logged as short.
  if (text == nullptr)
    return -1;
  return read_numbers(text, pattern, numbers, count);
}

} // namespace

// Example: "1,2,+3+4,5+6+7+8" read by POSITION_PATTERN gives 8; "1, 2" still gives 2, because
// blanks are passed over before a number, but "1 ,2" stops after 1.
int read_numbers(std::string_view text, std::string_view pattern, int *numbers, int count) {
  std::size_t at = 0;
  int read = 0;
  for (const char wanted : pattern) {
    if (wanted == 'd') {
      // The read == count check keeps writes inside `numbers` when the pattern holds more 'd's
      // than count.
      if (read == count || !read_number(text, at, numbers[read]))
        return read;
      ++read;
    } else {
      if (at >= text.size() || text[at] != wanted)
        return read;
      ++at;
    }
  }
  return read;
}

bool read_positions(TBR_layout_entry_s *entry, const char *position, const char *default_position,
                    const char *float_position) {
  bool any = false;
  int p[POSITION_NUMBERS] = {};
  // Only a complete value is applied: with fewer than 8 numbers no position field of the entry
  // changes.
  const int got = read_value(position, POSITION_PATTERN, p, POSITION_NUMBERS);
  if (got == POSITION_NUMBERS) {
    // Any positive first number is stored as shown (1); zero or negative as 0.
    entry->shown = p[0] > 0 ? 1 : 0;
    entry->docking_position = p[1];
    entry->float_x = static_cast<std::int16_t>(p[2]);
    entry->float_y = static_cast<std::int16_t>(p[3]);
    entry->dock_x = static_cast<std::int16_t>(p[4]);
    entry->dock_y = static_cast<std::int16_t>(p[5]);
    entry->row = static_cast<std::int16_t>(p[6]);
    entry->column = static_cast<std::int16_t>(p[7]);
    any = true;
  } else if (got >= 0) {
    note("Not enough data in POS_FMT");
  }
  int d[DEFAULT_POSITION_NUMBERS] = {};
  const int got_default = read_value(default_position, DEFAULT_POSITION_PATTERN, d, DEFAULT_POSITION_NUMBERS);
  if (got_default == DEFAULT_POSITION_NUMBERS) {
    for (int i = 0; i < DEFAULT_POSITION_NUMBERS; ++i)
      entry->default_position[i] = static_cast<std::int16_t>(d[i]);
    any = true;
  } else if (got_default >= 0) {
    note("Not enough data in DEF_POS_FMT");
  }
  int f[FLOAT_POSITION_NUMBERS] = {};
  const int got_float = read_value(float_position, FLOAT_POSITION_PATTERN, f, FLOAT_POSITION_NUMBERS);
  if (got_float == FLOAT_POSITION_NUMBERS) {
    entry->float_width = static_cast<std::int16_t>(f[0]);
    entry->float_height = static_cast<std::int16_t>(f[1]);
    any = true;
  } else if (got_float >= 0) {
    note("Not enough data in FLOAT_POS_FMT");
  }
  return any;
}

// Written in the form POSITION_PATTERN reads, e.g. shown 1, position 2, float -5,20, dock 5,6, row
// 0, column 1 gives "1,2,+-5+20,5+6+0+1", which reads back as the same 8 numbers because the
// literal '+' is matched before read_number takes "-5".
std::string position_text(const TBR_layout_entry_s *e) {
  char text[96];
  std::snprintf(text, sizeof text, "%d,%d,+%d+%d,%d+%d+%d+%d", e->shown, e->docking_position, e->float_x,
                e->float_y, e->dock_x, e->dock_y, e->row, e->column);
  return text;
}

// Every comma splits, with nothing trimmed: "" gives one empty element and "a,,b" gives "a", ""
// and "b".
std::vector<std::string_view> list_elements(std::string_view list) {
  std::vector<std::string_view> elements;
  while (true) {
    const std::size_t comma = list.find(LIST_SEPARATOR);
    elements.push_back(list.substr(0, comma));
    if (comma == std::string_view::npos)
      return elements;
    list.remove_prefix(comma + 1);
  }
}

// Whole elements only: "ab,c" does not have "a", and an empty name is found in an empty list or at
// an empty element.
bool list_has(std::string_view list, std::string_view name) {
  while (true) {
    const std::size_t comma = list.find(LIST_SEPARATOR);
    if (list.substr(0, comma) == name)
      return true;
    if (comma == std::string_view::npos)
      return false;
    list.remove_prefix(comma + 1);
  }
}

std::string item_list_name(const TBR__item_s *item, int position) {
  // A separator's name comes from its position, so it changes when items before it are added or
  // moved.
  if (item->type == TBR__SEPARATOR_ITEM)
    return "sep_" + std::to_string(position);
  const char *name = TBR__ask_item_name(item);
  // An item with no name is listed as the empty string.
  return name != nullptr ? name : "";
}

void log_registry_error(int code, const char *tag) {
  switch (code) {
  // REG_OK logs nothing, so callers may pass any code through.
  case REG_OK:
    break;
  case REG_CORRUPT_KEY:
  case REG_CORRUPT_VALUE:
    ERROR_lprintf("TBR_REG:: CORRUPT(KEY or VALUE) - for <%s>\n", tag);
    break;
  case REG_KEY_NOT_FOUND:
    ERROR_lprintf("TBR_REG:: CANNOT_LOCATE_KEY for <%s>\n", tag);
    break;
  case REG_VALUE_NOT_FOUND:
    ERROR_lprintf("TBR_REG:: CANNOT_LOCATE_VALUE for <%s>\n", tag);
    break;
  default:
    ERROR_lprintf("TBR_REG:: Error reading reg for <%s>\n", tag);
    break;
  }
}

// Both a checking level above 0 and the debug flag must be on.
bool debug_dump_on() { return ERROR_ask_checking_level() > 0 && RDEBUG_ask_flag(DEBUG_TOKEN, RDEBUG_FLAG_ON); }

// Prints to standard output and flushes it, so the dump appears at once even when output is
// buffered.
void dump_entry(const char *caption, const TBR_layout_entry_s *e) {
  std::printf("%s::------------------------------------\n", caption);
  std::printf("title   = \t%s\n", e->title != nullptr ? e->title : "");
  std::printf("file    = \t%s\n", e->file != nullptr ? e->file : "");
  std::printf("show    = \t%d\n", e->shown);
  std::printf("pos     = \t%d\n", e->docking_position);
  std::printf("row     = \t%d\n", e->row);
  std::printf("col     = \t%d\n", e->column);
  std::printf("dock_x  = \t%d\n", e->dock_x);
  std::printf("dock_y  = \t%d\n", e->dock_y);
  std::printf("float_x = \t%d\n", e->float_x);
  std::printf("float_y = \t%d\n", e->float_y);
  if (e->show_list != nullptr)
    std::printf("\nshow items = \t\t%s\n", e->show_list);
  else
    std::printf("\nshow items = \t\t<>\n");
  if (e->hide_list != nullptr)
    std::printf("\nhide items = \t\t%s\n", e->hide_list);
  else
    std::printf("\nhide items = \t\t<>\n");
  std::printf("----------------------------------------\n");
  std::fflush(stdout);
}

} // namespace kvui::earlier_toolbars
