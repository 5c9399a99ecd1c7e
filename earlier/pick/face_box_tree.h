// A bounding-volume tree over a facet body's face boxes, so that a pick
// visits only the faces whose boxes can meet it instead of every face of
// the body. The tree only narrows: each face it hands back still takes the
// pick's own box test, so a pick finds the same faces with or without it.
#pragma once
#include <vector>

struct FACET_DISP_face_tree_s {
  // A node's box holds every corner of its faces' boxes. A leaf holds
  // faces[first] to faces[first + count - 1]; an inner node (count 0) has
  // its first child right after it and its second at `first`.
  struct node_s {
    float low[3];
    float high[3];
    int first;
    int count;
  };
  std::vector<node_s> nodes;
  std::vector<int> faces;
  // Faces whose boxes have a coordinate that is not finite: no bound
  // holds them, so every pick tests them.
  std::vector<int> unbounded;
};

// Builds the tree of `face_count` boxes of six floats each (minimum x, y,
// z, maximum x, y, z), replacing what the tree held.
void FACET_DISP__build_face_tree(const float *boxes, int face_count, FACET_DISP_face_tree_s *tree);

// The faces, ascending, whose boxes may meet the pick square of half-side
// `radius` round the origin of pick space, `transform` (row-major, column
// points, divided by w) taking box coordinates there. A face left out
// cannot meet it: a node is passed over only when every point of its box
// projects without a clamped or changing weight and the projection misses
// the square by more than the arithmetic's error.
void FACET_DISP__faces_near_pick(const FACET_DISP_face_tree_s &tree, const double transform[16],
                                 double radius, std::vector<int> *faces);
