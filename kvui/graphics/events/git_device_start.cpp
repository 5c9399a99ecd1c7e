// The host's word on its graphics windows and event loops: a window is
// started for the engine before its events come, and an event loop that
// ends leaves nothing of its gestures behind.
#include <kvui/git.h>
#include "kvui/base/release.h"
#include "kvui/graphics/events/git_earlier_hooks.h"
#include <kvui/git_dynamics.h>
#include <kvui/git_context.h>
#include <kvui/sel_hilite.h>

#include "kvui/base/reports.h"
#include "kvui/graphics/cursors/csr_override.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/git_internal.h"
#include "kvui/graphics/events/git_trace.h"
#include "winlayer/graphics/ogp.h"

namespace {

constexpr const char *TOKEN = "GIT_main";
constexpr int NO_OVERRIDE = -1;
constexpr unsigned CROSSHAIR_RETURN_MS = 30;
constexpr int FREEZE_MS = 200;

} // namespace

void GIT_init_device(int window) {
  git::trace(TOKEN, "\nGIT_init_device( %d ) +++\n", window);
  if (git::csr_record(window) != nullptr)
    kvui::note("GIT_init_device: window %d is started already; its cursor record is kept", window);
  else
    git::csr_start_window(window);
  OGP_init_device(window);
  if (!git::pick_radii_computed())
    GIT_compute_pick_radii();
}

void GIT_event_loop_exit() {
  git::trace(TOKEN, "\n>>>GIT_event_loop_exit BEGIN<<<\n");
  GIT_reset_psc_action_processing();
  GIT_sel_stack_was_popped();
  SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_ALL);
  git::kill_crosshair_timer();
  GIT_CSR_set_override_cursor(NO_OVERRIDE);
  if (!git::macro_playing()) {
    GIT_STATE_reset_last_pos();
    git::arm_crosshair_timer(CROSSHAIR_RETURN_MS);
  }
  GIT_MDYN__kill();
  if constexpr (kvui::earlier_release)
    kvui::git::earlier_hooks.repair_wireframe_erasures(true);
  git::trace(TOKEN, "\n<<<GIT_event_loop_exit END>>>\n");
}

void GIT_do_freeze_timeout() { GIT_do_freeze_timeout_with_value(FREEZE_MS); }
