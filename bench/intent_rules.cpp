// Selection intent's rules over large sheets: the cost of one face of a
// region and one edge of a tangent chain on bodies of about 100,000 edges
// over that on a 1,000-member collection ("growth", at most 2 a tenfold),
// beside a breadth-first walk over a std::vector adjacency of the same
// faces or edges ("ratio"); one chain of 1,000 laminar edges, in a body of
// 3,001 edges and in one of about 100,000 ("growth", at most 1.5), and
// beside the same walk over the chain ("ratio", at most 3). A model
// file's line holds too few vertices for one face of 1,000 edges, so the
// chain runs along a strip of square faces.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_pair.h"

#include "featmodel/sc/rules.h"
#include "modeldoc/model/model.h"
#include "session_reset.h"

namespace {

constexpr int SMALL = 1000;          // members of the small collection
constexpr int LARGE_STRIP = 33333;   // squares of a strip of about 100,000 edges
constexpr int CHAIN = 1000;          // edges of the chain along a strip's bottom
constexpr double SIDE = 10;

// A sheet strip of `squares` unit squares along x from x0: face tags from
// `first`, edge tags after them; bottom edges come first among the edges.
struct strip_s {
  int body, first_face, first_bottom;
};

strip_s add_strip(std::string *text, int body, int squares, double x0, int *next_tag, bool new_body = true) {
  const int faces = *next_tag;
  const int bottoms = faces + squares, tops = bottoms + squares, rungs = tops + squares;
  *next_tag = rungs + squares + 1;
  if (new_body)
    *text += "object " + std::to_string(body) + " type=70 subtype=0\n";
  for (int i = 0; i < squares; ++i)
    *text += "object " + std::to_string(faces + i) + " type=70 subtype=2 form=22\n";
  for (int e = bottoms; e < *next_tag; ++e)
    *text += "object " + std::to_string(e) + " type=70 subtype=3 form=2\n";
  if (new_body)
    *text += "body " + std::to_string(body) + " sheet\n";
  auto p = [](double x, double y, int edge) {
    return " " + std::to_string(x) + "," + std::to_string(y) + ",0:" + std::to_string(edge);
  };
  for (int i = 0; i < squares; ++i) {
    const double x = x0 + i * SIDE;
    *text += "loop " + std::to_string(faces + i) + " " + std::to_string(body) + p(x, 0, bottoms + i) +
             p(x + SIDE, 0, rungs + i + 1) + p(x + SIDE, SIDE, tops + i) + p(x, SIDE, rungs + i) + "\n";
  }
  return {body, faces, bottoms};
}

std::size_t collect(int kind, const QJ_SC_input_data_s &in) {
  std::vector<SC_tag_t> out;
  if (kind >= SC_FACE_DUMB_FACES)
    SC_FACE_find_collected_faces_from_kveids(kind, &in, &out);
  else
    SC_EDGE_find_collected_edges_from_kveids(kind, &in, false, &out);
  return out.size();
}

struct model_s {
  strip_s small, large;
  strip_s chain_alone, chain_within; // bodies of 3,001 and about 100,000 edges
};

model_s load() {
  model_s m;
  std::string text = "part 1 work root\n";
  int next = 10;
  m.small = add_strip(&text, 2, SMALL, 0, &next);
  m.large = add_strip(&text, 3, LARGE_STRIP, 0, &next);
  m.chain_alone = add_strip(&text, 4, CHAIN, 0, &next);
  // The same strip and, far off in the same body, about 97,000 edges more.
  m.chain_within = add_strip(&text, 5, CHAIN, 0, &next);
  add_strip(&text, 5, LARGE_STRIP - CHAIN, 1e6, &next, false);
  kvui_test_reset_session();
  std::string error;
  if (MODEL_load_text(text.c_str(), &error) != 0) {
    std::fprintf(stderr, "the model did not load: %s\n", error.c_str());
    std::abort();
  }
  return m;
}

// A strip's faces (or its bottom edges) as plain adjacency: member i meets
// i - 1 and i + 1.
std::vector<std::vector<int>> strip_adjacency(int members) {
  std::vector<std::vector<int>> adjacency(static_cast<std::size_t>(members));
  for (int i = 0; i < members; ++i) {
    if (i > 0)
      adjacency[static_cast<std::size_t>(i)].push_back(i - 1);
    if (i + 1 < members)
      adjacency[static_cast<std::size_t>(i)].push_back(i + 1);
  }
  return adjacency;
}

// Breadth-first from member 0 to `last`, then the path back: what a chain
// between two members costs plainly. With `last` -1 the walk collects every
// member it reaches, as a region does.
std::size_t plain_walk(const std::vector<std::vector<int>> &adjacency, int last) {
  const std::size_t members = adjacency.size();
  std::vector<int> parent(members, -1), queue{0};
  parent[0] = 0;
  for (std::size_t at = 0; at < queue.size() && (last < 0 || parent[static_cast<std::size_t>(last)] < 0); ++at)
    for (int next : adjacency[static_cast<std::size_t>(queue[at])])
      if (parent[static_cast<std::size_t>(next)] < 0) {
        parent[static_cast<std::size_t>(next)] = queue[at];
        queue.push_back(next);
      }
  if (last < 0)
    return queue.size();
  std::vector<int> path;
  for (int at = last; at != 0; at = parent[static_cast<std::size_t>(at)])
    path.push_back(at);
  path.push_back(0);
  return path.size();
}

void BM_RegionAndTangentChainGrowth(benchmark::State &state) {
  const model_s m = load();
  auto region = [&](const strip_s &s) {
    QJ_SC_input_data_s in;
    SC_init_input_data(SC_FACE_REGION_FACES, &in);
    in.region.seed = static_cast<SC_tag_t>(s.first_face);
    return collect(SC_FACE_REGION_FACES, in);
  };
  auto tangent = [&](const strip_s &s) {
    QJ_SC_input_data_s in;
    SC_init_input_data(SC_EDGE_TANGENT_EDGES, &in);
    in.chain = {static_cast<SC_tag_t>(s.first_bottom), 0, true, 0.5, false};
    return collect(SC_EDGE_TANGENT_EDGES, in);
  };
  if (region(m.small) != SMALL || region(m.large) != LARGE_STRIP || tangent(m.small) != SMALL ||
      tangent(m.large) != LARGE_STRIP)
    state.SkipWithError("a rule did not collect its members");
  const bool faces = state.range(0) == 0;
  const std::vector<std::vector<int>> small_graph = strip_adjacency(SMALL), large_graph = strip_adjacency(LARGE_STRIP);
  bench::paired_growth(
      state, SMALL, LARGE_STRIP,
      [&](int n) {
        const strip_s &s = n == SMALL ? m.small : m.large;
        benchmark::DoNotOptimize(faces ? region(s) : tangent(s));
      },
      [&](int n) {
        if (plain_walk(n == SMALL ? small_graph : large_graph, -1) != static_cast<std::size_t>(n))
          state.SkipWithError("the plain walk missed members");
      });
}
BENCHMARK(BM_RegionAndTangentChainGrowth)->Arg(0)->Arg(1)->ArgName("edges")->Unit(benchmark::kMillisecond);

// The chain along a strip's laminar bottom edges from its first to its last.
std::size_t bottom_chain(const strip_s &s) {
  QJ_SC_input_data_s in;
  SC_init_input_data(SC_EDGE_CHAIN_EDGES, &in);
  in.chain = {static_cast<SC_tag_t>(s.first_bottom), static_cast<SC_tag_t>(s.first_bottom + CHAIN - 1), true, 0,
              false};
  return collect(SC_EDGE_CHAIN_EDGES, in);
}

constexpr int ALONE_EDGES = 3 * CHAIN + 1;          // the body of the chain alone
constexpr int WITHIN_EDGES = 3 * LARGE_STRIP + 1;   // the body of about 100,000 edges

// The same 1,000 edges, "small" in a body of 3,001 edges and "large" in one
// of about 100,000: growth with the body's size, per edge of the chain.
void BM_ChainInSmallAndLargeBodies(benchmark::State &state) {
  const model_s m = load();
  if (bottom_chain(m.chain_alone) != CHAIN || bottom_chain(m.chain_within) != CHAIN)
    state.SkipWithError("the chain did not run along the strip");
  const std::vector<std::vector<int>> graph = strip_adjacency(CHAIN);
  bench::paired_growth_of(
      state, ALONE_EDGES, WITHIN_EDGES, [](int) { return CHAIN; },
      [&](int edges) { benchmark::DoNotOptimize(bottom_chain(edges == ALONE_EDGES ? m.chain_alone : m.chain_within)); },
      [&](int) { benchmark::DoNotOptimize(plain_walk(graph, CHAIN - 1)); });
}
BENCHMARK(BM_ChainInSmallAndLargeBodies)->Unit(benchmark::kMillisecond);

} // namespace
