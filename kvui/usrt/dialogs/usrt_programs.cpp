// Quiln programs and user functions that tools and user commands run. A
// program never runs inside a dialog callback: the dialog stack is rewound
// to the top first and the program runs from the rewind's completion. Only
// a regular file at an absolute path runs (as written, or in the default
// directory of its kind), never a name looked up through the working
// directory or a search path; each run is logged with the path it runs.
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/files/fm.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/usrt/usrt_internal.h"
#include "quiln/quiln.h"
#include "sitedefaults/cd.h"
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/qjexit.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>

namespace {

constexpr const char *QUILN_ERROR = "Quiln program file error";
constexpr const char *USER_FUNCTION_ERROR = "User Function program file error";
constexpr const char *USER_FUNCTION_ENTRY = "qjusr";
constexpr const char *TOO_LONG = "Filename too long";
constexpr const char *TOO_LONG_FORMAT = "%s, maximum %d characters";
constexpr const char *NO_FILE = "File does not exist";
constexpr const char *NOT_REGULAR = "Not a regular file";
constexpr const char *REWIND_REJECTED = "Internal Reset Error: Unable to run external program";
constexpr const char *REWIND_ERROR = "Error attempting rewind to run external program";
constexpr const char *UNABLE_TO_RUN = "Unable to run external program.";
constexpr const char *BAD_STATE = "Invalid menu bar state after RESET";
constexpr const char *PRE_V10 = "Pre-V10 executable.  Please recompile and relink.";
constexpr const char *UNEXPECTED = "Unexpected Error Code";
constexpr const char *USER_FUNCTION_FAILED =
    "The user function could not be run; the system log says why.";
constexpr const char *LOG_QUILN_RUN = "*USRT: Run quiln program file %s\n";
constexpr const char *LOG_QJUN_RUN = "*USRT: Run qjun program file %s\n";
// The default-directory kinds of the two programs' files.
constexpr int QUILN_DIRECTORY = 2;
constexpr int USER_FUNCTION_DIRECTORY = 3;
constexpr int DIRECTORY_SIZE = 257;
// The file service's status for a file that is not there.
constexpr int SERVICE_NO_FILE = 1;
// The Quiln interpreter's answer for a program built for an older release.
constexpr int QUILN_OLD_EXECUTABLE = 2;
constexpr int FILE_OPERATION_PROGRAM = 9;

enum class program_e { quiln, user_function };

struct request_s {
  program_e program;
  std::string path; // resolved: absolute, a regular file
};

struct state_s {
  // The states that block user-function buttons, copied when first needed.
  std::vector<int> qj_states;
  bool qj_states_copied = false;
};
state_s s;
const kvui::session_registration reg{"user tools programs", [] { s = state_s{}; }};

const char *title_of(program_e program) {
  return program == program_e::quiln ? QUILN_ERROR : USER_FUNCTION_ERROR;
}

void error_box(const std::vector<std::string> &texts) {
  std::vector<const char *> lines;
  for (const std::string &text : texts)
    lines.push_back(text.c_str());
  mtMessage(ERROR_MB, lines.data(), static_cast<int>(lines.size()));
}

bool regular_file(const std::string &path) {
  struct stat facts {};
  return ::stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode);
}

// The path the text names: absolute as written, else in the default
// directory of the program's kind. False (the user told) when there is none.
bool resolve(program_e program, const char *text, std::string *path) {
  const std::string given = text != nullptr ? text : "";
  const char *title = title_of(program);
  if (given.size() > static_cast<std::size_t>(USRT__MAX_FILE_NAME)) {
    error_box({title, given, "", kvui::format(TOO_LONG_FORMAT, TOO_LONG, USRT__MAX_FILE_NAME)});
    return false;
  }
  int status = SERVICE_NO_FILE;
  std::string candidate;
  if (!given.empty() && given.front() == '/') {
    candidate = given;
  } else if (!given.empty()) {
    char directory[DIRECTORY_SIZE] = "";
    char joined[FM_MAX_SPEC + 1] = "";
    const int kind = program == program_e::quiln ? QUILN_DIRECTORY : USER_FUNCTION_DIRECTORY;
    if (CD_ask_default_dir(kind, directory) == 0 && directory[0] == '/') {
      const int joining = fm1860(directory, given.c_str(), joined, sizeof joined);
      if (joining == FM_OK)
        candidate = joined;
      else
        status = joining;
    }
  }
  if (!candidate.empty()) {
    const int found = fm1500(candidate.c_str());
    status = found == 0 ? FM_OK : found;
  }
  if (status == FM_OK && !regular_file(candidate)) {
    error_box({title, given, "", NOT_REGULAR});
    return false;
  }
  if (status != FM_OK) {
    error_box({title, given, "", status == SERVICE_NO_FILE ? NO_FILE : fm1930(status)});
    return false;
  }
  *path = candidate;
  return true;
}

