// The callbacks a client registers on its selection context, the module's
// work-coordinate-system callbacks, the stop-motion wait, and the snap-point
// settings of a context (its snap result and the snap toolbar's masks).
#include <source_location>

#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "rendersvc/dss_windows.h"
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/infer_pt.h>

namespace {

// Stores client callbacks and data on a selection context. Most setters ignore a null context, and
// the snap ones also report it when checking is on; the work-coordinate-system callbacks are
// module-wide. The stop-motion wait is a single timer for the session: arming it cancels any
// earlier wait and notes the context. It fires that context's callback only while the context is
// still the cursor's and GIT_is_cursor_inside_gw holds. Snap toolbar masks live on the context and
// reach the toolbar only while that context is current.
constexpr int DEFAULT_STOP_MOTION_DELAY = 100;
// Trace token for double-click filter registration.
constexpr const char *DBCLICK_TOKEN = "GIT GS DBCLICK";

// The one stop-motion wait of the session and the context it is for.
struct stop_motion_s {
  EVT_registered_timeout_s *timeout = nullptr;
  KVUI_selection_s *context = nullptr;
};
stop_motion_s stop;
// At reset, a pending wait is removed before the record is cleared, so no timer is left to fire
// with an old context.
const kvui::session_registration reg{"graphics stop motion", [] {
                                       if (stop.timeout != nullptr)
                                         EVT_remove_timeout(stop.timeout);
                                       stop = stop_motion_s{};
                                     }};

// Only reports a null context, and only when checking is on; callers still guard against null
// themselves.
void assert_context(const KVUI_selection_s *c) {
  if (c == nullptr && kvui::checking())
    kvui::report(std::source_location::current(), "sel != NULL");
}

// The handle is nulled first because the timer has fired. The callback runs only for the context
// the wait was armed for, and only if that context is still the cursor's and has a callback.
unsigned stop_motion_fired(void *data) {
  stop.timeout = nullptr;
  auto *c = static_cast<KVUI_selection_s *>(data);
  if (c == stop.context && c == git::cursor_context() && c->stop_motion_cb != nullptr &&
      GIT_is_cursor_inside_gw())
    c->stop_motion_cb(c);
  return 0;
}

bool is_current(const KVUI_selection_s *c) { return c != nullptr && c == git::current_context(); }

// Pushes either mask to the toolbar, but only for the current context; other contexts just keep
// their masks.
void show_snap_masks(const KVUI_selection_s *c, bool visible, bool sensitive) {
  if (!is_current(c))
    return;
  if (visible)
    INFER_PT_set_tb_methods_vis(static_cast<std::int32_t>(c->snap_tb_vis_mask));
  if (sensitive)
    INFER_PT_set_tb_methods_sens(static_cast<std::int32_t>(c->snap_tb_sens_mask));
}

// The visible mask changed; with `also_sens` the sensitive mask follows it.
void visible_mask_changed(KVUI_selection_s *c, bool also_sens) {
  if (also_sens)
    c->snap_tb_sens_mask = c->snap_tb_vis_mask;
  show_snap_masks(c, true, also_sens);
}

// Builds a new list in the original order by keeping a pointer to the last next field. Each node
// is a shallow copy with its next link cut, and an empty chain yields null.
INFER_PT_data_s *copy_chain(const INFER_PT_data_s *from) {
  INFER_PT_data_s *head = nullptr;
  INFER_PT_data_s **tail = &head;
  for (; from != nullptr; from = from->next) {
    INFER_PT_data_s *copy = INFER_PT_create_data();
    *copy = *from;
    copy->next = nullptr;
    copy->cue = SM_string_copy(from->cue); // each copy owns its cue
    *tail = copy;
    tail = &copy->next;
  }
  return head;
}

} // namespace

// ---- Registrations ----

