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
#include <kvui/macro_control.h>
#include <kvui/macro_runs.h>
#include <kvui/ui_states.h>
#include "headless/headless.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: kvui-host [--examples DIR] [--macro FILE [--batch]] [SCRIPT]\n");
  return 2;
}

// The session ends through the system services when the user quits.
void session_ended() {
  host_end_release_session();
  std::printf("kvui-host: session ended\n");
  std::fflush(stdout);
}

// ---- A macro run asked for on the command line ----
struct macro_run_s {
  const char *file = nullptr;
  bool batch = false;
};

// Takes "--macro FILE" and "--batch"; false for any other argument.
bool macro_argument(int argc, char **argv, int *i, macro_run_s *run) {
  if (std::strcmp(argv[*i], "--macro") == 0 && *i + 1 < argc && run->file == nullptr) {
    run->file = argv[++*i];
    return true;
  }
  if (std::strcmp(argv[*i], "--batch") == 0 && !run->batch) {
    run->batch = true;
    return true;
  }
  return false;
}

// The library plays the file once the session has started; a batch run
// ends the process with the run's status when the host is told it.
void ask_for_macro_run(const macro_run_s &run) {
  if (run.file == nullptr)
    return;
  bnmark.macro_file = run.file;
  bnmark.batch = run.batch ? 1 : 0;
  bnmark.command_line = 1;
}

} // namespace

int main(int argc, char **argv) {
  const char *script = nullptr;
  std::string examples = ".";
  macro_run_s macro_run;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--examples") == 0 && i + 1 < argc)
      examples = argv[++i];
    else if (macro_argument(argc, argv, &i, &macro_run))
      continue;
    else if (argv[i][0] == '-' || script)
      return usage();
    else
      script = argv[i];
  }
  if ((!script && !macro_run.file) || (macro_run.batch && !macro_run.file))
    return usage();

  HL_print(std::string("kvui-host: system log is ") + ERROR_ask_system_log());

  // The whole script is checked before the user interface starts (and
  // before the registry is read): a bad script changes nothing.
  HL_install();
  host_install_release_components();
  // A macro run without a script has nobody at the screen after it.
  const char *script_dir = script != nullptr ? script : "./";
  host_register_session_commands(script_dir);
  host_register_profile_commands(script_dir);
  host_register_user_command_commands();
  std::string error;
  if (script != nullptr ? !HL_load_script_file(script, &error) : !HL_load_script_text("", &error)) {
    HL_print("kvui-host: " + error);
    return 1;
  }
  host_start_ui(true);
  host_start_selection();
  host_start_drops();
  host_start_toolbar_controls();
  SYS_register_termination_fn(session_ended);
  ask_for_macro_run(macro_run);
  MACRO_playbackFromCommandLine();
  try {
    host_enter_applications();
  } catch (const ERROR_exception_s &error) {
    // Nobody acts after a macro run that is not a batch run: once the
    // script is used up, the session ends.
    if (macro_run.file != nullptr && !macro_run.batch && error.code() == HL_ERR_SCRIPT_EXHAUSTED)
      SYS_quit(0);
    HL_print(std::string("kvui-host: the session stopped: ") + error.what());
    return 1;
  }
}
