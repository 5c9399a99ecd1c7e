// Item values as macro lines. When the application asks an item for its
// value, recording writes an ASK_ITEM line with the item's number,
// sensitivity, type code, dialog id and value; playback first reads the
// recorded line, checks it against the live item and puts the recorded
// value into the item, so that the application receives what the user
// gave at recording time, and then writes the line again.
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/values/macro_item_values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "basesvc/errors/error.h"
#include <kvui/desc.h>
#include <kvui/desc_ops.h>
#include <kvui/dlg.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/macro_user_entry.h>
#include <kvui/macro_boxes.h>
#include <kvui/macro_dialogs.h>
#include <kvui/mt_runtime.h>
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/macro/lines/macro_line_io.h"
#include "kvui/macro/lines/macro_line_scan.h"
#include "kvui/macro/values/macro_value_hooks.h"
#include "sitedefaults/format.h"

namespace ml = kvui::macro::lines;

namespace {

namespace text {
constexpr const char *ITEM = "ITEM";
constexpr const char *ASK_ITEM = "ASK_ITEM";
constexpr const char *LINE = "LINE";
constexpr const char *SUB_LINE = "SUB_LINE";
constexpr const char *NO_KEYWORD = "Macros cannot locate the key word ASK_ITEM.";
constexpr const char *NO_INFORMATION =
    "Missing information has been detected after the key word ASK_ITEM";
constexpr const char *EXPECT_LINE = "ASK_ITEM # (sensitivity type) = <value>";
constexpr const char *EXPECT_LINE_V7 = "ASK_ITEM # (sensitivity type unique_id) = <value>";
constexpr const char *SYNTAX = "Syntax error in ASK_ITEM line.";
constexpr const char *MISSING_EQUALS = "Missing = sign";
constexpr const char *HINT = "Syntax: ASK_ITEM # (sensitivity type) = <value>";
constexpr const char *WRONG_TYPE = "The type is not correct.";
constexpr const char *WRONG_ITEM = "The item number is not correct.";
constexpr const char *BAD_VALUE = "The value is invalid based on the type.";
constexpr const char *BAD_INDEX =
    "The index to the dialog item recorded in the macro does not exist.";
constexpr const char *IDS_DIFFER =
    "!!! Possible Macro playback ERROR: Macro is ignoring the fact that the dialog ids don't "
    "match for the ASK_ITEM: recorded_id = %d, this_dialog_id = %d\n";
constexpr const char *BAD_TYPE = "Bad descriptor type %d";
constexpr const char *NO_CODE = "Macros cannot locate a string  representation from the type %d";
constexpr const char *NO_DATA = "No location for data";
constexpr const char *ILLEGAL_SLOT = "Illegal text type: %d desc type: %d";
constexpr const char *OLD_SYNTAX = "Invalid ASK_ITEM syntax.";
constexpr const char *OLD_REAL = "Syntax expected is ASK_ITEM = < real value >.";
constexpr const char *OLD_INTEGER = "Syntax expected is ASK_ITEM = < integer value >.";
constexpr const char *OLD_STRING = "Syntax expected is ASK_ITEM = < string value >.";
} // namespace text

// The prefix of value lines while no item block is written.
constexpr const char *ASK_PREFIX = "ASK_";
using kvui::macro::values::DIALOG_BAR;
using kvui::macro::values::LENIENT_LEVEL;
using kvui::macro::values::STRICT_LEVEL;
// The file versions whose lines carry a dialog id, and the oldest form.
constexpr double VERSION_WITH_ID = 7.0;
constexpr double OLD_VERSION = 2.9;
constexpr double OLD_VERSION_EPSILON = 0.005;

// Where a value lies in the value record.
enum value_slot_t : int {
  SLOT_NONE = 0,
  SLOT_INTEGER = 1,
  SLOT_REAL = 2,
  SLOT_TEXT = 3,
  SLOT_BUFFER = 4,
  SLOT_EXTRA = 5,
};

struct desc_code_s {
  int type;
  int kind; // 0 value item, 1 list item, 2 not recorded
  const char *code;
  value_slot_t slot;
  MACRO_value_form_t form;
};

// In the order the rows stand (39 and 40 before 38); the earlier release
// stops after type 37 (codes()).
constexpr desc_code_s ALL_CODES[] = {
    {KVUI_REAL, 0, "REAL", SLOT_REAL, MACRO_FORM_REAL},
    {KVUI_INTEGER, 0, "INTE", SLOT_INTEGER, MACRO_FORM_INTEGER},
    {KVUI_STRING, 0, "STRN", SLOT_TEXT, MACRO_FORM_STRING},
    {KVUI_TOGGLE, 0, "BOOL", SLOT_INTEGER, MACRO_FORM_INTEGER},
    {KVUI_MENU, 0, "MENU", SLOT_INTEGER, MACRO_FORM_INTEGER},
    {KVUI_LIST_SELECTION_BOX, 1, "SELB", SLOT_NONE, MACRO_FORM_LIST_COUNT},
    {KVUI_SEPARATOR, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_LABEL, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_ACTION_BUTTON, 2, "ABUT", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_TEXT, 0, "TEXT", SLOT_TEXT, MACRO_FORM_STRING},
    {KVUI_WIDE_TEXT, 0, "WIDE", SLOT_TEXT, MACRO_FORM_STRING},
    {KVUI_OPTION_MENU, 0, "OPTM", SLOT_INTEGER, MACRO_FORM_INTEGER},
    {KVUI_RADIO, 0, "RADI", SLOT_INTEGER, MACRO_FORM_INTEGER},
    {KVUI_LIST_SINGLE_SELECT, 1, "LIST", SLOT_NONE, MACRO_FORM_LIST_COUNT},
    {KVUI_LIST_MULTIPLE_SELECT, 1, "MULT", SLOT_NONE, MACRO_FORM_LIST_COUNT},
    {KVUI_TOOL_PALETTE, 0, "TOOL", SLOT_INTEGER, MACRO_FORM_INTEGER},
    {KVUI_SCALE, 0, "SCAL", SLOT_NONE, MACRO_FORM_STRING},
    {KVUI_PIXMAP, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_GT101, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_BUTTON_LAYOUT, 0, "BLO ", SLOT_INTEGER, MACRO_FORM_INTEGER},
    {KVUI_BEGIN_SCROLLED_WINDOW, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_END_SCROLLED_WINDOW, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_MULTI_LINE_TEXT, 0, "MTXT", SLOT_NONE, MACRO_FORM_MULTI_LINE},
    {KVUI_DRAWING_AREA, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_COMBO_BOX, 0, "COMB", SLOT_TEXT, MACRO_FORM_STRING},
    {KVUI_TREE_CONTROL, 2, "TREE", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_COLOR_TOOL, 0, "CTOL", SLOT_INTEGER, MACRO_FORM_INTEGER},
    {KVUI_BEGIN_ROW_COLUMN, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_END_ROW_COLUMN, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_SELECTION_STEPS, 0, "STPS", SLOT_BUFFER, MACRO_FORM_STEPS},
    {KVUI_BEGIN_TAB_CONTROL, 0, "BTAB", SLOT_INTEGER, MACRO_FORM_INTEGER},
    {KVUI_END_TAB_CONTROL, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_BEGIN_TAB, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_END_TAB, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_GRAPHICS_WINDOW, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_BEGIN_GROUP, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_END_GROUP, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    // The current release's own types.
    {KVUI_BEGIN_COMPONENT, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_END_COMPONENT, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_PULL_DOWN, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_OPTION_TOGGLE, 0, "OPTT", SLOT_EXTRA, MACRO_FORM_OPTION_TOGGLE},
    {KVUI_ACTIONLISTVIEW, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_KEY_STRING, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
    {KVUI_THUMBNAIL_LIST, 2, "????", SLOT_NONE, MACRO_FORM_NONE},
};
// The rows of the current release's own types, at the table's end.
constexpr std::size_t CURRENT_ONLY_ROWS = 7;

// The rows of this release's types.
constexpr std::span<const desc_code_s> codes() {
  const std::span<const desc_code_s> all(ALL_CODES);
  return kvui::earlier_release ? all.first(all.size() - CURRENT_ONLY_ROWS) : all;
}
static_assert(codes().back().type == (kvui::earlier_release ? KVUI_END_GROUP : KVUI_THUMBNAIL_LIST));

const desc_code_s *row_of(int type) {
  for (const desc_code_s &row : codes())
    if (row.type == type)
      return &row;
  ERROR_internal(kvui::format(text::BAD_TYPE, type).c_str());
  return nullptr;
}

// The type whose code holds the text read ("BLO" finds "BLO "); -1 when none.
int type_of_code(std::string_view code) {
  if (code.empty())
    return -1;
  for (const desc_code_s &row : codes())
    if (std::string_view(row.code).find(code) != std::string_view::npos)
      return row.type;
  return -1;
}

bool near_version(double version, double wanted) {
  return std::fabs(version - wanted) < OLD_VERSION_EPSILON;
}

bool is_recorded(int dialog) { return dialog == DIALOG_BAR || DLG_should_record_dialog(dialog); }

unsigned dialog_id_of(const KVUI_descriptor_s *item) {
  return item->dialog == DIALOG_BAR ? 0U : DLG_ask_dialog_id(item->dialog);
}

bool is_choice_item(const KVUI_descriptor_s *item) {
  switch (item->type) {
  case KVUI_OPTION_MENU:
  case KVUI_RADIO:
  case KVUI_TOOL_PALETTE:
  case KVUI_OPTION_TOGGLE:
  case KVUI_BUTTON_LAYOUT:
  case KVUI_SELECTION_STEPS:
    return true;
  default:
    return false;
  }
}

// The line's comment: the current choice's name for a choice item, else the
// item's name, else a blank.
std::string comment_of(const KVUI_descriptor_s *item, int choice) {
  if (is_choice_item(item) && choice >= 0) {
    const char *option = DESC_ask_option_type_name(item, choice);
    if (option != nullptr && *option != '\0')
      return option;
  }
  return item->name != nullptr && *item->name != '\0' ? item->name : " ";
}

// The first part of every value line: prefix, "ITEM", number and the
// parenthesised sensitivity, code and dialog id.
using kvui::macro::values::line_head_s;

bool make_head(KVUI_descriptor_s *item, int option, line_head_s *head) {
  const desc_code_s *row = row_of(item->type);
  if (row == nullptr) {
    ERROR_internal(kvui::format(text::NO_CODE, item->type).c_str());
    return false;
  }
  *head = {DESC_ask_mt_item_index(item), MACRO_is_item_sensitive(item, option) ? 1 : 0, row->code,
           dialog_id_of(item)};
  return true;
}

// The site's formatting of the real, its leading blanks removed.
std::string format_real(double value) { return std::string(ml::trimmed(FORMAT_real(value))); }

// The prefix of value lines; "ASK_" unless an item block is at work.
struct prefix_s {
  char text[5] = "ASK_";
  // Raised while an item block records the dialog's values: the hooks
  // then write and read nothing.
  int block_recording = 0;
};
prefix_s g_prefix;
const kvui::session_registration prefix_registration{"macro item prefix",
                                                     [] { g_prefix = prefix_s{}; }};

// ---- Reading ----

bool sync_error(const char *what, const char *hint, const char *expected,
                const std::string &found) {
  MACRO_sync_error(what, hint, expected, found.c_str());
  return false;
}

// A hook reads its lines also while playback is held by the suspension
// under which the dialog manager takes a dialog's values: the file's own
// reader, not the one that stops at a held playback (which would leave the
// line for the next item to meet, and that item's line unread).
bool take_line(std::string *line) { return MACRO__read_line(line); }
bool next_line(std::string *line) { return MACRO__peek_line(line, nullptr) != 0; }

// The LINE/SUB_LINE lines of a multi-line value that the macro passes over.
void skip_multi_line_parts(int count) {
  std::string next;
  for (int i = 0; i < count && next_line(&next) && ml::begins_with(ml::trimmed(next), text::LINE);
       ++i) {
    take_line(nullptr);
    while (next_line(&next) && ml::begins_with(ml::trimmed(next), text::SUB_LINE))
      take_line(nullptr);
  }
}

// The recorded number of lines of an MTXT line ("... = <count>"); -1 when
// the line is none.
int multi_line_count(const std::string &line) {
  const char *rest = nullptr;
  if (!MACRO__is_keyword_line(line.c_str(), text::ASK_ITEM, &rest) || rest == nullptr)
    return -1;
  std::string_view fields = rest;
  if (!ml::take_int(fields) || !ml::take(fields, "(") || !ml::take_int(fields))
    return -1;
  if (ml::take_word(fields) != "MTXT" || !ml::take_int(fields) || !ml::take(fields, ")") ||
      !ml::take(fields, "="))
    return -1;
  const auto count = ml::take_int(fields);
  return count ? *count : -1;
}

// The option count of an option item; -1 for other items.
int option_count(KVUI_descriptor_s *item) {
  return DESC_is_option_type(item) ? DESC_ask_option_length(item) : -1;
}

// The fields of an ASK_ITEM line.
struct item_line_s {
  int number = 0;
  int sensitive = 0;
  std::string code;
  int dialog_id = 0;
  std::string value; // the text after "="
};

// Parses the fields before the "="; false when they do not read.
bool parse_item_line(const char *rest, bool with_id, item_line_s *out) {
  std::string_view fields = rest;
  const auto number = ml::take_int(fields);
  if (!number || !ml::take(fields, "("))
    return false;
  const auto sensitive = ml::take_int(fields);
  if (!sensitive)
    return false;
  fields = ml::trimmed(fields);
  std::size_t length = 0;
  while (length < fields.size() && length < 4 && fields[length] != ' ' && fields[length] != '\t')
    ++length;
  if (length == 0)
    return false;
  out->code = std::string(fields.substr(0, length));
  fields.remove_prefix(length);
  if (with_id) {
    const auto id = ml::take_int(fields);
    if (!id)
      return false;
    out->dialog_id = *id;
  }
  out->number = *number;
  out->sensitive = *sensitive;
  return true;
}

MACRO_read_item_t check_item_line(KVUI_descriptor_s *item, const item_line_s &fields,
                                  const std::string &line, bool with_id, MACRO_read_mode_t mode,
                                  MACRO_item_value_s *value) {
  const int level = MACRO__ask_playback_level();
  if (with_id && item->dialog != DIALOG_BAR && fields.dialog_id != 0 &&
      static_cast<unsigned>(fields.dialog_id) != dialog_id_of(item))
    ERROR_lprintf(text::IDS_DIFFER, fields.dialog_id, static_cast<int>(dialog_id_of(item)));
  const desc_code_s *row = row_of(item->type);
  const char *live_code = row != nullptr ? row->code : "";
  if (type_of_code(fields.code) != item->type) {
    if (level < STRICT_LEVEL)
      return MACRO_ITEM_SKIPPED;
    sync_error(text::WRONG_TYPE, text::HINT,
               kvui::format("%s %s", "Type to be ", live_code).c_str(), line);
    return MACRO_ITEM_FAILED;
  }
  const int number = DESC_ask_mt_item_index(item);
  if (fields.number != number) {
    if (level <= LENIENT_LEVEL)
      return MACRO_ITEM_SKIPPED;
    sync_error(text::WRONG_ITEM, text::HINT,
               kvui::format("%s %d.", "Item number to be ", number).c_str(), line);
    return MACRO_ITEM_FAILED;
  }
  bool parsed = false;
  if (item->type == KVUI_LIST_SELECTION_BOX || item->type == KVUI_LIST_SINGLE_SELECT) {
    value->form = MACRO_FORM_LIST_COUNT;
    if (mode == MACRO_READ_INTEGER) {
      std::string_view rest = fields.value;
      const auto index = ml::take_int(rest);
      parsed = index.has_value();
      value->integer = index.value_or(0);
    } else if (mode == MACRO_READ_TEXT) {
      parsed = MACRO__extract_quoted_string(fields.value.c_str(), &value->text);
    }
    parsed = parsed || level < STRICT_LEVEL;
  } else {
    MACRO_value_form_t form = MACRO_FORM_NONE;
    parsed = MACRO_parse_item_value(item->type, fields.value.c_str(), DESC_ask_desc_max_len(item) + 1,
                                    value, &form);
  }
  if (!parsed) {
    sync_error(text::BAD_VALUE, text::HINT, nullptr, line);
    return MACRO_ITEM_FAILED;
  }
  const int options = option_count(item);
  const int index = value->form == MACRO_FORM_OPTION_TOGGLE ? value->option : value->integer;
  if (options >= 0 && item->type != KVUI_LIST_SELECTION_BOX &&
      item->type != KVUI_LIST_SINGLE_SELECT && (index < 0 || index >= options)) {
    sync_error(text::BAD_INDEX, text::HINT, nullptr, line);
    return MACRO_ITEM_FAILED;
  }
  return MACRO_ITEM_ACCEPTED;
}

// The value lines of version 2.9 files: "ASK_ITEM = <value>" alone.
bool read_old_value(MACRO_read_mode_t mode, MACRO_item_value_s *value, int max_length) {
  std::string line;
  if (!take_line(&line))
    return false;
  const char *rest = nullptr;
  std::string_view fields;
  const bool keyword = MACRO__is_keyword_line(line.c_str(), text::ASK_ITEM, &rest) && rest != nullptr;
  if (keyword)
    fields = rest;
  bool good = false;
  const char *hint = text::OLD_INTEGER;
  if (mode == MACRO_READ_REAL) {
    hint = text::OLD_REAL;
    const auto real = keyword && ml::take(fields, "=") ? ml::take_double(fields) : std::nullopt;
    good = real.has_value();
    value->real = real.value_or(0.0);
    value->form = MACRO_FORM_REAL;
  } else if (mode == MACRO_READ_TEXT) {
    hint = text::OLD_STRING;
    good = MACRO__extract_quoted_string(line.c_str(), &value->text);
    if (good && static_cast<int>(value->text.size()) >= max_length)
      value->text.resize(static_cast<std::size_t>(max_length - 1));
    value->form = MACRO_FORM_STRING;
  } else {
    const auto integer = keyword && ml::take(fields, "=") ? ml::take_int(fields) : std::nullopt;
    good = integer.has_value();
    value->integer = integer.value_or(0);
    value->form = MACRO_FORM_INTEGER;
  }
  if (!good)
    sync_error(text::OLD_SYNTAX, hint, nullptr, line);
  return good;
}

bool old_file() { return near_version(ml::file_version(), OLD_VERSION); }

// The playback side of a hook: the recorded value of the item, when one
// is accepted.
bool recorded_value(KVUI_descriptor_s *item, MACRO_read_mode_t mode, MACRO_item_value_s *value) {
  if (old_file())
    return read_old_value(mode, value, DESC_ask_desc_max_len(item) + 1);
  return MACRO_read_ask_item(item, value, mode) == MACRO_ITEM_ACCEPTED;
}

using kvui::macro::values::value_suppression_s;

void copy_text(KVUI_value_cb_s *value, const std::string &text) {
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(KVUI_VALUE_STRING_LEN));
  std::memcpy(value->string_value, text.data(), length);
  value->string_value[length] = '\0';
}

// Playback of the hook: false when nothing is to be written (the line was
// skipped or refused).
bool play_value(KVUI_value_cb_s *value, KVUI_descriptor_s *item, MACRO_read_mode_t mode) {
  MACRO_item_value_s recorded;
  if (!recorded_value(item, mode, &recorded))
    return false;
  const bool scale = item->type == KVUI_SCALE;
  switch (mode) {
  case MACRO_READ_REAL:
    value->real_value = scale ? std::strtod(recorded.text.c_str(), nullptr) : recorded.real;
    MACRO_apply_item_value(value, item);
    break;
  case MACRO_READ_TEXT:
    copy_text(value, recorded.text);
    MACRO_apply_item_value(value, item);
    break;
  case MACRO_READ_INTEGER: {
    const int integer =
        scale ? std::atoi(recorded.text.c_str()) : recorded.integer;
    if (value != nullptr) {
      value->integer_value = integer;
      MACRO_apply_item_value(value, item);
    } else if (item->data != nullptr) {
      *static_cast<int *>(item->data) = integer;
    } else {
      ERROR_internal(text::NO_DATA);
    }
    break;
  }
  }
  return true;
}

// Whether a line a hook meets in playback is its own: one a recording
// under the current suspension would have put into the macro file.
bool reads_macro_lines() {
  switch (MACRO__ask_suspend_type()) {
  case MACRO_SUSPEND_RECORD:
  case MACRO_SUSPEND_LOG_MESSAGE:
  case MACRO_SUSPEND_ALL:
  case MACRO_SUSPEND_LOG_ONLY:
    return false;
  default:
    return true;
  }
}

// Whether a hook takes its line from the played macro: while playback
// runs, or is held only by a suspension under which a recording writes the
// line (the dialog manager takes a dialog's values under one).
bool plays_lines() {
  if (!MACRO__is_playback_running() || g_prefix.block_recording > 0 || !reads_macro_lines())
    return false;
  // While the user makes an entry by hand the recorded values stay out.
  if (!MACRO_ask_recorded_values_switch())
    return false;
  return MACRO_isPlayback() || MACRO_ask_suspend_count() > 0;
}

// The common steps of every hook: recorded dialog, playback first, then the
// line unless values set by the macro itself are being held off.
template <typename Write>
void hook(int dialog, KVUI_value_cb_s *value, KVUI_descriptor_s *item, MACRO_read_mode_t mode,
          Write write) {
  if (item == nullptr || !is_recorded(dialog))
    return;
  if (plays_lines() && !play_value(value, item, mode))
    return;
  if (MACRO_is_value_record_suppressed())
    return;
  write();
}

} // namespace

// ---- The table ----

const char *MACRO__ask_desc_char_type(int type) {
  for (const desc_code_s &row : codes())
    if (row.type == type)
      return row.code;
  ERROR_internal(kvui::format(text::NO_CODE, type).c_str());
  return nullptr;
}

const char *MACRO__ask_preceding_item() { return g_prefix.text; }

void MACRO__set_item_prefix(const char *prefix) {
  std::snprintf(g_prefix.text, sizeof g_prefix.text, "%s", prefix != nullptr ? prefix : ASK_PREFIX);
}

int MACRO__ask_desc_kind(int type) {
  const desc_code_s *row = row_of(type);
  return row != nullptr ? row->kind : 2;
}

int MACRO__type_of_code(const char *code) { return code != nullptr ? type_of_code(code) : -1; }

// ---- What the other hooks share ----

bool kvui::macro::values::is_recorded(int dialog) { return ::is_recorded(dialog); }
bool kvui::macro::values::head_of(KVUI_descriptor_s *item, int option, line_head_s *head) {
  return ::make_head(item, option, head);
}
std::string kvui::macro::values::comment_of(const KVUI_descriptor_s *item, int choice) {
  return ::comment_of(item, choice);
}
bool kvui::macro::values::plays_lines() { return ::plays_lines(); }
bool kvui::macro::values::old_file() { return ::old_file(); }
bool kvui::macro::values::lines_with_dialog_ids() { return ml::file_version() >= VERSION_WITH_ID; }
const char *kvui::macro::values::prefix() { return g_prefix.text; }
void kvui::macro::values::hold_reading(bool on) { g_prefix.block_recording += on ? 1 : -1; }
bool kvui::macro::values::take_line(std::string *line) { return ::take_line(line); }
bool kvui::macro::values::next_line(std::string *line) { return ::next_line(line); }
const char *MACRO__ask_int_format() { return "%s%s %2d (%d %s %d) = %d  ! %s"; }
const char *MACRO__ask_selection_format() { return "     %s = %c%s%c"; }
const char *MACRO__ask_list_pos_format() { return "     %s = %d %c%s%c ! %s"; }

// ---- The hooks ----

void MACRO_record_ask_value_int(int dialog, KVUI_value_cb_s *value, KVUI_descriptor_s *item) {
  hook(dialog, value, item, MACRO_READ_INTEGER, [&] {
    int integer = 0;
    if (value != nullptr)
      integer = value->integer_value;
    else if (item->data != nullptr)
      integer = *static_cast<const int *>(item->data);
    line_head_s head{};
    if (!make_head(item, integer, &head))
      return;
    MACRO_log_printf(MACRO__ask_int_format(), g_prefix.text, text::ITEM, head.number, head.sensitive,
                     head.code, head.dialog_id, integer, comment_of(item, integer).c_str());
  });
}

void MACRO_record_ask_value_real(int dialog, KVUI_value_cb_s *value, KVUI_descriptor_s *item) {
  if (value == nullptr)
    return;
  hook(dialog, value, item, MACRO_READ_REAL, [&] {
    line_head_s head{};
    if (!make_head(item, 0, &head))
      return;
    MACRO_log_printf("%s%s %2d (%d %s %d) = %s  ! %s", g_prefix.text, text::ITEM, head.number,
                     head.sensitive, head.code, head.dialog_id,
                     format_real(value->real_value).c_str(), comment_of(item, -1).c_str());
  });
}

void MACRO_record_ask_value_str(int dialog, KVUI_value_cb_s *value, KVUI_descriptor_s *item) {
  if (value == nullptr)
    return;
  hook(dialog, value, item, MACRO_READ_TEXT, [&] {
    line_head_s head{};
    if (!make_head(item, 0, &head))
      return;
    // A password is never written.
    const char *shown = DESC_is_password(item) ? "" : value->string_value;
    MACRO_log_printf("%s%s %2d (%d %s %d) = %c%s%c  ! %s", g_prefix.text, text::ITEM, head.number,
                     head.sensitive, head.code, head.dialog_id, '"', shown, '"',
                     comment_of(item, -1).c_str());
  });
}

// ---- Reading one line ----

MACRO_read_item_t MACRO_read_ask_item(KVUI_descriptor_s *item, MACRO_item_value_s *value,
                                      MACRO_read_mode_t mode) {
  std::string line;
  if (item == nullptr || value == nullptr || MACRO__peek_line(&line, nullptr) == 0)
    return MACRO_ITEM_FAILED;
  const bool with_id = ml::file_version() >= VERSION_WITH_ID;
  const char *expected = with_id ? text::EXPECT_LINE_V7 : text::EXPECT_LINE;
  const char *rest = nullptr;
  const bool keyword = MACRO__is_keyword_line(line.c_str(), text::ASK_ITEM, &rest);
  if (!keyword || rest == nullptr) {
    if (MACRO__ask_playback_level() <= LENIENT_LEVEL)
      return MACRO_ITEM_SKIPPED;
    sync_error(keyword ? text::NO_INFORMATION : text::NO_KEYWORD, nullptr, text::EXPECT_LINE, line);
    return MACRO_ITEM_FAILED;
  }
  item_line_s fields;
  if (!parse_item_line(rest, with_id, &fields)) {
    sync_error(text::SYNTAX, nullptr, expected, line);
    return MACRO_ITEM_FAILED;
  }
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) {
    sync_error(text::SYNTAX, text::MISSING_EQUALS, text::EXPECT_LINE, line);
    return MACRO_ITEM_FAILED;
  }
  fields.value = std::string(ml::trimmed(std::string_view(line).substr(equals + 1)));
  const bool multi_line = fields.code == "MTXT";
  if (multi_line)
    take_line(nullptr);
  const MACRO_read_item_t answer = check_item_line(item, fields, line, with_id, mode, value);
  if (answer == MACRO_ITEM_FAILED)
    return answer;
  if (!multi_line)
    take_line(nullptr);
  else if (answer == MACRO_ITEM_SKIPPED)
    skip_multi_line_parts(multi_line_count(line));
  return answer;
}

