// Gestures a client runs on its context by call: select one object,
// deselect one, deselect all; and what the last gesture's modifiers were
// and where a point beside the cursor lies.
#include "kvui/graphics/git_internal.h"
#include "winlayer/graphics/ogp.h"
#include "basesvc/errors/error.h"
#include "kvui/base/guards.h"
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/view_placement.h"
#include "rendersvc/dss_windows.h"
#include "winlayer/window_sys.h"
#include <kvui/git.h>

#include <cmath>

namespace {

constexpr const char *DESELECT_ALL_TOKEN = "GIT_deselect_all";
// Point passed for gestures that carry no position.
constexpr double ZERO_POINT[3] = {0, 0, 0};
// Pixel gap between the cursor and a cursor-aligned position; the larger gap applies when the
// context has a cursor tip.
constexpr int CURSOR_GAP_PIXELS = 16, CURSOR_TIP_GAP_PIXELS = 32;
// Selection bits of a mask: single selection, reselect last, rectangle and
// class-like selection, single deselection.
constexpr std::uint32_t SELECTION_BITS = 0xbc;
// Held-key combinations for which GIT_ask_modifiers reports the modifiers even in a selection
// context.
constexpr int ALT_KEYS = GIT_MOD_ALT, CTRL_ALT_KEYS = GIT_MOD_CTRL | GIT_MOD_ALT;

// One programmatic user gesture: what its processing answers (false when
// the client's callback asked to finish).
bool run(KVUI_selection_s *c, int window, int view, int user_gesture, const double point[3]) {
  // The overlay is erased before the gesture and drawn again after it. The single point is passed
  // as both gesture points.
  OGP_erase_prims();
  const bool went_on = GIT_process_user_gesture(c, window, view, GIT_A_prog, 0, user_gesture,
                                                point, point);
  OGP_render_prims();
  return went_on;
}

int count(KVUI_selection_s *c) { return SEL_ask_num_objects_in_list(&c->selected_list); }

// Returns NULL_TAG when the list has no tail, and in that case leaves *point unchanged.
tag_t tail_tag(KVUI_selection_s *c, const double **point) {
  SEL_selected_object_s *tail = nullptr;
  if (!SEL_find_tail_of_list(&c->selected_list, &tail))
    return NULL_TAG;
  if (point != nullptr)
    *point = tail->point;
  return tail->eid;
}

// Deselects the tail of the list one at a time, as often as the client lets
// it go, and stops when a step changes nothing.
bool deselect_from_tail(KVUI_selection_s *c) {
  bool went_on = true;
  while (true) {
    const int before = count(c);
    const double *point = ZERO_POINT;
    const tag_t tail = tail_tag(c, &point);
    // An empty list or a missing tail ends the loop.
    if (before == 0 || tail == NULL_TAG)
      break;
    git::trace(DESELECT_ALL_TOKEN, "\n...GIT_deselect_all(): do DESEL_LAST: %d objs in list.\n",
               before);
    // The tail's point is copied, so the gesture does not read it through the list entry that the
    // deselection removes.
    const double at[3] = {point[0], point[1], point[2]};
    went_on = run(c, DSS_DVC_ask_current_window(), 0, GIT_U_DESEL_LAST, at);
    // The loop stops when the client asks to finish, when the current context is no longer c, or
    // when the list is empty.
    if (!went_on || c != git::current_context() || count(c) == 0)
      break;
    // The loop also stops when a step made no progress. For example, if the client refuses to let
    // the tail go, the list keeps 3 objects and the same tail, so the loop ends after one try
    // instead of looping forever.
    if (count(c) == before && tail_tag(c, nullptr) == tail)
      break;
  }
  return went_on;
}

// The window and reported view of a programmatic selection of `object`.
int selection_window(KVUI_selection_s *c, int view, const SEL_selected_object_s &object) {
  // The object's own view wins when it is positive; otherwise the caller's view is used.
  c->objView = object.view > 0 ? object.view : view;
  int window = DSS_DVC_ask_current_window();
  // If the chosen view has no active tag (or no view was given), the window stays the current one
  // and the reported view becomes the work view.
  const std::uint32_t tag = c->objView > 0 ? DISPLAY_ask_tag_of_active_vseq(c->objView) : 0;
  if (tag != 0)
    window = DSS_VIEW_ask_window_for_view(tag);
  else
    c->objView = DSS_VIEW_ask_work_vseq();
  return window;
}

} // namespace

// Returns true when the client's callback asked to finish. The object is copied into module
// storage, where the gesture reads it back through GIT__ask_programmatic_object; the null list
// marks the selection as a single object.
bool GIT_select_single(KVUI_selection_s *c, int view, SEL_selected_object_s *object) {
  if (c == nullptr || object == nullptr)
    return false;
  git::module_s &m = git::module();
  m.programmatic_object = *object;
  m.programmatic_list = nullptr;
  const int window = selection_window(c, view, *object);
  return !run(c, window, view, GIT_U_SEL_SNGL, ZERO_POINT);
}

