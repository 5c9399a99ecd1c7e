// Item blocks: the value of every recordable item of a dialog as one block
// of value lines, when the dialog opens (BEG_), ends (END_), applies (APP_)
// and at a user entry (USE_). Playback reads the whole block, checks that
// the dialog still has the recorded items, puts the recorded values into
// them (running the default callbacks of changed items where asked) and
// checks at last that every value took.
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "kvui/macro/values/macro_item_blocks.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "basesvc/text/iti.h"
#include <kvui/desc.h>
#include <kvui/desc_ops.h>
#include <kvui/desc_steps.h>
#include <kvui/dlg.h>
#include <kvui/evt.h>
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/mt_runtime.h>
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/macro/lines/macro_line_io.h"
#include "kvui/macro/lines/macro_line_scan.h"
#include "kvui/macro/values/macro_value_hooks.h"
#include "kvui/session/descriptors/steps/desc_steps_internal.h"
#include "winlayer/macro/macro_list_table.h"

namespace ml = kvui::macro::lines;
namespace mv = kvui::macro::values;

namespace {

namespace text {
constexpr const char *BEGIN = "BEG_";
constexpr const char *ASK = "ASK_";
constexpr const char *POSITION = "POSITION";
constexpr const char *EXPECT = " # (sensitivity type) = <value>";
constexpr const char *EXPECT_V7 = " # (sensitivity type unique_id) = <value>";
constexpr const char *SYNTAX = "Macro syntax is incorrect.";
constexpr const char *TRUNCATED = "The line seems to have been truncated";
constexpr const char *NO_FIELDS = "The line is missing an id, sensitivity, or type.";
constexpr const char *NO_VALUE = "The line is missing a value.";
constexpr const char *BAD_TYPE = "The value is invalid based on the type.";
constexpr const char *BAD_VALUE = "The value is invalid based on the type";
constexpr const char *ITEM_PROBLEM =
    "A dialog item recorded in the macro is causing a playback problem.";
constexpr const char *ITEM_HINT =
    "Has the macro been played back from a different state? Has the dialog been modified?";
constexpr const char *ENDED_IN_CALLBACK = "Terminate in cb occurred. Cannot proceed. \n";
constexpr const char *ILLEGAL_KIND = "Illegal recordable type %d desctype: %d.";
constexpr const char *ILLEGAL_LIVE_KIND = "Illegal recordable type: %d desc type:%d";
constexpr const char *BAD_TAG = "Bad Macro tag: %d\n";
} // namespace text

// The answers of a block read and of its comparison. BLOCK_SKIPPED comes only at playback level 0,
// where the block's lines are consumed but not read, and playback then goes on without restoring
// anything.
enum read_answer_t : int { BLOCK_SKIPPED = 1, BLOCK_ACCEPTED = 2, BLOCK_FAILED = 3 };
// COMPARE only reports whether the live value differs from the recorded one; APPLY also sets the
// recorded value when it differs.
enum handler_mode_t : int { COMPARE = 0, APPLY = 1 };

// The kinds that MACRO__ask_desc_kind answers. Items of the first two kinds are recorded; items of
// the third are passed over, and any other kind is reported as an internal error.
constexpr int VALUE_KIND = 0;
constexpr int LIST_KIND = 1;
constexpr int UNRECORDED_KIND = 2;
// Up to this playback level sensitivities are not compared.
constexpr int SENSITIVITY_LEVEL = 5;
// The longest text of a value when the item is not found.
constexpr int DEFAULT_MAX_LENGTH = 133;
// Reals closer than this are the same value.
constexpr double REAL_TOLERANCE = 0.00001;
// A tab control recorded without a page.
constexpr int NO_PAGE = -1;

// The one block being played. Its recorded items own list data that plain reassignment would not
// release, so every reset frees that data first.
mv::block_s g_block;
// Frees the list data of every recorded item before the block is emptied when the session is
// reset.
const kvui::session_registration registration{"macro item blocks", [] {
                                                for (auto &item : g_block.recorded)
                                                  MACRO__free_list_data(&item.list);
                                                g_block = mv::block_s{};
                                              }};

// The list table is looked up through a cached pointer. The second registration clears that
// pointer on session reset, so the next session looks the table up afresh.
MACRO_list_table_s *list_table() {
  static MACRO_list_table_s *cached = nullptr;
  static const kvui::session_registration forget{"macro block list table",
                                                 [] { cached = nullptr; }};
  return kvui::window_table(cached, MACRO_LIST_TABLE);
}

// Only recorded items own list data. The live entries point into the dialog's own descriptors and
// are simply dropped.
void clear_block() {
  for (mv::recorded_item_s &item : g_block.recorded)
    MACRO__free_list_data(&item.list);
  g_block.recorded.clear();
  g_block.live.clear();
}

// ---- The dialog's items ----

struct items_s {
  KVUI_descriptor_s *first = nullptr;
  int count = 0;
};

// A null descriptor array gives a count of 0, so the loops of its callers run zero times.
items_s items_of(int dialog) {
  items_s items;
  DLG_ask_descriptors(dialog, &items.first, &items.count);
  if (items.first == nullptr)
    items.count = 0;
  return items;
}

// Rebuilds the live list in the dialog's descriptor order. Null descriptors and unrecorded kinds
// are skipped, the same ones that recording passes over. compare_items pairs recorded and live
// items by position, so this order matters.
void collect_live_items(int dialog) {
  g_block.live.clear();
  const items_s items = items_of(dialog);
  for (int i = 0; i < items.count; ++i) {
    KVUI_descriptor_s *item = &items.first[i];
    if (item->type == KVUI_NULL_DESCRIPTOR)
      continue;
    const int kind = MACRO__ask_desc_kind(item->type);
    if (kind == VALUE_KIND || kind == LIST_KIND)
      g_block.live.push_back({item, DESC_ask_mt_item_index(item), item->type});
    else if (kind != UNRECORDED_KIND)
      ERROR_internal(kvui::format(text::ILLEGAL_LIVE_KIND, kind, item->type).c_str());
  }
}

// Answers the first non-null descriptor whose item index equals the number, or nullptr when there
// is none. read_block_line then falls back to DEFAULT_MAX_LENGTH and, in old files, to type -1.
KVUI_descriptor_s *live_item_numbered(int dialog, int number) {
  const items_s items = items_of(dialog);
  for (int i = 0; i < items.count; ++i)
    if (items.first[i].type != KVUI_NULL_DESCRIPTOR &&
        DESC_ask_mt_item_index(&items.first[i]) == number)
      return &items.first[i];
  return nullptr;
}

// ---- Reports ----

// A sync error of the block; with the checking level above 0 the dialog
// hint is offered and, when the user asks for it, the report written.
void block_error(const char *what, const char *hint, const char *expected, const std::string &line,
                 int marked, int error) {
  const bool checking = kvui::checking();
  if (checking) {
    MACRO__add_sync_error_hint(MACRO_HINT_DIALOG);
    // The current line number is noted before the sync error is shown, so the report can point at
    // the line the block failed on.
    g_block.noted_line = MACRO__ask_current_line_number();
    const MACRO_file_s *file = MACRO__ask_playback_file();
    g_block.file_name = file != nullptr && file->file_name != nullptr ? file->file_name : "";
  }
  // MACRO_sync_error answers the hints the user picked. An empty line is passed as nullptr so that
  // no line is shown.
  const int hints = MACRO_sync_error(what, hint, expected, line.empty() ? nullptr : line.c_str());
  if (checking && (hints & MACRO_HINT_DIALOG) != 0)
    mv::write_discrepancy_report(g_block, marked, error);
}

// A position of -1, as used for a count mismatch, marks no single item in the report.
void item_error(int position, int error) {
  block_error(text::ITEM_PROBLEM, text::ITEM_HINT, nullptr, {}, position, error);
}

// A read error: the live items are collected for the report first.
bool read_error(int dialog, const char *hint, const char *expected, const std::string &line,
                bool with_report) {
  // The live items are gathered only when a report will be written, so the report can set them
  // beside the recorded items read so far.
  if (with_report && kvui::checking())
    collect_live_items(dialog);
  if (with_report)
    block_error(text::SYNTAX, hint, expected, line, -1, mv::ITEM_READ);
  else
    MACRO_sync_error(text::SYNTAX, hint, expected, line.c_str());
  return false;
}

// ---- Reading ----

struct block_line_s {
  int number = 0;
  int sensitive = 0;
  std::string code;
};

// Reads "<number> ( <sensitive> <code> [<id>]" after the keyword. The code is at most four
// characters and ends at a blank, a tab or ')'. For example, "3 (1 INTE 42) = 5" gives number 3,
// sensitive 1 and code "INTE"; the id 42 must read but is not kept. The output fields are set only
// on success.
bool parse_fields(std::string_view rest, bool with_id, block_line_s *out) {
  const auto number = ml::take_int(rest);
  if (!number || !ml::take(rest, "("))
    return false;
  const auto sensitive = ml::take_int(rest);
  if (!sensitive)
    return false;
  rest = ml::trimmed(rest);
  std::size_t length = 0;
  while (length < rest.size() && length < 4 && rest[length] != ' ' && rest[length] != '\t' &&
         rest[length] != ')')
    ++length;
  if (length == 0)
    return false;
  out->code = std::string(rest.substr(0, length));
  rest.remove_prefix(length);
  if (with_id && !ml::take_int(rest))
    return false;
  out->number = *number;
  out->sensitive = *sensitive;
  return true;
}

// At playback level 0 the line is taken with MACRO__read_line_no_step; at any other level it is
// taken with MACRO__read_line.
bool take_block_line(std::string *line) {
  return ml::playback_level() == 0 ? MACRO__read_line_no_step(line) : MACRO__read_line(line);
}

// Consumes every directly following line that begins with POSITION and leaves the first other line
// unread.
void skip_position_lines() {
  std::string line;
  while (ml::peek(&line) && ml::begins_with(ml::trimmed(line), text::POSITION))
    MACRO__read_line_no_step(nullptr);
}

// One line of the block into a recorded item; false after an error.
bool read_block_line(int dialog, const std::string &keyword, const std::string &expected,
                     const std::string &line) {
  const std::string_view trimmed = ml::trimmed(line);
  // A trimmed line no longer than the keyword, such as "END_ITEM" alone, holds no fields at all.
  if (trimmed.size() <= keyword.size())
    return read_error(dialog, text::TRUNCATED, expected.c_str(), line, false);
  block_line_s fields;
  if (!parse_fields(trimmed.substr(keyword.size()), mv::lines_with_dialog_ids(), &fields))
    return read_error(dialog, text::NO_FIELDS, expected.c_str(), line, false);
  // The first '=' in the untrimmed line starts the value, so an '=' inside a quoted value further
  // on stays part of that value.
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos)
    return read_error(dialog, text::NO_VALUE, expected.c_str(), line, true);
  std::string_view value_text = std::string_view(line).substr(equals + 1);
  while (!value_text.empty() && std::isspace(static_cast<unsigned char>(value_text.front())))
    value_text.remove_prefix(1);
  value_text = ml::trimmed_end(value_text);
  KVUI_descriptor_s *live = live_item_numbered(dialog, fields.number);
  // For old files the type is taken from the live item with the recorded number, or -1 when no
  // such item exists; otherwise it comes from the code that was read.
  const int type = mv::old_file() ? (live != nullptr ? live->type : -1)
                                  : MACRO__type_of_code(fields.code.c_str());
  if (type == -1)
    return read_error(dialog, text::BAD_TYPE, expected.c_str(), line, true);
  mv::recorded_item_s recorded;
  recorded.type = type;
  recorded.number = fields.number;
  recorded.sensitive = fields.sensitive != 0;
  // The value's length is bounded by the live item's maximum length plus one, or by
  // DEFAULT_MAX_LENGTH when the item was not found.
  const int max_length = live != nullptr ? DESC_ask_desc_max_len(live) + 1 : DEFAULT_MAX_LENGTH;
  if (!MACRO_parse_item_value(type, std::string(value_text).c_str(), max_length, &recorded.value,
                              &recorded.form))
    return read_error(dialog, text::BAD_VALUE, expected.c_str(), line, true);
  // The item is stored before its list lines are read, so MACRO_read_list_lines fills the stored
  // copy in place. If that read fails, the item stays in the block until finish clears it.
  g_block.recorded.push_back(std::move(recorded));
  mv::recorded_item_s &stored = g_block.recorded.back();
  // For list items the value read is the count of list lines that follow, and those lines are read
  // now.
  return stored.form != MACRO_FORM_LIST_COUNT ||
         MACRO_read_list_lines(type, stored.value.integer, &stored.list);
}

