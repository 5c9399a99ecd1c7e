// Stands in for the user tools' table until it is built: a user-tool file is
// accepted when it can be read (tool dialogs are not made).
#include <string>
#include <unistd.h>
#include <vector>

#include "basesvc/files/text_file.h"

#include "basesvc/errors/error.h"
#include <kvui/mt_boxes.h>
#include <kvui/usrt.h>

namespace {

constexpr const char *USER_TOOL_ERROR = "User Tool Error";

void error_box(const char *title, const std::vector<std::string> &texts) {
  std::vector<const char *> lines;
  for (const std::string &text : texts)
    lines.push_back(text.c_str());
  MT_message_attr_s attr{};
  MT_init_message_attr(&attr);
  MT_create_message_dialog(title, lines.data(), static_cast<int>(lines.size()), false, ERROR_MB,
                           nullptr, &attr);
}

std::string error_text(int code) {
  if (const char *text = ERROR_decode(code))
    return text;
  return "Unknown error = " + std::to_string(code);
}

} // namespace

int USRT_replace_tool(int, const char *path, bool show, bool *shown) {
  if (path == nullptr)
    return USRT_ERR_NULL_TOOL_NAME;
  // A tool file that is a pipe or a device would hold the session up.
  int fd = -1;
  std::string why;
  if (CFI_open_regular_file(path, CFI_TEXT_SIZE_MAX, &fd, &why) != 0) {
    ERROR_lprintf("%s\n", why.c_str());
    return USRT_ERR_INSUFFICIENT_DATA;
  }
  ::close(fd);
  if (shown != nullptr)
    *shown = show;
  return 0;
}

void USRT_report_error(int code, const char *path, const char *text) {
  std::vector<std::string> lines{error_text(code),
                                 std::string("User Tool file name = ") + (path != nullptr ? path : "")};
  if (text != nullptr && *text != '\0')
    lines.emplace_back(text);
  error_box(USER_TOOL_ERROR, lines);
}
