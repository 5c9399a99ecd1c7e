// Run-time item access: text items (cursor, selection, editing, tooltips)
// and multi-line text.
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "kvui/toolkit/access/mt_item_access_internal.h"

using namespace kvui::mtrt;

// ---- Text items ----------------------------------------------------------------------

void MT_set_cursor_position(DLG_cb_data_s *dialog_data, int item, int position) {
  // The method code routes the call for component items and DESC_set_cursor_position serves the
  // rest; unlike the other text operations here, the item is found with textual_lookup rather than
  // strict_lookup.
  on_item(textual_lookup(dialog_data, item), COMPONENT_SET_CURSOR_POSITION,
          DESC_set_cursor_position, position);
}

void MT_set_text_read_only(DLG_cb_data_s *dialog_data, int item, bool read_only) {
  // Nothing happens when the item is not found or has no widget yet, and no component method is
  // tried, so a component item is never made read-only here.
  KVUI_descriptor_s *desc = textual_lookup(dialog_data, item);
  if (desc != nullptr && desc->widget != nullptr)
    DESC_set_text_read_only(desc, read_only);
}

int MT_ask_text_insert_position(DLG_cb_data_s *dialog_data, int item) {
  // The insert position is read back as the cursor position; 0 is the neutral answer, so a result
  // of 0 does not show that the item was found.
  return item_answer(strict_lookup(dialog_data, item), 0, COMPONENT_ASK_TEXT_INSERT_POSITION,
                     DESC_ask_cursor_position);
}

void MT_set_text_insert_position(DLG_cb_data_s *dialog_data, int item, int position) {
  on_item(strict_lookup(dialog_data, item), COMPONENT_SET_TEXT_INSERT_POSITION,
          DESC_set_text_insert_pos, position);
}

void MT_insert_text(DLG_cb_data_s *dialog_data, int item, const char *text, int position) {
  on_item(strict_lookup(dialog_data, item), COMPONENT_INSERT_TEXT, DESC_insert_text, text,
          position);
}

void MT_insert_text_iti(DLG_cb_data_s *dialog_data, int item, TEXT_s *text, int position) {
  // Same as MT_insert_text, but the text is an international text and goes to the component under
  // its own method code.
  on_item(strict_lookup(dialog_data, item), COMPONENT_INSERT_TEXT_ITI, DESC_insert_text_iti, text,
          position);
}

namespace {

// The text operations without arguments of their own.
void text_operation(DLG_cb_data_s *dialog_data, int item, int method,
                    void (*operation)(KVUI_descriptor_s *)) {
  // Cut, copy, paste and show-cursor share this path, differing only in method code and descriptor
  // function.
  on_item(strict_lookup(dialog_data, item), method, operation);
}

} // namespace

void MT_text_cut(DLG_cb_data_s *dialog_data, int item) {
  text_operation(dialog_data, item, COMPONENT_TEXT_CUT, DESC_text_cut);
}

void MT_text_copy(DLG_cb_data_s *dialog_data, int item) {
  text_operation(dialog_data, item, COMPONENT_TEXT_COPY, DESC_text_copy);
}

void MT_text_paste(DLG_cb_data_s *dialog_data, int item) {
  text_operation(dialog_data, item, COMPONENT_TEXT_PASTE, DESC_text_paste);
}

void MT_text_show_cursor(DLG_cb_data_s *dialog_data, int item) {
  text_operation(dialog_data, item, COMPONENT_TEXT_SHOW_CURSOR, DESC_text_show_cursor);
}

char *MT_text_ask_selection(DLG_cb_data_s *dialog_data, int item) {
  // Null is the neutral answer when the item cannot answer.
  return item_answer(strict_lookup(dialog_data, item), static_cast<char *>(nullptr),
                     COMPONENT_TEXT_ASK_SELECTION, DESC_text_ask_selection);
}

TEXT_s *MT_text_ask_selection_iti(DLG_cb_data_s *dialog_data, int item) {
  return item_answer(strict_lookup(dialog_data, item), static_cast<TEXT_s *>(nullptr),
                     COMPONENT_TEXT_ASK_SELECTION_ITI, DESC_text_ask_selection_iti);
}

bool MT_text_ask_selection_pos(DLG_cb_data_s *dialog_data, int item, int *start, int *end) {
  // False is the neutral answer; when it comes back, start and end must not be read as a
  // selection.
  return item_answer(strict_lookup(dialog_data, item), false, COMPONENT_TEXT_ASK_SELECTION_POS,
                     DESC_text_ask_selection_pos, start, end);
}

