// The earlier release's additions to the pick geometry: distances to
// finite-element polylines, datum planes, loads and boundary conditions;
// the mesh-type test of the selection filter; the solid pick's box and
// clipping test; the clipping set-up of a traversal; the chaining
// candidate; and the inferred-point helpers.
#pragma once
#include <kvui/sel.h>
#include <kvui/sel_pick.h>

#include "seli/pick/pick_earlier_hooks.h"

struct SEL__data_t;
struct SEL__face_hit_s;

// Distances: the squared distance in pick space and the nearest point (the
// segment's hit data) of the nearest segment, the result the segment
// test's flag for it. Searches start at SEL_DIST_START.
bool SEL__distance_to_point_polyline(tag_t object, const SEL_dist_request_s *request,
                                     const SEL_view_data_s *view, double hit[2], double *distance);
bool SEL__distance_to_datum_plane(tag_t object, double *distance, const SEL_dist_request_s *request,
                                  const SEL_view_data_s *view, double hit[2]);
// True when some arrow line of the load (237) or condition (238) was within
// the pick; the distance is then the nearest such line's, else unchanged.
bool SEL__distance_to_load_or_bc(tag_t object, int type, const SEL_dist_request_s *request,
                                 const SEL_view_data_s *view, double *distance, double hit[2]);

// Whether a mesh's recipe of kind 4 is of the type the context's mesh-type
// code (user bits 4 to 9) asks; the code is returned.
bool SEL_is_mesh_of_right_type(tag_t mesh, const KVUI_selection_s *context, int *code);

// The solid pick's view, point and box: x - r to x + r and y - r to y + r,
// r the pick radius as a length in the view.
void SEL__init_solid_pick_box(const double position[3], int view, double radius, SEL__data_t *data);
// 0 when the hit lies beyond the view's front or back clipping plane, 1
// otherwise (a depth equal to a limit passes).
int SEL__face_clipped_in_view(const SEL__data_t *data, const SEL__face_hit_s *hit);

// The clipping part of a pick, rectangle or polygon traversal.
void SEL__setup_view_clipping(SEL__traversal_clip_s *traversal);

// A candidate of the edge-chaining step.
void SEL__init_chain_candidate(SEL__chain_candidate_s *candidate, const double ends[2][3],
                               const int hit[4], const SEL_selected_object_s *object, int end);

// The parameter and point of a curve nearest a position as seen along the
// view; false for an object that is no curve.
bool INFER_PT__closest_point_on_curve(int view, tag_t curve, const double position[3],
                                      double point[3], double *parameter);
// The point of an object by its type (a point, a node, a kinematic or a
// route object); any other object, or one whose point is not known, leaves
// the point as it was and answers false.
bool INFER_PT__ask_object_point(tag_t object, tag_t second, double point[3]);
// Deletes what was logged for deletion, without update; an error is
// acknowledged, never passed on.
void INFER_PT__delete_no_update();
