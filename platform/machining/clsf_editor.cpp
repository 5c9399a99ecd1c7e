// The legacy editor's one buffer and its write-back.
#include "machining/clsf_editor.h"

#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/files/file_replace.h"

namespace {

// last_failure outlives ed2010, so ED_ask_last_failure can answer after the write has returned.
struct state_s {
  std::string file_name;
  std::string text;
  std::string last_failure;
};
state_s s;

} // namespace

// Null maps to "", so a null text leaves ED_ask_buffer_state reporting ED_BUFFER_EMPTY.
void ED_set_buffer(const char *file_name, const char *text) {
  s.file_name = file_name != nullptr ? file_name : "";
  s.text = text != nullptr ? text : "";
}

const char *ED_ask_buffer_file_name() { return s.file_name.c_str(); }

int ED_ask_buffer_state() { return s.text.empty() ? ED_BUFFER_EMPTY : ED_BUFFER_HOLDS_TEXT; }

int ed2010() {
  std::string why;
  const int status = CFI_replace_file(s.file_name.c_str(), s.text, &why);
  // A success clears the message, so the reason from an earlier failed write is not shown again.
  s.last_failure = status != 0 ? why : "";
  if (status != 0)
    ERROR_lprintf("%s\n", why.c_str());
  return status;
}

const char *ED_ask_last_failure() { return s.last_failure.c_str(); }

// Also clears last_failure.
void ED_reset() { s = state_s{}; }
