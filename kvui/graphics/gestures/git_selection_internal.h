// The pick engine and the confirmation of ambiguous picks, as the gesture
// road calls them.
#pragma once
#include <functional>
#include <cstdint>

#include <kvui/sel.h>

// Status codes of the selection model used by the pick engine.
inline constexpr int GIT_STATUS_NO_OBJECT = 0;
inline constexpr int GIT_STATUS_OK = 1;
inline constexpr int GIT_STATUS_NO_RESELECT = 2;
inline constexpr int GIT_STATUS_NO_CHAINING = 7;
inline constexpr int GIT_STATUS_NO_DESELECT = 9;
inline constexpr int GIT_STATUS_NO_CHAIN = 17;

// Result flags of GIT_SEL__process_selection.
inline constexpr std::uint32_t GIT_SEL_DRAG_ONLY_AS_POSITION = 4;
inline constexpr std::uint32_t GIT_SEL_DRAG_ONLY_REFUSED = 6;

bool GIT_SEL__process_selection(KVUI_selection_s *context, std::uint32_t *flags);
bool GIT_SEL__select_candidate(KVUI_selection_s *context, int index);
bool GIT_SEL__deselect_candidate(KVUI_selection_s *context, int index);
bool GIT_SEL__deselect_object(KVUI_selection_s *context, SEL_selected_object_s *object);
void GIT_SEL__clear_current_pick(KVUI_selection_s *context);

// ---- Searches on a context of their own ----
struct INFER_PT_data_s;
struct GIT_drag_path_data_s;
// Snap candidates under the pick into `out` (initialised first; it owns
// what it gets). Always true.
bool GIT_SEL__process_snap(KVUI_selection_s *context, INFER_PT_data_s *snap, SEL_list_s *out);
// Where a drag path ran: its two ends, its middle (z 0) and its view.
struct GIT_SEL_drag_path_ends_s {
  double start[3];
  double end[3];
  double middle[3];
  std::uint32_t view_tag;
};
// The objects of `view` a drag from `start` to `end` crosses, with the
// filter of `context`; none when no candidate lies in that view. The
// record is freed with SM_free (its ids first); `ends`, when given, is
// filled with it.
GIT_drag_path_data_s *GIT_SEL__drag_snap_sel(KVUI_selection_s *context, int view,
                                             const double start[3], const double end[3],
                                             GIT_SEL_drag_path_ends_s *ends);
// The object under the source context's point among the objects of a list.
struct GIT_SEL_find_request_s {
  KVUI_selection_s *source;
  SEL_list_s *list;
  int user_gesture;
  bool deselecting;
  SEL_selected_object_s object; // out: a copy of the object found
};
bool GIT_SEL__find_cand_from_list(GIT_SEL_find_request_s *request);
// The candidates under `point` for the MB3 pop-up under selection intent:
// `count` records in an array allocated with SM_alloc, the caller's.
bool GIT_SEL__find_sc_popup_cand(KVUI_selection_s *context, const double point[3], int *count,
                                 SEL_selected_object_s **array);
// The drag filter of those searches: handles and high-priority points.
bool GIT_SEL__handle_drag_filter(SEL_selected_object_s *object, KVUI_selection_s *context,
                                 void *data, GIT_presel_csr_hint_t *hint);

namespace git {

// The n-th (0-based) candidate of the context, null past the end.
SEL_selected_object_s *candidate_at(KVUI_selection_s *context, int index);

// ---- Confirmation of ambiguous picks ----
bool has_viable_conf_list(KVUI_selection_s *context);
void start_conf_timer(KVUI_selection_s *context);
void kill_conf_timer();
// `list` null: the context's candidates. True when the user chose; the
// index is then the chosen object's position (0 once it is the only
// candidate of the context).
bool do_on_site_confirmation(KVUI_selection_s *context, SEL_list_s *list, bool run_processing,
                             int *index);

// ---- Candidate work of a gesture ----
// The work under the cursor: snap points, the candidate search and what
// selection intent makes of it; true when there is something to report.
bool do_gw_sel(KVUI_selection_s *context);
// Whether a pick of this context may be meant for the WCS (no modifier
// class, no chaining).
bool wcs_tested(const KVUI_selection_s *context);
// A preselection over the WCS with no object preselected prehighlights the
// WCS and takes the gesture (true); off the WCS its prehighlight goes.
bool wcs_takes_preselection(KVUI_selection_s *context, bool on_wcs);
// The gesture turned into its report; the report's answer.
int process_selection(KVUI_selection_s *context);
void output_presel_status_info(KVUI_selection_s *context);
// Snap points plus candidates under the cursor, -1 when the work failed.
int candidate_count(KVUI_selection_s *context);
// The store of accepted snap points, in order, kept for the confirmation
// of the current pick: freed with the context's count and pointer cleared;
// the point at an index (null past the end) and the count.
void clear_snap_data(KVUI_selection_s *context);
INFER_PT_data_s *snap_point(int index);
int snap_count();
// The store takes a point; the context's count follows and its pointer
// names the first point.
void keep_snap(KVUI_selection_s *context, INFER_PT_data_s *point);
// Frees the points `drop` names; the context's count and pointer follow.
void drop_snaps(KVUI_selection_s *context, const std::function<bool(const INFER_PT_data_s *)> &drop);
// For the pop-up: the count and a new array of copies of the stored points
// (the caller frees each with INFER_PT_free_data and the array with
// SM_free); 0 and null without a context or points.
int copy_snap_candidates(const KVUI_selection_s *context, INFER_PT_data_s ***copies);
// For a quick pick from a pop-up entry: the store holds copies of the
// given points instead of its own (the given ones may be its own).
void replace_snap_candidates(INFER_PT_data_s *const *points, int count);
// Frees every stored point; the contexts' counts are their owners' to clear.
void free_snap_candidates();
// A drag begins: the drag-path search runs in the active view of the view
// under the context's point, else in the work view.
void set_drag_path_view(const KVUI_selection_s *context);
bool snapping();
// The snap point's marker under the cursor, in the preselection colour.
void draw_snap_marker(const INFER_PT_data_s *point);
// Whether the position (virtual device coordinates) is on the work
// coordinate system; `where` becomes 0 not on it, 1 on its origin, 2
// elsewhere on it. The ball, the post filter and the WCS's selectability
// are as before when it returns, however it returns.
bool is_cursor_on_wcs(KVUI_selection_s *context, const double position[3], int *where);
// The same at the context's point, the answer kept as the pick's WCS state.
bool is_cursor_on_wcs(KVUI_selection_s *context);

} // namespace git

// A complete confirmation with its selection work and report (the pop-up's
// quick-pick entry); true when the report answered true.
bool GIT__do_on_site_confirmation(KVUI_selection_s *context, int *index);
