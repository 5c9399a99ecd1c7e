// A loose octree of model-space boxes. Each object sits in the smallest
// cell whose loose bounds (the cell grown by half its size on every side)
// hold its box: the cell that holds the box's centre, on the deepest level
// whose cells are at least as large as the box. Queries prune whole cells
// whose objects lie wholly inside or wholly outside what they ask about.
#include "modeldoc/display/octree.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <queue>
#include <tuple>
#include <unordered_map>

namespace {

// A query point a float can hold: one beyond it (or not a number) is near
// nothing, whatever precision the build computes distances in.
bool within_single_precision(const double p[3]) {
  // Written as a negated <= so that a NaN coordinate is rejected along with any beyond the largest
  // float, because every comparison with NaN is false.
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(p[i]) <= FLT_MAX))
      return false;
  return true;
}

// A leaf that already holds this many objects splits when one more is filed into it. Objects that
// fit no child stay in the split cell, so an inner cell's slots have no such limit.
constexpr std::size_t LEAF_CAPACITY = 16;
// Leaves at this depth never split and hold any number of objects.
constexpr int MAX_DEPTH = 20;
// With a factor of 2, fits() allows a box whose half extent is at most the cell's half and whose
// centre lies in the cell, so the box always stays inside the loose bounds: a cell of half 4 at
// the origin takes boxes that reach no further than ±8.
constexpr double LOOSENESS = 2; // loose bounds: the cell's half size times this
// Keeps the first root from having zero size when the first box is a point or is flat.
constexpr double SMALLEST_ROOT_HALF = 1;

// One counter per bit of the 32-bit flags.
constexpr int FLAG_BITS = 32;

// How many objects of a subtree have each bit of their flags in one view.
struct view_counts_s {
  int view;
  // Indexed by bit position: bits[3] counts the subtree's objects that have bit 3 set in this
  // view.
  std::array<std::uint32_t, FLAG_BITS> bits;
};

struct node_s {
  double centre[3];
  double half; // of the cell
  int depth;
  // -1 for the root.
  std::int32_t parent;
  // Index of the first child, or -1 for a leaf; child o lies on the high side of axis i when bit i
  // of o is set, which matches what octant() returns.
  std::int32_t first_child = -1; // eight in a row
  std::uint32_t count = 0;       // objects in the subtree
  // A box round every object filed in the subtree, grown as objects come
  // and emptied when the last goes: queries classify a cell by it rather
  // than by the cell's loose bounds, so a cell whose objects all lie inside
  // (or outside) what is asked is taken (or passed over) whole.
  double held[6] = {HUGE_VAL, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  // Indices into the octree's entries of the objects filed in this cell itself, not those in its
  // children.
  std::vector<std::uint32_t> slots;
  // One record per view in which any object of the subtree has had bits; records are made on
  // demand and are never removed from a cell, even when their counts fall to zero.
  std::vector<view_counts_s> flag_counts;

  // A linear search; nullptr means no object of the subtree has had flags in that view.
  const view_counts_s *counts_of(int view) const {
    for (const view_counts_s &c : flag_counts)
      if (c.view == view)
        return &c;
    return nullptr;
  }
  // Creates a zeroed record when the view is new, so counts can be added to it at once.
  view_counts_s &counts_for(int view) {
    for (view_counts_s &c : flag_counts)
      if (c.view == view)
        return c;
    flag_counts.push_back(view_counts_s{view, {}});
    return flag_counts.back();
  }
  // Because held starts as an inverted box, the first object sets it to exactly its own box.
  void hold(const double box[6]) {
    for (int i = 0; i < 3; ++i) {
      held[i] = std::min(held[i], box[i]);
      held[i + 3] = std::max(held[i + 3], box[i + 3]);
    }
  }
  // Restores the inverted box. It is called only when the subtree's count reaches zero, and
  // worth() skips such cells before held is used.
  void hold_nothing() {
    for (int i = 0; i < 3; ++i) {
      held[i] = HUGE_VAL;
      held[i + 3] = -HUGE_VAL;
    }
  }
  // Adds (sign 1) or takes away (sign -1) an object's flags in a view.
  void count_flags(int view, std::uint32_t flags, int sign) {
    // A zero flag word leaves no record behind, so a view with no bits creates nothing.
    if (flags == 0)
      return;
    view_counts_s &c = counts_for(view);
    // Each pass clears the lowest set bit, and countr_zero gives its index, so flags 0b1010 touch
    // counters 1 and 3. For sign -1 the unsigned add wraps, which subtracts one.
    for (std::uint32_t rest = flags; rest != 0; rest &= rest - 1)
      c.bits[static_cast<std::size_t>(std::countr_zero(rest))] += static_cast<std::uint32_t>(sign);
  }
  // Whether an object of the subtree may have every required bit and no
  // refused one in the view.
  bool may_hold(const OCTR_flag_condition_s &want) const {
    // No record for the view means no object of the subtree has any bit in it.
    const view_counts_s *c = counts_of(want.view);
    // Each required bit must be held by at least one object. This cannot prove that a single
    // object holds them all, so true only means the cell is worth a look.
    for (std::uint32_t rest = want.required; rest != 0; rest &= rest - 1)
      if (c == nullptr || c->bits[static_cast<std::size_t>(std::countr_zero(rest))] == 0)
        return false;
    // A refused bit that every object of the subtree holds rules all of them out.
    if (c != nullptr)
      for (std::uint32_t rest = want.refused; rest != 0; rest &= rest - 1)
        if (c->bits[static_cast<std::size_t>(std::countr_zero(rest))] == count)
          return false;
    // An any of zero sets no condition; otherwise at least one object must have at least one of
    // its bits.
    if (want.any == 0)
      return true;
    if (c != nullptr)
      for (std::uint32_t rest = want.any; rest != 0; rest &= rest - 1)
        if (c->bits[static_cast<std::size_t>(std::countr_zero(rest))] != 0)
          return true;
    return false;
  }
};

// One object's record in the entries vector. A tag of 0 marks a free slot, and OCTR_add_object
// never gives that tag to a real object.
struct entry_s {
  OCTR_tag_t tag = 0;
  // Minimum x, y, z, then maximum x, y, z, as for every box in this file.
  double box[6] = {};
  // The cell that holds the object, or -1 while it is not filed.
  std::int32_t node = -1;
  // Kept in step by unfile's swap, so a removal needs no search.
  std::uint32_t place = 0; // in the node's slots
  // Flags in a view that is absent from this list are 0.
  std::vector<std::pair<int, std::uint32_t>> flags; // by view, only views with bits set

