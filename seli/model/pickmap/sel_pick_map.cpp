// Pick maps: per view sequence, a tree of rectangular cells over the view's
// plane in which every displayed object is filed under its 2-D box. A cell
// that fills up splits into four quadrants around the centre of what it
// holds; boxes that straddle the split lines stay in the parent. Each map
// also knows where every tag is filed, so that an object is taken out
// wherever it lies, whatever its box is now.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SEL_PICK_MAP_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SEL_PICK_MAP_SANITIZED 1
#endif
#endif
#ifdef SEL_PICK_MAP_SANITIZED
#include <sanitizer/asan_interface.h>
#endif

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/entity_types.h"
#include "seli/model/pickmap/pick_map_internal.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

// The cell each filed tag lies in. Every filing, move and removal asks it,
// and a rebuild files every object of the view again, so it is one table
// of (tag, cell) pairs, open addressing with linear probing, rather than a
// node per tag: a map is refilled without an allocation per object. A slot
// without a cell is empty (any tag, the null tag too, may be filed).
class cell_index_s {
public:
  SEL_idmap_cell_s *find(tag_t tag) const {
    if (slots_.empty())
      return nullptr;
    for (std::size_t i = home(tag);; i = next(i)) {
      if (slots_[i].cell == nullptr)
        return nullptr;
      if (slots_[i].tag == tag)
        return slots_[i].cell;
    }
  }

  void set(tag_t tag, SEL_idmap_cell_s *cell) {
    if (2 * (used_ + 1) > slots_.size())
      grow(slots_.empty() ? FIRST_SIZE : 2 * slots_.size());
    std::size_t i = home(tag);
    while (slots_[i].cell != nullptr && slots_[i].tag != tag)
      i = next(i);
    if (slots_[i].cell == nullptr)
      ++used_;
    slots_[i] = {tag, cell};
  }

  // Empties the table, keeping its size.
  void clear() {
    std::fill(slots_.begin(), slots_.end(), slot_s{});
    used_ = 0;
  }

  bool erase(tag_t tag) {
    if (slots_.empty())
      return false;
    std::size_t hole = home(tag);
    while (slots_[hole].tag != tag || slots_[hole].cell == nullptr) {
      if (slots_[hole].cell == nullptr)
        return false;
      hole = next(hole);
    }
    slots_[hole] = {};
    --used_;
    // Each follower whose home does not lie cyclically in (hole, at] moves
    // back into the hole, so that no probe stops early.
    for (std::size_t at = next(hole); slots_[at].cell != nullptr; at = next(at)) {
      const std::size_t want = home(slots_[at].tag);
      const bool stays = hole < at ? (want > hole && want <= at) : (want > hole || want <= at);
      if (stays)
        continue;
      slots_[hole] = slots_[at];
      slots_[at] = {};
      hole = at;
    }
    return true;
  }

private:
  struct slot_s {
    tag_t tag = NULL_TAG;
    SEL_idmap_cell_s *cell = nullptr;
  };
  static constexpr std::size_t FIRST_SIZE = 64;
  static constexpr std::uint64_t FIBONACCI = 0x9E3779B97F4A7C15ull;

  // Fibonacci hashing spreads neighbouring tags over the table.
  std::size_t home(tag_t tag) const { return static_cast<std::size_t>((tag * FIBONACCI) >> shift_); }
  std::size_t next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

  void grow(std::size_t size) {
    std::vector<slot_s> old = std::move(slots_);
    slots_.assign(size, slot_s{});
    shift_ = static_cast<unsigned>(64 - std::countr_zero(size));
    used_ = 0;
    for (const slot_s &slot : old)
      if (slot.cell != nullptr)
        set(slot.tag, slot.cell);
  }

  std::vector<slot_s> slots_; // a power of two in size, or empty
  std::size_t used_ = 0;
  unsigned shift_ = 64;
};

} // namespace

struct SEL__idmap_index_s {
  cell_index_s where;
  // The filed entries a pick of bodies can reach: solid bodies and the
  // facet objects that stand for them.
  std::unordered_set<tag_t> bodies;
};

namespace {

// Sizes an array shrinks to: the first that exceeds the count.
constexpr int SHRINK_SIZES[] = {64, 128, 192};
constexpr int KERNEL_ERROR_NO_DATA = 630046;
constexpr int TYPE_SCALED_OBJECT = 45;
constexpr int TYPE_DATUM_AXIS = 196;
constexpr int TYPE_DATUM_PLANE = 197;

// Entry blocks that cells gave up, kept by capacity for the next cell that
// grows to that capacity. Arrays grow a step at a time and a rebuild files
// every object of a view again, so its cells pass through the very sizes
// the old map's cells just freed: they take those blocks back rather than
// fresh memory at every step. Only small blocks are kept, up to a bound;
// under the address sanitizer a kept block stays poisoned until it is
// handed out again, so a use of a freed entry array is still caught.
class spare_entry_blocks_s {
public:
  static constexpr int MOST_CAPACITY = 2 * SEL_MAP_SPLIT_AT;
  static constexpr std::size_t MOST_BYTES = std::size_t{1} << 21;

