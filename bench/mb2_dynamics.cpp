// The cost of view dynamics per event must not grow with what they move
// over. A motion of an MB2 rotation costs the same with 100,000 objects as
// with 1,000 ("objects_growth", at most 1.5), and one drag-path sample on
// a path of 100,000 points costs what it costs on one of 1,000
// ("points_growth", at most 2).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "bench_pair.h"
#include "graphics_session.h"
#include "session_reset.h"

#include "headless/headless.h"
#include "headless/headless_graphics.h"
#include "kvui/graphics/events/git_engine.h"
#include "rendersvc/dss_windows.h"
#include <kvui/desc_steps.h>
#include <kvui/git.h>
#include <kvui/git_dynamics.h>
#include <kvui/kvui_reg.h>
#include <kvui/sel.h>

namespace {

constexpr int FEW_OBJECTS = 1000, MANY_OBJECTS = 100000;
constexpr int FEW_POINTS = 1000, MANY_POINTS = 100000;
constexpr int MOTIONS = 100000;
constexpr int VIEW_WIDTH = 1000, VIEW_HEIGHT = 800;
constexpr int FIRST_TAG = 1000;
constexpr unsigned DRAG_DELAY_MS = 200;
// Past the delay for certain, whatever the timer's rounding.
constexpr unsigned DRAG_DELAY_MARGIN_MS = 50;

int g_rotations = 0;
int g_samples = 0;
int answer(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  if (pick->selection->user_gesture == GIT_U_DRAG_PATH)
    ++g_samples;
  return 0;
}

std::string model_text(int objects) {
  return bench::scattered_boxes_model(objects, VIEW_WIDTH, VIEW_HEIGHT, FIRST_TAG);
}

void start_session(KVUI_selection_s *client, int objects, std::uint32_t mask) {
  bench::start_graphics_session(model_text(objects), client, answer, mask);
  KVUI_REG_data_s services{};
  services.rotate_view = [](const KVUI_REG_rotate_spec_s *, int begin) { g_rotations += begin; };
  services.pan_view = [](int, int) {};
  services.zoom_view = [](int, int) {};
  services.ask_default_rotate_type = [](void *) { return 0; };
  KVUI_REG_register(&services);
  HL_open_graphics_window(0);
  GIT_init_device(0);
  SEL_stack_set_selection_on_device(0, 1, client);
  DSS_DVC_set_cursor_window(0);
}

// CPU nanoseconds per motion of one MB2 rotation.
double per_rotation_motion(int objects) {
  KVUI_selection_s client{};
  start_session(&client, objects, GIT_GCB_SINGLE_SELECTION);
  double spent = 0;
  g_rotations = 0;
  bench::run_in_top_loop(&client, "rotation", [&] {
    bench::deliver_graphics_event(0, MOTION, GIT_NO_BUTTON, 0, 500, 400);
    bench::deliver_graphics_event(0, MB_DOWN, GIT_MB2, GIT_MASK_MB2, 500, 400);
    HL_queue_wait(DRAG_DELAY_MS);
    HL_run_pending();
    spent = bench::cpu_ns_of([&] {
      for (int e = 0; e < MOTIONS; ++e)
        bench::deliver_graphics_event(0, MOTION, GIT_MB2, GIT_MASK_MB2, 100 + e % 800, 100 + (e / 800) % 600);
    });
    bench::deliver_graphics_event(0, MB_UP, GIT_MB2, GIT_MASK_MB2, 500, 400);
  });
  if (g_rotations != 1 || GIT_MDYN_ask_dragging())
    throw std::runtime_error("the drag did not rotate once");
  SEL__free_context_lists(&client);
  kvui_test_reset_session();
  return spent / MOTIONS;
}

// CPU nanoseconds per sample of a drag whose path has `points` points.
double per_drag_path_sample(int points) {
  KVUI_selection_s client{};
  start_session(&client, FEW_OBJECTS, GIT_GCB_DRAG_PATH);
  // The objects crossed are not looked for: the walk alone is timed.
  GIT_set_drag_path_selection(&client, false);
  double spent = 0;
  bool began = false;
  bench::run_in_top_loop(&client, "drag path", [&] {
    bench::deliver_graphics_event(0, MOTION, GIT_NO_BUTTON, 0, 100, 100);
    bench::deliver_graphics_event(0, MB_DOWN, GIT_MB1, GIT_MASK_MB1, 100, 100);
    HL_queue_wait(DRAG_DELAY_MS + DRAG_DELAY_MARGIN_MS);
    HL_run_pending();
    // The first motion begins the drag (and its path), the second is a
    // drag event like the ones timed below: the events timed carry the
    // action the engine left, and a begin-drag one would start the path
    // again at each event.
    bench::deliver_graphics_event(0, MOTION, GIT_MB1, GIT_MASK_MB1, 110, 100);
    bench::deliver_graphics_event(0, MOTION, GIT_MB1, GIT_MASK_MB1, 120, 100);
    began = client.action_info.action == GIT_A_drag;
    // The points go on the path as drag events put them (every 75th
    // samples what has come), and the release samples the rest.
    g_samples = 0;
    client.action_info.inside = true;
    spent = bench::cpu_ns_of([&] {
      for (int p = 0; p < points; ++p) {
        client.action_info.pos1[0] = 110 + 12 * (p % 60);
        client.action_info.pos1[1] = 100 + 12 * (p / 60 % 50);
        git::drag_path_event(&client, GIT_MB1);
      }
      git::process_drag_path(&client, false);
    });
    bench::deliver_graphics_event(0, MB_UP, GIT_MB1, GIT_MASK_MB1, 110, 100);
  });
  const int samples = g_samples;
  SEL__free_context_lists(&client);
  kvui_test_reset_session();
  if (!began)
    throw std::runtime_error("the drag did not begin");
  if (samples == 0)
    throw std::runtime_error("the path gave no sample");
  return spent / samples;
}

void BM_RotationMotionPerEvent(benchmark::State &state) {
  double few = 0, many = 0;
  for (auto _ : state) {
    few += per_rotation_motion(FEW_OBJECTS);
    many += per_rotation_motion(MANY_OBJECTS);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["ns_per_motion_1000_objects"] = few / iterations;
  state.counters["ns_per_motion_100000_objects"] = many / iterations;
  state.counters["objects_growth"] = many / few;
}
BENCHMARK(BM_RotationMotionPerEvent)->Unit(benchmark::kSecond)->Iterations(1);

void BM_DragPathSamplePerSample(benchmark::State &state) {
  double few = 0, many = 0;
  for (auto _ : state) {
    few += per_drag_path_sample(FEW_POINTS);
    many += per_drag_path_sample(MANY_POINTS);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["ns_per_sample_1000_points"] = few / iterations;
  state.counters["ns_per_sample_100000_points"] = many / iterations;
  state.counters["points_growth"] = many / few;
}
BENCHMARK(BM_DragPathSamplePerSample)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
