// Values of more than one part: option toggles (an option and its toggle),
// selection steps (a step and its filter), multi-line texts (one LINE line
// per line of text, cut into SUB_LINE parts), the colours of a colour tool
// (a bit word per 32 colours) and the selected entries of a list.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "basesvc/text/iti.h"
#include <kvui/desc.h>
#include <kvui/desc_ops.h>
#include <kvui/desc_steps.h>
#include <kvui/dlg.h>
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/mt_boxes.h>
#include "kvui/base/reports.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/macro_internal.h"
#include "kvui/macro/lines/macro_line_io.h"
#include "kvui/macro/lines/macro_line_scan.h"
#include "kvui/macro/values/macro_item_values.h"
#include "kvui/macro/values/macro_value_hooks.h"

namespace ml = kvui::macro::lines;
namespace mv = kvui::macro::values;

namespace {

namespace text {
// Keyword of the first line of each text line's group; any further parts of that line follow on
// SUB_LINE lines.
constexpr const char *LINE = "LINE";
constexpr const char *SUB_LINE = "SUB_LINE";
// Keyword of the line holding a colour tool's bit words.
constexpr const char *COLORS = "COLORS";
constexpr const char *SYNTAX = "Macro syntax is incorrect.";
constexpr const char *BAD_KEYWORD = "The macro line has an invalid key word. ";
constexpr const char *NO_PART_COUNT = "The macro line is missing the number of sub lines. ";
constexpr const char *NO_FIRST_PART = "Missing the content of first sub macro line";
constexpr const char *NO_PART = "Missing the content of the sub macro line";
constexpr const char *INCOMPLETE = "Incomplete macro file.";
constexpr const char *MORE_PARTS = "Expecting more sub macro lines";
constexpr const char *MORE_LINES = "Expecting more lines for multi-line tex";
constexpr const char *COLOUR_SYNTAX = "Invalid ASK_ITEM syntax for color.";
constexpr const char *COLOUR_HINT =
    "Expecting: ASK_ITEM location (1 CTOL) = number of selected colors";
constexpr const char *COLOUR_COMMENT = "Multi-Ask selected colors";
constexpr const char *NO_DATA = "No location for data";
constexpr const char *NO_FILTER = "No location for selection steps filter data";
constexpr const char *POSITION_COMMENT = "Index/contents of selected item";
constexpr const char *TOO_LONG = "!!! Macro -  string too long : len = ";
} // namespace text

// A line of text is written in parts of this many characters.
constexpr std::size_t PART_LENGTH = 100;
// The longest part read back from a LINE or SUB_LINE line.
constexpr int MAX_PART = 132;
// Colour tools offer this many colours, written as bits of 32-bit words.
constexpr int COLOUR_COUNT = 217;
// Seven words of 32 bits give 224 bits, enough for 217 colours; the last word's lowest 7 bits are
// never set.
constexpr int COLOUR_WORDS = 7;
constexpr int BITS_PER_WORD = 32;
// A recorded count of -1 stands for a selection holding the single entry -1, written without a
// COLORS line.
constexpr int NO_COLOUR = -1;
// A POSITION line longer than this is cut.
constexpr std::size_t MAX_POSITION_LINE = 365;

// ---- Multi-line texts ----

// The parts of one line: cut by characters (UTF-8) for a wide item, by
// bytes otherwise; an empty line is one empty part.
std::vector<std::string> parts_of(const std::string &line, bool wide) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start < line.size() || parts.empty()) {
    std::size_t end = start;
    // Each step takes one byte and, for a wide item, any following UTF-8 continuation bytes, so a
    // part holds up to 100 characters and never splits a sequence; 250 ASCII characters give parts
    // of 100, 100 and 50.
    for (std::size_t taken = 0; end < line.size() && taken < PART_LENGTH; ++taken) {
      ++end;
      while (wide && end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
        ++end;
    }
    parts.push_back(line.substr(start, end - start));
    start = end;
  }
  return parts;
}

