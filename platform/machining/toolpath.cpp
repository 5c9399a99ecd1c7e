// The tool-path file state of the machining library: one active file at a
// time.
#include "machining/toolpath.h"

#include <string>

namespace {

struct state_s {
  int state = CLSF_STATE_NONE;
  std::string path;
};
state_s s;

} // namespace

int CLSF_ask_state() { return s.state; }

const char *CLSF_ask_active_file() { return s.state == CLSF_STATE_ACTIVE ? s.path.c_str() : ""; }

void CLSF_set_active_file(const char *path) {
  if (path == nullptr || *path == '\0') {
    CLSF_reset();
    return;
  }
  s.path = path;
  s.state = CLSF_STATE_ACTIVE;
}

void CLSF_reset() { s = state_s{}; }
