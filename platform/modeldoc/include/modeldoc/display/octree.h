// Octrees of model-space boxes: the display keeps one over every displayed
// object (DISPLAY_ask_octree), kept as objects are added, moved and
// deleted; callers may build private ones (OCTR_create). Queries answer in
// the octree's order (stable while the tree does not change), each object
// once. A box is x0, y0, z0, x1, y1, z1 with x0 <= x1 and so on.
#pragma once
#include <cstdint>
#include <vector>

using OCTR_tag_t = std::uint32_t;
struct OCTR_octree_s;

// A convex volume bounded by six planes (a view's frustum: left, right,
// bottom, top, front, back); a point p is inside when n . p + d >= 0 for
// every plane (n0, n1, n2, d). Corners 0-3 round the front face, corner
// i + 4 behind corner i.
struct OCTR_frustum_s {
  double planes[6][4];
  double corners[8][3];
  bool valid;
};

// A filter takes an object into an answer when it returns true.
using OCTR_filter_fn_t = bool (*)(OCTR_tag_t object, void *data);

// A condition on the flags an object carries in a view: every required bit
// set, no refused bit, and (when `any` is not 0) at least one bit of `any`.
struct OCTR_flag_condition_s {
  int view;
  std::uint32_t required;
  std::uint32_t refused;
  std::uint32_t any;
};

OCTR_octree_s *OCTR_create();
void OCTR_delete(OCTR_octree_s *octree);
// Files an object under its box (replacing its filing); false for a box
// that is not finite or not ordered.
bool OCTR_add_object(OCTR_octree_s *octree, OCTR_tag_t object, const double box[6]);
bool OCTR_remove_object(OCTR_octree_s *octree, OCTR_tag_t object);
void OCTR_remove_all(OCTR_octree_s *octree);
int OCTR_ask_object_count(const OCTR_octree_s *octree);

// Flags an object carries per view (the display keeps its records' flag
// words there); they stay with the object as it moves. Every cell counts,
// per view and bit, the objects below it with that bit, so a query with a
// flag condition passes over cells where no object has a required bit or
// every object has a refused one. False for an object not in the tree.
bool OCTR_set_object_flags(OCTR_octree_s *octree, OCTR_tag_t object, int view, std::uint32_t flags);
std::uint32_t OCTR_ask_object_flags(const OCTR_octree_s *octree, OCTR_tag_t object, int view);

// The box an object is filed under; false when it is not in the tree.
bool OCTR_ask_object_bounds(const OCTR_octree_s *octree, OCTR_tag_t object, double box[6]);
// The box round every object; false (box untouched) when the tree is empty.
bool OCTR_ask_model_bounds(const OCTR_octree_s *octree, double box[6]);

// The accepted object nearest to the point (the distance from the point to
// its box; equal distances: the lower tag) whose box is not wholly outside
// the frustum (null: anywhere); 0 for none.
OCTR_tag_t OCTR_ask_nearest_with_filter(const OCTR_octree_s *octree, const double point[3],
                                        const OCTR_frustum_s *frustum, OCTR_filter_fn_t filter,
                                        void *data);
// The same, only objects whose flags meet the condition (null: any).
OCTR_tag_t OCTR_ask_nearest_flagged(const OCTR_octree_s *octree, const double point[3], const OCTR_frustum_s *frustum,
                                    const OCTR_flag_condition_s *want, OCTR_filter_fn_t filter, void *data);
// Objects whose box comes within `radius` of the point.
std::vector<OCTR_tag_t> OCTR_ask_point_neighbors(const OCTR_octree_s *octree, const double point[3],
                                                 double radius);
// The same, only those the filter accepts and (frustum not null) not
// wholly outside the frustum.
std::vector<OCTR_tag_t> OCTR_ask_point_neighbors_filtered(const OCTR_octree_s *octree, const double point[3],
                                                          double radius, const OCTR_frustum_s *frustum,
                                                          OCTR_filter_fn_t filter, void *data);
// Other objects whose box comes within `radius` of the object's box (none
// for an object not in the tree).
std::vector<OCTR_tag_t> OCTR_ask_object_neighbors_filtered(const OCTR_octree_s *octree, OCTR_tag_t object,
                                                           double radius, OCTR_filter_fn_t filter,
                                                           void *data);
// Accepted objects whose box lies wholly farther than `radius` from the point.
std::vector<OCTR_tag_t> OCTR_ask_objects_outside_sphere(const OCTR_octree_s *octree, const double point[3],
                                                        double radius, OCTR_filter_fn_t filter, void *data);
// Accepted objects wholly outside the frustum, and those not wholly outside.
std::vector<OCTR_tag_t> OCTR_ask_filter_objects_outside_frustum(const OCTR_octree_s *octree,
                                                                const OCTR_frustum_s *frustum,
                                                                OCTR_filter_fn_t filter, void *data);
std::vector<OCTR_tag_t> OCTR_ask_objects_in_frustum_filtered(const OCTR_octree_s *octree,
                                                             const OCTR_frustum_s *frustum,
                                                             OCTR_filter_fn_t filter, void *data);

// The same two, only objects whose flags meet the condition (null: any).
std::vector<OCTR_tag_t> OCTR_ask_flagged_objects_outside_frustum(const OCTR_octree_s *octree,
                                                                 const OCTR_frustum_s *frustum,
                                                                 const OCTR_flag_condition_s *want,
                                                                 OCTR_filter_fn_t filter, void *data);
std::vector<OCTR_tag_t> OCTR_ask_flagged_objects_in_frustum(const OCTR_octree_s *octree,
                                                            const OCTR_frustum_s *frustum,
                                                            const OCTR_flag_condition_s *want,
                                                            OCTR_filter_fn_t filter, void *data);

// The frustum of a box (its six faces); false for a box that is not ordered.
bool OCTR_frustum_of_box(const double box[6], OCTR_frustum_s *frustum);
// Whether a box lies wholly outside a frustum.
bool OCTR_box_outside_frustum(const OCTR_frustum_s *frustum, const double box[6]);

// ---- The display's octree and its views' frustums -----------------------------
// Every object that has a model box and a record in a view, filed under
// that box; the display keeps it as objects come, move and go.
OCTR_octree_s *DISPLAY_ask_octree();
// A view's frustum from its matrix, scale and x/y clipping; its depth runs
// between the clip depths where the view clips, else it spans the model
// (the octree's model bounds, or the view's origin when there is no model).
bool DSS_OCTR_ask_view_frustum(int view, OCTR_frustum_s *frustum);
// The centres of the frustum's front face (nearest the eye) and back face.
bool DSS_OCTR_ask_front_point(int view, double point[3]);
bool DSS_OCTR_ask_back_point(int view, double point[3]);
// The box round a frustum's corners.
bool DSS_OCTR_ask_frustum_bounds(const OCTR_frustum_s *frustum, double box[6]);