  std::uint32_t flags_in(int view) const {
    for (const auto &[v, f] : flags)
      if (v == view)
        return f;
    return 0;
  }
  // The exact per-object counterpart of node_s::may_hold.
  bool holds(const OCTR_flag_condition_s &want) const {
    const std::uint32_t f = flags_in(want.view);
    return (f & want.required) == want.required && (f & want.refused) == 0 && (want.any == 0 || (f & want.any) != 0);
  }
};

// How a box relates to a query: an OUTSIDE box is skipped, an INSIDE box is taken whole, and a
// CROSSING box is examined object by object.
enum class side_e { OUTSIDE, CROSSING, INSIDE };

double box_half_extent(const double box[6]) {
  // Half of the longest side, so a long thin box is measured by its length.
  return std::max({box[3] - box[0], box[4] - box[1], box[5] - box[2]}) / 2;
}

void loose_bounds(const node_s &n, double out[6]) {
  // LOOSENESS doubles the half size: a cell of half 4 at the origin gives loose bounds from -8 to
  // 8 on each axis.
  const double h = n.half * LOOSENESS;
  for (int i = 0; i < 3; ++i) {
    out[i] = n.centre[i] - h;
    out[i + 3] = n.centre[i] + h;
  }
}

// Squared distance from a point to a box (0 inside it).
double point_box_dist2(const double p[3], const double box[6]) {
  double d2 = 0;
  for (int i = 0; i < 3; ++i) {
    // On each axis, the gap to the nearer face when the point is outside that slab, and 0 when it
    // is within it.
    const double d = p[i] < box[i] ? box[i] - p[i] : (p[i] > box[i + 3] ? p[i] - box[i + 3] : 0);
    d2 += d * d;
  }
  return d2;
}

// Squared distance from a point to the farthest point of a box.
double point_box_far2(const double p[3], const double box[6]) {
  double d2 = 0;
  for (int i = 0; i < 3; ++i) {
    // On each axis, the larger of the distances to the two faces.
    const double d = std::max(std::abs(p[i] - box[i]), std::abs(p[i] - box[i + 3]));
    d2 += d * d;
  }
  return d2;
}

// Squared gap between two boxes, 0 when they overlap.
double box_box_dist2(const double a[6], const double b[6]) {
  double d2 = 0;
  for (int i = 0; i < 3; ++i) {
    // On each axis, 0 when the intervals overlap, otherwise the gap between them.
    const double d = a[i + 3] < b[i] ? b[i] - a[i + 3] : (b[i + 3] < a[i] ? a[i] - b[i + 3] : 0);
    d2 += d * d;
  }
  return d2;
}

// A point lies on the inner side of plane pl when pl[0]x + pl[1]y + pl[2]z + pl[3] >= 0, as the
// planes that OCTR_frustum_of_box builds show.
side_e frustum_side(const OCTR_frustum_s &f, const double box[6]) {
  bool inside = true;
  for (const auto &pl : f.planes) {
    // The box's corner farthest along the plane's normal, and the nearest.
    double far = pl[3], near = pl[3];
    for (int i = 0; i < 3; ++i) {
      // On each axis, far picks the face that maximises the plane's value and near picks the one
      // that minimises it.
      far += pl[i] * (pl[i] >= 0 ? box[i + 3] : box[i]);
      near += pl[i] * (pl[i] >= 0 ? box[i] : box[i + 3]);
    }
    // Even the farthest corner is behind this plane, so the whole box is outside. Only a box
    // wholly beyond a single plane is reported OUTSIDE; any other box can come out CROSSING.
    if (far < 0)
      return side_e::OUTSIDE;
    // Some corner is behind this plane, so the box is not wholly inside, but the remaining planes
    // may still prove it OUTSIDE.
    if (near < 0)
      inside = false;
  }
  return inside ? side_e::INSIDE : side_e::CROSSING;
}

// Rejects infinities, NaN and any box whose minimum exceeds its maximum. An equal minimum and
// maximum, as in a flat or point box, is allowed.
bool ordered_finite(const double box[6]) {
  for (int i = 0; i < 6; ++i)
    if (!std::isfinite(box[i]))
      return false;
  return box[0] <= box[3] && box[1] <= box[4] && box[2] <= box[5];
}

} // namespace

