// The kernel's entities and transforms, shared by its query files.
#pragma once
#include "mxkernel/kernel.h"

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
  std::vector<std::size_t> edges;    // body: all; loop: in loop order
  std::vector<std::size_t> vertices; // body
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

// Transforms: a placement in kernel units applied to a point (0: none).
bool is_transform(MK_tag_t tag);
bool apply_transform(MK_tag_t transform, const double in[3], double out[3]);
void forget_occurrence_transforms();
void reset_transforms();

} // namespace mxk
