// Stands for graphics-window interaction until it is built: the reports the
// selection model sends (counted), the questions it asks, and the least of
// the gesture engine, which turns a
// click or a drag in a graphics window into a single or rectangle selection
// on the window's context and reports it to the context's gesture callback.
#include <algorithm>
#include <cstring>

#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "modeldoc/hilite.h"
#include "modeldoc/model.h"
#include <kvui/desc_steps.h>
#include <kvui/git.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_msg.h>
#include <kvui/sel_pscm.h>
#include "kvui/base/test_hooks.h"

namespace {

constexpr int TRACE_BUDGET = 1500;
constexpr int GIT_MAX_DEVICES = 100;

struct state_s {
  GIT_report_counts_s counts{};
  int trace_budget = 0;
  std::uint32_t window_options[GIT_MAX_DEVICES] = {};
  bool psc_actions_enabled = true;
};
state_s s;
const kvui::session_registration reg{"graphics interaction pending", [] { s = state_s{}; }};

} // namespace

// The clients of the persistent selection hear of every change of the
// current list; the persistent list's undo copy follows it.
void GIT_report_object_added(const SEL_selected_object_s *object, bool persistent) {
  ++s.counts.added;
  SEL_selected_object_s copy = *object;
  PSCM_object_added(&copy);
  if (!persistent)
    return;
  ++s.counts.added_persistent;
  SEL_PSCM_add_to_om_psl(object);
}
void GIT_report_object_removed(const SEL_selected_object_s *object, bool persistent) {
  ++s.counts.removed;
  SEL_selected_object_s copy = *object;
  PSCM_object_removed(&copy);
  if (!persistent)
    return;
  ++s.counts.removed_persistent;
  SEL_PSCM_remove_from_om_psl(object);
}
void GIT_report_freed_list() {
  ++s.counts.freed_lists;
  PSCM_freed_list();
}
void GIT_report_deselect_all(SEL_list_s *) { ++s.counts.deselect_alls; }
void GIT_report_filter(const void *) { ++s.counts.filters; }
void GIT_sel_stack_was_pushed(KVUI_selection_s *) { ++s.counts.pushed; }
void GIT_sel_stack_was_popped() { ++s.counts.popped; }
void GIT_sel_stack_was_unset() { ++s.counts.unset; }
void GIT_reset_psc_action_processing() { s.psc_actions_enabled = true; }
bool GIT_ask_psc_actions_enabled() { return s.psc_actions_enabled; }
GIT_report_counts_s GIT__ask_report_counts() { return s.counts; }

bool GIT_MDYN_ask_dragging() { return false; }

// The gesture engine here hands each gesture on at once and keeps no
// graphics event back for the macro.
void GIT_macro_record_event(KVUI_selection_s *) {}

// No graphics window shows a cursor yet, nor reports where it is.
void GIT_CSR_update_cursor(bool) {}
bool GIT_is_cursor_inside_gw() { return false; }
int GIT_is_hdl_selble(const KVUI_selection_s *, tag_t) { return 0; }

bool ds9_ask_boolean_window_option(int device, int option) {
  if (device < 0 || device >= GIT_MAX_DEVICES)
    return false;
  return (s.window_options[device] & static_cast<std::uint32_t>(option)) != 0;
}
void ds9_set_boolean_window_option(int device, int option, bool on) {
  if (device < 0 || device >= GIT_MAX_DEVICES)
    return;
  if (on)
    s.window_options[device] |= static_cast<std::uint32_t>(option);
  else
    s.window_options[device] &= ~static_cast<std::uint32_t>(option);
}
void GIT_start_trace_budget() { s.trace_budget = TRACE_BUDGET; }
int GIT_ask_trace_budget() { return s.trace_budget; }

void GIT_process_selected_object(KVUI_selection_s *c, const SEL_selected_object_s *object) {
  if (c == nullptr || object == nullptr)
    return;
  c->candidate = *object;
  c->candidate.tool_data = nullptr;
  c->objView = object->view;
  if (object->type != 205) {
    tag_t adjusted = object->eid;
    SEL_adjust_for_scope(object->eid, &adjusted);
    c->candidate.eid = adjusted;
  }
}

// ---- The least gesture engine ----