// Wide items are read from wide_lines, and each converted string is copied before it is freed.
// Narrow items use lines, and null entries become empty strings.
std::vector<std::string> lines_of(const UICOM_multi_line_text_t *text, bool wide) {
  std::vector<std::string> lines;
  for (int i = 0; i < text->count; ++i) {
    if (wide && text->wide_lines != nullptr) {
      char *shown = TEXT_ask_string(text->wide_lines[i], nullptr);
      lines.emplace_back(shown != nullptr ? shown : "");
      SM_free(shown);
    } else {
      lines.emplace_back(text->lines != nullptr && text->lines[i] != nullptr ? text->lines[i] : "");
    }
  }
  return lines;
}

// Releases every entry and both arrays and zeroes the count, leaving the text empty so
// replace_lines can refill it.
void free_lines(UICOM_multi_line_text_t *text) {
  for (int i = 0; i < text->count; ++i) {
    if (text->lines != nullptr)
      SM_free(text->lines[i]);
    if (text->wide_lines != nullptr)
      TEXT_free(text->wide_lines[i]);
  }
  SM_free(text->lines);
  SM_free(text->wide_lines);
  text->lines = nullptr;
  text->wide_lines = nullptr;
  text->count = 0;
}

// The caller's lines replaced by the recorded ones.
void replace_lines(UICOM_multi_line_text_t *text, const std::vector<std::string> &lines,
                   bool wide) {
  free_lines(text);
  const std::size_t count = lines.size();
  text->count = static_cast<std::int32_t>(count);
  // The arrays get one more slot than there are lines, and calloc zeroes it, so each pointer array
  // ends with a null entry.
  text->lines = static_cast<char **>(SM_calloc_persistent(count + 1, sizeof(char *)));
  if (wide)
    text->wide_lines = static_cast<TEXT_s **>(SM_calloc_persistent(count + 1, sizeof(TEXT_s *)));
  for (std::size_t i = 0; i < count; ++i) {
    text->lines[i] = SM_string_copy(lines[i].c_str());
    if (wide)
      text->wide_lines[i] = TEXT_create_string(lines[i].c_str());
  }
}

// Reports through MACRO_sync_error and returns false, so callers can return its result directly as
// their failure.
bool bad_part_line(const char *hint, const char *expected, const std::string &line) {
  MACRO_sync_error(text::SYNTAX, hint, expected, line.c_str());
  return false;
}

void warn_incomplete(const char *second) {
  const char *lines[] = {text::INCOMPLETE, second};
  kvui::macro::show_box(text::INCOMPLETE, lines, 2, WARNING_MB, nullptr);
}

// The quoted part of a LINE or SUB_LINE line: empty without quotes, false
// for an opening quote without a closing one.
bool part_of(const std::string &line, std::string *part) {
  // Room for the longest part, 132 characters, plus the terminator.
  char buffer[MAX_PART + 1] = "";
  if (line.find('"') == std::string::npos) {
    part->clear();
    return true;
  }
  // An opening quote whose string cannot be extracted counts as a syntax error.
  if (!MACRO__extract_quoted_string(line.c_str(), buffer, sizeof buffer))
    return false;
  *part = buffer;
  return true;
}

// One LINE group; false after a syntax error; `*ended` when the file ended.
bool read_line_group(std::string *joined, bool *ended) {
  std::string line;
  // Running out of lines is not a syntax error; `joined` is left untouched and the caller sees
  // `ended`.
  if (!mv::take_line(&line)) {
    *ended = true;
    return true;
  }
  std::string_view rest = ml::trimmed(line);
  const std::string expected_line = std::string(text::LINE).append(" (number of sub lines) <value>");
  if (ml::take_word(rest) != text::LINE)
    return bad_part_line(text::BAD_KEYWORD, expected_line.c_str(), line);
  // The part count follows "(": `LINE (3) "abc"` gives 3, with "abc" as the first part and two
  // SUB_LINE lines expected after it.
  const auto count = ml::take(rest, "(") ? ml::take_int(rest) : std::nullopt;
  if (!count)
    return bad_part_line(text::NO_PART_COUNT, expected_line.c_str(), line);
  std::string part;
  if (!part_of(line, &part))
    return bad_part_line(text::NO_FIRST_PART, expected_line.c_str(), line);
  *joined = part;
  const std::string expected_part = std::string(text::SUB_LINE).append("  <value>");
  // Starts at 1 because the first part sits on the LINE line itself, so a count of 0 or 1 reads no
  // SUB_LINE lines.
  for (int i = 1; i < *count; ++i) {
    // If the file ends mid-group, the parts read so far stay in `joined` after the warning.
    if (!mv::take_line(&line)) {
      warn_incomplete(text::MORE_PARTS);
      *ended = true;
      return true;
    }
    std::string_view sub = ml::trimmed(line);
    if (ml::take_word(sub) != text::SUB_LINE)
      return bad_part_line(text::BAD_KEYWORD, expected_part.c_str(), line);
    if (!part_of(line, &part))
      return bad_part_line(text::NO_PART, expected_part.c_str(), line);
    *joined += part;
  }
  return true;
}