  // A cleared block of `bytes` for `capacity` entries, null when none is kept.
  void *take(int capacity, std::size_t bytes) {
    std::vector<void *> *kept = list_for(capacity);
    if (kept == nullptr || kept->empty())
      return nullptr;
    void *block = kept->back();
    kept->pop_back();
    held_ -= bytes;
    unpoison(block, bytes);
    std::memset(block, 0, bytes);
    return block;
  }

  // Keeps a block; false when it is not kept (the caller frees it).
  bool keep(void *block, int capacity, std::size_t bytes) {
    std::vector<void *> *kept = list_for(capacity);
    if (kept == nullptr || held_ + bytes > MOST_BYTES)
      return false;
    kept->push_back(block);
    held_ += bytes;
    poison(block, bytes);
    return true;
  }

  // Frees every kept block (before their area goes).
  template <typename Size> void release(Size bytes_of) {
    for (std::size_t step = 0; step < by_steps_.size(); ++step)
      for (void *block : by_steps_[step]) {
        unpoison(block, bytes_of(static_cast<int>(step) * SEL_MAP_ENTRY_BLOCK));
        SM_free(block);
      }
    for (std::vector<void *> &kept : by_steps_)
      kept.clear();
    held_ = 0;
  }

private:
  std::vector<void *> *list_for(int capacity) {
    if (capacity <= 0 || capacity > MOST_CAPACITY || capacity % SEL_MAP_ENTRY_BLOCK != 0)
      return nullptr;
    const auto step = static_cast<std::size_t>(capacity / SEL_MAP_ENTRY_BLOCK);
    if (by_steps_.size() <= step)
      by_steps_.resize(step + 1);
    return &by_steps_[step];
  }
  static void poison([[maybe_unused]] void *block, [[maybe_unused]] std::size_t bytes) {
#ifdef SEL_PICK_MAP_SANITIZED
    __asan_poison_memory_region(block, bytes);
#endif
  }
  static void unpoison([[maybe_unused]] void *block, [[maybe_unused]] std::size_t bytes) {
#ifdef SEL_PICK_MAP_SANITIZED
    __asan_unpoison_memory_region(block, bytes);
#endif
  }

