// The one road of a user gesture to the selection engine: the context takes
// the gesture, it becomes the selection gesture `g` the client will see,
// the selection work runs for it and the result is reported. Working
// indicator, transient status and abort lock are held by scope guards so
// that an error from a callback leaves none of them behind.
#include <algorithm>
#include <cstdio>
#include <utility>

#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/git_dynamics.h>
#include <kvui/git_context.h>
#include <kvui/infer_pt.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_intent.h>
#include <kvui/sel_msg.h>
#include <kvui/sel_ui.h>

#include "basesvc/errors/error.h"
#include "basesvc/session/callback.h"
#include "kvui/base/guards.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "kvui/graphics/gestures/git_selection_internal.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/model.h"
#include "rendersvc/stub.h"

namespace {

constexpr std::uint32_t OPTION_POSITION_SELECT = 0x8000000;
constexpr std::uint32_t DRAG_PATH_OPTIONS = 0x100;
constexpr std::uint32_t OPTION_DISPLAYED_ONLY = 0x800000;
constexpr int OBJECT_SELECTION_DISPLAYED = 2;
constexpr int STATUS_NO_OBJECT_OF_NAME = 3;
constexpr const char *NO_HIGHER_PARENTS =
    "No higher level parents of the last selected object were available.";
constexpr const char *BAD_MAGIC = "GIT__VALIDATE_CTX( ctx=%p ) failed: Bad Magic Number!!!!!";
constexpr const char *MAIN_TOKEN = "GIT_main";

bool has(const KVUI_selection_s *c, std::uint32_t bits) { return (c->type & bits) != 0; }
bool allowed(int cls, std::uint32_t gmods) {
  return cls == 0 || cls == GIT_ask_neutral_gmod() || (gmods & static_cast<std::uint32_t>(cls)) != 0;
}

bool transient(int user_gesture, int action) {
  if (user_gesture == GIT_U_PRE_POS || user_gesture == GIT_U_DRAG_PATH)
    return true;
  return user_gesture >= GIT_U_PRE_SEL_ND && user_gesture <= GIT_U_PRE_SEL_ED &&
         action != GIT_A_confirm_pt && action != GIT_A_confirm_pt_pb;
}

bool locked_gesture(int user_gesture) {
  return user_gesture == GIT_U_NONE || user_gesture == GIT_U_PSC_SEL ||
         user_gesture == GIT_U_PSC_DESEL || user_gesture == GIT_U_POPUP ||
         user_gesture == GIT_U_INHERIT;
}

// Selection gestures that are reported as positions or drags, without
// selection work.
bool position_or_drag(int g) {
  switch (g) {
  case KVUI_POSITION_RECTANGLE:
  case KVUI_PRE_POSITION:
  case KVUI_BEGIN_DRAG:
  case KVUI_DRAG_POSITION:
  case KVUI_END_DRAG:
  case KVUI_POSITION_NULL:
  case KVUI_INPUT3D: return true;
  default: return false;
  }
}

// The selection gesture of a user gesture (KVUI_UNSPECIFIED: nothing to do).
int dispatch(KVUI_selection_s *c, int user_gesture) {
  const int cls = c->gesture_modifier;
  switch (user_gesture) {
  case GIT_U_NONE: return c->action == GIT_A_term_drag ? KVUI_POSITION_NULL : KVUI_UNSPECIFIED;
  case GIT_U_SEL_SNGL:
    if ((has(c, GIT_GCB_SELECT_BITS) && allowed(cls, c->sel_gmods)) ||
        (has(c, GIT_GCB_SNAP) && allowed(cls, c->pos_gmods)))
      return KVUI_SELECT_SINGLE;
    if ((has(c, GIT_GCB_SINGLE_POSITION) ||
         (has(c, GIT_GCB_SELECT_BITS) && (c->sel_options & OPTION_POSITION_SELECT) != 0)) &&
        allowed(cls, c->pos_gmods))
      return KVUI_POSITION_SINGLE;
    return KVUI_UNSPECIFIED;
  case GIT_U_DRAG_RLS:
    if (git::dm_drag())
      return KVUI_END_DRAG;
    if (has(c, GIT_GCB_RECTANGLE_SELECTION | GIT_GCB_CLASS_LIKE_SELECTION) &&
        (allowed(cls, c->sel_gmods) || cls == GIT_ask_deselect_gmod()))
      return KVUI_SELECT_RECTANGLE;
    if (has(c, GIT_GCB_RECTANGLE_POSITION) && allowed(cls, c->pos_gmods))
      return KVUI_POSITION_RECTANGLE;
    return KVUI_UNSPECIFIED;
  case GIT_U_DESEL_SNGL:
    return has(c, GIT_GCB_DESELECT_BITS) ? KVUI_DESELECT_SINGLE : KVUI_UNSPECIFIED;
  case GIT_U_DESEL_RECT:
    return has(c, GIT_GCB_CLASS_LIKE_SELECTION) ? KVUI_DESELECT_RECTANGLE : KVUI_UNSPECIFIED;
  case GIT_U_RESEL_LAST:
  case GIT_U_UP_ONE_LEVEL:
    return has(c, GIT_GCB_RESELECT_BITS) ? KVUI_RESELECT_SINGLE : KVUI_UNSPECIFIED;
  case GIT_U_CHAIN:
    return has(c, GIT_GCB_CLASS_LIKE_SELECTION | GIT_GCB_CHAIN_SELECTION) ? KVUI_SELECT_CHAIN
                                                                          : KVUI_UNSPECIFIED;
  case GIT_U_COMPLETE_CHN:
  case GIT_U_INHERIT: return c->g;
  case GIT_U_DBCLICK:
    return (has(c, GIT_GCB_DBCLICK) && c->dbclick_cand_set) || c->dbclick_pending ||
                   c == SEL_ask_persistent_context()
               ? KVUI_DBCLICK
               : KVUI_UNSPECIFIED;
  case GIT_U_DBCLICK_CANCELED:
    return has(c, GIT_GCB_DBCLICK) ? KVUI_DBCLICK_CANCELED : KVUI_UNSPECIFIED;
  case GIT_U_PRE_POS:
    if (c->action == GIT_A_motion)
      return KVUI_PRE_POSITION;
    if (c->action == GIT_A_begin_drag) {
      git::set_drag_path_view(c);
      c->drag_obj.eid = NULL_TAG;
      git::set_dm_drag(has(c, GIT_GCB_DETACHED_DRAG | GIT_GCB_DRAG_PATH));
      if (has(c, GIT_GCB_DRAG_PATH))
        git::start_drag_path(c);
      return KVUI_BEGIN_DRAG;
    }
    return KVUI_DRAG_POSITION;
  case GIT_U_PRE_SEL_BD:
    git::set_drag_path_view(c);
    c->drag_obj.eid = NULL_TAG;
    git::set_dm_drag(true);
    if (has(c, GIT_GCB_DRAG_PATH))
      git::start_drag_path(c);
    return KVUI_PRE_SELECT;
  case GIT_U_PRE_SEL_ND:
  case GIT_U_PRE_SEL_DD:
  case GIT_U_PRE_SEL_ED: return KVUI_PRE_SELECT;
  case GIT_U_PRE_DESEL:
    KVUI_replace_cached_status_message();
    return has(c, GIT_GCB_DESELECT_BITS) ? KVUI_PRE_DESEL : KVUI_UNSPECIFIED;
  case GIT_U_PRE_SEL_RL:
    KVUI_replace_cached_status_message();
    return has(c, GIT_GCB_RESELECT_BITS) ? KVUI_PRE_SELECT : KVUI_UNSPECIFIED;
  case GIT_U_PRE_SEL_CH:
    KVUI_replace_cached_status_message();
    return has(c, GIT_GCB_CLASS_LIKE_SELECTION | GIT_GCB_CHAIN_SELECTION) ? KVUI_PRE_SELECT
                                                                          : KVUI_UNSPECIFIED;
  case GIT_U_DRAG_PATH: return KVUI_DRAG_POSITION;
  case GIT_U_PSC_SEL:
    return has(c, GIT_GCB_SELECT_BITS) ? KVUI_ANT_SELECT_MSG : KVUI_UNSPECIFIED;
  case GIT_U_PSC_DESEL:
    return has(c, GIT_GCB_DESELECT_BITS) ? KVUI_ANT_DESEL_MSG : KVUI_UNSPECIFIED;
  case GIT_U_INPUT3D: return KVUI_INPUT3D;
  case GIT_U_NAME_SEL: return KVUI_NAME_SELECTION;
  case GIT_U_SEL_ALL: return KVUI_SELECT_RECTANGLE;
  case GIT_U_DESEL_ALL:
    return has(c, GIT_GCB_ALL_DESELECTION) ? KVUI_DESELECT_ALL : KVUI_DESELECT_RECTANGLE;
  case GIT_U_DESEL_LAST: return KVUI_DESELECT_SINGLE;
  default: return KVUI_UNSPECIFIED;
  }
}

// Deselects one object of the selected list.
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

// The work of a programmatic gesture on the module's programmatic object,
// or on its whole list: a list put back is one gesture, one report.
bool programmatic_work(KVUI_selection_s *c) {
  const SEL_selected_object_s *object = GIT__ask_programmatic_object();
  // Taken at once: a gesture a client runs meanwhile selects its own object.
  SEL_list_s *list = std::exchange(git::module().programmatic_list, nullptr);
  if (list != nullptr && c->user_gesture == GIT_U_SEL_SNGL) {
    SEL_selected_object_s *cursor = nullptr;
    int count = 0;
    for (bool more = SEL_find_head_of_list(list, &cursor); more; more = SEL_find_next_in_list(list, &cursor)) {
      GIT_process_selected_object(c, cursor);
      SEL_process_add_to_list(c, &c->candidate, true);
      ++count;
    }
    if (count > 1)
      c->g = KVUI_SELECT_RECTANGLE;
  } else if (c->user_gesture == GIT_U_SEL_SNGL) {
    GIT_process_selected_object(c, object);
    SEL_process_add_to_list(c, &c->candidate, true);
  } else {
    deselect(c, object->eid);
  }
  return true;
}

// Name selection: the objects of the stored name go to the selected list,
// a single one through selection intent first.
bool name_work(KVUI_selection_s *c) {
  const git::module_s &m = git::module();
  SEL_list_s found;
  SEL_initialize_selection_list(&found);
  bool keep_highlight = false;
  kvui::on_exit free_found([&] { SEL_free_list(&found, !keep_highlight); });
  const char *name = m.name_to_select != nullptr ? m.name_to_select : "";
  const int count = SEL_process_name_selection_to_list(c, name, m.name_find_all, &found);
  if (count <= 0) {
    if (*name != '\0')
      SEL_output_status_message(STATUS_NO_OBJECT_OF_NAME);
    return false;
  }
  SEL_selected_object_s *last = nullptr;
  SEL_find_tail_of_list(&found, &last);
  for (int i = 0; i < 3; ++i)
    c->point[i] = c->point2[i] = last->point[i];
  c->objView = last->view;
  c->prev_g = KVUI_NAME_SELECTION;
  int intent = UI_SC_DONT_CARE;
  if (count == 1)
    intent = UI_SC_process_selection(c, last);
  if (intent == UI_SC_DONT_REPORT)
    return false;
  keep_highlight = true;
  if (intent == UI_SC_DONT_CARE) {
    SEL_selected_object_s *object = nullptr;
    while (SEL_find_next_in_list(&found, &object)) {
      SEL_selected_object_s *listed = nullptr;
      if (!SEL_find_in_list(&c->selected_list, object->eid, &listed))
        SEL_add_to_list(&c->selected_list, object);
    }
  }
  if (has(c, GIT_GCB_NAME_SELECTION))
    c->g = KVUI_NAME_SELECTION;
  else if (count == 1 && has(c, GIT_GCB_SINGLE_SELECTION))
    c->g = KVUI_SELECT_SINGLE;
  else
    c->g = KVUI_SELECT_RECTANGLE;
  return true;
}

// Select all: everything selectable in the stored view (the work view when
// none was stored); reported when anything was selected.
bool select_all_work(KVUI_selection_s *c) {
  GIT_set_cursor_tip(c, 0);
  git::delete_overlay();
  const int stored = git::module().select_all_view;
  const int view = stored > 0 ? stored : DSS_VIEW_ask_work_vseq();
  return SEL_process_all_selection(c, view) > 0;
}

// Up one level: the last selected object gives way to its parent, which
// becomes the current candidate.
bool up_one_level_work(KVUI_selection_s *c) {
  SEL_selected_object_s *last = nullptr;
  SEL_selected_object_s parent{};
  if (SEL_find_tail_of_list(&c->selected_list, &last)) {
    const SEL_selected_object_s object = *last;
    SEL_up_one_level(c, &object, &parent);
  }
  if (parent.eid == NULL_TAG) {
    if (STUB_mtStatusArea_fn_t show = STUB_ask_mtStatusArea_fp())
      show(NO_HIGHER_PARENTS);
    return false;
  }
  c->candidate = parent;
  c->candidate.tool_data = nullptr;
  return true;
}

// A client's selection: selection intent may take back the object the
// client put on the list.
bool client_selection_intent(KVUI_selection_s *c) {
  SEL_selected_object_s *last = nullptr;
  if (!SEL_find_tail_of_list(&c->selected_list, &last))
    return true;
  if (UI_SC_process_selection(c, last) == UI_SC_DONT_REPORT) {
    SEL_selected_object_s taken = *last;
    taken.tool_data = nullptr;
    SEL_remove_object_from_list(&c->selected_list, last);
    SEL_unhighlight_single(&taken);
  }
  return true;
}

// Offers the preselected object to the drag filter; acceptance stores the
// filter's cursor hint.
bool drag_filter_accepts(KVUI_selection_s *c) {
  GIT_presel_csr_hint_t hint = 0;
  if (c->drag_filter_cb == nullptr || !c->drag_filter_cb(&c->presel, c, c->drag_filter_data, &hint))
    return false;
  c->presel_csr_hint = hint;
  return true;
}

// A handle the context drags: one the pick already offered to the drag
// filter, or one the filter accepts now.
bool draggable_handle(KVUI_selection_s *c) {
  if (!DISP_OBJ_is_handle(c->presel.eid))
    return false;
  if (c->hdl_checked)
    return true;
  return has(c, GIT_GCB_HANDLE_DRAG) && drag_filter_accepts(c);
}

// A drag that begins on an object: a handle is dragged as the pick found
// it; for any other object the drag filter decides; refused, the drag
// becomes a rectangle, a rectangle position or nothing.
bool begin_object_drag(KVUI_selection_s *c) {
  const int cls = c->gesture_modifier;
  const bool found = git::preselect(c);
  if (found && c->hdl_checked && !DISP_OBJ_is_handle(c->presel.eid)) {
    GIT_STATE_set_bogus_drag(true);
    c->drag_obj.eid = NULL_TAG;
    c->presel.eid = NULL_TAG;
    return false;
  }
  if (found && (draggable_handle(c) || (has(c, GIT_GCB_OBJECT_DRAG) && drag_filter_accepts(c)))) {
    c->drag_obj = c->presel;
    c->g = KVUI_BEGIN_DRAG;
    return true;
  }
  git::set_dm_drag(false);
  c->drag_obj.eid = NULL_TAG;
  c->presel.eid = NULL_TAG;
  SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_IMMEDIATE);
  if (has(c, GIT_GCB_RECTANGLE_SELECTION | GIT_GCB_CLASS_LIKE_SELECTION) &&
      allowed(cls, c->sel_gmods))
    return false;
  if (has(c, GIT_GCB_RECTANGLE_POSITION) && allowed(cls, c->pos_gmods) &&
      has(c, GIT_GCB_PRE_POSITION_NOTIFY)) {
    c->g = KVUI_BEGIN_DRAG;
    return true;
  }
  GIT_STATE_set_bogus_drag(true);
  return false;
}

