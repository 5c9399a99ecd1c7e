// The lines of an extended file box (one with action buttons among its
// extra items): the box's begin and end, and what the user did in it while
// it was up, played into the box in the same order.
#include <optional>
#include <string>
#include <string_view>

#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/macro_control.h>
#include <kvui/macro_loop.h>
#include <kvui/mt.h>
#include <kvui/mt_file.h>
#include "kvui/base/guards.h"
#include "kvui/macro/lines/macro_line_io.h"
#include "kvui/macro/lines/macro_line_scan.h"
#include "kvui/macro/macro_rows.h"

namespace {

namespace ml = kvui::macro::lines;

namespace text {
constexpr const char *BEGIN = "FILE_DIALOG_BEGIN";
constexpr const char *UPDATE = "FILE_DIALOG_UPDATE";
constexpr const char *ACTIVATE_BUTTONS = "FILE_DIALOG_ACTIVATE_BUTTONS";
constexpr const char *ACTIVATE_PULLDOWN = "FILE_DIALOG_ACTIVATE_PULLDOWN";
constexpr const char *END = "FILE_DIALOG_END";
constexpr const char *FILE_BOX = "FILE_BOX";
constexpr const char *BEGIN_COMMENT = "filebox with tools_data";
constexpr const char *MISSING_FILE_BOX = "Missing file box information";
constexpr const char *INVALID_FILE_BOX = "Invalid file box information";
constexpr const char *BEGIN_FORM = "FILE_DIALOG_BEGIN <is_user_entry>";
constexpr const char *UPDATE_FORM = "FILE_DIALOG_UPDATE <number>";
constexpr const char *BUTTONS_FORM = "FILE_DIALOG_ACTIVATE_BUTTONS <number>";
constexpr const char *END_FORM = "FILE_DIALOG_END";
constexpr const char *FILE_BOX_FORM = "FILE BOX <resp>, <filename>";
} // namespace text

// The keys the box's extra items are worked with.
constexpr int FILTER_KEY = 47;
constexpr int RETURN_KEY = 13;
// "Item -1": the box itself.
constexpr int THE_BOX = -1;
// Extra items that keep no value in the macro: action buttons and
// thumbnail lists.
constexpr int THUMBNAIL_LIST = 65;

// The played line's first word is `keyword` (not merely begins with it).
bool is_keyword_line(std::string_view line, std::string_view keyword) {
  std::string_view rest = line;
  return ml::take_word(rest) == keyword;
}

// "<keyword> <number>": the number, nothing when the line does not give one.
std::optional<int> number_of(const std::string &line) {
  std::string_view rest = line;
  ml::take_word(rest);
  return ml::take_int(rest);
}

bool keeps_value(const MT_item_s &item) {
  return item.type != MT_ACTION_BUTTON && static_cast<int>(item.type) != THUMBNAIL_LIST;
}

// Takes the next line, which must be the box's FILE_DIALOG_END, and writes
// it again; anything else is a synchronisation error (the line would be lost
// and the box's answer taken from the wrong place).
bool take_end_line() {
  std::string line;
  if (!ml::read(&line))
    return ml::out_of_step(text::MISSING_FILE_BOX, text::END_FORM, "");
  if (!is_keyword_line(line, text::END))
    return ml::out_of_step(text::MISSING_FILE_BOX, text::END_FORM, line);
  MACRO_log_printf("%s", text::END);
  return true;
}

// The user answered the box in playback: the recorded answer is passed over.
bool pass_recorded_answer(int count, const MT_item_s *items) {
  std::string line;
  if (!ml::read(&line) || !is_keyword_line(line, text::FILE_BOX))
    return ml::out_of_step(text::MISSING_FILE_BOX, text::FILE_BOX_FORM, line);
  for (int i = 0; items != nullptr && i < count; ++i)
    if (keeps_value(items[i]) && !ml::read(nullptr))
      return false;
  return true;
}

int play_update() {
  std::string line;
  ml::read(&line);
  const std::optional<int> number = number_of(line);
  if (!number) {
    ml::out_of_step(text::INVALID_FILE_BOX, text::UPDATE_FORM, line);
    return 1;
  }
  MT_file_dialog_record_update(*number);
  MT_fsb_dispatch_mt_item_callback(THE_BOX, FILTER_KEY);
  return 1;
}

int play_buttons() {
  std::string line;
  ml::read(&line);
  const std::optional<int> number = number_of(line);
  if (!number) {
    ml::out_of_step(text::INVALID_FILE_BOX, text::BUTTONS_FORM, line);
    return 1;
  }
  MT_fsb_dispatch_mt_item_callback(*number, RETURN_KEY);
  return 1;
}

// The user opened the box's tools pull-down: the application builds its
// list again for the current filter, and the choice recorded after the line
// is made in it. A box without tools only writes the line again.
int play_pulldown() {
  ml::read(nullptr);
  MACRO_log_printf("%s", text::ACTIVATE_PULLDOWN);
  const MT_fsb_tools_registration_data_s *registration = MT_fsb_ask_tools_registration();
  if (registration == nullptr)
    return 1;
  const MT_fsb_tools_registration_data_s tools = *registration;
  MT_fsb_tools_call_data_s current{};
  MT_fsb_get_current_data(&current);
  DYN_POP_manager_list_s *list = tools.pulldown(&current, tools.client_data);
  if (list == nullptr)
    return 1;
  const kvui::on_exit free_list([list] { MT_file_dialog_free_manager_list(list); });
  MACRO_pb_dyn_pop_pulldown(list);
  return 1;
}

} // namespace

