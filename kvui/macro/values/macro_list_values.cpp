// List values in macros. A list item's value line carries the count of
// selected entries; a POSITION line follows for each (its list index and
// text) and, for a selection box, a SELECTION line with the box's text.
// The entries live in the windowing layer, which records and selects them
// through its "MACRO_LIST" table.
#include <kvui/macro_lists.h>
#include <kvui/macro_user_entry.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "basesvc/memory/sm.h"
#include "basesvc/text/iti.h"
#include <kvui/desc.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/mt_boxes.h>
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/lines/macro_line_io.h"
#include "kvui/macro/lines/macro_line_scan.h"
#include "kvui/macro/values/macro_item_values.h"
#include "kvui/macro/values/macro_value_hooks.h"
#include "winlayer/macro/macro_list_table.h"

namespace ml = kvui::macro::lines;
namespace mv = kvui::macro::values;

namespace {

constexpr const char *POSITION = "POSITION";
constexpr const char *SELECTION = "SELECTION";
constexpr const char *ASK_ITEM = "ASK_ITEM";
// Messages and expected-line forms passed to MACRO_sync_error when a list line does not read as
// expected.
constexpr const char *NO_ENTRIES = "Record items are not available in the list.";
constexpr const char *EXPECT_POSITION = "POSITION = <list Index> <list item> ";
constexpr const char *NO_SELECTION = "Selection information is not present in the macro.";
constexpr const char *EXPECT_SELECTION = "SELECTION BOX = string ";
constexpr const char *EXPECT_LIST_LINE = "ASK_ITEM item # (sensitivity,name) = value";
// The longest entry text a line gives.
constexpr std::size_t MAX_ENTRY_TEXT = 1024;
// The index of a list value without text, and of a recorded text the list
// no longer holds.
constexpr int NO_ENTRY = -1;
// Set by MACRO_set_value_list when a recorded text is not found in the list during playback with
// dynamic layout.
constexpr int ENTRY_GONE = -2;

// Caches the windowing layer's list table; tables_registration resets it to empty for each
// session.
struct list_tables_s {
  MACRO_list_table_s *table = nullptr;
};
list_tables_s g_tables;
const kvui::session_registration tables_registration{"macro list table",
                                                     [] { g_tables = list_tables_s{}; }};

// Looks up the MACRO_LIST table through kvui::window_table, using the pointer cached in g_tables.
MACRO_list_table_s *table() { return kvui::window_table(g_tables.table, MACRO_LIST_TABLE); }

// The quoted text of a line, at most MAX_ENTRY_TEXT characters; empty
// without one.
std::string quoted_text(const std::string &line) {
  // Over-long text is dropped rather than cut short, so a 1025-character quote gives an empty
  // string.
  std::string text;
  if (!MACRO__extract_quoted_string(line.c_str(), &text) || text.size() > MAX_ENTRY_TEXT)
    return {};
  return text;
}

// The count of an ASK_ITEM line of a list value; nothing when its fields do
// not all read.
std::optional<int> list_count(const std::string &line) {
  // A line such as ASK_ITEM 3 (1 NAME) = 2 gives 2; in an old file only the part from "=" onward
  // is read.
  const char *rest = nullptr;
  if (!MACRO__is_keyword_line(line.c_str(), ASK_ITEM, &rest) || rest == nullptr)
    return std::nullopt;
  std::string_view fields = rest;
  if (!mv::old_file()) {
    if (!ml::take_int(fields) || !ml::take(fields, "(") || !ml::take_int(fields) ||
        ml::take_word(fields).empty())
      return std::nullopt;
    // Lines that carry dialog ids have one more integer before the closing parenthesis.
    if (mv::lines_with_dialog_ids() && !ml::take_int(fields))
      return std::nullopt;
    if (!ml::take(fields, ")"))
      return std::nullopt;
  }
  if (!ml::take(fields, "="))
    return std::nullopt;
  return ml::take_int(fields);
}

// Peeks before reading, so the first line that is not a POSITION line stays for the next reader.
void skip_position_lines() {
  std::string line;
  while (ml::peek(&line) && ml::begins_with(ml::trimmed(line), POSITION))
    ml::read(nullptr);
}

// The list data's single entry from a POSITION line.
void set_single_entry(MACRO_list_data_s *list, int position, const std::string &text) {
  // Frees any earlier entries and selection text first, so the list then holds exactly this one
  // entry.
  MACRO__free_list_data(list);
  list->count = 1;
  // One-slot persistent arrays owned by the list; MACRO__free_list_data releases them.
  list->positions = static_cast<std::int32_t *>(SM_calloc_persistent(1, sizeof(std::int32_t)));
  list->texts = static_cast<char **>(SM_calloc_persistent(1, sizeof(char *)));
  list->positions[0] = position;
  list->texts[0] = SM_string_copy(text.c_str());
}

// The index and text of a POSITION line; false when it does not read.
bool read_position_line(const std::string &line, int *position, std::string *text) {
  // Expected form: POSITION = index word "text"; the word must be present but is discarded.
  std::string_view rest = ml::trimmed(line);
  if (!ml::begins_with(rest, POSITION))
    return false;
  rest.remove_prefix(std::string_view(POSITION).size());
  if (!ml::take(rest, "="))
    return false;
  const auto index = ml::take_int(rest);
  if (!index || ml::take_word(rest).empty())
    return false;
  // The text is the first quoted string of the whole line; *position changes only when every field
  // reads.
  if (!MACRO__extract_quoted_string(line.c_str(), text) || text->size() > MAX_ENTRY_TEXT)
    return false;
  *position = *index;
  return true;
}

} // namespace

