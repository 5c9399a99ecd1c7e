// kvui-host: starts the user interface as the host application does and runs
// a user script in the top-level command loop, printing what the user sees.
#include <cstdio>
#include <cstring>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/session/sys.h"
#include "host_apps.h"
#include "host_command_model.h"
#include "host_profiles.h"
#include "host_release.h"
#include "host_commands.h"
#include "host_files.h"
#include "host_startup.h"
#include "host_user_commands.h"
#include <kvui/ui_states.h>
#include "headless/headless.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: kvui-host [--examples DIR] SCRIPT\n");
  return 2;
}

// The session ends through the system services when the user quits.
void session_ended() {
  host_end_release_session();
  std::printf("kvui-host: session ended\n");
  std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
  const char *script = nullptr;
  std::string examples = ".";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--examples") == 0 && i + 1 < argc)
      examples = argv[++i];
    else if (argv[i][0] == '-' || script)
      return usage();
    else
      script = argv[i];
  }
  if (!script)
    return usage();

  HL_print(std::string("kvui-host: system log is ") + ERROR_ask_system_log());

  // The whole script is checked before the user interface starts (and
  // before the registry is read): a bad script changes nothing.
  HL_install();
  host_install_release_components();
  host_register_session_commands(script);
  host_register_profile_commands(script);
  host_register_user_command_commands();
  std::string error;
  if (!HL_load_script_file(script, &error)) {
    HL_print("kvui-host: " + error);
    return 1;
  }
  host_start_ui(true);
  host_start_selection();
  host_start_drops();
  host_start_toolbar_controls();
  SYS_register_termination_fn(session_ended);
  try {
    host_enter_applications();
  } catch (const ERROR_exception_s &error) {
    HL_print(std::string("kvui-host: the session stopped: ") + error.what());
    return 1;
  }
}
