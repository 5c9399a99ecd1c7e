// The object pop-up's tracking of the persistent selection, at the scale of
// a large "select all": 1,000 registered operations over 100 object
// classes, objects selected and then deselected one by one. The cost per
// object is compared between 1,000 and 100,000 objects (it must stay flat:
// tracked objects are indexed, and a deselection does not AND every set
// again) and with a plain loop that ANDs the same precomputed operation
// sets. The pop-up built from what is tracked must cost the same at 10,000
// selected objects as at 100.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench_pair.h"
#include "session_reset.h"

#include "headless/headless.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/object_classes.h"
#include <kvui/dyn_pop.h>
#include <kvui/gs.h>

namespace {

constexpr int CLASSES = 100;
constexpr int OPERATIONS = 1000;
constexpr int COMMON_OPERATIONS = 10; // registered for every line, so a pop-up is offered
constexpr int FIRST_BUTTON = 1;
constexpr int SMALL = 1000, LARGE = 100000;
constexpr int FEW = 100, MANY = 10000; // selected objects under a pop-up build
constexpr int BUILDS = 100;
constexpr std::size_t HEAP_HELD = std::size_t{256} << 20;

std::string class_name(int k) { return "PopupBenchClass" + std::to_string(k); }

// A fresh session with n lines (tags 2 to n + 1) spread over the classes,
// and the operations: each class has its share, every line the common ones.
void start_session(int n) {
  kvui_test_reset_session();
  HL_install();
  std::string error;
  if (MODEL_load_text("part 1 work\nview 1 0 0 2000 2000 work\n", &error) != 0)
    throw std::runtime_error(error);
  for (int t = 2; t <= n + 1; ++t)
    if (!MODEL_add_object_line((std::to_string(t) + " type=3 part=1 class=" + class_name(t % CLASSES)).c_str(),
                               &error))
      throw std::runtime_error(error);
  GS_init_module();
  for (int i = 0; i < OPERATIONS; ++i) {
    GS_button_registration_s *registration = GS_new_registration_node(1);
    const std::string name = i < COMMON_OPERATIONS ? std::string("Line") : class_name(i % CLASSES);
    registration->classes[0] = static_cast<std::int32_t>(MODEL_ask_class_by_name(name.c_str()));
    registration->type = i % GS_OPERATION_TYPES;
    if (GS_register_operation(FIRST_BUTTON + i, registration, nullptr) != 0)
      throw std::runtime_error("an operation was refused");
  }
}

SEL_selected_object_s record_of(int t) {
  SEL_selected_object_s object{};
  object.eid = static_cast<tag_t>(t);
  return object;
}

void select_then_deselect(int n) {
  for (int t = 2; t <= n + 1; ++t) {
    const SEL_selected_object_s object = record_of(t);
    if (GS_process_selection(1, &object) != 0)
      throw std::runtime_error("the tracking refused an object");
  }
  for (int t = 2; t <= n + 1; ++t) {
    const SEL_selected_object_s object = record_of(t);
    GS_process_deselection(1, &object);
  }
}

void BM_TrackingSelectThenDeselect(benchmark::State &state) {
  static const bool held = (bench::hold_heap(HEAP_HELD), true);
  (void)held;
  start_session(LARGE);
  // The plain loop: one AND of a precomputed set per object.
  const std::size_t words = (OPERATIONS + 31) / 32;
  std::vector<std::vector<std::uint32_t>> sets(LARGE, std::vector<std::uint32_t>(words));
  for (int t = 0; t < LARGE; ++t)
    for (std::size_t w = 0; w < words; ++w)
      sets[static_cast<std::size_t>(t)][w] = static_cast<std::uint32_t>(t * 2654435761u) | (w == 0 ? 0x3ffu : 0u);
  std::vector<std::uint32_t> combined(words);
  bench::paired_growth(state, SMALL, LARGE, select_then_deselect, [&](int n) {
    std::fill(combined.begin(), combined.end(), ~0u);
    for (int t = 0; t < n; ++t)
      for (std::size_t w = 0; w < words; ++w)
        combined[w] &= sets[static_cast<std::size_t>(t)][w];
    benchmark::DoNotOptimize(combined.data());
  });
  kvui_test_reset_session();
}
BENCHMARK(BM_TrackingSelectThenDeselect)->Unit(benchmark::kMillisecond)->Iterations(5);

// BUILDS pop-ups built from the tracking of n selected objects, beside a
// plain build: the buttons of the operations whose bit is set in the
// selection's combined set, gathered into a list.
void select_all_tracked(int n) {
  start_session(n);
  for (int t = 2; t <= n + 1; ++t) {
    const SEL_selected_object_s object = record_of(t);
    GS_process_selection(1, &object);
  }
}

void build_popups() {
  for (int i = 0; i < BUILDS; ++i) {
    DYN_POP_manager_list_s *popup = nullptr;
    if (GS_build_popup(nullptr, &popup, false, GS_MB3_POPUP_LOCATION) == 0)
      DYN_POP_free_list(popup);
  }
}

void build_plain_popups(const std::vector<std::uint32_t> &combined) {
  for (int i = 0; i < BUILDS; ++i) {
    std::vector<int> buttons;
    for (int op = 0; op < OPERATIONS; ++op)
      if (combined[static_cast<std::size_t>(op / 32)] & (1u << (op % 32)))
        buttons.push_back(FIRST_BUTTON + op);
    benchmark::DoNotOptimize(buttons.data());
  }
}

// The build is one operation at each size: "growth" compares a build over
// 10,000 selected objects with one over 100 (the sizes a pop-up meets; the
// selection's set is kept as objects come and go, so a build must not
// depend on how many there are).
void BM_BuildFromTracking(benchmark::State &state) {
  static const bool held = (bench::hold_heap(HEAP_HELD), true);
  (void)held;
  // Only the common operations apply to every selected line.
  std::vector<std::uint32_t> combined((OPERATIONS + 31) / 32);
  for (int op = 0; op < COMMON_OPERATIONS; ++op)
    combined[static_cast<std::size_t>(op / 32)] |= 1u << (op % 32);
  bench::sized_pair(
      state, FEW, MANY, [](int) { return BUILDS; },
      [&](int n) {
        select_all_tracked(n);
        return std::pair{[] { build_popups(); }, [&] { build_plain_popups(combined); }};
      });
  GS_cleanup();
  kvui_test_reset_session();
}
BENCHMARK(BM_BuildFromTracking)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
