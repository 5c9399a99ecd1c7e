// Prompt dialogs: a few labelled texts the user types, answered OK or
// Cancel. Every answer is cut to the longest text the caller asked for.
#include <algorithm>
#include <vector>

#include "basesvc/error.h"
#include "basesvc/sm.h"
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include <kvui/macro.h>

namespace {

using namespace kvui::mt;

// The layer's answers, freed unless handed to the caller.
struct answers_s {
  std::vector<char *> texts;
  explicit answers_s(int count) : texts(static_cast<std::size_t>(count), nullptr) {}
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
  const std::string cut =
      cut_text(text != nullptr ? text : "", static_cast<std::size_t>(max_length));
  return SM_string_copy(cut.c_str());
}

} // namespace

int MT_create_prompt_dialog(const char *title, const char *const *labels, int count,
                            const char *const *defaults, int max_length, char ***answers) {
  if (answers != nullptr)
    *answers = nullptr;
  ERROR_check(max_length <= MT_PROMPT_MAX_STRING_LEN, "max_length <= MAX_STRING_LEN");
  max_length = std::clamp(max_length, 0, MT_PROMPT_MAX_STRING_LEN);
  const MT_BUTTONS_t ok_cancel{{1, 0, 1},
                               {kvui::mt::text::LABEL_OK, nullptr, kvui::mt::text::LABEL_CANCEL},
                               {MT_RESPONSE_OK, 0, MT_RESPONSE_CANCEL}};
  MT__message_s record = make_record(title, labels, count, MT_PROMPT_MB, &ok_cancel, true);
  record.box_class = MT_BOX_CLASS_PROMPT;
  const int fields = record.num_lines;
  answers_s given(fields);
  bool shown = false;
  int response = present_waiting_box(
      record,
      [&] {
        return kvui::call_slot(message_table(), &MT_message_table_s::prompt_dialog,
                               int{MT_RESPONSE_CANCEL}, &record, defaults, max_length,
                               given.texts.data());
      },
      &shown);
  // Without a user nobody typed anything: OK would hand the caller answers
  // that were never given.
  if (!shown)
    response = MT_RESPONSE_CANCEL;

  std::vector<char *> kept;
  if (response == MT_RESPONSE_OK) {
    kept.resize(static_cast<std::size_t>(fields), nullptr);
    for (int i = 0; i < fields; ++i)
      kept[static_cast<std::size_t>(i)] = bounded_copy(given.texts[static_cast<std::size_t>(i)],
                                                       max_length);
  }
  MACRO_record_prompt_dialog(response, fields, labels, kept.empty() ? nullptr : kept.data());
  if (response == MT_RESPONSE_OK && answers != nullptr) {
    auto *array = static_cast<char **>(
        SM_calloc_persistent(static_cast<std::size_t>(std::max(fields, 1)), sizeof(char *)));
    std::copy(kept.begin(), kept.end(), array);
    *answers = array;
  } else {
    for (char *text : kept)
      SM_free(text);
  }
  return response;
}

void MT_delete_prompt_string(int count, char **answers) {
  if (answers == nullptr) {
    ERROR_internal("Trying to delete a NULL prompt string array");
    return;
  }
  for (int i = 0; i < count; ++i)
    SM_free(answers[i]);
  SM_free(answers);
}
