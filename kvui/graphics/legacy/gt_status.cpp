// The legacy routine that shows a message's cue in the status line, handed
// to the display library through its stub registry.
#include <string>
#include <string_view>

#include <kvui/gt.h>
#include "kvui/graphics/gt_stubs.h"
#include "kvui/toolkit/startup/mt_stubs.h"
#include "rendersvc/stub.h"

namespace {

constexpr char MESSAGE_SEPARATOR = '*';
constexpr std::string_view CUE_JOINER = " - ";
constexpr std::size_t CUE_MAX_LENGTH = 132;

std::string_view message_text(const C_MSG_PTR *message) {
  if (!message || !message->text || message->length <= 0)
    return {};
  return {message->text, static_cast<std::size_t>(message->length)};
}

std::string_view trim_trailing_blanks(std::string_view line) {
  while (!line.empty() && line.back() == ' ')
    line.remove_suffix(1);
  return line;
}

// The cue of a message: its first line, followed by " - " and its second
// line when that is not empty.
std::string cue_of(const C_MSG_PTR *message) {
  std::string_view text = message_text(message);
  const std::size_t first_end = text.find(MESSAGE_SEPARATOR);
  std::string cue(trim_trailing_blanks(text.substr(0, first_end)));
  if (first_end != std::string_view::npos) {
    std::string_view rest = text.substr(first_end + 1);
    std::string_view second = trim_trailing_blanks(rest.substr(0, rest.find(MESSAGE_SEPARATOR)));
    if (!second.empty())
      cue.append(CUE_JOINER).append(second);
  }
  if (cue.size() > CUE_MAX_LENGTH)
    cue.resize(CUE_MAX_LENGTH);
  return cue;
}

// Shows the message's cue in the status line at once; no message clears it.
void gt201(const C_MSG_PTR *message) {
  if (!message) {
    MT__clear_status_area();
    return;
  }
  MT__status_area_immediate(cue_of(message).c_str());
}

} // namespace

void GT_register_gt201_stub() { STUB_register_gt201_fp(gt201); }