void MT_text_set_selection(DLG_cb_data_s *dialog_data, int item, int start, int end) {
  on_item(strict_lookup(dialog_data, item), COMPONENT_TEXT_SET_SELECTION, DESC_text_set_selection,
          start, end);
}

void MT_text_set_editable(DLG_cb_data_s *dialog_data, int item, bool editable) {
  on_item(strict_lookup(dialog_data, item), COMPONENT_TEXT_SET_EDITABLE, DESC_text_set_editable,
          editable);
}

void MT_set_text_tooltip(DLG_cb_data_s *dialog_data, int item, const char *text) {
  // A null tooltip is ignored silently, and so is an unknown item below.
  if (text == nullptr)
    return;
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  if (desc == nullptr)
    return;
  // Only the strict form is capped: a text of exactly KVUI_MAX_TEXT_DATA characters passes and one
  // character more is refused with a note, leaving the old tip in place.
  if (std::strlen(text) > static_cast<std::size_t>(KVUI_MAX_TEXT_DATA)) {
    ERROR_note("The tooltip string is longer than %d (KVUI_MAX_TEXT_DATA)\n",
               KVUI_MAX_TEXT_DATA + 1);
    return;
  }
  DESC_do_set_tip_method(desc, text, true);
}

void MT_set_tooltip(DLG_cb_data_s *dialog_data, int item, const char *text) {
  // Unlike MT_set_text_tooltip, no length is checked here and the tip method gets false.
  if (text == nullptr)
    return;
  if (KVUI_descriptor_s *desc = plain_lookup(dialog_data, item))
    DESC_do_set_tip_method(desc, text, false);
}

// ---- Multi-line text ---------------------------------------------------------------------

namespace {

// The checks every multi-line operation makes first; null means stop.
KVUI_descriptor_s *multi_line_item(DLG_cb_data_s *dialog_data, int item) {
  KVUI_descriptor_s *desc = strict_lookup(dialog_data, item);
  if (desc == nullptr)
    return nullptr;
  // Multi-line operations need real dialog data, so other callback data is refused after the item
  // is found.
  if (dialog_data->type != DLG_DIALOG_DATA) {
    ERROR_internal(text::NOT_DIALOG_DATA_MULTI_LINE);
    return nullptr;
  }
  return desc;
}

template <typename T> int count_lines(T **lines) {
  // Counts entries up to the null terminator, so {"a", "b", nullptr} gives 2 and a null array
  // gives 0.
  int count = 0;
  while (lines != nullptr && lines[count] != nullptr)
    ++count;
  return count;
}

// A line may not hold a line break: the item shows one line per entry.
bool lines_are_single(int count, const std::string *texts) {
  for (int i = 0; i < count; ++i) {
    // The first line holding a break is reported and the whole set is refused, so nothing is
    // written to the item.
    if (texts[i].find('\n') != std::string::npos) {
      std::string message = "There should be no '\\n' in string '" + texts[i] + "'";
      ERROR_internal(message.c_str());
      return false;
    }
  }
  return true;
}

// The item of a multi-line read, which needs somewhere to put the lines and
// their count. Null means stop.
KVUI_descriptor_s *multi_line_read_item(DLG_cb_data_s *dialog_data, int item, const void *lines,
                                        const int *count) {
  KVUI_descriptor_s *desc = multi_line_item(dialog_data, item);
  if (desc == nullptr)
    return nullptr;
  // The output pointers are checked before anything is asked, so a failed check leaves both
  // untouched.
  if (lines == nullptr) {
    ERROR_internal("text_lines is NULL.");
    return nullptr;
  }
  if (count == nullptr) {
    ERROR_internal("num_lines is NULL.");
    return nullptr;
  }
  return desc;
}

void free_narrow_lines(char **lines, int count) {
  // Frees only the first count entries and then the array itself; the loop skips entries when the
  // array is null.
  for (int i = 0; lines != nullptr && i < count; ++i)
    SM_free(lines[i]);
  SM_free(lines);
}

void free_wide_lines(TEXT_s **lines, int count) {
  for (int i = 0; lines != nullptr && i < count; ++i)
    text_free(lines[i]);
  SM_free(lines);
}

} // namespace

void MT_ask_multi_line_text(DLG_cb_data_s *dialog_data, int item, char ***lines, int *count) {
  KVUI_descriptor_s *desc = multi_line_read_item(dialog_data, item, lines, count);
  if (desc == nullptr)
    return;
  // For a component item, the component fills the caller's lines and count directly.
  if (is_component(desc))
    return call_component(desc, COMPONENT_ASK_MULTI_LINE_TEXT, lines, count);
  UICOM_multi_line_text_t text{nullptr, nullptr, 0};
  DESC_ask_multi_line_text(desc, &text);
  // Only locale lines go back; any international copies the dialog made are freed at once. The
  // caller frees the result with MT_free_multi_line_text.
  free_wide_lines(text.wide_lines, text.count);
  *lines = text.lines;
  *count = text.count;
}

