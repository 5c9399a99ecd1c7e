// Rule inputs: clearing, copying and freeing them per kind, comparing two
// rules and hashing one the way the comparison sees it.
#include "featmodel/sc/rules.h"
#include "sc_internal.h"

#include <cstring>
#include <functional>

namespace {

// Which arrays a kind's input holds.
enum class layout_e { none, entities, chain, body, vertex, multi_tangent, region, adjacent, feature_chain, fillet };

// Maps each kind to the input member it uses. Kinds not listed give none: they compare equal, hash
// only their kind and own no arrays.
layout_e layout_of(int kind) {
  switch (kind) {
  case SC_EDGE_DUMB_EDGES:
  case SC_EDGE_BOUNDARY_EDGES:
  case SC_FACE_DUMB_FACES:
  case SC_FACE_FEATURE_FACES:
  case SC_CURVE_DUMB_CURVES:
  case SC_CURVE_FEATURE_CURVES:
  case SC_DUMB_OBJECTS: return layout_e::entities;
  case SC_EDGE_CHAIN_EDGES:
  case SC_EDGE_TANGENT_EDGES: return layout_e::chain;
  case SC_EDGE_BODY_EDGES:
  case SC_EDGE_SHBNDARY_EDGES:
  case SC_FACE_BODY_FACES: return layout_e::body;
  case SC_EDGE_VERTEX_EDGES:
  case SC_EDGE_VERTEX_TANGENT_EDGES: return layout_e::vertex;
  case SC_EDGE_MULTI_TANGENT_EDGES: return layout_e::multi_tangent;
  case SC_FACE_REGION_FACES:
  case SC_FACE_TANGENT_FACES: return layout_e::region;
  case SC_FACE_ADJACENT_FACES: return layout_e::adjacent;
  case SC_CURVE_FEATURE_CHAIN:
  case SC_CURVE_FEATURE_TANGENT_CHAIN: return layout_e::feature_chain;
  case SC_CURVE_FILLET_CHAIN: return layout_e::fillet;
  default: return layout_e::none;
  }
}

// Null or a count of zero or less gives null. Otherwise the result is a new[] array that
// SC_free_input_data releases with delete[].
template <typename T> const T *copy_array(const T *from, int count) {
  if (from == nullptr || count <= 0)
    return nullptr;
  T *to = new T[static_cast<std::size_t>(count)];
  std::copy(from, from + count, to);
  return to;
}

// Each nested input is deep-copied with its own kind, so a region inside a region is copied
// recursively. The copies are released by SC_free_input_data's region branch.
const QJ_SC_input_data_s *copy_inputs(const int *kinds, const QJ_SC_input_data_s *from, int count) {
  if (from == nullptr || kinds == nullptr || count <= 0)
    return nullptr;
  auto *to = new QJ_SC_input_data_s[static_cast<std::size_t>(count)];
  for (int i = 0; i < count; ++i)
    SC_copy_input_data(kinds[i], &from[i], &to[i]);
  return to;
}

// With a positive count and a null pointer, the arrays are equal only when both are null. A count
// of zero or less is equal whatever the pointers are.
template <typename T> bool same_array(const T *a, const T *b, int count) {
  if (count > 0 && (a == nullptr || b == nullptr))
    return a == b;
  for (int i = 0; i < count; ++i)
    if (a[i] != b[i])
      return false;
  return true;
}

// Counts are compared before the arrays, so same_array reads only as many entries as both inputs
// hold. Reals compare with ==, so -0 and 0 match.
bool same_data(int kind, const QJ_SC_input_data_s *a, const QJ_SC_input_data_s *b) {
  switch (layout_of(kind)) {
  case layout_e::entities:
    return a->entities.count == b->entities.count &&
           same_array(a->entities.tags, b->entities.tags, a->entities.count);
  case layout_e::chain:
    return a->chain.start == b->chain.start && a->chain.end == b->chain.end &&
           a->chain.from_end == b->chain.from_end && a->chain.angle_tolerance == b->chain.angle_tolerance &&
           a->chain.tangent == b->chain.tangent;
  case layout_e::body: return a->body.body == b->body.body;
  case layout_e::vertex:
    return a->vertex.edge == b->vertex.edge && a->vertex.near_start == b->vertex.near_start &&
           a->vertex.angle_tolerance == b->vertex.angle_tolerance && a->vertex.tangent == b->vertex.tangent;
  case layout_e::multi_tangent:
    return a->multi_tangent.count == b->multi_tangent.count &&
           same_array(a->multi_tangent.starts, b->multi_tangent.starts, a->multi_tangent.count) &&
           a->multi_tangent.angle_tolerance == b->multi_tangent.angle_tolerance &&
           a->multi_tangent.tangent == b->multi_tangent.tangent;
  case layout_e::region: {
    const SC_region_input_s &x = a->region, &y = b->region;
    if (x.seed != y.seed || x.boundary_count != y.boundary_count || x.angle_tolerance != y.angle_tolerance ||
        x.rule_count != y.rule_count || !same_array(x.boundary, y.boundary, x.boundary_count) ||
        !same_array(x.rule_kinds, y.rule_kinds, x.rule_count))
      return false;
    // The rule kinds were already found equal, so x's kinds serve for both sides of each nested
    // comparison.
    for (int i = 0; i < x.rule_count; ++i)
      if (!same_data(x.rule_kinds[i], &x.rule_inputs[i], &y.rule_inputs[i]))
        return false;
    return true;
  }
  case layout_e::adjacent: return a->adjacent.face == b->adjacent.face;
  case layout_e::feature_chain: {
    const SC_feature_chain_input_s &x = a->feature_chain, &y = b->feature_chain;
    return x.count == y.count && x.feature == y.feature && x.seed == y.seed && x.closed_seed == y.closed_seed &&
           x.chaining_tolerance == y.chaining_tolerance && x.angle_tolerance == y.angle_tolerance;
  }
  case layout_e::fillet: {
    const SC_fillet_input_s &x = a->fillet, &y = b->fillet;
    return x.feature_count == y.feature_count && x.body_count == y.body_count && x.curve_count == y.curve_count &&
           same_array(x.features, y.features, x.feature_count) && same_array(x.bodies, y.bodies, x.body_count) &&
           same_array(x.curves, y.curves, x.curve_count) && x.seed == y.seed && x.end == y.end &&
           x.direction == y.direction && x.tangent == y.tangent && x.pick_point[0] == y.pick_point[0] &&
           x.pick_point[1] == y.pick_point[1] && x.pick_point[2] == y.pick_point[2] &&
           x.chaining_tolerance == y.chaining_tolerance && x.angle_tolerance == y.angle_tolerance;
  }
  case layout_e::none: return true;
  }
  return false;
}

// Kinds must match and belong to the asked class. A null input is never equal to anything, not
// even another null.
bool same_rule(SC_rule_class_t rule_class, int kind1, const QJ_SC_input_data_s *input1, int kind2,
               const QJ_SC_input_data_s *input2) {
  if (kind1 != kind2 || SC_class_of_kind(kind1) != rule_class || input1 == nullptr || input2 == nullptr)
    return false;
  return same_data(kind1, input1, input2);
}

struct hasher_s {
  // The state starts at a fixed nonzero value. Each add mixes the new value with shifted copies of
  // h, so the order in which values are added changes the result.
  std::uint64_t h = 1469598103934665603ull;
  void add(std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  }
  void add_real(double d) {
    if (d == 0)
      d = 0; // -0 and 0 compare equal
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    add(bits);
  }
  // The count goes in first, so arrays of different lengths hash apart. A null array adds only its
  // count.
  void add_tags(const SC_tag_t *tags, int count) {
    add(static_cast<std::uint64_t>(count));
    for (int i = 0; i < count && tags != nullptr; ++i)
      add(tags[i]);
  }
};

// The kind is mixed first, so two kinds with the same fields hash apart. Only fields that
// same_data also compares are read, so inputs that compare equal always hash equal. Inputs that
// differ only in a field left out here, such as a fillet's tolerances or pick point, hash the
// same.
void hash_data(hasher_s &h, int kind, const QJ_SC_input_data_s *in) {
  h.add(static_cast<std::uint64_t>(kind));
  switch (layout_of(kind)) {
  case layout_e::entities: h.add_tags(in->entities.tags, in->entities.count); break;
  case layout_e::chain:
    h.add(in->chain.start);
    h.add(in->chain.end);
    h.add(in->chain.from_end);
    h.add_real(in->chain.angle_tolerance);
    h.add(in->chain.tangent);
    break;
  case layout_e::body: h.add(in->body.body); break;
  case layout_e::vertex:
    h.add(in->vertex.edge);
    h.add(in->vertex.near_start);
    h.add_real(in->vertex.angle_tolerance);
    h.add(in->vertex.tangent);
    break;
  case layout_e::multi_tangent:
    h.add_tags(in->multi_tangent.starts, in->multi_tangent.count);
    h.add_real(in->multi_tangent.angle_tolerance);
    h.add(in->multi_tangent.tangent);
    break;
  case layout_e::region:
    h.add(in->region.seed);
    h.add_tags(in->region.boundary, in->region.boundary_count);
    h.add_real(in->region.angle_tolerance);
    h.add(static_cast<std::uint64_t>(in->region.rule_count));
    for (int i = 0; i < in->region.rule_count; ++i)
      hash_data(h, in->region.rule_kinds[i], &in->region.rule_inputs[i]);
    break;
  case layout_e::adjacent: h.add(in->adjacent.face); break;
  case layout_e::feature_chain:
    h.add(in->feature_chain.feature);
    h.add(in->feature_chain.seed);
    h.add_real(in->feature_chain.chaining_tolerance);
    h.add_real(in->feature_chain.angle_tolerance);
    break;
  case layout_e::fillet:
    h.add_tags(in->fillet.features, in->fillet.feature_count);
    h.add_tags(in->fillet.bodies, in->fillet.body_count);
    h.add_tags(in->fillet.curves, in->fillet.curve_count);
    h.add(in->fillet.seed);
    h.add(in->fillet.end);
    break;
  case layout_e::none: break;
  }
}

} // namespace

