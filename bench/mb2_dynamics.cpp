// The cost of view dynamics per event must not grow with what they move
// over. A motion of an MB2 rotation costs the same with 100,000 objects as
// with 1,000 ("objects_growth", at most 1.5), and one drag-path sample on
// a path of 100,000 points costs what it costs on one of 1,000
// ("points_growth", at most 2). Each beside its plain form ("ratio"): a
// rotation matrix turned by each motion's step, and the path's points
// kept in a vector with every 75th handing on what came since.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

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

// The host's services, its rotations counted.
const KVUI_REG_data_s &counting_services() {
  static const KVUI_REG_data_s services = [] {
    KVUI_REG_data_s s = bench::quiet_host_services();
    s.rotate_view = [](const KVUI_REG_rotate_spec_s *, int begin) { g_rotations += begin; };
    return s;
  }();
  return services;
}

void start_session(KVUI_selection_s *client, int objects, std::uint32_t mask) {
  bench::start_graphics_session(model_text(objects), client, answer, mask, counting_services());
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

// The plain rotation: per motion, the step from the last position turned
// into angles about the screen's axes and the view's matrix turned by them.
double plain_rotation_motion() {
  return bench::cpu_ns_of([] {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    int last[2] = {500, 400};
    for (int e = 0; e < MOTIONS; ++e) {
      const int at[2] = {100 + e % 800, 100 + (e / 800) % 600};
      const double ax = (at[1] - last[1]) * 0.01, ay = (at[0] - last[0]) * 0.01;
      last[0] = at[0];
      last[1] = at[1];
      const double cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay);
      const double r[3][3] = {{cy, 0, sy}, {sx * sy, cx, -sx * cy}, {-cx * sy, sx, cx * cy}};
      double t[3][3];
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          t[i][j] = r[i][0] * m[0][j] + r[i][1] * m[1][j] + r[i][2] * m[2][j];
      std::memcpy(m, t, sizeof m);
      benchmark::DoNotOptimize(m);
    }
  }) / MOTIONS;
}

// The plain path: the points kept, every 75th handing on those since.
constexpr int SAMPLE_EVERY = 75;
double plain_drag_path_sample(int points) {
  int samples = 0;
  const double ns = bench::cpu_ns_of([&] {
    std::vector<std::array<int, 2>> path, handed;
    std::size_t since = 0;
    for (int p = 0; p < points; ++p) {
      path.push_back({110 + 12 * (p % 60), 100 + 12 * (p / 60 % 50)});
      if (path.size() % SAMPLE_EVERY == 0) {
        handed.assign(path.begin() + static_cast<std::ptrdiff_t>(since), path.end());
        since = path.size();
        ++samples;
        benchmark::DoNotOptimize(handed.data());
      }
    }
    handed.assign(path.begin() + static_cast<std::ptrdiff_t>(since), path.end());
    ++samples;
    benchmark::DoNotOptimize(handed.data());
  });
  return ns / samples;
}

void BM_RotationMotionPerEvent(benchmark::State &state) {
  double few = 0, many = 0, plain = 0;
  for (auto _ : state) {
    few += per_rotation_motion(FEW_OBJECTS);
    many += per_rotation_motion(MANY_OBJECTS);
    plain += plain_rotation_motion();
  }
  // The plain rotation moves no objects: one timing serves both sizes.
  const double iterations = static_cast<double>(state.iterations());
  bench::growth_counters(state, FEW_OBJECTS, MANY_OBJECTS, few / iterations, many / iterations, plain / iterations,
                         plain / iterations);
}
BENCHMARK(BM_RotationMotionPerEvent)->Unit(benchmark::kSecond)->Iterations(1);

void BM_DragPathSamplePerSample(benchmark::State &state) {
  double few = 0, many = 0, plain_few = 0, plain_many = 0;
  for (auto _ : state) {
    few += per_drag_path_sample(FEW_POINTS);
    many += per_drag_path_sample(MANY_POINTS);
    plain_few += plain_drag_path_sample(FEW_POINTS);
    plain_many += plain_drag_path_sample(MANY_POINTS);
  }
  const double iterations = static_cast<double>(state.iterations());
  bench::growth_counters(state, FEW_POINTS, MANY_POINTS, few / iterations, many / iterations, plain_few / iterations,
                         plain_many / iterations);
}
BENCHMARK(BM_DragPathSamplePerSample)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
