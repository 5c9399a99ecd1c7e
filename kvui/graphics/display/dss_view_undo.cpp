// The undo filter of the views: before a user's undo every view's
// parameters are saved, and afterwards the views that are still there, of
// the same type and sequence, get them back, so that an undo of the model
// does not move the user's views. Detached views the undo left without a
// view in the pipeline go.
#include <algorithm>
#include <vector>

#include "kvui/base/session_state.h"
#include "kvui/graphics/display/view_removal.h"
#include "modeldoc/display/display_undo.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/frame_rate_display.h"
#include "modeldoc/display/view_params.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/display/view_table.h"
#include "quiln/quiln.h"
#include "rendersvc/dss.h"
#include <kvui/dss_view.h>

namespace {

// Keeps the undo filter's snapshot in the file-level s.saved. save_views fills it before the undo.
// restore_views then writes it back to each view that is still active with the same type and
// sequence, and empties it however the restore ends. Types accepted by left_alone are skipped.
// Only the shaded type gets its display mode, history, fog, solid, perspective and edge settings
// back; every other restored view gets only its matrix, translation, clipping and scale.
// register_undo_filter installs the pair and also the undo of view creation.
constexpr int SHADED_VIEW_TYPE = 7;
// With this flag and a null display root, save_views stores nothing. It is also the flag given at
// registration.
constexpr int SAVE_WITHOUT_ROOT_FLAG = 1;

// One view's snapshot. The shaded fields are filled only for SHADED_VIEW_TYPE, and solid only for
// parametric views; otherwise they keep their defaults.
struct saved_view_s {
  DSS_VIEW_tag_t view = 0;
  int sequence = 0;
  int type = 0;
  int display_mode = 0;
  int display_type = 0;
  int history = 0;
  VIEW_fog_s fog{};
  double solid[VIEW_SOLID_DISPLAY_PARAMS] = {};
  bool perspective = false;
  VIEW_edge_styles_s edges{};
  double matrix[9] = {};
  double translation[3] = {};
  double clipping[4] = {};
  double scale = 1;
  int front_status = 0;
  int back_status = 0;
  double front = 0;
  double back = 0;
};

struct state_s {
  std::vector<saved_view_s> saved;
};
state_s s;
// A session reset empties the list, and the digest records only its length.
const kvui::session_registration reg{"view undo filter", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s.saved.size()); }};

saved_view_s save_view(DSS_VIEW_tag_t view) {
  saved_view_s r;
  r.view = view;
  r.sequence = DSS_VIEW_ask_active_vseq_of_tag(view);
  r.type = VIEW_ask_type(view);
  if (r.type == SHADED_VIEW_TYPE) {
    r.display_mode = DSS_VIEW_ask_display_mode(view);
    r.display_type = DSS_VIEW_ask_display_type(view);
    r.history = DSS_HIST_ask_view_history(view);
    VIEW_ask_fog(view, &r.fog);
  }
  if (VIEW_is_parametric(view))
    VIEW_ask_solid_display_params(view, r.solid);
  r.perspective = DSS_VIEW_ask_perspective(view);
  VIEW_ask_edge_styles(view, &r.edges);
  DSS_VIEW_ask_3x3(view, r.matrix);
  DSS_VIEW_ask_translation(view, r.translation);
  DSS_VIEW_ask_xy_clipping(view, r.clipping);
  r.scale = DSS_VIEW_ask_scale(view);
  r.front_status = DSS_VIEW_ask_front_clip_stat(view);
  r.back_status = DSS_VIEW_ask_back_clip_stat(view);
  r.front = DSS_VIEW_ask_front_clip(view);
  r.back = DSS_VIEW_ask_back_clip(view);
  return r;
}

void save_views(int flag, void *) {
  // Cleared first, so entries left by an undo that never reached restore_views are dropped.
  s.saved.clear();
  if (flag == SAVE_WITHOUT_ROOT_FLAG && DISPLAY_is_root_null())
    return;
  // Views from list 1, the same list change_partitions and the removal code walk.
  for (int view : DSS_VIEW_ask_list_of_views(1))
    s.saved.push_back(save_view(static_cast<DSS_VIEW_tag_t>(view)));
}

// Types whose parameters belong to what they show, not to the user.
bool left_alone(int type) {
  constexpr int LEFT_ALONE_LAST_PLAIN = 6, DRAWING = 10, LEFT_ALONE_OTHER = 12;
  // Types 0 to 6, 10 and 12 are left alone. Type 7 (shaded) is restored, and so is type 8.
  return (type >= 0 && type <= LEFT_ALONE_LAST_PLAIN) || type == DRAWING || type == LEFT_ALONE_OTHER;
}

