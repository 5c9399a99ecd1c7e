// The display while a view moves, at models of 1,000 and of 100,000
// objects: one frame's adaptive box reduction (one object reduced per
// frame, nearest the back of the view), and idle regeneration per object
// brought back to full detail. Each beside its plain form ("ratio") and
// with the cost per operation at 100,000 over that at 1,000 ("growth").
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "bench_pair.h"
#include "host_services.h"

#include "basesvc/session/clock.h"
#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "kvui/graphics/view/frame_internal.h"
#include "modeldoc/display/display_sets.h"
#include "modeldoc/display/lod_update_sets.h"
#include "modeldoc/model/model.h"
#include "session_reset.h"
#include "winlayer/graphics/cgpx.h"
#include <kvui/dss_frame_rate.h>
#include <kvui/dss_lod.h>
#include <kvui/dss_view.h>
#include <kvui/kvui_reg.h>

namespace {

constexpr int ROW = 300;
constexpr float SLOW_RATE = 2.5f; // against a target of 3: one more box a frame
constexpr int PASS_MS = 500;

double session_seconds() { return CGPX_ask_clock_seconds(); }

std::string model(int count, bool boxed) {
  std::string text = "part 1 work root\nview 1 0 0 3000 3000 work\n";
  text.reserve(static_cast<std::size_t>(count) * 100);
  for (int i = 0; i < count; ++i) {
    const int x = 5 + (i % ROW) * 10, y = 5 + (i / ROW % ROW) * 10, z = i / (ROW * ROW) * 10;
    const std::string xs = std::to_string(x), ys = std::to_string(y), zs = std::to_string(z);
    text += "object " + std::to_string(1000 + i) + " type=70 box=1:" + xs + "," + ys + "," + std::to_string(x + 5) +
            "," + std::to_string(y + 5) + " box3=" + xs + "," + ys + "," + zs + "," + std::to_string(x + 5) + "," +
            std::to_string(y + 5) + "," + std::to_string(z + 5) + (boxed ? " lod=1:box" : "") + "\n";
  }
  return text;
}

void start(int count, bool boxed, const KVUI_REG_data_s &services = bench::quiet_host_services()) {
  kvui_test_reset_session();
  bench::register_host_services(services);
  ERROR_capture_log(true);
  HL_set_output([](const std::string &) {});
  CLOCK__set_sources_for_tests(session_seconds, nullptr);
  MODEL_load_text(model(count, boxed).c_str(), nullptr);
  DSS_VIEW_init_interactive();
  DSS_LOD_init_interactive();
  DSS_VIEW_set_target_frame_rate(3);
  DSS_VIEW_set_show_ff_boxes(true);
  dss_frame::end_of_motion_restore();
}

constexpr int SMALL = 1000, LARGE = 100000;
constexpr int FRAMES = 200;

// An object's place in the plain model: the centre of its box.
struct plain_box_s {
  tag_t tag;
  double centre[3];
};

std::vector<plain_box_s> plain_boxes(int count) {
  std::vector<plain_box_s> boxes;
  boxes.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double x = 5 + (i % ROW) * 10, y = 5 + (i / ROW % ROW) * 10, z = i / (ROW * ROW) * 10;
    boxes.push_back({static_cast<tag_t>(1000 + i), {x + 2.5, y + 2.5, z + 2.5}});
  }
  return boxes;
}

// The plain reduction: the objects by their distance from the back of the
// view, nearest on top; each frame takes the next one and marks it reduced.
struct plain_reduction_s {
  using entry_t = std::pair<double, tag_t>;
  std::priority_queue<entry_t, std::vector<entry_t>, std::greater<>> nearest;
  std::vector<std::uint8_t> reduced;

  explicit plain_reduction_s(const std::vector<plain_box_s> &boxes) : reduced(boxes.size() + 1000) {
    constexpr double BACK[3] = {1500, 1500, -1000};
    std::vector<entry_t> entries;
    entries.reserve(boxes.size());
    for (const plain_box_s &box : boxes) {
      double d2 = 0;
      for (int i = 0; i < 3; ++i)
        d2 += (box.centre[i] - BACK[i]) * (box.centre[i] - BACK[i]);
      entries.emplace_back(d2, box.tag);
    }
    nearest = decltype(nearest)(std::greater<>(), std::move(entries));
  }
  [[gnu::noinline]] void frames(int count) {
    for (int i = 0; i < count && !nearest.empty(); ++i) {
      reduced[nearest.top().second] = 1;
      nearest.pop();
    }
  }
};