  std::vector<std::vector<void *>> by_steps_; // by capacity in steps
  std::size_t held_ = 0;
};

// What a split works on: the boxes of the cell's entries and where each
// goes. A rebuild splits cell after cell, so they are kept from one split
// to the next; a split is done with them before the cells it filled split
// in turn.
struct split_scratch_s {
  std::vector<std::array<double, 4>> boxes;
  std::vector<SEL_idmap_cell_s *> dest; // null when the entry stays
};

struct state_s {
  SM_area_id_t area = SM_null_area_id;
  std::unordered_map<int, SEL_idmap_s *> maps; // by view sequence
  spare_entry_blocks_s spare;
  split_scratch_s split;
};
state_s s;

void free_everything();
const kvui::session_registration reg{"pick maps", [] { free_everything(); }};

// ---- Memory of a map, counted in n_bytes -----------------------------------------

void *map_alloc(SEL_idmap_s *map, std::size_t size) {
  void *block = SM_calloc_in_area(s.area, 1, size);
  if (block != nullptr && map != nullptr)
    map->n_bytes += static_cast<int>(size);
  return block;
}

void map_free(SEL_idmap_s *map, void *block, std::size_t size) {
  if (block == nullptr)
    return;
  SM_free(block);
  if (map != nullptr)
    map->n_bytes -= static_cast<int>(size);
}

// A cell's entry block holds its tags, `capacity` slots, then as many
// x extents of the boxes they were filed under, then as many y extents, in
// entry order: a walk reads a cell's boxes beside its tags, without a
// look-up, and a point pick reads the y extents only of the few entries
// whose x extents meet it.
using sel::filed_span_t;

std::size_t entry_block_size(int capacity) {
  return (sizeof(tag_t) + 2 * sizeof(filed_span_t)) * static_cast<std::size_t>(capacity);
}

filed_span_t *x_spans_in_block(tag_t *block, int capacity) {
  return reinterpret_cast<filed_span_t *>(reinterpret_cast<unsigned char *>(block) +
                                          sizeof(tag_t) * static_cast<std::size_t>(capacity));
}

filed_span_t *x_spans_of(SEL_idmap_cell_s *cell) { return x_spans_in_block(cell->entries, cell->capacity); }
filed_span_t *y_spans_of(SEL_idmap_cell_s *cell) { return x_spans_of(cell) + cell->capacity; }

void set_filed_box(SEL_idmap_cell_s *cell, int at, const double box[4]) {
  x_spans_of(cell)[at] = {static_cast<float>(box[0]), static_cast<float>(box[2])};
  y_spans_of(cell)[at] = {static_cast<float>(box[1]), static_cast<float>(box[3])};
}

// An entry block for `capacity` slots, counted in the map's bytes like any
// other: a kept one when there is one.
tag_t *alloc_entries(SEL_idmap_s *map, int capacity) {
  const std::size_t size = entry_block_size(capacity);
  if (void *kept = s.spare.take(capacity, size)) {
    map->n_bytes += static_cast<int>(size);
    return static_cast<tag_t *>(kept);
  }
  return static_cast<tag_t *>(map_alloc(map, size));
}

void free_entries(SEL_idmap_s *map, tag_t *block, int capacity) {
  const std::size_t size = entry_block_size(capacity);
  if (block != nullptr && s.spare.keep(block, capacity, size)) {
    map->n_bytes -= static_cast<int>(size);
    return;
  }
  map_free(map, block, size);
}

// Gives a cell's entry array `capacity` slots (0 frees it). The entries
// and their boxes move to a new block, so that a failure leaves the cell
// as it was.
bool resize_entries(SEL_idmap_s *map, SEL_idmap_cell_s *cell, int capacity) {
  if (capacity == cell->capacity)
    return true;
  if (capacity == 0) {
    free_entries(map, cell->entries, cell->capacity);
    cell->entries = nullptr;
    cell->capacity = 0;
    return true;
  }
  tag_t *block = alloc_entries(map, capacity);
  if (block == nullptr)
    return false;
  const int kept = std::min(cell->n_entries, capacity);
  if (kept > 0) {
    filed_span_t *x = x_spans_in_block(block, capacity);
    std::copy_n(cell->entries, kept, block);
    std::copy_n(x_spans_of(cell), kept, x);
    std::copy_n(y_spans_of(cell), kept, x + capacity);
  }
  free_entries(map, cell->entries, cell->capacity);
  cell->entries = block;
  cell->capacity = capacity;
  return true;
}

// After entries left a cell: free an empty array, or shrink it to the
// smallest of 64, 128 and 192 slots that still exceeds the count.
void shrink_entries(SEL_idmap_s *map, SEL_idmap_cell_s *cell) {
  if (cell->n_entries == 0) {
    resize_entries(map, cell, 0);
    return;
  }
  for (int size : SHRINK_SIZES)
    if (cell->n_entries < size && size < cell->capacity) {
      resize_entries(map, cell, size);
      return;
    }
}

void free_cell_contents(SEL_idmap_s *map, SEL_idmap_cell_s *cell) {
  if (cell->children != nullptr) {
    for (int i = 0; i < cell->n_children; ++i)
      free_cell_contents(map, &cell->children[i]);
    map_free(map, cell->children, sizeof(SEL_idmap_cell_s) * 4);
    cell->children = nullptr;
  }
  resize_entries(map, cell, 0);
}

void free_clip_boundary(SEL_idmap_s *map) {
  SEL_clip_boundary_s *b = map->clip_boundary;
  if (b == nullptr)
    return;
  map_free(map, b->points, sizeof(double[3]) * static_cast<std::size_t>(b->count));
  map_free(map, b, sizeof(SEL_clip_boundary_s));
  map->clip_boundary = nullptr;
}

void free_map(SEL_idmap_s *map) {
  free_clip_boundary(map);
  free_cell_contents(map, map->root);
  delete map->index;
  SM_free(map->root);
  SM_free(map);
}

void free_everything() {
  for (auto &[vseq, map] : s.maps)
    free_map(map);
  s.maps.clear();
  s.spare.release(entry_block_size);
  s.split = {};
  if (s.area != SM_null_area_id)
    SM_free_area(s.area);
  s.area = SM_null_area_id;
}

SEL_idmap_s *map_of(int vseq) {
  const auto found = s.maps.find(vseq);
  return found == s.maps.end() ? nullptr : found->second;
}

SEL_idmap_s *new_map(int vseq) {
  if (s.area == SM_null_area_id)
    SEL_init_id_map();
  auto *map = static_cast<SEL_idmap_s *>(SM_calloc_in_area(s.area, 1, sizeof(SEL_idmap_s)));
  auto *root = static_cast<SEL_idmap_cell_s *>(SM_calloc_in_area(s.area, 1, sizeof(SEL_idmap_cell_s)));
  if (map == nullptr || root == nullptr) {
    SM_free(map);
    SM_free(root);
    return nullptr;
  }
  root->bounds[0] = root->bounds[1] = -SEL_MAP_ROOT_EXTENT;
  root->bounds[2] = root->bounds[3] = SEL_MAP_ROOT_EXTENT;
  root->flags = static_cast<std::int16_t>(1 << SEL_CELL_LEVEL_SHIFT);
  map->root = root;
  map->vseq = vseq;
  map->max_level = 1;
  map->n_cells = 1;
  map->n_bytes = static_cast<int>(sizeof(SEL_idmap_s) + sizeof(SEL_idmap_cell_s));
  map->index = new SEL__idmap_index_s;
  s.maps[vseq] = map;
  return map;
}

// ---- Filing -------------------------------------------------------------------------

bool overlaps(const double a[4], const double b[4]) {
  return !(a[2] < b[0] || a[0] > b[2] || a[3] < b[1] || a[1] > b[3]);
}

bool within(const double box[4], const double cell[4]) {
  return box[0] >= cell[0] && box[1] >= cell[1] && box[2] <= cell[2] && box[3] <= cell[3];
}

// The deepest cell under `from` whose children do not share the box.
SEL_idmap_cell_s *cell_for(SEL_idmap_cell_s *from, const double box[4]) {
  SEL_idmap_cell_s *cell = from;
  while (cell->n_children > 0) {
    SEL_idmap_cell_s *only = nullptr;
    int count = 0;
    for (int i = 0; i < cell->n_children && count < 2; ++i)
      if (overlaps(box, cell->children[i].bounds)) {
        only = &cell->children[i];
        ++count;
      }
    if (count != 1)
      break;
    cell = only;
  }
  return cell;
}

constexpr int SUBTYPE_BODY = 0;
constexpr int TYPE_FACET_OBJECT = 25;
constexpr int SUBTYPE_FACET_OBJECT = 41;

bool reaches_body(tag_t tag) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  return (type == RM_SOLID_TYPE && subtype == SUBTYPE_BODY) ||
         (type == TYPE_FACET_OBJECT && subtype == SUBTYPE_FACET_OBJECT);
}

