// The headless windowing layer: a small toolkit without pixels. It keeps the
// native objects the library creates, runs nested event loops on a virtual
// clock and calls the library back as a toolkit would. The user's hands are
// a queue of actions (the driver API below, or a line script); a loop that
// must wait for the user with nothing queued fails with the system's error
// HL_ERR_SCRIPT_EXHAUSTED instead of hanging.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The layer's own errors (the user's script and hands) take codes in this range.
inline constexpr int HL_FIRST_ERROR = 9900000;
inline constexpr int HL_LAST_ERROR = 9900099;
inline constexpr int HL_ERR_SCRIPT_EXHAUSTED = 9900001;
inline constexpr int HL_ERR_IDLE_WORK_ENDLESS = 9900002;
inline constexpr int HL_ERR_BAD_SCRIPT = 9900003;
// A loop entered after the user's quit when the quit does not end the
// process (HL_set_quit_ends_session(false)).
inline constexpr int HL_ERR_SESSION_QUIT = 9900004;

// Idle passes in a row without a time-out, an action or a return before a
// loop gives up with HL_ERR_IDLE_WORK_ENDLESS.
inline constexpr int HL_IDLE_CALL_LIMIT = 100000;
// Longest script line, in characters.
inline constexpr std::size_t HL_SCRIPT_MAX_LINE = 4096;
// Largest script file, in bytes.
inline constexpr std::size_t HL_SCRIPT_MAX_SIZE = std::size_t{64} << 20;

struct HL_layout_pass_s;
// Registers the headless tables under their names (replacing any others),
// with the layout pass that places items.
void HL_install_layer(const HL_layout_pass_s *pass);
const HL_layout_pass_s *HL_layout_pass();
inline void HL_install() { HL_install_layer(HL_layout_pass()); }
// Forgets loops, armed time-outs, queued actions, the clock, the quit
// request and the output sink, then registers the headless tables again.
void HL_reset_layer(const HL_layout_pass_s *pass);
inline void HL_reset() { HL_reset_layer(HL_layout_pass()); }

// ---- Virtual clock ----
std::uint64_t HL_now_ms();
// The clock with the time that work spent below a millisecond (frames the
// display draws take time: winlayer/graphics/cgpx.h).
std::uint64_t HL_now_us();

// ---- The user's hands (queued; taken when a loop waits) ----
// Lets `ms` milliseconds pass; time-outs fall due on the way.
void HL_queue_wait(unsigned ms);
// Lets `ms` milliseconds pass with the session idle: the loop's idle work
// runs between the time-outs that fall due.
void HL_queue_idle(unsigned ms);
// The user closes the session: every running loop returns, and once none is
// left (or something waits for the user again) the session ends through
// SYS_quit(HL_QUIT_EXIT_STATUS), running the host's termination functions.
void HL_queue_quit();
inline constexpr int HL_QUIT_EXIT_STATUS = 0;
// Tests of the loops themselves keep the process after a quit.
void HL_set_quit_ends_session(bool on);
// Called after every event loop has ended (its selection stacks followed
// it), as a toolkit tells its client; null: nothing is called.
void HL_set_loop_exit_observer(std::function<void()> observer);
// Whether the user has quit since the last HL_reset.
bool HL_quit_requested();
// Prints a line, as a note in the user's session transcript.
void HL_queue_echo(const std::string &text);
// Any other action (tests); `what` names it in errors and traces.
void HL_queue_call(std::function<void()> action, const std::string &what);
std::size_t HL_pending_actions();
// Runs queued actions and due work outside any loop until the queue is
// empty (an empty queue is not an error here).
void HL_run_pending();

// ---- Scripts ----
// A script is one action per line: "wait <ms>", "echo <text>", "quit";
// blank lines and lines starting with '#' are skipped. Later subsystems add
// their own commands (kept across HL_reset: they are code, not session
// state). A bad line rejects the whole script (nothing queued),
// with "line N: ..." in *error.
// A command turns its arguments into an action, or explains in *error why
// it cannot.
struct HL_action_s {
  std::string what;
  std::function<void()> run;
};
using HL_script_command_fn_t =
    std::function<bool(const std::string &arguments, HL_action_s *action, std::string *error)>;
void HL_register_script_command(const std::string &name, HL_script_command_fn_t command);
// The command registered under a name (empty when none is), so that a
// later registration can hand the lines it does not take to it.
HL_script_command_fn_t HL_ask_script_command(const std::string &name);
bool HL_load_script_text(const std::string &text, std::string *error);
// While a script is checked: how many action lines (not blank, not
// comments) came before the line a command is checking now.
std::size_t HL_script_actions_before_line();
bool HL_load_script_file(const char *path, std::string *error);
// Where script "echo" lines and user-visible output go (default stdout).
void HL_set_output(std::function<void(const std::string &)> sink);
void HL_print(const std::string &line);

// ---- What the layer holds (for tests and the host) ----
int HL_loop_depth();
bool HL_prior_cbs_enabled();
bool HL_within_cbs_enabled();
bool HL_workprocs_enabled();
std::size_t HL_armed_timeouts();
// Task environments entered and still open.
int HL_task_environment_depth();
// Due time of an armed time-out, or UINT64_MAX when it is not armed.
std::uint64_t HL_timeout_due(const void *timeout);
