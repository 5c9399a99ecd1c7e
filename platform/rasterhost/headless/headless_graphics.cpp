// Graphics windows of the headless layer and the user's mouse in them. Each
// user action becomes raw events handed one at a time to the library's
// graphics event entry point, found by name like every other callback of
// the library, with the buttons and keys the hand holds. The layer also
// answers the "GIT_CSR" questions about the pointer.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <vector>

#include "basesvc/errors/error.h"
#include "headless/headless_graphics.h"
#include "headless/headless_dynamics.h"
#include "headless_internal.h"
#include "winlayer/graphics/git_csr_tables.h"
#include "winlayer/graphics/uip.h"
#include "winlayer/window_sys.h"
#include <kvui/git.h>

namespace hl {
namespace {

// Device numbers 0 to 99 name windows; NO_WINDOW marks a pointer over none.
constexpr int MAX_WINDOWS = 100;
constexpr int NO_WINDOW = -1;
// Largest device position a script may name.
constexpr int LARGEST_POSITION = 1000000;
// Checked only by the "wheel" script command, against its tick count.
constexpr int LARGEST_TICKS = 1000;

// One native graphics window; its address is the handle the layer gives
// out, so that dialogs shown in it can name it.
struct window_s {
  bool open = false;
  int width = 0, height = 0; // the drawing area; 0 until it is sized
  int dbclick_delay = HL_DEFAULT_DBCLICK_MS;
  HL_graphics_cursor_s cursor{};
};

// The press that could start a double click; after a double click it is reset, so its window is
// NO_WINDOW and matches no later press.
struct last_press_s {
  int window = NO_WINDOW;
  int button = 0;
  int x = 0, y = 0;
  std::uint64_t at = 0;
};

// All pointer and window state of the layer, held in one object so that reset_graphics can replace
// it whole.
struct graphics_s {
  std::array<window_s, MAX_WINDOWS> windows{};
  int pointer_window = NO_WINDOW; // the window the pointer is over
  int x = 0, y = 0;
  int mask = 0;                   // buttons held
  int last_button = 0;            // the last button pressed and still held
  bool captured = false;
  last_press_s last_press;
  // click and drag set this; ask_queued_events reports it for the window under the pointer.
  int undelivered = 0;            // events of a running hand action still to come
  // Whether the library left the last delivered event to the layer, as
  // HL_last_graphics_action_processed reports.
  bool last_processed = false;
  int keys = 0;                   // keys the hand holds with its buttons
  int fkey = 0;                   // the view-dynamics key held (its key flag)
  std::function<void(const HL_graphics_motion_s &)> motion_observer;
  int next_cursor_handle = 1;
  bool cursor_module_started = false;
  std::function<void(int device)> cursor_observer;
};
graphics_s g;
// The display's ear for new window sizes: kept across sessions, as the
// display registers it once when it is loaded.
WINDOW_SYS_graphics_resized_fn_t g_resized = nullptr;

// Out-of-range device numbers make window_of return null, and everything that goes through it
// treats them as no window.
bool valid(int device) { return device >= 0 && device < MAX_WINDOWS; }

window_s *window_of(int device) {
  return valid(device) ? &g.windows[static_cast<std::size_t>(device)] : nullptr;
}

bool is_open(int device) {
  const window_s *w = window_of(device);
  return w != nullptr && w->open;
}

// Only HL_MB1 to HL_MB3 map to a bit, at position button - 1 (button 2 gives 1 << 1 = 2); any
// other button gives 0 and so never enters the mask.
int mask_bit(int button) { return button >= HL_MB1 && button <= HL_MB3 ? 1 << (button - 1) : 0; }

// Hands one event to the library; false when no window takes it.
bool deliver(GIT_physical_gesture_s event) {
  // An event for a closed or invalid window is logged and dropped, and counts as not processed.
  if (!is_open(event.window)) {
    ERROR_lprintf("headless windowing layer: no graphics window %d is open\n", event.window);
    g.last_processed = false;
    return false;
  }
  // The handler is looked up for every event; find_entry keeps it once found.
  auto handler = entry<decltype(&GIT_event_handler)>("GIT_event_handler");
  // The handler answers true when the event may go on to the layer's own
  // handling, false when the library consumed it.
  g.last_processed = handler != nullptr && !handler(&event, nullptr);
  return true;
}

// The gesture is zero-initialised, so button, mask, flags and ticks stay 0 unless the caller sets
// them.
GIT_physical_gesture_s event_at(int device, int type, int x, int y, int keys) {
  GIT_physical_gesture_s e{};
  e.window = device;
  e.evt_type = type;
  e.x = x;
  e.y = y;
  e.modifiers = keys;
  return e;
}

// A motion carries the keys the hand holds with its buttons and the
// view-dynamics key held.
void move(int device, int x, int y) {
  g.pointer_window = device;
  g.x = x;
  g.y = y;
  // Keys travel with a motion only while buttons are held; a bare hover sends no keys.
  GIT_physical_gesture_s e = event_at(device, MOTION, x, y, g.mask != 0 ? g.keys : 0);
  e.accel_flags = g.fkey;
  // A motion names the lowest button held.
  for (int button = HL_MB1; button <= HL_MB3; ++button)
    if ((g.mask & mask_bit(button)) != 0) {
      e.button = button;
      break;
    }
  e.button_mask = g.mask;
  deliver(e);
  // The observer hears of the motion after delivery, with the keys that were actually sent.
  if (g.motion_observer)
    g.motion_observer(HL_graphics_motion_s{device, x, y, g.mask, e.modifiers, g.fkey});
}

// A move that names keys: while buttons are held the hand now holds those.
void move_with_keys(int device, int x, int y, int keys) {
  // Named keys replace the held ones only while a button is down and at least one key is named;
  // otherwise the keys held stay as they were.
  if (g.mask != 0 && keys != 0)
    g.keys = keys;
  move(device, x, y);
}

// A flag of 0 (release) is stored but sends no event. Any other flag sends an ACCEL_KEY at the
// last pointer position, to window 0 when the pointer is over no window.
void fkey(int flag) {
  g.fkey = flag;
  if (flag == 0)
    return;
  const int device = g.pointer_window != NO_WINDOW ? g.pointer_window : 0;
  GIT_physical_gesture_s e = event_at(device, ACCEL_KEY, g.x, g.y, 0);
  e.accel_flags = flag;
  e.button_mask = g.mask;
  deliver(e);
}

// A press is the second of a double click only when it is in the same window with the same button,
// no more than the window's delay in milliseconds after the recorded press, and within
// HL_DBCLICK_PIXELS on each axis. A delay of 0 or less turns double clicks off for that window.
bool double_click(int device, int button, int x, int y) {
  const window_s *w = window_of(device);
  const last_press_s &p = g.last_press;
  return w != nullptr && w->dbclick_delay > 0 && p.window == device && p.button == button &&
         HL_now_ms() - p.at <= static_cast<std::uint64_t>(w->dbclick_delay) &&
         std::abs(p.x - x) <= HL_DBCLICK_PIXELS && std::abs(p.y - y) <= HL_DBCLICK_PIXELS;
}

// Where the buttons held now went down (the first of them).
struct held_press_s {
  int x = 0, y = 0;
};
held_press_s held_press;

// held_press is set only by the first button of a chord, so a second button pressed while one is
// held leaves the drag start where it was.
void press(int device, int x, int y, int button, int keys) {
  g.pointer_window = device;
  g.x = x;
  g.y = y;
  if (g.mask == 0)
    held_press = held_press_s{x, y};
  // This is tested before the mask and last_press change, so it compares against the earlier
  // press. A fast second press sends DBCLICK and clears last_press, so a third press is an MB_DOWN
  // again.
  const bool second = double_click(device, button, x, y);
  g.mask |= mask_bit(button);
  g.last_button = button;
  g.captured = true;
  // A double click ends the pair: a third press starts a new one.
  g.last_press = second ? last_press_s{} : last_press_s{device, button, x, y, HL_now_ms()};
  // A press replaces the keys held with those it names, even when other buttons are already down.
  g.keys = keys;
  GIT_physical_gesture_s e = event_at(device, second ? DBCLICK : MB_DOWN, x, y, keys);
  e.button = button;
  e.button_mask = g.mask;
  deliver(e);
}

void release(int device, int x, int y, int button, int keys) {
  // Button 0 means the last button pressed and still held, or MB1 when there is none.
  if (button == 0)
    button = g.last_button != 0 ? g.last_button : HL_MB1;
  g.pointer_window = device;
  g.x = x;
  g.y = y;
  // The event names the buttons held as it happens, the released one too.
  GIT_physical_gesture_s e = event_at(device, MB_UP, x, y, keys);
  e.button = button;
  // With MB1 and MB3 held, releasing MB3 sends a mask of both, and afterwards the mask keeps MB1
  // only.
  e.button_mask = g.mask | mask_bit(button);
  g.mask &= ~mask_bit(button);
  if (g.last_button == button)
    g.last_button = 0;
  // The last button up ends capture and drops the keys held, so later motions carry no keys.
  if (g.mask == 0) {
    g.captured = false;
    g.keys = 0;
  }
  deliver(e);
}

// The wheel moves the pointer into the window but leaves its stored x and y as they were.
void wheel(int device, int x, int y, int ticks, int keys) {
  g.pointer_window = device;
  GIT_physical_gesture_s e = event_at(device, WHEEL, x, y, keys);
  e.wheel_ticks = ticks;
  e.button_mask = g.mask;
  deliver(e);
}

// Leaving a window the pointer is not over does nothing; otherwise EXIT_GW goes out at the last
// known position.
void leave(int device) {
  if (g.pointer_window != device)
    return;
  g.pointer_window = NO_WINDOW;
  GIT_physical_gesture_s e = event_at(device, EXIT_GW, g.x, g.y, 0);
  e.button_mask = g.mask;
  deliver(e);
}

// A key event leaves the pointer's window and position unchanged.
void key(int device, int flags, int keys) {
  GIT_physical_gesture_s e = event_at(device, ACCEL_KEY, g.x, g.y, keys);
  e.accel_flags = flags;
  e.button_mask = g.mask;
  deliver(e);
}

// A hand over the window moves the pointer to where its action starts;
// one that comes in from outside arrives with its press.
void come_to(int device, int x, int y) {
  // Over the same window at another spot, a motion goes out first; when the pointer is in another
  // window or none, no motion is sent and the press itself moves the pointer.
  if (g.pointer_window == device && (g.x != x || g.y != y))
    move(device, x, y);
}

// A hand's action: its events in order, the clock running between them;
// the undelivered ones are the window's queued events.
void click(int device, int x, int y, int button, int keys) {
  // While the press is delivered, the release is still to come, so the window reports one queued
  // event; the clock runs HL_CLICK_HOLD_MS before the release.
  come_to(device, x, y);
  g.undelivered = 1;
  press(device, x, y, button, keys);
  advance_clock(HL_CLICK_HOLD_MS);
  g.undelivered = 0;
  release(device, x, y, button, keys);
}

void drag(int device, int x0, int y0, int x1, int y1, int button, int keys) {
  come_to(device, x0, y0);
  // The count starts at the moves plus the release and drops by one before each move. Positions
  // use integer division, so the last step lands exactly on x1,y1: if HL_DRAG_STEPS were 4, a drag
  // from 0,0 to 100,50 would move through 25,12, 50,25, 75,37 and 100,50.
  g.undelivered = HL_DRAG_STEPS + 1;
  press(device, x0, y0, button, keys);
  for (int step = 1; step <= HL_DRAG_STEPS; ++step) {
    advance_clock(HL_DRAG_STEP_MS);
    --g.undelivered;
    move(device, x0 + (x1 - x0) * step / HL_DRAG_STEPS, y0 + (y1 - y0) * step / HL_DRAG_STEPS);
  }
  advance_clock(HL_DRAG_STEP_MS);
  g.undelivered = 0;
  release(device, x1, y1, button, keys);
}

// ---- "GIT_CSR" ----
// A window's cursor object is named by a handle the layer gives out when
// the library starts the window; handles are never reused.

int window_of_handle(int native) {
  if (native <= 0)
    return NO_WINDOW;
  for (int device = 0; device < MAX_WINDOWS; ++device)
    if (g.windows[static_cast<std::size_t>(device)].cursor.handle == native)
      return device;
  return NO_WINDOW;
}

void start_module() { g.cursor_module_started = true; }
// The window's cursor starts over with a fresh handle, counting up from 1 within the state, and
// the library learns the handle through record->native.
void start_window(int window, GIT_CSR_dvc_data_s *record) {
  window_s *w = window_of(window);
  if (w == nullptr || record == nullptr)
    return;
  w->cursor = HL_graphics_cursor_s{};
  w->cursor.handle = g.next_cursor_handle++;
  record->native = w->cursor.handle;
}
// Clearing the cursor also sets its handle to 0, so the old handle no longer finds the window.
void stop_window(int native) {
  if (window_s *w = window_of(window_of_handle(native)))
    w->cursor = HL_graphics_cursor_s{};
}
void changed(int device) {
  if (g.cursor_observer)
    g.cursor_observer(device);
}
// An unknown handle is ignored; otherwise `changes` counts each setting, even one that repeats the
// last, and the observer is told.
void set_cursor(int native, int shape, std::uint8_t flag, int tip) {
  const int device = window_of_handle(native);
  window_s *w = window_of(device);
  if (w == nullptr)
    return;
  w->cursor.shape = shape;
  w->cursor.flag = flag;
  w->cursor.tip = tip;
  ++w->cursor.changes;
  changed(device);
}
// Only started cursors with a tip showing are changed and reported.
void clear_cursor_tip() {
  for (int device = 0; device < MAX_WINDOWS; ++device) {
    HL_graphics_cursor_s &c = g.windows[static_cast<std::size_t>(device)].cursor;
    if (c.handle != 0 && c.tip != 0) {
      c.tip = 0;
      ++c.changes;
      changed(device);
    }
  }
}
// A position is known only while the pointer is over that open window; the last parameter is not
// used.
bool ask_cursor_position(int native, int position[2], int) {
  const int window = window_of_handle(native);
  if (position == nullptr || window == NO_WINDOW || window != g.pointer_window || !is_open(window))
    return false;
  position[0] = g.x;
  position[1] = g.y;
  return true;
}
// No 3-D device is attached to a headless window.
int ask_dyn_device_kind(int) { return 0; }
// 1 while the pointer is over the window and either a view-dynamics key is held or buttons are
// held together with keys.
int ask_key_held(int native) {
  const int window = window_of_handle(native);
  return window != NO_WINDOW && window == g.pointer_window &&
                 (g.fkey != 0 || (g.mask != 0 && g.keys != 0))
             ? 1
             : 0;
}
// Queued events are reported only for the window under the pointer.
int ask_queued_events(int native) {
  const int window = window_of_handle(native);
  return window != NO_WINDOW && window == g.pointer_window ? g.undelivered : 0;
}
// A closed window reports 0, whatever delay is set for it.
int ask_dbclick_delay(int native) {
  const window_s *w = window_of(window_of_handle(native));
  return w != nullptr && w->open ? w->dbclick_delay : 0;
}
bool is_cursor_inside() { return is_open(g.pointer_window); }
// The pointer jumps there; the window hears of it only at the next event.
bool warp_cursor(int native, int window, const int position[2]) {
  if (position == nullptr || window_of_handle(native) != window || !is_open(window) ||
      std::abs(position[0]) > LARGEST_POSITION || std::abs(position[1]) > LARGEST_POSITION)
    return false;
  g.pointer_window = window;
  g.x = position[0];
  g.y = position[1];
  return true;
}

GIT_CSR_table_s g_csr_table{
    .start_module = start_module,
    .start_window = start_window,
    .stop_window = stop_window,
    .set_cursor = set_cursor,
    .ask_cursor_position = ask_cursor_position,
    .ask_dyn_device_kind = ask_dyn_device_kind,
    .ask_key_held = ask_key_held,
    .ask_queued_events = ask_queued_events,
    .clear_cursor_tip = clear_cursor_tip,
    .ask_dbclick_delay = ask_dbclick_delay,
    .is_cursor_inside = is_cursor_inside,
    .warp_cursor = warp_cursor,
};

// ---- Script words ----

struct hand_s {
  // A hand that names nothing is MB1 with no keys.
  int button = HL_MB1;
  int keys = 0;
};

// The whole word must be a decimal number from -limit to limit: "-5" passes, while "12a", "+5" and
// "" fail.
bool read_int(const std::string &word, int limit, int *out, std::string *error) {
  const char *end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, *out);
  if (ec != std::errc{} || ptr != end || *out < -limit || *out > limit) {
    *error = "bad number \"" + word + "\"";
    return false;
  }
  return true;
}

// "graphics", `count` numbers, then (when `hand` is given) button and key words.
bool read_words(const std::string &arguments, int count, int limit, int *numbers, hand_s *hand,
                std::string *error) {
  // The words are split at whitespace. For example, "graphics 10 20 mb3 shift ctrl" gives the
  // numbers 10 and 20, button MB3 and keys SHIFT|CTRL. Key words add up and may repeat, but a
  // second button word is an error, as is any word after the numbers when no hand is taken.
  std::istringstream in(arguments);
  std::string word;
  if (!(in >> word) || word != "graphics") {
    *error = "the action needs \"graphics\"" +
             (count > 0 ? " and " + std::to_string(count) + " numbers" : std::string());
    return false;
  }
  for (int i = 0; i < count; ++i) {
    if (!(in >> word)) {
      *error = "the action needs " + std::to_string(count) + " numbers";
      return false;
    }
    if (!read_int(word, limit, &numbers[i], error))
      return false;
  }
  bool button_named = false;
  while (in >> word) {
    static constexpr struct {
      const char *word;
      int button, key;
    } WORDS[] = {{"mb1", HL_MB1, 0},    {"mb2", HL_MB2, 0},      {"mb3", HL_MB3, 0},
                 {"shift", 0, HL_SHIFT}, {"ctrl", 0, HL_CTRL}, {"alt", 0, HL_ALT}};
    const auto *found = std::find_if(std::begin(WORDS), std::end(WORDS),
                                     [&](const auto &w) { return word == w.word; });
    if (hand == nullptr || found == std::end(WORDS) || (found->button != 0 && button_named)) {
      *error = "unexpected \"" + word + "\"";
      return false;
    }
    if (found->button != 0) {
      hand->button = found->button;
      button_named = true;
    }
    hand->keys |= found->key;
  }
  return true;
}

using hand_fn_t = std::function<void(const int *numbers, hand_s hand)>;

// No command takes more than four numbers (drag's two points). Parsing and checks run when the
// script command is read; `run` gets copies of the numbers and hand only when the action runs. The
// wheel's tick count is first read within the position limit, then held to LARGEST_TICKS.
HL_script_command_fn_t command(const char *name, int count, bool takes_hand, hand_fn_t run) {
  return [=](const std::string &arguments, HL_action_s *action, std::string *error) {
    std::array<int, 4> numbers{};
    hand_s hand;
    if (!read_words(arguments, count, LARGEST_POSITION, numbers.data(),
                    takes_hand ? &hand : nullptr, error))
      return false;
    // Wheel ticks are few; a larger count is a slip of the hand.
    if (std::string_view(name) == "wheel" && std::abs(numbers[2]) > LARGEST_TICKS) {
      *error = "too many wheel ticks";
      return false;
    }
    *action = HL_action_s{std::string(name) + " " + arguments, [=] { run(numbers.data(), hand); }};
    return true;
  };
}

// "fkey graphics rotate|pan|zoom|release".
bool fkey_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  // Flags are fixed per word; "release" maps to 0, which fkey stores without sending an event.
  static constexpr struct {
    const char *word;
    int flag;
  } KEYS[] = {{"pan", 1}, {"zoom", 2}, {"rotate", 4}, {"release", 0}};
  std::istringstream in(arguments);
  std::string word, key, extra;
  if (!(in >> word) || word != "graphics" || !(in >> key) || (in >> extra)) {
    *error = "the action needs \"graphics\" and one of rotate, pan, zoom, release";
    return false;
  }
  const auto *found = std::find_if(std::begin(KEYS), std::end(KEYS),
                                   [&](const auto &k) { return key == k.word; });
  if (found == std::end(KEYS)) {
    *error = "unexpected \"" + key + "\"";
    return false;
  }
  const int flag = found->flag;
  *action = HL_action_s{"fkey " + arguments, [flag] { fkey(flag); }};
  return true;
}

} // namespace

