// Centre of rotation: each view may keep a model point about which MB2
// rotation turns. Holding MB2 still takes the point under the pointer as a
// temporary centre for that drag; the "Specify Center of Rotation"
// selection sets a view's centre from a position or a snap point. The
// centre shows as a marker for a moment, and in every view while that
// selection runs.
#include <algorithm>
#include <exception>
#include <vector>

#include "seli/model/sel_earlier_hooks.h"
#include "kvui/base/release.h"
#include <kvui/desc_steps.h>
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/git_dynamics.h>
#include <kvui/git_context.h>
#include <kvui/infer_pt.h>
#include <kvui/kvui_reg.h>
#include <kvui/sel.h>
#include <kvui/sel_hilite.h>
#include <kvui/uico.h>
#include <kvui/uipos.h>

#include "basesvc/errors/error.h"
#include "basesvc/session/callback.h"
#include "basesvc/session/kv_reason.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/dynamics/dynamics_internal.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/events/git_timeout_handle.h"
#include "kvui/graphics/events/git_trace.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/temp_display.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss.h"

namespace {

constexpr int MARKER_KIND = 97;
constexpr int MARKER_SIZE = 0;
// The marker shows for this many milliseconds once GIT_MDYN_show_cor_with_timer starts its
// time-out; marker_timeout then erases it.
constexpr unsigned MARKER_SHOWN_MS = 750;
constexpr unsigned MARKER_DELAY_MS = 150;
// An MB2 hold whose delay, as the state machine reports it, is at most this many milliseconds gets
// its marker only after MARKER_DELAY_MS, through the delay time-out; a longer hold shows it at
// once.
constexpr int SHORT_HOLD_MS = 150;
// Override cursor values: the hold's release passes the first to end the override, the centre
// time-out passes the second.
constexpr int OVERRIDE_CURSOR_END = -1;
constexpr int OVERRIDE_CURSOR_COR = 0;
constexpr int SUBTYPE_FACE = 2;
constexpr int ENTITY_DATUM_PLANE = 139;
constexpr int ENTITY_POINT_SET = 45;
constexpr int SEARCH_SCOPE = 3;
// The system's reason for views laid out anew.
constexpr int LAYOUT_CHANGED_REASON = 5;
constexpr std::uint32_t SEARCH_OPTIONS = 0x100;
constexpr int SPACE_VIEW = 4;
constexpr int SPACE_ABSOLUTE = 3;
constexpr double DEPTH_TIE = 1e-10;
constexpr std::uint32_t COR_SNAP_METHOD = 0x800;
constexpr std::uint32_t HIDDEN_SNAP_METHOD = 0x1000;
constexpr std::uint32_t COR_SNAP_VISIBILITY = 0x1ffc;
constexpr int COR_CURSOR_DECORATION = 12;
constexpr int COR_CONTEXT_KIND = 0;
constexpr const char *COR_CUE = "Specify Center of Rotation";
constexpr const char *COR_HELP = "gwy_set_rotate_pt";
constexpr const char *COR_DEBUG_NAME = "GIT_MDYN -- COR";
constexpr const char *NULL_VIEW = "view_tag != NULL_TAG";
constexpr const char *WRONG_CONTEXT = "call_data->selectStruct == GIT_MDYN__cor_sel";
constexpr int ALL_VIEWS[2] = {0, -1};

// A view's stored centre. GIT_MDYN_clear_cor resets an entry to view 0 rather than erasing it, and
// set_centre reuses such an entry first, so the vector only grows when every entry is taken.
struct centre_s {
  std::uint32_t view = 0; // 0: a free entry
  double point[3] = {};
};
// A marker drawn for one view while the centre selection runs; create_cor_object stores only
// nonzero labels.
struct cor_object_s {
  std::uint32_t view = 0;
  int label = 0;
};

// temp and use_temp hold the MB2 hold's temporary centre; while use_temp is set,
// GIT_MDYN_ask_cor_of_view answers temp for any view. marker_label is the one transient marker, 0
// when none is drawn. selection is non-null exactly while the centre selection runs.
struct state_s {
  std::vector<centre_s> centres;
  double temp[3] = {};
  bool use_temp = false;
  int marker_label = 0;
  // The view last given the timed marker; GIT_MDYN_clear_cor stops the time-out only when it
  // clears this view.
  std::uint32_t timed_view = 0;
  EVT_registered_timeout_s *marker_timer = nullptr;
  EVT_registered_timeout_s *delay_timer = nullptr;
  std::uint32_t delay_view = 0;
  std::vector<cor_object_s> objects;
  KVUI_selection_s *selection = nullptr;
  // The default scope in force before activation, restored by cor_destroy_cb.
  int saved_scope = 0;
  // The view whose centre the running selection set, 0 until one is set; the destroy callback
  // shows its centre with the timer.
  std::uint32_t defined_view = 0;
  // The snap toolbar toggles are swapped: the user's are saved on activation and put back on
  // destroy, and the selection's are kept for its next run.
  std::int32_t user_toggles = 0;
  std::int32_t cor_toggles = 0;
  // Set until the first successful activation: that activation seeds cor_toggles and registers the
  // layout and part callbacks, so they are registered once.
  bool first_activation = true;
};
state_s s;
// A session reset replaces all this state with defaults; only use_temp goes into the digest.
const kvui::session_registration reg{"centre of rotation", [] { s = state_s{}; },
                                     kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s.use_temp); }};