// A snap point (not on a handle) is what a preselection shows.
bool snapped(const KVUI_selection_s *c) {
  return c->snap_data_ptr != nullptr && !DISP_OBJ_is_handle(c->presel.eid);
}

// Resting over an object that may start a drag: the drag filter decides,
// and its hint shapes the cursor; a refused object that only drags is no
// preselection at all. True when the filter accepted.
bool hover_drag_accepted(KVUI_selection_s *c, int cls) {
  const bool handle = DISP_OBJ_is_handle(c->presel.eid);
  if (!allowed(cls, c->drag_gmods) || (c->snap_data_ptr != nullptr && !handle))
    return false;
  const bool offered =
      (has(c, GIT_GCB_HANDLE_DRAG) && handle) ||
      (!c->hdl_checked && ((has(c, GIT_GCB_OBJECT_DRAG) && c->presel.eid != NULL_TAG &&
                            c->drag_filter_cb != nullptr) ||
                           has(c, GIT_GCB_DETACHED_DRAG)));
  if (!offered)
    return false;
  if (drag_filter_accepts(c))
    return true;
  if (c->presel.eid != NULL_TAG && SEL_is_drag_only_object(&c->presel)) {
    c->presel.eid = NULL_TAG;
    SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_IMMEDIATE);
  }
  return false;
}

