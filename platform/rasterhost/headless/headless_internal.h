// Pieces of the headless windowing layer shared between its files.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "winlayer/evt_tables.h"
#include <kvui/git.h>
#include "headless/headless.h"

struct HL_tile_dialog_state_s;

namespace hl {

// ---- The library's entry points, found by name at first use ----
// The layer does not link against the library (the library links against
// the layer), so it finds the library's functions by name among the loaded
// libraries. A missing entry point is reported once in the system log and
// not called; the neutral result stands in for its answer.
void *find_entry(const char *name);
// The entry point `name` as a function of type `Fn`, null when not loaded.
template <typename Fn> Fn entry(const char *name) { return reinterpret_cast<Fn>(find_entry(name)); }
bool call_dispatch_event_cbs(EVT_callback_type_t type);
// Next interval of the time-out, 0 when it has ended.
unsigned call_dispatch_timeout(EVT_registered_timeout_s *timeout);
// True when no work procedure is left.
bool call_dispatch_workprocs();
void call_dispatch_update_ui();
// The bracket a library may set around each dispatch of an event (the
// earlier release's); a library without one is not reported.
struct dispatch_bracket_s {
  int (*before)() = nullptr;
  void (*after)() = nullptr;
};
dispatch_bracket_s dispatch_bracket();
// Macro playback: whether a macro plays, and whether the waiting loop of
// the context is to stop waiting (the macro's next line played instead).
bool call_macro_is_playback();
bool call_macro_break_event_loop(EVT_event_context_t context);
// The selection stacks hear of every loop entered and left, and of graphics
// windows made and destroyed (reasons 1 post-create, 6 post-destroy).
void call_set_active_selection(void *selection, EVT_event_context_t kind, void *data);
void call_unset_active_selection(void *selection, EVT_event_context_t kind, int reason);
void call_mgw_window_cb(int reason, int device);

// ---- Virtual clock and armed time-outs ("EVTProcs") ----
EVT_procs_table_s *procs_table();
// Fires the earliest time-out due by now (ties in arming order); false
// when none is due.
bool fire_due_timeout();
// Moves the clock to now + ms, firing what falls due on the way, each at
// its due time.
void advance_clock(unsigned ms);
// The same with the session idle meanwhile: idle work runs between the
// time-outs (a bounded number of turns).
void idle_for(unsigned ms);
// Work that takes time: the clock moves on by `us` microseconds without
// firing anything (what falls due fires at the loop's next turn, as after
// any busy step). Whole milliseconds reach the clock; the rest is kept.
void spend_clock(std::uint64_t us);
// The library answered that no work procedure is left.
void stop_workprocs();
void reset_timers();

// ---- Windows uncovered ----
// A tile dialog left the screen (hidden or destroyed while shown): the
// dialogs it covered are exposed at the loop's next event.
void note_tile_dialog_gone(const HL_tile_dialog_state_s &gone);
// A tile dialog came back on the screen: it is exposed itself.
void note_tile_dialog_back(const HL_tile_dialog_state_s &back);
// Tells the drawing areas of the dialogs uncovered since the last call to
// redraw; false when nothing was uncovered.
bool deliver_exposes();
void reset_exposes();

// ---- Window messages ----
// Delivers the first queued window message (graphics windows first); false
// when every queue is empty.
bool deliver_window_message();

// ---- Nested loops ("EVTLoop") ----
EVT_loop_table_s *loop_table();
void quit_all_loops();
void reset_loops();

// ---- The user's actions ----
bool has_action();
// Takes the next action and runs it as the user's event: before-dispatch
// callbacks first (one answering true consumes it), then the action, then
// one update-UI pass.
void run_next_action();
void reset_actions();
// A user action that finds nothing to act on (no such item, no dialog or
// box on the screen) does nothing, as on a real screen; whatever the verb,
// the transcript and the system log say so and the session goes on.
void nothing_to_act_on(const std::string &action, const std::string &why);

// ---- Graphics windows ----
void register_graphics_commands(
    const std::function<void(const char *, HL_script_command_fn_t)> &add);
void reset_graphics();
// The library let go of the mouse.
void release_graphics_capture();
// "click graphics <x> <y>" shares its command word with clicking an item.
bool is_graphics_action(const std::string &arguments);
bool graphics_click_command(const std::string &arguments, struct HL_action_s *action,
                            std::string *error);
// So does "press graphics <x> <y>" with pressing a dialog's button.
bool graphics_press_command(const std::string &arguments, struct HL_action_s *action,
                            std::string *error);
// The main graphics window (the one the layout's graphics frame holds):
// the lowest-numbered open one; -1 while none is open.
int main_graphics_window();
// Gives a window's drawing area a size; a new size is reported to the
// display.
void size_drawing_area(int device, int width, int height);
// The layout's graphics frame around a drawing area of that size.
void frame_graphics_drawing(int width, int height);

// ---- Texts ----
// Log lines of the headless layer start with its name and end with a newline;
// the error messages registered for its error codes are sentences.
namespace text {
inline constexpr const char *ENTRY_MISSING =
    "headless windowing layer: entry point %s of the user-interface library is not loaded; "
    "it is not called\n";
inline constexpr const char *SCRIPT_EXHAUSTED =
    "The user script has run out: an event loop waits for the user and no action is queued";
inline constexpr const char *IDLE_WORK_ENDLESS =
    "Idle work does not end: work procedures keep running and nothing else happens";
inline constexpr const char *BAD_SCRIPT = "The user script has a bad line";
inline constexpr const char *SESSION_QUIT =
    "The user has quit: no event loop runs after the quit";
inline constexpr const char *LOOP_FAILED =
    "headless windowing layer: %s (loop depth %d, context %d, clock %llu ms)\n";
inline constexpr const char *NOT_IN_LOOP =
    "headless windowing layer: %s called outside any event loop\n";
inline constexpr const char *MODAL_UNDERFLOW =
    "headless windowing layer: modal level decremented below 0\n";
inline constexpr const char *TASK_UNDERFLOW =
    "headless windowing layer: task environment left more often than entered\n";
inline constexpr const char *SCRIPT_FILE_REJECTED =
    "headless windowing layer: script file %s rejected: %s\n";
} // namespace text

// ---- Named bitmaps as GIF images ("BITMAP2GIF") ----
// The file of a named bitmap in the layer's search places, empty when none.
std::string bitmap_file(const char *name);
void install_bitmap_gif();

} // namespace hl
