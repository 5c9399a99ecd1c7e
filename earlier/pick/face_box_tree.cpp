// The face-box tree: built top-down by median splits on the longest side
// of the faces' centres, walked with the projected corners of each node.
#include "face_box_tree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

constexpr int LEAF_FACES = 4;
constexpr int AXES = 3;
constexpr int CORNERS = 8;
// A node is judged only where every weight is at least this share of the
// sizes summed into it (and above any weight the projection would clamp):
// the weight's sign and size are then sure whatever the rounding.
constexpr double SURE_WEIGHT_SHARE = 1e-6;
constexpr double SMALLEST_SURE_WEIGHT = 1e-15;
// How much of the sizes summed into a projected coordinate a node must
// clear the pick square by; far above double rounding, far below a pick.
constexpr double ROUNDING_SHARE = 1e-9;

using tree_s = FACET_DISP_face_tree_s;

const float *box_of(const float *boxes, int face) { return &boxes[static_cast<std::size_t>(face) * 6]; }

bool box_finite(const float *box) {
  return std::all_of(box, box + 6, [](float x) { return std::isfinite(x); });
}

double centre(const float *box, int axis) {
  return (static_cast<double>(box[axis]) + static_cast<double>(box[axis + AXES])) / 2;
}

// The node's box over every corner of its faces' boxes (a box whose
// minimum passes its maximum still has its corners held).
void bound(const float *boxes, const int *faces, int count, tree_s::node_s *node) {
  std::fill(node->low, node->low + AXES, std::numeric_limits<float>::max());
  std::fill(node->high, node->high + AXES, std::numeric_limits<float>::lowest());
  for (int i = 0; i < count; ++i) {
    const float *box = box_of(boxes, faces[i]);
    for (int a = 0; a < AXES; ++a) {
      node->low[a] = std::min({node->low[a], box[a], box[a + AXES]});
      node->high[a] = std::max({node->high[a], box[a], box[a + AXES]});
    }
  }
}

int longest_axis(const float *boxes, const int *faces, int count) {
  double low[AXES], high[AXES];
  std::fill(low, low + AXES, HUGE_VAL);
  std::fill(high, high + AXES, -HUGE_VAL);
  for (int i = 0; i < count; ++i)
    for (int a = 0; a < AXES; ++a) {
      const double c = centre(box_of(boxes, faces[i]), a);
      low[a] = std::min(low[a], c);
      high[a] = std::max(high[a], c);
    }
  int longest = 0;
  for (int a = 1; a < AXES; ++a)
    if (high[a] - low[a] > high[longest] - low[longest])
      longest = a;
  return longest;
}

// Builds the node of faces[first] to faces[first + count - 1] and those
// under it; its index.
int build(const float *boxes, tree_s *tree, int first, int count) {
  const int at = static_cast<int>(tree->nodes.size());
  tree->nodes.emplace_back();
  int *faces = tree->faces.data() + first;
  bound(boxes, faces, count, &tree->nodes[static_cast<std::size_t>(at)]);
  if (count <= LEAF_FACES) {
    tree->nodes[static_cast<std::size_t>(at)].first = first;
    tree->nodes[static_cast<std::size_t>(at)].count = count;
    return at;
  }
  const int axis = longest_axis(boxes, faces, count);
  const int half = count / 2;
  std::nth_element(faces, faces + half, faces + count, [&](int a, int b) {
    return centre(box_of(boxes, a), axis) < centre(box_of(boxes, b), axis);
  });
  build(boxes, tree, first, half);
  const int second = build(boxes, tree, first + half, count - half);
  tree->nodes[static_cast<std::size_t>(at)].first = second;
  tree->nodes[static_cast<std::size_t>(at)].count = 0;
  return at;
}

// Whether no point of the node's box can project into the pick square.
bool node_misses(const tree_s::node_s &node, const double m[16], double radius) {
  double min_x = HUGE_VAL, min_y = HUGE_VAL, max_x = -HUGE_VAL, max_y = -HUGE_VAL;
  double margin = 0;
  bool positive = false, negative = false;
  for (int c = 0; c < CORNERS; ++c) {
    const double p[AXES] = {(c & 1) != 0 ? node.high[0] : node.low[0],
                            (c & 2) != 0 ? node.high[1] : node.low[1],
                            (c & 4) != 0 ? node.high[2] : node.low[2]};
    double value[4], size[4];
    for (int row = 0; row < 4; ++row) {
      const double *r = &m[4 * row];
      value[row] = r[0] * p[0] + r[1] * p[1] + r[2] * p[2] + r[3];
      size[row] = std::fabs(r[0] * p[0]) + std::fabs(r[1] * p[1]) + std::fabs(r[2] * p[2]) +
                  std::fabs(r[3]);
    }
    const double w = std::fabs(value[3]);
    if (!(w > SMALLEST_SURE_WEIGHT && w > SURE_WEIGHT_SHARE * size[3]))
      return false;
    (value[3] > 0 ? positive : negative) = true;
    const double x = value[0] / value[3], y = value[1] / value[3];
    min_x = std::min(min_x, x);
    min_y = std::min(min_y, y);
    max_x = std::max(max_x, x);
    max_y = std::max(max_y, y);
    margin = std::max(margin, (size[0] + size[1]) / w + std::fabs(x) + std::fabs(y));
  }
  // A weight changing sign within the box folds its projection: no bound.
  if (positive && negative)
    return false;
  const double reach = radius + ROUNDING_SHARE * margin;
  return min_x >= reach || min_y >= reach || max_x <= -reach || max_y <= -reach;
}

} // namespace

void FACET_DISP__build_face_tree(const float *boxes, int face_count, FACET_DISP_face_tree_s *tree) {
  tree->nodes.clear();
  tree->faces.clear();
  tree->unbounded.clear();
  for (int f = 0; f < face_count; ++f)
    (box_finite(box_of(boxes, f)) ? tree->faces : tree->unbounded).push_back(f);
  if (!tree->faces.empty()) {
    tree->nodes.reserve(tree->faces.size());
    build(boxes, tree, 0, static_cast<int>(tree->faces.size()));
  }
  tree->nodes.shrink_to_fit();
  tree->faces.shrink_to_fit();
  tree->unbounded.shrink_to_fit();
}

void FACET_DISP__faces_near_pick(const FACET_DISP_face_tree_s &tree, const double transform[16],
                                 double radius, std::vector<int> *faces) {
  faces->assign(tree.unbounded.begin(), tree.unbounded.end());
  if (!tree.nodes.empty()) {
    // Median splits keep the depth within the bits of a face count.
    std::array<int, 64> pending{};
    std::size_t waiting = 0;
    pending[waiting++] = 0;
    while (waiting > 0) {
      const int at = pending[--waiting];
      const tree_s::node_s &node = tree.nodes[static_cast<std::size_t>(at)];
      if (node_misses(node, transform, radius))
        continue;
      if (node.count > 0) {
        faces->insert(faces->end(), tree.faces.begin() + node.first,
                      tree.faces.begin() + node.first + node.count);
        continue;
      }
      pending[waiting++] = node.first;
      pending[waiting++] = at + 1;
    }
  }
  std::sort(faces->begin(), faces->end());
}
