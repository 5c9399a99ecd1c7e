/*
 * Keeps one table of program routines by name, and runs them in two ways: for a user exit, by a
 * counted, space-padded name, or from a file path, by the file's stem. Each run keeps a running_s
 * guard alive while the routine executes, so inquiln reports true during the run and also during
 * nested runs. QUILN_reset_session replaces the whole state, dropping every registration, the
 * running count and the batch flag.
 */
#include "quiln/quiln.h"

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "basesvc/errors/error.h"
#include "basesvc/files/text_file.h"

namespace {

// running counts runs in progress rather than holding a flag, so a nested run ending does not
// clear inquiln for the outer one.
struct interpreter_s {
  std::map<std::string, QUILN_program_fn_t> programs;
  int running = 0;
  bool batch = false;
};
interpreter_s g_interpreter;

// Clamps the length to 0..QUILN_PROGRAM_TEXT_LENGTH before reading and strips trailing spaces;
// length 5 with "ab   " gives "ab", and an all-space text gives the empty name.
std::string program_name(const QUILN_program_text_s &program) {
  int length = program.length;
  if (length < 0)
    length = 0;
  if (length > QUILN_PROGRAM_TEXT_LENGTH)
    length = QUILN_PROGRAM_TEXT_LENGTH;
  std::string name(program.text, static_cast<std::size_t>(length));
  const std::size_t end = name.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

// Copying is deleted so each increment is paired with exactly one decrement.
struct running_s {
  running_s() { ++g_interpreter.running; }
  ~running_s() { --g_interpreter.running; }
  running_s(const running_s &) = delete;
  running_s &operator=(const running_s &) = delete;
};

} // namespace

void QUILN_register_program(const char *name, QUILN_program_fn_t program) {
  if (name == nullptr)
    return;
  if (program == nullptr)
    g_interpreter.programs.erase(name);
  else
    g_interpreter.programs[name] = program;
}

void a550(int exit_number, const QUILN_program_text_s *program, const char *file_spec,
          int *response, int *status) {
  // A null text looks up the empty name, which is found only if a routine was registered under "".
  const std::string name = program != nullptr ? program_name(*program) : std::string();
  const auto found = g_interpreter.programs.find(name);
  if (found == g_interpreter.programs.end()) {
    ERROR_lprintf("Quiln: no program %s for user exit %d\n", name.c_str(), exit_number);
    *status = QUILN_STATUS_NO_PROGRAM;
    return;
  }
  const running_s running;
  *status = found->second(exit_number, file_spec, response);
}

int QLX_run_quiln_program(const char *path) {
  // Only a regular file: a pipe or a device would hold the session up.
  int fd = -1;
  std::string why;
  // The file is opened only to prove it is a readable regular file within CFI_TEXT_SIZE_MAX; the
  // routine gets the path, not the descriptor.
  if (CFI_open_regular_file(path, CFI_TEXT_SIZE_MAX, &fd, &why) != 0) {
    ERROR_lprintf("Quiln: %s\n", why.c_str());
    return QUILN_RUN_UNREADABLE;
  }
  ::close(fd);
  // "/site/progs/report.qln" looks up "report".
  const std::string name = std::filesystem::path(path).stem().string();
  const auto found = g_interpreter.programs.find(name);
  if (found == g_interpreter.programs.end()) {
    ERROR_lprintf("Quiln: no program %s in %s\n", name.c_str(), path);
    return QUILN_RUN_NOT_LOADED;
  }
  const running_s running;
  int response = 0;
  // The routine's status and response are dropped; any completed run returns 0.
  found->second(0, path, &response);
  return 0;
}

bool inquiln() { return g_interpreter.running > 0; }
bool QUILN_in_batch() { return g_interpreter.batch; }
void QUILN_set_batch(bool batch) { g_interpreter.batch = batch; }

void QUILN_reset_session() { g_interpreter = interpreter_s{}; }