// The octree behind the opaque handle. Entries hold the objects by slot and nodes hold the cells
// by index, and each refers to the other by index.
struct OCTR_octree_s {
  std::vector<node_s> nodes; // nodes[0] is the root once an object is filed
  std::vector<entry_s> entries;
  // Slots of removed objects, which OCTR_add_object reuses last first.
  std::vector<std::uint32_t> free_slots;
  // Maps a tag to its slot in entries; its size is the object count.
  std::unordered_map<OCTR_tag_t, std::uint32_t> slot_of;
  // The box round every object, made again when asked after a change (each
  // frame's frustum asks for it).
  mutable bool bounds_known = false;
  mutable double bounds[6] = {};

  // nullptr for a tag that is not in the octree.
  const entry_s *entry(OCTR_tag_t tag) const {
    const auto found = slot_of.find(tag);
    return found == slot_of.end() ? nullptr : &entries[found->second];
  }

  // ---- Filing ----
  bool fits(const node_s &n, const double box[6]) const {
    // The box must be no larger than the cell on any axis and must have its centre in the cell.
    // For example, a cell at 0 with half 4 takes x from 1 to 3 (centre 2, half extent 1) but not x
    // from 1 to 11 (half extent 5).
    if (box_half_extent(box) > n.half * (LOOSENESS - 1))
      return false;
    for (int i = 0; i < 3; ++i) {
      const double c = (box[i] + box[i + 3]) / 2;
      if (c < n.centre[i] - n.half || c > n.centre[i] + n.half)
        return false;
    }
    return true;
  }

  // Bit i is set when the box's centre is above the cell's centre on axis i; a centre that lies
  // exactly on it goes to the low side.
  int octant(const node_s &n, const double box[6]) const {
    int o = 0;
    for (int i = 0; i < 3; ++i)
      if ((box[i] + box[i + 3]) / 2 > n.centre[i])
        o |= 1 << i;
    return o;
  }

  // Drops every cell, so callers must file the objects again.
  void make_root(const double box[6]) {
    nodes.clear();
    node_s root{};
    double half = SMALLEST_ROOT_HALF;
    for (int i = 0; i < 3; ++i) {
      root.centre[i] = (box[i] + box[i + 3]) / 2;
      // half is at least 1 and at least the box's largest full side, twice its half extent, so the
      // box fits with room to spare: x from 0 to 10 gives centre 5 and half 10.
      half = std::max(half, box[i + 3] - box[i]);
    }
    root.half = half;
    root.depth = 0;
    root.parent = -1;
    nodes.push_back(std::move(root));
  }

  // Files the object in the given cell, without any search.
  void store(std::int32_t at, std::uint32_t slot) {
    node_s &n = nodes[static_cast<std::size_t>(at)];
    entries[slot].node = at;
    entries[slot].place = static_cast<std::uint32_t>(n.slots.size());
    n.slots.push_back(slot);
    count_up(at, slot, 1);
  }

  // An object's count and flags added to (or taken from) every cell from
  // its own up to the root.
  void count_up(std::int32_t at, std::uint32_t slot, int sign) {
    // On an addition, held grows in each cell. On a removal it is reset only when a count reaches
    // zero, so held may still enclose removed objects, and queries then test more objects one by
    // one.
    for (std::int32_t up = at; up >= 0; up = nodes[static_cast<std::size_t>(up)].parent) {
      node_s &n = nodes[static_cast<std::size_t>(up)];
      // For sign -1 the unsigned add wraps and subtracts one.
      n.count += static_cast<std::uint32_t>(sign);
      if (sign > 0)
        n.hold(entries[slot].box);
      else if (n.count == 0)
        n.hold_nothing();
      for (const auto &[view, f] : entries[slot].flags)
        n.count_flags(view, f, sign);
    }
  }

