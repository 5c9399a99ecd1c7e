// Select all by call: one programmatic gesture selects everything in the
// work view and reports it. Its cost per object over 100,000 objects is
// set against the selection model's select-all alone on the same context
// ("alone_ratio", at most 1.5), against its cost per object over 1,000
// objects ("growth", flat is 1; "growth_per_decade" at most 2) and against
// the plain form ("ratio"): the view's objects in a vector filtered by a
// table of selectable types into a vector of records with a hash index,
// then reported once.
//
// The persistent list with the object popup tracking its objects: adding
// then removing N objects, each addition and removal reported, a removed
// tag let go by the tracking only when no other record still lists it.
// Its cost per object over 100,000 objects against 1,000 ("growth", at
// most 2), beside the plain form ("ratio"): records in a vector found
// through a hash index, removed by swapping with the last, and a hash map
// of counts per tag standing for the tracking.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_pair.h"
#include "kvui/base/test_hooks.h"
#include "session_reset.h"

#include "headless/headless.h"
#include "headless/headless_graphics.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/object_classes.h"
#include "rendersvc/dss_xcb.h"
#include <kvui/desc_steps.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/sel.h>

namespace {

constexpr int SMALL = 1000, LARGE = 100000;
constexpr int WINDOW = 1;
constexpr int COLUMNS = 400;
constexpr int LINE_TYPE = 3;
constexpr int POPUP_BUTTON = 101;
constexpr int POPUP_GROUP = 0;
// Room for the largest case's records, so that no case pays the system's
// first touch of fresh pages.
constexpr std::size_t HEAP_HELD = std::size_t{256} << 20;

int report(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *) { return 0; }

// A fresh session whose work view shows n small lines in a grid, tags 2
// to n + 1.
void load_grid(int n) {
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
}

void start_session(KVUI_selection_s *client, int n) {
  load_grid(n);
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
// Each runs in a session of its own, so that neither finds the list's array
// or the view's map already grown by the other.
void select_all(int n, double *by_gesture, double *alone) {
  {
    KVUI_selection_s client{};
    start_session(&client, n);
    *by_gesture += bench::cpu_ns_of([&] { GIT_select_all(&client, 0); });
    check_all_selected(&client, n);
    SEL__free_context_lists(&client);
  }
  KVUI_selection_s client{};
  start_session(&client, n);
  *alone += bench::cpu_ns_of([&] { SEL_process_all_selection(&client, DSS_VIEW_ask_work_vseq()); });
  check_all_selected(&client, n);
  SEL__free_context_lists(&client);
}

// CPU nanoseconds of the plain form of a select-all over n objects.
double plain_select_all(int n) {
  struct object_s {
    tag_t tag;
    int type;
  };
  constexpr int TYPES = 256;
  std::vector<object_s> view;
  for (int t = 2; t <= n + 1; ++t)
    view.push_back({static_cast<tag_t>(t), LINE_TYPE});
  std::vector<bool> selectable(TYPES, true);
  std::vector<object_s> selected;
  std::unordered_map<tag_t, std::size_t> at;
  long reports = 0;
  const double spent = bench::cpu_ns_of([&] {
    for (const object_s &o : view)
      if (selectable[static_cast<std::size_t>(o.type)] && at.emplace(o.tag, selected.size()).second)
        selected.push_back(o);
    ++reports;
  });
  if (static_cast<int>(selected.size()) != n || reports != 1)
    throw std::runtime_error("the plain select-all missed objects");
  return spent;
}

void BM_SelectAllByGesture(benchmark::State &state) {
  static const bool held = (bench::hold_heap(HEAP_HELD), true);
  (void)held;
  double small = 0, small_alone = 0, large = 0, large_alone = 0, plain_small = 0, plain_large = 0;
  for (auto _ : state) {
    select_all(SMALL, &small, &small_alone);
    select_all(LARGE, &large, &large_alone);
    plain_small += plain_select_all(SMALL);
    plain_large += plain_select_all(LARGE);
  }
  const double iterations = static_cast<double>(state.iterations());
  bench::growth_counters(state, SMALL, LARGE, small / (iterations * SMALL), large / (iterations * LARGE),
                         plain_small / (iterations * SMALL), plain_large / (iterations * LARGE));
  state.counters["alone_ns_per_op"] = large_alone / (iterations * LARGE);
  state.counters["alone_ratio"] = large_alone > 0 ? large / large_alone : 0;
  kvui_test_reset_session();
}
BENCHMARK(BM_SelectAllByGesture)->Unit(benchmark::kMillisecond)->Iterations(1);


// The persistent selection over n model lines with a popup operation
// registered for lines, so that the tracking has an operation to follow.
KVUI_selection_s *start_persistent_session(int n) {
  load_grid(n);
  SEL_stack_init_module();
  SEL_init_module();
  GS_button_registration_s *registration = GS_new_registration_node(1);
  registration->classes[0] = static_cast<std::int32_t>(MODEL_ask_class_by_name("Line"));
  registration->type = POPUP_GROUP;
  if (GS_register_operation(POPUP_BUTTON, registration, nullptr) != 0)
    throw std::runtime_error("the popup operation was refused");
  return SEL_ask_persistent_context();
}

// CPU nanoseconds of adding then removing the n lines on the persistent
// list; every change must have reached the tracking.
double add_then_remove(int n) {
  KVUI_selection_s *persistent = start_persistent_session(n);
  SEL_list_s *list = &persistent->selected_list;
  const GIT_report_counts_s before = GIT__ask_report_counts();
  const double spent = bench::cpu_ns_of([&] {
    for (int t = 2; t <= n + 1; ++t) {
      SEL_selected_object_s object{};
      SEL_initialize_selected_object(&object, static_cast<tag_t>(t), LINE_TYPE, 0);
      SEL_add_to_list(list, &object);
    }
    for (int t = 2; t <= n + 1; ++t)
      SEL_find_and_remove_from_list(list, static_cast<tag_t>(t));
  });
  const GIT_report_counts_s after = GIT__ask_report_counts();
  if (after.added_persistent - before.added_persistent != n ||
      after.removed_persistent - before.removed_persistent != n ||
      SEL_ask_num_objects_in_list(list) != 0)
    throw std::runtime_error("the persistent list's changes were not all reported");
  return spent;
}

// The plain form of adding then removing the n lines.
double plain_add_then_remove(int n) {
  struct record_s {
    tag_t tag;
    int type;
  };
  std::vector<record_s> list;
  std::unordered_map<tag_t, std::size_t> at;
  std::unordered_map<tag_t, int> tracked;
  long reports = 0;
  const double spent = bench::cpu_ns_of([&] {
    for (int t = 2; t <= n + 1; ++t) {
      const auto tag = static_cast<tag_t>(t);
      at.emplace(tag, list.size());
      list.push_back({tag, LINE_TYPE});
      ++tracked[tag];
      ++reports;
    }
    for (int t = 2; t <= n + 1; ++t) {
      const auto found = at.find(static_cast<tag_t>(t));
      const std::size_t index = found->second;
      at.erase(found);
      if (index + 1 != list.size()) {
        list[index] = list.back();
        at[list[index].tag] = index;
      }
      list.pop_back();
      if (const auto count = tracked.find(static_cast<tag_t>(t)); --count->second == 0)
        tracked.erase(count);
      ++reports;
    }
  });
  if (reports != 2L * n || !list.empty())
    throw std::runtime_error("the plain list's changes were not all counted");
  return spent;
}

void BM_PersistentListWithPopupTracking(benchmark::State &state) {
  static const bool held = (bench::hold_heap(HEAP_HELD), true);
  (void)held;
  double small = 0, large = 0, plain_small = 0, plain_large = 0;
  for (auto _ : state) {
    small += add_then_remove(SMALL);
    large += add_then_remove(LARGE);
    plain_small += plain_add_then_remove(SMALL);
    plain_large += plain_add_then_remove(LARGE);
  }
  const double iterations = static_cast<double>(state.iterations());
  bench::growth_counters(state, SMALL, LARGE, small / (iterations * SMALL), large / (iterations * LARGE),
                         plain_small / (iterations * SMALL), plain_large / (iterations * LARGE));
  kvui_test_reset_session();
}
BENCHMARK(BM_PersistentListWithPopupTracking)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