// Leaves a bracket of the session however the program ends.
struct user_exit_s {
  user_exit_s() { kvUIbeginUserExit(QJEXIT_std_dialogs_alt); }
  ~user_exit_s() { kvUIendUserExit(QJEXIT_std_dialogs_alt); }
  user_exit_s(const user_exit_s &) = delete;
  user_exit_s &operator=(const user_exit_s &) = delete;
};
struct file_operation_s {
  file_operation_s() { kvUIbeginFileOp(FILE_OPERATION_PROGRAM); }
  ~file_operation_s() { kvUIendFileOp(FILE_OPERATION_PROGRAM); }
  file_operation_s(const file_operation_s &) = delete;
  file_operation_s &operator=(const file_operation_s &) = delete;
};

void run_quiln(const std::string &path) {
  ERROR_lprintf(LOG_QUILN_RUN, path.c_str());
  int result = 0;
  {
    const user_exit_s exit;
    const file_operation_s operation;
    result = QLX_run_quiln_program(path.c_str());
  }
  if (result == 0)
    return;
  error_box({QUILN_ERROR, path,
             result < 0 ? fm1930(result) : result == QUILN_OLD_EXECUTABLE ? PRE_V10 : UNEXPECTED});
}

void run_user_function(const std::string &path) {
  ERROR_lprintf(LOG_QJUN_RUN, path.c_str());
  int response = 0;
  int status = QJEXIT_STATUS_FAILED;
  {
    const file_operation_s operation;
    status = QJEXIT_run_user_function(path.c_str(), "", &response, USER_FUNCTION_ENTRY,
                                      MT_set_working_indicator);
  }
  if (status < 0)
    error_box({USER_FUNCTION_ERROR, path, USER_FUNCTION_FAILED});
}

// The rewind's state check: the main menubar's state lets user functions run.
bool states_allow(void *) {
  if (!s.qj_states_copied) {
    s.qj_states_copied = true;
    if (const int *states = MB_ask_qj_states())
      for (const int *state = states; *state != 0; ++state)
        s.qj_states.push_back(*state);
    s.qj_states.push_back(0);
  }
  const bool allowed = STATE_evaluate_states(MB_ask_main_menubar(), s.qj_states.data());
  if (!allowed)
    kvui::note_checking("%s", BAD_STATE);
  return allowed;
}

// The rewind is over: the program runs when it ended at the top.
void completion(void *client_data, int end_state) {
  const std::unique_ptr<request_s> request(static_cast<request_s *>(client_data));
  if (end_state == KVUI_REWIND_COMPLETE) {
    if (request->program == program_e::quiln)
      run_quiln(request->path);
    else
      run_user_function(request->path);
  } else if (end_state != KVUI_REWIND_USER_CANCELLED) {
    KVUI_display_rewind_failure_msg(end_state, UNABLE_TO_RUN);
  }
}

// True when the program ran or will run once the rewind is done.
bool run_program(program_e program, const char *text) {
  auto request = std::make_unique<request_s>();
  request->program = program;
  if (!resolve(program, text, &request->path))
    return false;
  request_s *asked = request.get();
  const int result = KVUI_rewind(KVUI_REWIND_TO_TOP, completion, asked, states_allow);
  switch (result) {
  case KVUI_REWIND_IN_PROGRESS:
    request.release(); // the completion owns it
    return true;
  case KVUI_REWIND_UNNECESSARY:
    completion(request.release(), KVUI_REWIND_COMPLETE);
    return true;
  case KVUI_REWIND_REJECTED:
    error_box({REWIND_REJECTED});
    ERROR_lprintf("%s\n", REWIND_ERROR);
    return false;
  case KVUI_REWIND_ABORTED:
    KVUI_display_rewind_failure_msg(result, UNABLE_TO_RUN);
    return false;
  default:
    ERROR_lprintf("%s\n", REWIND_ERROR);
    ERROR_raise(USRT_ERR_INTERNAL);
  }
}

} // namespace

bool USRT_run_quiln_program(const char *path) { return run_program(program_e::quiln, path); }

bool USRT_run_user_function(const char *path) {
  return run_program(program_e::user_function, path);
}
