// The connection map: end points filed in a grid of cells as wide as the
// largest tolerance, so a look-up reads the 27 cells around a point.
#include "featmodel/sc/connection_map.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

struct end_s {
  double point[3];
  SC_tag_t member;
  double tolerance;
  // Set to the end's position in ends at filing, so it matches the index that cells store.
  std::size_t order; // filing order
};

struct cell_key_s {
  long long x, y, z;
  bool operator==(const cell_key_s &) const = default;
};
struct cell_hash_s {
  std::size_t operator()(const cell_key_s &k) const {
    // Each cell index is multiplied by its own large constant and the three products are XORed, so
    // neighbouring cells spread over the hash buckets.
    return static_cast<std::size_t>(k.x * 73856093LL ^ k.y * 19349663LL ^ k.z * 83492791LL);
  }
};

// Cells wider than this keep coordinates far from the origin in range.
constexpr double SMALLEST_CELL = 1e-9;
// The clamp in key_of keeps floor(v / cell) well inside long long, so the ±1 neighbour offsets in
// SC_sort__ask_connected cannot leave the range.
constexpr double LARGEST_CELL_INDEX = 1e15;

} // namespace

struct SC_sort_connection_map_s {
  // The width of every cell: zero until the first add, then the largest tolerance filed so far,
  // but never below SMALLEST_CELL.
  double cell = 0;
  std::vector<end_s> ends;
  std::unordered_map<cell_key_s, std::vector<std::size_t>, cell_hash_s> cells;

  // Each axis maps to floor(v / cell). For example, with cell 0.5 and x = 1.2 the index is
  // floor(2.4) = 2, and x = -0.1 gives -1.
  cell_key_s key_of(const double p[3]) const {
    auto index = [this](double v) {
      return static_cast<long long>(std::clamp(std::floor(v / cell), -LARGEST_CELL_INDEX, LARGEST_CELL_INDEX));
    };
    return {index(p[0]), index(p[1]), index(p[2])};
  }
  void file(std::size_t at) { cells[key_of(ends[at].point)].push_back(at); }
  // Keys depend on the cell width, so each time the width changes every end already filed is filed
  // again into an emptied grid.
  void refile(double new_cell) {
    cell = new_cell;
    cells.clear();
    for (std::size_t at = 0; at < ends.size(); ++at)
      file(at);
  }
};

int SC_sort__create_connection_map(SC_sort_connection_map_s **map) {
  *map = new SC_sort_connection_map_s;
  return 0;
}

void SC_sort__delete_connection_map(SC_sort_connection_map_s *map) { delete map; }

int SC_sort__add_to_connection_map(SC_sort_connection_map_s *map, const double points[6], SC_tag_t member,
                                   double tolerance) {
  if (map == nullptr)
    return SC_ERR_BAD_ENTITY;
  if (!std::isfinite(tolerance) || tolerance < 0 || !std::all_of(points, points + 6, [](double v) {
        return std::isfinite(v);
      }))
    return SC_ERR_BAD_VALUE;
  // Cells only ever grow. A tolerance of 0 still gives SMALLEST_CELL, and a smaller tolerance
  // leaves the grid as it is.
  const double wanted = std::max(tolerance, SMALLEST_CELL);
  if (wanted > map->cell)
    map->refile(wanted);
  // Each member gives two ends: points[0..2] and points[3..5]. Both carry the member's tag and
  // tolerance.
  for (int end = 0; end < 2; ++end) {
    end_s e{{points[3 * end], points[3 * end + 1], points[3 * end + 2]}, member, tolerance, map->ends.size()};
    map->ends.push_back(e);
    map->file(map->ends.size() - 1);
  }
  return 0;
}

std::vector<SC_tag_t> SC_sort__ask_connected(const SC_sort_connection_map_s *map, const double point[3]) {
  std::vector<SC_tag_t> out;
  // A null or empty map, or any non-finite query coordinate, gives an empty result.
  if (map == nullptr || map->ends.empty() || !std::isfinite(point[0]) || !std::isfinite(point[1]) ||
      !std::isfinite(point[2]))
    return out;
  std::vector<std::size_t> hits;
  const cell_key_s centre = map->key_of(point);
  for (long long dx = -1; dx <= 1; ++dx)
    for (long long dy = -1; dy <= 1; ++dy)
      for (long long dz = -1; dz <= 1; ++dz) {
        const auto found = map->cells.find({centre.x + dx, centre.y + dy, centre.z + dz});
        if (found == map->cells.end())
          continue;
        for (std::size_t at : found->second) {
          const end_s &e = map->ends[at];
          // The test uses the filed end's own tolerance. Because cell is at least that tolerance,
          // a matching end is never more than one cell away on any axis, so the 27 cells cover
          // every match.
          if (std::hypot(e.point[0] - point[0], e.point[1] - point[1], e.point[2] - point[2]) <= e.tolerance)
            hits.push_back(at);
        }
      }
  // Cells are visited in grid order. Sorting the indices puts hits back in filing order, so
  // members come out in the order their first matching end was filed, and a member whose two ends
  // both match appears once.
  std::sort(hits.begin(), hits.end());
  for (std::size_t at : hits) {
    const SC_tag_t member = map->ends[at].member;
    if (std::find(out.begin(), out.end(), member) == out.end())
      out.push_back(member);
  }
  return out;
}
