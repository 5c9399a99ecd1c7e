// The earlier release's intersection search of a section's chain at the
// scale a user reaches: a chain of 1,000 curves walked from its middle
// to both ends, among 1,000 and then among 100,000 other curves spread at
// the same density round it. The cost per member among 100,000 over that
// among 1,000 ("growth") stays within 2 a tenfold: candidates come from
// the display's octree near each member, never from a pass over the model.
// Beside it ("ratio"), a plain search: the other curves in a hash grid of
// cells as long as a member, each member's meeting tested against the
// curves of the cells round its ends. Each model is loaded once; the
// searches are timed in thread CPU time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_pair.h"
#include "headless/headless.h"
#include "modeldoc/model/model.h"
#include "session_reset.h"
#include <kvui/sel.h>
#include <kvui/sel_intent_earlier.h>

namespace {

constexpr int CHAIN_MEMBERS = 1000;
constexpr int FEW_AROUND = 1000, MANY_AROUND = 100000;
constexpr double MEMBER_LENGTH = 10;
// Each other curve has this much of the plane to itself, whatever their number.
constexpr double AREA_PER_CURVE = 400;
constexpr double MARGIN = 500;       // the other curves reach this far past the chain's ends
constexpr double CLEARANCE = 3;      // and keep this far from it
constexpr int SEARCHES = 5;

std::string number(double v) { return std::to_string(v); }

void add_line(std::string *text, int tag, double x0, double y0, double x1, double y1) {
  const std::string lx = number(std::min(x0, x1)), hx = number(std::max(x0, x1));
  const std::string ly = number(std::min(y0, y1)), hy = number(std::max(y0, y1));
  *text += "object " + std::to_string(tag) + " type=3 line=" + number(x0) + "," + number(y0) + ",0," + number(x1) +
           "," + number(y1) + ",0 box3=" + lx + "," + ly + ",0," + hx + "," + hy + ",0 box=1:" + lx + "," + ly + "," +
           hx + "," + hy + "\n";
}

struct segment_s {
  double x0, y0, x1, y1;
};

// The chain along y 0 (the first 1,000) and `around` short curves beside
// it that never touch it.
std::vector<segment_s> lines_with(int around) {
  std::vector<segment_s> lines;
  for (int i = 0; i < CHAIN_MEMBERS; ++i)
    lines.push_back({i * MEMBER_LENGTH, 0, (i + 1) * MEMBER_LENGTH, 0});
  const double width = CHAIN_MEMBERS * MEMBER_LENGTH + 2 * MARGIN;
  const double half_height = around * AREA_PER_CURVE / width / 2 + CLEARANCE;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> along(-MARGIN, CHAIN_MEMBERS * MEMBER_LENGTH + MARGIN);
  std::uniform_real_distribution<double> across(CLEARANCE, half_height);
  for (int i = 0; i < around; ++i) {
    const double x = along(random);
    const double side = i % 2 == 0 ? 1 : -1;
    const double y = side * across(random);
    lines.push_back({x, y, x + 3, y + side});
  }
  return lines;
}

// Tags from 1.
std::string model_with(int around) {
  std::string text = "part 900000 work\nview 1 -1000000 -1000000 1000000 1000000 work\n";
  int tag = 1;
  for (const segment_s &l : lines_with(around))
    add_line(&text, tag++, l.x0, l.y0, l.x1, l.y1);
  return text;
}

// The plain search's grid: the curves by the cells their ends lie in.
struct grid_s {
  std::vector<segment_s> lines;
  std::unordered_map<std::int64_t, std::vector<int>> cells;
  static std::int64_t key(double x, double y) {
    const auto cx = static_cast<std::int64_t>(std::floor(x / MEMBER_LENGTH));
    const auto cy = static_cast<std::int64_t>(std::floor(y / MEMBER_LENGTH));
    return cx * 4000037 + cy;
  }
  explicit grid_s(int around) : lines(lines_with(around)) {
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
      cells[key(lines[static_cast<std::size_t>(i)].x0, lines[static_cast<std::size_t>(i)].y0)].push_back(i);
      cells[key(lines[static_cast<std::size_t>(i)].x1, lines[static_cast<std::size_t>(i)].y1)].push_back(i);
    }
  }
};

