// The selection toolbar's update pass runs at every update pass of the
// toolbar layer: its cost must not grow with the selection, and when
// nothing changed it must make no call that changes a state. One pass over
// a context with 100,000 selected objects against one with 1,000
// ("growth", flat is 1, at most 1.5; "growth_per_decade"), the
// state-manager calls the timed passes made (0), and a plain baseline that
// reads the same fields and keeps 27 flags ("ratio").
#include <benchmark/benchmark.h>

#include <array>
#include <stdexcept>
#include <string>

#include "bench_pair.h"
#include "session_reset.h"

#include "bootstate/state_mgr.h"
#include "headless/headless.h"
#include "headless/headless_graphics.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss_xcb.h"
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/sel.h>
#include <kvui/sel_ui.h>

namespace {

constexpr int FEW = 1000, MANY = 100000;
constexpr int PASSES = 1000;
constexpr int WINDOW = 1;

void start_session(KVUI_selection_s *few, KVUI_selection_s *many) {
  kvui_test_reset_session();
  HL_install();
  std::string error;
  MODEL_load_text("part 1\nview 1 0 0 1000 800 work\n", &error);
  SEL_stack_init_module();
  SEL_init_module();
  HL_open_graphics_window(WINDOW);
  DSS_DVC__set_current_device(WINDOW);
  SEL_create_toolbar_state_obj();
  for (auto [context, n] : {std::pair{few, FEW}, std::pair{many, MANY}}) {
    GIT_init_context(context, nullptr);
    GIT_set_gesture_mask(context, GIT_GCB_CLASS_LIKE_SELECTION | GIT_GCB_RESELECT_LAST);
    for (int t = 1; t <= n; ++t) {
      SEL_selected_object_s o{};
      SEL_initialize_selected_object(&o, static_cast<tag_t>(t), 3, 0);
      SEL_add_to_list(&context->selected_list, &o);
    }
  }
}

// CPU nanoseconds of the passes with `context` current (inside an event
// loop entered with it, as a command's selection runs); the first pass,
// which brings the states in line with it, is not timed.
double passes(KVUI_selection_s *context, long *calls) {
  double spent = 0;
  HL_queue_call(
      [&] {
        if (SEL_ask_current_selection_context() != context)
          throw std::runtime_error("the context is not the current one");
        SEL_type_filter_update_cb();
        SEL_type_filter_update_cb();
        STATE_MGR_obj_s *states = SEL_ask_toolbar_state_obj();
        const long before = STATE_MGR__ask_change_calls(states);
        spent = bench::cpu_ns_of([] {
          for (int i = 0; i < PASSES; ++i)
            SEL_type_filter_update_cb();
        });
        *calls += STATE_MGR__ask_change_calls(states) - before;
        EVT_loop_set_return_value(1);
      },
      "update passes");
  int response = 0;
  EVT_loop_attributes_s attributes;
  EVT_loop_init_attributes(&attributes);
  EVT_loop_enter(EVT_EVENT_MODAL_DIALOG, nullptr, context, &response, &attributes);
  return spent;
}

[[gnu::noinline]] void plain_pass(const KVUI_selection_s *context, std::array<bool, 27> *flags) {
  const std::uint32_t mask = context->type;
  const bool empty = context->selected_list.num_objs == 0;
  for (std::size_t i = 0; i < flags->size(); ++i)
    (*flags)[i] = ((mask >> (i % 32)) & 1u) != 0 && !empty;
  benchmark::DoNotOptimize(flags->data());
}

void BM_ToolbarUpdatePass(benchmark::State &state) {
  KVUI_selection_s few{}, many{};
  start_session(&few, &many);
  long calls = 0;
  double few_ns = 0, many_ns = 0, plain_few_ns = 0, plain_many_ns = 0;
  std::array<bool, 27> flags{};
  const auto plain_passes = [&flags](const KVUI_selection_s *context) {
    return bench::cpu_ns_of([&] {
      for (int i = 0; i < PASSES; ++i)
        plain_pass(context, &flags);
    });
  };
  for (auto _ : state) {
    few_ns += passes(&few, &calls);
    many_ns += passes(&many, &calls);
    plain_few_ns += plain_passes(&few);
    plain_many_ns += plain_passes(&many);
  }
  const double total = static_cast<double>(state.iterations()) * PASSES;
  bench::growth_counters(state, FEW, MANY, few_ns / total, many_ns / total, plain_few_ns / total,
                         plain_many_ns / total);
  state.counters["state_calls_unchanged"] = static_cast<double>(calls);
  SEL__free_context_lists(&few);
  SEL__free_context_lists(&many);
  kvui_test_reset_session();
}
BENCHMARK(BM_ToolbarUpdatePass)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
