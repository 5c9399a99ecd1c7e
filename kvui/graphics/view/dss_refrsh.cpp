// Refresh callbacks: called, most recently registered first, whenever the
// display library refreshes the whole display (see kvui/dss_xcb.h).
#include <algorithm>
#include <utility>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "modeldoc/display/temp_display.h"
#include "quiln/quiln.h"
#include "rendersvc/dss.h"
#include "rendersvc/dss_xcb.h"
#include <kvui/dss_xcb.h>

namespace {

using entry_t = std::pair<DSS_REFRSH_cb_t, void *>;

struct state_s {
  // Kept in registration order; the same function and data may appear more than once and then run
  // once per entry.
  std::vector<entry_t> callbacks;
};
state_s s;
// A session reset drops every registered callback.
const kvui::session_registration reg{"refresh callbacks", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

bool checking() { return ERROR_ask_checking_level() > 0; }
bool tracing() { return checking() && RDEBUG_ask_flag(DSS_REFRSH_DEBUG_TOKEN, RDEBUG_FLAG_ON); }

void refresh_display() {
  // With no usable display nothing runs, callbacks included; in batch only the redraw is skipped,
  // while show-through is still reset and callbacks still run.
  if (!DSS_is_display_okay())
    return;
  if (!QUILN_in_batch()) {
    CGPRefreshDisplay();
    if (tracing())
      ERROR_trace("\n+++++ DSS_REFRSH__refresh_display() +++++");
  } else if (tracing()) {
    ERROR_trace("\n DSS_REFRSH__refresh_display: SKIPPING the refresh");
  }
  DSS_TEMP_enable_show_through(0);
  // A callback may register or remove others: the run covers those
  // registered when it started.
  const std::vector<entry_t> now = s.callbacks;
  // Reverse iteration runs the most recently registered callback first.
  for (auto it = now.rbegin(); it != now.rend(); ++it) {
    if (tracing())
      ERROR_trace("\n+++++ Invoking a callback+++++");
    it->first(it->second);
  }
  if (tracing())
    ERROR_trace("\n Leaving DSS_REFRSH__refresh_display() +++++");
}

} // namespace

// Until this hooks refresh_display into the display library, whole-display refreshes reach no
// callback.
void DSS_REFRSH_init_interactive() {
  DSS_REFRSH__register_functions(refresh_display);
  RDEBUG_register_token(DSS_REFRSH_DEBUG_TOKEN);
}

void DSS_REFRSH_register_callback(DSS_REFRSH_cb_t callback, void *data) {
  // A null callback is ignored without a report.
  if (callback == nullptr)
    return;
  s.callbacks.emplace_back(callback, data);
  if (tracing())
    ERROR_trace("DSS_REFRSH_register_callback called\n");
}

void DSS_REFRSH_unregister_callback(DSS_REFRSH_cb_t callback, void *data) {
  // A pair matches only on both function and data, and only the earliest matching entry is
  // removed.
  const auto at = std::find(s.callbacks.begin(), s.callbacks.end(), entry_t{callback, data});
  if (at == s.callbacks.end()) {
    // An unknown pair is reported only when checking is on.
    if (checking())
      ERROR_lprintf("The function to be unregistered was not previously registered\n");
    return;
  }
  s.callbacks.erase(at);
  if (tracing())
    ERROR_trace("DSS_REFRSH_unregister_callback succeeded\n");
}
