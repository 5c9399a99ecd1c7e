// Stands in for the running of external programs until it is built: Quiln
// programs and user-function libraries that user commands and tools name
// are run at once, and their failures shown.
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "quiln/quiln.h"
#include <kvui/mt_boxes.h>
#include <kvui/qjexit.h>
#include <kvui/ui_states.h>
#include <kvui/usrt.h>

namespace {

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

// A user exit bracket that closes however the program ends.
struct user_exit_s {
  explicit user_exit_s(QJEXIT_type_e_t kind) : kind(kind) { kvUIbeginUserExit(kind); }
  ~user_exit_s() { kvUIendUserExit(kind); }
  user_exit_s(const user_exit_s &) = delete;
  user_exit_s &operator=(const user_exit_s &) = delete;
  QJEXIT_type_e_t kind;
};

} // namespace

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