// Whether the played file holds a line of the block at all.
bool block_present(const std::string &keyword) {
  // Only peeks at the next line, so nothing is consumed when the file holds no block here.
  std::string line;
  return ml::peek(&line) && ml::begins_with(ml::trimmed(line), keyword);
}

// Reads the consecutive lines that begin with the keyword. Reaching the end of the file fails a
// BEG_ block but simply ends any other block. At level 0 each block line, together with its
// POSITION lines, is consumed unread.
read_answer_t read_block(int dialog, const std::string &keyword, bool begin) {
  const std::string expected = keyword + (mv::lines_with_dialog_ids() ? text::EXPECT_V7 : text::EXPECT);
  const int level = ml::playback_level();
  std::string line;
  while (true) {
    if (!ml::peek(&line)) {
      if (begin)
        return BLOCK_FAILED;
      break;
    }
    // The first line that does not begin with the keyword ends the block and is left for the next
    // reader.
    if (!ml::begins_with(ml::trimmed(line), keyword))
      break;
    take_block_line(&line);
    if (level == 0) {
      skip_position_lines();
      continue;
    }
    if (!read_block_line(dialog, keyword, expected, line))
      return BLOCK_FAILED;
  }
  return level == 0 ? BLOCK_SKIPPED : BLOCK_ACCEPTED;
}