bool MACRO_parse_item_value(int type, const char *value_text, int max_length,
                            MACRO_item_value_s *value, MACRO_value_form_t *form) {
  const desc_code_s *row = row_of(type);
  if (row == nullptr || value_text == nullptr || value == nullptr)
    return false;
  value->form = row->form;
  if (form != nullptr)
    *form = row->form;
  std::string_view rest = value_text;
  switch (row->form) {
  case MACRO_FORM_REAL: {
    const auto real = ml::take_double(rest);
    value->real = real.value_or(0.0);
    return real.has_value();
  }
  case MACRO_FORM_STRING:
    if (type == KVUI_SCALE) {
      value->text = std::string(ml::trimmed(rest));
      return true;
    }
    [[fallthrough]];
  case MACRO_FORM_STEPS: {
    if (!MACRO__extract_quoted_string(value_text, &value->text))
      return false;
    if (max_length > 0 && static_cast<int>(value->text.size()) >= max_length)
      value->text.resize(static_cast<std::size_t>(max_length - 1));
    return true;
  }
  case MACRO_FORM_MULTI_LINE: {
    // The lines follow on LINE and SUB_LINE lines of their own.
    const auto count = ml::take_int(rest);
    value->integer = count.value_or(0);
    return count.has_value() && *count >= 0 &&
           MACRO__read_multi_line_parts(*count, &value->lines);
  }
  case MACRO_FORM_OPTION_TOGGLE: {
    const auto option = ml::take_int(rest);
    const auto toggle = ml::take_int(rest);
    value->option = option.value_or(0);
    value->toggle = toggle.value_or(0) != 0;
    return option.has_value() && toggle.has_value();
  }
  default: {
    const auto integer = ml::take_int(rest);
    value->integer = integer.value_or(0);
    return integer.has_value();
  }
  }
}

