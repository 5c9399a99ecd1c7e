// All but selected: the objects selected before are remembered as tags in a
// set, everything selectable is put on the list, and the remembered ones
// are taken off it again. The cost of one object must not grow with the
// list: per-object cost with 100,000 objects of which 10,000 were selected
// against 1,000 with 100 ("growth", flat is 1; "growth_per_decade" at most
// 2), beside a plain baseline that filters a vector through the same kind
// of set ("ratio"). The tags the type rows extract from a list are timed
// with it (each pass walks the list once).
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "bench_pair.h"
#include "session_reset.h"

#include "basesvc/memory/sm.h"
#include <kvui/sel.h>
#include <kvui/sel_ui.h>

namespace {

constexpr int SMALL = 1000, LARGE = 100000;
constexpr int SELECTED_PART = 10; // one object in ten was selected

void fill(SEL_list_s *list, int n) {
  for (int t = 1; t <= n; ++t) {
    SEL_selected_object_s o{};
    SEL_initialize_selected_object(&o, static_cast<tag_t>(t), 3, 0);
    SEL_add_to_list(list, &o);
  }
}

// CPU nanoseconds of taking the remembered tenth of n objects off a list
// holding all n, and of extracting the tags that stay.
double all_but_selected(int n) {
  SEL_list_s list;
  SEL_initialize_selection_list(&list);
  std::unordered_set<tag_t> remembered;
  for (int t = 1; t <= n; t += SELECTED_PART)
    remembered.insert(static_cast<tag_t>(t));
  fill(&list, n);
  const std::vector<tag_t> tags(remembered.begin(), remembered.end());
  tag_t *left = nullptr;
  int kept = 0;
  const double spent = bench::cpu_ns_of([&] {
    SEL_find_and_remove_objects_from_list(&list, static_cast<int>(tags.size()), tags.data());
    kept = SEL_extract_objects(&list, 0, nullptr, nullptr, &left);
  });
  if (kept != n - static_cast<int>(remembered.size()))
    throw std::runtime_error("all but selected kept the wrong objects");
  SM_free(left);
  SEL_free_list(&list, false);
  return spent;
}

double baseline(int n) {
  std::unordered_set<tag_t> remembered;
  for (int t = 1; t <= n; t += SELECTED_PART)
    remembered.insert(static_cast<tag_t>(t));
  std::vector<tag_t> all;
  for (int t = 1; t <= n; ++t)
    all.push_back(static_cast<tag_t>(t));
  std::vector<tag_t> left;
  const double spent = bench::cpu_ns_of([&] {
    for (tag_t t : all)
      if (!remembered.contains(t))
        left.push_back(t);
  });
  benchmark::DoNotOptimize(left.data());
  return spent;
}

void BM_AllButSelected(benchmark::State &state) {
  kvui_test_reset_session();
  all_but_selected(SMALL); // warm the allocator and the list's tables
  double small = 0, large = 0, plain_small = 0, plain_large = 0;
  for (auto _ : state) {
    small += all_but_selected(SMALL);
    large += all_but_selected(LARGE);
    plain_small += baseline(SMALL);
    plain_large += baseline(LARGE);
  }
  const double iterations = static_cast<double>(state.iterations());
  bench::growth_counters(state, SMALL, LARGE, small / (iterations * SMALL), large / (iterations * LARGE),
                         plain_small / (iterations * SMALL), plain_large / (iterations * LARGE));
  kvui_test_reset_session();
}
BENCHMARK(BM_AllButSelected)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