// A linear search on the view tag; entry_of(0) finds the first free entry.
centre_s *entry_of(std::uint32_t view) {
  auto it = std::find_if(s.centres.begin(), s.centres.end(),
                         [view](const centre_s &c) { return c.view == view; });
  return it != s.centres.end() ? &*it : nullptr;
}

// An existing entry for the view is overwritten, else the first free one is reused, else one is
// appended. Example: entries {A, 0} and set_centre(B) fill the second entry.
void set_centre(std::uint32_t view, const double point[3]) {
  centre_s *e = entry_of(view);
  if (e == nullptr)
    e = entry_of(0);
  if (e == nullptr)
    e = &s.centres.emplace_back();
  e->view = view;
  std::copy(point, point + 3, e->point);
}

// Draws the view's centre as a marker under a new label; 0 when the view
// has none or is not displayed.
int draw_marker(std::uint32_t view) {
  // The view's centre, which is the temporary one during a hold, is mapped into that view's
  // coordinates and drawn as one marker inside its own label.
  double centre[3];
  const int vseq = DSS_VIEW_ask_active_vseq_of_tag(view);
  if (view == 0 || vseq == 0 || !GIT_MDYN_ask_cor_of_view(view, centre))
    return 0;
  double at[3];
  MAP_model_to_view(vseq, centre, at);
  const int label = DSS_TEMP_new_label();
  DSS_TEMP_display_markers(vseq, 1, at, MARKER_KIND, DISP_OBJ_ask_handle_color(), MARKER_SIZE);
  DSS_TEMP_end_label();
  return label;
}

// Zeroing the label makes a second erase do nothing.
void erase_label(int &label) {
  if (label != 0)
    DSS_TEMP_delete_by_label(label, ALL_VIEWS);
  label = 0;
}

void erase_marker() { erase_label(s.marker_label); }

void show_marker(std::uint32_t view) {
  erase_marker();
  s.marker_label = draw_marker(view);
}

unsigned marker_timeout(void *) {
  // The handle is dropped first: the time-out has fired, and later stops must not remove it again.
  s.marker_timer = nullptr;
  erase_marker();
  return 0;
}

unsigned delayed_marker_timeout(void *) {
  s.delay_timer = nullptr;
  // If the centre selection began during the delay, its centre objects already show the centre, so
  // no marker is added.
  if (!mdyn::cor_selection_running())
    show_marker(s.delay_view);
  return 0;
}

// ---- Centre objects shown while the selection runs ----

void delete_cor_object(std::uint32_t view) {
  auto it = std::find_if(s.objects.begin(), s.objects.end(),
                         [view](const cor_object_s &o) { return o.view == view; });
  if (it == s.objects.end())
    return;
  erase_label(it->label);
  s.objects.erase(it);
}