// "graphics" must be the whole text or be followed by a space or tab, so "graphicsx" is not a
// graphics action.
bool is_graphics_action(const std::string &arguments) {
  return arguments.rfind("graphics", 0) == 0 &&
         (arguments.size() == 8 || arguments[8] == ' ' || arguments[8] == '\t');
}

// These script actions all work on device 0.
bool graphics_click_command(const std::string &arguments, HL_action_s *action,
                            std::string *error) {
  return command("click", 2, true, [](const int *p, hand_s h) {
    click(0, p[0], p[1], h.button, h.keys);
  })(arguments, action, error);
}

bool graphics_press_command(const std::string &arguments, HL_action_s *action,
                            std::string *error) {
  return command("press", 2, true, [](const int *p, hand_s h) {
    press(0, p[0], p[1], h.button, h.keys);
  })(arguments, action, error);
}

// Each word is registered under its own name, and that name also labels the action.
void register_graphics_commands(
    const std::function<void(const char *, HL_script_command_fn_t)> &add) {
  add("move", command("move", 2, true, [](const int *p, hand_s h) {
        move_with_keys(0, p[0], p[1], h.keys);
      }));
  add("fkey", fkey_command);
  add("release", command("release", 2, true, [](const int *p, hand_s h) {
        // A named MB1 is passed on as 0, the same as naming no button, so release picks the last
        // button still held.
        release(0, p[0], p[1], h.button == HL_MB1 ? 0 : h.button, h.keys);
      }));
  add("wheel", command("wheel", 3, false, [](const int *p, hand_s) {
        wheel(0, p[0], p[1], p[2], 0);
      }));
  add("leave", command("leave", 0, false, [](const int *, hand_s) { leave(0); }));
  add("drag", command("drag", 4, true, [](const int *p, hand_s h) {
        drag(0, p[0], p[1], p[2], p[3], h.button, h.keys);
      }));
  add("shift-click", command("shift-click", 2, false, [](const int *p, hand_s) {
        click(0, p[0], p[1], HL_MB1, HL_SHIFT);
      }));
  add("hover", command("hover", 2, false, [](const int *p, hand_s) { move(0, p[0], p[1]); }));
  add("right-click", command("right-click", 2, false, [](const int *p, hand_s) {
        click(0, p[0], p[1], HL_MB3, 0);
      }));
}