// Selection boxes and single-select lists take at most one POSITION line, and selection boxes then
// a SELECTION line. Multiple-select lists take count POSITION lines. Other types consume nothing
// and succeed.
bool MACRO_read_list_lines(int type, int count, MACRO_list_data_s *list) {
  if (list == nullptr)
    return false;
  std::string line;
  switch (type) {
  case KVUI_LIST_SELECTION_BOX:
  case KVUI_LIST_SINGLE_SELECT:
    // A count of 0 leaves the list as passed in and reads no POSITION line.
    if (count > 0) {
      int position = 0;
      std::string text;
      if (!mv::take_line(&line) || !read_position_line(line, &position, &text)) {
        MACRO_sync_error(NO_ENTRIES, nullptr, EXPECT_POSITION, line.c_str());
        return false;
      }
      set_single_entry(list, position, text);
    }
    if (type == KVUI_LIST_SINGLE_SELECT)
      return true;
    // SELECTION may appear anywhere in the line; the stored text is empty when the line has no
    // quoted string or it is too long.
    if (!mv::take_line(&line) || line.find(SELECTION) == std::string::npos) {
      MACRO_sync_error(NO_SELECTION, nullptr, EXPECT_SELECTION, line.c_str());
      return false;
    }
    SM_free(list->selection_text);
    list->selection_text = SM_string_copy(quoted_text(line).c_str());
    return true;
  case KVUI_LIST_MULTIPLE_SELECT:
    // Never fails: entries whose lines do not read are left at NO_ENTRY.
    MACRO__free_list_data(list);
    list->count = count;
    MACRO__read_list_values(list);
    return true;
  default:
    return true;
  }
}

// During playback, reads a list value line and its POSITION lines, then has the list table compare
// or select the recorded entries on the item.
void MACRO_query_list(int dialog, KVUI_descriptor_s *item, bool flag) {
  (void)dialog;
  if (item == nullptr || !MACRO_isPlayback())
    return;
  // While the user makes an entry by hand the recorded lists stay out.
  if (!MACRO_ask_recorded_values_switch())
    return;
  std::string line;
  if (!MACRO__read_line(&line))
    return;
  const std::optional<int> count = list_count(line);
  if (!count) {
    // At lenient levels a malformed line is dropped along with the POSITION lines that follow it.
    // Otherwise the error is reported and those lines stay unread.
    if (MACRO__ask_playback_level() <= mv::LENIENT_LEVEL)
      skip_position_lines();
    else
      MACRO_sync_error(nullptr, nullptr, EXPECT_LIST_LINE, line.c_str());
    return;
  }
  MACRO_list_data_s list{};
  list.count = *count;
  MACRO__read_list_values(&list);
  // Applied only when no playback language flag is set or the dynamic layout check answers OK;
  // otherwise only a warning is given.
  if (MACRO__ask_playback_language_flag() == 0 ||
      MACRO__list_whether_do_dynamicLayout_check() == MT_RESPONSE_OK)
    kvui::call_slot(table(), &MACRO_list_table_s::compare_or_select, false, item, flag,
                    MACRO_LIST_APPLY, &list);
  else
    MACRO_sync_warning_with_language_info();
  MACRO__free_list_data(&list);
}