// All three must hold. A view recreated under a new sequence or changed to another type is not
// restored.
bool still_there(const saved_view_s &r) {
  return DSS_VIEW_is_active(static_cast<int>(r.view)) && VIEW_ask_type(r.view) == r.type &&
         DSS_VIEW_ask_active_vseq_of_tag(r.view) == r.sequence;
}

void restore_view(const saved_view_s &r) {
  const MODEL_tag_t part = PART_ask_root_part();
  // The root part is marked only if no such modification is already in progress, so an outer mark
  // is not cleared early.
  const bool marked_here = !PART_ask_transient_retainable_mod_in_progress(part);
  if (marked_here)
    PART_set_transient_retainable_mod_in_progress(part, 1);
  // The guard clears the mark on every exit, including the early return for left-alone types,
  // which still mark and unmark.
  struct unmark_s {
    MODEL_tag_t part;
    bool marked_here;
    ~unmark_s() {
      if (marked_here)
        PART_set_transient_retainable_mod_in_progress(part, 0);
    }
  } unmark{part, marked_here};
  if (left_alone(r.type))
    return;
  if (r.type == SHADED_VIEW_TYPE) {
    DSS_VIEW_set_display_mode(r.view, r.display_mode);
    DSS_VIEW_set_display_type(r.view, r.display_type);
    DSS_HIST_set_view_history(r.view, r.history);
    VIEW_set_fog(r.view, &r.fog);
    VIEW_set_solid_display_params(r.view, r.solid);
    DSS_VIEW_set_perspective(r.view, r.perspective);
    VIEW_set_edge_styles(r.view, &r.edges);
  }
  DSS_VIEW_set_3x3(r.view, r.matrix);
  // The rotation flag is set right after the matrix, before translation and clipping.
  DISPLAY_set_view_rotation_flag(r.view, 1);
  DSS_VIEW_set_translation(r.view, r.translation);
  DSS_VIEW_set_xy_clipping(r.view, r.clipping);
  DSS_VIEW_set_scale(r.view, r.scale);
  DSS_VIEW_set_front_clip_stat(r.view, r.front_status);
  DSS_VIEW_set_back_clip_stat(r.view, r.back_status);
  DSS_VIEW_set_front_clip(r.view, r.front);
  DSS_VIEW_set_back_clip(r.view, r.back);
}

void remove_orphaned_detached_views() {
  for (int view : DSS_VIEW_ask_list_of_views(2)) {
    const auto tag = static_cast<DSS_VIEW_tag_t>(view);
    // A detached view whose sequence CGP no longer validates is removed.
    if (!CGP_validate_view_index(DISPLAY_ask_vseq_of_detached(tag)))
      DISPLAY_remove_detached_view(tag);
  }
}

void restore_views(const DSS_UNDO_post_undo_status_s *status, void *) {
  // A null status is treated as all zeros, so views are restored and orphans checked.
  const DSS_UNDO_post_undo_status_s none{};
  if (status == nullptr)
    status = &none;
  {
    // The saved views are forgotten and invalidation put back however the
    // restore ends.
    struct restoring_s {
      // Invalidation stays suppressed during the restores. The destructor empties s.saved and puts
      // back the previous setting, even if a restore raises.
      int before = DSS_suppress_xform_invalidation(1);
      ~restoring_s() {
        s.saved.clear();
        DSS_suppress_xform_invalidation(before);
      }
    } restoring;
    // Nothing is restored when the undo reports views not kept or the root is null, but the list
    // is still cleared.
    if (status->views_not_kept == 0 && !DISPLAY_is_root_null())
      for (const saved_view_s &r : s.saved)
        if (still_there(r))
          restore_view(r);
  }
  // Orphaned detached views are removed outside batch, unless the undo lost the root and it is now
  // null.
  if (!QUILN_in_batch() && !(status->root_lost != 0 && DISPLAY_is_root_null()))
    remove_orphaned_detached_views();
}

} // namespace

void dss_view::register_undo_filter() {
  DSS_UNDO_register_filter_func(save_views, restore_views, SAVE_WITHOUT_ROOT_FLAG, nullptr);
  DSS_UNDO_register_create_undo(DSS_VIEW_undo_create);
}