  // Turns a leaf into an inner cell with eight children and moves down whatever fits them.
  void split(std::int32_t at) {
    const auto first = static_cast<std::int32_t>(nodes.size());
    // A copy, because pushing the children may reallocate nodes and leave a reference to the
    // parent dangling.
    const node_s parent = nodes[static_cast<std::size_t>(at)];
    for (int o = 0; o < 8; ++o) {
      node_s child{};
      child.half = parent.half / 2;
      for (int i = 0; i < 3; ++i)
        child.centre[i] = parent.centre[i] + ((o >> i) & 1 ? child.half : -child.half);
      child.depth = parent.depth + 1;
      child.parent = at;
      nodes.push_back(std::move(child));
    }
    // Fetched again after the pushes, for the same reason.
    node_s &n = nodes[static_cast<std::size_t>(at)];
    n.first_child = first;
    // What fits a child moves down; the rest stays.
    std::vector<std::uint32_t> moved = std::move(n.slots);
    n.slots.clear();
    // The moved objects' counts leave this cell and its ancestors first, because store() adds them
    // back from wherever they land; without this step they would be counted twice.
    for (std::uint32_t slot : moved)
      count_up(at, slot, -1);
    for (std::uint32_t slot : moved) {
      const node_s &here = nodes[static_cast<std::size_t>(at)];
      const std::int32_t child = first + octant(here, entries[slot].box);
      // A box too large for the child that holds its centre stays in the split cell.
      if (fits(nodes[static_cast<std::size_t>(child)], entries[slot].box))
        store(child, slot);
      else
        store(at, slot);
    }
  }

  // Descends from the root into the child that holds the box's centre while the box fits that
  // child, splitting full leaves on the way, and files the object in the last cell reached.
  void file(std::uint32_t slot) {
    const double *box = entries[slot].box;
    // The first object makes a root around itself.
    if (nodes.empty())
      make_root(box);
    if (!fits(nodes[0], box)) {
      grow(box);
      return; // the rebuild filed every object, this one too
    }
    std::int32_t at = 0;
    for (;;) {
      node_s &n = nodes[static_cast<std::size_t>(at)];
      if (n.first_child < 0) {
        // A leaf with room, or one at MAX_DEPTH, takes the object.
        if (n.slots.size() < LEAF_CAPACITY || n.depth >= MAX_DEPTH)
          break;
        // split() may reallocate nodes, so n is not used after it and m is fetched afresh.
        split(at);
      }
      const node_s &m = nodes[static_cast<std::size_t>(at)];
      const std::int32_t child = m.first_child + octant(m, box);
      // When the box is too large for the child, it stays in this cell, which may then be an inner
      // cell that holds objects.
      if (!fits(nodes[static_cast<std::size_t>(child)], box))
        break;
      at = child;
    }
    store(at, slot);
  }

  // Removes the object from its cell by moving the cell's last slot into its place and updating
  // that moved entry's place. When the object is itself the last slot, it is written over itself
  // and then popped. Cells are never freed here.
  void unfile(std::uint32_t slot) {
    entry_s &e = entries[slot];
    node_s &n = nodes[static_cast<std::size_t>(e.node)];
    const std::uint32_t last = n.slots.back();
    n.slots[e.place] = last;
    entries[last].place = e.place;
    n.slots.pop_back();
    // The entry's flags are still in place at this point, so the counts taken away match those
    // that were added.
    count_up(e.node, slot, -1);
    e.node = -1;
  }

  // A box outside the root: a root large enough for both, every object
  // filed again.
  void grow(const double box[6]) {
    // The union of the old root's loose bounds, which hold every filed box, and the new box. The
    // root made around this union fits each of those boxes, so the filing below never grows the
    // tree again.
    double all[6];
    loose_bounds(nodes[0], all);
    for (int i = 0; i < 3; ++i) {
      all[i] = std::min(all[i], box[i]);
      all[i + 3] = std::max(all[i + 3], box[i + 3]);
    }
    make_root(all);
    nodes[0].half *= 2; // room to grow before the next rebuild
    // Every live entry is filed afresh, including the one being added since its tag is already
    // set; make_root has already dropped the old cells.
    for (std::size_t slot = 0; slot < entries.size(); ++slot)
      if (entries[slot].tag != 0) {
        entries[slot].node = -1;
        file(static_cast<std::uint32_t>(slot));
      }
  }

  // ---- Walking ----
  // A cell worth entering: it holds objects and (with a flag condition)
  // one of them may meet it.
  bool worth(const node_s &n, const OCTR_flag_condition_s *want) const {
    // An empty subtree, or one that the flag counts rule out, is skipped before any geometry is
    // done.
    return n.count != 0 && (want == nullptr || n.may_hold(*want));
  }
  bool meets(const entry_s &e, const OCTR_flag_condition_s *want) const { return want == nullptr || e.holds(*want); }

  // Takes every object of the subtree that meets the flag condition, with no geometric test;
  // walk() uses it when a cell's held box is wholly inside the query.
  template <typename Fn> void each_in_subtree(std::int32_t at, const OCTR_flag_condition_s *want, Fn &&fn) const {
    const node_s &n = nodes[static_cast<std::size_t>(at)];
    if (!worth(n, want))
      return;
    for (std::uint32_t slot : n.slots)
      if (meets(entries[slot], want))
        fn(entries[slot]);
    if (n.first_child >= 0)
      for (int o = 0; o < 8; ++o)
        each_in_subtree(n.first_child + o, want, fn);
  }

