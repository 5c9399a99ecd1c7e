// MB3 over an object that is not selected while a large selection stands:
// the object is selected alone for its pop-up, the menu is closed without a
// choice and the user's selection is put back. The cost per selected
// object must stay flat between 1,000 and 100,000 selected ("growth";
// "growth_per_decade" at most 2), beside a plain baseline that saves the
// same records to a vector and copies them back ("ratio", at 100,000).
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_pair.h"
#include "host_services.h"
#include "session_reset.h"

#include "headless/headless.h"
#include "headless/headless_graphics.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/object_classes.h"
#include "rendersvc/dss_xcb.h"
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/gs.h>
#include <kvui/sel.h>

namespace {

constexpr int SMALL = 1000, LARGE = 100000;
constexpr int WINDOW = 1;
constexpr int OPERATION_BUTTON = 1;
// The object asked about lies alone in the middle of the view; the
// selection is a heap of small boxes in its corner, away from the pointer.
constexpr int TARGET_X = 500, TARGET_Y = 405;
constexpr int FIRST_TAG = 2; // tag 1 is the part
constexpr tag_t TARGET = FIRST_TAG + LARGE;
constexpr std::size_t HEAP_HELD = std::size_t{256} << 20;

void start_session() {
  static const bool held = (bench::hold_heap(HEAP_HELD), true);
  (void)held;
  kvui_test_reset_session();
  bench::register_host_services();
  HL_install();
  HL_set_output([](const std::string &) {});
  std::string text = "part 1\nview 1 0 0 1000 800 work\n";
  for (int t = FIRST_TAG; t < FIRST_TAG + LARGE; ++t)
    text += "object " + std::to_string(t) + " type=3 box=1:1,1,2,2\n";
  text += "object " + std::to_string(TARGET) + " type=3 box=1:400,400,600,410\n";
  std::string error;
  if (MODEL_load_text(text.c_str(), &error) != 0)
    throw std::runtime_error("model: " + error);
  SEL_stack_init_module();
  SEL_init_module();
  GIT_init_module();
  HL_open_graphics_window(WINDOW);
  GIT_init_device(WINDOW);
  DSS_DVC__set_current_device(WINDOW);
  GS_init_module();
  GS_button_registration_s *registration = GS_new_registration_node(1);
  registration->classes[0] = static_cast<std::int32_t>(MODEL_ask_class_by_name("Line"));
  if (GS_register_operation(OPERATION_BUTTON, registration, nullptr) != 0)
    throw std::runtime_error("the operation was refused");
}

void run_in_loop(KVUI_selection_s *context, const std::function<void()> &work) {
  HL_queue_call(
      [&work] {
        work();
        EVT_loop_set_return_value(1);
      },
      "benchmark");
  int response = 0;
  EVT_loop_attributes_s attributes;
  EVT_loop_init_attributes(&attributes);
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, context, &response, &attributes);
}

void select_first(KVUI_selection_s *persistent, int n) {
  GIT_deselect_all(persistent);
  for (int t = FIRST_TAG; t < FIRST_TAG + n; ++t) {
    SEL_selected_object_s o{};
    SEL_initialize_selected_object(&o, static_cast<tag_t>(t), 3, 0);
    o.view = 1;
    GIT_select_single(persistent, 1, &o);
  }
}

// CPU nanoseconds of one MB3 click over the target with n objects selected.
double mb3_over_target(KVUI_selection_s *persistent, int n) {
  select_first(persistent, n);
  HL_queue_mouse_click_graphics(WINDOW, TARGET_X, TARGET_Y, HL_MB3, 0);
  const double spent = bench::cpu_ns_of([&] { run_in_loop(persistent, [] {}); });
  if (SEL_ask_num_objects_in_list(&persistent->selected_list) != n)
    throw std::runtime_error("the selection was not put back");
  SEL_selected_object_s *found = nullptr;
  if (SEL_find_in_list(&persistent->selected_list, TARGET, &found))
    throw std::runtime_error("the object selected for the menu stayed selected");
  return spent;
}

// Saving n records and copying them back, as a selection put back must.
double baseline(const std::vector<SEL_selected_object_s> &records) {
  std::vector<SEL_selected_object_s> saved;
  std::vector<SEL_selected_object_s> back;
  return bench::cpu_ns_of([&] {
    saved.assign(records.begin(), records.end());
    back.assign(saved.begin(), saved.end());
    benchmark::DoNotOptimize(back.data());
  });
}

void BM_MB3OverAnUnselectedObject(benchmark::State &state) {
  start_session();
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  std::vector<SEL_selected_object_s> records(LARGE);
  for (int i = 0; i < LARGE; ++i)
    SEL_initialize_selected_object(&records[static_cast<std::size_t>(i)], static_cast<tag_t>(FIRST_TAG + i), 3, 0);
  double small = 0, large = 0, plain = 0;
  mb3_over_target(persistent, SMALL); // warm the tables
  for (auto _ : state) {
    small += mb3_over_target(persistent, SMALL);
    large += mb3_over_target(persistent, LARGE);
    plain += baseline(records);
  }
  GIT_deselect_all(persistent);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["ns_per_object_100000"] = large / (iterations * LARGE);
  state.counters["ns_per_object_1000"] = small / (iterations * SMALL);
  state.counters["growth"] = small > 0 ? (large / LARGE) / (small / SMALL) : 0;
  state.counters["growth_per_decade"] = std::sqrt(state.counters["growth"]);
  state.counters["baseline_ns_per_object"] = plain / (iterations * LARGE);
  state.counters["ratio"] = plain > 0 ? large / plain : 0;
  kvui_test_reset_session();
}
BENCHMARK(BM_MB3OverAnUnselectedObject)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
