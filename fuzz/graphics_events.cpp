// Random raw event sequences with clock steps handed to the graphics event
// handler over a small model with a selecting client: whatever arrives,
// the gesture state machine stays in one of its states 1 to 8 and each of
// its time-outs is either pending or gone, with no crash and no hang.
// The events are the user's queued actions, so an ambiguous pick that puts
// up the QuickPick list sees the rest of them arrive while it waits (or a
// Cancel on the list), and an input that leaves the list waiting ends the
// session as a user who walked away would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "headless/headless.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_graphics.h"
#include "kvui/graphics/events/git_state.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss_windows.h"
#include "session_reset.h"
#include "session_runs.h"
#include <kvui/git.h>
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
// or dialog is up instead.
constexpr std::uint8_t CANCEL_BYTE = 0xFF;

int answer(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *) { return 0; }

void check(bool ok) {
  if (!ok)
    std::abort();
}

void check_machine() {
  const int state = GIT_STATE_ask_state();
  check(state >= GIT_S_motion && state <= GIT_S_single_pt_zone);
  const GIT_STATE_timers_s t = GIT_STATE_ask_timers();
  // A handle the machine keeps is one the event loop still has armed.
  for (const void *handle : {t.drag, t.mb2_hold, t.dbclick, t.qp, t.conf_delay})
    check(handle == nullptr || HL_timeout_due(handle) != UINT64_MAX);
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
  for (std::size_t i = 0; i + EVENT_BYTES <= size && i / EVENT_BYTES < MAX_EVENTS; i += EVENT_BYTES) {
    const std::uint8_t *e = data + i;
    if (e[0] == CANCEL_BYTE) {
      HL_queue_press(HL_NAV_CANCEL);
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
  SEL__free_context_lists(&client);
  fuzz::end_input();
  return 0;
}
