// Candidate searches that run on a selection context of their own, so that
// the caller's context, its candidate list and its preselection stay as
// they are: snap candidates under the pick, the objects a drag path
// crosses, the object under the pointer among a given list, and the
// candidates the MB3 pop-up offers under selection intent.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/infer_pt.h>
#include <kvui/infer_pt_pick.h>
#include <kvui/sel.h>
#include <kvui/sel_intent.h>
#include <kvui/sel_ball.h>
#include <kvui/sel_ui.h>

#include "basesvc/memory/sm.h"
#include "seli/model/sel_earlier_hooks.h"
#include "kvui/base/guards.h"
#include "kvui/base/release.h"
#include "kvui/graphics/gestures/git_selection_internal.h"
#include "kvui/graphics/snap/infer_pt_internal.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss_windows.h"
#include "winlayer/window_sys.h"

namespace {

constexpr std::uint32_t SNAP_OPTION_BITS = 0x44800000;
constexpr std::uint32_t SEL2_OCCLUDED_SNAPS = 0x40000000;
constexpr std::uint32_t SEL2_SNAP_SEARCH = 0x20000000;
constexpr std::uint32_t TEMP_SEARCH_OPTIONS = 0x800100;
constexpr std::uint32_t OPTION_DESELECTING = 0x400;
constexpr double DRAG_BALL_FACTOR = 1.1;
constexpr double POPUP_DISTANCE_FACTOR = 1.1;
constexpr int OBJECT_SELECTION_NONE = 0;
constexpr int OBJECT_SELECTION_DISPLAYED = 2;
constexpr int MAX_ENTITY_TYPE = 254;
constexpr int SNAP_APPLICATION_OPTION = 0;
// Model types the list search always takes: sketches, datum systems and
// coordinate systems, and the subtype of datum planes.
constexpr int LIST_SEARCH_TYPES[] = {134, 158, 31};
constexpr int LIST_SEARCH_SUBTYPES[] = {71};

// A context of the search's own, and the default scope pushed while it
// lives; its candidate list is freed on every way out, and in the earlier
// release an error takes the scope stack back to where it was.
class temporary_context {
public:
  temporary_context() {
    std::memset(&c_, 0, sizeof c_);
    GIT_init_context(&c_, nullptr);
    if constexpr (kvui::earlier_release)
      entry_ = kvui::earlier_selection::hooks.scope_depth();
    SEL_push_default_scope(SEL_ask_default_scope());
  }
  ~temporary_context() {
    SEL_free_candidate_list(&c_);
    if constexpr (kvui::earlier_release)
      kvui::earlier_selection::hooks.pop_held_scope(entry_, errors_);
    else
      SEL_pop_default_scope();
  }
  temporary_context(const temporary_context &) = delete;
  temporary_context &operator=(const temporary_context &) = delete;
  KVUI_selection_s *get() { return &c_; }

private:
  KVUI_selection_s c_;
  int entry_ = 0;                             // the scope stack's depth before the push
  int errors_ = std::uncaught_exceptions();  // errors unwinding when it was made
};

void set_point(KVUI_selection_s *c, const double point[3]) {
  c->point[0] = point[0];
  c->point[1] = point[1];
  c->point[2] = 0;
}

// Runs the single-selection search on the temporary context.
bool search(KVUI_selection_s *temp) {
  SEL_list_s *found = nullptr;
  return SEL_process_find_candidates(SEL_FIND_CANDS_SINGLE_SELECTION, temp, &found) &&
         temp->q_cand_list.num_objs > 0;
}

bool handle_or_priority_point(tag_t tag) {
  return DISP_OBJ_is_handle(tag) || DISP_OBJ_is_high_priority_point(tag);
}

bool on_list(SEL_list_s *list, tag_t tag, SEL_selected_object_s **listed) {
  return tag != NULL_TAG && SEL_find_in_list(list, tag, listed);
}

// The listed object that stands for a candidate: the candidate itself, its
// real occurrence, or a listed parent part occurrence.
SEL_selected_object_s *listed_for(SEL_list_s *list, tag_t tag) {
  SEL_selected_object_s *listed = nullptr;
  if (on_list(list, tag, &listed))
    return listed;
  if (const tag_t real = OCC_ask_real_occurrence(tag); real != tag && on_list(list, real, &listed))
    return listed;
  if (OCC_is_part_occurrence(tag))
    for (tag_t parent = OCC_ask_parent_part_occurrence(tag);
         parent != NULL_TAG && parent != ASSY_ask_root_occurrence();
         parent = OCC_ask_parent_part_occurrence(parent))
      if (on_list(list, parent, &listed))
        return listed;
  return nullptr;
}

// The pop-up search and the list search take what a handle filter takes.
void take_handles(KVUI_selection_s *temp) {
  temp->drag_filter_cb = GIT_SEL__handle_drag_filter;
  temp->drag_filter_data = nullptr;
}

// The length of a device vector on the physical screen, in the unit of the
// selection ball (millimetres for type 1, inches otherwise); 0 when the
// screen's size is not known.
double screen_length(int window, const double vector[3], int ball_type) {
  double pixels[3] = {0, 0, 0};
  if (!DSS_DVC_map_device_vector(window, DSS_DVC_VDC_TO_DEVICE, vector, pixels))
    return 0;
  WINDOW_SYS_screen_dimensions_s screen{};
  if (!WINDOW_SYS_ask_screen_dimensions(WINDOW_SYS_FIRST_SCREEN, &screen) ||
      screen.width_pixels <= 0)
    return 0;
  const double physical = ball_type == SEL_BALL_MM ? screen.width_mm : screen.width_inches;
  if (!(physical > 0) || !std::isfinite(physical))
    return 0;
  const double per_pixel = physical / screen.width_pixels;
  return std::hypot(pixels[0], pixels[1]) * per_pixel;
}

} // namespace

