// The kernel's entities and transforms, shared by its query files.
#pragma once
#include "mxkernel/kernel.h"

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace mxk {

struct entity_s {
  MK_tag_t tag = 0;
  int kind = KI_CLASS_NONE;
  MK_model_tag_t object = 0; // body, face, edge: the model's object
  bool sheet = false;        // body
  std::size_t body = 0;      // face, loop, edge, vertex: index of its body
  std::size_t face = 0;      // loop: index of its face
  std::size_t ends[2] = {0, 0}; // edge: start and end vertex
  double point[3] = {0, 0, 0};  // vertex: its point; face: a point of its plane
  double normal[3] = {0, 0, 0}; // face
  std::vector<std::size_t> faces;    // body: its faces; edge: the faces it bounds
  std::vector<std::size_t> loops;    // face: outer first; edge: the loops it lies in
  std::vector<std::size_t> edges;    // body: all; loop: in loop order; vertex: the edges meeting there
  std::vector<std::size_t> vertices; // body
  // ---- curved faces and surfaces
  int surface = KI_SURFACE_PLANE; // face: the kind of its surface
  std::size_t surface_entity = 0; // face: its surface; surface: its face
  double axis[3] = {0, 0, 0};     // cylindrical face: its unit axis (`point` on it); arc edge: its turning axis
  double reference[3] = {0, 0, 0}; // face: the direction of parameter u (angle 0 of a cylinder)
  double across[3] = {0, 0, 0};   // face: the direction of parameter v of a plane, angle pi/2 of a cylinder
  double radius = 0;              // cylindrical face, arc edge
  bool arc = false;               // edge: an arc about `centre`, the shorter way from start to end
  double centre[3] = {0, 0, 0};   // arc edge
};

struct kernel_s {
  bool built = false;
  unsigned model_change = 0;
  unsigned generation = 0;
  std::vector<entity_s> entities;
  std::unordered_map<MK_model_tag_t, std::size_t> of_object;
};

// The kernel, rebuilt first when the model changed.
kernel_s &kernel();
// An entity of a class (KI_CLASS_NONE: any), null for a stale or unknown tag.
const entity_s *find(MK_tag_t tag, int kind);
void face_plane(const kernel_s &k, entity_s &face);
void loop_points(const kernel_s &k, const entity_s &loop, std::vector<const double *> *out);

// ---- curved faces (cylinder.cpp) ----
// A cylinder and an arc as a transform places them (kernel units).
struct cylinder_s {
  double point[3], axis[3], reference[3], across[3];
  double radius;
};
struct arc_s {
  double centre[3], axis[3], start[3], end[3];
  double radius;
};
void place_cylinder(const entity_s &face, MK_tag_t transform, cylinder_s *out);
void place_arc(const entity_s &edge, MK_tag_t transform, arc_s *out);
// A point's parameters on a cylinder: angle in (-pi, pi], height.
void cylinder_parameters(const cylinder_s &c, const double p[3], double uv[2]);
void cylinder_point(const cylinder_s &c, const double uv[2], double p[3]);
// Whether a cylindrical face (placed as `c` by `transform`) holds the
// parameters; its boundary counts as in.
bool cylinder_face_holds(const entity_s &face, MK_tag_t transform, const cylinder_s &c, const double uv[2]);
// Where the line o + t d meets the cylinder: the number of t values (0 to
// 2, ascending); none for a line along the axis.
int line_meets_cylinder(const cylinder_s &c, const double o[3], const double d[3], double t[2]);
// The arc's point nearest a point, and nearest the line o + t d (with its
// distance from the line and t).
void arc_nearest_point(const arc_s &a, const double p[3], double out[3]);
double arc_nearest_line(const arc_s &a, const double o[3], const double d[3], double out[3], double *t);
// Whether a planar face (placed by `transform`) holds a point of its plane;
// its boundary counts as in.
bool planar_face_holds(const entity_s &face, MK_tag_t transform, const double p[3]);

// Transforms: a placement in kernel units applied to a point (0: none).
bool is_transform(MK_tag_t tag);
bool apply_transform(MK_tag_t transform, const double in[3], double out[3]);
void forget_occurrence_transforms();
void reset_transforms();

} // namespace mxk
