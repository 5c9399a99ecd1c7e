// Culling while a view moves, over 100,000 objects: a pass while the view
// pans (objects leave and enter the frustum at its edges) and a pass that
// changes nothing, each beside a plain loop that tests every object's box
// against the frustum's six planes ("ratio": the pass over the loop), and
// per object over 100,000 objects against 1,000 ("growth").
#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "basesvc/session/clock.h"
#include "basesvc/errors/error.h"
#include "bench_pair.h"
#include "headless/headless.h"
#include "kvui/graphics/view/frame_internal.h"
#include "modeldoc/display/frame_rate_display.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/octree.h"
#include "session_reset.h"
#include "winlayer/graphics/cgpx.h"
#include <kvui/dss_frame_rate.h>
#include <kvui/dss_lod.h>
#include <kvui/dss_view.h>

namespace {

constexpr int FEW_OBJECTS = 1000, OBJECTS = 100000;
constexpr int ROW = 320;
constexpr double PAN = 30; // model units a frame, three objects' spacing
constexpr std::size_t HEAP_HELD = std::size_t{256} << 20;

double session_seconds() { return CGPX_ask_clock_seconds(); }

// A grid of small bodies 10 apart, several layers deep; the view shows
// about a tenth of them.
std::string model(int objects) {
  std::string text = "part 1 work root\nview 1 0 0 1000 1000 work\n";
  text.reserve(static_cast<std::size_t>(objects) * 100);
  for (int i = 0; i < objects; ++i) {
    const int x = 5 + (i % ROW) * 10, y = 5 + (i / ROW % ROW) * 10, z = i / (ROW * ROW) * 10;
    const std::string xs = std::to_string(x), ys = std::to_string(y), zs = std::to_string(z);
    text += "object " + std::to_string(1000 + i) + " type=70 box=1:" + xs + "," + ys + "," + std::to_string(x + 5) +
            "," + std::to_string(y + 5) + " box3=" + xs + "," + ys + "," + zs + "," + std::to_string(x + 5) + "," +
            std::to_string(y + 5) + "," + std::to_string(z + 5) + "\n";
  }
  return text;
}

std::vector<std::array<double, 6>> g_boxes;

void start(int objects) {
  static const bool held = (bench::hold_heap(HEAP_HELD), true);
  benchmark::DoNotOptimize(held);
  kvui_test_reset_session();
  ERROR_capture_log(true);
  HL_set_output([](const std::string &) {});
  CLOCK__set_sources_for_tests(session_seconds, nullptr);
  MODEL_load_text(model(objects).c_str(), nullptr);
  DSS_VIEW_init_interactive();
  DSS_LOD_init_interactive();
  DSS_VIEW_set_frustum_culling(true);
  g_boxes.clear();
  OCTR_octree_s *tree = DISPLAY_ask_octree();
  for (int i = 0; i < objects; ++i) {
    std::array<double, 6> box{};
    if (OCTR_ask_object_bounds(tree, static_cast<OCTR_tag_t>(1000 + i), box.data()))
      g_boxes.push_back(box);
  }
  dss_frame::culling_pass(1, true); // the first pass culls everything outside
}

// The plain loop: every box against the six planes.
int plain_loop() {
  OCTR_frustum_s frustum{};
  DSS_OCTR_ask_view_frustum(1, &frustum);
  int outside = 0;
  for (const auto &b : g_boxes) {
    for (const auto &pl : frustum.planes) {
      double far = pl[3];
      for (int i = 0; i < 3; ++i)
        far += pl[i] * (pl[i] >= 0 ? b[i + 3] : b[i]);
      if (far < 0) {
        ++outside;
        break;
      }
    }
  }
  return outside;
}

void BM_CullingWhilePanning(benchmark::State &state) {
  // Back and forth, so that every batch leaves the view where it found it.
  bool right = true;
  bench::sized_pair(state, FEW_OBJECTS, OBJECTS, [](int n) { return n; }, [&](int objects) {
    start(objects);
    right = true;
    auto library = [&] {
      DSS_VIEW__pan(1, right ? PAN : -PAN, 0);
      right = !right;
      dss_frame::culling_pass(1, true);
    };
    auto baseline = [] { benchmark::DoNotOptimize(plain_loop()); };
    return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
  });
  ERROR_take_captured_log();
}
BENCHMARK(BM_CullingWhilePanning)->Unit(benchmark::kMillisecond);

void BM_CullingThatChangesNothing(benchmark::State &state) {
  bench::sized_pair(state, FEW_OBJECTS, OBJECTS, [](int n) { return n; }, [&](int objects) {
    start(objects);
    auto library = [] { dss_frame::culling_pass(1, true); };
    auto baseline = [] { benchmark::DoNotOptimize(plain_loop()); };
    return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
  });
  state.counters["times_faster"] = state.counters["ratio"] > 0 ? 1 / state.counters["ratio"] : 0;
  ERROR_take_captured_log();
}
BENCHMARK(BM_CullingThatChangesNothing)->Unit(benchmark::kMillisecond);

} // namespace