bool GIT_SEL__handle_drag_filter(SEL_selected_object_s *object, KVUI_selection_s *, void *,
                                 GIT_presel_csr_hint_t *) {
  return object != nullptr && handle_or_priority_point(object->eid);
}

bool GIT_SEL__process_snap(KVUI_selection_s *c, INFER_PT_data_s *snap, SEL_list_s *out) {
  SEL_initialize_selection_list(out);
  if (c == nullptr)
    return true;
  temporary_context holder;
  KVUI_selection_s *temp = holder.get();
  temp->type = GIT_GCB_SINGLE_POSITION | GIT_GCB_SINGLE_SELECTION;
  SEL_set_object_selection(temp, OBJECT_SELECTION_NONE);
  const int action = c->action;
  const bool second = action == GIT_A_two_pt || action == GIT_A_drag || action == GIT_A_drag_pb;
  set_point(temp, second ? c->point2 : c->point);
  SEL_set_options_mask(temp, SEL_ask_options_mask(c) & SNAP_OPTION_BITS);
  temp->view = temp->objView = temp->vsn = c->view;
  temp->device = c->device;
  INFER_PT__set_selection_filter(snap, temp);
  if (c->snap_filter_mask_cb != nullptr)
    c->snap_filter_mask_cb(c, snap, temp);
  if ((c->sel_options & SEL2_OCCLUDED_SNAPS) == 0)
    temp->sel_options |= SEL2_SNAP_SEARCH;
  SEL_set_application_option(temp, SNAP_APPLICATION_OPTION,
                             SEL_ask_application_option(c, SNAP_APPLICATION_OPTION));
  if (search(temp)) {
    // The out list takes the objects over; the temporary list is left empty.
    *out = temp->q_cand_list;
    SEL_initialize_selection_list(&temp->q_cand_list);
  }
  return true;
}

GIT_drag_path_data_s *GIT_SEL__drag_snap_sel(KVUI_selection_s *c, int view, const double start[3],
                                             const double end[3], GIT_SEL_drag_path_ends_s *ends) {
  if (start == nullptr || end == nullptr)
    return nullptr;
  temporary_context holder;
  KVUI_selection_s *temp = holder.get();
  if (c != nullptr) {
    temp->filter = c->filter;
    temp->device = c->device;
  }
  temp->type = GIT_GCB_SINGLE_SELECTION;
  temp->view = temp->objView = temp->vsn = view;
  const double middle[3] = {(start[0] + end[0]) / 2, (start[1] + end[1]) / 2, 0};
  set_point(temp, middle);

  int ball_type = 0;
  double ball = 0;
  SEL_ask_ball(&ball_type, &ball);
  const double vector[3] = {end[0] - start[0], end[1] - start[1], 0};
  const double length = screen_length(DSS_DVC_ask_cursor_window(), vector, ball_type);
  std::vector<tag_t> crossed;
  {
    // The ball spans the path for this search only.
    kvui::on_exit restore_ball([&] { SEL_set_ball(ball_type, ball); });
    if (length > 0)
      SEL_set_ball(ball_type, DRAG_BALL_FACTOR * length);
    if (search(temp))
      for (SEL_selected_object_s *o = git::candidate_at(temp, 0); o != nullptr;
           o = SEL_find_next_in_list(&temp->q_cand_list, &o) ? o : nullptr)
        if (o->view == view)
          crossed.push_back(o->eid);
  }
  if (crossed.empty())
    return nullptr;
  auto *record = static_cast<GIT_drag_path_data_s *>(SM_alloc(sizeof(GIT_drag_path_data_s)));
  std::memset(record, 0, sizeof *record);
  if (ends != nullptr) {
    *ends = GIT_SEL_drag_path_ends_s{};
    for (int i = 0; i < 2; ++i) {
      ends->start[i] = start[i];
      ends->end[i] = end[i];
      ends->middle[i] = middle[i];
    }
    ends->view_tag = static_cast<std::uint32_t>(view);
  }
  record->count = static_cast<int>(crossed.size());
  record->allocated = record->count;
  record->ids = static_cast<std::uint32_t *>(SM_alloc(sizeof(std::uint32_t) * crossed.size()));
  for (std::size_t i = 0; i < crossed.size(); ++i)
    record->ids[i] = crossed[i];
  return record;
}