// An empty or null list returns false. The list's head becomes the programmatic object, and its
// view chooses the window.
bool git::select_list(KVUI_selection_s *c, int view, SEL_list_s *list) {
  SEL_selected_object_s *first = nullptr;
  if (c == nullptr || list == nullptr || !SEL_find_head_of_list(list, &first))
    return false;
  module_s &m = module();
  m.programmatic_object = *first;
  m.programmatic_list = list;
  // The list is held in the module only while this call runs, and is cleared on every return.
  kvui::on_exit forget([&m] { m.programmatic_list = nullptr; });
  const int window = selection_window(c, view, *first);
  return !run(c, window, view, GIT_U_SEL_SNGL, ZERO_POINT);
}

bool GIT_deselect_single(KVUI_selection_s *c, SEL_selected_object_s *object) {
  if (c == nullptr || object == nullptr)
    return false;
  git::module().programmatic_object = *object;
  return !run(c, DSS_DVC_ask_current_window(), 0, GIT_U_DESEL_SNGL, ZERO_POINT);
}

// Returns true only when the client's callback asked to finish. False also covers a null context,
// an empty list, and a context that accepts no deselection.
bool GIT_deselect_all(KVUI_selection_s *c) {
  if (c == nullptr)
    return false;
  // In the earlier release the deselect-all gesture is sent even when the list is empty.
  if constexpr (kvui::earlier_release)
    return !run(c, DSS_DVC_ask_current_window(), 0, GIT_U_DESEL_ALL, ZERO_POINT);
  if (count(c) == 0)
    return false;
  git::trace(DESELECT_ALL_TOKEN, "\nENTER GIT_deselect_all( sel=%p ): %d objs in list.\n",
             static_cast<void *>(c), count(c));
  // Contexts that accept deselect-all or class-like selection get one deselect-all gesture.
  if ((c->type & (GIT_GCB_ALL_DESELECTION | GIT_GCB_CLASS_LIKE_SELECTION)) != 0)
    return !run(c, DSS_DVC_ask_current_window(), 0, GIT_U_DESEL_ALL, ZERO_POINT);
  // Contexts that accept only single deselection lose their objects one at a time from the tail.
  if ((c->type & GIT_GCB_SINGLE_DESELECTION) != 0)
    return !deselect_from_tail(c);
  return false;
}

bool GIT_ask_modifiers(const KVUI_selection_s *c, int *press_keys, int *keys) {
  if (c == nullptr)
    return false;
  // The modifiers word holds two fields: the keys at the press and the keys held now.
  const int press = (c->modifiers >> GIT_CODE_PRESS_SHIFT) & GIT_CODE_FIELD;
  const int held = (c->modifiers >> GIT_CODE_KEYS_SHIFT) & GIT_CODE_FIELD;
  if (press_keys != nullptr)
    *press_keys = press;
  if (keys != nullptr)
    *keys = held;
  // Modifiers are reported for non-selection contexts, during drags, or with Alt or Ctrl+Alt held.
  // In any other case, for example Ctrl alone in a selection context, both outputs are zeroed and
  // false is returned.
  if ((c->type & SELECTION_BITS) == 0 || c->action == GIT_A_begin_drag ||
      c->action == GIT_A_drag || held == ALT_KEYS || held == CTRL_ALT_KEYS)
    return true;
  if (press_keys != nullptr)
    *press_keys = 0;
  if (keys != nullptr)
    *keys = 0;
  return false;
}

bool GIT_ask_cursor_aligned_pos(const KVUI_selection_s *c, double offset, double out[3]) {
  if (out == nullptr)
    return false;
  // The output is zeroed first, so every failure leaves it at the origin.
  out[0] = out[1] = out[2] = 0;
  if (c == nullptr || !c->action_info.inside)
    return false;
  WINDOW_SYS_screen_dimensions_s screen{};
  if (!WINDOW_SYS_ask_screen_dimensions(WINDOW_SYS_FIRST_SCREEN, &screen) ||
      screen.width_pixels <= 0 || !(screen.width_inches > 0) ||
      !std::isfinite(screen.width_inches) || !std::isfinite(offset)) {
    kvui::note("GIT_ask_cursor_aligned_pos: the screen's width is not usable; no position");
    return false;
  }
  const double gap = c->cursor_tip != 0 ? CURSOR_TIP_GAP_PIXELS : CURSOR_GAP_PIXELS;
  // The offset is taken in inches and turned into pixels. For example, a screen 1920 pixels and 20
  // inches wide gives 96 pixels per inch, so an offset of 0.5 plus a gap of 16 makes 64 pixels.
  const double pixels[3] = {offset * screen.width_pixels / screen.width_inches + gap, 0, 0};
  double vdc[3] = {0, 0, 0};
  // The offset is mapped as a vector, so only a distance is converted, not a screen position.
  DSS_DVC_map_device_vector(DSS_DVC_ask_cursor_window(), DSS_DVC_DEVICE_TO_VDC, pixels, vdc);
  const bool drag = GIT_is_begin_drag_gesture(c) || GIT_is_drag_pos_gesture(c) ||
                    GIT_is_end_drag_gesture(c);
  // During a drag the second point is used.
  const double *at = drag ? c->point2 : c->point;
  out[0] = vdc[0] + at[0];
  // Only x is shifted; y comes from the gesture point and z stays 0.
  out[1] = at[1];
  return true;
}

// The address of module storage, which holds whatever the last programmatic select or deselect
// copied there.
const SEL_selected_object_s *GIT__ask_programmatic_object() {
  return &git::module().programmatic_object;
}