// What a preselection under the resting cursor reports after the
// candidate work; false when nothing is.
bool preselection_outcome(KVUI_selection_s *c, int cls) {
  switch (c->user_gesture) {
  case GIT_U_PRE_SEL_ND: {
    const bool accepted = hover_drag_accepted(c, cls);
    if (has(c, GIT_GCB_SNAP) && snapped(c)) {
      c->g = KVUI_SNAP_PRE_POSITION;
      c->view = INFER_PT_ask_snap_vseq(c->snap_data_ptr);
      return true;
    }
    if (c->presel.eid == NULL_TAG) {
      c->g = KVUI_PRE_POSITION;
      return true;
    }
    if (!accepted && !allowed(cls, c->sel_gmods)) {
      SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_IMMEDIATE);
      c->presel.eid = NULL_TAG;
      return false;
    }
    c->g = KVUI_PRE_SELECT;
    return true;
  }
  case GIT_U_PRE_DESEL:
    if (c->presel.eid != NULL_TAG) {
      c->g = KVUI_PRE_DESEL;
      return true;
    }
    if (!allowed(cls, c->pos_gmods))
      return false;
    c->g = KVUI_PRE_POSITION;
    return true;
  default:
    c->g = c->presel.eid != NULL_TAG ? KVUI_PRE_SELECT : KVUI_PRE_POSITION;
    return true;
  }
}