// Besides clearing all state, the cursor table is registered again with UIP.
void reset_graphics() {
  g = graphics_s{};
  UIP_register_interface(GIT_CSR_TABLE, &g_csr_table);
}

// Only the capture flag changes; buttons held and the mask stay as they are.
void release_graphics_capture() { g.captured = false; }

// The open window with the lowest device number, or NO_WINDOW when none is open.
int main_graphics_window() {
  for (int device = 0; device < MAX_WINDOWS; ++device)
    if (is_open(device))
      return device;
  return NO_WINDOW;
}

// Closed windows, sizes below 1 and an unchanged size are ignored, so the display hears only of
// real changes.
void size_drawing_area(int device, int width, int height) {
  window_s *w = window_of(device);
  if (w == nullptr || !w->open || width < 1 || height < 1 || (w->width == width && w->height == height))
    return;
  w->width = width;
  w->height = height;
  if (g_resized != nullptr)
    g_resized(device, width, height);
}

} // namespace hl

// Reopening an open window keeps its size, while a newly opened one has none until sized; in both
// cases the window callbacks run with reason 1.
bool HL_open_graphics_window(int device) {
  hl::window_s *w = hl::window_of(device);
  if (w == nullptr)
    return false;
  if (!w->open)
    w->width = w->height = 0; // a new window has no size until it is sized
  w->open = true;
  hl::call_mgw_window_cb(1, device);
  return true;
}