// ---- Comparing ----

bool is_option_value(const mv::recorded_item_s &recorded) {
  // This holds only after compare_items has linked the recorded item to its live item.
  return recorded.item != nullptr && DESC_is_option_type(recorded.item);
}

int option_index(const mv::recorded_item_s &recorded) {
  // An option toggle keeps its index in its option field; every other option item keeps it in its
  // integer.
  return recorded.form == MACRO_FORM_OPTION_TOGGLE ? recorded.value.option : recorded.value.integer;
}

// Two empty sides match. Otherwise the counts must agree, and the i-th recorded item must match
// the i-th live item in number and type. Option indexes must lie in the live item's range.
// Sensitivity is compared only above SENSITIVITY_LEVEL and never for BEG_ blocks.
read_answer_t compare_items(bool begin) {
  const auto recorded_count = g_block.recorded.size();
  if (recorded_count == 0 && g_block.live.empty())
    return BLOCK_ACCEPTED;
  if (recorded_count != g_block.live.size()) {
    item_error(-1, mv::ITEM_COUNT);
    return BLOCK_FAILED;
  }
  for (std::size_t i = 0; i < recorded_count; ++i) {
    mv::recorded_item_s &recorded = g_block.recorded[i];
    const mv::live_item_s &live = g_block.live[i];
    // The link and the live fields are set before the checks, so the item at fault carries its
    // live number and type as well.
    recorded.item = live.item;
    recorded.live_number = live.number;
    recorded.live_type = live.type;
    const int position = static_cast<int>(i);
    if (recorded.number != live.number || recorded.type != live.type) {
      item_error(position, mv::ITEM_MISMATCH);
      return BLOCK_FAILED;
    }
    // Items that are not option items ask their sensitivity with option 0.
    int option = 0;
    if (is_option_value(recorded)) {
      option = option_index(recorded);
      if (option < 0 || option >= DESC_ask_option_length(live.item)) {
        item_error(position, mv::ITEM_OPTION_RANGE);
        return BLOCK_FAILED;
      }
    }
    // Kept for runs_default_callback, which runs callbacks only for sensitive items.
    recorded.live_sensitive = MACRO_is_item_sensitive(live.item, option);
    if (ml::playback_level() > SENSITIVITY_LEVEL && !begin &&
        recorded.sensitive != recorded.live_sensitive) {
      item_error(position, mv::ITEM_SENSITIVITY);
      return BLOCK_FAILED;
    }
  }
  return BLOCK_ACCEPTED;
}

