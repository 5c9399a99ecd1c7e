// The legacy numbered menu: entries read one by one from a caller's list,
// shown a page at a time (13 on the first page, 12 on the others, where the
// first line goes back a page), each cut or padded to 31 characters.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <kvui/uierror.h>

namespace {

constexpr int kFirstPageEntries = 13;
constexpr int kLaterPageEntries = 12;
// Answers of the menu routine.
constexpr int kEndFirst = 1;
constexpr int kEndSecond = 2;
constexpr int kRedrawFirst = 3;
constexpr int kRedrawSecond = 4;
constexpr int kFirstLine = 5; // the first entry, or the line back on later pages
constexpr int kNextPage = 18;
constexpr int kChosen = 3;

struct entry_s {
  int value;
  std::string text;
};

std::string fitted(const char *text) {
  std::string line = text != nullptr ? text : "";
  line.resize(UM081A_ENTRY_LENGTH, ' ');
  return line;
}

int page_start(int page) {
  return page == 0 ? 0 : kFirstPageEntries + (page - 1) * kLaterPageEntries;
}

int page_size(int page) { return page == 0 ? kFirstPageEntries : kLaterPageEntries; }

} // namespace

int UM081A_build_menu(UM081A_next_entry_fn_t next, void *list, UM081A_menu_fn_t menu, int *value,
                      char text[UM081A_ENTRY_LENGTH + 1]) {
  std::vector<entry_s> entries;
  int entry_value = 0;
  const char *entry_text = nullptr;
  while (next != nullptr && next(list, &entry_value, &entry_text))
    entries.push_back(entry_s{entry_value, fitted(entry_text)});
  const int count = static_cast<int>(entries.size());
  int page = 0;
  for (;;) {
    const int first = page_start(page);
    const int shown = std::max(0, std::min(page_size(page), count - first));
    std::vector<const char *> lines;
    for (int i = 0; i < shown; ++i)
      lines.push_back(entries[static_cast<std::size_t>(first + i)].text.c_str());
    const bool more = first + shown < count;
    const int answer = menu(lines.data(), shown, more, page > 0);
    if (answer == kEndFirst || answer == kEndSecond)
      return answer;
    if (answer == kRedrawFirst || answer == kRedrawSecond)
      continue;
    if (answer == kNextPage) {
      if (more)
        ++page;
      continue;
    }
    if (page > 0 && answer == kFirstLine) {
      --page;
      continue;
    }
    const int index = answer - kFirstLine - (page > 0 ? 1 : 0);
    if (index < 0 || index >= shown)
      continue;
    const entry_s &chosen = entries[static_cast<std::size_t>(first + index)];
    *value = chosen.value;
    std::memcpy(text, chosen.text.c_str(), UM081A_ENTRY_LENGTH);
    text[UM081A_ENTRY_LENGTH] = '\0';
    return kChosen;
  }
}
