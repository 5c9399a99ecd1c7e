// Texts of the user tools: paths made good, copies in a tool's area, and
// the error dialog every user-tool box goes through.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/registry/env.h"
#include "commonkit/stub.h"
#include "kvui/usrt/usrt_internal.h"
#include <kvui/mt_boxes.h>

namespace {
// Room for an expansion: the first try holds every path that is taken; the
// second tells a path too long from a variable that is not set.
constexpr int EXPANSION_ROOM = USRT__MAX_FILE_NAME + 1;
constexpr int LONG_EXPANSION_ROOM = 4096;

bool expand(const std::string &text, int room, std::string *expanded) {
  expanded->assign(static_cast<std::size_t>(room), '\0');
  if (!ENV_expand_name(text.c_str(), expanded->data(), room))
    return false;
  expanded->resize(std::strlen(expanded->c_str()));
  return true;
}
} // namespace

bool USRT__normalise_path(std::string *text) {
  // '/' is the separator here; a '\' written in a file means the same.
  std::replace(text->begin(), text->end(), '\\', '/');
  // Most paths name no variable: they stand as written, and a file of many
  // elements pays for no expansion.
  if (text->find('$') == std::string::npos && text->size() < static_cast<std::size_t>(USRT__MAX_FILE_NAME))
    return true;
  std::string expanded;
  if (!expand(*text, EXPANSION_ROOM, &expanded) && !expand(*text, LONG_EXPANSION_ROOM, &expanded)) {
    ERROR_lprintf("*USRT: the environment names of (%s) cannot be expanded\n", text->c_str());
    return false;
  }
  if (expanded.size() >= static_cast<std::size_t>(USRT__MAX_FILE_NAME)) {
    ERROR_lprintf("File path (%s) is too long\n", expanded.c_str());
    return false;
  }
  std::replace(expanded.begin(), expanded.end(), '\\', '/');
  *text = std::move(expanded);
  return true;
}

char *USRT__copy_text(USRT__tool_s *tool, std::string_view text) {
  auto *copy = static_cast<char *>(SM_alloc_in_area(tool->area, text.size() + 1));
  if (copy == nullptr)
    ERROR_raise(USRT_ERR_INTERNAL);
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

void USRT__error_dialog(const char *title, const std::vector<std::string> &lines) {
  std::vector<const char *> texts;
  for (const std::string &line : lines)
    texts.push_back(line.c_str());
  if (const STUB_mtErrorDialog_fn_t registered = STUB_ask_mtErrorDialog_fp()) {
    registered(title, texts.data(), static_cast<int>(texts.size()), true, nullptr);
    return;
  }
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  MT_create_message_dialog(title, texts.data(), static_cast<int>(texts.size()), true, ERROR_MB, nullptr, &attr);
}