// The pointer leaves the closed window quietly, with no EXIT_GW event, before the callbacks run
// with reason 6.
void HL_close_graphics_window(int device) {
  if (!hl::is_open(device))
    return;
  hl::window_of(device)->open = false;
  if (hl::g.pointer_window == device)
    hl::g.pointer_window = hl::NO_WINDOW;
  hl::call_mgw_window_cb(6, device);
}

bool HL_is_graphics_window_open(int device) { return hl::is_open(device); }

// Sizes from 1 up to the HL_GRAPHICS_MAX limits are accepted, and only for an open window; the
// main window's drawing is framed before its area is sized.
bool HL_resize_graphics_window(int device, int width, int height) {
  if (!hl::is_open(device) || width < 1 || height < 1 || width > HL_GRAPHICS_MAX_WIDTH ||
      height > HL_GRAPHICS_MAX_HEIGHT)
    return false;
  if (device == hl::main_graphics_window())
    hl::frame_graphics_drawing(width, height);
  hl::size_drawing_area(device, width, height);
  return true;
}

// Fails until the window has been given a size, even while it is open.
bool HL_ask_graphics_window_size(int device, int *width, int *height) {
  const hl::window_s *w = hl::window_of(device);
  if (w == nullptr || !w->open || w->width < 1 || width == nullptr || height == nullptr)
    return false;
  *width = w->width;
  *height = w->height;
  return true;
}

