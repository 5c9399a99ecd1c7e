// The two dumps of a context's interaction state.
#include <cstdio>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/events/git_trace.h"
#include <kvui/git.h>

namespace {

struct state_s {
  int debug_count = 0;
  int debug_sel_count = 0;
};
state_s s;
const kvui::session_registration reg{"graphics interaction dumps", [] { s = state_s{}; },
                                     kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

} // namespace

void GIT_debug(KVUI_selection_s *, const char *message) {
  git::trace("GIT_main", "\n[%d] ========== GIT_debug: %s", ++s.debug_count,
             message != nullptr ? message : "");
  git::trace("GIT_main", "\n=========== END\n");
}

void GIT_debug_sel(const char *message) {
  ERROR_lprintf("\n[%d]GIT_DEBUG_SEL [%s]\n", ++s.debug_sel_count, message != nullptr ? message : "");
}
