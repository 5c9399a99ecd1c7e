// Dropped data and recorded drop lines over arbitrary text: the first line
// is dropped on the client window (as a URL when it has "://", else as a
// file name) and converted as a URL; the rest is played back as a drop
// line. A drop reaches a handler with the text it carried, or nothing,
// and never reads or writes out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/files/cfi.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "headless/headless_ddm.h"
#include "session_reset.h"
#include "session_runs.h"
#include <kvui/ddm.h>
#include <kvui/macro_drop.h>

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

// The modules with a digest that an input can change: the drop handlers,
// the drop table and the macro drop line. The windowing layer and the base
// services (log, memory areas) have none and are reset after every input;
// every other module with a digest must stay as a fresh session has it.
std::vector<std::string> touched() { return {"drop handlers", "DDM table", "macro drops"}; }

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
  const std::size_t second = rest.find('\n');
  const std::string point = second == std::string::npos ? "" : rest.substr(second + 1);
  MACRO_pb_drop(rest.substr(0, second).c_str(), point.empty() ? nullptr : point.c_str());
  fuzz::put_back(session);
  return 0;
}
