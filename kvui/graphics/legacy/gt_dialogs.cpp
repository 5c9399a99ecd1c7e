// The legacy dialog routines that ask one question: a menu of buttons
// (gt101, gt151), a line of text (gt109, gt104), a line of international
// text (gt104_iti) and a file name (gt103).
// Each turns the cue into a title and a cue, builds its dialog, runs it
// and answers a response code.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "basesvc/text/iti.h"
#include "kvui/graphics/gt_stubs.h"
#include "kvui/graphics/legacy/gt_common.h"
#include "kvui/graphics/legacy/gt_menu.h"
#include "rendersvc/stub.h"
#include <kvui/gt.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include <kvui/mt_runtime.h>

namespace {

using namespace kvui::gt;

// Caps max_length in gt109, so the field buffer of TEXT_MAX + 1 bytes always stays terminated.
constexpr int TEXT_MAX = 132;
constexpr int FILE_NAME_MAX = 255;
constexpr const char *FILE_FILTER = "*";

// A null default_item counts as 0; the menu is shown even when response is null, its answer then
// dropped.
void gt101(const C_MSG_PTR *cue, const C_MSG_PTR *menu_message, int *default_item, int *flags, int *response) {
  menu_request_s request;
  request.cue = cue;
  request.menu = menu_message;
  request.default_item = default_item != nullptr ? *default_item : 0;
  request.flags = flags;
  if (response != nullptr)
    *response = menu_response(request);
}

void gt104(const C_MSG_PTR *cue, int *max_length, int *unused, int *flags, int *response, int *length, char *text,
           int *last) {
  // Clearing FLAG_KEEP_BACK keeps Back insensitive and has gt109 terminate the text instead of
  // padding it with blanks; *last is then set to 0.
  int cleared = flags != nullptr ? *flags & ~FLAG_KEEP_BACK : 0;
  gt109(cue, max_length, unused, &cleared, response, length, text, last);
  if (last != nullptr)
    *last = 0;
}

void gt103(const C_MSG_PTR *message, int *max_length, int *, int *flags, int *response, int *length, char *name,
           int *) {
  KVUI_legacy_line_t lines[KVUI_LEGACY_MAX_LINES] = {};
  kvUIdecodeKVmessage(message, has_flag(flags, FLAG_NATIVE), false, lines);
  const std::string cue(lines[0], strnlen(lines[0], KVUI_LEGACY_LINE_SIZE));
  const std::string title(lines[1], strnlen(lines[1], KVUI_LEGACY_LINE_SIZE));
  const int most = max_length != nullptr ? std::clamp(*max_length, 0, FILE_NAME_MAX) : 0;
  std::string start;
  // With FLAG_KEEP_BACK the box starts at the caller's name, read up to most characters or its
  // terminator.
  if (has_flag(flags, FLAG_KEEP_BACK) && name != nullptr)
    start.assign(name, strnlen(name, static_cast<std::size_t>(std::min(FILE_NAME_MAX, std::max(most, 0)))));
  char filter[MT_FILTER_SIZE];
  std::snprintf(filter, sizeof filter, "%s", FILE_FILTER);
  char chosen[MT_FILE_NAME_SIZE] = {};
  const int result = MT_create_filebox(cue.c_str(), title.c_str(), filter, start.c_str(), chosen, 0, nullptr);
  // Other results answer result + 5; OK answers GT_RESPONSE_CHANGED only when name is given.
  int answer = result + RESPONSE_OFFSET;
  if (result == MT_RESPONSE_OK && name != nullptr) {
    // At most `most` characters are copied, terminated only when there is room: most 10 and a
    // 15-character path give 10 characters and length 10.
    const std::size_t n = std::min(strnlen(chosen, sizeof chosen), static_cast<std::size_t>(most));
    std::memcpy(name, chosen, n);
    if (n < static_cast<std::size_t>(most))
      name[n] = '\0';
    if (length != nullptr)
      *length = static_cast<int>(n);
    answer = GT_RESPONSE_CHANGED;
  }
  if (response != nullptr)
    *response = answer;
}

} // namespace

void gt151(const C_MSG_PTR *cue, const C_MSG_PTR *menu_message, int *default_item, int *flags, int *response) {
  // FLAG_KEEP_BACK is set on a copy, so Back is sensitive and the caller's flags stay unchanged.
  int with_back = (flags != nullptr ? *flags : 0) | FLAG_KEEP_BACK;
  gt101(cue, menu_message, default_item, &with_back, response);
}