void MACRO_apply_item_value(KVUI_value_cb_s *value, KVUI_descriptor_s *item) {
  if (value == nullptr || item == nullptr)
    return;
  const desc_code_s *row = row_of(item->type);
  const value_slot_t slot = row != nullptr ? row->slot : SLOT_NONE;
  const value_suppression_s suppressed;
  switch (slot) {
  case SLOT_NONE:
    // A scale keeps its value by its kind.
    if (item->type == KVUI_SCALE) {
      if (item->options.scale.is_real != 0)
        DESC_do_set_value_method(item, &value->real_value);
      else
        DESC_do_set_value_method(item, &value->integer_value);
    }
    return;
  case SLOT_INTEGER:
    if (item->type == KVUI_BEGIN_TAB_CONTROL) {
      if (value->integer_value != -1)
        MT_set_active_property_page(DESC_ask_cb_data(item), value->integer_value);
      return;
    }
    DESC_do_set_value_method(item, &value->integer_value);
    return;
  case SLOT_REAL:
    DESC_do_set_value_method(item, &value->real_value);
    return;
  case SLOT_TEXT:
  case SLOT_BUFFER:
    DESC_do_set_value_method(item, value->string_value);
    return;
  case SLOT_EXTRA:
    if (!ERROR_check(value->extra_data != nullptr, "pValue->extra_data != NULL"))
      return;
    DESC_do_set_value_method(item, value);
    return;
  }
  ERROR_internal(kvui::format(text::ILLEGAL_SLOT, static_cast<int>(slot), item->type).c_str());
}

void kvui::macro::skip_item_value_line() {
  std::string line;
  if (!ml::peek(&line))
    return;
  ml::read(nullptr);
  if (ml::file_version() >= VERSION_WITH_ID)
    skip_multi_line_parts(multi_line_count(line));
}
