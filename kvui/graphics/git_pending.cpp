// Stands for graphics-window interaction until it is built: the context
// initialiser, the reports the selection model sends (counted), the
// questions it asks.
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

constexpr int DEFAULT_PICK_SIZE = 2, LARGEST_PICK_SIZE = 3;
constexpr int DEFAULT_CONFIRMATION_DELAY = 75, LONGEST_CONFIRMATION_DELAY = 100;
constexpr int TRACE_BUDGET = 1500;
constexpr int GIT_MAX_DEVICES = 100;

struct state_s {
  GIT_report_counts_s counts{};
  int pick_size = DEFAULT_PICK_SIZE;
  bool crosshairs = false;
  int confirmation_delay = DEFAULT_CONFIRMATION_DELAY;
  int trace_budget = 0;
  std::uint32_t window_options[GIT_MAX_DEVICES] = {};
  bool psc_actions_enabled = true;
};
state_s s;
const kvui::session_registration reg{"graphics interaction pending", [] { s = state_s{}; }};

const SEL_type_tests_s TYPE_TESTS{SEL__smdm_test_type, SEL__smdm_test_nonrm_type};

void init_object(SEL_selected_object_s *object) {
  std::memset(static_cast<void *>(object), 0, sizeof *object);
  SEL_initialize_selected_object(object, NULL_TAG, 0, 0);
}

} // namespace

void GIT_init_context(KVUI_selection_s *c, void *appl_data) {
  if (c == nullptr)
    return;
  std::memset(static_cast<void *>(c), 0, sizeof *c);
  c->magic = SEL_CONTEXT_MAGIC;
  c->appl_data = appl_data;
  SEL_clear_filter(&c->filter);
  c->filter.filter_flags = 0;
  SEL_clear_filter(&c->exclusion_filter);
  c->exclusion_filter.filter_flags = 0;
  SEL_enable_attributes(&c->full_filter);
  SEL_initialize_selection_list(&c->selected_list);
  SEL_initialize_selection_list(&c->deselected_list);
  SEL_initialize_selection_list(&c->q_cand_list);
  init_object(&c->candidate);
  init_object(&c->presel);
  init_object(&c->drag_object);
  c->g = KVUI_GESTURE_NONE;
  c->last_g = KVUI_GESTURE_NONE;
  c->num_to_select = 1;
  c->sel_options = 64;
  c->dfil.count = 1000;
  c->git_c.minus_one = -1;
  c->git_d.cursor = -2;
  c->git_d.trap_zone = 1;
  c->git_d.rect_permission = 2;
  c->git_d.unbounded_drag = 2;
  c->git_d.snap_tb_masks[0] = c->git_d.snap_tb_masks[1] = 8188;
  c->top_fp_cat = -1;
  c->type_tests = &TYPE_TESTS;
}

void GIT_debug_string(KVUI_selection_s *c, const char *name) {
  if (c != nullptr)
    c->git_d.debug_name = name;
}

void GIT_register_gesture_cb(KVUI_selection_s *c, SEL_gesture_cb_t cb) {
  if (c != nullptr)
    c->gesture_cb = cb;
}

namespace {

// The context's popup callback, clean-up and data, in the last three of
// its spare graphics-interaction slots.
enum popup_slot_t : int { POPUP_BUILD = 8, POPUP_CLEANUP = 9, POPUP_DATA = 10 };

} // namespace

void GIT_register_popup_callback(KVUI_selection_s *c, GIT_popup_cb_t build,
                                 GIT_popup_cleanup_cb_t cleanup, void *data) {
  if (c == nullptr)
    return;
  c->git_cbs.others[POPUP_BUILD] = reinterpret_cast<void *>(build);
  c->git_cbs.others[POPUP_CLEANUP] = reinterpret_cast<void *>(cleanup);
  c->git_cbs.others[POPUP_DATA] = data;
}

bool GIT__build_popup(KVUI_selection_s *c, tag_t object, void **popup) {
  if (popup != nullptr)
    *popup = nullptr;
  if (c == nullptr || c->git_cbs.others[POPUP_BUILD] == nullptr)
    return false;
  const auto build = reinterpret_cast<GIT_popup_cb_t>(c->git_cbs.others[POPUP_BUILD]);
  return build(c, object, popup, c->git_cbs.others[POPUP_DATA]);
}

void GIT_register_drag_filter_cb(KVUI_selection_s *c, SEL_drag_filter_cb_t cb, void *data) {
  if (c == nullptr)
    return;
  c->git_cbs.drag_filter = cb;
  c->git_cbs.drag_filter_data = data;
}

void GIT_register_snap_candidate_cb(KVUI_selection_s *c, SEL_snap_candidate_cb_t cb) {
  if (c != nullptr)
    c->git_cbs.snap_candidate = cb;
}

void GIT_set_gesture_mask(KVUI_selection_s *c, std::uint32_t mask) {
  if (c != nullptr)
    c->type = mask;
}
void GIT_set_gs_gesture_mask(KVUI_selection_s *c, std::uint32_t mask) {
  if (c != nullptr)
    c->type = mask & GIT_GS_GESTURE_MASK;
}
std::uint32_t GIT_ask_gesture_mask(const KVUI_selection_s *c) { return c != nullptr ? c->type : 0; }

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
bool GIT_ask_psc_selection(const KVUI_selection_s *c) { return c != nullptr; }
GIT_report_counts_s GIT__ask_report_counts() { return s.counts; }

bool GIT_is_chain_gesture(const KVUI_selection_s *c) {
  return c != nullptr && (c->g == SELECT_CHAIN || c->g == COMPLETE_CHAIN);
}
bool GIT_is_qp_active() { return false; }
bool GIT_MDYN_ask_dragging() { return false; }


// No graphics window shows a cursor yet.
void GIT_CSR_update_cursor(bool) {}
// No double-click filter or drag filter can be registered yet.
bool GIT_is_dbclick_candidate(const KVUI_selection_s *, tag_t) { return false; }
bool GIT_is_object_dragable(const KVUI_selection_s *c, tag_t object) {
  if (c == nullptr || c->git_cbs.drag_filter == nullptr)
    return false;
  // The filter is handed the context it belongs to, as with every callback.
  auto *context = const_cast<KVUI_selection_s *>(c);
  return c->git_cbs.drag_filter(context, object, c->git_cbs.drag_filter_data) > 0;
}
int GIT_is_hdl_selble(const KVUI_selection_s *, tag_t) { return 0; }

void GIT_set_pick_size(int size) {
  if (size >= 1 && size <= LARGEST_PICK_SIZE)
    s.pick_size = size;
}
int GIT_ask_pick_size() { return s.pick_size; }
void GIT_set_crosshairs(bool on) { s.crosshairs = on; }
bool GIT_ask_crosshairs() { return s.crosshairs; }
void GIT_set_confirmation_delay(int delay) {
  s.confirmation_delay = std::clamp(delay, 0, LONGEST_CONFIRMATION_DELAY);
}
int GIT_ask_confirmation_delay() { return s.confirmation_delay; }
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

void GIT_set_cursor_tip(KVUI_selection_s *c, int tip) {
  if (c != nullptr)
    c->git_d.cursor_tip = tip;
}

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
