// The macro lines of file and directory boxes: written through the macro
// log, read back by the player.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include <kvui/macro_control.h>
#include "kvui/macro/macro_text.h"

namespace {

namespace text {
constexpr const char *FILE_BOX = "FILE_BOX";
constexpr const char *DIRECTORY_DIALOG = "DIRECTORY_DIALOG";
constexpr const char *FSB_ITEM = "FSB item";
constexpr const char *MISSING_FILE_BOX = "Missing file box information";
constexpr const char *FILE_BOX_FORM = "FILE BOX <resp>, <filename>";
constexpr const char *MISSING_DIRECTORY = "Missing directory box information";
constexpr const char *DIRECTORY_FORM = "DIRECTORY_DIALOG <resp>, <directory name>";
constexpr const char *INVALID_FILE_BOX = "Invalid file box information";
constexpr const char *SET_VALUE_FORM = "SET_VALUE <value>";
} // namespace text

// What stands for a name the box did not give.
constexpr const char *NO_NAME = "  ";

// An absent or empty name is written as the two blanks of NO_NAME. Other names go through escape,
// and take_field relies on the escaped name holding no blank.
std::string name_field(const char *name) {
  return name != nullptr && *name != '\0' ? kvui::macro::escape(name) : NO_NAME;
}

// A title is a comment at the end of the line: line ends in it become blanks.
std::string comment(const char *title) {
  // The title follows " ! " and is never read back, so only its control characters are blanked to
  // keep the record on one line.
  std::string out = title != nullptr ? title : "";
  for (char &c : out)
    if (static_cast<unsigned char>(c) < 0x20)
      c = ' ';
  return out;
}

// Action buttons carry no value and get no SET_VALUE line. On the current API, filter-change items
// get none either. Recording and playback both use this test, so the count of lines written
// matches the count read.
bool has_value(const MT_item_s &item) {
#if KVUI_EARLIER_API()
  return item.type != MT_ACTION_BUTTON; // the earlier release has no filter-change item
#elif KVUI_CURRENT_API()
  return item.type != MT_ACTION_BUTTON && item.type != MT_FILE_FILTER_CHANGED_CB;
#endif
}

// The item's integer variable, null for an item whose value is not one.
int *int_variable(const MT_item_s &item) {
  // For any other item type the recorded value is 0. On playback its line is still read, but the
  // value is dropped.
  switch (item.type) {
  case MT_INTEGER:
  case MT_TOGGLE_BUTTON:
  case MT_OPTION_MENU:
  case MT_RADIO_BOX:
    return static_cast<int *>(item.data);
  default:
    return nullptr;
  }
}

int item_value(const MT_item_s &item) {
  const int *variable = int_variable(item);
  return variable != nullptr ? *variable : 0;
}

// Takes `prefix` off the front of `rest`; false when it is not there.
bool skip(std::string_view &rest, std::string_view prefix) {
  if (!rest.starts_with(prefix))
    return false;
  rest.remove_prefix(prefix.size());
  return true;
}

// Takes one name field off the front of `rest`: the two blanks of no name,
// or an escaped name up to the next blank.
std::string_view take_field(std::string_view &rest) {
  // For example, "data%20x  *.txt  1 ! Open" gives the field "data%20x" and leaves "  *.txt  1 !
  // Open". A leading pair of blanks gives an empty field.
  if (skip(rest, NO_NAME))
    return {};
  // When no blank follows, find returns npos, and min makes the field run to the end.
  const std::size_t end = std::min(rest.find(' '), rest.size());
  const std::string_view field = rest.substr(0, end);
  rest.remove_prefix(end);
  return field;
}

// Reads "<keyword> <response>," and leaves `rest` after the comma.
bool read_head(const char *line, const char *keyword, int *response, std::string_view *rest) {
  if (line == nullptr)
    return false;
  int used = 0;
  char word[32] = {};
  // %n is stored only once the comma has matched, yet sscanf still returns 2 without it. used == 0
  // is what catches a line with no comma.
  if (std::sscanf(line, "%31s %d,%n", word, response, &used) != 2 || used == 0 ||
      std::strcmp(word, keyword) != 0)
    return false;
  *rest = std::string_view(line + used);
  return true;
}

// A name field back to the name: "" for the blanks of no name.
bool read_name(std::string_view field, char *out, std::size_t size) {
  if (field.empty()) {
    out[0] = '\0';
    return true;
  }
  const std::optional<std::string> name = kvui::macro::unescape(field);
  // An escape that will not decode, or a name that does not fit with its terminator, is refused
  // rather than cut short.
  if (!name || name->size() >= size)
    return false;
  std::memcpy(out, name->c_str(), name->size() + 1);
  return true;
}

bool out_of_step(const char *what, const char *form, const char *line) {
  MACRO_sync_error(what, nullptr, form, line);
  return false;
}

} // namespace

void MACRO_record_file_box(int response, const char *file_name, const char *filter,
                           bool user_entry, const char *title, int count, const MT_item_s *items) {
  if (MACRO_isPlayback())
    return;
  // The line is keyword, response and comma, then a blank, the name field, two blanks, the filter
  // field, two blanks, the 0/1 entry flag and the title comment. With no file name the line is
  // "FILE_BOX 1,     *.txt  0 ! t".
  MACRO_log_printf("%s %d, %s  %s  %d ! %s", text::FILE_BOX, response,
                   name_field(file_name).c_str(), name_field(filter).c_str(), user_entry ? 1 : 0,
                   comment(title).c_str());
  // One SET_VALUE line follows for each valued item, in item order, and play_item_values reads
  // them in that same order.
  for (int i = 0; items != nullptr && i < count; ++i)
    if (has_value(items[i]))
      MACRO_log_printf("   SET_VALUE: %d ! %s", item_value(items[i]), text::FSB_ITEM);
}

