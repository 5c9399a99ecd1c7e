// The display name for the legacy graphics layer, from DISPLAY.
#include <cstring>
#include <string>
#include <unistd.h>

#include "basesvc/registry/env.h"
#include "kvui/base/session_state.h"
#include <kvui/uifw.h>

namespace {

// `read` is set by the first query whether or not DISPLAY parses. `valid` is set only when the
// value has a colon and does not end in one.
struct state_s {
  bool read = false;
  bool valid = false;
  std::string whole;
  std::string composed;
};
state_s s;
const kvui::session_registration reg{"display name", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// The empty host counts as local, so a value such as ":0" takes this machine's name as its host.
bool is_local(const std::string &host) {
  for (const char *word : {"localpc", "LOCALPC", "local", "unix", ""})
    if (host == word)
      return true;
  return false;
}

std::string this_host() {
  char name[256] = {};
  // One byte of the zeroed buffer is always left for the terminator. A failed call yields an empty
  // host name.
  if (gethostname(name, sizeof name - 1) != 0)
    return {};
  return name;
}

void read_display() {
  s.read = true;
  const char *value = ENV_translate_variable("DISPLAY");
  const std::string display = value != nullptr ? value : UIXDSP_DEFAULT_DISPLAY;
  const auto colon = display.find(':');
  // A rejected value leaves `valid` false. Because `read` is already set, it is not read again
  // until the session is reset.
  if (colon == std::string::npos || display.back() == ':')
    return;
  const std::string host = display.substr(0, colon);
  const auto rest = display.find_first_not_of(':', colon);
  s.whole = display;
  s.composed = (is_local(host) ? this_host() : host) + display.substr(rest);
  s.valid = true;
}

// Nothing is copied unless the text and its terminator fit. A 5-character text needs a size of at
// least 6; a smaller buffer is emptied and the call fails.
bool copy_out(const std::string &text, char *out, int size) {
  if (out == nullptr || size <= 0)
    return false;
  if (text.size() >= static_cast<std::size_t>(size)) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

} // namespace

// Kind 0 asks for the composed name and kind 1 for the whole DISPLAY value. A null kind or any
// other value only reports whether DISPLAY was usable.
int uixdsp(const int *kind, char *out, int size) {
  if (!s.read)
    read_display();
  if (!s.valid)
    return 0;
  if (kind == nullptr)
    return 1;
  if (*kind == 0)
    return copy_out(s.composed, out, size) ? 1 : 0;
  if (*kind == 1)
    return copy_out(s.whole, out, size) ? 1 : 0;
  return 1;
}