void WINDOW_SYS_register_graphics_resized(WINDOW_SYS_graphics_resized_fn_t fn) { hl::g_resized = fn; }

bool HL_graphics_cursor(int device, HL_graphics_cursor_s *cursor) {
  const hl::window_s *w = hl::window_of(device);
  if (w == nullptr || cursor == nullptr || w->cursor.handle == 0)
    return false;
  *cursor = w->cursor;
  return true;
}

void HL_set_graphics_cursor_observer(std::function<void(int device)> observer) {
  hl::g.cursor_observer = std::move(observer);
}

// Known only while at least one button is held.
bool HL_graphics_press_point(int *x, int *y) {
  if (x == nullptr || y == nullptr || hl::g.mask == 0)
    return false;
  *x = hl::held_press.x;
  *y = hl::held_press.y;
  return true;
}

bool HL_graphics_pointer(int *x, int *y) {
  if (x == nullptr || y == nullptr || hl::g.pointer_window == hl::NO_WINDOW)
    return false;
  *x = hl::g.x;
  *y = hl::g.y;
  return true;
}

// The handle is the window_s object's address in the array; WINDOW_SYS_ask_graphics_device matches
// that address back and gives -1 once the window is closed.
void *WINDOW_SYS_ask_graphics_window(int device) {
  return hl::is_open(device) ? hl::window_of(device) : nullptr;
}

