// Dropped data and recorded drop lines over arbitrary text: the first line
// is dropped on the client window (as a URL when it has "://", else as a
// file name) and converted as a URL; the rest is played back as the lines
// of a macro (DDM_EVENT lines among them). A drop reaches a handler with the
// text it carried, or nothing, never reads or writes out of bounds, and the
// playback ends idle.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/files/cfi.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "headless/headless_ddm.h"
#include "kvui/macro/control/macro_control_internal.h"
#include "kvui/macro/files/macro_files_internal.h"
#include "session_reset.h"
#include "session_runs.h"
#include <kvui/ddm.h>
#include <kvui/evt.h>
#include <kvui/macro_control.h>
#include <kvui/macro_files.h>
#include <kvui/macro_loop.h>

namespace {

std::string g_dropped;

DDM_droptype_t accept_url(const char *, const char *, void *) { return 1; }
DDM_droptype_t drop_url(const char *, const char *url, void *) {
  g_dropped = url;
  return 1;
}
DDM_droptype_t accept_file(int, const char *, void *) { return 1; }
DDM_droptype_t drop_file(int, const char *file, void *) {
  g_dropped = file;
  return 1;
}
bool guess(const char *, char **result) {
  *result = SM_string_copy("text/plain");
  return true;
}
bool none(const char *, char **) { return false; }

// The header of the played lines, as the recorder writes it.
constexpr const char *HEADER = "KV 1.0\nMacro File: drops.macro\nMacro Version 7.50\n"
                               "Macro List Language and Codeset: english 0\nCreated by fuzz on today\n"
                               "Part Name Display Style: FILE_NAME\n"
                               "Selection Parameters 0 0 0.000000 0\n"
                               "Display Parameters 1 2 3 4 5 6 7\n*****************\n";
constexpr int ROUNDS = 4;

void command_level() {
  HL_queue_call([] { EVT_loop_set_return_value(1); }, "end the command level");
  int response = 0;
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
}

// Plays `lines` after a header; the playback must end idle.
void play(const std::string &lines) {
  const std::string path = (fuzz::scratch_dir() / "drops.macro").string();
  std::FILE *out = std::fopen(path.c_str(), "wb");
  if (out == nullptr)
    return;
  std::fputs(HEADER, out);
  std::fwrite(lines.data(), 1, lines.size(), out);
  std::fclose(out);
  if (MACRO__start_playback(path.c_str()))
    for (int round = 0; round < ROUNDS && MACRO_isPlayback(); ++round)
      fuzz::run_session(command_level);
  MACRO_abort_playback();
  if (MACRO__ask_playback_state() != MACRO_STATE_IDLE || MACRO__ask_file_count() != 0 ||
      MACRO_ask_suspend_count() != 0 || MACRO_ask_cb_flag_count() != 0) {
    std::fprintf(stderr, "the drop lines left playback busy\n");
    std::abort();
  }
}

// The modules with a digest that an input can change: the drop handlers,
// the drop table and what a playback leaves (as the macro file target
// lists it). The windowing layer and the base services (log, memory
// areas) have none and are reset after every input; every other module
// with a digest must stay as a fresh session has it.
std::vector<std::string> touched() {
  return {"drop handlers", "DDM table", "file boxes", "listing window", "main window layout",
          "graphics list reports", "graphics cursor choice", "selection ui", "selection preferences", "macro preferences"};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  kvui::kept_session &session = fuzz::kept_session(touched());
  fuzz::quiet_session();
  HL_set_output([](const std::string &) {}); // the transcript is not looked at
  const std::string text(reinterpret_cast<const char *>(data), size);
  const std::size_t newline = text.find('\n');
  const std::string first = text.substr(0, newline);
  const std::string rest = newline == std::string::npos ? "" : text.substr(newline + 1);

  DDM_CW_init_drag_drop();
  DDM_register_guess_mime_type(guess);
  DDM_register_url_file_converter(none);
  DDM_CW_register_url_drop_handler("text/*", accept_url, accept_url, nullptr, drop_url, nullptr);
  // A handler for the dropped name's own type, whatever it is (the file
  // service knows types well above the common ones: shared libraries,
  // profile and registry files).
  DDM_CW_register_file_drop_handler(CFI_get_file_type(first.c_str()), accept_file, accept_file, nullptr, drop_file,
                                    nullptr);

  g_dropped.clear();
  HL_drop(HL_DDM_CLIENT_WINDOW, HL_drag_data_of(first));
  // The handler sees the dropped text up to any NUL it carried.
  if (g_dropped != first.substr(0, std::strlen(first.c_str())) && !first.empty())
    __builtin_trap();
  if (char *path = DDM__convert_url(first.c_str())) {
    if (path[0] != '/')
      __builtin_trap(); // a local path is always absolute
    SM_free(path);
  }
  play(rest);
  fuzz::put_back(session);
  return 0;
}
