// Random raw event sequences with clock steps handed to the graphics event
// handler over a small model with a selecting client: whatever arrives,
// the gesture state machine stays in one of its states 1 to 8 and each of
// its time-outs is either pending or gone, with no crash and no hang.
// Between events a client changes its rubber band and its tracking
// callbacks, posts motions and forces override cursors, the selection stack
// pushes, pops and unsets contexts, and the host ends event loops, closes
// and starts windows and freezes motion: the rubber-band level stays 0 to
// 2, the tracking count 0 to 12, every time-out of the engine pending or
// gone, client actions are processed after a loop's end and a closed
// window keeps no cursor record. Commands also select by name (a known
// name or bytes of the input), select all (in a view tag good or bad), go
// up one level, report inherited lists and act for a persistent-selection
// client: each leaves no stored name, mode or select-all view behind.
// Middle-button drags and holds, wheel ticks and any key-flag byte run view
// dynamics through host services that count what runs: once no button or
// key is held, nothing runs, and at most one drag-path and one repeat
// time-out is pending. Wheel events carry any ticks from INT_MIN to INT_MAX
// (the notch counts' edges among them), at any position or on and just
// off the window's edges, and come in runs of six 360s that make a fine
// wheel: every view's scale stays a finite number in the display's range.
// The events are the user's queued actions, so an ambiguous pick that puts
// up the QuickPick list sees the rest of them arrive while it waits (or a
// Cancel on the list), and an input that leaves the list waiting ends the
// session as a user who walked away would.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "headless/headless.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_graphics.h"
#include "kvui/graphics/cursors/csr_override.h"
#include "kvui/graphics/dynamics/dynamics_internal.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss_windows.h"
#include "session_reset.h"
#include "session_runs.h"
#include <kvui/git.h>
#include <kvui/git_dynamics.h>
#include <kvui/git_context.h>
#include <kvui/kvui_reg.h>
#include <kvui/sel.h>

