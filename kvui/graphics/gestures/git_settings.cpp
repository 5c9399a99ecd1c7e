// What a client sets on its selection context: the gesture mask (with the
// persistent context's rule), option bits, accepted modifier classes,
// recording mask, drag, rubber-band, zone, cursor and pop-up settings.
#include <algorithm>

#include "kvui/base/reports.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "kvui/graphics/gestures/git_selection_internal.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss.h"
#include <kvui/git.h>
#include <kvui/uipos.h>

namespace {

// A context is the persistent one only when it is the very pointer SEL_ask_persistent_context
// returns, so a copy of it counts as an ordinary context.
bool is_persistent(const KVUI_selection_s *c) { return c == SEL_ask_persistent_context(); }
bool unrestricted(const KVUI_selection_s *c) {
  return (c->sel_options & GIT_OPT_UNRESTRICTED_MASK) != 0;
}
// The bits a plain client may change on this context.
std::uint32_t changeable(const KVUI_selection_s *c, std::uint32_t bits) {
  // On the persistent context without the unrestricted option, the bits outside
  // GIT__NON_GS_GESTURE_BITS are dropped, so a request holding one such bit and one non-GS bit
  // changes only the non-GS bit; other contexts pass every bit through.
  return is_persistent(c) && !unrestricted(c) ? bits & GIT__NON_GS_GESTURE_BITS : bits;
}

// The cursor follows a changed mask at once, and in checking runs so does
// the selection debug dialog.
void mask_changed() {
  // Every change of a mask ends here, so the cursor shows the new mask before the setter returns.
  GIT_CSR_update_cursor(true);
  if (kvui::checking())
    GIT_DBG__update_context();
}

void set_option(KVUI_selection_s *c, std::uint32_t bit, bool set) {
  if (c == nullptr)
    return;
  // Clears or sets only the one given bit, leaving the other option bits as they were.
  if (set)
    c->sel_options |= bit;
  else
    c->sel_options &= ~bit;
}

} // namespace

// ---- Gesture mask ----

void GIT_set_gesture_mask(KVUI_selection_s *c, std::uint32_t mask) {
  if (c == nullptr)
    return;
  // On the restricted persistent context the gesture-set part of the mask always comes from
  // gs_gesture_mask, whatever the caller passed, so this call cannot change that part.
  if (is_persistent(c) && !unrestricted(c))
    c->type = (mask & GIT__NON_GS_GESTURE_BITS) | c->gs_gesture_mask;
  else
    c->type = mask;
  mask_changed();
}

void GIT_add_gesture_bits(KVUI_selection_s *c, std::uint32_t bits) {
  if (c == nullptr)
    return;
  // Adding and removing filter their bits the same way, so both keep the gesture-set part of a
  // restricted persistent context.
  c->type |= changeable(c, bits);
  mask_changed();
}

void GIT_remove_gesture_bits(KVUI_selection_s *c, std::uint32_t bits) {
  if (c == nullptr)
    return;
  c->type &= ~changeable(c, bits);
  mask_changed();
}

void GIT_set_gs_gesture_mask(KVUI_selection_s *c, std::uint32_t mask) {
  // In checking runs a mask with bits outside GIT__GS_GESTURE_BITS is reported, but the call goes
  // on and stores it as given.
  if (kvui::checking() && (mask & ~GIT__GS_GESTURE_BITS) != 0)
    kvui::report(std::source_location::current(),
                 "((gesture_mask & (~GIT__GS_GESTURE_BITS)) == 0)");
  if (c == nullptr)
    return;
  c->gs_gesture_mask = mask;
  // The gesture-set part of the mask is replaced by the new mask while the non-GS bits of the
  // current mask are kept, and this is so on any context.
  c->type = mask | (c->type & GIT__NON_GS_GESTURE_BITS);
  mask_changed();
}

std::uint32_t GIT_ask_gesture_mask(const KVUI_selection_s *c) { return c != nullptr ? c->type : 0; }

