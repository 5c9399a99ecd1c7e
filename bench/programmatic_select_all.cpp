// Select all by call: one programmatic gesture selects everything in the
// work view and reports it. Its cost per object over 100,000 objects is
// set against the selection model's select-all alone on the same context
// ("ratio", at most 1.5) and against its cost per object over 1,000
// objects ("growth", flat is 1, at most 2).
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench_pair.h"
#include "session_reset.h"

#include "headless/headless.h"
#include "headless/headless_graphics.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss_xcb.h"
#include <kvui/desc_steps.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/sel.h>

namespace {

constexpr int SMALL = 1000, LARGE = 100000;
constexpr int WINDOW = 1;
constexpr int COLUMNS = 400;

int report(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *) { return 0; }

// A session whose work view shows n small lines in a grid.
void start_session(KVUI_selection_s *client, int n) {
  kvui_test_reset_session();
  HL_install();
  std::string error;
  MODEL_load_text("part 1\nview 1 0 0 2000 2000 work\n", &error);
  for (int t = 1; t <= n; ++t) {
    const int x = 1 + (t % COLUMNS) * 4, y = 1 + (t / COLUMNS) * 4;
    const std::string box = std::to_string(x) + "," + std::to_string(y) + "," +
                            std::to_string(x + 2) + "," + std::to_string(y + 2);
    // Tag 1 is the part's.
    MODEL_add_object_line((std::to_string(t + 1) + " type=3 box=1:" + box).c_str(), &error);
  }
  SEL_stack_init_module();
  SEL_init_module();
  HL_open_graphics_window(WINDOW);
  DSS_DVC__set_current_device(WINDOW);
  GIT_init_context(client, nullptr);
  SEL_enable_all_std_types(&client->filter);
  SEL_stack_set_selection_on_device(WINDOW, 1, client);
  GIT_set_gesture_mask(client, GIT_GCB_RECTANGLE_SELECTION);
  GIT_register_gesture_cb(client, report);
}

void check_all_selected(KVUI_selection_s *client, int n) {
  if (SEL_ask_num_objects_in_list(&client->selected_list) != n)
    throw std::runtime_error("select all selected " + std::to_string(SEL_ask_num_objects_in_list(&client->selected_list)) + " of " + std::to_string(n));
  SEL_free_list(&client->selected_list, true);
}

// CPU nanoseconds of one select-all by gesture and by the selection model
// alone over n objects.
void select_all(int n, double *by_gesture, double *alone) {
  KVUI_selection_s client{};
  start_session(&client, n);
  *by_gesture += bench::cpu_ns_of([&] { GIT_select_all(&client, 0); });
  check_all_selected(&client, n);
  *alone += bench::cpu_ns_of([&] { SEL_process_all_selection(&client, DSS_VIEW_ask_work_vseq()); });
  check_all_selected(&client, n);
  SEL__free_context_lists(&client);
}

void BM_SelectAllByGesture(benchmark::State &state) {
  double small = 0, small_alone = 0, large = 0, large_alone = 0;
  for (auto _ : state) {
    select_all(SMALL, &small, &small_alone);
    select_all(LARGE, &large, &large_alone);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["ns_per_object_100000"] = large / (iterations * LARGE);
  state.counters["ns_per_object_1000"] = small / (iterations * SMALL);
  state.counters["alone_ns_per_object_100000"] = large_alone / (iterations * LARGE);
  state.counters["ratio"] = large_alone > 0 ? large / large_alone : 0;
  state.counters["growth"] = small > 0 ? (large / LARGE) / (small / SMALL) : 0;
  kvui_test_reset_session();
}
BENCHMARK(BM_SelectAllByGesture)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