  // Visits the cells: `classify` answers for the box round a cell's
  // objects whether all of them are taken, none, or each must be tested.
  template <typename Classify, typename Test, typename Take>
  void walk(std::int32_t at, const OCTR_flag_condition_s *want, Classify &&classify, Test &&test,
            Take &&take) const {
    const node_s &n = nodes[static_cast<std::size_t>(at)];
    if (!worth(n, want))
      return;
    // classify sees held, the box round the cell's objects, rather than the cell's bounds.
    switch (classify(n.held)) {
    case side_e::OUTSIDE:
      return;
    case side_e::INSIDE:
      each_in_subtree(at, want, take);
      return;
    case side_e::CROSSING:
      break;
    }
    // Objects filed in this cell are tested one by one; those in the children are reached by
    // recursing.
    for (std::uint32_t slot : n.slots)
      if (meets(entries[slot], want) && test(entries[slot].box))
        take(entries[slot]);
    if (n.first_child >= 0)
      for (int o = 0; o < 8; ++o)
        walk(n.first_child + o, want, classify, test, take);
  }

  // Walks from the root and keeps the tags that accept() allows; accept runs only on objects that
  // have passed the geometric and flag tests.
  template <typename Classify, typename Test, typename Accept>
  std::vector<OCTR_tag_t> select_if(Classify &&classify, Test &&test, Accept &&accept,
                                    const OCTR_flag_condition_s *want = nullptr) const {
    std::vector<OCTR_tag_t> out;
    // An empty octree has no root, so there is nothing to walk.
    if (nodes.empty())
      return out;
    walk(0, want, classify, test, [&](const entry_s &e) {
      if (accept(e.tag))
        out.push_back(e.tag);
    });
    return out;
  }
  template <typename Classify, typename Test>
  std::vector<OCTR_tag_t> select(Classify &&classify, Test &&test, OCTR_filter_fn_t filter, void *data,
                                 const OCTR_flag_condition_s *want = nullptr) const {
    // A null filter takes every object; data is passed to the filter as it is.
    return select_if(
        classify, test, [&](OCTR_tag_t tag) { return filter == nullptr || filter(tag, data); }, want);
  }
};

// The caller owns the octree and frees it with OCTR_delete.
OCTR_octree_s *OCTR_create() { return new OCTR_octree_s; }
void OCTR_delete(OCTR_octree_s *octree) { delete octree; }

// Adds an object, or, for a tag already present, moves it to the new box while keeping its flags.
bool OCTR_add_object(OCTR_octree_s *octree, OCTR_tag_t object, const double box[6]) {
  // Tag 0 is refused because it marks free slots.
  if (octree == nullptr || object == 0 || box == nullptr || !ordered_finite(box))
    return false;
  std::uint32_t slot;
  if (const auto found = octree->slot_of.find(object); found != octree->slot_of.end()) {
    slot = found->second;
    // The object is taken out of its cell first, and its slot and flags are reused.
    octree->unfile(slot);
  } else if (!octree->free_slots.empty()) {
    slot = octree->free_slots.back();
    octree->free_slots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(octree->entries.size());
    octree->entries.emplace_back();
  }
  entry_s &e = octree->entries[slot];
  e.tag = object;
  std::copy(box, box + 6, e.box);
  // The model bounds are computed again on the next ask.
  octree->bounds_known = false;
  octree->slot_of[object] = slot;
  // file() may rebuild the whole tree when the box lies outside the root.
  octree->file(slot);
  return true;
}

// Records an object's flags in one view and updates the per-bit counts of its cell and every
// ancestor; returns false for an unknown object.
bool OCTR_set_object_flags(OCTR_octree_s *octree, OCTR_tag_t object, int view, std::uint32_t flags) {
  if (octree == nullptr)
    return false;
  const auto found = octree->slot_of.find(object);
  if (found == octree->slot_of.end())
    return false;
  entry_s &e = octree->entries[found->second];
  const std::uint32_t old = e.flags_in(view);
  // Nothing changes, and the counts stay as they are.
  if (old == flags)
    return true;
  for (std::int32_t up = e.node; up >= 0; up = octree->nodes[static_cast<std::size_t>(up)].parent) {
    node_s &n = octree->nodes[static_cast<std::size_t>(up)];
    // The old bits go out and the new bits come in; count_flags does nothing for a zero word.
    n.count_flags(view, old, -1);
    n.count_flags(view, flags, 1);
  }
  // At most one pair is kept per view, and a flags value of 0 leaves none.
  std::erase_if(e.flags, [&](const auto &vf) { return vf.first == view; });
  if (flags != 0)
    e.flags.emplace_back(view, flags);
  return true;
}