// ---- Compare-and-apply handlers: each answers whether the live value
// differs from the recorded one, and in apply mode sets a different one ----

KVUI_value_cb_s live_record(KVUI_descriptor_s *item, int reason = KVUI_NULL_REASON) {
  // Asks the value with the flag false. The reason selects what a steps item answers.
  KVUI_value_cb_s value{};
  value.reason = reason;
  DESC_do_ask_value_method(item, false, &value);
  return value;
}

// The shown text starts as the string value. For wide text it is replaced by the locale form of
// the text value. The text value is freed in both cases.
std::string live_text(KVUI_descriptor_s *item) {
  KVUI_value_cb_s value = live_record(item);
  std::string shown = value.string_value;
  if (value.text_value != nullptr) {
    if (item->type == KVUI_WIDE_TEXT) {
      char *locale = TEXT_ask_string(value.text_value, nullptr);
      shown = locale != nullptr ? locale : "";
      SM_free(locale);
    }
    TEXT_free(value.text_value);
  }
  return shown;
}

// The live value is stored for the report. A tab control in a BEG_ block recorded with NO_PAGE
// counts as unchanged. When applied, a tab control switches its active page instead of having its
// value set. A NO_PAGE value is never applied, though it still counts as changed outside BEG_
// blocks.
bool integer_handler(mv::recorded_item_s &r, handler_mode_t mode, bool begin, int recorded) {
  const int live = live_record(r.item).integer_value;
  r.live.form = MACRO_FORM_INTEGER;
  r.live.integer = live;
  const bool tab = r.item->type == KVUI_BEGIN_TAB_CONTROL;
  if (live == recorded || (tab && begin && recorded == NO_PAGE))
    return false;
  if (mode == APPLY) {
    if (tab) {
      if (recorded != NO_PAGE)
        MT_set_active_property_page(DESC_ask_cb_data(r.item), recorded);
    } else {
      DESC_do_set_value_method(r.item, &recorded);
    }
  }
  return true;
}