bool meet(const segment_s &a, const segment_s &b, double tolerance) {
  const double dx = a.x1 - a.x0, dy = a.y1 - a.y0, ex = b.x1 - b.x0, ey = b.y1 - b.y0;
  const double den = dx * ey - dy * ex;
  if (std::fabs(den) < 1e-12) {
    // Parallel: they meet where an end of one touches the other's end.
    const auto near = [tolerance](double x, double y, double u, double v) {
      return std::hypot(x - u, y - v) <= tolerance;
    };
    return near(a.x0, a.y0, b.x0, b.y0) || near(a.x0, a.y0, b.x1, b.y1) || near(a.x1, a.y1, b.x0, b.y0) ||
           near(a.x1, a.y1, b.x1, b.y1);
  }
  const double t = ((b.x0 - a.x0) * ey - (b.y0 - a.y0) * ex) / den;
  const double u = ((b.x0 - a.x0) * dy - (b.y0 - a.y0) * dx) / den;
  return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

// Walks the chain from its middle member to both ends, each step taking
// the next member among the curves met at its end. Answers the members.
int plain_search(const grid_s &grid) {
  int walked = 1;
  const int seed = CHAIN_MEMBERS / 2 - 1;
  for (const int direction : {-1, 1}) {
    int at = seed;
    while (true) {
      const segment_s &member = grid.lines[static_cast<std::size_t>(at)];
      const double x = direction > 0 ? member.x1 : member.x0, y = direction > 0 ? member.y1 : member.y0;
      int next = -1, met = 0;
      for (int cx = -1; cx <= 1; ++cx)
        for (int cy = -1; cy <= 1; ++cy) {
          const auto cell = grid.cells.find(grid_s::key(x + cx * MEMBER_LENGTH, y + cy * MEMBER_LENGTH));
          if (cell == grid.cells.end())
            continue;
          for (int other : cell->second)
            if (other != at && meet(member, grid.lines[static_cast<std::size_t>(other)], 0.01)) {
              ++met;
              if (other == at + direction)
                next = other;
            }
        }
      benchmark::DoNotOptimize(met);
      if (next < 0)
        break;
      at = next;
      ++walked;
    }
  }
  return walked;
}

// Nanoseconds of thread CPU time per chain member of one search, among
// `around` other curves.
double per_member_ns(benchmark::State &state, int around) {
  kvui_test_reset_session();
  HL_install();
  if (std::string why; MODEL_load_text(model_with(around).c_str(), &why) != 0) {
    state.SkipWithError(("the model did not load: " + why).c_str());
    return 0;
  }
  std::vector<tag_t> members(CHAIN_MEMBERS);
  for (int i = 0; i < CHAIN_MEMBERS; ++i)
    members[static_cast<std::size_t>(i)] = static_cast<tag_t>(i + 1);
  const std::vector<std::uint8_t> reversed(members.size(), 0);
  const tag_t seed = CHAIN_MEMBERS / 2;
  const double pick[3] = {(seed - 0.5) * MEMBER_LENGTH, 0, 0};
  auto search = [&] {
    tag_t connectors[4];
    double points[2][3];
    UI_SC_discover_intersections(CHAIN_MEMBERS, members.data(), reversed.data(), seed, pick, 0.01, nullptr, nullptr,
                                 &connectors[0], &connectors[1], &connectors[2], &connectors[3], points[0],
                                 points[1]);
    if (connectors[0] != NULL_TAG || connectors[1] != NULL_TAG)
      state.SkipWithError("the chain stopped before its ends");
  };
  search(); // the first search fills the caches a session keeps
  const double ns = bench::cpu_ns_of([&] {
    for (int i = 0; i < SEARCHES; ++i)
      search();
  });
  return ns / (SEARCHES * CHAIN_MEMBERS);
}

// The same per member for the plain search.
double plain_per_member_ns(benchmark::State &state, const grid_s &grid) {
  if (plain_search(grid) != CHAIN_MEMBERS)
    state.SkipWithError("the plain search stopped before the chain's ends");
  const double ns = bench::cpu_ns_of([&] {
    for (int i = 0; i < SEARCHES; ++i)
      benchmark::DoNotOptimize(plain_search(grid));
  });
  return ns / (SEARCHES * CHAIN_MEMBERS);
}

void BM_IntersectionSearchPerMember(benchmark::State &state) {
  const grid_s few_grid(FEW_AROUND), many_grid(MANY_AROUND);
  double few = 0, many = 0, plain_few = 0, plain_many = 0;
  for (auto _ : state) {
    few += per_member_ns(state, FEW_AROUND);
    many += per_member_ns(state, MANY_AROUND);
    plain_few += plain_per_member_ns(state, few_grid);
    plain_many += plain_per_member_ns(state, many_grid);
  }
  kvui_test_reset_session();
  MODEL__reset_for_tests();
  const double iterations = static_cast<double>(state.iterations());
  bench::growth_counters(state, FEW_AROUND, MANY_AROUND, few / iterations, many / iterations, plain_few / iterations,
                         plain_many / iterations);
}
BENCHMARK(BM_IntersectionSearchPerMember)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