// Returns 0 for a null octree, an unknown object or a view with no flags.
std::uint32_t OCTR_ask_object_flags(const OCTR_octree_s *octree, OCTR_tag_t object, int view) {
  const entry_s *e = octree != nullptr ? octree->entry(object) : nullptr;
  return e != nullptr ? e->flags_in(view) : 0;
}

// Returns false for an unknown tag.
bool OCTR_remove_object(OCTR_octree_s *octree, OCTR_tag_t object) {
  if (octree == nullptr)
    return false;
  const auto found = octree->slot_of.find(object);
  if (found == octree->slot_of.end())
    return false;
  const std::uint32_t slot = found->second;
  octree->unfile(slot);
  octree->bounds_known = false;
  // A default entry has tag 0, so grow() and OCTR_ask_model_bounds pass this slot over.
  octree->entries[slot] = entry_s{};
  octree->free_slots.push_back(slot);
  octree->slot_of.erase(found);
  // Once the last object is gone, the whole octree is reset, including its cells and free slots,
  // so the next add starts a fresh root.
  if (octree->slot_of.empty())
    OCTR_remove_all(octree);
  return true;
}

// Replaces the octree's state with a new, empty one.
void OCTR_remove_all(OCTR_octree_s *octree) {
  if (octree != nullptr)
    *octree = OCTR_octree_s{};
}

int OCTR_ask_object_count(const OCTR_octree_s *octree) {
  return octree == nullptr ? 0 : static_cast<int>(octree->slot_of.size());
}

bool OCTR_ask_object_bounds(const OCTR_octree_s *octree, OCTR_tag_t object, double box[6]) {
  const entry_s *e = octree != nullptr && box != nullptr ? octree->entry(object) : nullptr;
  if (e == nullptr)
    return false;
  std::copy(e->box, e->box + 6, box);
  return true;
}