bool real_handler(mv::recorded_item_s &r, handler_mode_t mode, double recorded) {
  const double live = live_record(r.item).real_value;
  r.live.form = MACRO_FORM_REAL;
  r.live.real = live;
  // With REAL_TOLERANCE at 0.00001, a live 1.000004 against a recorded 1.0 counts as the same
  // value.
  if (std::fabs(live - recorded) <= REAL_TOLERANCE)
    return false;
  if (mode == APPLY)
    DESC_do_set_value_method(r.item, &recorded);
  return true;
}

bool text_handler(mv::recorded_item_s &r, handler_mode_t mode) {
  r.live.form = MACRO_FORM_STRING;
  r.live.text = live_text(r.item);
  // The comparison is exact, so a difference only in case or in blanks counts as a change.
  if (r.live.text == r.value.text)
    return false;
  if (mode == APPLY)
    DESC_do_set_value_method(r.item, r.value.text.c_str());
  return true;
}

bool multi_line_handler(mv::recorded_item_s &r, handler_mode_t mode) {
  // A multi-line value never counts as different in compare mode, so verify_items never refuses
  // one.
  if (mode == COMPARE)
    return false;
  std::vector<char *> lines;
  std::vector<TEXT_s *> wide;
  const bool iti = DESC_ask_iti(r.item);
  // The char pointers point into the recorded strings, which outlive the call. The wide copies are
  // freed once the text has been set.
  for (std::string &line : r.value.lines) {
    lines.push_back(line.data());
    if (iti)
      wide.push_back(TEXT_create_string(line.c_str()));
  }
  UICOM_multi_line_text_t text{lines.data(), iti ? wide.data() : nullptr,
                               static_cast<std::int32_t>(lines.size())};
  DESC_set_multi_line_text(r.item, &text, true);
  for (TEXT_s *line : wide)
    TEXT_free(line);
  return true;
}