bool GIT_SEL__find_cand_from_list(GIT_SEL_find_request_s *request) {
  if (request == nullptr || request->list == nullptr || request->source == nullptr)
    return false;
  SEL_initialize_selected_object(&request->object, NULL_TAG, 0, 0);
  temporary_context holder;
  KVUI_selection_s *temp = holder.get();
  temp->type = GIT_GCB_SINGLE_SELECTION;
  temp->user_gesture = request->user_gesture;
  temp->device = request->source->device;
  temp->view = temp->objView = temp->vsn = request->source->view;
  take_handles(temp);
  std::uint32_t options = TEMP_SEARCH_OPTIONS;
  if (request->deselecting)
    options |= OPTION_DESELECTING;
  SEL_set_options_mask(temp, options);
  SEL_filter_s &filter = temp->filter;
  SEL_enable_info_types(&filter);
  SEL_enable_all_solid_curve_features(&filter, false);
  SEL_enable_all_faces(&filter, false);
  SEL_enable_all_wires_and_edges(&filter, false);
  SEL_enable_rm_types(&filter, static_cast<int>(std::size(LIST_SEARCH_TYPES)), LIST_SEARCH_TYPES);
  SEL_enable_rm_subtypes(&filter, static_cast<int>(std::size(LIST_SEARCH_SUBTYPES)),
                         LIST_SEARCH_SUBTYPES);
  SEL_enable_cae_types(&filter);
  SEL_enable_motion_types(&filter);
  SEL_selected_object_s *cursor = nullptr;
  for (bool more = SEL_find_head_of_list(request->list, &cursor); more && cursor != nullptr;
       more = SEL_find_next_in_list(request->list, &cursor)) {
    const int type = SEL_ask_entity_type(cursor->eid);
    if (type >= 1 && type <= MAX_ENTITY_TYPE)
      SEL_enable_rm_types(&filter, 1, &type);
  }
  SEL_set_object_selection(temp, OBJECT_SELECTION_DISPLAYED);
  // The search looks only at the listed objects: the temporary selected
  // list shares them and is emptied again before the context goes.
  temp->selected_list = *request->list;
  kvui::on_exit unshare([&] { SEL_initialize_selection_list(&temp->selected_list); });
  SEL_set_only_on_list(temp, true);
  SEL_set_match_listed_parent(temp, true);
  set_point(temp, request->source->point);
  if (!search(temp))
    return false;

  // The answer is a copy: the temporary list goes with the search.
  auto answer = [request](const SEL_selected_object_s *o) {
    request->object = *o;
    request->object.tool_data = nullptr;
    return true;
  };
  SEL_selected_object_s *first = git::candidate_at(temp, 0);
  if (DISP_OBJ_is_handle(first->eid)) {
    for (SEL_selected_object_s *o = first; SEL_find_next_in_list(&temp->q_cand_list, &o) && o;)
      if (SEL_selected_object_s *listed = nullptr;
          DISP_OBJ_is_handle(o->eid) && on_list(request->list, o->eid, &listed))
        return answer(listed);
    return answer(first);
  }
  if (DISP_OBJ_is_high_priority_point(first->eid))
    return answer(first);
  if (const SEL_selected_object_s *listed = listed_for(request->list, first->eid))
    return answer(listed);
  return false;
}

bool GIT_SEL__find_sc_popup_cand(KVUI_selection_s *c, const double point[3], int *count,
                                 SEL_selected_object_s **array) {
  if (count != nullptr)
    *count = 0;
  if (array != nullptr)
    *array = nullptr;
  if (c == nullptr || point == nullptr || count == nullptr || array == nullptr)
    return false;
  temporary_context holder;
  KVUI_selection_s *temp = holder.get();
  temp->type = GIT_GCB_SINGLE_SELECTION;
  temp->user_gesture = GIT_U_POPUP;
  temp->device = c->device;
  temp->view = temp->objView = temp->vsn = c->view;
  UI_SC_set_filter_for_popup(c, temp);
  SEL_set_object_selection(temp, OBJECT_SELECTION_DISPLAYED);
  take_handles(temp);
  SEL_set_options_mask(temp, TEMP_SEARCH_OPTIONS);
  set_point(temp, point);
  if (!search(temp))
    return false;

  std::vector<SEL_selected_object_s> taken;
  SEL_selected_object_s *o = git::candidate_at(temp, 0);
  const bool first_special = handle_or_priority_point(o->eid);
  const double limit = POPUP_DISTANCE_FACTOR * o->distanceSquared;
  taken.push_back(*o);
  while (SEL_find_next_in_list(&temp->q_cand_list, &o) && o != nullptr) {
    if (!(o->distanceSquared < limit) || (first_special && handle_or_priority_point(o->eid)))
      break;
    taken.push_back(*o);
  }
  auto *records =
      static_cast<SEL_selected_object_s *>(SM_alloc(sizeof(SEL_selected_object_s) * taken.size()));
  for (std::size_t i = 0; i < taken.size(); ++i) {
    records[i] = taken[i];
    records[i].tool_data = nullptr;
  }
  *count = static_cast<int>(taken.size());
  *array = records;
  return true;
}