void MT_ask_multi_line_text_iti(DLG_cb_data_s *dialog_data, int item, TEXT_s ***lines,
                                int *count) {
  KVUI_descriptor_s *desc = multi_line_read_item(dialog_data, item, lines, count);
  if (desc == nullptr)
    return;
  if (is_component(desc))
    return call_component(desc, COMPONENT_ASK_MULTI_LINE_TEXT_ITI, lines, count);
  UICOM_multi_line_text_t text{nullptr, nullptr, 0};
  DESC_ask_multi_line_text(desc, &text);
  // A dialog without international texts hands out locale lines only, so wide copies are made
  // here. The extra slot from calloc stays null and ends the array, as count_lines and
  // MT_free_multi_line_text_iti need.
  if (text.wide_lines == nullptr && text.lines != nullptr) {
    // A dialog without international texts hands out locale lines.
    text.wide_lines = static_cast<TEXT_s **>(SM_calloc_persistent(text.count + 1, sizeof(TEXT_s *)));
    for (int i = 0; text.wide_lines != nullptr && i < text.count; ++i)
      text.wide_lines[i] = text_from_locale(text.lines[i]);
  }
  // The locale lines are freed because the wide copies hold their own text.
  free_narrow_lines(text.lines, text.count);
  *lines = text.wide_lines;
  *count = text.wide_lines == nullptr ? 0 : text.count;
}

namespace {

void set_lines(DLG_cb_data_s *dialog_data, int item, char **lines, bool replace) {
  KVUI_descriptor_s *desc = multi_line_item(dialog_data, item);
  if (desc == nullptr)
    return;
  const int count = count_lines(lines);
  // The lines must end in a null entry. The string copies serve only the line-break check; the
  // item gets the caller's own pointers.
  std::vector<std::string> texts(lines, lines + count);
  if (!lines_are_single(count, texts.data()))
    return;
  if (is_component(desc))
    return call_component(desc, COMPONENT_SET_MULTI_LINE_TEXT, lines, count, replace);
  UICOM_multi_line_text_t text{lines, nullptr, count};
  DESC_set_multi_line_text(desc, &text, replace);
}

void set_lines_iti(DLG_cb_data_s *dialog_data, int item, TEXT_s **lines, bool replace) {
  KVUI_descriptor_s *desc = multi_line_item(dialog_data, item);
  if (desc == nullptr)
    return;
  const int count = count_lines(lines);
  // International lines are turned into locale text first, so the line-break check can run on
  // them.
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i)
    texts.push_back(text_to_locale(lines[i]));
  if (!lines_are_single(count, texts.data()))
    return;
  if (is_component(desc))
    return call_component(desc, COMPONENT_SET_MULTI_LINE_TEXT_ITI, lines, count, replace);
  // Locale copies serve a dialog without international texts.
  std::vector<char *> narrow;
  // The narrow pointers point into texts, so texts must outlive DESC_set_multi_line_text; the null
  // pushed last ends the array.
  for (std::string &line : texts)
    narrow.push_back(line.data());
  narrow.push_back(nullptr);
  // Both forms go to the dialog: locale copies for a dialog without international texts, and the
  // caller's wide lines.
  UICOM_multi_line_text_t text{narrow.data(), lines, count};
  DESC_set_multi_line_text(desc, &text, replace);
}

} // namespace

void MT_set_multi_line_text(DLG_cb_data_s *dialog_data, int item, char **lines) {
  // True replaces the item's lines; the insert forms below pass false.
  set_lines(dialog_data, item, lines, true);
}

void MT_insert_multi_line_text(DLG_cb_data_s *dialog_data, int item, char **lines) {
  set_lines(dialog_data, item, lines, false);
}

void MT_set_multi_line_text_iti(DLG_cb_data_s *dialog_data, int item, TEXT_s **lines) {
  set_lines_iti(dialog_data, item, lines, true);
}

void MT_insert_multi_line_text_iti(DLG_cb_data_s *dialog_data, int item, TEXT_s **lines) {
  set_lines_iti(dialog_data, item, lines, false);
}

void MT_free_multi_line_text(char **lines) {
  // The array must end in a null entry, as the ask functions hand it out, since the count is found
  // by scanning.
  if (lines != nullptr)
    free_narrow_lines(lines, count_lines(lines));
}

void MT_free_multi_line_text_iti(TEXT_s **lines) {
  if (lines != nullptr)
    free_wide_lines(lines, count_lines(lines));
}
