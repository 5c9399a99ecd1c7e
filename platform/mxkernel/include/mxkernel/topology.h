// The kernel's topology as selection intent walks it: the edges at a
// vertex (kept in an index, so a walk along a chain never passes over the
// whole body), an edge's faces and fins, its kind, the tangents at its
// ends, the topology a ray meets, and the topology nearest a point.
#pragma once
#include <vector>

#include "mxkernel/kernel.h"

// The edges meeting at a vertex, in tag order; empty for no vertex.
std::vector<MK_tag_t> MK_VERTEX_ask_edges(MK_tag_t vertex);
// An edge's faces (one for a laminar edge, two otherwise): 0, or
// KI_ERR_BAD_TAG.
int MK_EDGE_ask_faces(MK_tag_t edge, std::vector<MK_tag_t> *faces);
// An edge's fins, one per use of the edge in a loop (here the loops
// themselves): 0, or KI_ERR_BAD_TAG.
int MK_EDGE_ask_fins(MK_tag_t edge, std::vector<MK_tag_t> *fins);
// An edge's kind: laminar (one fin) or normal (two).
inline constexpr int MK_EDGE_TYPE_LAMINAR = 3701;
inline constexpr int MK_EDGE_TYPE_NORMAL = 3702;
int MK_EDGE_ask_type(MK_tag_t edge, int *type);
// Unit tangents at an edge's start and end, along the edge (kernel
// units, unplaced): 0, or KI_ERR_BAD_TAG.
int MK_EDGE_ask_end_tangents(MK_tag_t edge, double start_tangent[3], double end_tangent[3]);
// The faces on an edge's other side from a face across it; 0 for a
// laminar edge or a face the edge does not bound.
MK_tag_t MK_EDGE_ask_other_face(MK_tag_t edge, MK_tag_t face);
// The unit outward normal of a face at the point of it nearest a point.
bool MK_FACE_ask_normal_at(MK_tag_t face, const double point[3], double normal[3]);

// The faces of a body a ray meets (kernel units, unplaced body), nearest
// the origin first; release the answer with MK_BODY_pick_topols_r_f.
struct MK_BODY_pick_topols_r_s {
  std::vector<MK_tag_t> topols;
  std::vector<double> points;    // 3 per hit
  std::vector<double> distances; // along the ray
};
int MK_BODY_pick_topols(MK_tag_t body, const double origin[3], const double direction[3],
                        MK_BODY_pick_topols_r_s *results);
void MK_BODY_pick_topols_r_f(MK_BODY_pick_topols_r_s *results);

// The topology of a body nearest a point within a tolerance (kernel
// units). Option tokens say what is looked for; the ones selection
// intent passes ask for vertices and edges.
inline constexpr int MK_RANGE_TOKEN_NEAREST = 18260;
inline constexpr int MK_RANGE_TOKEN_EDGES_VERTICES = 23760;
inline constexpr int MK_RANGE_STATUS_FOUND = 0;
inline constexpr int MK_RANGE_STATUS_NOT_FOUND = 18272;
// The result classes: a vertex, an edge, or the vertex nearest on an edge
// (5004) or on a face (5006), whose second entity is the topology itself.
inline constexpr int MK_RANGE_CLASS_VERTEX = KI_CLASS_VERTEX;
inline constexpr int MK_RANGE_CLASS_EDGE = KI_CLASS_EDGE;
inline constexpr int MK_RANGE_CLASS_EDGE_VERTEX = 5004;
inline constexpr int MK_RANGE_CLASS_FACE_EDGE = 5006;
struct MK_TOPOL_range_result_s {
  int status;           // MK_RANGE_STATUS_
  int result_class;     // MK_RANGE_CLASS_
  MK_tag_t entities[2];
  double point[3];      // the nearest point
  double distance;
};
// 0 with the result (status 18272 when nothing lies within the tolerance),
// or KI_ERR_BAD_TAG / KI_ERR_BAD_VALUE.
int MK_TOPOL_range_vector(const double point[3], MK_tag_t body, double tolerance, int token1, int token2,
                          MK_TOPOL_range_result_s *result);
