// What the pick-map files share and nobody else uses.
#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include <kvui/sel_pickmap.h>

namespace sel {

// Starts the maps and hands the display the operations that keep them;
// whether that was done (a pick starts them when the module's start-up
// did not).
void start_pick_maps();
bool pick_maps_started();

// Whether a box can be filed below the root: its numbers are ordered and
// it lies within the root's bounds (NaN, reversed or huge boxes stay at the
// root, which every walk visits).
bool well_placed_box(const double box[4]);

// The view's clipping boundary, from the map's cache or, when missing,
// from the display (then cached); null when the view has none or no map.
const SEL_clip_boundary_s *clip_boundary_of(int vseq);

// The boxes of a cell's entries as they were filed (single precision), in
// entry order, kept beside the entries and always in step with them: the
// x extents (min, max) and the y extents apart, so that a test can read
// the y extents only where the x extents meet; null when the cell holds no
// entries.
using filed_span_t = std::array<float, 2>;
struct filed_boxes_s {
  const filed_span_t *x = nullptr;
  const filed_span_t *y = nullptr;
};
filed_boxes_s boxes_of_entries(const SEL_idmap_cell_s *cell);

// The same boxes corner by corner (x min, y min, x max, y max), a copy
// valid until the next call.
using filed_box_t = std::array<float, 4>;
const std::vector<filed_box_t> *filed_boxes(const SEL_idmap_s *map, const SEL_idmap_cell_s *cell);

// A copy of a view's map as it stands: its cells with their bounds, flags
// and entry arrays (capacities, entries and boxes as filed), where each tag
// is filed and which entries reach bodies. Restoring it gives the view that
// map again in place of the one it has then, without asking the display;
// the cached clipping boundary is not copied (it is read again when asked).
struct map_copy_s;
struct map_copy_deleter_s {
  void operator()(map_copy_s *copy) const;
};
using map_copy_t = std::unique_ptr<map_copy_s, map_copy_deleter_s>;
// Null when the view has no map.
map_copy_t copy_pick_map(int vseq);
// False, leaving the view without a map, when there is no memory for it.
bool restore_pick_map(const map_copy_s &copy);

// A cell's level (the root is 1) and its children.
inline int cell_level(const SEL_idmap_cell_s *cell) { return cell->flags >> SEL_CELL_LEVEL_SHIFT; }

} // namespace sel