// Edge kinds are taken as 0 through 11 by number. Face and curve kinds are taken as the values
// between their first and last kinds. Any other value is SC_NO_CLASS.
SC_rule_class_t SC_class_of_kind(int kind) {
  if (kind >= 0 && kind <= 11)
    return SC_EDGE_c;
  if (kind >= SC_FACE_DUMB_FACES && kind <= SC_FACE_ADJACENT_FACES)
    return SC_FACE_c;
  if (kind >= SC_CURVE_DUMB_CURVES && kind <= SC_CURVE_FILLET_CHAIN)
    return SC_CURVE_c;
  return SC_NO_CLASS;
}

// The kind is ignored. The whole input is zeroed, so owned is false, every pointer is null and
// every count is zero.
void SC_init_input_data(int, QJ_SC_input_data_s *input) {
  if (input != nullptr)
    std::memset(static_cast<void *>(input), 0, sizeof *input);
}

// Arrays are released only when owned is set, as SC_copy_input_data sets it. A borrowed input is
// just cleared. Clearing at the end makes a second free do nothing.
void SC_free_input_data(int kind, QJ_SC_input_data_s *input) {
  if (input == nullptr)
    return;
  if (input->owned) {
    switch (layout_of(kind)) {
    case layout_e::entities: delete[] input->entities.tags; break;
    case layout_e::multi_tangent: delete[] input->multi_tangent.starts; break;
    case layout_e::region: {
      // Nested inputs are freed with their own kinds before the arrays that hold them are deleted.
      auto *inputs = const_cast<QJ_SC_input_data_s *>(input->region.rule_inputs);
      for (int i = 0; i < input->region.rule_count && inputs != nullptr; ++i)
        SC_free_input_data(input->region.rule_kinds[i], &inputs[i]);
      delete[] inputs;
      delete[] input->region.rule_kinds;
      delete[] input->region.boundary;
      break;
    }
    case layout_e::fillet:
      delete[] input->fillet.features;
      delete[] input->fillet.bodies;
      delete[] input->fillet.curves;
      break;
    default: break;
    }
  }
  SC_init_input_data(kind, input);
}

