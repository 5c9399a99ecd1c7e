// Pick geometry: distances from the pick point to objects, the nearest
// object, and rectangle and polygon selection.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/sel.h>

// A polygon or rectangle handed to the pick geometry: points of three
// doubles, their count, and the method (rectangle method + 5 for a
// rectangle, + 10 for a polygon, 8 for select-all).
struct SEL__polygon_s {
  const double (*points)[3];
  int count;
  int method;
};

// The nearest-object search of a single pick: tests the objects near the
// position in the context's current view through the selectability chain
// and leaves them, nearest first, in the context's candidate list; calls the
// context's candidate-list callback with that list.
KVUI_EXPORT void SEL__nearest(const double position[3], KVUI_selection_s *context);
// Selects the objects found in the rectangle or polygon (adding them to the
// context's selected list with highlighting); true when something was.
KVUI_EXPORT bool SEL__polygon_select(KVUI_selection_s *context, const SEL__polygon_s *polygon);
// Removes the objects found in it from the selected list; true when any was.
KVUI_EXPORT bool SEL__polygon_deselect(KVUI_selection_s *context, const SEL__polygon_s *polygon);
// Squared distance (device units) from a point to an object's box in a
// view; false when the view does not show it.
KVUI_EXPORT bool SEL__compute_candidate_distance(int view, tag_t object, const double point[2],
                                                 double *distance_squared);
// Drops the cached result of the last edge pick, so that the next pick
// computes it afresh (the pick maps call it whenever they change).
KVUI_EXPORT void SEL__clear_picken_cache();
// Pick radius in device units.
inline constexpr double SEL_PICK_RADIUS = 5.0;

// ---- Chaining ----
// Whether an object can start a chain: 1 curves, 2 solid edges (1 when edges
// chain like curves), -1 neither.
KVUI_EXPORT int SEL_ask_chain_kind(const SEL_selected_object_s *object, int unused,
                                   bool edge_like_curve);
// Whether a curve lies on the work coordinate system.
KVUI_EXPORT bool SEL__chain_start_on_wcs(tag_t curve);

// Clipping and sectioning of a pick: up to three clipping planes (flag
// bits 1 to 3; a point passes a plane when a*x + b*y + c*z + d >= 0),
// sectioning (bit 4), and depth clipping (bit 0) by front and back
// distances from the view's depth reference.
struct SEL_z_check_s {
  std::uint32_t flags;
  double planes[3][4];
  bool front_clipping;
  bool back_clipping;
  double front_distance;
  double back_distance;
};
// Whether the object lies within what the view keeps: some corner of its
// box on the kept side of every active plane, or within the depth clipping.
KVUI_EXPORT bool SEL__check_obj_within_z(tag_t object, int view, const SEL_z_check_s *check);

// Whether an object's place on the selected list suits the context: with
// deselection it must be listed, with highlighted-ok anything passes,
// otherwise it must not be listed unless `bypass` and the gesture engine
// calls it double-click sensitive.
KVUI_EXPORT bool SEL__test_selected_list_status(KVUI_selection_s *context, tag_t object,
                                                bool bypass);
// Chains from `start` (already selected) through connected curves or
// edges that pass the selectability chain, adding each to the selected
// list with highlighting, until `end` (null: as far as the chain goes) is
// added; 1 when anything was added, else 0.
KVUI_EXPORT int SEL__chain_curves(KVUI_selection_s *context, tag_t start, tag_t end);
KVUI_EXPORT int SEL__chain_edges(KVUI_selection_s *context, tag_t start, tag_t end,
                                 bool graphic_pick, int view);

// The pick-test library's user-defined-object filter list: an object of a
// user-defined class is picked only while its class's filter is active.
// Switching the list on makes every class active; a class may be set apart.
KVUI_EXPORT void SEL_enable_udo_filter_list();
KVUI_EXPORT void SEL_set_udo_filter_active(int udo_class, bool active);
KVUI_EXPORT bool SEL_ask_udo_filter_active(tag_t udo);

// ---- Feature selection ----
// Prepares a context for an operation that works on features: sets its
// feature-selection flag and keeps the operation's three procedures.
KVUI_EXPORT void SEL_setup_feature_selection(KVUI_selection_s *context, SEL_feature_list_proc_t list,
                                             SEL_feature_accept_proc_t accept,
                                             SEL_feature_dependents_proc_t dependents);

// ---- Arc centres ----
// While a context selects arcs at their centres, the candidate under the
// cursor that is a circle, an ellipse or a circular or elliptical solid
// edge shows its centre as a temporary marker in the object's view; every
// centre shown is remembered until the markers are taken away.
KVUI_EXPORT void SEL__display_arc_center(KVUI_selection_s *context);
// Erases every centre marker shown (the centres stay remembered).
KVUI_EXPORT void SEL__erase_arc_centers();
// Forgets every centre (erasing the markers first when that was missed).
KVUI_EXPORT void SEL__remove_edge_cntrs_from_map();
// The same for view macros, which need the picture clean.
KVUI_EXPORT void SEL_macro_remove_edge_cntrs();
