// Deselect all on a context that takes only single deselections: the
// engine deselects the tail of the list one gesture at a time, each
// reported to the client. The cost of one object must not grow with the
// list: per-object cost over 100,000 selected objects against that over
// 1,000 ("growth", flat is 1; "growth_per_decade" at most 2), beside a
// plain baseline that pops a vector's tail and calls a function per record
// ("ratio", at 100,000).
#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_pair.h"
#include "session_reset.h"

#include "headless/headless.h"
#include "headless/headless_graphics.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss_xcb.h"
#include <kvui/desc_steps.h>
#include <kvui/git.h>
#include <kvui/sel.h>

namespace {

constexpr int SMALL = 1000, LARGE = 100000;
constexpr int WINDOW = 1;

int g_reports = 0;
int count_report(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *) {
  ++g_reports;
  return 0;
}

void start_session(KVUI_selection_s *client) {
  kvui_test_reset_session();
  HL_install();
  std::string error;
  MODEL_load_text("part 1\nview 1 0 0 1000 800 work\n", &error);
  for (int t = 1; t <= LARGE; ++t)
    MODEL_add_object_line((std::to_string(t) + " type=3 box=1:1,1,2,2").c_str(), &error);
  SEL_stack_init_module();
  SEL_init_module();
  HL_open_graphics_window(WINDOW);
  DSS_DVC__set_current_device(WINDOW);
  GIT_init_context(client, nullptr);
  SEL_stack_set_selection_on_device(WINDOW, 1, client);
  GIT_set_gesture_mask(client, GIT_GCB_SINGLE_DESELECTION);
  GIT_register_gesture_cb(client, count_report);
}

void fill(KVUI_selection_s *client, int n) {
  for (int t = 1; t <= n; ++t) {
    SEL_selected_object_s o{};
    SEL_initialize_selected_object(&o, static_cast<tag_t>(t), 3, 0);
    SEL_add_to_list(&client->selected_list, &o);
  }
}

// CPU nanoseconds of one deselect-all over n objects.
double deselect_all(KVUI_selection_s *client, int n) {
  fill(client, n);
  const double spent = bench::cpu_ns_of([&] { GIT_deselect_all(client); });
  if (SEL_ask_num_objects_in_list(&client->selected_list) != 0)
    throw std::runtime_error("deselect all left objects on the list");
  return spent;
}

[[gnu::noinline]] void record_seen(SEL_selected_object_s *record) { benchmark::DoNotOptimize(record); }

double baseline(int n) {
  std::vector<SEL_selected_object_s> records(static_cast<std::size_t>(n));
  return bench::cpu_ns_of([&] {
    while (!records.empty()) {
      record_seen(&records.back());
      records.pop_back();
    }
  });
}

void BM_DeselectAllFromTheTail(benchmark::State &state) {
  KVUI_selection_s client{};
  start_session(&client);
  deselect_all(&client, SMALL); // warm the list's and the model's tables
  double small = 0, large = 0, plain = 0;
  g_reports = 0;
  for (auto _ : state) {
    small += deselect_all(&client, SMALL);
    large += deselect_all(&client, LARGE);
    plain += baseline(LARGE);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["ns_per_object_100000"] = large / (iterations * LARGE);
  state.counters["ns_per_object_1000"] = small / (iterations * SMALL);
  state.counters["growth"] = (large / LARGE) / (small / SMALL);
  state.counters["growth_per_decade"] = std::sqrt(state.counters["growth"]);
  state.counters["baseline_ns_per_object"] = plain / (iterations * LARGE);
  state.counters["ratio"] = plain > 0 ? large / plain : 0;
  state.counters["reports_per_object"] =
      g_reports / (iterations * (SMALL + LARGE));
  SEL__free_context_lists(&client);
  kvui_test_reset_session();
}
BENCHMARK(BM_DeselectAllFromTheTail)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