// The live value just mirrors the recorded count, and compare mode always answers no difference.
// In apply mode the list is first compared through the list table and selected only when it
// differs. An empty list skips both steps.
bool list_handler(mv::recorded_item_s &r, handler_mode_t mode) {
  r.live.form = MACRO_FORM_LIST_COUNT;
  r.live.integer = r.value.integer;
  if (mode == COMPARE)
    return false;
  bool changed = false;
  const bool by_text = DESC_ask_dynamic_layout(r.item);
  if (r.list.count > 0) {
    const bool same = kvui::call_slot(list_table(), &MACRO_list_table_s::compare_or_select, false,
                                      r.item, by_text, MACRO_LIST_COMPARE, &r.list);
    if (!same) {
      kvui::call_slot(list_table(), &MACRO_list_table_s::compare_or_select, false, r.item, by_text,
                      MACRO_LIST_APPLY, &r.list);
      changed = true;
    }
  }
  // The selection text of a selection box is set even when the list itself was unchanged, and it
  // does not count as a change.
  if (r.item->type == KVUI_LIST_SELECTION_BOX && r.list.selection_text != nullptr)
    kvui::call_slot_void(list_table(), &MACRO_list_table_s::set_selection_text, r.item,
                         static_cast<const char *>(r.list.selection_text));
  return changed;
}

// The live value is written as "step:filter", for example "3:1", and compared as text with the
// recorded value. When applying, if either recorded part fails to read, nothing is set, yet the
// item still counts as changed.
bool steps_handler(mv::recorded_item_s &r, handler_mode_t mode) {
  const int step = live_record(r.item, KVUI_STEP_UPDATE_REASON).integer_value;
  const int filter = live_record(r.item, KVUI_STEP_FILTER_REASON).integer_value;
  r.live.form = MACRO_FORM_STEPS;
  r.live.text = std::to_string(step) + ":" + std::to_string(filter);
  if (r.live.text == r.value.text)
    return false;
  if (mode == APPLY) {
    const std::size_t colon = r.value.text.find(':');
    std::string_view first = std::string_view(r.value.text).substr(0, colon);
    std::string_view second = colon == std::string::npos
                                  ? std::string_view{}
                                  : std::string_view(r.value.text).substr(colon + 1);
    const auto s = ml::take_int(first);
    const auto f = ml::take_int(second);
    if (s && f) {
      DESC__steps_set_native_step(r.item, *s);
      DESC__steps_set_native_filter(r.item, *s, *f);
    }
  }
  return true;
}

bool option_toggle_handler(mv::recorded_item_s &r, handler_mode_t mode) {
  KVUI_value_cb_s value = live_record(r.item);
  // The extra data holds two 32-bit words, the option and the toggle. Without extra data, the
  // option comes from the integer and the toggle is off.
  const auto *words = static_cast<const std::int32_t *>(value.extra_data);
  r.live.form = MACRO_FORM_OPTION_TOGGLE;
  r.live.option = words != nullptr ? words[0] : value.integer_value;
  r.live.toggle = words != nullptr && words[1] != 0;
  if (r.live.option == r.value.option && r.live.toggle == r.value.toggle)
    return false;
  if (mode == APPLY) {
    // The pair lives on the stack and is passed through extra_data for the length of the set call
    // only.
    std::int32_t pair[2] = {r.value.option, r.value.toggle ? 1 : 0};
    KVUI_value_cb_s record{};
    record.integer_value = pair[0];
    record.extra_data = pair;
    DESC_do_set_value_method(r.item, &record);
  }
  return true;
}

