// The user's line script, as the host reads it from a file, run in a session
// of the host with its sample commands: nested dialogs up to the bound,
// typed values the items refuse, boxes, quits. Nothing the script does may
// crash the library; a script that is refused queues nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "basesvc/error.h"
#include "host_commands.h"
#include "host_startup.h"
#include "session_reset.h"
#include "headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  kvui_test_reset_session();
  // The quit ends the session with an error here, not the process.
  HL_set_quit_ends_session(false);
  HL_set_output([](const std::string &) {});
  host_register_script_commands();
  std::string error;
  const bool accepted =
      HL_load_script_text(std::string(reinterpret_cast<const char *>(data), size), &error);
  if (accepted != error.empty() || (!accepted && HL_pending_actions() != 0))
    __builtin_trap();
  if (!accepted)
    return 0;
  host_start_ui(true);
  try {
    host_command_level(0);
  } catch (const ERROR_exception_s &) {
    // The script ran out, or the user quit: the session ends with the
    // system's error, which is what the host sees.
  }
  return 0;
}