// The capacity a full array grows to. Doubling keeps filing a cell of
// coincident objects, which cannot split, linear in their number; below the
// split size it stops at that size, so that a cell still splits at exactly
// that many entries, and every capacity stays a multiple of the block.
int grown_capacity(int capacity) {
  if (capacity < SEL_MAP_ENTRY_BLOCK)
    return SEL_MAP_ENTRY_BLOCK;
  if (capacity < SEL_MAP_SPLIT_AT)
    return std::min(2 * capacity, SEL_MAP_SPLIT_AT);
  return 2 * capacity;
}

// Places a tag at the end of a cell's entries (its kind is the caller's to
// note: an entry moved by a split was noted when it was filed).
bool append(SEL_idmap_s *map, SEL_idmap_cell_s *cell, tag_t tag, const double box[4]) {
  if (cell->n_entries == cell->capacity) {
    if (!resize_entries(map, cell, grown_capacity(cell->capacity)))
      return false;
    // A cell that may not split may once its array has grown this far.
    if (cell->capacity > SEL_MAP_RESPLIT_CAPACITY)
      cell->flags = static_cast<std::int16_t>(cell->flags & ~SEL_CELL_NO_SPLIT);
  }
  set_filed_box(cell, cell->n_entries, box);
  cell->entries[cell->n_entries++] = tag;
  map->index->where.set(tag, cell);
  return true;
}

bool record_box(int vseq, tag_t tag, double box[4]) {
  DSS_IIF_record_s record{};
  if (!DSS_IIF_lookup_in_iif(vseq, tag, &record))
    return false;
  for (int i = 0; i < 4; ++i)
    box[i] = record.bounds[i];
  return true;
}

void split(SEL_idmap_s *map, SEL_idmap_cell_s *cell);

void split_if_full(SEL_idmap_s *map, SEL_idmap_cell_s *cell) {
  if (cell->n_entries >= SEL_MAP_SPLIT_AT && cell->n_entries == cell->capacity &&
      (cell->flags & SEL_CELL_NO_SPLIT) == 0)
    split(map, cell);
}

void make_children(SEL_idmap_s *map, SEL_idmap_cell_s *cell, double cx, double cy) {
  auto *children = static_cast<SEL_idmap_cell_s *>(map_alloc(map, sizeof(SEL_idmap_cell_s) * 4));
  if (children == nullptr)
    return;
  const double m = SEL_MAP_CHILD_MARGIN;
  const double *b = cell->bounds;
  const double quadrants[4][4] = {{b[0] - m, cy - m, cx + m, b[3] + m},
                                  {cx - m, cy - m, b[2] + m, b[3] + m},
                                  {b[0] - m, b[1] - m, cx + m, cy + m},
                                  {cx - m, b[1] - m, b[2] + m, cy + m}};
  const int level = sel::cell_level(cell) + 1;
  for (int i = 0; i < 4; ++i) {
    std::copy(quadrants[i], quadrants[i] + 4, children[i].bounds);
    children[i].flags = static_cast<std::int16_t>(level << SEL_CELL_LEVEL_SHIFT);
    if (level >= SEL_MAP_DEEPEST_LEVEL)
      children[i].flags = static_cast<std::int16_t>(children[i].flags | SEL_CELL_NO_SPLIT);
  }
  cell->children = children;
  cell->n_children = 4;
  map->n_cells += 4;
  map->max_level = std::max(map->max_level, level);
}

