// Picks of the earlier release at the scale a user reaches.
//
// ---- Facet bodies ----
// A pick on a body of 1,000,000 facets in 10,000 faces costs about what
// one on a body of 10,000 facets in 100 faces does, and a pick on a body
// of 100,000 one-facet faces about what one on 1,000 such faces does: a
// tree of the face boxes, kept while the body's facets stay the same,
// hands the pick only the faces near it, whose projected boxes then cull
// them before any facet is looked at. Beside each, a loop testing every
// facet of the body ("ratio"). The bodies are picked again and again: the
// projected-vertex cache keeps its memory.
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

constexpr std::uint32_t LARGE_BODY = 8;      // 1,000,000 facets in 10,000 faces
constexpr std::uint32_t MANY_FACES_BODY = 9; // 100,000 one-facet faces
constexpr std::uint32_t SMALL_BODY = 10;     // 10,000 facets in 100 faces
constexpr std::uint32_t FEW_FACES_BODY = 11; // 1,000 one-facet faces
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
                  "object 9 type=139 subtype=2\nobject 10 type=139 subtype=2\nobject 11 type=139 subtype=2\n",
                  &error);
  DSS_VIEW_load_entsel(1);
  FACET_store_faceting(LARGE_BODY, tiled_body(100, 100, 10));
  FACET_store_faceting(MANY_FACES_BODY, tiled_body(400, 250, 1));
  FACET_store_faceting(SMALL_BODY, tiled_body(10, 10, 10));
  FACET_store_faceting(FEW_FACES_BODY, tiled_body(40, 25, 1));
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

// Facets per pick: a pick in the middle of each body, beside every facet
// of the same body tested.
void BM_EarlierFacetPickAgainstEveryFacet(benchmark::State &state) {
  constexpr int SMALL_FACETS = 10000, LARGE_FACETS = 1000000;
  facet_session();
  bench::paired_growth_in(
      state, SMALL_FACETS, LARGE_FACETS,
      [](int facets) {
        if (facets == SMALL_FACETS)
          pick(SMALL_BODY, 5.35, 5.45);
        else
          pick(LARGE_BODY, 50.35, 50.45);
      },
      [](int facets) {
        if (facets == SMALL_FACETS)
          every_facet(SMALL_BODY, 5.35, 5.45);
        else
          every_facet(LARGE_BODY, 50.35, 50.45);
      });
}
BENCHMARK(BM_EarlierFacetPickAgainstEveryFacet)->Unit(benchmark::kMillisecond);

// Faces per pick: bodies of one-facet faces, 1,000 and 100,000 of them.
void BM_EarlierFacetPickAmongManyFaces(benchmark::State &state) {
  constexpr int FEW_FACES = 1000, MANY_FACES = 100000;
  facet_session();
  bench::paired_growth_in(
      state, FEW_FACES, MANY_FACES,
      [](int faces) {
        if (faces == FEW_FACES)
          pick(FEW_FACES_BODY, 20.5, 12.5);
        else
          pick(MANY_FACES_BODY, 200.5, 125.5);
      },
      [](int faces) {
        if (faces == FEW_FACES)
          every_facet(FEW_FACES_BODY, 20.5, 12.5);
        else
          every_facet(MANY_FACES_BODY, 200.5, 125.5);
      });
}
BENCHMARK(BM_EarlierFacetPickAmongManyFaces)->Unit(benchmark::kMillisecond);

} // namespace
