// Picks of the earlier release at the scale a user reaches.
//
// ---- Facet bodies ----
// A pick on a body of 1,000,000 facets in 10,000 faces costs within twice
// one on 100,000 facets in as many faces (whole faces are culled by their
// projected boxes before any facet is looked at), and at least ten times
// less than a loop testing every facet of the large body. Both bodies are
// picked again and again: the projected-vertex cache keeps its memory.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench_pair.h"
#include "earlier/pick/facet_disp.h"
#include "modelcore/facets.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "session_reset.h"

namespace {

constexpr std::uint32_t LARGE_BODY = 8;
constexpr std::uint32_t SMALL_BODY = 9;
constexpr double PICK_RADIUS = 0.2;

// A flat body of `across` x `down` square faces of side 1, each cut into
// `cells` x `cells` quadrilateral facets sharing their vertices.
FACET_faceting_s tiled_body(int across, int down, int cells) {
  FACET_faceting_s f;
  const int columns = across * cells + 1, rows = down * cells + 1;
  const double step = 1.0 / cells;
  f.coordinates.reserve(static_cast<std::size_t>(columns) * rows * 3);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      f.coordinates.push_back(c * step);
      f.coordinates.push_back(r * step);
      f.coordinates.push_back(0);
    }
  const auto vertex = [&](int c, int r) { return r * columns + c; };
  for (int fy = 0; fy < down; ++fy)
    for (int fx = 0; fx < across; ++fx) {
      f.facets_per_face.push_back(cells * cells);
      for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
          const int c = fx * cells + x, r = fy * cells + y;
          f.vertices_per_facet.push_back(4);
          f.indices.insert(f.indices.end(),
                           {vertex(c, r), vertex(c + 1, r), vertex(c + 1, r + 1), vertex(c, r + 1)});
        }
    }
  return f;
}

void facet_session() {
  kvui_test_reset_session();
  std::string error;
  MODEL_load_text("part 1\nview 1 0 0 100 100 trans=0,0,0\nobject 8 type=139 subtype=2\n"
                  "object 9 type=139 subtype=2\n",
                  &error);
  DSS_VIEW_load_entsel(1);
  FACET_store_faceting(LARGE_BODY, tiled_body(100, 100, 10));  // 1,000,000 facets
  FACET_store_faceting(SMALL_BODY, tiled_body(400, 250, 1));   // 100,000 facets
}

bool pick(std::uint32_t body, double x, double y) {
  const double at[2] = {x, y};
  FACET_DISP_hit_s hit{};
  const bool found = FACET_DISP__pick_body(1, body, at, PICK_RADIUS, nullptr, &hit);
  benchmark::DoNotOptimize(hit);
  return found;
}

// The plain way: every facet of the body projected and tested.
bool every_facet(std::uint32_t body, double x, double y) {
  FACET_topology_data_s t{};
  FACET_setup_topology_data(body, &t);
  bool inside = false;
  for (int k = 0; k < t.facet_count; ++k) {
    const int first = t.facet_starts[k], n = t.facet_starts[k + 1] - first;
    int crossings = 0;
    for (int i = 0; i < n; ++i) {
      const double *a = &t.double_vertices[3 * static_cast<std::size_t>(t.indices[first + i])];
      const double *b = &t.double_vertices[3 * static_cast<std::size_t>(t.indices[first + (i + 1) % n])];
      const double ax = a[0] - x, ay = a[1] - y, bx = b[0] - x, by = b[1] - y;
      if ((ay > 0) != (by > 0) && ax + (0 - ay) * (bx - ax) / (by - ay) > 0)
        ++crossings;
    }
    inside = inside || crossings % 2 == 1;
  }
  benchmark::DoNotOptimize(inside);
  return inside;
}

void BM_EarlierFacetPickLargeBodyAgainstManyFaces(benchmark::State &state) {
  facet_session();
  bench::paired(state, 1, [] { pick(LARGE_BODY, 50.35, 50.45); },
                [] { pick(SMALL_BODY, 200.5, 125.5); });
}
BENCHMARK(BM_EarlierFacetPickLargeBodyAgainstManyFaces)->Unit(benchmark::kMillisecond);

void BM_EarlierFacetPickAgainstEveryFacet(benchmark::State &state) {
  facet_session();
  bench::paired(state, 1, [] { pick(LARGE_BODY, 50.35, 50.45); },
                [] { every_facet(LARGE_BODY, 50.35, 50.45); });
}
BENCHMARK(BM_EarlierFacetPickAgainstEveryFacet)->Unit(benchmark::kMillisecond);

} // namespace