KVUI_selection_s *GIT_set_unrestricted_mask(KVUI_selection_s *c, bool on) {
  // Returns the pointer it was given, null included; nothing is set on null.
  set_option(c, GIT_OPT_UNRESTRICTED_MASK, on);
  return c;
}

// ---- Option bits ----

void GIT_set_object_confirmation(KVUI_selection_s *c, bool on) {
  // Several options are stored as negative bits, so turning a feature on clears its NO_ bit: with
  // on true here, GIT_OPT_NO_CONFIRMATION is cleared.
  set_option(c, GIT_OPT_NO_CONFIRMATION, !on);
}
void GIT_set_snap_object_selection(KVUI_selection_s *c, bool on) {
  set_option(c, GIT_OPT_SNAP_OBJECT_SELECTION, on);
}
void GIT_set_drag_path_selection(KVUI_selection_s *c, bool on) {
  set_option(c, GIT_OPT_NO_DRAG_PATH_SELECTION, !on);
}
void GIT_set_psc_selection(KVUI_selection_s *c, bool on) {
  set_option(c, GIT_OPT_NO_PSC_SELECTION, !on);
}
bool GIT_ask_psc_selection(const KVUI_selection_s *c) {
  // A null context gives false, although a context with no option bits set gives true.
  return c != nullptr && (c->sel_options & GIT_OPT_NO_PSC_SELECTION) == 0;
}
void GIT_set_wcs_selection(KVUI_selection_s *c, bool on) {
  set_option(c, GIT_OPT_NO_WCS_SELECTION, !on);
}
void GIT_set_gs_dbclick_selected(KVUI_selection_s *c, bool on) {
  set_option(c, GIT_OPT_GS_DBCLICK_SELECTED, on);
}
bool GIT_ask_gs_dbclick_selected(const KVUI_selection_s *c) {
  return c != nullptr && (c->sel_options & GIT_OPT_GS_DBCLICK_SELECTED) != 0;
}
void GIT_allow_occluded_snaps(KVUI_selection_s *c, bool on) {
  set_option(c, GIT_OPT_OCCLUDED_SNAPS, on);
}
void GIT_set_presel_preview_only(KVUI_selection_s *c, bool on) {
  if (c != nullptr)
    SEL_set_object_preview_only(&c->presel, on);
}

// ---- Accepted modifiers and recording ----

void GIT_set_pos_gmods(KVUI_selection_s *c, int gmods) {
  if (c != nullptr)
    c->pos_gmods = static_cast<std::uint32_t>(gmods);
}
void GIT_set_sel_gmods(KVUI_selection_s *c, int gmods) {
  if (c != nullptr)
    c->sel_gmods = static_cast<std::uint32_t>(gmods);
}
void GIT_set_drag_gmods(KVUI_selection_s *c, int gmods) {
  if (c != nullptr)
    c->drag_gmods = static_cast<std::uint32_t>(gmods);
}
int GIT_ask_pos_gmods(const KVUI_selection_s *c) {
  return c != nullptr ? static_cast<int>(c->pos_gmods) : 0;
}
int GIT_ask_sel_gmods(const KVUI_selection_s *c) {
  return c != nullptr ? static_cast<int>(c->sel_gmods) : 0;
}
int GIT_ask_drag_gmods(const KVUI_selection_s *c) {
  return c != nullptr ? static_cast<int>(c->drag_gmods) : 0;
}
void GIT_set_recording_mask(KVUI_selection_s *c, int mask) {
  if (c != nullptr)
    c->recording_mask = static_cast<std::uint32_t>(mask);
}
void GIT_add_recording_bits(KVUI_selection_s *c, int bits) {
  if (c != nullptr)
    c->recording_mask |= static_cast<std::uint32_t>(bits);
}
void GIT_remove_recording_bits(KVUI_selection_s *c, int bits) {
  if (c != nullptr)
    c->recording_mask &= ~static_cast<std::uint32_t>(bits);
}
int GIT_ask_recording_mask(const KVUI_selection_s *c) {
  return c != nullptr ? static_cast<int>(c->recording_mask) : 0;
}

// ---- Drag, rubber band and zones ----