// Some types are chosen by type before their form: a scale's text is parsed as a real or an
// integer according to the scale's kind, and multi-line, list and steps items have handlers of
// their own. All other items are chosen by form, and an unknown form is an internal error that
// answers no change.
bool handle(mv::recorded_item_s &r, handler_mode_t mode, bool begin) {
  switch (r.type) {
  case KVUI_SCALE:
    if (r.item->options.scale.is_real != 0)
      return real_handler(r, mode, std::strtod(r.value.text.c_str(), nullptr));
    return integer_handler(r, mode, begin, std::atoi(r.value.text.c_str()));
  case KVUI_MULTI_LINE_TEXT:
    return multi_line_handler(r, mode);
  case KVUI_LIST_SELECTION_BOX:
  case KVUI_LIST_SINGLE_SELECT:
  case KVUI_LIST_MULTIPLE_SELECT:
    return list_handler(r, mode);
  case KVUI_SELECTION_STEPS:
    return steps_handler(r, mode);
  default:
    break;
  }
  switch (r.form) {
  case MACRO_FORM_INTEGER:
    return integer_handler(r, mode, begin, r.value.integer);
  case MACRO_FORM_REAL:
    return real_handler(r, mode, r.value.real);
  case MACRO_FORM_STRING:
    return text_handler(r, mode);
  case MACRO_FORM_OPTION_TOGGLE:
    return option_toggle_handler(r, mode);
  default:
    ERROR_internal(kvui::format(text::BAD_TAG, static_cast<int>(r.form)).c_str());
    return false;
  }
}

// The handler run with the macro's own values held off the recording and
// the recording silent.
bool handle_quietly(mv::recorded_item_s &r, handler_mode_t mode, bool begin) {
  // Both guards are released when the handler returns, in the reverse order of their creation.
  const mv::value_suppression_s suppressed;
  const MACRO_suspension_guard_s silent(MACRO_SUSPEND_ALL);
  return handle(r, mode, begin);
}

// The default callback runs only for a changed, sensitive item, when callbacks are asked for, the
// dialog is not an input field, and the item is neither a button layout nor a tab control.
bool runs_default_callback(int dialog, const mv::recorded_item_s &r, bool changed,
                           bool run_callbacks) {
  return !DLG_ask_input_field(dialog) && r.live_sensitive && changed && run_callbacks &&
         r.item->type != KVUI_BUTTON_LAYOUT && r.item->type != KVUI_BEGIN_TAB_CONTROL;
}

// Applies every recorded item; false when the dialog ended inside a
// callback.
bool apply_items(int dialog, const std::string &prefix, bool run_callbacks, bool begin) {
  for (std::size_t i = 0; i < g_block.recorded.size(); ++i) {
    mv::recorded_item_s &r = g_block.recorded[i];
    const bool changed = handle_quietly(r, APPLY, begin);
    if (runs_default_callback(dialog, r, changed, run_callbacks)) {
      {
        // During the callback the prefix is ASK_, so the lines the callback writes are ordinary
        // value lines. The block prefix is then restored for the remaining items.
        const MACRO_suspension_guard_s suspended;
        MACRO_leakWindowEvents();
        if (!DESC_is_hot(r.item)) {
          MACRO__set_item_prefix(text::ASK);
          DESC_dispatch_default_callback(r.item);
          MACRO__set_item_prefix(prefix.c_str());
        }
      }
      // A return value set by the callback means the dialog has ended. The remaining items have
      // nowhere to go, so the block stops here.
      if (EVT_loop_is_return_value_set()) {
        if (kvui::checking())
          ERROR_lprintf("%s", text::ENDED_IN_CALLBACK);
        item_error(static_cast<int>(i), mv::ITEM_ENDED_DIALOG);
        return false;
      }
    }
    MACRO_leakWindowEvents();
  }
  return true;
}

// Runs each item again in compare mode; any item still differing from its recording was refused by
// the dialog.
bool verify_items(bool begin) {
  for (std::size_t i = 0; i < g_block.recorded.size(); ++i) {
    if (handle_quietly(g_block.recorded[i], COMPARE, begin)) {
      item_error(static_cast<int>(i), mv::ITEM_REFUSED);
      return false;
    }
  }
  return true;
}