void gt109(const C_MSG_PTR *cue, int *max_length, int *, int *flags, int *response, int *length, char *text, int *) {
  const texts_s t = texts_of(cue, flags);
  KVUI_legacy_line_t lines[KVUI_LEGACY_MAX_LINES] = {};
  kvUIdecodeKVmessage(cue, has_flag(flags, FLAG_NATIVE), false, lines);
  const std::string second(lines[1], strnlen(lines[1], KVUI_LEGACY_LINE_SIZE));
  const int most = max_length != nullptr ? std::clamp(*max_length, 0, TEXT_MAX) : 0;
  // The initial text is the caller's first *length characters, clamped to 0..most and cut at any
  // terminator.
  const std::size_t given = length != nullptr ? static_cast<std::size_t>(std::clamp(*length, 0, most)) : 0;
  const std::string initial = text != nullptr ? std::string(text, strnlen(text, given)) : std::string();
  char field[TEXT_MAX + 1] = {};
  std::memcpy(field, initial.data(), initial.size());
  std::vector<MT_item_s> items;
  if (!second.empty())
    items.push_back(item(MT_LABEL, second.c_str()));
  items.push_back(item(MT_STRING, "", field));
  run_options_s options;
  options.back_sensitive = has_flag(flags, FLAG_KEEP_BACK);
  const int result = run_dialog(t, items, options);
  int answer = response_of(result);
  if (result == MT_RESPONSE_OK) {
    const std::string entered(field, strnlen(field, static_cast<std::size_t>(most)));
    // Clearing the field or leaving it as given answers GT_RESPONSE_OK_UNCHANGED, yet the text and
    // length are still written back.
    answer = !entered.empty() && entered != initial ? GT_RESPONSE_CHANGED : GT_RESPONSE_OK_UNCHANGED;
    if (text != nullptr) {
      std::memcpy(text, entered.data(), entered.size());
      // With FLAG_KEEP_BACK the rest of the caller's most characters are blank-padded: most 8 and
      // "abcd" give "abcd" and four blanks, length 4.
      if (has_flag(flags, FLAG_KEEP_BACK))
        std::fill(text + entered.size(), text + most, ' ');
      else if (entered.size() < static_cast<std::size_t>(most))
        text[entered.size()] = '\0';
    }
    if (length != nullptr)
      *length = static_cast<int>(entered.size());
  }
  if (response != nullptr)
    *response = answer;
}

namespace {

// Deleter so unique_text frees with TEXT_free.
struct text_free_s {
  void operator()(TEXT_s *text) const { TEXT_free(text); }
};
using unique_text = std::unique_ptr<TEXT_s, text_free_s>;

// The field of international text as the user left it when OK was pressed.
struct iti_field_s {
  // Index of the wide-string item in the current pass's items.
  int item = 0;
  TEXT_s *entered = nullptr; // the user's, freed by the routine
};

// OK's callback: frees any text read on an earlier pass and takes ownership of the one the field
// now holds.
int read_iti_field(DLG_cb_data_s *dialog, void *data, void *) {
  auto *field = static_cast<iti_field_s *>(data);
  KVUI_value_cb_s value{};
  value.reason = KVUI_VALUE_CHANGED_REASON;
  mtAskItemValue(dialog, field->item, &value);
  TEXT_free(field->entered);
  field->entered = value.text_value;
  return 1;
}

// Too long a text is refused with an error box.
void refuse_too_long() {
  const char *line = GT_ITI_TOO_LONG;
  int count = 1;
  gt112_c_style(&line, &count);
}

} // namespace

void gt104_iti(const C_MSG_PTR *cue, int *max_length, int *flags, int *response, TEXT_s **text, const char *title) {
  texts_s t = texts_of(cue, flags);
  const std::vector<std::string> lines = message_lines(cue, flags);
  t.cue = lines[0]; // the first line whole, never split into a title
  // The title comes from the argument; null gives an empty title, the dialog's default.
  t.title = title != nullptr ? title : "";
  const int most = max_length != nullptr ? std::max(*max_length, 0) : 0;
  // initial is kept for the change test; offered is what the field shows and is replaced after
  // each refused pass.
  const unique_text initial{TEXT_create_prefix(text != nullptr ? *text : nullptr, GT_ITI_TEXT_MAX)};
  unique_text offered{TEXT_create_prefix(initial.get(), GT_ITI_TEXT_MAX)};
  iti_field_s field;
  int result = MT_RESPONSE_CANCEL;
  for (;;) {
    std::vector<MT_item_s> items;
    if (!lines[1].empty())
      items.push_back(item(MT_LABEL, lines[1].c_str()));
    field.item = static_cast<int>(items.size());
    items.push_back(item(MT_WIDE_STRING, "", offered.get()));
    items.push_back(item(MT_OK));
    items.back().proc1 = read_iti_field;
    items.back().data1 = &field;
    run_options_s options;
    options.back_sensitive = has_flag(flags, FLAG_KEEP_BACK);
    result = run_dialog(t, items, options);
    // Only OK with a text longer than most runs another pass, after an error box, with the entered
    // text cut to most characters.
    if (result != MT_RESPONSE_OK || TEXT_ask_length(field.entered) <= most)
      break;
    refuse_too_long();
    offered.reset(TEXT_create_prefix(field.entered, most));
  }
  int answer = response_of(result);
  if (result == MT_RESPONSE_OK) {
    // A null entered text counts as empty, so it answers GT_RESPONSE_OK_UNCHANGED.
    unique_text entered{field.entered != nullptr ? field.entered : TEXT_create_string("")};
    field.entered = nullptr;
    const bool changed = TEXT_ask_length(entered.get()) > 0 && !TEXT_equal(entered.get(), initial.get());
    answer = changed ? GT_RESPONSE_CHANGED : GT_RESPONSE_OK_UNCHANGED;
    // The caller's text is freed and replaced by the entered one whenever OK ends the dialog,
    // changed or not.
    if (text != nullptr) {
      TEXT_free(*text);
      *text = entered.release();
    }
  }
  // Frees text read by OK on a refused pass when a later pass ends without OK.
  TEXT_free(field.entered);
  if (response != nullptr)
    *response = answer;
}

// Each registration hands one routine of this file to its STUB_register_*_fp.
void GT_register_gt101_stub() { STUB_register_gt101_fp(gt101); }
void GT_register_gt103_stub() { STUB_register_gt103_fp(gt103); }
void GT_register_gt104_stub() { STUB_register_gt104_fp(gt104); }