void BM_AdaptiveBoxReductionPerFrame(benchmark::State &state) {
  std::unique_ptr<plain_reduction_s> plain;
  int reduced = 0;
  bench::sized_pair(state, SMALL, LARGE, [](int) { return FRAMES; }, [&](int count) {
    start(count, false);
    // Something is reduced already, so each frame reduces the next one alone.
    dss_frame::adaptive_reduction(1, SLOW_RATE);
    plain = std::make_unique<plain_reduction_s>(plain_boxes(count));
    auto library = [&reduced] {
      dss_frame::state_s &s = dss_frame::state();
      for (int i = 0; i < FRAMES; ++i) {
        s.adjust_skip = 0;
        dss_frame::adaptive_reduction(1, SLOW_RATE);
      }
      reduced = s.reduced;
    };
    auto baseline = [&plain] { plain->frames(FRAMES); };
    return std::pair{std::function<void()>(library), std::function<void()>(baseline)};
  });
  state.counters["reduced"] = reduced;
  dss_frame::end_of_motion_restore();
  ERROR_take_captured_log();
}
// Each iteration loads both models: three iterations, not as many as fit
// the framework's least time.
BENCHMARK(BM_AdaptiveBoxReductionPerFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

void regenerate(KVUI_REG_regen_context_s *context, int count, const unsigned *tags) {
  for (int i = 0; i < count; ++i)
    DSS_REGEN_draw_full_detail(reinterpret_cast<DSS_REGEN_context_s *>(context), tags[i]);
}

// The host's services, regenerating as a display does.
const KVUI_REG_data_s &regenerating_services() {
  static const KVUI_REG_data_s services = [] {
    KVUI_REG_data_s s = bench::quiet_host_services();
    s.regenerate_objects = regenerate;
    return s;
  }();
  return services;
}

constexpr int PASSES = 10;

// The plain regeneration: the objects shown as boxes in a list and their
// detail levels in a table; each brought back is set to full detail and
// drawn.
[[gnu::noinline]] void plain_regenerate(std::vector<tag_t> &waiting, std::vector<std::uint8_t> &level,
                                        std::vector<tag_t> &drawn, int count) {
  for (int i = 0; i < count && !waiting.empty(); ++i) {
    const tag_t tag = waiting.back();
    waiting.pop_back();
    level[tag] = 0;
    drawn.push_back(tag);
  }
}

// Idle passes of a fixed length bring back as many objects as they have
// time for, so the library's cost per object comes from how many each size
// brought back; the plain form brings back every object of the model (a
// few objects are too short a work to time).
void BM_IdleRegenerationPerObject(benchmark::State &state) {
  double ns[2] = {}, plain_ns[2] = {}, objects[2] = {}, plain_objects[2] = {};
  const auto size_run = [&](int k, bool timed) {
    const int count = k == 0 ? SMALL : LARGE;
    start(count, true, regenerating_services());
    DSS_LOD_set_auto_regen(true);
    HL_queue_idle(PASS_MS); // the dialog
    HL_run_pending();
    const int before = DISPLAY_sizeof_lod_update_set(1, 1);
    const double library = bench::cpu_ns_of([] {
      for (int i = 0; i < PASSES; ++i) {
        HL_queue_idle(PASS_MS);
        HL_run_pending();
      }
    });
    const int regenerated = before - DISPLAY_sizeof_lod_update_set(1, 1);
    std::vector<tag_t> waiting;
    for (const plain_box_s &box : plain_boxes(count))
      waiting.push_back(box.tag);
    std::vector<std::uint8_t> level(static_cast<std::size_t>(count) + 1000, 1);
    std::vector<tag_t> drawn;
    const double plain = bench::cpu_ns_of([&] { plain_regenerate(waiting, level, drawn, count); });
    ERROR_take_captured_log();
    if (!timed)
      return;
    ns[k] += library;
    plain_ns[k] += plain;
    objects[k] += regenerated;
    plain_objects[k] += count;
  };
  size_run(0, false);
  size_run(1, false);
  for (auto _ : state) {
    size_run(0, true);
    size_run(1, true);
  }
  if (objects[0] <= 0 || objects[1] <= 0) {
    state.SkipWithError("no object was regenerated");
    return;
  }
  bench::growth_counters(state, SMALL, LARGE, ns[0] / objects[0], ns[1] / objects[1],
                         plain_ns[0] / plain_objects[0], plain_ns[1] / plain_objects[1]);
  state.counters["regenerated_per_pass"] = objects[1] / (PASSES * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_IdleRegenerationPerObject)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