// ---- Colours ----

std::string colour_words(const int *colours, int count) {
  std::uint32_t words[COLOUR_WORDS] = {};
  for (int i = 0; i < count; ++i)
    if (colours[i] >= 0 && colours[i] < COLOUR_COUNT)
      words[colours[i] / BITS_PER_WORD] |= 0x80000000U >> (colours[i] % BITS_PER_WORD);
  std::string shown;
  char word[16];
  for (std::uint32_t bits : words) {
    std::snprintf(word, sizeof word, "%.8x ", bits);
    shown += word;
  }
  return shown;
}

// The colours of a COLORS line, at most `count` of them.
std::vector<int> colours_of(const std::string &line, int count) {
  std::vector<int> colours;
  std::string_view rest = ml::trimmed(line);
  // A line without the COLORS keyword yields no colours.
  if (ml::take_word(rest) != text::COLORS)
    return colours;
  for (int w = 0; w < COLOUR_WORDS; ++w) {
    const std::string_view word = ml::take_word(rest);
    // Stops at the first missing word or the first word longer than 8 hex digits; the words read
    // before it still count.
    if (word.empty() || word.size() > 8)
      break;
    const std::uint32_t bits =
        static_cast<std::uint32_t>(std::strtoul(std::string(word).c_str(), nullptr, 16));
    for (int b = 0; b < BITS_PER_WORD; ++b) {
      const int index = w * BITS_PER_WORD + b;
      // Bits past colour 216 are ignored, and once `count` colours are collected any further set
      // bits are dropped.
      if (index < COLOUR_COUNT && (bits & (0x80000000U >> b)) != 0 &&
          static_cast<int>(colours.size()) < count)
        colours.push_back(index);
    }
  }
  return colours;
}

bool colour_error(const std::string &line) {
  MACRO_sync_error(text::COLOUR_SYNTAX, text::COLOUR_HINT, nullptr, line.c_str());
  return false;
}

// The recorded colours put into the item and the caller's array.
bool play_colours(KVUI_descriptor_s *item, int *count, int **colours) {
  std::string line;
  if (!mv::take_line(&line))
    return false;
  // The count is read after "=": "ASK_ITEM 3 (1 CTOL) = 2" gives 2, and a COLORS line is then
  // read. Counts outside -1..217 are errors.
  const std::size_t equals = line.find('=');
  std::string_view rest = equals == std::string::npos ? std::string_view{}
                                                       : std::string_view(line).substr(equals + 1);
  const auto recorded = equals == std::string::npos ? std::nullopt : ml::take_int(rest);
  if (!recorded || *recorded < NO_COLOUR || *recorded > COLOUR_COUNT)
    return colour_error(line);
  std::vector<int> played;
  // -1 plays back as the single NO_COLOUR entry, and 0 plays back as no colours; neither reads a
  // COLORS line.
  if (*recorded == NO_COLOUR) {
    played.push_back(NO_COLOUR);
  } else if (*recorded > 0) {
    std::string words;
    if (!mv::take_line(&words))
      return colour_error(line);
    played = colours_of(words, *recorded);
  }
  DESC_set_selected_colors(item, played.data(), static_cast<int>(played.size()));
  // The caller's old array is freed and replaced by a persistent copy, or by null when nothing was
  // played. The count is set in every successful case.
  if (colours != nullptr) {
    SM_free(*colours);
    *colours = played.empty() ? nullptr
                              : static_cast<int *>(SM_calloc_persistent(played.size(), sizeof(int)));
    if (*colours != nullptr)
      std::copy(played.begin(), played.end(), *colours);
  }
  *count = static_cast<int>(played.size());
  return true;
}