// A drag passing over an object, or dropped on one: the object under the
// pointer is preselected and the client hears of the drag over it (or of
// the snap point found there, with drag snapping).
bool drag_over_object(KVUI_selection_s *c) {
  {
    // Any object may be dragged over, selected or not, but not a handle.
    const kvui::restore_on_exit<std::uint32_t> options(c->options_mask,
                                                       c->options_mask | SEL_OPT_HILITED_OK);
    const kvui::restore_on_exit<std::uint32_t> sel_options(
        c->sel_options, c->sel_options & ~(1u << SEL_FLAG_HANDLES));
    if (!git::do_gw_sel(c))
      return false;
  }
  const bool snap = has(c, GIT_GCB_DRAG_SNAP) && c->snap_data_ptr != nullptr;
  if (snap)
    c->view = INFER_PT_ask_snap_vseq(c->snap_data_ptr);
  if (c->user_gesture == GIT_U_PRE_SEL_ED) {
    c->g = snap ? KVUI_SNAP_END_DRAG : KVUI_END_DRAG;
    return true;
  }
  if (snap) {
    c->g = KVUI_SNAP_DRAG_POSITION;
    return true;
  }
  switch (c->g) {
  case KVUI_PRE_POSITION:
    if (c->presel.eid == NULL_TAG)
      c->g = KVUI_DRAG_POSITION;
    break;
  case KVUI_PRE_RESEL: c->g = KVUI_DRAG_PRE_RESEL; break;
  case KVUI_PRE_SELECT: c->g = KVUI_DRAG_PRESEL; break;
  case KVUI_PRE_UNSEL: c->g = KVUI_DRAG_PRE_UNSEL; break;
  default: break;
  }
  GIT_set_cursor_tip(c, 0);
  git::delete_overlay();
  return true;
}