void delete_all_cor_objects() {
  for (cor_object_s &o : s.objects)
    erase_label(o.label);
  s.objects.clear();
}

void create_cor_object(std::uint32_t view) {
  // Any object the view already has is replaced; a view with no centre or no display gets none.
  delete_cor_object(view);
  if (const int label = draw_marker(view))
    s.objects.push_back({view, label});
}

// Each call draws one object per used entry.
void rebuild_cor_objects() {
  delete_all_cor_objects();
  for (const centre_s &c : s.centres)
    if (c.view != 0)
      create_cor_object(c.view);
}

// ---- The point under a position ----

struct search_context {
  // Each search has a scoped lifetime: a fresh context and the search scope are pushed on
  // construction and undone on destruction. In the earlier release, the scope depth is recorded
  // first so the pop returns to it.
  search_context() {
    GIT_init_context(&c, nullptr);
    if constexpr (kvui::earlier_release)
      entry_ = kvui::earlier_selection::hooks.scope_depth();
    SEL_push_default_scope(SEARCH_SCOPE);
  }
  ~search_context() {
    SEL__free_context_lists(&c);
    if constexpr (kvui::earlier_release)
      kvui::earlier_selection::hooks.pop_held_scope(entry_, errors_);
    else
      SEL_pop_default_scope();
  }
  search_context(const search_context &) = delete;
  search_context &operator=(const search_context &) = delete;
  KVUI_selection_s c{};
  int entry_ = 0;                             // the scope stack's depth before the push
  // The count of exceptions in flight at construction, handed to the earlier release's pop.
  int errors_ = std::uncaught_exceptions();  // errors unwinding when it was made
};

// The candidates under `position` with the filter `setup` gives; the first
// of them through `take`.
template <typename Setup, typename Take>
bool search_under(int vseq, const double position[3], Setup setup, Take take) {
  // holder outlives `take`, so the candidate list it reads is freed only after the search returns.
  search_context holder;
  KVUI_selection_s *c = &holder.c;
  c->type = GIT_GCB_SINGLE_SELECTION;
  c->user_gesture = GIT_U_PRE_SEL_ND;
  // Only x and y of the position are used; the search runs in the one view sequence given.
  c->view = c->objView = c->vsn = vseq;
  c->point[0] = position[0];
  c->point[1] = position[1];
  SEL_set_options_mask(c, c->options_mask | SEARCH_OPTIONS);
  setup(&c->filter);
  SEL_list_s *found = nullptr;
  // No candidates, or a failed search, gives false and leaves the caller's output untouched.
  if (!SEL_process_find_candidates(SEL_FIND_CANDS_SINGLE_SELECTION, c, &found) ||
      c->q_cand_list.num_objs <= 0)
    return false;
  return take(&c->q_cand_list);
}

double depth_of(const SEL_selected_object_s *o, const double point[3]) {
  double view[3];
  MAP_model_to_view(o->view, point, view);
  return view[2];
}

bool face_or_plane(const double position[3], int vseq, double out[3]) {
  return search_under(
      vseq, position,
      [](SEL_filter_s *f) {
        SEL_enable_all_faces(f, true);
        SEL_enable_rm_types(f, 1, &ENTITY_DATUM_PLANE);
      },
      [&](SEL_list_s *list) {
        const SEL_selected_object_s *face = nullptr, *plane = nullptr;
        double face_at[3], plane_at[3];
        SEL_selected_object_s *o = nullptr;
        // The list's first solid face and first datum plane are kept, each point turned from view
        // space into absolute space.
        for (bool more = SEL_find_head_of_list(list, &o); more && o != nullptr;
             more = SEL_find_next_in_list(list, &o)) {
          if (face == nullptr && o->type == RM_SOLID_TYPE && o->subtype == SUBTYPE_FACE) {
            face = o;
            CONTEXT_adjust_point(SPACE_VIEW, SPACE_ABSOLUTE, o->point, face_at);
          } else if (plane == nullptr && o->type == ENTITY_DATUM_PLANE) {
            plane = o;
            CONTEXT_adjust_point(SPACE_VIEW, SPACE_ABSOLUTE, o->point, plane_at);
          }
        }
        if (face == nullptr && plane == nullptr)
          return false;
        // The plane wins unless it lies behind the face.
        const bool plane_wins =
            plane != nullptr &&
            (face == nullptr || !(depth_of(plane, plane_at) + DEPTH_TIE < depth_of(face, face_at)));
        const SEL_selected_object_s *chosen = plane_wins ? plane : face;
        std::copy(plane_wins ? plane_at : face_at, (plane_wins ? plane_at : face_at) + 3, out);
        SEL_selected_object_s copy = *chosen;
        // The chosen candidate becomes the only super-highlighted object.
        SEL_set_only_superhilite(1, &copy);
        return true;
      });
}