// The quadrant that holds a box wholly, -1 when it crosses a split line.
int quadrant_of(const double box[4], double cx, double cy) {
  const bool left = box[2] < cx, right = box[0] > cx;
  const bool above = box[1] > cy, below = box[3] < cy;
  if ((!left && !right) || (!above && !below))
    return -1;
  return above ? (left ? 0 : 1) : (left ? 2 : 3);
}

void split(SEL_idmap_s *map, SEL_idmap_cell_s *cell) {
  // The entries' boxes; an entry the display no longer shows is dropped.
  std::vector<std::array<double, 4>> &boxes = s.split.boxes;
  boxes.clear();
  int kept = 0;
  for (int i = 0; i < cell->n_entries; ++i) {
    const tag_t tag = cell->entries[i];
    std::array<double, 4> box{};
    if (!record_box(map->vseq, tag, box.data())) {
      map->index->where.erase(tag);
      map->index->bodies.erase(tag);
      --map->n_entries;
      continue;
    }
    cell->entries[kept++] = tag;
    boxes.push_back(box);
  }
  std::fill(cell->entries + kept, cell->entries + cell->n_entries, NULL_TAG);
  cell->n_entries = kept;

  // Where each entry goes, null when it stays.
  std::vector<SEL_idmap_cell_s *> &dest = s.split.dest;
  dest.assign(boxes.size(), nullptr);
  if (cell->n_children == 0) {
    // The centre of the union of the boxes that may go down.
    double u[4] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
    bool any = false;
    for (const auto &box : boxes)
      if (sel::well_placed_box(box.data()) && within(box.data(), cell->bounds)) {
        u[0] = std::min(u[0], box[0]);
        u[1] = std::min(u[1], box[1]);
        u[2] = std::max(u[2], box[2]);
        u[3] = std::max(u[3], box[3]);
        any = true;
      }
    if (any) {
      const double cx = (u[0] + u[2]) / 2, cy = (u[1] + u[3]) / 2;
      make_children(map, cell, cx, cy);
      for (std::size_t i = 0; i < boxes.size() && cell->n_children > 0; ++i)
        if (sel::well_placed_box(boxes[i].data()) && within(boxes[i].data(), cell->bounds))
          if (const int q = quadrant_of(boxes[i].data(), cx, cy); q >= 0)
            dest[i] = &cell->children[q];
    }
  } else {
    // Splitting again keeps the children and what they hold: an entry goes
    // down when it now lies in one child only.
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (sel::well_placed_box(boxes[i].data()) && within(boxes[i].data(), cell->bounds))
        if (SEL_idmap_cell_s *to = cell_for(cell, boxes[i].data()); to != cell)
          dest[i] = to;
  }

  // Move the entries; those that stay are packed in order.
  int stay = 0;
  std::vector<SEL_idmap_cell_s *> touched;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const tag_t tag = cell->entries[i];
    if (dest[i] == nullptr || !append(map, dest[i], tag, boxes[i].data())) {
      set_filed_box(cell, stay, boxes[i].data());
      cell->entries[stay++] = tag; // stays (also when there is no memory to move it)
      map->index->where.set(tag, cell);
      continue;
    }
    if (std::find(touched.begin(), touched.end(), dest[i]) == touched.end())
      touched.push_back(dest[i]);
  }
  std::fill(cell->entries + stay, cell->entries + cell->n_entries, NULL_TAG);
  cell->n_entries = stay;
  if (cell->n_entries < SEL_MAP_SPLIT_AT)
    shrink_entries(map, cell);
  cell->flags = static_cast<std::int16_t>(cell->flags | SEL_CELL_NO_SPLIT);
  for (SEL_idmap_cell_s *to : touched)
    split_if_full(map, to);
}

// Takes a filed tag out of its cell; false when it is not filed.
bool unfile(SEL_idmap_s *map, tag_t tag) {
  SEL_idmap_cell_s *cell = map->index->where.find(tag);
  if (cell == nullptr)
    return false;
  map->index->where.erase(tag);
  map->index->bodies.erase(tag);
  tag_t *end = cell->entries + cell->n_entries;
  tag_t *at = std::find(cell->entries, end, tag);
  if (at != end) {
    const std::ptrdiff_t k = at - cell->entries;
    for (filed_span_t *spans : {x_spans_of(cell), y_spans_of(cell)})
      std::move(spans + k + 1, spans + cell->n_entries, spans + k);
    std::move(at + 1, end, at);
    cell->entries[--cell->n_entries] = NULL_TAG;
    shrink_entries(map, cell);
  }
  --map->n_entries;
  return true;
}

void after_change() { SEL__clear_picken_cache(); }

// ---- The display's feed -------------------------------------------------------------

int feed_add(int vseq, DSS_tag_t tag, bool replace, const double old_bounds[4],
             const double new_bounds[4]) {
  return SEL_add_to_map_of_view(vseq, tag, replace, old_bounds, new_bounds);
}
void feed_remove(int vseq, DSS_tag_t tag) { SEL_delete_from_map_of_view(vseq, tag); }