// Every exit path of MACRO_play_item_block passes through here, so the block is always emptied and
// the prefix put back to ASK_.
bool finish(bool answer) {
  clear_block();
  MACRO__set_item_prefix(text::ASK);
  return answer;
}

} // namespace

// While the block is recorded, hold_reading keeps the value hooks from taking lines from a running
// playback. Each recordable item is then asked for its value under the block prefix. The answers
// themselves are discarded, and only their allocations are freed.
void MACRO_record_item_block(int dialog, const char *prefix) {
  const MACRO_pause_guard_s paused;
  mv::hold_reading(true);
  MACRO__set_item_prefix(prefix);
  const items_s items = items_of(dialog);
  for (int i = 0; i < items.count; ++i) {
    KVUI_descriptor_s *item = &items.first[i];
    if (item->type == KVUI_NULL_DESCRIPTOR)
      continue;
    switch (const int kind = MACRO__ask_desc_kind(item->type)) {
    case VALUE_KIND:
      // The multi-line text is only asked for; every line and both arrays are freed again.
      if (item->type == KVUI_MULTI_LINE_TEXT) {
        UICOM_multi_line_text_t lines{};
        DESC_ask_multi_line_text(item, &lines);
        for (int l = 0; l < lines.count; ++l) {
          if (lines.lines != nullptr)
            SM_free(lines.lines[l]);
          if (lines.wide_lines != nullptr)
            TEXT_free(lines.wide_lines[l]);
        }
        SM_free(lines.lines);
        SM_free(lines.wide_lines);
      } else {
        KVUI_value_cb_s value{};
        // A steps item is asked with the update reason, as steps_handler does for the step.
        if (item->type == KVUI_SELECTION_STEPS)
          value.reason = KVUI_STEP_UPDATE_REASON;
        DESC_do_ask_value_method(item, true, &value);
        TEXT_free(value.text_value);
      }
      break;
    case LIST_KIND:
      kvui::call_slot_void(list_table(), &MACRO_list_table_s::record, item);
      break;
    case UNRECORDED_KIND:
      break;
    default:
      ERROR_internal(kvui::format(text::ILLEGAL_KIND, kind, item->type).c_str());
      break;
    }
  }
  // The prefix goes back to ASK_ first, and reading is released after it, undoing the setup in
  // reverse order.
  MACRO__set_item_prefix(text::ASK);
  mv::hold_reading(false);
}

bool MACRO_play_item_block(int dialog, const char *prefix, bool run_callbacks) {
  // A null prefix plays an ordinary ASK_ block. An old file never holds a BEG_ block, so none is
  // sought.
  const std::string block_prefix = prefix != nullptr ? prefix : text::ASK;
  if (mv::old_file() && block_prefix == text::BEGIN)
    return true;
  clear_block();
  MACRO__set_item_prefix(block_prefix.c_str());
  // The keyword is the prefix followed by the item word, for example "END_" gives the keyword of
  // an END_ block.
  const std::string keyword = block_prefix + mv::ITEM;
  const bool begin = ml::begins_with(keyword, text::BEGIN);
  // Files recorded without blocks, and hand-written ones, give nothing to
  // restore or compare.
  if (!block_present(keyword))
    return finish(true);
  // Live items are collected only after a full read, so they reflect the dialog as it stands when
  // the comparison starts.
  read_answer_t answer = read_block(dialog, keyword, begin);
  if (answer == BLOCK_ACCEPTED) {
    collect_live_items(dialog);
    answer = compare_items(begin);
  }
  if (answer == BLOCK_FAILED)
    return finish(false);
  if (answer == BLOCK_SKIPPED)
    return finish(true);
  // Values are applied only after a successful comparison, and verified only after every item was
  // applied.
  if (!apply_items(dialog, block_prefix, run_callbacks, begin))
    return finish(false);
  return finish(verify_items(begin));
}
