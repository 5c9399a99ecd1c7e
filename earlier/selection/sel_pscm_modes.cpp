// The persistent selection's global modes in the earlier release: the
// mode-filter procedure its client filter asks first, the switch of mode
// when a selected object does not belong to the mode in force, deselecting
// all but one object, the visibility-changed flag and the default
// snap-candidate callback of a global context.
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "earlier/selection/sel_earlier_hooks.h"
#include "earlier/selection/sel_earlier_internal.h"
#include "kvui/base/session_state.h"
#include "modelcore/objects.h"
#include <kvui/infer_pt.h>
#include <kvui/mb.h>
#include <kvui/sel_pscm.h>
#include <kvui/sel_ui.h>

namespace kvui::earlier_selection {
namespace {

constexpr const char *SNAP_TOKEN = "GIT snap";

// Holds what the reset registered below restores: no mode filter, the general mode and no
// visibility change.
struct state_s {
  PSCM_mode_filter_fn_t mode_filter = nullptr;
  int mode_toggle = SEL_EARLIER_MODE_GENERAL;
  bool visibility_changed = false;
};
state_s s;
const kvui::session_registration reg{"earlier selection modes", [] { s = state_s{}; }};

struct kinds_s {
  bool general = false;
  bool feature = false;
  bool component = false;
};

// A part occurrence counts only as a component, whatever its type. Sketches, datum axes and datum
// planes belong to both the general and feature modes; each other type belongs to one mode.
kinds_s classify(tag_t object) {
  kinds_s k;
  if (OCC_is_occ_part(object)) {
    k.component = true;
    return k;
  }
  switch (SEL_ask_entity_type(object)) {
  case TYPE_COMPONENT: k.component = true; break;
  case TYPE_SKETCH:
  case TYPE_DATUM_AXIS:
  case TYPE_DATUM_PLANE: k.general = k.feature = true; break;
  case TYPE_FEATURE: k.feature = true; break;
  default: k.general = true; break;
  }
  return k;
}

// The mode the object asks for, or -1 when the mode in force takes it.
int mode_wanted(const kinds_s &k, int m) {
  // An object that fits the mode in force asks for none. Example: a sketch in the components mode
  // fits neither general nor features, so it asks for features; a plain body there asks for
  // general; a sketch in the general mode stays.
  if (k.feature && m != SEL_EARLIER_MODE_FEATURES && (!k.general || m != SEL_EARLIER_MODE_GENERAL))
    return SEL_EARLIER_MODE_FEATURES;
  if (k.component && m != SEL_EARLIER_MODE_COMPONENTS)
    return SEL_EARLIER_MODE_COMPONENTS;
  if (k.general && m != SEL_EARLIER_MODE_GENERAL && !(k.feature && m == SEL_EARLIER_MODE_FEATURES))
    return SEL_EARLIER_MODE_GENERAL;
  return -1;
}

// Turns on only the non-zero mode button below SEL_EARLIER_FIRST_APP_MODE whose index is the new
// mode and turns the others off, then resets the persistent filter and refreshes the toolbar.
void switch_to_mode(int mode) {
  const int *ids = nullptr;
  const int count = SEL_ask_mode_button_ids(&ids);
  for (int i = 0; ids != nullptr && i < count && i < SEL_EARLIER_FIRST_APP_MODE; ++i)
    if (ids[i] != 0)
      MB_main_set_toggle_state(ids[i], i == mode);
  s.mode_toggle = mode;
  PSCM_reset_selection_filter();
  SEL_inform_toolbar_on_gs_state(true, false, true);
  SEL_update_toolbar_filters(true);
}

bool gather(unsigned object, void *data) {
  static_cast<std::vector<tag_t> *>(data)->push_back(object);
  return true;
}

} // namespace
} // namespace kvui::earlier_selection

using namespace kvui::earlier_selection;

void PSCM_set_mode_filter_proc(PSCM_mode_filter_fn_t procedure) { s.mode_filter = procedure; }
PSCM_mode_filter_fn_t PSCM_ask_mode_filter_proc() { return s.mode_filter; }
// With no procedure set, every object is accepted.
bool PSCM_mode_filter_accepts(tag_t object, void *data) {
  return s.mode_filter == nullptr || s.mode_filter(object, data);
}

int SEL_ask_current_mode_toggle() { return s.mode_toggle; }
void SEL_set_current_mode_toggle(int mode) { s.mode_toggle = mode; }

// Acts only outside a transient selection and for a mode toggle from 0 up to below
// SEL_EARLIER_FIRST_APP_MODE, so application modes never switch. When the object needs another
// mode, that mode is switched on and every other selected object is dropped.
void SEL_deal_with_any_filter_violation(const SEL_selected_object_s *record) {
  if (record == nullptr || record->eid == NULL_TAG || PSCM_is_transient_selection_active())
    return;
  if (s.mode_toggle >= SEL_EARLIER_FIRST_APP_MODE || s.mode_toggle < 0)
    return;
  const int mode = mode_wanted(classify(record->eid), s.mode_toggle);
  if (mode < 0)
    return;
  switch_to_mode(mode);
  SEL_pscm_remove_all_but(record->eid);
}

void SEL_pscm_remove_all_but(tag_t keep) {
  // The objects are gathered first: each deselection changes the list.
  std::vector<tag_t> objects;
  PSCM_for_all_client_objects(-1, false, gather, &objects);
  for (tag_t object : objects) {
    if (object == keep)
      continue;
    SEL_selected_object_s record{};
    record.eid = object;
    if (OCC_is_occ_part(object)) {
      // A part occurrence keeps its highlight.
      record.type = TYPE_COMPONENT;
      record.subtype = SUBTYPE_FACETED_COMPONENT;
    } else {
      // Other objects are dehighlighted through the per-type highlighting before the deselection
      // is reported.
      int type = 0, subtype = 0;
      SEL_ask_entity_type_and_subtype(object, &type, &subtype);
      record.type = static_cast<std::int16_t>(type);
      record.subtype = static_cast<std::int16_t>(subtype);
      SEL__single_dehighlight(&record);
    }
    PSCM_object_deselected(&record);
  }
}

// Only the session reset clears this flag again.
void SEL_PSCM_report_visib_change() { s.visibility_changed = true; }
bool SEL_PSCM_ask_visib_changed() { return s.visibility_changed; }

// Reports the snap only when the debug flag is on, printing the first snap object and the snap
// type; a null snap prints 0 for both.
bool pers_ctx_snap_cand_cb(KVUI_selection_s *, INFER_PT_data_s *snap) {
  if (!RDEBUG_ask_flag(SNAP_TOKEN, RDEBUG_FLAG_ON))
    return false;
  SEL_selected_object_s first{}, second{};
  if (snap != nullptr)
    INFER_PT_ask_snap_objects(snap, &first, &second);
  const int type = snap != nullptr ? static_cast<int>(INFER_PT_ask_snap_type(snap)) : 0;
  ERROR_lprintf("\npers_ctx_snap_cand_cb(): snap obj = %d; snap_type = %d\n", static_cast<int>(first.eid), type);
  return true;
}

GIT_snap_candidate_cb_t kvui::earlier_selection::default_snap_candidate_cb() { return pers_ctx_snap_cand_cb; }

bool kvui::earlier_selection::mode_filter_accepts(tag_t object) { return PSCM_mode_filter_accepts(object, nullptr); }