// Brings one object's entry up to date with its display record.
void refresh_entry(int vseq, tag_t view, tag_t tag) {
  DSS_IIF_record_s record{};
  if (!DSS_IIF_lookup_in_iif(vseq, tag, &record) ||
      (record.flags & (DSS_IIF_HIDDEN | DSS_IIF_HIDDEN_TOO)) != 0)
    return;
  try {
    DSS_SEL_update_map(vseq, &record, true);
    DSS_OCTR_update_tree(static_cast<int>(view), tag);
  } catch (const ERROR_exception_s &error) {
    // One object that cannot be updated leaves the others to be.
    if (error.code() != KERNEL_ERROR_NO_DATA)
      kvui::note("pick map of view %d: object %u not updated (error %d)", vseq, tag,
                 error.code());
  }
}

struct scaled_s {
  int vseq;
  tag_t view;
};

bool refresh_scaled(const DSS_IIF_record_s *record, void *data) {
  const auto *w = static_cast<const scaled_s *>(data);
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(record->tag, &type, &subtype);
  if (type == TYPE_SCALED_OBJECT || (type == TYPE_DATUM_PLANE && DPLANE_ask_fixed_flag(record->tag)) ||
      (type == TYPE_DATUM_AXIS && DAXIS_ask_fixed_flag(record->tag)))
    refresh_entry(w->vseq, w->view, record->tag);
  return false;
}

bool refile_record(const DSS_IIF_record_s *record, void *data) {
  if ((record->flags & (DSS_IIF_HIDDEN | DSS_IIF_HIDDEN_TOO)) == 0)
    DSS_SEL_update_map(*static_cast<const int *>(data), record, false);
  return false;
}

} // namespace

bool sel::well_placed_box(const double box[4]) {
  for (int i = 0; i < 4; ++i)
    if (!(std::fabs(box[i]) <= SEL_MAP_ROOT_EXTENT))
      return false; // NaN or beyond the root
  return box[0] <= box[2] && box[1] <= box[3];
}

bool sel::pick_maps_started() { return s.area != SM_null_area_id; }

void sel::start_pick_maps() {
  SEL_init_id_map();
  static const DSS_SEL_map_fns_s fns{feed_add, feed_remove, SEL_init_map_for_view,
                                     SEL_delete_map_of_view, SEL_invalidate_bounds_data};
  DSS_SEL_register_map_fns(&fns);
}

void SEL_init_id_map() {
  free_everything();
  s.area = SM_create_area(SEL_MAP_AREA_NAME, SEL_MAP_AREA_BLOCK);
  s.maps.reserve(SEL_MAP_FIRST_SLOTS);
}

void SEL_init_map_for_view(int vseq) {
  if (vseq < 1)
    return;
  SEL_delete_map_of_view(vseq);
  new_map(vseq);
}

void SEL_delete_map_of_view(int vseq) {
  SEL_idmap_s *map = map_of(vseq);
  if (map == nullptr)
    return;
  s.maps.erase(vseq);
  free_map(map);
}

sel::filed_boxes_s sel::boxes_of_entries(const SEL_idmap_cell_s *cell) {
  if (cell->n_entries == 0)
    return {};
  auto *of = const_cast<SEL_idmap_cell_s *>(cell);
  return {x_spans_of(of), y_spans_of(of)};
}

const std::vector<sel::filed_box_t> *sel::filed_boxes(const SEL_idmap_s *map, const SEL_idmap_cell_s *cell) {
  if (map == nullptr || cell == nullptr || cell->n_entries == 0)
    return nullptr;
  static std::vector<sel::filed_box_t> copy;
  const filed_boxes_s spans = boxes_of_entries(cell);
  copy.clear();
  for (int i = 0; i < cell->n_entries; ++i)
    copy.push_back({spans.x[i][0], spans.y[i][0], spans.x[i][1], spans.y[i][1]});
  return &copy;
}

bool SEL_maps_may_hold_bodies() {
  if (!sel::pick_maps_started())
    return true;
  // The maps are brought up to date first, as a walk would: a body the
  // display has just shown may not be filed yet. An update may rebuild a
  // map, so the views are taken first; a pick asks this each time and
  // there are few maps, so they are taken on the stack when they fit.
  constexpr std::size_t FEW_MAPS = 16;
  std::array<int, FEW_MAPS> few;
  std::vector<int> many;
  const std::size_t count = s.maps.size();
  int *views = few.data();
  if (count > FEW_MAPS) {
    many.resize(count);
    views = many.data();
  }
  std::size_t i = 0;
  for (const auto &[vseq, map] : s.maps)
    views[i++] = vseq;
  for (i = 0; i < count; ++i)
    SEL_update_pickmap_as_needed(NULL_TAG, views[i]);
  return std::any_of(s.maps.begin(), s.maps.end(),
                     [](const auto &entry) { return !entry.second->index->bodies.empty(); });
}

