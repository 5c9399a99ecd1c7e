// The display while a view moves, at two sizes of model: one frame's
// adaptive box reduction (one object reduced per frame, nearest the back
// of the view), and idle regeneration per object brought back to full
// detail. The cost per operation at 100,000 objects is read beside the cost
// at 1,000 (adaptive reduction within 3x, regeneration within 2x).
#include <benchmark/benchmark.h>

#include <string>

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

void start(int count, bool boxed) {
  kvui_test_reset_session();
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

void BM_AdaptiveBoxReductionPerFrame(benchmark::State &state) {
  start(static_cast<int>(state.range(0)), false);
  dss_frame::state_s &s = dss_frame::state();
  // Something is reduced already, so each frame reduces the next one alone.
  dss_frame::adaptive_reduction(1, SLOW_RATE);
  for (auto _ : state) {
    s.adjust_skip = 0;
    dss_frame::adaptive_reduction(1, SLOW_RATE);
  }
  state.counters["reduced"] = s.reduced;
  dss_frame::end_of_motion_restore();
  ERROR_take_captured_log();
}
BENCHMARK(BM_AdaptiveBoxReductionPerFrame)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void regenerate(KVUI_REG_regen_context_s *context, int count, const unsigned *tags) {
  for (int i = 0; i < count; ++i)
    DSS_REGEN_draw_full_detail(reinterpret_cast<DSS_REGEN_context_s *>(context), tags[i]);
}

void BM_IdleRegenerationPerObject(benchmark::State &state) {
  start(static_cast<int>(state.range(0)), true);
  KVUI_REG_data_s services{};
  services.regenerate_objects = regenerate;
  KVUI_REG_register(&services);
  DSS_LOD_set_auto_regen(true);
  HL_queue_idle(PASS_MS); // the dialog
  HL_run_pending();
  const int before = DISPLAY_sizeof_lod_update_set(1, 1);
  for (auto _ : state) {
    HL_queue_idle(PASS_MS);
    HL_run_pending();
  }
  const int regenerated = before - DISPLAY_sizeof_lod_update_set(1, 1);
  state.counters["per_object_us"] = benchmark::Counter(
      static_cast<double>(regenerated), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  ERROR_take_captured_log();
}
BENCHMARK(BM_IdleRegenerationPerObject)->Arg(1000)->Arg(100000)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
