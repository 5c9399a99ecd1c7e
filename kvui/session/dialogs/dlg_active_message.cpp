// The cache of the status-line message: the status line keeps its last
// message here while dialogs come and go.
#include <cstring>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/session/dialogs/stack/dlg_active_internal.h"
#include "kvui/session/dialogs/stack/dlg_stack_internal.h"
#include <kvui/mt_boxes.h>

using namespace kvui::dlg_stack;

namespace {
// A second message area beside the prompt and status lines.
constexpr int kSecondMessageArea = 2;

// Only the status area is cached; the prompt area and the second message
// area are not.
bool cached_area(int area) {
  if (area == UI_STATUS_AREA)
    return true;
  ERROR_check(area == UI_PROMPT_AREA || area == kSecondMessageArea,
              "area == UI_PROMPT_AREA || area == UI_MESSAGE_AREA || area == 2");
  return false;
}
} // namespace

void DLG_set_cache_message(int area, const char *text) {
  if (!cached_area(area))
    return;
  state_s &s = state();
  if (text == nullptr) {
    DLG__clear_cache_message();
    return;
  }
  const std::size_t length = std::strlen(text);
  if (s.message == nullptr || length > s.message_capacity) {
    char *copy = SM_string_copy(text);
    if (copy == nullptr)
      return;
    SM_free(s.message);
    s.message = copy;
    s.message_capacity = length;
  } else {
    std::memcpy(s.message, text, length + 1);
  }
  s.message_cached = true;
}

char *DLG_ask_cache_message(int area, bool *not_cached) {
  const bool cached = cached_area(area) && state().message_cached;
  if (not_cached != nullptr)
    *not_cached = !cached;
  return area == UI_STATUS_AREA ? SM_string_copy(state().message) : nullptr;
}

void DLG__clear_cache_message() {
  state_s &s = state();
  if (s.message != nullptr)
    s.message[0] = '\0';
  s.message_cached = false;
}