void SEL_rebuild_map(int vseq) {
  if (vseq < 1)
    return;
  // The view shows about as many objects as the old map held: the new map
  // takes the old one's index, emptied, rather than growing one anew.
  std::unique_ptr<SEL__idmap_index_s> kept;
  if (SEL_idmap_s *old = map_of(vseq)) {
    kept.reset(std::exchange(old->index, nullptr));
    kept->where.clear();
    kept->bodies.clear();
  }
  SEL_init_map_for_view(vseq);
  if (SEL_idmap_s *map = map_of(vseq); map != nullptr && kept != nullptr) {
    delete map->index;
    map->index = kept.release();
  }
  DSS_VIEW_clear_rotation_flag(vseq);
  DSS_IIF_cycle_records(vseq, refile_record, &vseq);
}

void SEL_update_pickmap_as_needed(tag_t view, int vseq) {
  if (view == NULL_TAG && vseq < 1) {
    if (kvui::checking())
      kvui::report(std::source_location::current(),
                   "(view != NULL_TAG) || (vseq != DSS_NO_VIEW)");
    return;
  }
  // The display names a view sequence's view by the same number.
  if (vseq < 1)
    vseq = static_cast<int>(view);
  if (view == NULL_TAG)
    view = static_cast<tag_t>(vseq);
  if (DSS_VIEW_ask_rotation_flag(vseq)) {
    SEL_rebuild_map(vseq);
    DSS_VIEW_empty_out_of_date(vseq);
    return;
  }
  for (tag_t tag : DSS_VIEW_ask_out_of_date(vseq))
    refresh_entry(vseq, view, tag);
  DSS_VIEW_empty_out_of_date(vseq);
  if (DSS_VIEW_ask_scale_flag(vseq)) {
    DSS_VIEW_clear_scale_flag(vseq);
    scaled_s walk{vseq, view};
    DSS_IIF_cycle_records(vseq, refresh_scaled, &walk);
  }
}

int SEL_add_to_map_of_view(int vseq, tag_t object, bool replace, const double old_bounds[4],
                           const double new_bounds[4]) {
  SEL_idmap_s *map = vseq >= 1 ? map_of(vseq) : nullptr;
  if (map == nullptr || new_bounds == nullptr)
    return SEL_MAP_NO_MAP;
  SEL_idmap_cell_s *filed_in = map->index->where.find(object);
  if (filed_in != nullptr && !replace && kvui::checking()) {
    const bool under_old = old_bounds != nullptr && overlaps(old_bounds, filed_in->bounds);
    kvui::report(std::source_location::current(),
                 under_old ? "eid %d was already in map for vseq %d\n"
                           : "Entity %d was already in the map for vseq %d\n",
                 static_cast<int>(object), vseq);
  }
  // An object is filed once: a second filing moves it to its new box.
  if (filed_in != nullptr)
    unfile(map, object);
  SEL_idmap_cell_s *cell =
      sel::well_placed_box(new_bounds) ? cell_for(map->root, new_bounds) : map->root;
  const bool filed = append(map, cell, object, new_bounds);
  if (filed) {
    ++map->n_entries;
    if (reaches_body(object))
      map->index->bodies.insert(object);
    split_if_full(map, cell);
  }
  after_change();
  return filed ? SEL_MAP_FILED : SEL_MAP_FILING_FAILED;
}

void SEL_delete_from_map_of_view(int vseq, tag_t object) {
  SEL_idmap_s *map = vseq >= 1 ? map_of(vseq) : nullptr;
  if (map == nullptr)
    return;
  // The record tells nothing the index does not: the tag goes wherever it
  // is filed, even when the display dropped its record first.
  DSS_IIF_record_s record{};
  if (DSS_IIF_lookup_in_iif(vseq, object, &record) && (record.flags & DSS_IIF_SKIP) != 0)
    return;
  unfile(map, object);
  after_change();
}

void SEL_delete_from_view_map_quiet(int vseq, tag_t object) {
  SEL_idmap_s *map = vseq >= 1 ? map_of(vseq) : nullptr;
  if (map == nullptr)
    return;
  unfile(map, object);
  after_change();
}

void SEL_invalidate_bounds_data(int vseq) {
  if (SEL_idmap_s *map = vseq >= 1 ? map_of(vseq) : nullptr)
    free_clip_boundary(map);
}

SEL_idmap_s *SEL_ask_map_of_view(int slot) {
  return slot >= 0 && slot < INT32_MAX ? map_of(slot + 1) : nullptr;
}

SEL_idmap_cell_s *SEL_ask_top_cell_of_map(int slot) {
  SEL_idmap_s *map = SEL_ask_map_of_view(slot);
  return map != nullptr ? map->root : nullptr;
}

void SEL_ask_bounds_of_cell(const SEL_idmap_cell_s *cell, double bounds[4]) {
  if (cell != nullptr && bounds != nullptr)
    std::copy(cell->bounds, cell->bounds + 4, bounds);
}

// ---- For the traversal: the cached clipping boundary -----------------------------