// What a single click reports after the candidate work: a snap point as a
// snapped position; on a context that takes positions, a click that found
// nothing to select (or only a double-click object) as a plain position.
bool single_click_outcome(KVUI_selection_s *c, int cls, bool worked) {
  SEL_selected_object_s *first = git::candidate_at(c, 0);
  if (has(c, GIT_GCB_SNAP) && c->snap_data_ptr != nullptr &&
      (c->g != KVUI_SELECT_SINGLE || first == nullptr || !DISP_OBJ_is_handle(first->eid))) {
    c->g = KVUI_SNAP_POSITION;
    c->view = INFER_PT_ask_snap_vseq(c->snap_data_ptr);
    return true;
  }
  // Without select bits the candidate search does not run: nothing found
  // there is no failure for a context that takes positions.
  const bool searched = has(c, GIT_GCB_SELECT_BITS) && allowed(cls, c->sel_gmods);
  if (!worked && searched)
    return false;
  const bool takes_position =
      (has(c, GIT_GCB_SINGLE_POSITION) || (c->sel_options & OPTION_POSITION_SELECT) != 0) &&
      allowed(cls, c->pos_gmods);
  if (first != nullptr && SEL_is_dbclick_only_object(first))
    GIT_set_dbclick_candidate(c, first->eid);
  else if (first != nullptr)
    return worked;
  if (!takes_position)
    return worked;
  SEL_free_candidate_list(c);
  c->g = KVUI_POSITION_SINGLE;
  return true;
}

// The selection work of a gesture; false when nothing is to be reported.
bool selection_work(KVUI_selection_s *c) {
  if (c->action == GIT_A_prog &&
      (c->user_gesture == GIT_U_SEL_SNGL || c->user_gesture == GIT_U_DESEL_SNGL))
    return programmatic_work(c);
  const int cls = c->gesture_modifier;
  if (c->action == GIT_A_confirm_pt || c->action == GIT_A_confirm_pt_pb)
    return git::confirm_point(c);
  switch (c->user_gesture) {
  case GIT_U_SEL_SNGL:
    if (c->g == KVUI_POSITION_SINGLE)
      return allowed(cls, c->pos_gmods);
    return single_click_outcome(c, cls, git::do_gw_sel(c));
  case GIT_U_DESEL_SNGL:
  case GIT_U_DESEL_RECT:
  case GIT_U_CHAIN:
  case GIT_U_CHAIN_WC:
  case GIT_U_PSC_DESEL: return git::do_gw_sel(c);
  case GIT_U_PSC_SEL: return git::do_gw_sel(c) && client_selection_intent(c);
  case GIT_U_NAME_SEL: return name_work(c);
  case GIT_U_SEL_ALL: return select_all_work(c);
  case GIT_U_UP_ONE_LEVEL: return up_one_level_work(c);
  case GIT_U_DRAG_RLS: return c->g != KVUI_SELECT_RECTANGLE || git::do_gw_sel(c);
  case GIT_U_PRE_SEL_BD: return begin_object_drag(c);
  case GIT_U_DESEL_ALL: SEL_process_deselect_all(c); return true;
  case GIT_U_DESEL_LAST: {
    SEL_selected_object_s *tail = nullptr;
    if (SEL_find_tail_of_list(&c->selected_list, &tail))
      deselect(c, tail->eid);
    return true;
  }
  case GIT_U_PRE_SEL_ND:
  case GIT_U_PRE_SEL_RL:
  case GIT_U_PRE_SEL_CH:
  case GIT_U_PRE_DESEL: return git::do_gw_sel(c) && preselection_outcome(c, cls);
  case GIT_U_PRE_SEL_DD:
  case GIT_U_PRE_SEL_ED: return drag_over_object(c);
  default: return true;
  }
}

