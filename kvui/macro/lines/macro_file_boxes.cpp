// The macro lines of file boxes and directory dialogs: the answer written
// when the user gave it, and read back in playback instead of asking.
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
#include "kvui/toolkit/item_arrays/mt_items_internal.h"
#include "kvui/base/release.h"
#include "kvui/macro/lines/macro_line_io.h"
#include "kvui/macro/lines/macro_line_scan.h"

namespace {

namespace ml = kvui::macro::lines;

namespace text {
constexpr const char *FILE_BOX = "FILE_BOX";
constexpr const char *SET_VALUE = "SET_VALUE";
constexpr const char *MESSAGE = "MESSAGE";
constexpr const char *DIRECTORY_DIALOG = "DIRECTORY_DIALOG";
constexpr const char *FSB_ITEM = "FSB item";
constexpr const char *MISSING_FILE_BOX = "Missing file box information";
constexpr const char *FILE_BOX_FORM = "FILE BOX <resp>, <filename>";
constexpr const char *INVALID_FILE_BOX = "Invalid file box information";
constexpr const char *FULL_FILE_BOX_FORM =
    "FILE BOX <resp>, <filename>, <filter>, <user entry state>";
constexpr const char *SET_VALUE_FORM = "SET_VALUE <value>";
constexpr const char *MISSING_DIRECTORY = "Missing directory box information";
constexpr const char *DIRECTORY_FORM = "DIRECTORY_DIALOG <resp>, <directory name>";
constexpr const char *UNRECORDABLE_NAME =
    "The name holds \"!\" or a double quote, which a macro line cannot keep:";
constexpr const char *TOO_LONG_NAME = "The name is too long for a macro line:";
} // namespace text

// What stands for a name the box did not give.
constexpr const char *NO_NAME = "  ";
// The longest name a box line keeps.
constexpr std::size_t MAX_NAME = 259;
// Files of this version or older carry one SET_VALUE line only.
constexpr double ONE_VALUE_VERSION = 4.3;
// A played directory dialog cancelled: the directory of one blank.
constexpr const char *CANCELLED_DIRECTORY = " ";

// A name in a box line ends at the comment's "!", and quotes change where
// the comment starts: such a name cannot be written so that it reads back.
bool recordable(const char *name) {
  if (name == nullptr)
    return true;
  if (std::strpbrk(name, "!\"\n") != nullptr) {
    ml::record_error(text::UNRECORDABLE_NAME, name);
    return false;
  }
  if (std::strlen(name) > MAX_NAME) {
    ml::record_error(text::TOO_LONG_NAME, name);
    return false;
  }
  return true;
}

const char *name_field(const char *name, int response) {
  return name != nullptr && *name != '\0' && response != MT_RESPONSE_CANCEL ? name : NO_NAME;
}

const char *comment_field(const char *comment) {
  return comment != nullptr && *comment != '\0' ? comment : NO_NAME;
}

// Extra items whose values the macro keeps: not the action buttons and
// filter-change callbacks of the box (every item in the earlier release).
bool has_value(const MT_item_s &item) {
  return kvui::earlier_release ||
         (item.type != MT_ACTION_BUTTON && item.type != kvui::mt::added_type::FILE_FILTER_CHANGED_CB);
}

// The item's integer variable, null for an item whose value is not one.
int *int_variable(const MT_item_s &item) {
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

// What a FILE_BOX line says.
struct file_box_line_s {
  int fields = 0; // as a scan of keyword, response, name would count them
  int response = MT_RESPONSE_CANCEL;
  std::string file;
  std::string filter;
  int user_entry = 0;
};

// Drops the line's last word and the blanks before it.
std::string_view without_last_word(std::string_view text) {
  text = ml::trimmed_end(text);
  const std::size_t blank = text.find_last_of(" \t");
  return blank == std::string_view::npos ? std::string_view{} : ml::trimmed_end(text.substr(0, blank));
}

// The file name may hold blanks and commas, so it is found from the end:
// the last word is the user-entry flag, the one before it the filter, and
// the name is what stands between the response's comma and the filter.
// A filter with a drive letter and blanks shows as a second colon in that
// name; the name then ends before the last colon's drive letter.
file_box_line_s read_file_box_line(std::string_view line) {
  file_box_line_s read;
  std::string_view rest = line;
  if (ml::take_word(rest).empty())
    return read;
  read.fields = 1;
  const std::optional<int> response = ml::take_int(rest);
  if (!response || !ml::take(rest, ","))
    return read;
  read.fields = 2;
  read.response = *response;
  const std::string_view body = ml::trimmed(rest);
  std::string_view words = body;
  const std::string_view flag_word = words.empty() ? std::string_view{} : [&] {
    const std::size_t blank = words.find_last_of(" \t");
    return blank == std::string_view::npos ? words : words.substr(blank + 1);
  }();
  std::string_view flag_rest = flag_word;
  const std::optional<int> flag = ml::take_int(flag_rest);
  read.user_entry = flag.value_or(0);
  std::string_view before_flag = without_last_word(body);
  const std::size_t blank = before_flag.find_last_of(" \t");
  if (!flag || blank == std::string_view::npos)
    return read; // no name between the comma and the filter
  std::string_view name = ml::trimmed_end(before_flag.substr(0, blank));
  std::string_view filter = before_flag.substr(blank + 1);
  const std::size_t last_colon = name.rfind(':');
  if (last_colon != std::string_view::npos && last_colon > 0 &&
      name.find(':') != last_colon) {
    filter = ml::trimmed(before_flag.substr(last_colon - 1));
    name = ml::trimmed_end(name.substr(0, last_colon - 1));
  }
  if (name.empty())
    return read;
  read.fields = 3;
  read.file = std::string(name);
  read.filter = std::string(filter);
  return read;
}

// A line beginning with the keyword, consumed; a sync error otherwise.
bool read_keyword_line(const char *keyword, const char *what, const char *form,
                       std::string *line) {
  if (!ml::read(line))
    return ml::out_of_step(what, form, "");
  if (!ml::begins_with(*line, keyword))
    return ml::out_of_step(what, form, *line);
  return true;
}

// The recorded values of the box's extra items, one SET_VALUE line each,
// given to the items only when every line is sound.
bool play_item_values(int count, MT_item_s *items) {
  std::vector<std::pair<int *, int>> values;
  const bool one_value = ml::file_version() <= ONE_VALUE_VERSION;
  for (int i = 0; items != nullptr && i < count; ++i) {
    if (!has_value(items[i]))
      continue;
    std::string line;
    if (!ml::read(&line) || !ml::contains_outside_quotes(line, text::SET_VALUE))
      return ml::out_of_step(text::INVALID_FILE_BOX, text::SET_VALUE_FORM, line);
    std::string_view rest = line;
    ml::take_word(rest);
    const std::optional<int> value = ml::take_int(rest);
    if (!value)
      return ml::out_of_step(text::INVALID_FILE_BOX, text::SET_VALUE_FORM, line);
    values.emplace_back(int_variable(items[i]), *value);
    if (one_value)
      break;
  }
  for (const auto &[variable, value] : values)
    if (variable != nullptr)
      *variable = value;
  return true;
}

// After a directory was chosen the box may have shown messages and been
// answered again: those lines go, and a FILE_BOX line next plays again.
bool another_answer_follows() {
  std::string next;
  if (!ml::peek(&next) || !ml::begins_with(next, text::MESSAGE))
    return false;
  while (ml::peek(&next) && ml::begins_with(next, text::MESSAGE))
    ml::read(nullptr);
  return ml::peek(&next) && ml::begins_with(next, text::FILE_BOX);
}

bool names_a_directory(const std::string &file) {
  return !file.empty() && (file.back() == '/' || file.back() == ']');
}

} // namespace

void MACRO_record_file_box(int response, const char *file, const char *filter, int count,
                           const MT_item_s *items, const char *comment) {
  const char *name = name_field(file, response);
  if (!recordable(name) || !recordable(filter))
    return;
  const bool user_entry =
      ml::user_entry_for_file_dialogs() && response == MT_RESPONSE_OK && !MACRO_isPlayback();
  MACRO_log_printf("%s %d, %s  %s  %d ! %s", text::FILE_BOX, response, name,
                   filter != nullptr ? filter : "", user_entry ? 1 : 0, comment_field(comment));
  for (int i = 0; items != nullptr && i < count; ++i)
    if (has_value(items[i]))
      MACRO_log_printf("   %s: %d ! %s", text::SET_VALUE, item_value(items[i]), text::FSB_ITEM);
}

bool MACRO_pb_file_box(int *response, char *file, char *filter, int count, MT_item_s *items,
                       int *user_entry, const char *comment) {
  if (!MACRO_isPlayback())
    return false;
  if (response == nullptr || file == nullptr || filter == nullptr || user_entry == nullptr) {
    MACRO_sync_error("Null pointer in argument, cannot playback FSB information", nullptr,
                     nullptr, nullptr);
    return false;
  }
  *user_entry = 0;
  std::string next;
  if (!ml::peek(&next))
    return false;
  file_box_line_s played;
  for (;;) {
    if (!MACRO_isPlayback())
      return true;
    std::string line;
    if (!read_keyword_line(text::FILE_BOX, text::MISSING_FILE_BOX, text::FILE_BOX_FORM, &line))
      return false;
    played = read_file_box_line(line);
    if (played.fields < 2 || (played.response == MT_RESPONSE_OK && played.fields < 3))
      return ml::out_of_step(text::INVALID_FILE_BOX, text::FULL_FILE_BOX_FORM, line);
    if (played.file.size() >= MT_FILE_NAME_SIZE ||
        played.filter.size() >= static_cast<std::size_t>(MT_FILTER_SIZE))
      return ml::out_of_step(text::INVALID_FILE_BOX, text::FULL_FILE_BOX_FORM, line);
    if (!play_item_values(count, items))
      return false;
    *user_entry = played.user_entry > 0 && played.response == MT_RESPONSE_OK &&
                          !ml::unattended_run() && !ml::syslog_playback()
                      ? 1
                      : 0;
    if (played.response != MT_RESPONSE_OK)
      break;
    if (!names_a_directory(played.file) || !another_answer_follows())
      break;
  }
  *response = played.response;
  if (played.response != MT_RESPONSE_CANCEL)
    ml::copy_to(played.file, file, MT_FILE_NAME_SIZE);
  if (!played.filter.empty())
    ml::copy_to(played.filter, filter, MT_FILTER_SIZE);
  if (*user_entry == 0)
    MACRO_record_file_box(played.response, played.response != MT_RESPONSE_CANCEL ? file : nullptr,
                          filter, count, items, comment);
  return true;
}

void MACRO_record_directory_dialog(int response, const char *directory, const char *comment) {
  const char *name = name_field(directory, response);
  if (!recordable(name))
    return;
  MACRO_log_printf("%s %d, %s ! %s", text::DIRECTORY_DIALOG, response, name,
                   comment_field(comment));
}

bool MACRO_pb_directory_dialog(int *response, char *directory, int size, const char *comment) {
  std::string line;
  if (!MACRO_isPlayback() || response == nullptr || directory == nullptr || size <= 0 ||
      !ml::peek(&line))
    return false;
  if (!read_keyword_line(text::DIRECTORY_DIALOG, text::MISSING_DIRECTORY, text::DIRECTORY_FORM,
                         &line))
    return false;
  std::string_view rest = line;
  ml::take_word(rest);
  const std::optional<int> played = ml::take_int(rest);
  if (!played || !ml::take(rest, ","))
    return false;
  const std::string_view name = ml::trimmed(rest);
  std::string chosen;
  if (name.empty()) {
    if (*played != MT_RESPONSE_CANCEL)
      return false;
    chosen = CANCELLED_DIRECTORY;
  } else {
    chosen = std::string(name);
  }
  if (!ml::copy_to(chosen, directory, static_cast<std::size_t>(size)))
    return ml::out_of_step(text::MISSING_DIRECTORY, text::DIRECTORY_FORM, line);
  *response = *played;
  MACRO_record_directory_dialog(*response, directory, comment);
  return true;
}
