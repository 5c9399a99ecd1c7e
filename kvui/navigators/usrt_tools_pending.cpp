// Stands in for the user tools until they are built: a user-tool file is
// accepted when it can be read (tool dialogs are not made); Quiln programs
// and user-function libraries that user commands name are run, and their
// failures shown.
#include <string>
#include <unistd.h>
#include <vector>

#include "basesvc/files/text_file.h"

#include "basesvc/errors/error.h"
#include "quiln/quiln.h"
#include <kvui/mt_boxes.h>
#include <kvui/qjexit.h>
#include <kvui/ui_states.h>
#include <kvui/usrt.h>

namespace {

constexpr const char *USER_TOOL_ERROR = "User Tool Error";
constexpr const char *QUILN_ERROR = "Quiln program file error";
constexpr const char *USER_FUNCTION_ERROR = "User Function program file error";
constexpr const char *USER_FUNCTION_ENTRY = "qjusr";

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

// A user exit bracket that closes however the program ends.
struct user_exit_s {
  explicit user_exit_s(QJEXIT_type_e_t kind) : kind(kind) { kvUIbeginUserExit(kind); }
  ~user_exit_s() { kvUIendUserExit(kind); }
  user_exit_s(const user_exit_s &) = delete;
  user_exit_s &operator=(const user_exit_s &) = delete;
  QJEXIT_type_e_t kind;
};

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

bool USRT_run_quiln_program(const char *path) {
  const std::string shown = path != nullptr ? path : "";
  int result = 0;
  {
    const user_exit_s bracket(QJEXIT_std_dialogs_alt);
    result = QLX_run_quiln_program(path);
  }
  if (result == QUILN_RUN_UNREADABLE)
    error_box(QUILN_ERROR, {"The program file cannot be read.", shown});
  else if (result == QUILN_RUN_NOT_LOADED)
    error_box(QUILN_ERROR, {"Failed to load program.", shown});
  return result == 0;
}

bool USRT_run_user_function(const char *path) {
  int response = 0;
  int status = QJEXIT_STATUS_FAILED;
  {
    const user_exit_s bracket(QJEXIT_std_dialogs);
    status = QJEXIT_run_user_function(path, path, &response, USER_FUNCTION_ENTRY,
                                      MT_set_working_indicator);
  }
  if (status < 0)
    error_box(USER_FUNCTION_ERROR,
              {"The user function could not be run; the system log says why.", path != nullptr ? path : ""});
  return status >= 0;
}