// The objects a stretch of drag path crosses, from the previous sample to
// this one, for the client to read while the drag position is reported.
void find_drag_path_objects(KVUI_selection_s *c) {
  if ((c->sel_options & GIT_OPT_NO_DRAG_PATH_SELECTION) != 0)
    return;
  KVUI_selection_s path{};
  GIT_init_context(&path, c->appl_data);
  kvui::on_exit free_path([&] { SEL__free_context_lists(&path); });
  if (c->drag_path_ctx_cb != nullptr) {
    c->drag_path_ctx_cb(c, &path);
  } else {
    SEL_enable_all_wires(&path.filter, false);
    SEL_set_options_mask(&path, path.options_mask | DRAG_PATH_OPTIONS |
                                    (c->options_mask & OPTION_DISPLAYED_ONLY));
    SEL_set_object_selection(&path, OBJECT_SELECTION_DISPLAYED);
  }
  path.device = c->device;
  const int view = git::module().drag_path_view != 0 ? git::module().drag_path_view : c->view;
  GIT_free_drag_path_data(c);
  c->drag_path_data_ptr = GIT_SEL__drag_snap_sel(&path, view, c->drag_path_point, c->point2, nullptr);
}

// The main menubar's command a double click on the work coordinate system runs.
constexpr int WCS_DOUBLE_CLICK_BUTTON = 8194;

void forget_dbclick_candidate(KVUI_selection_s *c) {
  c->dbclick_cand_set = false;
  c->dbclick_tag = NULL_TAG;
}

// A double click on the persistent context runs the default action of the
// selected object under it, with that object alone selected; an object
// without one is deselected.
void persistent_double_click(KVUI_selection_s *c) {
  const tag_t tag = c->dbclick_tag;
  SEL_selected_object_s *listed = nullptr;
  if (tag == NULL_TAG || !SEL_find_in_list(&c->selected_list, tag, &listed)) {
    forget_dbclick_candidate(c);
    return;
  }
  int button = 0;
  if (!GS_ask_default_action(tag, &button)) {
    deselect(c, tag);
    forget_dbclick_candidate(c);
    return;
  }
  if (SEL_ask_num_objects_in_list(&c->selected_list) > 1) {
    SEL_selected_object_s object = *listed;
    object.tool_data = nullptr;
    // The programmatic gestures leave the double click's points and codes.
    double point[3], point2[3];
    std::copy(c->point, c->point + 3, point);
    std::copy(c->point2, c->point2 + 3, point2);
    const auto action = c->action;
    const auto user_gesture = c->user_gesture;
    const auto modifiers = c->modifiers;
    const auto g = c->g;
    GIT_deselect_all(c);
    GIT_select_single(c, c->view, &object);
    std::copy(point, point + 3, c->point);
    std::copy(point2, point2 + 3, c->point2);
    c->action = action;
    c->user_gesture = user_gesture;
    c->modifiers = modifiers;
    c->g = g;
  }
  c->prev_g = -1;
  forget_dbclick_candidate(c);
  MB_activate_button(MB_ask_main_menubar(), button);
}

// The selection work of the gesture and its report; nonzero when the
// gesture callback asked to finish.
int report_selection(KVUI_selection_s *c);

// What the client's selection-done callbacks hear of: the selection and
// deselection gestures, not positions, drags or preselection.
bool selection_done_gesture(int g) {
  return (g >= 1 && g <= 3) || (g >= 5 && g <= 7) || (g >= 9 && g <= 11) || g == 27 || g == 28;
}

// A gesture that reported nothing still tells the context's selection-done
// callbacks, while the window still has this context.
void selection_done(KVUI_selection_s *c, int window) {
  if (SEL_ask_git_context(window) == c && selection_done_gesture(c->g))
    CALLBACK_call_list(GIT_ask_sel_gesture_cb_reason(), c);
}

int process_gesture(KVUI_selection_s *c) {
  if (c->user_gesture == GIT_U_DBCLICK) {
    if (c->dbclick_pending) {
      MB_activate_button(MB_ask_main_menubar(), WCS_DOUBLE_CLICK_BUTTON);
      return 0;
    }
    if (c == SEL_ask_persistent_context()) {
      persistent_double_click(c);
      return 0;
    }
  }
  if (c->user_gesture == GIT_U_DBCLICK_CANCELED)
    c->g = KVUI_DBCLICK_CANCELED;
  c->presel_csr_hint = 1;
  const int previous = SEL_ask_num_objects_in_list(&c->selected_list);
  if (!position_or_drag(c->g) && c->user_gesture != GIT_U_INHERIT && c->g != KVUI_DBCLICK &&
      c->g != KVUI_DBCLICK_CANCELED) {
    if (!selection_work(c))
      return 0;
    if (SEL_ask_num_objects_in_list(&c->selected_list) != previous)
      SEL_output_status_info(c, previous);
  }
  if (c->user_gesture == GIT_U_DRAG_PATH && c->g == KVUI_DRAG_POSITION)
    find_drag_path_objects(c);
  return report_selection(c);
}