namespace {

// Named objects and a group, so that name selection and up one level
// find something.
constexpr const char *MODEL = "part 1\nview 1 0 0 1000 800 work\n"
                              "object 13 type=15 name=fixings box=1:600,600,620,620\n"
                              "object 10 type=3 name=bar box=1:100,100,300,110\n"
                              "object 11 type=3 name=bar group=13 box=1:100,110,110,290\n"
                              "object 12 type=5 name=hole box=1:180,180,220,220\n";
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

// What a client or the host may do between events: each operation reads
// its bytes (e[3] its choice, e[8] a second one) with the client or null
// (e[2] bit 0) and a point (e[4] to e[7]).
struct operand_s {
  const std::uint8_t *e;
  KVUI_selection_s *c;
  const double *a;
};
struct operation_s {
  const char *what;
  void (*run)(const operand_s &);
};

// The stack hooks and the host's window and loop calls leave these behind.
enum class after_t { nothing, loop_exit, device_killed };
after_t g_after = after_t::nothing;
int g_killed = 0;

// Names a command may ask for (one of the model's, an unknown one, none);
// an input may also spell its own.
constexpr const char *NAMES[] = {"bar", "hole", "fixings", "nothing", ""};

// Wheel ticks at the edges of what a notch count and an int hold.
constexpr int EDGE_TICKS[] = {INT_MIN, INT_MAX, INT_MIN + 1, -INT_MAX, 360, -360, 720,
                              120,     -120,    89,          -89,      90,  209, 210, 0};
constexpr int TICKS_STEP = 30; // a byte's ticks: quarter notches
constexpr int FINE_WHEEL_RUN = 6;
constexpr int FINE_WHEEL_TICKS = 360;

// A position on, just inside or just off an edge of the window, by a byte
// per axis.
int edge_position(std::uint8_t byte, double low, double high) {
  const double at[] = {low, low + 1, high - 1, high, low - 1, high + 1};
  return static_cast<int>(std::lround(at[byte % std::size(at)]));
}

void wheel_at(int x, int y, int ticks) {
  GIT_physical_gesture_s g{};
  g.evt_type = WHEEL;
  g.x = x;
  g.y = y;
  g.wheel_ticks = ticks;
  GIT_event_handler(&g, nullptr);
}

// Six wheel events of 360 ticks (either way), at the operand's point or
// on an edge of the window.
void fine_wheel_run(const operand_s &o) {
  double low[2] = {0, 0}, high[2] = {0, 0};
  const bool edge = (o.e[3] & 2) != 0 && git::window_bounds(0, low, high);
  const int x = edge ? edge_position(o.e[4], low[0], high[0]) : static_cast<int>(o.a[0]);
  const int y = edge ? edge_position(o.e[6], low[1], high[1]) : static_cast<int>(o.a[1]);
  for (int i = 0; i < FINE_WHEEL_RUN; ++i)
    wheel_at(x, y, o.e[3] & 1 ? FINE_WHEEL_TICKS : -FINE_WHEEL_TICKS);
}
constexpr std::size_t NAME_BYTES = 5;
constexpr int INHERITED[] = {KVUI_SELECT_SINGLE, KVUI_SELECT_RECTANGLE, KVUI_INHERIT_SELECTION};
// Client actions 0 to 2 and one past them.
constexpr int PSC_ACTIONS = 4;
constexpr int TAGS = 16;
// Small view tags name the model's view or none; others are bad ones.
constexpr int SMALL_VIEW_TAGS = 4;

// A programmatic gesture runs on the client or, without it, the persistent
// context.
KVUI_selection_s *context_of(const operand_s &o) {
  return o.c != nullptr ? o.c : SEL_ask_persistent_context();
}

void select_by_name(const operand_s &o) {
  std::string name;
  if (o.e[3] & 0x80) {
    const char *bytes = reinterpret_cast<const char *>(o.e + 4);
    name.assign(bytes, std::find(bytes, bytes + NAME_BYTES, '\0'));
  } else {
    name = NAMES[o.e[3] % std::size(NAMES)];
  }
  GIT_select_by_name(context_of(o), name.c_str(), (o.e[2] & 2) != 0);
}

void select_all(const operand_s &o) {
  const std::uint32_t tag = o.e[3] & 1 ? o.e[4] % SMALL_VIEW_TAGS
                                        : static_cast<std::uint32_t>(o.e[4] | (o.e[5] << 8) |
                                                                     (o.e[6] << 16) |
                                                                     (static_cast<std::uint32_t>(o.e[7]) << 24));
  GIT_select_all(context_of(o), tag);
}

void psc_action(const operand_s &o) {
  SEL_selected_object_s object{};
  SEL_initialize_selected_object(&object, static_cast<tag_t>(o.e[4] % TAGS), o.e[5] % 8, 0);
  GIT_process_psc_action(o.e[3] % PSC_ACTIONS, o.e[2] & 2 ? &object : nullptr);
}

constexpr operation_s OPERATIONS[] = {
    {"register tracker", [](const operand_s &o) {
       GIT_TCB_register_callback(o.c, tracker, &g_tracker_data[o.e[3] % TRACKERS]);
     }},
    {"remove tracker", [](const operand_s &o) {
       GIT_TCB_remove_callback(o.c, tracker, &g_tracker_data[o.e[3] % TRACKERS]);
     }},
    {"tracking state", [](const operand_s &o) { GIT_TCB_set_state(o.c, o.e[3] & 1); }},
    {"tracking wait", [](const operand_s &o) {
       GIT_TCB_set_wait_factor(o.c, static_cast<std::int8_t>(o.e[3]) / 8.0);
     }},
    {"sticky tracking", [](const operand_s &o) { GIT_TCB_set_sticky_state(o.c, o.e[3] & 1); }},
    {"remove trackers", [](const operand_s &o) { GIT_TCB_remove_cb_list(o.c); }},
    {"push rubber band", [](const operand_s &) { GIT_push_rub_context(); }},
    {"pop rubber band", [](const operand_s &) { GIT_pop_rub_context(); }},
    {"rubber-band type", [](const operand_s &o) {
       GIT_set_rub_type(o.c, o.e[3] % 13, o.e[8] % 3, o.a, o.a);
     }},
    {"rubber-band rectangle", [](const operand_s &o) {
       GIT_set_rub_rectangle(o.c, static_cast<GIT_3way>(o.e[3] % 3));
     }},
    {"rubber-band callback", [](const operand_s &o) {
       GIT_register_rub_callback(o.c, o.e[3] & 1 ? rub_callback : nullptr, nullptr);
     }},
    {"future rubber band", [](const operand_s &o) {
       o.e[3] & 1 ? GIT_begin_future_rub() : GIT_end_future_rub();
     }},
    {"post motion", [](const operand_s &o) { GIT_post_cursor_motion(o.c, o.e[3] & 1 ? o.a : nullptr); }},
    {"override cursor", [](const operand_s &o) {
       GIT_CSR_set_override_cursor(o.e[3] % LAST_OVERRIDE - 1);
     }},
    {"context pushed", [](const operand_s &o) { GIT_sel_stack_was_pushed(o.c); }},
    {"context popped", [](const operand_s &) { GIT_sel_stack_was_popped(); }},
    {"no context active", [](const operand_s &) { GIT_sel_stack_was_unset(); }},
    {"client action refused", [](const operand_s &) { git::set_psc_actions_enabled(false); }},
    {"event loop ended", [](const operand_s &) {
       GIT_event_loop_exit();
       g_after = after_t::loop_exit;
     }},
    {"window closed", [](const operand_s &o) {
       g_killed = o.e[3] & 1;
       GIT_kill_device(g_killed);
       g_after = after_t::device_killed;
     }},
    {"window started", [](const operand_s &o) { GIT_init_device(o.e[3] & 1); }},
    {"freeze", [](const operand_s &o) { GIT_do_freeze_timeout_with_value(o.e[3]); }},
    {"timers killed", [](const operand_s &) { GIT_kill_timers(); }},
    {"select by name", select_by_name},
    {"select all", select_all},
    {"up one level", [](const operand_s &o) { GIT_process_up_one_level(context_of(o)); }},
    {"inherited list", [](const operand_s &o) {
       GIT_process_inherit_gesture(context_of(o), INHERITED[o.e[3] % std::size(INHERITED)]);
     }},
    {"client action", psc_action},
    {"six wheel notches of 360", fine_wheel_run},
};
constexpr std::size_t OPERATION_COUNT = sizeof OPERATIONS / sizeof OPERATIONS[0];

void operate(const std::uint8_t *e) {
  const double a[3] = {static_cast<double>(e[4] | (e[5] << 8)) - 1000,
                       static_cast<double>(e[6] | (e[7] << 8)) - 1000, 0};
  g_after = after_t::nothing;
  OPERATIONS[e[1] % OPERATION_COUNT].run(operand_s{e, e[2] & 1 ? g_client : nullptr, a});
}

int answer(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *) { return 0; }

// The host's view services: how many of each kind run (begun, not ended).
int g_running[3] = {};
void count(int kind, int begin) {
  g_running[kind] += begin != 0 ? 1 : -1;
  check(g_running[kind] >= 0 && g_running[kind] <= 1);
}
void register_view_services() {
  KVUI_REG_data_s record{};
  record.rotate_view = [](const KVUI_REG_rotate_spec_s *, int begin) { count(0, begin); };
  record.pan_view = [](int, int begin) { count(1, begin); };
  record.zoom_view = [](int, int begin) { count(2, begin); };
  record.ask_default_rotate_type = [](void *) { return GIT_MDYN_COR_ROTATE_TYPE; };
  record.set_help_context = [](const char *) {};
  record.reset_help_context = [] { return 0; };
  KVUI_REG_register(&record);
  std::fill(std::begin(g_running), std::end(g_running), 0);
}

// With the hand empty, a few plain motions (more than a freeze drops) and
// time for the key poll end every dynamics.
void check_hand_empty() {
  // A pending freeze would drop every motion: it runs out first.
  HL_queue_wait(1000);
  HL_run_pending();
  for (int i = 0; i < 20; ++i) {
    GIT_physical_gesture_s g{};
    g.evt_type = MOTION;
    g.x = 10 + i;
    g.y = 10;
    GIT_event_handler(&g, nullptr);
  }
  HL_queue_wait(1000);
  HL_run_pending();
  check(!GIT_MDYN_ask_dragging() && !GIT_FKEY_is_active());
  check(g_running[0] == 0 && g_running[1] == 0 && g_running[2] == 0);
}

// Every view shows at a finite scale in the display's range, its centre a
// finite point.
void check_views() {
  double centre[3], matrix[9], scale = 0;
  if (!DSS_VIEW_ask_motion(1, centre, matrix, &scale))
    return;
  check(std::isfinite(scale) && scale >= DSS_VIEW_SCALE_LEAST && scale <= DSS_VIEW_SCALE_MOST);
  check(std::isfinite(centre[0]) && std::isfinite(centre[1]) && std::isfinite(centre[2]));
}

void check_machine() {
  check_views();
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
  const void *engine[git::ENGINE_TIMEOUTS];
  git::ask_engine_timeouts(engine);
  for (const void *handle : engine)
    check(handle == nullptr || HL_timeout_due(handle) != UINT64_MAX);
  const void *filter = git::filter_timer();
  check(filter == nullptr || HL_timeout_due(filter) != UINT64_MAX);
  for (const void *handle : {git::drag_path_timer(), mdyn::fkey_repeat_timer()})
    check(handle == nullptr || HL_timeout_due(handle) != UINT64_MAX);
  // What a programmatic gesture stored lives only while it runs.
  const git::module_s &m = git::module();
  check(m.name_to_select == nullptr && m.name_find_all == 0 && m.select_all_view == 0);
  // A loop's end lets client actions through again; a closed window keeps
  // no cursor record.
  if (g_after == after_t::loop_exit)
    check(GIT_ask_psc_actions_enabled());
  if (g_after == after_t::device_killed) {
    HL_graphics_cursor_s shown{};
    check(git::csr_record(g_killed) == nullptr && !HL_graphics_cursor(g_killed, &shown));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::quiet_session();
  kvui_test_reset_session();
  // What the last input's operation left behind says nothing of this one.
  g_after = after_t::nothing;
  HL_set_output([](const std::string &) {}); // the transcript is not looked at
  std::string error;
  if (MODEL_load_text(MODEL, &error) != 0)
    return 0;
  register_view_services();
  // Odd-sized inputs also hold view dynamics with function keys and ask
  // for the drag path.
  const bool odd = size % 2 != 0;
  if (odd)
    setenv("KVII_FKEY_DYNAMICS", "1", 1);
  else
    unsetenv("KVII_FKEY_DYNAMICS");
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
                                    GIT_GCB_RECTANGLE_SELECTION | GIT_GCB_DBCLICK |
                                    (odd ? GIT_GCB_DRAG_PATH : 0u));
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
      g.wheel_ticks = static_cast<std::int8_t>(e[8]) * TICKS_STEP;
      if (e[1] & 0x40)
        g.wheel_ticks = EDGE_TICKS[e[8] % std::size(EDGE_TICKS)];
      g.accel_flags = e[8];
      // A wheel event on or just off an edge of the window, now and then.
      double low[2] = {0, 0}, high[2] = {0, 0};
      if (g.evt_type == WHEEL && (e[2] & 0x40) != 0 && git::window_bounds(0, low, high)) {
        g.x = edge_position(e[4], low[0], high[0]);
        g.y = edge_position(e[6], low[1], high[1]);
      }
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
    check_hand_empty();
  });
  g_client = nullptr;
  SEL__free_context_lists(&client);
  fuzz::end_input();
  return 0;
}