namespace {

bool accepts(const KVUI_selection_s *c, int gesture) { return (c->type >> gesture) & 1u; }

bool run_gesture(KVUI_selection_s *c, int gesture) {
  c->g = gesture;
  c->last_g = gesture;
  SEL__free_list_items(&c->deselected_list);
  SEL_set_last_object(c);
  SEL_list_s *candidates = nullptr;
  switch (gesture) {
  case SELECT_SINGLE: {
    if (!SEL_process_find_candidates(SEL_FIND_CANDS_SINGLE_SELECTION, c, &candidates))
      return false;
    SEL_selected_object_s *first = nullptr;
    if (!SEL_find_head_of_list(candidates, &first))
      return false;
    GIT_process_selected_object(c, first);
    SEL_selected_object_s *listed = nullptr;
    if (SEL_find_in_list(&c->selected_list, c->candidate.eid, &listed))
      return false;
    SEL_set_selected_object_as_single(&c->candidate, c->view, false);
    SEL_process_add_to_list(c, &c->candidate, true);
    c->last_sel_view = c->view;
    return true;
  }
  case DESELECT_SINGLE: {
    if (!SEL_process_find_candidates(SEL_FIND_CANDS_SINGLE_DESELECTION, c, &candidates))
      return false;
    SEL_selected_object_s *first = nullptr;
    SEL_selected_object_s *listed = nullptr;
    if (!SEL_find_head_of_list(candidates, &first) ||
        !SEL_find_in_list(&c->selected_list, first->eid, &listed))
      return false;
    SEL_selected_object_s copy = *listed;
    copy.tool_data = nullptr;
    SEL_remove_object_from_list(&c->selected_list, listed);
    SEL_add_to_deselected_list(c, &copy);
    DSS_HILT_highlight(copy.eid, false);
    return true;
  }
  case SELECT_RECT:
    return SEL_process_find_candidates(SEL_FIND_CANDS_RECTANGLE_SELECTION, c, &candidates);
  case DESELECT_RECT:
    return SEL_process_find_candidates(SEL_FIND_CANDS_RECTANGLE_DESELECTION, c, &candidates);
  default:
    return false;
  }
}

// The cursor rests over the graphics window: the nearest object the context
// would select is preselected and, with preselection highlighting on,
// superhighlighted; over empty space the preselection goes.
bool preselect(KVUI_selection_s *c) {
  kvui::restore_on_exit<std::int32_t> gesture(c->g, SELECT_SINGLE);
  SEL_list_s *candidates = nullptr;
  SEL_selected_object_s *first = nullptr;
  if (!SEL_process_find_candidates(SEL_FIND_CANDS_SINGLE_SELECTION, c, &candidates) ||
      !SEL_find_head_of_list(candidates, &first)) {
    SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_IMMEDIATE);
    return false;
  }
  c->presel = *first;
  c->presel.tool_data = nullptr;
  if (SEL_ask_preselection_mode())
    SEL_set_only_superhilite(1, &c->presel);
  return true;
}

} // namespace

bool GIT_process_psc_action(int action, const SEL_selected_object_s *object) {
  if (!s.psc_actions_enabled)
    return false;
  if (object == nullptr || !DSS_is_display_open())
    return true;
  KVUI_selection_s *c = SEL_ask_git_context(0);
  if (!SEL_is_live_context(c))
    c = SEL_ask_persistent_context();
  if (!SEL_is_live_context(c))
    return true;
  c->candidate = *object;
  c->candidate.tool_data = nullptr;
  SEL_selected_object_s *listed = nullptr;
  const bool on_list = SEL_find_in_list(&c->selected_list, object->eid, &listed);
  if (action == GIT_PSC_DESELECT) {
    if (!on_list)
      return true;
    c->g = DESELECT_SINGLE;
    SEL_remove_object_from_list(&c->selected_list, listed);
    SEL_unhighlight_single(&c->candidate);
  } else {
    if (on_list)
      return true;
    c->g = SELECT_SINGLE;
    SEL_process_add_to_list(c, &c->candidate, true);
  }
  if (c->gesture_cb != nullptr) {
    KVUI_DIALOG_PICK_CB_s pick{c};
    c->gesture_cb(nullptr, c->appl_data, &pick);
  }
  return true;
}

bool GIT_process_inherit_gesture(KVUI_selection_s *c, int gesture) {
  if (c == nullptr)
    return false;
  c->g = gesture;
  if (c->gesture_cb != nullptr) {
    KVUI_DIALOG_PICK_CB_s pick{c};
    c->gesture_cb(nullptr, c->appl_data, &pick);
  }
  return true;
}

