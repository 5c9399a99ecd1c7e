// Random raw event sequences with clock steps handed to the graphics event
// handler over a small model with a selecting client: whatever arrives,
// the gesture state machine stays in one of its states 1 to 8 and each of
// its time-outs is either pending or gone, with no crash and no hang.
// Between events a client changes its rubber band and its tracking
// callbacks, posts motions and forces override cursors: the rubber-band
// level stays 0 to 2, the tracking count 0 to 12 and the tracking time-out
// pending or gone.
// The events are the user's queued actions, so an ambiguous pick that puts
// up the QuickPick list sees the rest of them arrive while it waits (or a
// Cancel on the list), and an input that leaves the list waiting ends the
// session as a user who walked away would.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "headless/headless.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_graphics.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_state.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss_windows.h"
#include "session_reset.h"
#include "session_runs.h"
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/sel.h>

namespace {

constexpr const char *MODEL = "part 1\nview 1 0 0 1000 800 work\n"
                              "object 10 type=3 box=1:100,100,300,110\n"
                              "object 11 type=3 box=1:100,110,110,290\n"
                              "object 12 type=5 box=1:180,180,220,220\n";
// Bytes per event: type, button, modifiers, mask, x (2), y (2), ticks, clock step.
constexpr std::size_t EVENT_BYTES = 10;
constexpr std::size_t MAX_EVENTS = 200;
// An event whose first byte is this is the user's Cancel on whatever list
// or dialog is up instead; one whose first byte is OPERATION_BYTE is a
// client's call between events (the second byte chooses it).
constexpr std::uint8_t CANCEL_BYTE = 0xFF;
constexpr std::uint8_t OPERATION_BYTE = 0xFE;
constexpr int TRACKERS = 3;
constexpr int LAST_OVERRIDE = 24;

void check(bool ok) {
  if (!ok)
    std::abort();
}

KVUI_selection_s *g_client = nullptr;
int g_tracker_data[TRACKERS] = {};

// A tracker consumes or declines by its data; one of them takes itself off.
bool tracker(double position[3], void *data) {
  check(std::isfinite(position[0]) && std::isfinite(position[1]));
  if (data == &g_tracker_data[2])
    GIT_TCB_remove_callback(g_client, tracker, data);
  return data == &g_tracker_data[0];
}
void rub_callback(GIT_rub_data_s *, void *) {}

void operate(const std::uint8_t *e) {
  KVUI_selection_s *c = e[2] & 1 ? g_client : nullptr;
  const double a[3] = {static_cast<double>(e[4] | (e[5] << 8)) - 1000,
                       static_cast<double>(e[6] | (e[7] << 8)) - 1000, 0};
  switch (e[1] % 14) {
  case 0: GIT_TCB_register_callback(c, tracker, &g_tracker_data[e[3] % TRACKERS]); break;
  case 1: GIT_TCB_remove_callback(c, tracker, &g_tracker_data[e[3] % TRACKERS]); break;
  case 2: GIT_TCB_set_state(c, e[3] & 1); break;
  case 3: GIT_TCB_set_wait_factor(c, static_cast<std::int8_t>(e[3]) / 8.0); break;
  case 4: GIT_TCB_set_sticky_state(c, e[3] & 1); break;
  case 5: GIT_TCB_remove_cb_list(c); break;
  case 6: GIT_push_rub_context(); break;
  case 7: GIT_pop_rub_context(); break;
  case 8: GIT_set_rub_type(c, e[3] % 13, e[8] % 3, a, a); break;
  case 9: GIT_set_rub_rectangle(c, static_cast<GIT_3way>(e[3] % 3)); break;
  case 10: GIT_register_rub_callback(c, e[3] & 1 ? rub_callback : nullptr, nullptr); break;
  case 11: e[3] & 1 ? GIT_begin_future_rub() : GIT_end_future_rub(); break;
  case 12: GIT_post_cursor_motion(c, e[3] & 1 ? a : nullptr); break;
  default: GIT_CSR_set_override_cursor(e[3] % LAST_OVERRIDE - 1); break;
  }
}

int answer(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *) { return 0; }

void check_machine() {
  const int state = GIT_STATE_ask_state();
  check(state >= GIT_S_motion && state <= GIT_S_single_pt_zone);
  const GIT_STATE_timers_s t = GIT_STATE_ask_timers();
  // A handle the machine keeps is one the event loop still has armed.
  for (const void *handle : {t.drag, t.mb2_hold, t.dbclick, t.qp, t.conf_delay})
    check(handle == nullptr || HL_timeout_due(handle) != UINT64_MAX);
  if (g_client != nullptr) {
    check(g_client->rub_level >= 0 && g_client->rub_level < GIT_RUB_LEVELS);
    check(g_client->tcb_count >= 0 && g_client->tcb_count <= GIT_TCB_MAX);
  }
  const void *tracking = git::tracking_timer();
  check(tracking == nullptr || HL_timeout_due(tracking) != UINT64_MAX);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::quiet_session();
  kvui_test_reset_session();
  HL_set_output([](const std::string &) {}); // the transcript is not looked at
  std::string error;
  if (MODEL_load_text(MODEL, &error) != 0)
    return 0;
  SEL_stack_init_module();
  SEL_init_module();
  GIT_init_module();
  HL_open_graphics_window(0);
  GIT_init_device(0);
  DSS_DVC_set_cursor_window(0);
  // A client selecting on the window, so that clicks and drags reach the
  // pick and the gesture reports.
  static KVUI_selection_s client;
  client = KVUI_selection_s{};
  GIT_init_context(&client, nullptr);
  SEL_enable_all_std_types(&client.filter);
  GIT_register_gesture_cb(&client, answer);
  GIT_set_gesture_mask(&client, GIT_GCB_SINGLE_SELECTION | GIT_GCB_SINGLE_DESELECTION |
                                    GIT_GCB_RECTANGLE_SELECTION | GIT_GCB_DBCLICK);
  SEL_stack_set_selection_on_device(0, 1, &client);
  g_client = &client;
  for (std::size_t i = 0; i + EVENT_BYTES <= size && i / EVENT_BYTES < MAX_EVENTS; i += EVENT_BYTES) {
    const std::uint8_t *e = data + i;
    if (e[0] == CANCEL_BYTE) {
      HL_queue_press(HL_NAV_CANCEL);
    } else if (e[0] == OPERATION_BYTE) {
      std::array<std::uint8_t, EVENT_BYTES> bytes{};
      std::copy(e, e + EVENT_BYTES, bytes.begin());
      HL_queue_call(
          [bytes]() {
            operate(bytes.data());
            check_machine();
          },
          "operation");
    } else {
      GIT_physical_gesture_s g{};
      // Out-of-range words are kept now and then: the handler must leave them alone.
      g.window = e[0] & 0x80 ? e[0] & 0x7 : 0;
      g.evt_type = e[0] & 0x40 ? e[0] : (e[0] % 8) + 1;
      g.button = e[1] & 0x80 ? e[1] : e[1] % 4;
      g.modifiers = e[2] & 0x80 ? e[2] : e[2] & 7;
      g.button_mask = e[3] & 0x80 ? e[3] : e[3] & 7;
      g.x = static_cast<int>(e[4] | (e[5] << 8)) - 1000;
      g.y = static_cast<int>(e[6] | (e[7] << 8)) - 1000;
      g.wheel_ticks = static_cast<std::int8_t>(e[8]);
      g.accel_flags = e[8];
      HL_queue_call(
          [g]() mutable {
            GIT_event_handler(&g, nullptr);
            check_machine();
          },
          "event");
    }
    HL_queue_wait(e[9] * 4u);
  }
  fuzz::run_session([] {
    HL_run_pending();
    check_machine();
  });
  g_client = nullptr;
  SEL__free_context_lists(&client);
  fuzz::end_input();
  return 0;
}
