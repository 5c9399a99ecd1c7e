// kvui-host: starts the user interface as the host application does and runs
// a user script in the top-level event loop.
#include <cstdio>
#include <cstring>
#include <string>

#include "basesvc/error.h"
#include "evt.h"
#include "host_startup.h"
#include "winlayer/headless.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: kvui-host [--examples DIR] SCRIPT\n");
  return 2;
}

// Runs the session's top-level loop until the user quits.
int run_session() {
  int response = 0;
  try {
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
  } catch (const ERROR_exception_s &error) {
    std::printf("kvui-host: the session stopped: %s\n", error.what());
    return 1;
  }
  return 0;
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

  std::printf("kvui-host: system log is %s\n", ERROR_ask_system_log());
  host_start_ui(true);

  std::string error;
  if (!HL_load_script_file(script, &error)) {
    std::printf("kvui-host: %s\n", error.c_str());
    return 1;
  }
  int status = run_session();
  std::printf("kvui-host: session ended\n");
  return status;
}