void GIT_enable_drag_crayon(KVUI_selection_s *c, bool on) {
  if (c != nullptr)
    c->drag_crayon = on;
}
void GIT_set_drag_crayon_color(KVUI_selection_s *c, int color) {
  if (c != nullptr)
    c->drag_crayon_color = color;
}
void GIT_set_drag_crayon_width(KVUI_selection_s *c, int width) {
  if (c != nullptr)
    c->drag_crayon_width = width;
}
void GIT_set_drag_path_plane(KVUI_selection_s *c, int kind, int space, const double matrix[9],
                             const double origin[3]) {
  if (c == nullptr)
    return;
  // The drag-path plane is module-wide state, not the context's; the context is only checked for
  // null.
  git::drag_path_plane_s &plane = git::module().drag_path;
  plane.kind = kind;
  // The kind is stored in every case, but the space, matrix and origin change only for
  // GIT_DRAG_PATH_PLANE with both arrays given; otherwise they keep their earlier values.
  if (kind != GIT_DRAG_PATH_PLANE || matrix == nullptr || origin == nullptr)
    return;
  plane.space = space;
  // The matrix is copied as nine doubles and the origin as three.
  std::copy(matrix, matrix + 9, plane.matrix);
  std::copy(origin, origin + 3, plane.origin);
}
void GIT_set_drag_path_view(KVUI_selection_s *c, int view) {
  // As with the plane, the view is stored module-wide and applies to whatever context drags next.
  if (c != nullptr)
    git::module().drag_path_view = view;
}

namespace git {

void set_drag_path_view(const KVUI_selection_s *c) {
  // Only the x and y of the context's point are used to find the view under it.
  const double position[2] = {c->point[0], c->point[1]};
  const std::uint32_t view = UIPOS_ask_view_of_sel_point(position, UIPOS_SMALLEST_VIEW);
  // A point over no view, or a view with no active sequence, gives 0 here, and the line below then
  // falls back to the work view.
  const int active = view != 0 ? DSS_VIEW_ask_active_vseq_of_tag(view) : 0;
  module().drag_path_view = active != 0 ? active : DSS_VIEW_ask_work_view();
}

} // namespace git
void GIT_set_drag_presel_delay(KVUI_selection_s *c, bool on) {
  if (c != nullptr)
    c->drag_presel_delay = on;
}
void GIT_set_unbounded_drag(KVUI_selection_s *c, GIT_3way value) {
  if (c != nullptr)
    c->unbounded_drag = value;
}
void GIT_set_rectangle_perm(KVUI_selection_s *c, GIT_3way value) {
  if (c != nullptr)
    c->rectangle_perm = value;
}
void GIT_set_trap_zone(KVUI_selection_s *c, bool on) {
  if (c != nullptr)
    c->trap_zone = on;
}
void GIT_do_rub_always(KVUI_selection_s *c, bool on) {
  if (c == nullptr)
    return;
  // Only GIT_RUB_ALWAYS changes; the other rubber-band flags stay as they were.
  if (on)
    c->rub_flags |= GIT_RUB_ALWAYS;
  else
    c->rub_flags &= ~GIT_RUB_ALWAYS;
}
void GIT_kill_crosshairs(KVUI_selection_s *c, bool on) {
  if (c != nullptr)
    c->kill_crosshairs = on;
}
void GIT_set_compression_qsize(KVUI_selection_s *c, int size) {
  constexpr int SHORTEST_QUEUE = 2;
  if (c == nullptr)
    return;
  // Negative sizes mean the default, and anything else is raised to at least two: -3 gives
  // GIT_DEFAULT_COMPRESSION_QSIZE, 0 and 1 give 2, and 7 stays 7.
  c->compression_qsize = size < 0 ? GIT_DEFAULT_COMPRESSION_QSIZE
                                  : size < SHORTEST_QUEUE ? SHORTEST_QUEUE : size;
}

// ---- Cursor and pop-up mode ----

