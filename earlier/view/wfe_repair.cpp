// Repair of wireframe erasures: temporary drawing erases parts of the
// wireframe picture; once the user has been idle for a while the damaged
// primitives are redrawn. A press or a motion pushes a pending repair back
// by a full idle delay; a release arms one when erasures exist.
#include <algorithm>

#include "kvui/graphics/events/git_earlier_hooks.h"
#include <kvui/dss_view_earlier.h>
#include <kvui/evt.h>
#include <kvui/git.h>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "modelcore/views.h"
#include "modeldoc/display/lod_update_sets.h"
#include "quiln/quiln.h"
#include "rendersvc/dss.h"
#include "winlayer/graphics/cgp_erasures.h"
#include "winlayer/graphics/ogp.h"

namespace {

constexpr const char *WFE_TOKEN = "WFE_REPAIR";
constexpr const char *REFRESH_TOKEN = "DSS_REFRSH";
// The idle delay option is read once; an unset option gives 200 ms and anything lower than 100 ms
// is raised, so an option of 50 yields 100.
constexpr int IDLE_DELAY_OPTION = 15;
constexpr int IDLE_DELAY_DEFAULT_MS = 200;
constexpr int IDLE_DELAY_LEAST_MS = 100;

struct state_s {
  // Set while a repair timeout is scheduled; the timeout does nothing if it finds this null.
  EVT_registered_timeout_s *pending = nullptr;
  int idle_delay_ms = 0; // 0 until read
  int repairs = 0;
  int immediate_repairs = 0;
};
state_s s;
// A scheduled timeout is removed before the state is cleared, so it cannot fire into the next
// session.
const kvui::session_registration reg{"wireframe erasure repair", [] {
                                       if (s.pending != nullptr)
                                         EVT_remove_timeout(s.pending);
                                       s = state_s{};
                                     }};

bool tracing(const char *token) { return RDEBUG_ask_flag(token, RDEBUG_FLAG_ON); }

// Zero marks the delay as unread; the first call also registers both trace tokens.
int idle_delay() {
  if (s.idle_delay_ms == 0) {
    RDEBUG_register_token(WFE_TOKEN);
    RDEBUG_register_token(REFRESH_TOKEN);
    s.idle_delay_ms = std::max(VISOPT_ask_int_option(IDLE_DELAY_OPTION, IDLE_DELAY_DEFAULT_MS), IDLE_DELAY_LEAST_MS);
  }
  return s.idle_delay_ms;
}

bool display_ready() { return DSS_is_display_okay() && !QUILN_in_batch(); }

void repair(bool all_views) {
  OGP_erase_prims();
  CGP_repair_erasures(all_views);
  OGP_render_prims();
}

// Pending is cleared before repairing, so a repair armed during this one is kept; mode ALL repairs
// every view, any other mode but NONE the wireframe only.
unsigned repair_timeout(void *) {
  if (s.pending == nullptr)
    return 0;
  s.pending = nullptr;
  const int mode = DISPLAY_ask_wfe_repair_mode();
  if (mode == DISPLAY_WFE_REPAIR_NONE)
    return 0;
  DSS_REFRSH_repair_erasures_immed(mode == DISPLAY_WFE_REPAIR_ALL);
  GIT_CSR_update_cursor(true);
  return 0;
}

} // namespace

// This non-immediate repair runs only when idle repair is switched off (mode NONE) and the display
// is ready; it always covers all views.
void DSS_REFRSH_repair_erasures() {
  if (!display_ready() || DISPLAY_ask_wfe_repair_mode() != DISPLAY_WFE_REPAIR_NONE)
    return;
  ++s.repairs;
  if (tracing(REFRESH_TOKEN))
    ERROR_trace("\n%d: DSS_REFRSH_repair_erasures()", s.repairs);
  repair(true);
}

void DSS_REFRSH_repair_erasures_immed(bool all_views) {
  if (!display_ready())
    return;
  ++s.immediate_repairs;
  if (tracing(REFRESH_TOKEN))
    ERROR_trace("\n%d: DSS_REFRSH_repair_erasures_immed( %s )", s.immediate_repairs,
                all_views ? "all views" : "wf only");
  repair(all_views);
}

// Any scheduled repair is cancelled first. Without check it only re-arms one that was pending,
// pushing it back by the full delay; with check it arms one only when erasures exist for the mode,
// ALL asking over every view.
void GIT_repair_wf_erasures(bool check) {
  const int delay = idle_delay();
  const bool was_pending = s.pending != nullptr;
  if (was_pending) {
    EVT_remove_timeout(s.pending);
    s.pending = nullptr;
  }
  if (!check && !was_pending)
    return;
  const int mode = DISPLAY_ask_wfe_repair_mode();
  if (mode == DISPLAY_WFE_REPAIR_NONE || !DSS_is_display_okay())
    return;
  DSS_update_ws_if_needed();
  const bool needed = !check || CGP_ask_erasures(mode == DISPLAY_WFE_REPAIR_ALL) == 1;
  if (check && tracing(WFE_TOKEN))
    ERROR_trace("\nrepair_wf_erasures(true): repair %s needed.  Idle Delay = %d ms.",
                needed ? "IS" : "is **NOT**", delay);
  if (needed)
    s.pending = EVT_add_timeout(repair_timeout, nullptr, static_cast<unsigned>(delay));
}

void GIT_repair_wf_erasures_immed() { GIT_repair_wf_erasures(true); }
int GIT_ask_repair_idle_delay() { return idle_delay(); }
bool GIT_is_repair_pending() { return s.pending != nullptr; }

namespace {
const bool registered = [] {
  kvui::git::earlier_hooks.repair_wireframe_erasures = GIT_repair_wf_erasures;
  return true;
}();
} // namespace
