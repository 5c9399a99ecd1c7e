// Counted messages come from older applications with any length: split at
// their '*' marks, sized in words, turned into cues and menu entries, a
// dialog's title, cue and alternate action and its menu lines, and kept in
// the message history; no routine may read past the characters it was
// given, and negative lengths read as empty.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kvui/graphics/legacy/gt_common.h"
#include <kvui/gt.h>
#include <kvui/mt_boxes.h>

namespace {
void check(bool ok) {
  if (!ok)
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 4)
    return 0;
  // The first four bytes are the length the caller claims; the text is the
  // rest, in a block of its own so that a read past it is caught.
  std::int32_t claimed = 0;
  std::memcpy(&claimed, data, 4);
  const std::size_t available = size - 4;
  std::vector<char> text(data + 4, data + size);
  const std::int32_t length = std::min<std::int64_t>(claimed, static_cast<std::int64_t>(available)) < 0
                                  ? claimed
                                  : static_cast<std::int32_t>(std::min<std::int64_t>(claimed, available));
  const C_MSG_PTR message{length, text.data()};
  C_MSG_PTR parts[3]{};
  gt251(&message, &parts[0], &parts[1], &parts[2]);
  std::size_t total = 0;
  for (const C_MSG_PTR &p : parts) {
    check(p.length >= 0);
    total += static_cast<std::size_t>(p.length);
  }
  check(total <= static_cast<std::size_t>(std::max(length, 0)));
  int words = 0;
  gt298(&message, &words);
  check(words == (std::max(length, 0) + 3) / 4 + 1);
  char cue[KVUI_CUE_SIZE], alternate[KVUI_LEGACY_LINE_SIZE];
  kvUIconvertMessages(&message, true, true, cue, alternate);
  check(std::memchr(cue, '\0', sizeof cue) != nullptr && std::memchr(alternate, '\0', sizeof alternate) != nullptr);
  KVUI_legacy_line_t entries[KVUI_MENU_MAX_ENTRIES];
  const int made = kvUIconvertMenu(&message, true, KVUI_MENU_MAX_ENTRIES, entries);
  check(made >= 0 && made <= KVUI_MENU_MAX_ENTRIES);
  // What the dialog routines make of it: the title and cue come from the
  // cue's characters, each menu line fits its entry.
  int flags = GT_FLAG_ALTERNATE | GT_FLAG_NATIVE;
  const kvui::gt::texts_s texts = kvui::gt::texts_of(&message, &flags);
  check(texts.title.size() + texts.cue.size() < static_cast<std::size_t>(KVUI_CUE_SIZE));
  check(texts.alternate.size() < static_cast<std::size_t>(KVUI_LEGACY_LINE_SIZE));
  for (const std::string &line : kvui::gt::menu_lines(&message, &flags))
    check(line.size() <= static_cast<std::size_t>(KVUI_LEGACY_LINE_SIZE));
  check(kvui::gt::message_lines(&message, &flags).size() == static_cast<std::size_t>(KVUI_LEGACY_MAX_LINES));
  int history_flags = 0, response = 0, unused = 0;
  gt126(&message, &history_flags, &response, &unused, &unused);
  check(response == GT_RESPONSE_OK_UNCHANGED);
  return 0;
}
