// The pick engine's own names: the pick records and tests its files share.
#pragma once
#include <kvui/sel_area.h>
#include <kvui/sel_ball.h>
#include <kvui/sel_drop_pick.h>
#include <kvui/sel_pick.h>

// Cell tests: 0 skip the cell, 1 test its objects, 2 take them all.
int SEL__rectangle_cell_test(SEL__pick_s *pick, const double area[4], const double cell[4]);
int SEL__polygon_cell_test(SEL__pick_s *pick, const double area[4], const double cell[4]);
// Object callbacks of the walk; true when the object was added (removed).
bool SEL__poly_add_to_list(SEL__pick_s *pick, tag_t object, tag_t true_object);
bool SEL__poly_remove_from_list(SEL__pick_s *pick, tag_t object, tag_t true_object);
// Handed to the selection containers' area test.
bool SEL__area_add_container_object(tag_t object, SEL__pick_s *pick, bool inside);
bool SEL__area_remove_container_object(tag_t object, SEL__pick_s *pick, bool inside);

// Containment tests (subtype 0 body, 2 face, 3 edge).
bool SEL__polygon_test_object(SEL__pick_s *pick, tag_t object, int subtype);
bool SEL__polygon_test_simple(SEL__pick_s *pick, tag_t object, int subtype);
int SEL__line_test(tag_t line, SEL__pick_s *pick);
int SEL__edge_line_test(tag_t edge, SEL__pick_s *pick);
// 1 taken, 0 not, -1 the kernel could not sample; `tested` whether any
// vertex was classified.
int SEL__solid_vertex_test(SEL__pick_s *pick, tag_t object, int subtype, bool *tested);
bool SEL__box_corner_test(SEL__pick_s *pick, tag_t object, int subtype);
bool SEL__polygon_close_point_test(SEL__pick_s *pick, int subtype, tag_t object);
bool SEL__solid_clip_test(SEL__pick_s *pick, tag_t object, int subtype);
int SEL__solid_box_cell_test(tag_t object, int subtype, SEL__pick_s *pick);
bool SEL__close_point_dispatch(tag_t object, SEL__pick_s *pick, int subtype);

