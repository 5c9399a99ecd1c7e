// Prompt dialogs: a few labelled texts the user types, answered OK or
// Cancel. Every answer is cut to the longest text the caller asked for.
#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>

namespace {

using namespace kvui::mt;

// The layer's answers, freed unless handed to the caller.
struct answers_s {
  // One entry per field, filled by the windowing layer. The destructor frees all of them; the
  // caller only ever receives bounded copies.
  std::vector<char *> texts;
  explicit answers_s(int count) : texts(static_cast<std::size_t>(count), nullptr) {}
  // Copying is deleted so that the same texts are never freed twice.
  answers_s(const answers_s &) = delete;
  answers_s &operator=(const answers_s &) = delete;
  ~answers_s() {
    for (char *text : texts)
      SM_free(text);
  }
};

// A fresh copy of at most `max_length` characters (bytes, cut at a
// character boundary).
char *bounded_copy(const char *text, int max_length) {
  // A null text gives an empty copy.
  const std::string cut =
      cut_text(text != nullptr ? text : "", static_cast<std::size_t>(max_length));
  return SM_string_copy(cut.c_str());
}

// Entries travel through the macro as wide texts.
std::wstring to_wide(const char *text) {
  // Conversion follows the current C locale. It stops at the first invalid or incomplete sequence,
  // or at an embedded null, and drops the rest.
  std::wstring wide;
  std::mbstate_t state{};
  const char *at = text != nullptr ? text : "";
  const char *end = at + std::strlen(at);
  while (at < end) {
    wchar_t c = 0;
    const std::size_t used = std::mbrtowc(&c, at, static_cast<std::size_t>(end - at), &state);
    if (used == 0 || used > static_cast<std::size_t>(end - at))
      break;
    wide.push_back(c);
    at += used;
  }
  return wide;
}

// Characters the locale cannot encode are skipped rather than ending the text.
std::string to_narrow(const wchar_t *wide) {
  std::string text;
  std::mbstate_t state{};
  char buffer[MB_LEN_MAX];
  for (; wide != nullptr && *wide != L'\0'; ++wide) {
    const std::size_t length = std::wcrtomb(buffer, *wide, &state);
    if (length != static_cast<std::size_t>(-1))
      text.append(buffer, length);
  }
  return text;
}

// In playback the macro's lines answer the prompts: the response and, after
// OK, the entries (as copies the caller keeps).
bool play_prompt(int fields, const char *const *labels, int max_length, int *response,
                 std::vector<char *> *kept) {
  // Each buffer holds max_length + 1 zeroed wide characters, so an entry of full length stays
  // terminated.
  std::vector<std::wstring> entries(static_cast<std::size_t>(fields),
                                    std::wstring(static_cast<std::size_t>(max_length) + 1, L'\0'));
  std::vector<wchar_t *> buffers;
  for (std::wstring &entry : entries)
    buffers.push_back(entry.data());
  // False means the macro had no answer here, and the caller shows the box instead.
  if (!MACRO_pb_prompt_dialog(response, fields, labels, max_length, buffers.data()))
    return false;
  if (*response == MT_RESPONSE_OK)
    for (const std::wstring &entry : entries)
      kept->push_back(SM_string_copy(to_narrow(entry.c_str()).c_str()));
  return true;
}

} // namespace

// *answers is cleared first and set only when the response is OK. The array then belongs to the
// caller, who frees it with MT_delete_prompt_string.
int MT_create_prompt_dialog(const char *title, const char *const *labels, int count,
                            const char *const *defaults, int max_length, char ***answers) {
  if (answers != nullptr)
    *answers = nullptr;
  // A length over the limit is reported, then clamped; a negative length becomes 0.
  ERROR_check(max_length <= MT_PROMPT_MAX_STRING_LEN, "max_length <= MAX_STRING_LEN");
  max_length = std::clamp(max_length, 0, MT_PROMPT_MAX_STRING_LEN);
  const MT_BUTTONS_t ok_cancel{{1, 0, 1},
                               {kvui::mt::text::LABEL_OK, nullptr, kvui::mt::text::LABEL_CANCEL},
                               {MT_RESPONSE_OK, 0, MT_RESPONSE_CANCEL}};
  MT__message_s record = make_record(title, labels, count, MT_PROMPT_MB, &ok_cancel, true);
  record.box_class = MT_BOX_CLASS_PROMPT;
  // The field count comes from the record, which line_count may have limited, not from count
  // directly.
  const int fields = record.num_lines;
  answers_s given(fields);
  std::vector<char *> kept;
  int response = MT_RESPONSE_CANCEL;
  // Playback is tried only while the macro plays back; otherwise the box is shown.
  const bool played = MACRO_isPlayback() && play_prompt(fields, labels, max_length, &response, &kept);
  bool shown = false;
  if (!played)
    response = present_waiting_box(
      record,
      [&] {
        return kvui::call_slot(message_table(), &MT_message_table_s::prompt_dialog,
                               int{MT_RESPONSE_CANCEL}, &record, defaults, max_length,
                               given.texts.data());
      },
      &shown);
  // Without a user nobody typed anything: OK would hand the caller answers
  // that were never given.
  if (!played && !shown)
    response = MT_RESPONSE_CANCEL;

  // The layer's texts are copied, each cut to max_length bytes at a character boundary.
  if (!played && response == MT_RESPONSE_OK) {
    kept.resize(static_cast<std::size_t>(fields), nullptr);
    for (int i = 0; i < fields; ++i)
      kept[static_cast<std::size_t>(i)] = bounded_copy(given.texts[static_cast<std::size_t>(i)],
                                                       max_length);
  }
  // Whatever happened is recorded in the macro. Entries are recorded only after OK; otherwise the
  // entry list is null.
  if (!played) {
    std::vector<std::wstring> wide;
    std::vector<const wchar_t *> entries;
    for (const char *entry : kept)
      wide.push_back(to_wide(entry));
    for (const std::wstring &entry : wide)
      entries.push_back(entry.c_str());
    MACRO_record_prompt_dialog(response, fields, labels, entries.empty() ? nullptr : entries.data());
  }
  // The array has max(fields, 1) slots, so even zero fields gives a real allocation.
  if (response == MT_RESPONSE_OK && answers != nullptr) {
    auto *array = static_cast<char **>(
        SM_calloc_persistent(static_cast<std::size_t>(std::max(fields, 1)), sizeof(char *)));
    std::copy(kept.begin(), kept.end(), array);
    *answers = array;
  } else {
    // Any copies not handed over, including entries played back, are freed here.
    for (char *text : kept)
      SM_free(text);
  }
  return response;
}

// count must be the field count the array was made with.
void MT_delete_prompt_string(int count, char **answers) {
  if (answers == nullptr) {
    ERROR_internal("Trying to delete a NULL prompt string array");
    return;
  }
  for (int i = 0; i < count; ++i)
    SM_free(answers[i]);
  SM_free(answers);
}
