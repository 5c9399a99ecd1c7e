// The earlier release's intersection search of a section's chain at the
// scale a user reaches: a chain of 1,000 curves walked from its middle
// to both ends, among 1,000 and then among 100,000 other curves spread at
// the same density round it. The cost per member among 100,000 over that
// among 1,000 ("growth") stays within 3: candidates come from the
// display's octree near each member, never from a pass over the model.
// Each model is loaded once; the searches are timed in thread CPU time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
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

// The chain along y 0 (tags 1 to 1,000) and `around` short curves beside
// it that never touch it.
std::string model_with(int around) {
  std::string text = "part 900000 work\nview 1 -1000000 -1000000 1000000 1000000 work\n";
  for (int i = 0; i < CHAIN_MEMBERS; ++i)
    add_line(&text, i + 1, i * MEMBER_LENGTH, 0, (i + 1) * MEMBER_LENGTH, 0);
  const double width = CHAIN_MEMBERS * MEMBER_LENGTH + 2 * MARGIN;
  const double half_height = around * AREA_PER_CURVE / width / 2 + CLEARANCE;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> along(-MARGIN, CHAIN_MEMBERS * MEMBER_LENGTH + MARGIN);
  std::uniform_real_distribution<double> across(CLEARANCE, half_height);
  for (int i = 0; i < around; ++i) {
    const double x = along(random);
    const double side = i % 2 == 0 ? 1 : -1;
    const double y = side * across(random);
    add_line(&text, CHAIN_MEMBERS + 1 + i, x, y, x + 3, y + side);
  }
  return text;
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

void BM_IntersectionSearchPerMember(benchmark::State &state) {
  double few = 0, many = 0;
  for (auto _ : state) {
    few += per_member_ns(state, FEW_AROUND);
    many += per_member_ns(state, MANY_AROUND);
  }
  kvui_test_reset_session();
  MODEL__reset_for_tests();
  const double iterations = static_cast<double>(state.iterations());
  state.counters["ns_per_op"] = many / iterations;
  state.counters["small_ns_per_op"] = few / iterations;
  state.counters["growth"] = few > 0 ? many / few : 0;
}
BENCHMARK(BM_IntersectionSearchPerMember)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