// The gesture's view, then its report; the report's answer.
int report_selection(KVUI_selection_s *c) {
  if (c->g == KVUI_PRE_POSITION && c->presel.eid != NULL_TAG)
    c->g = KVUI_PRE_RESEL;
  switch (c->g) {
  case KVUI_POSITION_SINGLE:
  case KVUI_POSITION_RECTANGLE:
  case KVUI_PRE_POSITION:
  case KVUI_BEGIN_DRAG:
  case KVUI_DRAG_POSITION:
  case KVUI_END_DRAG: c->view = git::view_at(c->device, c->point); break;
  default: c->view = DSS_VIEW_ask_work_view(); break;
  }
  c->objView = c->view;
  const int answer = git::process_selection(c);
  if (answer != 0)
    GIT_STATE_end_drag_zone();
  return answer;
}

void take_points(KVUI_selection_s *c, const double *p1, const double *p2) {
  for (int i = 0; i < 2; ++i) {
    c->point[i] = p1[i];
    if (p2 != nullptr)
      c->point2[i] = p2[i];
  }
  c->point[2] = c->point2[2] = 0;
}

// A middle-button gesture that defines the centre of rotation.
bool defines_cor(int action, int user_gesture) {
  return user_gesture == GIT_U_COR &&
         (action == GIT_A_single_pt || action == GIT_A_mb2_hold_rel ||
          action == GIT_A_cor_timeout || action == GIT_A_mb1x_cor);
}

// A context given by the caller is taken as it is; the window's context
// only when it selects at all and view dynamics does not hold the mouse.
KVUI_selection_s *usable_context(KVUI_selection_s *c, int window) {
  const bool asked = c == nullptr;
  if (asked)
    c = SEL_ask_git_context(window);
  if (c == nullptr)
    return nullptr;
  if (c->magic != SEL_CONTEXT_MAGIC) {
    char message[128];
    std::snprintf(message, sizeof message, BAD_MAGIC, static_cast<void *>(c));
    ERROR_internal(message);
    return nullptr;
  }
  if (asked && (c->type == 0 || (GIT_MDYN_ask_dragging() && SEL_ask_immediate_selection() == 0)))
    return nullptr;
  return c;
}

} // namespace