int WINDOW_SYS_ask_graphics_device(const void *window) {
  for (int device = 0; device < hl::MAX_WINDOWS; ++device)
    if (window == hl::window_of(device))
      return hl::is_open(device) ? device : -1;
  return -1;
}

// The queued forms put the action in the call queue under a short label; the "now" forms below act
// at once.
void HL_queue_press_graphics(int device, int x, int y, int button, int keys) {
  HL_queue_call([=] { hl::press(device, x, y, button, keys); }, "press graphics");
}
void HL_queue_move_graphics(int device, int x, int y) {
  HL_queue_call([=] { hl::move(device, x, y); }, "move graphics");
}
void HL_move_graphics_now(int device, int x, int y) { hl::move(device, x, y); }
void HL_move_graphics_now_with_keys(int device, int x, int y, int keys) {
  hl::move_with_keys(device, x, y, keys);
}
void HL_queue_move_graphics_with_keys(int device, int x, int y, int keys) {
  HL_queue_call([=] { hl::move_with_keys(device, x, y, keys); }, "move graphics");
}
void HL_queue_release_graphics(int device, int x, int y, int button, int keys) {
  HL_queue_call([=] { hl::release(device, x, y, button, keys); }, "release graphics");
}
void HL_queue_wheel_graphics(int device, int x, int y, int ticks, int keys) {
  HL_queue_call([=] { hl::wheel(device, x, y, ticks, keys); }, "wheel graphics");
}
void HL_queue_leave_graphics(int device) {
  HL_queue_call([=] { hl::leave(device); }, "leave graphics");
}
void HL_queue_key_graphics(int device, int flags, int keys) {
  HL_queue_call([=] { hl::key(device, flags, keys); }, "key graphics");
}