void GIT_register_gesture_cb(KVUI_selection_s *c, SEL_gesture_cb_t cb) {
  if (c != nullptr)
    c->gesture_cb = cb;
}
void GIT_set_appl_data(KVUI_selection_s *c, void *data) {
  if (c != nullptr)
    c->appl_data = data;
}
void *GIT_ask_appl_data(const KVUI_selection_s *c) { return c != nullptr ? c->appl_data : nullptr; }
void GIT_register_drag_filter_cb(KVUI_selection_s *c, GIT_drag_filter_cb_t cb, void *data) {
  if (c == nullptr)
    return;
  c->drag_filter_cb = cb;
  c->drag_filter_data = data;
}
void GIT_register_dbclick_filter_cb(KVUI_selection_s *c, GIT_dbclick_filter_cb_t cb) {
  // The trace is written even when the context is null.
  git::trace(DBCLICK_TOKEN, "GIT_register_dbclick_filter_cb: cb is %s",
             cb == nullptr ? "NULL" : "not NULL");
  if (c != nullptr)
    c->dbclick_filter_cb = cb;
}
void GIT_register_selection_cue_cb(KVUI_selection_s *c, GIT_selection_cue_cb_t cb) {
  if (c != nullptr)
    c->selection_cue_cb = cb;
}
void GIT_register_unprehighlight_cb(KVUI_selection_s *c, GIT_unprehighlight_cb_t cb) {
  if (c != nullptr)
    c->unprehighlight_cb = cb;
}
GIT_unprehighlight_cb_t GIT_ask_unprehighlight_cb(const KVUI_selection_s *c) {
  return c != nullptr ? c->unprehighlight_cb : nullptr;
}
void GIT_register_popup_callback(KVUI_selection_s *c, GIT_popup_cb_t build,
                                 GIT_popup_cleanup_cb_t cleanup, void *data) {
  git::trace("GIT_popup", "\nGIT_register_popup_callback for %p; popup_cb=%p\n",
             static_cast<void *>(c), reinterpret_cast<void *>(build));
  if (c == nullptr)
    return;
  c->popup_cb = build;
  c->popup_cleanup_cb = cleanup;
  c->popup_data = data;
}
void GIT_register_popup_cand_list_cb(KVUI_selection_s *c, GIT_popup_cand_list_cb_t cb) {
  git::trace("GIT_popup", "\nGIT_register_popup_cand_list_cb for %p\n", static_cast<void *>(c));
  if (c != nullptr)
    c->popup_cand_list_cb = cb;
}
void GIT_register_post_callback(KVUI_selection_s *c, GIT_post_cb_t cb, void *data) {
  git::trace("GIT_main", "\nGIT_register_post_callback for %p\n", static_cast<void *>(c));
  if (c == nullptr)
    return;
  c->post_cb = cb;
  c->post_data = data;
}
void GIT_register_exit_gw_cb(KVUI_selection_s *c, GIT_context_cb_t cb) {
  if (c != nullptr)
    c->exit_gw_cb = cb;
}
void GIT_register_stop_motion_cb(KVUI_selection_s *c, GIT_context_cb_t cb, int delay) {
  if (c == nullptr)
    return;
  c->stop_motion_cb = cb;
  c->stop_motion_delay = delay;
}
void GIT_register_drag_path_ctx_cb(KVUI_selection_s *c, GIT_drag_path_ctx_cb_t cb) {
  if (c != nullptr)
    c->drag_path_ctx_cb = cb;
}
void GIT_register_snap_params_cb(KVUI_selection_s *c, GIT_snap_params_cb_t cb) {
  assert_context(c);
  if (c != nullptr)
    c->snap_params_cb = cb;
}
void GIT_register_snap_filter_mask_cb(KVUI_selection_s *c, GIT_snap_filter_mask_cb_t cb) {
  assert_context(c);
  if (c != nullptr)
    c->snap_filter_mask_cb = cb;
}
void GIT_register_snap_rectify_cb(KVUI_selection_s *c, GIT_snap_rectify_cb_t cb) {
  assert_context(c);
  if (c != nullptr)
    c->snap_rectify_cb = cb;
}
void GIT_register_snap_candidate_cb(KVUI_selection_s *c, GIT_snap_candidate_cb_t cb) {
  assert_context(c);
  if (c != nullptr)
    c->snap_candidate_cb = cb;
}
void GIT_register_snap_toggle_cb(KVUI_selection_s *c, GIT_snap_toggle_cb_t cb) {
  assert_context(c);
  if (c != nullptr)
    c->snap_toggle_cb = cb;
}
void GIT_register_snap_dialog_cb(KVUI_selection_s *c, GIT_context_cb_t cb) {
  assert_context(c);
  if (c != nullptr)
    c->snap_dialog_cb = cb;
}
// Sets the dialog callback together with its data, replacing any callback registered by
// GIT_register_snap_dialog_cb.
void GIT_set_snap_dialog_data(KVUI_selection_s *c, void *data, GIT_context_cb_t cb) {
  if (c == nullptr)
    return;
  c->snap_dialog_data = data;
  c->snap_dialog_cb = cb;
}

void GIT_register_wcs_callbacks(GIT_wcs_available_fn_t available,
                                GIT_wcs_preselected_fn_t preselected,
                                GIT_wcs_highlight_fn_t highlight, GIT_wcs_is_object_fn_t is_object,
                                GIT_wcs_set_selectable_fn_t set_selectable) {
  // A single set of callbacks serves the module; registering again replaces all five, null ones
  // included.
  git::module().wcs = {available, preselected, highlight, is_object, set_selectable};
}
GIT_wcs_callbacks_s GIT_ask_wcs_callbacks() { return git::module().wcs; }

// ---- Calls made here ----

void GIT_invoke_popup_cb(KVUI_selection_s *c, GIT_popup_event_s *event, DYN_POP_manager_list_s **list) {
  // The output list is cleared first, so the caller sees null when no popup callback runs.
  if (list != nullptr)
    *list = nullptr;
  if (c != nullptr && c->popup_cb != nullptr)
    c->popup_cb(c, event, c->popup_data, list);
}