// to is zeroed first, so any arrays it already owned are not released here. A null from leaves to
// zeroed and not owned.
void SC_copy_input_data(int kind, const QJ_SC_input_data_s *from, QJ_SC_input_data_s *to) {
  SC_init_input_data(kind, to);
  if (from == nullptr)
    return;
  // The byte copy carries every scalar and the borrowed pointers. The switch then replaces each
  // array pointer with a fresh copy. Layouts without arrays need nothing more.
  std::memcpy(static_cast<void *>(to), from, sizeof *to);
  to->owned = true;
  switch (layout_of(kind)) {
  case layout_e::entities: to->entities.tags = copy_array(from->entities.tags, from->entities.count); break;
  case layout_e::multi_tangent:
    to->multi_tangent.starts = copy_array(from->multi_tangent.starts, from->multi_tangent.count);
    break;
  case layout_e::region:
    to->region.boundary = copy_array(from->region.boundary, from->region.boundary_count);
    to->region.rule_kinds = copy_array(from->region.rule_kinds, from->region.rule_count);
    to->region.rule_inputs = copy_inputs(from->region.rule_kinds, from->region.rule_inputs, from->region.rule_count);
    break;
  case layout_e::fillet:
    to->fillet.features = copy_array(from->fillet.features, from->fillet.feature_count);
    to->fillet.bodies = copy_array(from->fillet.bodies, from->fillet.body_count);
    to->fillet.curves = copy_array(from->fillet.curves, from->fillet.curve_count);
    break;
  default: break;
  }
}

bool SC_FACE__is_data_same(int kind1, const QJ_SC_input_data_s *input1, int kind2,
                           const QJ_SC_input_data_s *input2) {
  return same_rule(SC_FACE_c, kind1, input1, kind2, input2);
}

bool SC_EDGE__is_data_same(int kind1, const QJ_SC_input_data_s *input1, int kind2,
                           const QJ_SC_input_data_s *input2) {
  return same_rule(SC_EDGE_c, kind1, input1, kind2, input2);
}

bool SC_CURVE__is_data_same(int kind1, const QJ_SC_input_data_s *input1, int kind2,
                            const QJ_SC_input_data_s *input2) {
  return same_rule(SC_CURVE_c, kind1, input1, kind2, input2);
}

// A null input returns the starting state unchanged.
std::uint64_t SC_hash_input_data(int kind, const QJ_SC_input_data_s *input) {
  hasher_s h;
  if (input != nullptr)
    hash_data(h, kind, input);
  return h.h;
}
