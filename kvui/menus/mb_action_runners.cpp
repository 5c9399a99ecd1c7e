// The callbacks that run each kind of action: system commands, user
// function libraries, program and journal files, user tools, dialogs and
// the error actions of faulty buttons.
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "basesvc/error.h"
#include "kvui/menus/mb_runners.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/macro.h>
#include <kvui/usrt.h>

extern char **environ;

using namespace kvui::menus;

namespace {

constexpr const char *DEFINITION_ERROR = "Menu Button Definition Error";
constexpr const char *REPORT_HINT = "Use Info->Custom Menubar->Report Tool for more information";

const action_s &record(void *client_data) { return *static_cast<const action_s *>(client_data); }

// The command line runs as its author wrote it. Environment references in
// it are left to the shell, which substitutes their values as data: a value
// is never read again as shell syntax.
MB_cb_status_t spawn_shell(const std::string &command) {
  ERROR_lprintf("MB_SYSTEM_COMMAND Running system command: %s\n", command.c_str());
  std::fflush(stdout); // what the command prints follows what was printed before
  const char *argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char *const *>(argv), environ) != 0) {
    ERROR_lprintf("MB_SYSTEM_COMMAND The system command could not be started.\n");
    return MB_CB_ERROR;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR)
      return MB_CB_ERROR;
  }
  return WIFEXITED(status) ? MB_CB_CONTINUE : MB_CB_ERROR;
}

} // namespace

MB_cb_status_t kvui::menus::run_system_command(int, void *client_data, void *) {
  return spawn_shell(record(client_data).text);
}

// A library is loaded only from the absolute path resolution found in the
// named directories, never by a bare name through the loader's search path.
MB_cb_status_t kvui::menus::run_qj_library(int, void *client_data, void *) {
  const std::string &path = record(client_data).text;
  if (path.empty() || path.front() != '/') {
    ERROR_lprintf("MB_LIBRARY_LOAD_FAILED Error loading library: %s\n    %s\n", path.c_str(),
                  "not an absolute path");
    return MB_CB_ERROR;
  }
  void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char *why = dlerror();
    ERROR_lprintf("MB_LIBRARY_LOAD_FAILED Error loading library: %s\n    %s\n", path.c_str(),
                  why != nullptr ? why : "");
    return MB_CB_ERROR;
  }
  ERROR_lprintf("MB_LOADED_LIBRARY Successfully loaded library: %s\n", path.c_str());
  using entry_t = void (*)();
  auto entry = reinterpret_cast<entry_t>(dlsym(handle, "qjusr"));
  if (entry == nullptr) {
    ERROR_lprintf("MB_LIBRARY_LOAD_FAILED Error loading library: %s\n    %s\n", path.c_str(),
                  "no entry qjusr");
    return MB_CB_ERROR;
  }
  entry();
  return MB_CB_CONTINUE;
}

MB_cb_status_t kvui::menus::run_program_file(int, void *client_data, void *) {
  const std::string &path = record(client_data).text;
  std::string extension = path.size() >= 3 ? path.substr(path.size() - 3) : "";
  for (char &c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".vb")
    return UI_JAM_run_journal(path.c_str()) ? MB_CB_CONTINUE : MB_CB_ERROR;
  const int result = QLX_run_quiln_program(path.c_str());
  if (result < 0) {
    show_error_box("Quiln error", {ERROR_decode(result) != nullptr ? ERROR_decode(result) : path});
    return MB_CB_ERROR;
  }
  if (result == 1) {
    show_error_box("Quiln error", {"Failed to load program."});
    return MB_CB_ERROR;
  }
  if (result == 2) {
    show_error_box("Quiln error", {"Pre-V10 executable.  Please recompile and relink."});
    return MB_CB_ERROR;
  }
  return MB_CB_CONTINUE;
}

MB_cb_status_t kvui::menus::run_user_tool(int, void *client_data, void *) {
  const std::string &path = record(client_data).text;
  bool shown = false;
  const int code = USRT_replace_tool(0, path.c_str(), true, &shown);
  if (code == 0)
    return MB_CB_CONTINUE;
  const char *text = ERROR_decode(code);
  show_error_box("User Tool Error",
                 {text != nullptr ? text : "    Unknown error = " + std::to_string(code),
                  "User Tool file name = " + path});
  return MB_CB_ERROR;
}

MB_cb_status_t kvui::menus::run_formwright(int, void *, void *) {
  // No dialog callbacks are registered for dialog files in this system.
  show_error_box(DEFINITION_ERROR, {"Formwright action has no dialog callbacks", REPORT_HINT});
  return MB_CB_ERROR;
}

MB_cb_status_t kvui::menus::run_knowledge_file(int, void *, void *) {
  // No knowledge callback is registered in this system.
  return MB_CB_ERROR;
}

MB_cb_status_t kvui::menus::run_special_action(int, void *, void *) { return MB_CB_WARNING; }

MB_cb_status_t kvui::menus::show_definition_error(int, void *client_data, void *) {
  show_error_box(DEFINITION_ERROR, {record(client_data).text, REPORT_HINT});
  return MB_CB_ERROR;
}