void GIT_notify_infer_pt_toggle(int method, bool on) {
  git::trace("GIT_main", "%s", on ? "PUSHED_IN" : "POPPED_OUT");
  KVUI_selection_s *c = git::current_context();
  if (c != nullptr && c->snap_toggle_cb != nullptr)
    c->snap_toggle_cb(c, method, on, c->appl_data);
}

void GIT_arm_stop_motion_timeout(KVUI_selection_s *c) {
  // Any earlier wait is cancelled even when c is null, so a null context only cancels.
  if (stop.timeout != nullptr) {
    EVT_remove_timeout(stop.timeout);
    stop.timeout = nullptr;
  }
  if (c == nullptr)
    return;
  // A delay of 0 or below falls back to 100 ms.
  const int delay = c->stop_motion_delay > 0 ? c->stop_motion_delay : DEFAULT_STOP_MOTION_DELAY;
  stop.context = c;
  stop.timeout = EVT_add_timeout(stop_motion_fired, c, static_cast<unsigned>(delay));
}

// ---- Snap data and the snap toolbar ----

INFER_PT_data_s *GIT_ask_snap_data(const KVUI_selection_s *c) {
  assert_context(c);
  return c != nullptr ? c->snap_data_ptr : nullptr;
}
INFER_PT_data_s *GIT_copy_snap_data(const KVUI_selection_s *c) {
  if (c == nullptr || c->snap_data_ptr == nullptr)
    return nullptr;
  // The chain of further points is copied too, so the copy owns all it holds.
  return copy_chain(c->snap_data_ptr);
}
GIT_drag_path_data_s *GIT_ask_drag_path_data(const KVUI_selection_s *c) {
  assert_context(c);
  return c != nullptr ? c->drag_path_data_ptr : nullptr;
}
// The ids are freed before their holder, and the pointer is nulled, so a second call does nothing.
void GIT_free_drag_path_data(KVUI_selection_s *c) {
  if (c == nullptr || c->drag_path_data_ptr == nullptr)
    return;
  SM_free(c->drag_path_data_ptr->ids);
  SM_free(c->drag_path_data_ptr);
  c->drag_path_data_ptr = nullptr;
}

void GIT_set_snap_toolbar(KVUI_selection_s *c, bool show) {
  assert_context(c);
  if (c == nullptr)
    return;
  c->snap_toolbar = show;
  if (is_current(c))
    GIT_update_snap_tb_display(c);
}

// A null context hides the toolbar.
void GIT_update_snap_tb_display(KVUI_selection_s *c) {
  git::trace("GIT_main", "\nGIT_update_snap_tb_display( sel=%p )\n", static_cast<void *>(c));
  if (c == nullptr) {
    INFER_PT_update_tb_display(false);
    return;
  }
  if (c->snap_toolbar) {
    // Without a dialog of its own the context has no use for the button,
    // for good: a later dialog callback does not bring it back.
    if (c->snap_dialog_cb == nullptr)
      c->snap_tb_vis_mask &= ~GIT_SNAP_TB_DIALOG;
    // Both masks are pushed before the display update only when the context shows the toolbar.
    INFER_PT_set_tb_methods_vis(static_cast<std::int32_t>(c->snap_tb_vis_mask));
    INFER_PT_set_tb_methods_sens(static_cast<std::int32_t>(c->snap_tb_sens_mask));
  }
  INFER_PT_update_tb_display(c->snap_toolbar);
}

int GIT_ask_snap_tb_sens_mask(const KVUI_selection_s *c) {
  return c != nullptr ? static_cast<int>(c->snap_tb_sens_mask) : 0;
}
int GIT_ask_snap_tb_vis_mask(const KVUI_selection_s *c) {
  return c != nullptr ? static_cast<int>(c->snap_tb_vis_mask) : 0;
}
void GIT_set_snap_tb_sens_mask(KVUI_selection_s *c, std::uint32_t mask) {
  if (c == nullptr)
    return;
  c->snap_tb_sens_mask = mask;
  show_snap_masks(c, false, true);
}
// With also_sens set, the sensitive mask becomes a copy of the new visible mask.
void GIT_set_snap_tb_vis_mask(KVUI_selection_s *c, std::uint32_t mask, bool also_sens) {
  if (c == nullptr)
    return;
  c->snap_tb_vis_mask = mask;
  visible_mask_changed(c, also_sens);
}
// Clears only the given bits of the visible mask and keeps the rest.
void GIT_hide_snap_tb_methods(KVUI_selection_s *c, std::uint32_t bits, bool also_sens) {
  if (c == nullptr)
    return;
  c->snap_tb_vis_mask &= ~bits;
  visible_mask_changed(c, also_sens);
}
// Sets the given bits in the visible mask and keeps the rest; with also_sens the whole visible
// mask is copied into the sensitive mask.
void GIT_add_snap_tb_methods(KVUI_selection_s *c, std::uint32_t bits, bool also_sens) {
  if (c == nullptr)
    return;
  c->snap_tb_vis_mask |= bits;
  visible_mask_changed(c, also_sens);
}
