// Frames, settings, waits and idle turns in any order on a small model:
// the number of reduced objects always matches the records that carry the
// reduced bit, the reduction factor stays within its bounds, the end of a
// motion is never both an idle procedure and a time-out, and once the
// motion has been restored nothing is reduced and exactly the shown
// objects outside the view are culled (none with culling off).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "basesvc/session/clock.h"
#include "winlayer/graphics/cgpx.h"
#include "headless/headless.h"
#include "kvui/graphics/view/frame_internal.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/frame_rate_display.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/octree.h"
#include "modeldoc/display/view_table.h"
#include "session_reset.h"
#include "session_runs.h"
#include <kvui/dss_frame_rate.h>
#include <kvui/dss_lod.h>
#include <kvui/dss_view.h>

namespace {

// The model text's only view; every step and every record walk works on it.
constexpr int VIEW = 1;
// Each step takes two input bytes, so at most 400 bytes are read and any odd last byte is ignored.
constexpr std::size_t MAX_STEPS = 200;
constexpr int BODIES = 40;

// The default argument takes the caller's line, so the message names the check that failed rather
// than this one.
void check(bool holds, int line = __builtin_LINE()) {
  if (holds)
    return;
  std::fprintf(stderr, "frame_rate: the check of line %d failed\n", line);
  std::abort();
}

// Handed to CLOCK__set_sources_for_tests, so the session clock runs on the graphics clock.
double session_seconds() { return CGPX_ask_clock_seconds(); }

std::string model() {
  std::string text = "part 1 work root\nview 1 0 0 1000 800 work\n";
  // Bodies sit in a grid of ten columns and four rows. For example, i = 13 gives x = 290, y = 170,
  // z = 60 and faces = 1 + 481 % 400 = 82, and it is both ffpriority (i % 13 == 0) and lod (i % 9
  // == 4).
  for (int i = 0; i < BODIES; ++i) {
    const int x = 20 + (i % 10) * 90, y = 20 + (i / 10) * 150, z = (i % 7) * 10;
    text += "object " + std::to_string(100 + i) + " type=70 box=1:" + std::to_string(x) + "," + std::to_string(y) +
            "," + std::to_string(x + 30) + "," + std::to_string(y + 30) + " box3=" + std::to_string(x) + "," +
            std::to_string(y) + "," + std::to_string(z) + "," + std::to_string(x + 30) + "," +
            std::to_string(y + 30) + "," + std::to_string(z + 10) + " faces=" + std::to_string(1 + (i * 37) % 400) +
            (i % 13 == 0 ? " ffpriority" : "") + (i % 9 == 4 ? " lod=1:box" : "") + "\n";
  }
  return text;
}

// Filled by the record callback through its data pointer. frustum holds zeros when the view has
// none.
struct counts_s {
  int reduced = 0;
  int culled_wrongly = 0;
  bool culling;
  OCTR_frustum_s frustum;
};

// Counts the reduced records and checks that a record is culled exactly when culling is on and its
// octree box lies outside the frustum. A record with no octree bounds counts as inside.
void check_records(bool restored) {
  counts_s c{};
  c.culling = DSS_VIEW_ask_frustum_culling();
  const bool have_frustum = DSS_OCTR_ask_view_frustum(VIEW, &c.frustum);
  DSS_IIF_for_all_in_iif(
      VIEW,
      [](const DSS_IIF_record_s *r, void *data) {
        auto *c = static_cast<counts_s *>(data);
        c->reduced += (r->flags & dss_frame::REC_REDUCED) != 0 ? 1 : 0;
        double box[6];
        const bool outside = OCTR_ask_object_bounds(DISPLAY_ask_octree(), r->tag, box) &&
                             OCTR_box_outside_frustum(&c->frustum, box);
        const bool culled = (r->flags & dss_frame::REC_CULLED) != 0;
        if (culled != (c->culling && outside))
          ++c->culled_wrongly;
        return false;
      },
      &c);
  const dss_frame::state_s &s = dss_frame::state();
  check(c.reduced == s.reduced);
  check(s.factor >= dss_frame::LEAST_FACTOR && s.factor <= dss_frame::MOST_FACTOR);
  check(s.workproc == nullptr || s.timeout == nullptr);
  // Only the final stop in LLVMFuzzerTestOneInput passes true. The cull check also needs a
  // frustum.
  if (restored) {
    check(c.reduced == 0);
    if (have_frustum)
      check(c.culled_wrongly == 0);
  }
}

void step(std::uint8_t op, std::uint8_t arg) {
  // There are nine choices, and turns take two of them, so they come twice as often as the rest.
  switch (op % 9) {
  case 0:
  case 1:
    DSS_VIEW__turn(VIEW, (arg % 21) - 10.0);
    DSS_VIEW_render_frame(VIEW, nullptr);
    break;
  case 2:
    // Pans run from -200 to 200 in steps of 10. For example, arg 45 gives 45 % 41 = 4, so 40 - 200
    // = -160.
    DSS_VIEW__pan(VIEW, (arg % 41) * 10.0 - 200, 0);
    DSS_VIEW_render_frame(VIEW, nullptr);
    break;
  case 3:
    // The two factors are reciprocals, so a zoom in and a zoom out cancel.
    DSS_VIEW__zoom(VIEW, arg & 1 ? 1.25 : 0.8);
    DSS_VIEW_render_frame(VIEW, nullptr);
    break;
  case 4:
    DSS_VIEW_set_target_frame_rate(arg % 6);
    break;
  case 5:
    DSS_VIEW_set_show_ff_boxes((arg & 1) != 0);
    DSS_VIEW_set_frustum_culling((arg & 2) != 0);
    break;
  case 6:
    DSS_VIEW_set_render_priority(static_cast<DSS_render_priority_e>(arg % 4));
    DSS_VIEW_set_full_detail_link((arg & 4) != 0);
    break;
  case 7:
    HL_queue_idle(arg * 40u);
    HL_run_pending();
    break;
  default:
    DSS_LOD_set_auto_regen((arg & 1) != 0);
    HL_queue_idle(arg * 10u);
    HL_run_pending();
    break;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::quiet_session();
  kvui_test_reset_session();
  HL_set_output([](const std::string &) {});
  MODEL__reset_for_tests();
  // Set before the model loads, so every timing reads the graphics clock.
  CLOCK__set_sources_for_tests(session_seconds, nullptr);
  if (MODEL_load_text(model().c_str(), nullptr) != 0)
    return 0;
  DSS_VIEW_init_interactive();
  DSS_LOD_init_interactive();
  for (std::size_t i = 0; i + 1 < size && i / 2 < MAX_STEPS; i += 2) {
    step(data[i], data[i + 1]);
    check_records(false);
  }
  // The user stops (settings changed meanwhile take effect), moves once
  // more and stops again: everything comes back.
  HL_queue_idle(20000);
  HL_run_pending();
  DSS_VIEW_render_frame(VIEW, nullptr);
  check_records(false);
  HL_queue_idle(20000);
  HL_run_pending();
  DSS_VIEW_frame_rate_state_s s{};
  DSS_VIEW_ask_frame_rate_state(&s);
  // When a second stop still leaves the end of motion pending, the restored state can't be
  // asserted yet.
  if (!s.end_of_motion_pending)
    check_records(true);
  // Clears the clock sources, so the next input starts from no test clock.
  CLOCK__set_sources_for_tests(nullptr, nullptr);
  fuzz::end_input();
  return 0;
}