void GIT_set_cursor(KVUI_selection_s *c, GIT_cursor_t cursor) {
  // A cursor out of range is only reported in checking runs; it is still stored below.
  if (kvui::checking() && (cursor < GIT_CSR_default || cursor >= GIT_CSR_max_cursor_value))
    kvui::report(std::source_location::current(),
                 "csr_type >= GIT_CSR_default && csr_type < GIT_CSR_max_cursor_value");
  if (c == nullptr)
    return;
  c->cursor = cursor;
  // Only the context that owns the cursor repaints it at once; any other context shows its cursor
  // when it becomes the cursor context.
  if (c == git::cursor_context())
    GIT_CSR_update_cursor(true);
}
void GIT_set_cursor_cdec(KVUI_selection_s *c, int cdec) {
  git::trace("GIT_CSR tips", "\nGIT_set_cursor_cdec( sel=%p, cdec=%d ) * * *\n",
             static_cast<void *>(c), cdec);
  if (c != nullptr)
    c->cursor_cdec = cdec;
}
int GIT_ask_cursor_cdec(const KVUI_selection_s *c) { return c != nullptr ? c->cursor_cdec : 0; }
void GIT_set_cursor_tip(KVUI_selection_s *c, int tip) {
  if (kvui::checking() && !GIT_TIP__ask_in_range(tip))
    kvui::report(std::source_location::current(), "GIT_TIP__ask_in_range( tip )");
  if (c != nullptr)
    c->cursor_tip = tip;
}
void GIT_set_dyn_popup_mode(KVUI_selection_s *c, int mode) {
  const bool known = mode == GIT_DYNPOP_DISABLED || mode == GIT_DYNPOP_ON_SELECTED_OBJECT ||
                     mode == GIT_DYNPOP_ANYWHERE;
  // An unknown mode is traced and reported, but it is still stored on the context below.
  if (!known) {
    git::trace("GIT_popup", "Unknown mode !!!!!!!!!!!!");
    if (kvui::checking())
      kvui::report(std::source_location::current(),
                   "mode == GIT_DYNPOP_DISABLED || mode == GIT_DYNPOP_ON_SELECTED_OBJECT || "
                   "mode == GIT_DYNPOP_ANYWHERE");
  }
  if (c != nullptr)
    c->dyn_popup_mode = mode;
}
int GIT_ask_dyn_popup_mode(const KVUI_selection_s *c) {
  return c != nullptr ? c->dyn_popup_mode : 0;
}

// ---- Other settings ----

void GIT_set_default_infer_pt_options(KVUI_selection_s *c, std::uint32_t options) {
  if (c != nullptr)
    c->default_infer_pt_options = options;
}
std::uint32_t GIT_ask_default_infer_pt_options(const KVUI_selection_s *c) {
  return c != nullptr ? c->default_infer_pt_options : 0;
}
void GIT_set_top_fp_cat(KVUI_selection_s *c, int category) {
  // A null context falls back to the current one, and nothing is set when there is none.
  if (c == nullptr)
    c = git::current_context();
  if (c != nullptr)
    c->top_fp_cat = category;
}
KVUI_selection_s *GIT_set_current_top_fp_cat(int category) {
  KVUI_selection_s *c = git::current_context();
  if (c != nullptr)
    c->top_fp_cat = category;
  // Returns the context that took the category, null when there was no current context.
  return c;
}
int GIT_ask_top_fp_cat(const KVUI_selection_s *c) {
  if (c == nullptr)
    c = git::current_context();
  // With neither a given nor a current context the answer is GIT_NO_FP_CATEGORY rather than 0.
  return c != nullptr ? c->top_fp_cat : GIT_NO_FP_CATEGORY;
}
void GIT_debug_string(KVUI_selection_s *c, const char *name) {
  if (c != nullptr)
    c->debug_name = name;
}
const char *GIT_ask_context_name(const KVUI_selection_s *c) {
  return c != nullptr ? c->debug_name : nullptr;
}
// A null context reads as device 0, like the other getters' zero answers.
int GIT_ask_device_id(const KVUI_selection_s *c) { return c != nullptr ? c->device : 0; }