// Returns false for an empty octree. Otherwise it gives the union of every live object's box,
// found by scanning all entries only after an add or a remove.
bool OCTR_ask_model_bounds(const OCTR_octree_s *octree, double box[6]) {
  if (octree == nullptr || box == nullptr || octree->slot_of.empty())
    return false;
  if (!octree->bounds_known) {
    double all[6] = {HUGE_VAL, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (const entry_s &e : octree->entries)
      if (e.tag != 0)
        for (int i = 0; i < 3; ++i) {
          all[i] = std::min(all[i], e.box[i]);
          all[i + 3] = std::max(all[i + 3], e.box[i + 3]);
        }
    std::copy(all, all + 6, octree->bounds);
    octree->bounds_known = true;
  }
  std::copy(octree->bounds, octree->bounds + 6, box);
  return true;
}

// The nearest object, with no flag condition.
OCTR_tag_t OCTR_ask_nearest_with_filter(const OCTR_octree_s *octree, const double point[3],
                                        const OCTR_frustum_s *frustum, OCTR_filter_fn_t filter,
                                        void *data) {
  return OCTR_ask_nearest_flagged(octree, point, frustum, nullptr, filter, data);
}

// Returns the live object nearest the point, by the distance from the point to its box, that meets
// the flag condition, lies at least partly in the frustum when one is given and passes the filter;
// returns 0 when none does.
OCTR_tag_t OCTR_ask_nearest_flagged(const OCTR_octree_s *octree, const double point[3], const OCTR_frustum_s *frustum,
                                    const OCTR_flag_condition_s *want, OCTR_filter_fn_t filter, void *data) {
  if (octree == nullptr || point == nullptr || octree->nodes.empty())
    return 0;
  // Best first: cells before objects at the same distance (a cell may hold
  // an object at that distance with a lower tag), objects by tag.
  using item_t = std::tuple<double, int, OCTR_tag_t, std::uint32_t>; // distance, kind, tag, index
  constexpr int CELL = 0, OBJECT = 1;
  // A min-heap on the tuple: the smaller distance comes first, then CELL before OBJECT, then the
  // lower tag.
  std::priority_queue<item_t, std::vector<item_t>, std::greater<>> queue;
  // The root goes in at distance 0, so its own held box is never measured.
  queue.emplace(0.0, CELL, 0, 0);
  while (!queue.empty()) {
    const auto [d2, kind, tag, index] = queue.top();
    queue.pop();
    // An object popped from the heap is the nearest one left, since every cell still queued is at
    // least as far away as the box round its objects.
    if (kind == OBJECT) {
      // A rejected object is dropped and the search goes on to the next nearest.
      if (filter == nullptr || filter(tag, data))
        return tag;
      continue;
    }
    const node_s &n = octree->nodes[index];
    if (!octree->worth(n, want))
      continue;
    const side_e side = frustum == nullptr ? side_e::INSIDE : frustum_side(*frustum, n.held);
    if (side == side_e::OUTSIDE)
      continue;
    // When all of the cell's objects lie inside the frustum, they need no test of their own.
    const bool all_inside = side == side_e::INSIDE;
    for (std::uint32_t slot : n.slots) {
      const entry_s &e = octree->entries[slot];
      if (octree->meets(e, want) && (all_inside || frustum_side(*frustum, e.box) != side_e::OUTSIDE))
        queue.emplace(point_box_dist2(point, e.box), OBJECT, e.tag, slot);
    }
    if (n.first_child >= 0)
      for (int o = 0; o < 8; ++o) {
        const auto child = static_cast<std::uint32_t>(n.first_child + o);
        const node_s &c = octree->nodes[child];
        if (!octree->worth(c, want))
          continue;
        // Queued by the distance to its held box, which is a lower bound for every object in the
        // cell.
        queue.emplace(point_box_dist2(point, c.held), CELL, 0, child);
      }
  }
  return 0;
}

// All objects whose box comes within radius of the point.
std::vector<OCTR_tag_t> OCTR_ask_point_neighbors(const OCTR_octree_s *octree, const double point[3],
                                                 double radius) {
  return OCTR_ask_point_neighbors_filtered(octree, point, radius, nullptr, nullptr, nullptr);
}

std::vector<OCTR_tag_t> OCTR_ask_point_neighbors_filtered(const OCTR_octree_s *octree, const double point[3],
                                                          double radius, const OCTR_frustum_s *frustum,
                                                          OCTR_filter_fn_t filter, void *data) {
  // A negative or NaN radius, or a point that a float cannot hold, gives an empty result.
  if (octree == nullptr || point == nullptr || !(radius >= 0) || !within_single_precision(point))
    return {};
  const double r2 = radius * radius;
  auto classify = [&](const double bounds[6]) {
    // When even the nearest point of the objects' box is farther than radius, none of them can
    // qualify.
    if (point_box_dist2(point, bounds) > r2)
      return side_e::OUTSIDE;
    const side_e in_frustum = frustum == nullptr ? side_e::INSIDE : frustum_side(*frustum, bounds);
    if (in_frustum == side_e::OUTSIDE)
      return side_e::OUTSIDE;
    // A cell is taken whole only when even the farthest point is within radius and the box is
    // wholly in the frustum.
    return point_box_far2(point, bounds) <= r2 && in_frustum == side_e::INSIDE ? side_e::INSIDE
                                                                               : side_e::CROSSING;
  };
  auto test = [&](const double box[6]) {
    // The test is inclusive. From the origin with radius 2, a box with x from 1 to 3 and y and z
    // from -1 to 1 is at squared distance 1, which is within 4, so it is taken.
    return point_box_dist2(point, box) <= r2 &&
           (frustum == nullptr || frustum_side(*frustum, box) != side_e::OUTSIDE);
  };
  return octree->select(classify, test, filter, data);
}

// Objects whose box lies within radius of the given object's box, the object itself excluded;
// empty for an unknown object or a negative or NaN radius.
std::vector<OCTR_tag_t> OCTR_ask_object_neighbors_filtered(const OCTR_octree_s *octree, OCTR_tag_t object,
                                                           double radius, OCTR_filter_fn_t filter,
                                                           void *data) {
  const entry_s *e = octree != nullptr ? octree->entry(object) : nullptr;
  if (e == nullptr || !(radius >= 0))
    return {};
  double around[6];
  std::copy(e->box, e->box + 6, around);
  const double r2 = radius * radius;
  auto classify = [&](const double bounds[6]) {
    // Never INSIDE, so every object of each cell that is not ruled out is tested on its own.
    return box_box_dist2(around, bounds) > r2 ? side_e::OUTSIDE : side_e::CROSSING;
  };
  auto test = [&](const double box[6]) { return box_box_dist2(around, box) <= r2; };
  return octree->select_if(classify, test, [&](OCTR_tag_t tag) {
    return tag != object && (filter == nullptr || filter(tag, data));
  });
}

// Objects whose box lies wholly farther than radius from the point; one that reaches into the
// sphere is not taken.
std::vector<OCTR_tag_t> OCTR_ask_objects_outside_sphere(const OCTR_octree_s *octree, const double point[3],
                                                        double radius, OCTR_filter_fn_t filter, void *data) {
  if (octree == nullptr || point == nullptr || !(radius >= 0))
    return {};
  const double r2 = radius * radius;
  auto classify = [&](const double bounds[6]) {
    // The classification is inverted: a cell within the sphere is skipped, and one wholly beyond
    // it is taken whole.
    if (point_box_far2(point, bounds) <= r2)
      return side_e::OUTSIDE; // all of it within the sphere
    return point_box_dist2(point, bounds) > r2 ? side_e::INSIDE : side_e::CROSSING;
  };
  // With the point at the origin and radius 2, a box with x from 3 to 4 has nearest squared
  // distance 9 > 4 and is taken; a box with x from 1 to 4 gives 1 and is not.
  auto test = [&](const double box[6]) { return point_box_dist2(point, box) > r2; };
  return octree->select(classify, test, filter, data);
}

std::vector<OCTR_tag_t> OCTR_ask_filter_objects_outside_frustum(const OCTR_octree_s *octree,
                                                                const OCTR_frustum_s *frustum,
                                                                OCTR_filter_fn_t filter, void *data) {
  return OCTR_ask_flagged_objects_outside_frustum(octree, frustum, nullptr, filter, data);
}

// Objects wholly outside the frustum; a null or invalid frustum gives nothing.
std::vector<OCTR_tag_t> OCTR_ask_flagged_objects_outside_frustum(const OCTR_octree_s *octree,
                                                                 const OCTR_frustum_s *frustum,
                                                                 const OCTR_flag_condition_s *want,
                                                                 OCTR_filter_fn_t filter, void *data) {
  if (octree == nullptr || frustum == nullptr || !frustum->valid)
    return {};
  auto classify = [&](const double bounds[6]) {
    switch (frustum_side(*frustum, bounds)) {
    case side_e::OUTSIDE:
      return side_e::INSIDE; // all of it taken
    case side_e::INSIDE:
      return side_e::OUTSIDE; // none of it
    case side_e::CROSSING:
      break;
    }
    return side_e::CROSSING;
  };
  // Only boxes proved OUTSIDE are taken, so a box that frustum_side calls CROSSING is left out.
  auto test = [&](const double box[6]) { return frustum_side(*frustum, box) == side_e::OUTSIDE; };
  return octree->select(classify, test, filter, data, want);
}

std::vector<OCTR_tag_t> OCTR_ask_objects_in_frustum_filtered(const OCTR_octree_s *octree,
                                                             const OCTR_frustum_s *frustum,
                                                             OCTR_filter_fn_t filter, void *data) {
  return OCTR_ask_flagged_objects_in_frustum(octree, frustum, nullptr, filter, data);
}

// Objects that are at least partly in the frustum, that is, not proved to be outside it.
std::vector<OCTR_tag_t> OCTR_ask_flagged_objects_in_frustum(const OCTR_octree_s *octree,
                                                            const OCTR_frustum_s *frustum,
                                                            const OCTR_flag_condition_s *want,
                                                            OCTR_filter_fn_t filter, void *data) {
  if (octree == nullptr || frustum == nullptr || !frustum->valid)
    return {};
  auto classify = [&](const double bounds[6]) { return frustum_side(*frustum, bounds); };
  auto test = [&](const double box[6]) { return frustum_side(*frustum, box) != side_e::OUTSIDE; };
  return octree->select(classify, test, filter, data, want);
}

// Builds a frustum whose six inward-facing planes are the box's faces, with its corners at the
// box's corners.
bool OCTR_frustum_of_box(const double box[6], OCTR_frustum_s *frustum) {
  if (box == nullptr || frustum == nullptr || !ordered_finite(box))
    return false;
  *frustum = OCTR_frustum_s{};
  for (int i = 0; i < 3; ++i) {
    double *low = frustum->planes[2 * i];
    double *high = frustum->planes[2 * i + 1];
    // Plane 2i reads x_i - min_i and plane 2i+1 reads max_i - x_i, both non-negative inside: for x
    // from 0 to 10, a point at 5 gives 5 on each.
    low[i] = 1;
    low[3] = -box[i];
    high[i] = -1;
    high[3] = box[i + 3];
  }
  // Front face at the largest z, as a view's is nearest the eye.
  constexpr int XI[4] = {0, 1, 1, 0}, YI[4] = {0, 0, 1, 1};
  // Corners 0 to 3 lie on the front face at maximum z and corners 4 to 7 on the back face at
  // minimum z. Around each face they run min x min y, max x min y, max x max y, min x max y.
  for (int c = 0; c < 8; ++c) {
    // XI and YI select index 0 or 3 (min or max x) and index 1 or 4 (min or max y).
    frustum->corners[c][0] = box[XI[c % 4] * 3];
    frustum->corners[c][1] = box[1 + YI[c % 4] * 3];
    frustum->corners[c][2] = c < 4 ? box[5] : box[2];
  }
  frustum->valid = true;
  return true;
}

// Returns false for a null or invalid frustum or a null box, as well as for a box that is not
// proved outside.
bool OCTR_box_outside_frustum(const OCTR_frustum_s *frustum, const double box[6]) {
  return frustum != nullptr && box != nullptr && frustum->valid && frustum_side(*frustum, box) == side_e::OUTSIDE;
}

// The box round the frustum's eight corners, not its planes; returns false for a null or invalid
// frustum.
bool DSS_OCTR_ask_frustum_bounds(const OCTR_frustum_s *frustum, double box[6]) {
  if (frustum == nullptr || box == nullptr || !frustum->valid)
    return false;
  for (int i = 0; i < 3; ++i) {
    box[i] = HUGE_VAL;
    box[i + 3] = -HUGE_VAL;
  }
  for (const auto &c : frustum->corners)
    for (int i = 0; i < 3; ++i) {
      box[i] = std::min(box[i], c[i]);
      box[i + 3] = std::max(box[i + 3], c[i]);
    }
  return true;
}
