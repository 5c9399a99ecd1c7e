// The legacy routines that show or take apart messages: error and
// information boxes, the split of a message at its '*' marks and its size
// in words, and the graphics window title refresh handed to the display
// library.
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "kvui/graphics/gt_stubs.h"
#include "quiln/quiln.h"
#include "rendersvc/stub.h"
#include <kvui/gt.h>
#include <kvui/mt_boxes.h>
#include <kvui/uifw.h>

namespace {

constexpr const char *TITLE = "Message";
constexpr char SEPARATOR = '*';
constexpr int PARTS = 3;
constexpr int WORD_BYTES = 4;
constexpr int LENGTH_WORDS = 1;
// Codes of gt200 that change what the window title shows.
constexpr int TITLE_CODES[] = {0, 6, -1};

// The message's characters; a missing text or a negative length is empty.
std::string_view text_of(const C_MSG_PTR *message) {
  if (message == nullptr || message->text == nullptr || message->length <= 0)
    return {};
  return {message->text, static_cast<std::size_t>(message->length)};
}

std::vector<std::string> decoded_lines(const C_MSG_PTR *message) {
  KVUI_legacy_line_t lines[KVUI_LEGACY_MAX_LINES];
  const int count = std::clamp(kvUIdecodeKVmessage(message, false, false, lines), 0, KVUI_LEGACY_MAX_LINES);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i)
    out.emplace_back(lines[i], strnlen(lines[i], KVUI_LEGACY_LINE_SIZE));
  return out;
}

void error_box(const std::vector<std::string> &lines) {
  std::vector<const char *> texts;
  for (const std::string &l : lines)
    texts.push_back(l.c_str());
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  MT_create_message_dialog(TITLE, texts.data(), static_cast<int>(texts.size()), false, ERROR_MB, nullptr, &attr);
}

void gt200(int *code) {
  if (code == nullptr || QUILN_in_batch())
    return;
  if (std::find(std::begin(TITLE_CODES), std::end(TITLE_CODES), *code) != std::end(TITLE_CODES))
    kvUIupdateGraphicsTitle();
}

} // namespace

void gt112(const C_MSG_PTR *message) {
  if (QUILN_in_batch() || text_of(message).empty())
    return;
  error_box(decoded_lines(message));
}

void gt112a(const C_MSG_PTR *message) { gt112(message); }

void gt112_c_style(const char *const *lines, int *count) {
  if (lines == nullptr || count == nullptr || *count <= 0)
    return;
  std::vector<std::string> copied;
  for (int i = 0; i < *count; ++i)
    copied.emplace_back(lines[i] != nullptr ? lines[i] : "");
  error_box(copied);
}

// Lines are cut at GT_LINE_MAX characters and lines beyond
// GT_MESSAGE_MAX_LINES are dropped, so that no line or message overruns
// what the box is given.
void gt112b(const C_MSG_PTR *message) {
  const std::string_view text = text_of(message);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (lines.size() < static_cast<std::size_t>(GT_MESSAGE_MAX_LINES)) {
    const std::size_t end = text.find(SEPARATOR, start);
    lines.emplace_back(text.substr(start, std::min<std::size_t>(end == std::string_view::npos ? text.size() - start
                                                                                                 : end - start,
                                                                   GT_LINE_MAX)));
    if (end == std::string_view::npos)
      break;
    start = end + 1;
  }
  if (!MT_is_initialized()) {
    for (const std::string &l : lines)
      std::fprintf(stderr, "%s\n", l.c_str());
    return;
  }
  std::vector<const char *> texts;
  for (const std::string &l : lines)
    texts.push_back(l.c_str());
  mtInformationBox(TITLE, texts.data(), static_cast<int>(texts.size()), nullptr);
}

void gt251(const C_MSG_PTR *message, C_MSG_PTR *first, C_MSG_PTR *second, C_MSG_PTR *third) {
  C_MSG_PTR *parts[PARTS] = {first, second, third};
  const std::string_view text = text_of(message);
  std::size_t start = 0;
  for (int i = 0; i < PARTS; ++i) {
    if (parts[i] == nullptr)
      continue;
    const std::size_t from = std::min(start, text.size());
    std::size_t end = text.find(SEPARATOR, from);
    if (end == std::string_view::npos)
      end = text.size();
    parts[i]->text = text.data() == nullptr ? nullptr : text.data() + from;
    parts[i]->length = static_cast<std::int32_t>(end - from);
    start = end + 1;
  }
}

// Only the message's own characters are counted, whatever '*' they hold.
void gt298(const C_MSG_PTR *message, int *words) {
  if (words == nullptr)
    return;
  const auto characters = static_cast<int>(text_of(message).size());
  *words = (characters + WORD_BYTES - 1) / WORD_BYTES + LENGTH_WORDS;
}

void GT_register_gt200_stub() { STUB_register_gt200_fp(gt200); }