// ---- Selection steps ----

// The step and filter of a steps value ("<step>:<filter>").
bool split_steps(const std::string &text, int *step, int *filter) {
  // "5:2" gives step 5 and filter 2; a value without a colon, or with either side not an integer,
  // is refused.
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos)
    return false;
  std::string_view first = std::string_view(text).substr(0, colon);
  std::string_view second = std::string_view(text).substr(colon + 1);
  const auto s = ml::take_int(first);
  const auto f = ml::take_int(second);
  if (!s || !f)
    return false;
  *step = *s;
  *filter = *f;
  return true;
}

} // namespace

// ---- Reading multi-line values ----

bool MACRO__read_multi_line_parts(int count, std::vector<std::string> *lines) {
  lines->clear();
  for (int i = 0; i < count; ++i) {
    std::string joined;
    bool ended = false;
    if (!read_line_group(&joined, &ended))
      return false;
    if (ended) {
      if (i == 0 || joined.empty())
        warn_incomplete(text::MORE_LINES);
      if (!joined.empty())
        lines->push_back(joined);
      return true;
    }
    lines->push_back(joined);
  }
  return true;
}

// ---- The hooks ----

void MACRO_record_ask_value_steps(int dialog, KVUI_value_cb_s *step_value,
                                  KVUI_value_cb_s *filter_value, KVUI_descriptor_s *item) {
  if (item == nullptr || !mv::is_recorded(dialog))
    return;
  if (mv::plays_lines()) {
    MACRO_item_value_s recorded;
    if (MACRO_read_ask_item(item, &recorded, MACRO_READ_INTEGER) != MACRO_ITEM_ACCEPTED)
      return;
    int step = 0;
    int filter = 0;
    if (!split_steps(recorded.text, &step, &filter)) {
      MACRO_sync_error("The value is invalid based on the type.", nullptr, nullptr,
                       recorded.text.c_str());
      return;
    }
    // With a step callback, the step, filter and recorded text go into the callbacks and are
    // applied. Without one, the step goes into the item's data and the filter goes to the
    // descriptor.
    if (step_value != nullptr) {
      step_value->integer_value = step;
      if (filter_value != nullptr)
        filter_value->integer_value = filter;
      else
        ERROR_internal(text::NO_FILTER);
      ml::copy_to(recorded.text, step_value->string_value, sizeof step_value->string_value);
      MACRO_apply_item_value(step_value, item);
    } else if (item->data != nullptr) {
      *static_cast<int *>(item->data) = step;
      DESC_steps_set_number_of_filter(item, step, filter);
    } else {
      ERROR_internal(text::NO_DATA);
    }
  }
  if (MACRO_is_value_record_suppressed())
    return;
  // The step comes from the callback, else from the item's data, else 0; a missing filter callback
  // records 0.
  int step = 0;
  if (step_value != nullptr)
    step = step_value->integer_value;
  else if (item->data != nullptr)
    step = *static_cast<const int *>(item->data);
  const int filter = filter_value != nullptr ? filter_value->integer_value : 0;
  mv::line_head_s head{};
  if (!mv::head_of(item, step, &head))
    return;
  // The value is written as quoted "step:filter", the form split_steps reads back.
  MACRO_log_printf("%s%s %2d (%d %s %d) = %c%d%c%d%c  ! %s", mv::prefix(), mv::ITEM, head.number,
                   head.sensitive, head.code, head.dialog_id, '"', step, ':', filter, '"',
                   mv::comment_of(item, step).c_str());
}