bool wire_or_edge(const double position[3], int vseq, double out[3]) {
  return search_under(
      vseq, position,
      [](SEL_filter_s *f) {
        SEL_enable_all_wires_and_edges(f, true);
        SEL_enable_rm_types(f, 1, &ENTITY_POINT_SET);
      },
      [&](SEL_list_s *list) {
        // Only the first candidate counts for wires, edges and point sets.
        SEL_selected_object_s *first = nullptr;
        if (!SEL_find_head_of_list(list, &first) || first == nullptr)
          return false;
        CONTEXT_adjust_point(SPACE_VIEW, SPACE_ABSOLUTE, first->point, out);
        SEL_selected_object_s copy = *first;
        SEL_set_only_superhilite(1, &copy);
        return true;
      });
}

// Order of preference: a face or datum plane, then a wire or edge, else the position itself
// projected into the view and mapped to absolute space.
void point_under(int vseq, const double position[3], double out[3]) {
  if (face_or_plane(position, vseq, out) || wire_or_edge(position, vseq, out))
    return;
  double view[3] = {};
  UIPOS_in_view(position, vseq, view);
  MAP_view_to_abs(static_cast<unsigned>(vseq), view, out);
}

// ---- The centre selection ----

void cor_destroy_cb(int, int, void *) {
  // This callback runs when the selection is popped. s.selection is cleared before the timed
  // marker is asked for, since GIT_MDYN_show_cor_with_timer does nothing while a selection runs.
  KVUI_REG_reset_help_context();
  s.selection = nullptr;
  SEL_set_default_scope(s.saved_scope);
  delete_all_cor_objects();
  if (s.defined_view != 0)
    GIT_MDYN_show_cor_with_timer(s.defined_view);
  // The selection's toggles are saved for its next run before the user's are put back.
  s.cor_toggles = INFER_PT_ask_tb_toggles();
  INFER_PT_set_tb_toggles(s.user_toggles);
}

int cor_gesture_cb(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  if (pick == nullptr)
    return 0;
  KVUI_selection_s *c = pick->selection;
  // The check runs only at a nonzero error-checking level.
  if (ERROR_ask_checking_level() > 0 && c != s.selection)
    ERROR_assertion_failed(__FILE__, __LINE__, WRONG_CONTEXT);
  if (c == nullptr)
    return 0;
  double point[3] = {};
  std::uint32_t view = 0;
  // A plain position must fall in a current view. A snap gives its rectified position and the
  // snap's own view. Any other gesture is ignored.
  if (c->g == KVUI_POSITION_SINGLE) {
    int vseq = 0;
    double at[3] = {};
    if (!UIPOS_in_current_view(c->point, &vseq, at))
      return 0;
    MAP_view_to_abs(static_cast<unsigned>(vseq), at, point);
    view = DISPLAY_ask_tag_of_active_vseq(vseq);
  } else if (c->g == KVUI_SNAP_POSITION) {
    const INFER_PT_data_s *snap = GIT_ask_snap_data(c);
    double vdc[3];
    if (snap == nullptr || !INFER_PT_ask_rectified_pos(snap, vdc, point))
      return 0;
    view = INFER_PT_ask_snap_view(snap);
  } else {
    return 0;
  }
  SEL_free_list(&c->selected_list, true);
  // Without a view the selection stays up for another try; with one, the centre is stored and the
  // selection popped, and the destroy callback then shows it.
  if (view == 0)
    return 0;
  set_centre(view, point);
  s.defined_view = view;
  SEL_pop_current_selection(c);
  return 0;
}

} // namespace