bool GIT_mgw_event_cb(const GIT_mgw_event_s *event) {
  if (event == nullptr)
    return false;
  KVUI_selection_s *c = SEL_ask_git_context(event->device);
  if (!SEL_is_live_context(c) || c->type == 0)
    return false;
  int gesture = KVUI_GESTURE_NONE;
  switch (event->kind) {
  case GIT_MGW_CLICK: gesture = SELECT_SINGLE; break;
  case GIT_MGW_SHIFT_CLICK: gesture = DESELECT_SINGLE; break;
  case GIT_MGW_DRAG: gesture = SELECT_RECT; break;
  case GIT_MGW_MOTION: gesture = SELECT_SINGLE; break;
  default: return false;
  }
  if (!accepts(c, gesture))
    return false;
  // The graphics window shows the work view.
  c->view = DSS_VIEW_ask_work_view();
  c->point[0] = event->x0;
  c->point[1] = event->y0;
  c->point[2] = 0;
  c->point2[0] = event->kind == GIT_MGW_DRAG ? event->x1 : event->x0;
  c->point2[1] = event->kind == GIT_MGW_DRAG ? event->y1 : event->y0;
  c->point2[2] = 0;
  if (event->kind == GIT_MGW_MOTION)
    return preselect(c);
  const int previous = SEL_ask_num_objects_in_list(&c->selected_list);
  const bool changed = run_gesture(c, gesture);
  if (changed)
    SEL_output_status_info(c, previous);
  if (c->gesture_cb != nullptr) {
    KVUI_DIALOG_PICK_CB_s pick{c};
    c->gesture_cb(nullptr, c->appl_data, &pick);
  }
  return changed;
}

// ---- The least user-gesture road ----
// Until the event engine lands: the context takes the gesture; a
// programmatic select or deselect acts on the programmatic object, deselect
// all on the whole list, deselect last on the tail; each is reported to the
// gesture callback. No state machine: the double-click zone and the drag
// states are not entered.

namespace {

bool report(KVUI_selection_s *c, int g) {
  c->g = g;
  if (c->gesture_cb == nullptr)
    return true;
  KVUI_DIALOG_PICK_CB_s pick{c};
  c->gesture_in_progress = true;
  const int finish = c->gesture_cb(nullptr, c->appl_data, &pick);
  c->gesture_in_progress = false;
  return finish == 0;
}

bool deselect(KVUI_selection_s *c, tag_t tag) {
  SEL_selected_object_s *listed = nullptr;
  if (tag == NULL_TAG || !SEL_find_in_list(&c->selected_list, tag, &listed))
    return false;
  SEL_selected_object_s copy = *listed;
  copy.tool_data = nullptr;
  SEL_remove_object_from_list(&c->selected_list, listed);
  SEL_add_to_deselected_list(c, &copy);
  SEL_unhighlight_single(&copy);
  return true;
}

} // namespace

bool GIT_process_user_gesture(KVUI_selection_s *c, int window, int view, int action, int code,
                              int user_gesture, const double point1[3], const double point2[3]) {
  if (point1 == nullptr)
    return true;
  if (c == nullptr)
    c = SEL_ask_git_context(window);
  if (!SEL_is_live_context(c) || c->type == 0)
    return false;
  c->action = action;
  c->user_gesture = user_gesture;
  c->modifiers = code;
  c->device = window;
  c->vsn = view;
  c->view = view;
  for (int i = 0; i < 3; ++i) {
    c->point[i] = point1[i];
    c->point2[i] = point2 != nullptr ? point2[i] : point1[i];
  }
  const SEL_selected_object_s *object = GIT__ask_programmatic_object();
  switch (user_gesture) {
  case GIT_U_SEL_SNGL:
    if ((c->type & GIT_GCB_SELECT_BITS) == 0)
      return true;
    if (action == GIT_A_prog) {
      SEL_selected_object_s copy = *object;
      SEL_process_add_to_list(c, &copy, true);
    }
    return report(c, KVUI_SELECT_SINGLE);
  case GIT_U_DESEL_SNGL:
    if ((c->type & GIT_GCB_DESELECT_BITS) == 0)
      return true;
    if (action == GIT_A_prog)
      deselect(c, object->eid);
    return report(c, KVUI_DESELECT_SINGLE);
  case GIT_U_DESEL_ALL:
    SEL_process_deselect_all(c);
    return report(c, (c->type & GIT_GCB_ALL_DESELECTION) != 0 ? KVUI_DESELECT_ALL
                                                                : KVUI_DESELECT_RECTANGLE);
  case GIT_U_DESEL_LAST: {
    SEL_selected_object_s *tail = nullptr;
    if (SEL_find_tail_of_list(&c->selected_list, &tail))
      deselect(c, tail->eid);
    return report(c, KVUI_DESELECT_SINGLE);
  }
  default:
    return true;
  }
}

void GIT_STATE__begin_dbclick(KVUI_selection_s *) {}
void GIT_STATE_end_drag_zone() {}