// Stores and records the entry text, copies it to buffer, then during playback with dynamic layout
// maps the text to its current index. Recording happens before any remapping.
void MACRO_set_value_list(int dialog, const char *text, KVUI_value_cb_s *value, char *buffer,
                          KVUI_descriptor_s *item) {
  if (item == nullptr)
    return;
  // Skipped when text is the value's own string, since the copy would overlap itself. The copy is
  // cut to KVUI_VALUE_STRING_LEN.
  if (value != nullptr && text != nullptr && text != value->string_value)
    ml::copy_to(std::string_view(text).substr(0, KVUI_VALUE_STRING_LEN), value->string_value,
                sizeof value->string_value);
  if (value != nullptr) {
    MACRO_record_ask_value_str(dialog, value, item);
    MACRO_record_ask_value_int(dialog, value, item);
  }
  // buffer must hold strlen(string_value) + 1 bytes.
  if (buffer != nullptr && value != nullptr)
    std::memcpy(buffer, value->string_value, std::strlen(value->string_value) + 1);
  if (value == nullptr || value->integer_value == NO_ENTRY)
    return;
  // Wide items are judged by text_value when it exists, others by string_value.
  const bool wide = item->type == KVUI_WIDE_TEXT || DESC_ask_iti(item);
  const bool no_text = wide && value->text_value != nullptr
                           ? TEXT_ask_length(value->text_value) == 0
                           : value->string_value[0] == '\0';
  if (no_text) {
    value->integer_value = NO_ENTRY;
    return;
  }
  if (!MACRO_isPlayback() || !DESC_ask_dynamic_layout(item))
    return;
  std::string shown = value->string_value;
  if (wide && value->text_value != nullptr) {
    char *locale = TEXT_ask_string(value->text_value, nullptr);
    shown = locale != nullptr ? locale : "";
    SM_free(locale);
  }
  int index = NO_ENTRY;
  // A recorded entry at index 3 that the list now shows at index 5 is given index 5.
  if (kvui::call_slot(table(), &MACRO_list_table_s::find_entry, false, item, shown.c_str(),
                      &index)) {
    value->integer_value = index;
    return;
  }
  // The text is no longer in the list: the value's text, buffer and text_value are cleared so no
  // stale entry is applied.
  value->string_value[0] = '\0';
  if (buffer != nullptr)
    buffer[0] = '\0';
  if (value->text_value != nullptr) {
    TEXT_free(value->text_value);
    value->text_value = nullptr;
  }
  value->integer_value = ENTRY_GONE;
}

// Each of count lines is consumed whether or not it reads. With count 3 and a bad second line,
// positions become [a, -1, c] and texts[1] stays null.
void MACRO__read_list_values(MACRO_list_data_s *list) {
  if (list == nullptr || list->count <= 0)
    return;
  const auto count = static_cast<std::size_t>(list->count);
  // Zeroed allocation leaves the text of each unread entry null.
  list->positions = static_cast<std::int32_t *>(SM_calloc_persistent(count, sizeof(std::int32_t)));
  list->texts = static_cast<char **>(SM_calloc_persistent(count, sizeof(char *)));
  for (std::size_t i = 0; i < count; ++i) {
    // An entry whose line does not read has no place in the list.
    list->positions[i] = NO_ENTRY;
    std::string line;
    int position = 0;
    std::string text;
    if (!ml::read(&line) || !read_position_line(line, &position, &text))
      continue;
    list->positions[i] = position;
    list->texts[i] = SM_string_copy(text.c_str());
  }
}

// Frees each text, both arrays and the selection text, then resets the struct to empty so it can
// be filled again.
void MACRO__free_list_data(MACRO_list_data_s *list) {
  if (list == nullptr)
    return;
  for (std::int32_t i = 0; list->texts != nullptr && i < list->count; ++i)
    SM_free(list->texts[i]);
  SM_free(list->texts);
  SM_free(list->positions);
  SM_free(list->selection_text);
  *list = MACRO_list_data_s{};
}