namespace mdyn {

bool cor_selection_running() { return s.selection != nullptr; }

// While the selection runs, its centre objects own the display, so nothing is removed.
void remove_cor_marker() {
  if (cor_selection_running())
    return;
  git::remove_timeout(s.marker_timer);
  git::remove_timeout(s.delay_timer);
  erase_marker();
}

void clear_temp_cor() { s.use_temp = false; }

// The marker is erased only when the timed marker is still pending; a marker drawn without the
// timer stays.
void stop_cor_marker_timer() {
  if (s.marker_timer == nullptr)
    return;
  git::remove_timeout(s.marker_timer);
  erase_marker();
}

} // namespace mdyn

// The temporary centre answers for every view, view 0 included; otherwise view 0 or a view with no
// entry gives false.
bool GIT_MDYN_ask_cor_of_view(std::uint32_t view, double point[3]) {
  if (point == nullptr)
    return false;
  if (s.use_temp) {
    std::copy(s.temp, s.temp + 3, point);
    return true;
  }
  const centre_s *e = view != 0 ? entry_of(view) : nullptr;
  if (e == nullptr)
    return false;
  std::copy(e->point, e->point + 3, point);
  return true;
}

void GIT_MDYN_define_cor(int action, int vseq, const double position[3]) {
  const std::uint32_t view = DISPLAY_ask_tag_of_active_vseq(vseq);
  if (action == GIT_A_cor_timeout) {
    double centre[3];
    // A temporary centre is taken only when the view has none, and a temporary centre already in
    // use counts as one, so a second time-out keeps the first point.
    if (position != nullptr && !GIT_MDYN_ask_cor_of_view(view, centre)) {
      point_under(vseq, position, s.temp);
      s.use_temp = true;
    }
    if (GIT_STATE_ask_mb2_hold_delay() <= SHORT_HOLD_MS) {
      s.delay_view = view;
      git::rearm_timeout(s.delay_timer, delayed_marker_timeout, nullptr, MARKER_DELAY_MS);
    } else if (!mdyn::cor_selection_running()) {
      show_marker(view);
    }
    // The override cursor is set even when no marker is drawn.
    GIT_CSR_set_override_cursor(OVERRIDE_CURSOR_COR);
  } else if (action == GIT_A_mb2_hold_rel) {
    GIT_CSR_set_override_cursor(OVERRIDE_CURSOR_END);
    if (!mdyn::cor_selection_running()) {
      git::remove_timeout(s.delay_timer);
      erase_marker();
    }
    // The temporary centre ends with the release in every case, even while the selection runs.
    s.use_temp = false;
  }
}

namespace {

// The views were laid out anew: their centre objects are drawn again.
void layout_changed(int, void *, void *) { GIT_MDYN_update_cor_objects(); }
// Another part: the centre selection has nothing left to pick in.
void part_changing() {
  if (s.selection != nullptr)
    SEL_pop_current_selection(s.selection);
}

} // namespace