void MACRO_record_directory_box(int response, const char *directory, const char *title) {
  if (MACRO_isPlayback())
    return;
  MACRO_log_printf("%s %d, %s ! %s", text::DIRECTORY_DIALOG, response,
                   name_field(directory).c_str(), comment(title).c_str());
}

bool MACRO_pb_file_box_line(const char *line, MACRO_file_box_answer_s *answer) {
  std::string_view rest;
  MACRO_file_box_answer_s read{};
  bool ok = answer != nullptr && read_head(line, text::FILE_BOX, &read.response, &rest) &&
            skip(rest, " ");
  if (ok) {
    const std::string_view name = take_field(rest);
    ok = skip(rest, "  ") && read_name(name, read.file_name, sizeof read.file_name);
  }
  if (ok) {
    const std::string_view filter = take_field(rest);
    ok = skip(rest, "  ") && read_name(filter, read.filter, sizeof read.filter) &&
         (rest.starts_with("0") || rest.starts_with("1"));
  }
  if (!ok)
    return out_of_step(text::MISSING_FILE_BOX, text::FILE_BOX_FORM, line);
  // front() is safe here because ok required rest to start with '0' or '1'.
  read.user_entry = rest.front() == '1';
  *answer = read;
  return true;
}

bool MACRO_pb_directory_box_line(const char *line, int *response, char *directory, int size) {
  std::string_view rest;
  int read = 0;
  // After the name, only the end of the line or " !" is accepted, so stray text after the name
  // makes the line fail.
  const bool ok = response != nullptr && directory != nullptr && size > 0 &&
                  read_head(line, text::DIRECTORY_DIALOG, &read, &rest) && skip(rest, " ") &&
                  read_name(take_field(rest), directory, static_cast<std::size_t>(size)) &&
                  (rest.empty() || rest.starts_with(" !"));
  if (!ok)
    return out_of_step(text::MISSING_DIRECTORY, text::DIRECTORY_FORM, line);
  *response = read;
  return true;
}

namespace {

// The recorded values of the box's extra items, one SET_VALUE line each,
// taken only when every line is sound.
bool play_item_values(int count, MT_item_s *items) {
  // Values are gathered first and stored only after every line has read cleanly. A bad line leaves
  // all items unchanged, though the lines already read are consumed.
  std::vector<std::pair<int *, int>> values;
  for (int i = 0; items != nullptr && i < count; ++i) {
    if (!has_value(items[i]))
      continue;
    std::string line;
    int value = 0;
    char word[32] = {};
    if (!MACRO__read_line_no_step(&line) ||
        std::sscanf(line.c_str(), "%31s %d", word, &value) != 2 ||
        std::strcmp(word, "SET_VALUE:") != 0)
      return out_of_step(text::INVALID_FILE_BOX, text::SET_VALUE_FORM, line.c_str());
    values.emplace_back(int_variable(items[i]), value);
  }
  for (const auto &[variable, value] : values)
    if (variable != nullptr)
      *variable = value;
  return true;
}

} // namespace

bool MACRO_pb_file_box(int *response, char *file_name, char *filter, int count, MT_item_s *items,
                       bool *user_entry) {
  std::string line;
  // Nothing is consumed when not playing back or when peek returns 0.
  if (response == nullptr || file_name == nullptr || filter == nullptr || user_entry == nullptr ||
      !MACRO_isPlayback() || MACRO__peek_line(nullptr, nullptr) == 0)
    return false;
  MACRO__read_line_no_step(&line);
  MACRO_file_box_answer_s answer{};
  if (!MACRO_pb_file_box_line(line.c_str(), &answer))
    return false;
  // The filter buffer is checked at compile time to fit the caller's. The file name is checked
  // against MT_FILE_NAME_SIZE at run time before it is copied.
  static_assert(sizeof answer.filter <= MT_FILTER_SIZE);
  if (std::strlen(answer.file_name) >= MT_FILE_NAME_SIZE)
    return out_of_step(text::INVALID_FILE_BOX, text::FILE_BOX_FORM, line.c_str());
  if (!play_item_values(count, items))
    return false;
  *response = answer.response;
  *user_entry = answer.user_entry && answer.response == MT_RESPONSE_OK;
  if (*user_entry)
    return true;
  // A cancel keeps the caller's file name, and an empty recorded filter keeps the caller's filter.
  if (answer.response != MT_RESPONSE_CANCEL)
    std::strcpy(file_name, answer.file_name);
  if (answer.filter[0] != '\0')
    std::strcpy(filter, answer.filter);
  return true;
}

bool MACRO_pb_directory_box(int *response, char *directory, int size) {
  std::string line;
  if (response == nullptr || directory == nullptr || size <= 0 || !MACRO_isPlayback() ||
      MACRO__peek_line(nullptr, nullptr) == 0)
    return false;
  // The line is taken before it is parsed, so a malformed directory line is still consumed.
  MACRO__read_line_no_step(&line);
  return MACRO_pb_directory_box_line(line.c_str(), response, directory, size);
}