void MACRO_record_ask_value_multi_line_text(int dialog, KVUI_descriptor_s *item,
                                            UICOM_multi_line_text_t *text) {
  if (item == nullptr || text == nullptr || !mv::is_recorded(dialog))
    return;
  const bool wide = DESC_ask_iti(item);
  if (mv::plays_lines()) {
    MACRO_item_value_s recorded;
    if (MACRO_read_ask_item(item, &recorded, MACRO_READ_TEXT) != MACRO_ITEM_ACCEPTED)
      return;
    replace_lines(text, recorded.lines, wide);
    // The guard lives until the end of this block, so it spans the DESC_set_multi_line_text call.
    const mv::value_suppression_s suppressed;
    DESC_set_multi_line_text(item, text, true);
  }
  mv::line_head_s head{};
  if (!mv::head_of(item, 0, &head))
    return;
  // Lines are read back from `text`, so after playback the recorded ones are written. The count
  // line comes first, then one LINE line per text line with its part count and first part, and
  // then SUB_LINE lines for the rest.
  const std::vector<std::string> lines = lines_of(text, wide);
  MACRO_log_printf("%s%s %2d (%d %s %d) = %d", mv::prefix(), mv::ITEM, head.number, head.sensitive,
                   head.code, head.dialog_id, static_cast<int>(lines.size()));
  for (const std::string &line : lines) {
    const std::vector<std::string> parts = parts_of(line, wide);
    MACRO_log_printf("   %s (%d) %c%s%c", text::LINE, static_cast<int>(parts.size()), '"',
                     parts[0].c_str(), '"');
    for (std::size_t i = 1; i < parts.size(); ++i)
      MACRO_log_printf("       %s %c%s%c", text::SUB_LINE, '"', parts[i].c_str(), '"');
  }
}

void MACRO_record_ask_value_colors(int dialog, KVUI_descriptor_s *item, int *count,
                                   int **colours) {
  (void)dialog;
  if (item == nullptr || count == nullptr)
    return;
  if (mv::plays_lines() && !play_colours(item, count, colours))
    return;
  const char *code = MACRO__ask_desc_char_type(item->type);
  const int number = DESC_ask_mt_item_index(item);
  const int *shown = colours != nullptr ? *colours : nullptr;
  // A single -1 entry is written as count -1 with no COLORS line, which matches play_colours
  // reading no further line for -1.
  if (*count == 1 && shown != nullptr && shown[0] == NO_COLOUR) {
    MACRO_log_printf("ASK_ITEM %2d (1 %s) = %d ! %s", number, code != nullptr ? code : "",
                     NO_COLOUR, text::COLOUR_COMMENT);
    return;
  }
  // Otherwise the count is written, followed by the COLORS line of bit words.
  MACRO_log_printf("ASK_ITEM %2d (1 %s) = %d ! %s", number, code != nullptr ? code : "", *count,
                   text::COLOUR_COMMENT);
  MACRO_log_printf("   %s %s", text::COLORS,
                   colour_words(shown != nullptr ? shown : nullptr, shown != nullptr ? *count : 0)
                       .c_str());
}

// Only records; this hook reads nothing back during playback.
void MACRO_record_ask_value_list(DLG_cb_data_s *cb_data, int item_number, int count,
                                 const int *positions, char **texts, const char *comment) {
  KVUI_descriptor_s *item =
      cb_data != nullptr ? DESC_ask_dialog_descriptor(cb_data, item_number) : nullptr;
  if (item == nullptr) {
    if (kvui::checking())
      ERROR_internal("Cannot retrieve descriptor from dialog data for list.");
    return;
  }
  if (!mv::is_recorded(item->dialog) || MACRO_is_value_record_suppressed())
    return;
  mv::line_head_s head{};
  if (!mv::head_of(item, 0, &head))
    return;
  MACRO_log_printf(MACRO__ask_int_format(), mv::prefix(), mv::ITEM, head.number, head.sensitive,
                   head.code, head.dialog_id, count, comment != nullptr ? comment : " ");
  // One POSITION line per selected entry, holding its position and its quoted text; null texts are
  // written as empty strings.
  for (int i = 0; i < count && positions != nullptr; ++i) {
    const char *entry = texts != nullptr && texts[i] != nullptr ? texts[i] : "";
    std::string line =
        kvui::format(MACRO__ask_list_pos_format(), "POSITION", positions[i], '"', entry, '"',
                     text::POSITION_COMMENT);
    // A line longer than 365 characters is reported with its length and written with only the
    // position, without the text or the comment.
    if (line.size() > MAX_POSITION_LINE) {
      ERROR_lprintf("%s%d\n", text::TOO_LONG, static_cast<int>(line.size()));
      line = kvui::format("     %s = %d", "POSITION", positions[i]);
    }
    MACRO_log_printf("%s", line.c_str());
  }
}