bool GIT_process_user_gesture(KVUI_selection_s *context, int window, int view, int action,
                              int button_code, int user_gesture, const double point1[3],
                              const double point2[3]) {
  if (point1 == nullptr)
    return true;
  if (window == -1)
    window = git::cursor_window();
  if (view == 0)
    view = action == GIT_A_term_drag || action == GIT_A_input3d || action == GIT_A_prog
               ? DSS_VIEW_ask_work_view()
               : git::view_at(window, point1);
  if (action == GIT_A_wheel) {
    // A wheel gesture played back from a macro: its line holds the ticks
    // in the place of the button code.
    git::wheel_gesture(window, view, button_code, user_gesture, point1);
    return true;
  }
  if ((button_code & GIT_CODE_FIELD) == GIT_MB2) {
    if (defines_cor(action, user_gesture))
      git::record_window_gesture(view, action, button_code, user_gesture, point1);
    else if (action == GIT_A_term_drag && GIT_MDYN_ask_dragging())
      git::record_window_gesture(view, action, button_code, user_gesture, nullptr);
    bool taken = true;
    if (git::process_mb2_gesture(window, view, action, button_code, user_gesture, point1, &taken))
      return taken;
  }
  if (action == GIT_A_popup_pb) {
    // A recorded pop-up plays back on the context at the selection trunk,
    // its choice read from the macro, not asked of the user.
    context = SEL_ask_context_at_current_trunk(false);
    git::forget_popup_client();
  }
  KVUI_selection_s *c = usable_context(context, window);
  if (c == nullptr)
    return false;
  if ((button_code & GIT_CODE_FIELD) == GIT_MB2)
    if (const GIT__ACTION *record = git::mb2_action_record())
      c->action_info = *record;
  c->action = action;
  c->user_gesture = user_gesture;
  c->modifiers = button_code;
  c->gesture_modifier = GIT_ask_code_gmod_class(button_code);
  c->device = window;
  c->vsn = view;
  c->view = view;
  c->event_recorded = false;
  git::clear_snap_data(c);
  if (user_gesture != GIT_U_INHERIT)
    c->g = KVUI_UNSPECIFIED;
  if (user_gesture != GIT_U_DBCLICK) {
    c->dbclick_pending = false;
    c->dbclick_cand_set = false;
    c->dbclick_tag = NULL_TAG;
  }
  c->request_canceled_dbclick = false;
  const bool two_points = action == GIT_A_two_pt || action == GIT_A_input3d ||
                          action == GIT_A_begin_drag || action == GIT_A_drag ||
                          action == GIT_A_drag_pb || action == GIT_A_prog;
  if (user_gesture == GIT_U_DRAG_PATH && (action == GIT_A_drag || action == GIT_A_drag_pb)) {
    // A drag-path sample: the stretch runs from the previous sample to this
    // one, and the pick position stays where the drag put it.
    c->drag_path_point[0] = point1[0];
    c->drag_path_point[1] = point1[1];
    c->drag_path_point[2] = 0;
    if (point2 != nullptr) {
      c->point2[0] = point2[0];
      c->point2[1] = point2[1];
    }
    c->point2[2] = 0;
  } else {
    take_points(c, point1, two_points ? point2 : nullptr);
  }
  if (action == GIT_A_prog) {
    if (git::tracing(MAIN_TOKEN))
      git::trace(MAIN_TOKEN, "\n!GIT: %s\n", GIT_ask_event_str(window, action, button_code, user_gesture));
  } else {
    git::record_user_gesture(c, point1, two_points ? point2 : nullptr);
  }

  const bool is_transient = transient(user_gesture, action);
  if (is_transient) {
    KVUI_begin_transient_status();
  } else {
    git::kill_timers();
    SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_IMMEDIATE);
    c->presel_csr_hint = 0;
  }
  const bool lock = locked_gesture(user_gesture) || is_transient ||
                    (action == GIT_A_two_pt && git::dm_drag());
  const bool working = !locked_gesture(user_gesture) && !is_transient;
  if (working)
    MT_set_working_indicator(true);
  if (lock)
    git::abort_lock_up();
  int answer = 0;
  {
    kvui::on_exit cleanup([&] {
      if (is_transient)
        KVUI_end_transient_status();
      if (working)
        MT_set_working_indicator(false);
      if (lock)
        git::abort_lock_down();
      if (SEL_ask_git_context(window) == c && c->post_cb != nullptr)
        c->post_cb(c, c->post_data);
      SEL_safe_pop_if_needed();
    });
    if (user_gesture == GIT_U_POPUP) {
      git::process_popup_gesture(c);
      return true;
    }
    const int g = dispatch(c, user_gesture);
    if (g != KVUI_UNSPECIFIED || user_gesture == GIT_U_INHERIT) {
      c->g = g;
      answer = process_gesture(c);
    }
    if (answer == 0)
      selection_done(c, window);
    if (g == KVUI_END_DRAG) {
      git::set_dm_drag(false);
      if ((button_code & GIT_CODE_FIELD) == GIT_MB2) {
        GIT_MDYN__process_end_drag();
        git::arm_qp_guard();
      }
    }
  }
  if (answer == 0)
    return true;
  if (action != GIT_A_prog)
    git::end_running_loop();
  return false;
}

bool GIT__do_on_site_confirmation(KVUI_selection_s *c, int *index) {
  int chosen = 0;
  if (index != nullptr)
    *index = 0;
  if (c == nullptr)
    return false;
  c->action = GIT_A_confirm_pt;
  c->user_gesture = GIT_U_PRE_SEL_ND;
  c->g = KVUI_PRE_SELECT;
  const int window = c->device;
  int answer = 0;
  git::abort_lock_up();
  {
    kvui::on_exit cleanup([&] {
      git::abort_lock_down();
      if (SEL_ask_git_context(window) == c && c->post_cb != nullptr)
        c->post_cb(c, c->post_data);
      SEL_safe_pop_if_needed();
    });
    const int previous = SEL_ask_num_objects_in_list(&c->selected_list);
    if (!git::confirm_candidates(c, &chosen))
      return false;
    if (SEL_ask_num_objects_in_list(&c->selected_list) != previous)
      SEL_output_status_info(c, previous);
    answer = report_selection(c);
    if (answer == 0)
      selection_done(c, window);
  }
  if (index != nullptr)
    *index = chosen;
  return answer != 0;
}

bool GIT_inject_user_gesture(KVUI_selection_s *context, int window, int view, int action,
                             int button_code, int user_gesture, const double point1[3],
                             const double point2[3]) {
  return GIT_process_user_gesture(context, window, view, action, button_code, user_gesture,
                                  point1, point2);
}

namespace git {

void end_running_loop() {
  void *handle = nullptr;
  int *response = nullptr;
  EVT_loop_ask_thread_info(nullptr, &handle, &response);
  if (response != nullptr)
    *response = -1;
  EVT_loop_set_return_value(1);
}

} // namespace git