const SEL_clip_boundary_s *sel::clip_boundary_of(int vseq) {
  SEL_idmap_s *map = map_of(vseq);
  if (map == nullptr)
    return nullptr;
  if (map->clip_boundary != nullptr)
    return map->clip_boundary;
  double bounds[4];
  const int count = DSS_PRIM_ask_boundary_prim(vseq, bounds, nullptr, 0);
  if (count <= 0)
    return nullptr;
  auto *b = static_cast<SEL_clip_boundary_s *>(map_alloc(map, sizeof(SEL_clip_boundary_s)));
  auto *points = static_cast<double(*)[3]>(map_alloc(map, sizeof(double[3]) * static_cast<std::size_t>(count)));
  if (b == nullptr || points == nullptr) {
    map_free(map, points, sizeof(double[3]) * static_cast<std::size_t>(count));
    map_free(map, b, sizeof(SEL_clip_boundary_s));
    return nullptr;
  }
  b->count = DSS_PRIM_ask_boundary_prim(vseq, b->bounds, points, count);
  b->count = std::min(b->count, count);
  b->points = points;
  map->clip_boundary = b;
  return b;
}

// ---- Copies of a map ------------------------------------------------------------------

// A cell of a copy: what the cell holds, its children (when it has any)
// following it in the copy's list, depth first.
struct sel::map_copy_s {
  struct cell_s {
    double bounds[4];
    std::int16_t flags;
    std::int16_t n_children;
    int n_entries;
    int capacity;
    std::vector<unsigned char> block; // the entry block as it was, or empty
  };
  int vseq = 0;
  int max_level = 0;
  int n_cells = 0;
  int n_entries = 0;
  std::vector<cell_s> cells;
  std::vector<tag_t> bodies;
};

void sel::map_copy_deleter_s::operator()(map_copy_s *copy) const { delete copy; }

namespace {

void copy_cell(const SEL_idmap_cell_s *cell, std::vector<sel::map_copy_s::cell_s> *cells) {
  sel::map_copy_s::cell_s c{{}, cell->flags, cell->n_children, cell->n_entries, cell->capacity, {}};
  std::copy(cell->bounds, cell->bounds + 4, c.bounds);
  if (cell->entries != nullptr) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(cell->entries);
    c.block.assign(bytes, bytes + entry_block_size(cell->capacity));
  }
  cells->push_back(std::move(c));
  for (int i = 0; i < cell->n_children; ++i)
    copy_cell(&cell->children[i], cells);
}

// Gives `cell` the copy's cell at `*next` and, below it, its children;
// false when memory runs out (what was given stays, to be freed with the map).
bool restore_cell(SEL_idmap_s *map, SEL_idmap_cell_s *cell, const sel::map_copy_s &copy,
                  std::size_t *next) {
  const sel::map_copy_s::cell_s &c = copy.cells[(*next)++];
  std::copy(c.bounds, c.bounds + 4, cell->bounds);
  cell->flags = c.flags;
  if (!c.block.empty()) {
    cell->entries = alloc_entries(map, c.capacity);
    if (cell->entries == nullptr)
      return false;
    std::memcpy(cell->entries, c.block.data(), c.block.size());
    cell->capacity = c.capacity;
    cell->n_entries = c.n_entries;
    for (int i = 0; i < cell->n_entries; ++i)
      map->index->where.set(cell->entries[i], cell);
  }
  if (c.n_children == 0)
    return true;
  cell->children = static_cast<SEL_idmap_cell_s *>(map_alloc(map, sizeof(SEL_idmap_cell_s) * 4));
  if (cell->children == nullptr)
    return false;
  cell->n_children = c.n_children;
  for (int i = 0; i < cell->n_children; ++i)
    if (!restore_cell(map, &cell->children[i], copy, next))
      return false;
  return true;
}

} // namespace

sel::map_copy_t sel::copy_pick_map(int vseq) {
  const SEL_idmap_s *map = map_of(vseq);
  if (map == nullptr)
    return nullptr;
  map_copy_t copy(new map_copy_s);
  copy->vseq = vseq;
  copy->max_level = map->max_level;
  copy->n_cells = map->n_cells;
  copy->n_entries = map->n_entries;
  copy_cell(map->root, &copy->cells);
  copy->bodies.assign(map->index->bodies.begin(), map->index->bodies.end());
  return copy;
}

bool sel::restore_pick_map(const map_copy_s &copy) {
  SEL_init_map_for_view(copy.vseq);
  SEL_idmap_s *map = map_of(copy.vseq);
  if (map == nullptr)
    return false;
  std::size_t next = 0;
  const bool whole = restore_cell(map, map->root, copy, &next);
  if (whole) {
    map->max_level = copy.max_level;
    map->n_cells = copy.n_cells;
    map->n_entries = copy.n_entries;
    map->index->bodies.insert(copy.bodies.begin(), copy.bodies.end());
  } else {
    SEL_delete_map_of_view(copy.vseq);
  }
  after_change();
  return whole;
}