bool MACRO_file_dialog_begin(int *user_entry) {
  int entry = 0;
  if (user_entry != nullptr)
    *user_entry = 0;
  std::string line;
  if (!MACRO_isPlayback()) {
    MACRO_log_printf("%s %d, ! %s", text::BEGIN, ml::user_entry_for_file_dialogs() ? 1 : 0,
                     text::BEGIN_COMMENT);
    return false;
  }
  // At the end of the file the peek has ended the playback: the user
  // answers the box.
  if (!ml::peek(&line))
    return false;
  ml::read(&line);
  std::optional<int> number;
  if (is_keyword_line(line, text::BEGIN))
    number = number_of(line);
  if (!number)
    return ml::out_of_step(text::MISSING_FILE_BOX, text::BEGIN_FORM, line);
  entry = *number != 0 ? 1 : 0;
  MACRO_log_printf("%s %d, ! %s", text::BEGIN, entry, text::BEGIN_COMMENT);
  if (!MACRO_break_event_loop(MACRO_CONTEXT_FILE_BOX, nullptr)) {
    // A line the box's loop refused has ended the playback already.
    if (MACRO_isPlayback())
      ml::out_of_step(text::MISSING_FILE_BOX, text::BEGIN_FORM, line);
    return false;
  }
  if (!MACRO_isPlayback())
    return false;
  if (user_entry != nullptr)
    *user_entry = entry;
  return true;
}

void MACRO_record_file_dialog_update(int number) { MACRO_log_printf("%s %d", text::UPDATE, number); }

void MACRO_record_file_dialog_buttons(int number) {
  MACRO_log_printf("%s %d", text::ACTIVATE_BUTTONS, number);
}

int MACRO_pb_file_dialog_event() {
  std::string line;
  if (!ml::peek(&line))
    return 0;
  if (is_keyword_line(line, text::UPDATE))
    return play_update();
  if (is_keyword_line(line, text::ACTIVATE_BUTTONS))
    return play_buttons();
  if (is_keyword_line(line, text::ACTIVATE_PULLDOWN))
    return play_pulldown();
  if (is_keyword_line(line, text::END))
    return 2;
  return 0;
}

bool MACRO_file_dialog_end(int *response, char *file, char *filter, int count, MT_item_s *items,
                           int *user_entry, const char *comment) {
  if (response == nullptr)
    return false;
  if (!MACRO_isPlayback()) {
    MACRO_log_printf("%s", text::END);
    MACRO_record_file_box(*response, file, filter, count, items, comment);
    return true;
  }
  if (user_entry != nullptr && *user_entry != 0) {
    if (!take_end_line() || !pass_recorded_answer(count, items))
      return false;
    MACRO_record_file_box(*response, file, filter, count, items, comment);
    return true;
  }
  if (!take_end_line())
    return false;
  int entry = 0;
  const bool played = MACRO_pb_file_box(response, file, filter, count, items, &entry, comment);
  if (user_entry != nullptr)
    *user_entry = entry;
  return played;
}

int kvui::macro::handle_file_dialog_lines() { return MACRO_pb_file_dialog_event(); }