// Appends a formatted text (at most 511 characters) to the selection trace
// file "select.trace", made owner-only beside the system log on first use;
// nothing is written when it cannot be opened.
void SEL__log(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Printers to the system log and standard output.
void SEL__print_sel_obj(const SEL_selected_object_s *record, const char *title);
void SEL__print_sel_list(const SEL_list_s *list, const char *file, int line,
                         const char *title, bool detail);
void SEL__print_filter(const SEL_filter_s *filter);
// Standard output only: the global post filter and a filter's words (the
// common filter of the outside pick code for none), and a whole context.
void SEL__print_filter_words(const SEL_filter_s *filter);
void SEL__print_common_filter();
void SEL__print_selection(const KVUI_selection_s *context);

// Maps a pointer position of a graphics device to a point of the current
// view, finds the nearest object there with the context (SEL__nearest) and
// copies the first candidate to *object; when there is none, *object is an
// empty selected object that carries the point. Returns whether an object
// was found.
bool SEL__pick_for_drop(KVUI_selection_s *context, int device, int x, int y,
                        SEL_selected_object_s *object);
// The same from a point already in the current view (a recorded drop point).
bool SEL__pick_for_drop_at(KVUI_selection_s *context, const double point[3],
                           SEL_selected_object_s *object);
// The view point of a pointer position of a graphics device.
void SEL__map_drop_pointer(int device, int x, int y, double point[3]);

// A polygon or rectangle handed to the pick geometry: points of three
// doubles, their count, and the method (rectangle method + 5 for a
// rectangle, + 10 for a polygon, 8 for select-all).
struct SEL__polygon_s {
  const double (*points)[3];
  int count;
  int method;
};

// int_flag bit: the object was picked at its centre.
inline constexpr std::uint16_t SEL__WAS_SELECTED_AT_CENTER = SEL_OBJ_AT_CENTRE;
// The int_flag bits a candidate may carry while it is measured.
inline constexpr std::uint16_t SEL__MEASURABLE_INT_FLAGS = 0x1 | 0x2 | 0x200 | 0x400 | 0x4000;

// Pick space: model space rotated into the pick view and shifted.
void SEL__model_to_pick_space(const double model[3], double pick[3]);
void SEL__pick_to_model_space(const double pick[3], double model[3]);

// Depth checks: whether a hit point lies within the clip slab and the
// section bounds of the pick view.
bool SEL__depth_within_clip(const SEL_z_check_s *zc, double z);
bool SEL__segment_within_clip(const SEL_z_check_s *zc, double z1, double z2);
bool SEL__check_abs_point_depth(SEL_z_check_s *zc, const double model[3]);
bool SEL__check_local_point_depth(tag_t object, const double local[3],
                                  SEL_z_check_s *zc);
bool SEL__check_frame_point_depth(const MTX4_s *matrix, const double point[3],
                                  tag_t object, SEL_z_check_s *zc);
// Squared 2-D distance from p to the segment a-b; the nearest point is not
// written when the segment has no length.
double SEL__dist_sq_to_segment_2d(const double p[2], const double a[2],
                                  const double b[2], double nearest[2]);
void SEL__interpolate_point(const double a[3], const double b[3], double t,
                            double out[3]);
bool SEL__dist_sq_to_conic(tag_t object, int subtype, const MTX4_s *depth_matrix,
                           SEL_z_check_s *zc, bool at_center_allowed,
                           double *distance, double nearest[2], bool *at_center,
                           const double pick[2], const MTX4_s *screen_matrix);
// The arc service of user-defined objects: `frame` is transposed in place.
bool SEL__dist_sq_to_arc_in_frame(tag_t object, MTX3_s *frame, const double pick[2],
                                  const SEL_arc_data_s *arc, SEL_z_check_s *zc,
                                  bool at_center_allowed, double *distance,
                                  double nearest[2], bool *at_center);

// Measures one candidate: fills a distance request and asks the object's
// class. `distance` is in/out (the start value in, the result out); the
// nearest point is in pick space, or view coordinates once the pick's
// bounds test has passed it.
bool SEL__compute_candidate_distance(SEL__pick_s *pick, SEL_selected_object_s *candidate,
                                     double *distance, double nearest[2]);
// The same for a walk that has no pick record of its own: the squared
// distance (view units) from a point (device coordinates of the view) to
// the object as drawn in the view, or to its box for kinds not measured by
// their geometry; false when the view does not show the object.
bool SEL__compute_candidate_distance(int view, tag_t object, const double point[2],
                                     double *distance_squared);
// The object dispatcher (service 0): measures by entity type and subtype.
bool SEL__dist_sq_to_object(SEL_dist_request_s *request);
// The default measurement: the centre of the candidate's 2-D bounds.
bool SEL__dist_sq_to_bounds_center(SEL__pick_s *pick, double nearest[2],
                                   SEL_z_check_s *zc, double *distance);

// The nearest-object search of a single pick: tests the objects near the
// position in the context's current view through the selectability chain
// and leaves them, nearest first, in the context's candidate list; calls the
// context's candidate-list callback with that list.
void SEL__nearest(const double position[3], KVUI_selection_s *context);
// Selects the objects found in the rectangle or polygon (adding them to the
// context's selected list with highlighting); true when something was.
bool SEL__polygon_select(KVUI_selection_s *context, const SEL__polygon_s *polygon);
// Removes the objects found in it from the selected list; true when any was.
bool SEL__polygon_deselect(KVUI_selection_s *context, const SEL__polygon_s *polygon);
// Drops the cached result of the last edge pick, so that the next pick
// computes it afresh (the pick maps call it whenever they change).
void SEL__clear_picken_cache();

// One step of a chain walk: what goes in (end point and direction of the
// chain's free end, the member it came from, where and how to search) and
// what comes out (the next member, its far end and direction there, its
// parameters at the near and far ends, whether its near end equals the
// end point).
struct SEL__chain_step_s {
  SEL_selected_object_s found;
  double end_point[3];
  double end_direction[3];
  double far_point[3];
  double far_direction[3];
  double near_parameter;
  double far_parameter;
  double tolerance;
  KVUI_selection_s *context;
  tag_t previous;
  std::int32_t view;
  std::int32_t method;
  std::int32_t end_coincident;
  std::int32_t kind_preference; // 1 prefer wire curves, 2 prefer solid edges, 0 none
};

// Lines, arcs, conics, splines and solid edges chain as curves.
bool SEL__is_chainable_curve(const SEL_selected_object_s *object);
// Whether a curve may start a chain of the method: any under "Simple",
// otherwise only one lying on the work plane.
bool SEL__chain_start_on_wcs(int method, tag_t curve);
// Chains curves from the start curve's end nearest the pick to the end
// object (null: as far as the chain goes, or round to the start), adding
// each member to the context's selected list with highlighting; never
// takes a member twice. SEL_CHAIN_CHAINED or SEL_CHAIN_NONE_CHAINED; the
// number added in `count`.
int SEL__chain_curves(int method, double tolerance, const SEL_selected_object_s *start,
                      tag_t start_tag, const SEL_selected_object_s *end,
                      KVUI_selection_s *context, int *count);
// Finds the next member at the step's free end; false when none connects.
bool SEL__next_in_chain(KVUI_selection_s *caller, SEL__chain_step_s *step, tag_t target);
// Chains the edges of one loop of a face of the start edge's body (`body`
// 0: the start edge's own): the one face the start and end edges share,
// else the start edge's face under the pick (with `pick_direction`; its
// first face without), from the start edge around the loop to the end
// edge (0: none) or the loop's end; with `pick_direction` the walk leaves
// by the start edge's end nearest the pick, else against the loop's
// order. Each edge is added to the context's selected list with
// highlighting; an edge that may not be selected ends the walk. Returns
// SEL_CHAIN_CHAINED, SEL_CHAIN_NO_FACE (no face or loop) or
// SEL_CHAIN_NONE_CHAINED (nothing added, or a closed start edge); the
// face followed and the number added come back in `face` and `count`. On
// an error the edges this chain added are taken off the list again.
int SEL__chain_edges(tag_t start, tag_t end, tag_t body, KVUI_selection_s *context,
                     int pick_direction, int view, tag_t *face, int *count);

// Whether the object lies within what the view keeps: some corner of its
// box inside every section bound in force, or within the depth clipping.
bool SEL__check_obj_within_z(tag_t object, int view, const SEL_z_check_s *check);

// Whether an object's place on the selected list suits the context: with
// deselection it must be listed, with highlighted-ok anything passes,
// otherwise it must not be listed unless `bypass` and the gesture engine
// calls it double-click sensitive.
bool SEL__test_selected_list_status(KVUI_selection_s *context, tag_t object,
                                    bool bypass);

// Whether an object's highlighting suits the context: to select, it must
// not be highlighted (unless highlighted objects may be taken); to
// deselect, it must be, or be on the selected list. With `bypass`,
// objects the gesture engine calls dragable or double-click sensitive pass.
bool SEL__check_highlighting(KVUI_selection_s *context, tag_t object, bool bypass);

// While a context selects arcs at their centres, the candidate under the
// cursor that is a circle, an ellipse or a circular or elliptical solid
// edge shows its centre as a temporary marker in the object's view; every
// centre shown is remembered until the markers are taken away.
void SEL__display_arc_center(KVUI_selection_s *context);
// Erases every centre marker shown (the centres stay remembered).
void SEL__erase_arc_centers();
// Forgets every centre (erasing the markers first when that was missed).
void SEL__remove_edge_cntrs_from_map();
// Whether the face lies between a point and the eye (`direction` points
// towards it): the first place the line through the point along
// `direction` crosses the face, other than the point itself, decides.
bool SEL__face_hides_point(tag_t face, const double point[3], const double direction[3]);
// Whether a point of the face's surface lies within the face.
bool SEL__point_on_face(tag_t face, const double point[3]);
// The point of a curve nearest a point as seen through a view matrix
// (nearest across the view, whatever the depth); false for no curve.
bool SEL__closest_curve_point(tag_t curve, const double point[3], const double matrix[9],
                              double result[3]);
// Four corners (x, y) at depth z as an outline in the pick view; `inside`
// tells whether the pick lies within it.
bool SEL__dist_sq_to_flat_box(const double pick[2], const double corners[4][2],
                              double z, SEL_z_check_s *zc, double *best,
                              double nearest[2], int *inside);
// Annotation boxes (types 177 and 247).
bool SEL__dist_sq_to_annot_box(tag_t box, const MTX4_s *transform, SEL_z_check_s *zc,
                               const double pick[2], double nearest[2], double *dist);
bool SEL__dist_sq_to_annot_3d_box(const MTX4_s *transform, tag_t box,
                                  SEL_z_check_s *zc, const double pick[2],
                                  double nearest[2], double *dist);
bool SEL__dist_sq_to_tabular_note(const MTX4_s *transform, tag_t note,
                                  SEL_z_check_s *zc, const double pick[2],
                                  double nearest[2], double *dist);
// The type-13 text object, line by line.
bool SEL__dist_sq_to_text_object(SEL_selected_object_s *candidate,
                                 const MTX4_s *transform, SEL__pick_s *pick,
                                 SEL_z_check_s *zc, double *dist, double nearest[2]);
// Facet bodies: the face under the pick (distance 0 at the pick; the
// result says whether a face was found, its record becoming the
// candidate's application data), and the sampled vertices of a topology.
bool SEL__facet_face_pick(SEL_selected_object_s *candidate, const double pick[2],
                          SEL_z_check_s *zc, tag_t view, double radius, double scale,
                          double *dist, double nearest[2]);
bool SEL__facet_depth_within_z(double z, const SEL_z_check_s *zc);
bool SEL__dist_sq_to_facet_topology(tag_t body, const double pick[2],
                                    SEL_z_check_s *zc, tag_t view, double *dist,
                                    double nearest[2]);
// An annotation group (type 148): its nearest member, plus three length
// tolerances.
bool SEL__dist_sq_to_annot_group(const MTX4_s *transform, tag_t group,
                                 const double pick[2], SEL_z_check_s *zc, tag_t view,
                                 double *dist, double nearest[2]);
// Objects of type 158, measured by the distance function another library
// registered (false without one).
bool SEL__registered_dist_sq(tag_t object, SEL_z_check_s *zc, const double pick[2],
                             tag_t view, double nearest[2], double *dist);
bool SEL__dist_sq_to_cable_joint(tag_t joint, const double pick[2],
                                 SEL_z_check_s *zc, double *dist, double nearest[2]);
// A tool path: every displayed motion; on a hit `cell` holds the index of
// the nearest motion event (a block of the pick's selection memory).
bool SEL__dist_sq_to_tool_path(tag_t path, const double pick[2], SEL_z_check_s *zc,
                               double *dist, double nearest[2], void **cell);
// Routing objects: 220 control point, 221 port, 222 segment, 225 anchor;
// any other type raises error 1525003.
bool SEL__dist_sq_to_routing(tag_t object, int type, const double pick[2],
                             SEL_z_check_s *zc, double *dist, double nearest[2]);

// Bits a view's border measurement leaves on the candidate: measured to the
// view's centre or the view clips; a side or a boundary curve was nearer.
inline constexpr std::uint16_t SEL__VIEW_AT_CENTRE = 0x200;
inline constexpr std::uint16_t SEL__VIEW_BORDER_NEARER = 0x400;
// A view (type 60): its outline, or inside it its centre, sides or
// boundary curves.
bool SEL__dist_sq_to_view_border(std::uint16_t *int_flag, SEL__pick_s *pick,
                                 double nearest[2], double *distance);
// A user-defined object (type 191) measured by its class's selection
// method; a method that fails does not end the pick.
bool SEL__dist_sq_to_udo(SEL_dist_request_s *request);