void HL_queue_mouse_click_graphics(int device, int x, int y, int button, int keys) {
  HL_queue_call([=] { hl::click(device, x, y, button, keys); }, "click graphics");
}
void HL_queue_mouse_drag_graphics(int device, int x0, int y0, int x1, int y1, int button,
                                  int keys) {
  HL_queue_call([=] { hl::drag(device, x0, y0, x1, y1, button, keys); }, "drag graphics");
}

// The casts truncate toward zero: 10.9 becomes 10 and -0.5 becomes 0.
void HL_queue_click_graphics(int device, double x, double y, bool shift) {
  HL_queue_mouse_click_graphics(device, static_cast<int>(x), static_cast<int>(y), HL_MB1,
                                shift ? HL_SHIFT : 0);
}
void HL_queue_hover_graphics(int device, double x, double y) {
  HL_queue_move_graphics(device, static_cast<int>(x), static_cast<int>(y));
}
void HL_queue_right_click_graphics(int device, double x, double y) {
  HL_queue_mouse_click_graphics(device, static_cast<int>(x), static_cast<int>(y), HL_MB3, 0);
}
// The click runs at once, advancing the clock between its press and release.
void HL_click_graphics_now(int device, int x, int y, int keys) { hl::click(device, x, y, HL_MB1, keys); }

void HL_queue_drag_graphics(int device, double x0, double y0, double x1, double y1) {
  HL_queue_mouse_drag_graphics(device, static_cast<int>(x0), static_cast<int>(y0),
                               static_cast<int>(x1), static_cast<int>(y1), HL_MB1, 0);
}

// The delay is stored even for a closed window; 0 or less turns double clicks off there.
void HL_set_graphics_dbclick_delay(int device, int ms) {
  if (hl::window_s *w = hl::window_of(device))
    w->dbclick_delay = ms;
}
int HL_graphics_pointer_window() { return hl::g.pointer_window; }
int HL_graphics_buttons_held() { return hl::g.mask; }
bool HL_graphics_mouse_captured() { return hl::g.captured; }
bool HL_last_graphics_action_processed() { return hl::g.last_processed; }

void HL_set_graphics_motion_observer(std::function<void(const HL_graphics_motion_s &)> observer) {
  hl::g.motion_observer = std::move(observer);
}
void HL_queue_fkey_graphics(int flag) {
  HL_queue_call([=] { hl::fkey(flag); }, "fkey graphics");
}
int HL_graphics_fkey_held() { return hl::g.fkey; }
