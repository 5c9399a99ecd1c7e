// The POSITION lines that follow a list item's value line: each names one
// selected entry by its list index and its text.
#include <kvui/macro_lists.h>

#include <string>
#include <string_view>

#include "basesvc/memory/sm.h"
#include <kvui/macro_files.h>
#include "kvui/macro/lines/macro_line_io.h"
#include "kvui/macro/lines/macro_line_scan.h"

namespace ml = kvui::macro::lines;

namespace {

constexpr const char *POSITION = "POSITION";
// The longest entry text a line gives.
constexpr std::size_t MAX_ENTRY_TEXT = 1024;

// The index and text of a POSITION line; false when it does not read.
bool read_position_line(const std::string &line, int *position, std::string *text) {
  std::string_view rest = ml::trimmed(line);
  if (!ml::begins_with(rest, POSITION))
    return false;
  rest.remove_prefix(std::string_view(POSITION).size());
  if (!ml::take(rest, "="))
    return false;
  const auto index = ml::take_int(rest);
  if (!index || ml::take_word(rest).empty())
    return false;
  if (!MACRO__extract_quoted_string(line.c_str(), text) || text->size() > MAX_ENTRY_TEXT)
    return false;
  *position = *index;
  return true;
}

} // namespace

void MACRO__read_list_values(MACRO_list_data_s *list) {
  if (list == nullptr || list->count <= 0)
    return;
  const auto count = static_cast<std::size_t>(list->count);
  list->positions = static_cast<std::int32_t *>(SM_calloc_persistent(count, sizeof(std::int32_t)));
  list->texts = static_cast<char **>(SM_calloc_persistent(count, sizeof(char *)));
  for (std::size_t i = 0; i < count; ++i) {
    std::string line;
    int position = 0;
    std::string text;
    if (!ml::read(&line) || !read_position_line(line, &position, &text))
      continue;
    list->positions[i] = position;
    list->texts[i] = SM_string_copy(text.c_str());
  }
}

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
