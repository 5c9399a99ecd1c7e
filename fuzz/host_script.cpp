// The user's line script, as the host reads it from a file, run in a
// session of the host with all its commands and applications: nested
// dialogs up to the bound, typed values the items refuse, boxes, menus,
// application and task changes, keys and bars of the command model, the
// persistent selection's clients, clipboard and undo, quits. Nothing the
// script does may crash the library; a script that is refused queues
// nothing; an action the system refuses is told and the session goes on,
// so only the script (used up, or a quit) ends it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "basesvc/errors/error.h"
#include "host_apps.h"
#include "host_command_model.h"
#include "host_commands.h"
#include "host_files.h"
#include "host_startup.h"
#include "session_reset.h"
#include "session_runs.h"
#include "headless/headless.h"

namespace {

// A small part the seeds load ("model model.kvm"), so that clicks, hovers,
// clients and inheritance find objects, and the legacy manufacturing list
// menu has a list of more than a page (MANUFACTURING_ENTRIES operations of
// one type, "DRILL_<n>") and a tool.
constexpr const char *MODEL = "part 1\n"
                              "view 1 0 0 1000 800 work\n"
                              "object 10 type=3 name=base_line box=1:100,100,300,110\n"
                              "object 11 type=3 name=side_line box=1:100,110,110,290\n"
                              "object 12 type=5 name=hole_arc box=1:180,180,220,220\n"
                              "object 60 type=191 subtype=4 name=weld_mark box=1:850,100,900,150\n"
                              "manufacturing 109 7 0 41 END_MILL_10\n";
constexpr int MANUFACTURING_ENTRIES = 15;

// The script's folder: files a script names are looked up (and saved)
// there, never beside the fuzzer.
const std::string &script_path() {
  static const std::string path = [] {
    const std::filesystem::path dir = fuzz::scratch_dir() / "host";
    std::filesystem::create_directories(dir);
    if (FILE *model = std::fopen((dir / "model.kvm").c_str(), "w")) {
      std::fputs(MODEL, model);
      for (int i = 1; i <= MANUFACTURING_ENTRIES; ++i)
        std::fprintf(model, "manufacturing 100 2 0 %d DRILL_%d\n", 10 + i, i);
      std::fclose(model);
    }
    return (dir / "script.kvs").string();
  }();
  return path;
}

void register_commands() {
  const char *script = script_path().c_str();
  host_register_session_commands(script);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::quiet_session();
  kvui_test_reset_session();
  // The quit ends the session with an error here, not the process.
  HL_set_quit_ends_session(false);
  HL_set_output([](const std::string &) {});
  static const bool registered = (register_commands(), true); // code, kept across sessions
  (void)registered;
  std::string error;
  const bool accepted =
      HL_load_script_text(std::string(reinterpret_cast<const char *>(data), size), &error);
  if (accepted != error.empty() || (!accepted && HL_pending_actions() != 0))
    __builtin_trap();
  if (!accepted)
    return 0;
  host_start_ui(true);
  host_start_selection();
  host_start_drops();
  try {
    host_enter_applications();
  } catch (const ERROR_exception_s &ended) {
    // The host goes on after every action the system refuses; what comes
    // out is the session's end, and only the script may end it.
    if (!fuzz::script_ended(ended.code()))
      __builtin_trap();
  }
  return 0;
}