void GIT_MDYN_activate_cor() {
  // A selection already running is popped first, so its destroy callback restores the scope and
  // toggles before they are saved again.
  if (s.selection != nullptr)
    SEL_pop_current_selection(s.selection);
  KVUI_REG_set_help_context(COR_HELP);
  KVUI_selection_s *c =
      SEL_push_current_selection(COR_CONTEXT_KIND, true, true, cor_destroy_cb, nullptr, COR_CUE);
  // A failed push leaves the state untouched apart from the help context, and first_activation
  // stays set.
  if (c == nullptr) {
    KVUI_REG_reset_help_context();
    return;
  }
  s.user_toggles = INFER_PT_ask_tb_toggles();
  // From the second run on, cor_toggles holds what the last run left, saved by cor_destroy_cb.
  if (s.first_activation)
    s.cor_toggles = s.user_toggles | static_cast<std::int32_t>(COR_SNAP_METHOD);
  INFER_PT_set_tb_toggles(s.cor_toggles);
  s.selection = c;
  s.defined_view = 0;
  GIT_debug_string(c, COR_DEBUG_NAME);
  GIT_set_gesture_mask(c, GIT_GCB_SNAP | GIT_GCB_SINGLE_POSITION);
  GIT_register_gesture_cb(c, cor_gesture_cb);
  GIT_set_snap_toolbar(c, true);
  GIT_set_snap_tb_vis_mask(c, COR_SNAP_VISIBILITY, false);
  GIT_add_snap_tb_methods(c, COR_SNAP_METHOD, false);
  GIT_hide_snap_tb_methods(c, HIDDEN_SNAP_METHOD, false);
  GIT_set_cursor_cdec(c, COR_CURSOR_DECORATION);
  // The scope is saved after the push, so cor_destroy_cb restores the scope in force at this
  // point.
  s.saved_scope = SEL_ask_default_scope();
  SEL_set_default_scope(SEARCH_SCOPE);
  rebuild_cor_objects();
  if (s.first_activation) {
    CALLBACK_register(KV_REASON_ask_reason_number(LAYOUT_CHANGED_REASON), layout_changed, nullptr);
    CONTEXT_add_pre_chg_rt_pt_cb(part_changing);
    CONTEXT_add_chg_work_part_cb(part_changing);
  }
  s.first_activation = false;
}

void GIT_MDYN_clear_cor(std::uint32_t view) {
  // View 0 stands for every centre object: clearing it would forget all.
  if (view == 0) {
    ERROR_note("%s\n", NULL_VIEW);
    return;
  }
  delete_cor_object(view);
  if (centre_s *e = entry_of(view))
    *e = centre_s{};
  // The marker time-out is stopped only when the cleared view owns it.
  if (s.timed_view == view)
    mdyn::stop_cor_marker_timer();
}

void GIT_MDYN_display_cor_marker(std::uint32_t view, bool show) {
  if (mdyn::cor_selection_running())
    return;
  // Any marker is erased; with show false, nothing more is done, and no time-out is started either
  // way.
  erase_marker();
  if (show)
    s.marker_label = draw_marker(view);
}

void GIT_MDYN_show_cor_with_timer(std::uint32_t view) {
  if (mdyn::cor_selection_running())
    return;
  // A marker for another view goes at once.
  if (view != s.timed_view) {
    erase_marker();
    s.timed_view = view;
  }
  // A pending time-out is restarted, which also erases its marker, so each call redraws the marker
  // and shows it a full 750 ms.
  mdyn::stop_cor_marker_timer();
  s.marker_timer = EVT_add_timeout(marker_timeout, nullptr, MARKER_SHOWN_MS);
  // A marker drawn earlier without the timer is kept, not drawn twice.
  if (s.marker_label == 0)
    s.marker_label = draw_marker(view);
}

void GIT_MDYN_update_cor_objects() {
  // Objects exist only while the selection runs, so a layout change at other times redraws
  // nothing.
  if (mdyn::cor_selection_running())
    rebuild_cor_objects();
}

bool GIT_MDYN_allow_cor_mode(std::uint32_t view, bool check_busy, const double *point) {
  if (view == 0 || mdyn::no_part())
    return false;
  if (mdyn::is_unexpanded_drawing(view, nullptr) || !mdyn::can_be_rotated(view))
    return false;
  // The busy checks, taken only on request, refuse while quick pick or the colour picker is up or
  // the centre selection already runs.
  if (check_busy && (GIT_is_qp_active() || UICO_is_color_picker_up() || mdyn::cor_selection_running()))
    return false;
  if (point != nullptr) {
    // The point goes in as x and y with depth 0, and the host's default rotation type at that
    // point must be the centre-of-rotation type.
    double at[3] = {point[0], point[1], 0};
    if (KVUI_REG_ask_default_rotate_type(at) != GIT_MDYN_COR_ROTATE_TYPE)
      return false;
  }
  return true;
}
