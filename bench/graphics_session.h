// What the graphics-event benchmarks share: a session of the selection
// model and the graphics engine on a model of their own, with preselection
// and confirmation off (no delayed work, no list waiting for a user), one
// client context, raw events handed to the event handler as the windowing
// layer hands them, and the application's top loop they arrive in.
#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "host_services.h"
#include "session_reset.h"

#include "headless/headless.h"
#include "modeldoc/model/model.h"
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/sel.h>
#include <kvui/sel_prefs.h>

namespace bench {

// The virtual time that passes after each event.
constexpr unsigned GRAPHICS_CLOCK_STEP_MS = 4;

// Small boxes scattered over one work view as a drawing puts them (rows of
// a regular grid would lie across the pick maps' split lines): `objects`
// lines of type 3 tagged from `first_tag` + 1, the same for every run.
inline std::string scattered_boxes_model(int objects, int view_width, int view_height, int first_tag) {
  std::string text = "part 1\nview 1 0 0 " + std::to_string(view_width) + " " + std::to_string(view_height) +
                     " work\n";
  std::uint32_t seed = 12345;
  const auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>((seed >> 8) % static_cast<std::uint32_t>(range * 100)) / 100;
  };
  for (int t = 1; t <= objects; ++t) {
    const double x = next(view_width - 2), y = next(view_height - 2);
    text += "object " + std::to_string(first_tag + t) + " type=3 box=1:" + std::to_string(x) + "," +
            std::to_string(y) + "," + std::to_string(x + 1) + "," + std::to_string(y + 1) + "\n";
  }
  return text;
}

// A fresh session on `model_text` whose client context takes every standard
// type, gives each gesture of `mask` to `gesture_cb` and serves no window yet.
// The host's services (`services`, else a host's that show nothing) are
// registered first, as a host registers them.
inline void start_graphics_session(const std::string &model_text, KVUI_selection_s *client,
                                   SEL_gesture_cb_t gesture_cb, std::uint32_t mask,
                                   const KVUI_REG_data_s &services = quiet_host_services()) {
  kvui_test_reset_session();
  register_host_services(services);
  MODEL__reset_for_tests();
  std::string error;
  if (MODEL_load_text(model_text.c_str(), &error) != 0)
    throw std::runtime_error("model: " + error);
  SEL_stack_init_module();
  SEL_init_module();
  GIT_init_module();
  SEL_prefs_record_s prefs{};
  SEL_fill_prefs_record(&prefs);
  prefs.preselection = 0;
  // No QuickPick over overlapping objects: its list would wait for a user.
  prefs.confirmation = 0;
  SEL_apply_prefs_record(&prefs);
  GIT_init_context(client, nullptr);
  SEL_enable_all_std_types(&client->filter);
  GIT_register_gesture_cb(client, gesture_cb);
  GIT_set_gesture_mask(client, mask);
}

// One raw event in `window`, then the clock step with what fell due in it.
inline void deliver_graphics_event(int window, int type, int button, int button_mask, int x, int y,
                                   int wheel_ticks = 0) {
  GIT_physical_gesture_s g{};
  g.window = window;
  g.evt_type = type;
  g.button = button;
  g.button_mask = button_mask;
  g.x = x;
  g.y = y;
  g.wheel_ticks = wheel_ticks;
  GIT_event_handler(&g, nullptr);
  HL_queue_wait(GRAPHICS_CLOCK_STEP_MS);
  HL_run_pending();
}

// Runs `work` while the application's top loop waits for the user, as the
// windowing layer's events arrive there; the loop ends after it.
inline void run_in_top_loop(KVUI_selection_s *client, const char *name, const std::function<void()> &work) {
  HL_queue_call(
      [&work] {
        work();
        EVT_loop_set_return_value(1);
      },
      name);
  int response = 0;
  EVT_loop_attributes_s attributes;
  EVT_loop_init_attributes(&attributes);
  EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, client, &response, &attributes);
}

} // namespace bench
