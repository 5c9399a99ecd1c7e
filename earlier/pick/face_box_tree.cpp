// The face-box tree: the faces in the order of their centres along a
// space-filling curve, halved down to leaves of a few faces, each node's
// box the union of its children's; walked with the projected corners of
// each node.
#include "face_box_tree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

// Faces are put in the order of their centres along a space-filling curve
// (a Morton code of so many steps an axis), so that faces near each other
// sit near each other in the order, and the tree halves that order.
constexpr int CODE_BITS = 10;
constexpr std::uint32_t CODE_STEPS = 1U << CODE_BITS;

// The code's bits for one axis, spread to every third bit.
std::uint32_t spread(std::uint32_t v) {
  std::uint32_t out = 0;
  for (int bit = 0; bit < CODE_BITS; ++bit)
    out |= ((v >> bit) & 1U) << (AXES * bit);
  return out;
}

std::vector<std::uint32_t> centre_codes(const float *boxes, const std::vector<int> &faces) {
  double low[AXES], high[AXES];
  std::fill(low, low + AXES, HUGE_VAL);
  std::fill(high, high + AXES, -HUGE_VAL);
  for (int f : faces)
    for (int a = 0; a < AXES; ++a) {
      low[a] = std::min(low[a], centre(box_of(boxes, f), a));
      high[a] = std::max(high[a], centre(box_of(boxes, f), a));
    }
  std::vector<std::uint32_t> codes;
  codes.reserve(faces.size());
  for (int f : faces) {
    std::uint32_t code = 0;
    for (int a = 0; a < AXES; ++a) {
      const double extent = high[a] - low[a];
      const double share = extent > 0 ? (centre(box_of(boxes, f), a) - low[a]) / extent : 0;
      const auto step = static_cast<std::uint32_t>(
          std::clamp(share * CODE_STEPS, 0.0, static_cast<double>(CODE_STEPS - 1)));
      code |= spread(step) << a;
    }
    codes.push_back(code);
  }
  return codes;
}

// Sorts the faces by their codes, a face's place among equal codes kept:
// one counting pass a digit of the code.
void sort_by_code(std::vector<int> *faces, std::vector<std::uint32_t> *codes) {
  constexpr int DIGIT_BITS = CODE_BITS;
  constexpr std::uint32_t DIGITS = 1U << DIGIT_BITS;
  std::vector<int> faces_out(faces->size());
  std::vector<std::uint32_t> codes_out(codes->size());
  for (int shift = 0; shift < AXES * CODE_BITS; shift += DIGIT_BITS) {
    std::vector<std::size_t> starts(DIGITS + 1, 0);
    for (std::uint32_t code : *codes)
      ++starts[((code >> shift) & (DIGITS - 1)) + 1];
    for (std::uint32_t d = 0; d < DIGITS; ++d)
      starts[d + 1] += starts[d];
    for (std::size_t i = 0; i < codes->size(); ++i) {
      const std::size_t to = starts[((*codes)[i] >> shift) & (DIGITS - 1)]++;
      faces_out[to] = (*faces)[i];
      codes_out[to] = (*codes)[i];
    }
    faces->swap(faces_out);
    codes->swap(codes_out);
  }
}

// A leaf's box over every corner of its faces' boxes (a box whose minimum
// passes its maximum still has its corners held).
void bound_leaf(const float *boxes, const int *faces, int count, tree_s::node_s *node) {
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

// Builds the node of faces[first] to faces[first + count - 1] and those
// under it, halving the range; its index.
int build(const float *boxes, tree_s *tree, int first, int count) {
  const int at = static_cast<int>(tree->nodes.size());
  tree->nodes.emplace_back();
  if (count <= LEAF_FACES) {
    tree_s::node_s &leaf = tree->nodes[static_cast<std::size_t>(at)];
    bound_leaf(boxes, tree->faces.data() + first, count, &leaf);
    leaf.first = first;
    leaf.count = count;
    return at;
  }
  const int half = count / 2;
  const int left = build(boxes, tree, first, half);
  const int right = build(boxes, tree, first + half, count - half);
  tree_s::node_s &node = tree->nodes[static_cast<std::size_t>(at)];
  const tree_s::node_s &a = tree->nodes[static_cast<std::size_t>(left)];
  const tree_s::node_s &b = tree->nodes[static_cast<std::size_t>(right)];
  for (int axis = 0; axis < AXES; ++axis) {
    node.low[axis] = std::min(a.low[axis], b.low[axis]);
    node.high[axis] = std::max(a.high[axis], b.high[axis]);
  }
  node.first = right;
  node.count = 0;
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
    std::vector<std::uint32_t> codes = centre_codes(boxes, tree->faces);
    sort_by_code(&tree->faces, &codes);
    tree->nodes.reserve(tree->faces.size() / 2 + 1);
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
    // Halving the faces keeps the depth within the bits of a face count.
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
