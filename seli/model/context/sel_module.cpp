// Start of the selection model and the global (persistent) context.
#include "seli/model/sel_earlier_hooks.h"
#include "kvui/base/release.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/model/model.h"
#include "quiln/quiln.h"
#include "seli/model/pickmap/pick_map_internal.h"
#include "seli/model/priority/sel_fp_internal.h"
#include "seli/model/pscm/sel_om_internal.h"
#include "seli/model/sel_internal.h"
#include "seli/model/sel_stack_internal.h"
#include <kvui/git.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_prefs.h>
#include <kvui/sel_proxy.h>
#include <kvui/sel_pscm.h>
#include <kvui/sel_schema.h>
#include <kvui/sel_ui.h>

namespace {

// Module state is shared by every call in this file and is reset to these defaults through the
// session registration below, so a session reset makes the next SEL_init_module read the
// environment again.
struct state_s {
  // Read from the environment once, then answered by SEL__ask_csd_on_toolbar; it stays false until
  // SEL_init_module has run.
  bool csd_on_toolbar = false;
  // Guards the environment read so that repeated SEL_init_module calls keep the first answer.
  bool first_call = true;
};
state_s s;
const kvui::session_registration reg{"selection module", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// Registered with the debug registry only in checking runs; other runs never register these
// tokens.
constexpr const char *DEBUG_TOKENS[] = {
    "SEL_arc_center", "SEL_idmap",     "SEL_idmap_trace", "SEL_inherit",   "SEL_nearest",
    "SEL_pickmap",    "SEL_polygon",   "SEL_process",     "SEL_process_trace",
    "SEL_selectable", "SEL_solidp",    "SEL_solidp_verbose", "SEL_solids",  "SEL_ui",
    "SEL_list",       "SEL_list_detail", "SEL_distance",  "SEL_flex_pri",  "SEL_alt_obj",
    "SEL_alt_list",   "SEL_alt_sel"};

// The global context hands its gestures to tabular-note selection.
int global_gesture_cb(DLG_cb_data_s *dialog, void *appl_data, KVUI_DIALOG_PICK_CB_s *pick) {
  // Whatever tabular-note selection does with the gesture, the global context reports 0 to its
  // caller.
  SEL_tabnot_gesture_cb(dialog, appl_data, pick);
  return 0;
}

// The global context drags what tabular-note selection lets drag.
bool global_drag_filter(SEL_selected_object_s *object, KVUI_selection_s *context, void *,
                        GIT_presel_csr_hint_t *hint) {
  // A null object is never draggable; otherwise tabular-note selection decides from the object's
  // tag and may fill the cursor hint.
  return object != nullptr && SEL_tabnot_drag_filter_cb(context, object->eid, hint);
}

// Accepts every snap candidate; it is the default in the current release.
bool every_snap_candidate(KVUI_selection_s *, INFER_PT_data_s *) { return true; }

// Chosen at compile time: an earlier release takes its default from the earlier-selection hooks,
// and the current one accepts everything.
GIT_snap_candidate_cb_t default_snap_candidate_cb() {
  if constexpr (kvui::earlier_release)
    return kvui::earlier_selection::hooks.default_snap_candidate_cb();
  return every_snap_candidate;
}

// A new root part: the persistent selection names objects of the old one.
void before_root_part_change() {
  // In batch runs the persistent lists are left alone on a root change.
  if (QUILN_in_batch())
    return;
  // Any selection error raised while clearing is swallowed so that the root-part change still goes
  // ahead.
  try {
    SEL_PSCM_clear_psls(true, true, true, true);
  } catch (const ERROR_exception_s &) {
    // The old model goes whatever its selection did.
  }
}

// The mode buttons show the current mode again.
void after_root_part_change() {
  // Runs after the root part changes and presses the current mode's button again from the new
  // toolbar list.
  const int mode = SEL_ask_current_mode_ix();
  const int *ids = nullptr;
  const int count = SEL_ask_mode_button_ids(&ids);
  // Index 3 is what SEL_set_mode_button records before any id matches, so it is restored by asking
  // for button 0; an index in range presses its button again, and -1 or an out-of-range index
  // presses nothing.
  if (mode == 3)
    SEL_set_mode_button(0);
  else if (mode >= 0 && mode < count)
    SEL_set_mode_button(ids[mode]);
}

} // namespace

// A null argument callback falls back to the global default, so callers pass only what they want
// to override; a null context does nothing.
void SEL_init_gs_context(KVUI_selection_s *context, SEL_gesture_cb_t gesture_cb,
                         SEL_drag_filter_cb_t drag_filter_cb,
                         SEL_snap_candidate_cb_t snap_candidate_cb) {
  if (context == nullptr)
    return;
  // The context is initialised before any mask or callback is set, because initialisation would
  // wipe them.
  GIT_init_context(context, nullptr);
  GIT_set_gs_gesture_mask(context, GIT__GS_GESTURE_BITS);
  // The global-selection gestures leave out a plain single pick, so a click
  // in the main window would select nothing; the global context takes it too.
  GIT_set_gesture_mask(context, GIT_ask_gesture_mask(context) | (1u << SELECT_SINGLE));
  SEL_suppress_visib_check(context);
  GIT_register_gesture_cb(context, gesture_cb != nullptr ? gesture_cb : global_gesture_cb);
  GIT_register_drag_filter_cb(context,
                              drag_filter_cb != nullptr ? drag_filter_cb : global_drag_filter, nullptr);
  GIT_register_snap_candidate_cb(
      context, snap_candidate_cb != nullptr ? snap_candidate_cb : default_snap_candidate_cb());
  context->filter.filter_flags = 2;
  SEL_register_std_gs_popup_cb(context);
  // Both filter tables and the counters start empty, so nothing filters by table until tables are
  // installed.
  context->dfil.tables[0] = context->dfil.tables[1] = nullptr;
  context->dfil.word_before_count = 0;
  context->dfil.flag = 0;
  // Modes 0 and 3 get the same scope filter procedure and no other procedures.
  SEL_register_standard_mode_procs(0, nullptr, nullptr, sel::scope_filter_proc);
  SEL_register_standard_mode_procs(3, nullptr, nullptr, sel::scope_filter_proc);
}

// Safe to call again: the environment is read once, and the persistent lists are created only when
// none exist yet.
void SEL_init_module() {
  if (s.first_call) {
    s.csd_on_toolbar = ENV_is_set("KVII_CSD_ON_TOOLBAR");
    s.first_call = false;
  }
  if (kvui::checking())
    for (const char *token : DEBUG_TOKENS)
      RDEBUG_register_token(token);
  SEL_register_error_table();
  SEL_ask_superhilite_cb_reason();
  SEL_init_schema();
  SEL_PROXY_init_schema();
  SEL_FREC_PROXY_init_schema();
  sel::create_module_root();
  // Existing persistent lists survive a repeated initialisation; only a missing pair is created.
  if (SEL_ask_om_persistent_list() == nullptr)
    SEL_set_om_psls(SEL_create_om_selection_list(), SEL_create_om_selection_list());
  SEL_stack_create_persistent();
  sel::start_pick_maps();
  SEL_read_selection_preferences();
  sel::fp::init();
  // The pair of root-part callbacks clears the persistent selection before a change and restores
  // the mode buttons after it.
  CONTEXT_add_chg_root_part_cb(after_root_part_change);
  CONTEXT_add_pre_chg_rt_pt_cb(before_root_part_change);
  sel::listen_for_deleted_objects();
  // The selection toolbar's filter boxes and its state object.
  SEL_create_and_init_tb_filters();
}

bool SEL__ask_csd_on_toolbar() { return s.csd_on_toolbar; }

// A context counts as live only when its magic word matches; a null or zeroed record is never
// live, and SEL_set_defaults relies on this to decide whether there are lists to free.
bool SEL_is_live_context(const KVUI_selection_s *context) {
  return context != nullptr && context->magic == SEL_CONTEXT_MAGIC;
}
