// The dialog runner: a series of menu commands run one after another as the
// top-level loop's global function.
#include <algorithm>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/dialog_runner.h>
#include <kvui/evt.h>
#include <kvui/app.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_toolbar.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>

namespace {

namespace text {
constexpr const char *ERROR_TITLE = "Menu execution error";
constexpr const char *NOT_FOUND = "The following menu can not be located:";
constexpr const char *NOT_AVAILABLE = "The following menu is not available:";
constexpr const char *CONTINUE = "Do you want to continue the menu series";
constexpr const char *RESET_FAILURE = "Dialog Runner reset failure";
constexpr const char *REWIND_ERROR = "Error attempting rewind while running dialogs";
} // namespace text

// The series starts with room for INITIAL_CAPACITY commands. Each time the list is full, GROWTH is
// added to the capacity: 4, then 14, then 24.
constexpr int INITIAL_CAPACITY = 4;
constexpr int GROWTH = 10;
// These codes are given to the Yes and No buttons of the error box, and series_goes_on compares
// the dialog's result with YES.
constexpr int YES = 1, NO = 2;

// If free_data is set, DIALOG_RUNNER_free_series releases data with SM_free.
struct callback_s {
  DIALOG_RUNNER_command_cb_t fn;
  void *data;
  bool free_data;
};

} // namespace

struct DIALOG_RUNNER_command_s {
  std::string menubar;
  // Separates "no menubar named" from a named one, since menubar holds an empty string when none
  // was given. run_command sets it once it finds the menubar that holds the button.
  bool has_menubar = false;
  std::string button;
  bool application = false; // the button name begins with "KV_APP"
  // Pre callbacks run in order before the button is activated, and the first one returning false
  // stops the command. Post callbacks run when the command ends, and the first one returning false
  // makes the same command run again.
  std::vector<callback_s> pre;
  std::vector<callback_s> post;
};

struct DIALOG_RUNNER_series_s {
  std::vector<DIALOG_RUNNER_command_s *> commands;
  // -1 means not started, and the first move brings it to 0. A value equal to commands.size()
  // means the series is done.
  int index = -1;
  DIALOG_RUNNER_series_cb_t end = nullptr;
  void *end_data = nullptr;
  // Read by move. It stays as set until DIALOG_RUNNER_step or event_cb changes it, or until move
  // reaches index 0.
  int direction = DIALOG_RUNNER_NEXT;
  bool running = false;
  // When set, finish frees the series after the end callback has run.
  bool free_when_done = false;
  TBR_toolbar_id *toolbar = nullptr; // while running: "dialog_runner.tbr" as shown
};

namespace {

// current is the series that runner drives. command_active is true from a successful start_command
// until end_command, and it guards against a second start and against a second run of the post
// callbacks.
struct state_s {
  DIALOG_RUNNER_series_s *current = nullptr;
  bool command_active = false;
  bool callback_registered = false;
};
state_s s;
// Reset puts the state back to no series and no active command; the second lambda gives a digest
// of it.
const kvui::session_registration reg{"dialog runner", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

void runner(int);

// Resumes the runner as the top-level loop's global function.
void resume() { kvUIenterGlobalFunction(runner, 0); }

// Trims trailing blanks only. "Open \t" becomes "Open", leading blanks stay, and an all-blank text
// gives an empty string.
std::string stripped(const std::string &text) {
  const auto end = text.find_last_not_of(" \t\r\n");
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// An id of 0 means the main menubar has no runner button, so nothing is shown or hidden.
void runner_button(bool show) {
  const int id = MB_ask_button_by_name(MB_ask_main_menubar(), DIALOG_RUNNER_BUTTON);
  if (id == 0)
    return;
  if (show)
    MB_show_button(MB_ask_main_menubar(), id);
  else
    MB_hide_button(MB_ask_main_menubar(), id);
}

// Moves index by the direction and then clamps it to [0, count]. With 3 commands: BACK from 0
// gives -1, clamped to 0; NEXT from 2 gives 3, which ends runner's loop; STOP jumps straight to 3.
// Reaching 0 resets the direction to NEXT, so repeated BACK steps stop there.
void move(DIALOG_RUNNER_series_s *series) {
  const int count = static_cast<int>(series->commands.size());
  if (series->direction == DIALOG_RUNNER_BACK)
    --series->index;
  else if (series->direction == DIALOG_RUNNER_STOP)
    series->index = count;
  else
    ++series->index;
  series->index = std::max(0, std::min(series->index, count));
  if (series->index == 0)
    series->direction = DIALOG_RUNNER_NEXT;
}

bool event_cb(void *);
bool wait_for_top_cb(void *);

// Removes both callbacks, since either one may be in place.
void remove_event_callbacks() {
  EVT_remove_if_event_cb(event_cb);
  EVT_remove_if_event_cb(wait_for_top_cb);
  s.callback_registered = false;
}

// proc is called within the event loop with no client data.
void add_event_callback(EVT_event_proc_t proc) {
  EVT_attribute_t attr;
  EVT_init_attributes(proc, nullptr, EVT_WITHIN_WHILE_LOOP, &attr);
  EVT_add_event_cb(&attr);
  s.callback_registered = true;
}

// Null when there is no series, before the first move (index -1) or past the last command (index
// equal to size).
DIALOG_RUNNER_command_s *active_command() {
  DIALOG_RUNNER_series_s *series = s.current;
  if (series == nullptr || series->index < 0 ||
      series->index >= static_cast<int>(series->commands.size()))
    return nullptr;
  return series->commands[static_cast<std::size_t>(series->index)];
}

void end_command() {
  // Returns when no command is active, so the several paths that reach here run the post callbacks
  // only once.
  if (!s.command_active)
    return;
  remove_event_callbacks();
  smUIexitState(nullptr, KVSTATE_QUICK_ACCESS_OFF);
  s.command_active = false;
  DIALOG_RUNNER_command_s *command = active_command();
  if (command == nullptr)
    return;
  // The event callbacks and the state are cleared before the post callbacks run. The decrement
  // below works with the next move: with index 2 and direction NEXT, it gives 1, and the move
  // brings index back to 2.
  for (const callback_s &cb : command->post)
    if (cb.fn != nullptr && !cb.fn(s.current, command, cb.data)) {
      --s.current->index; // the same command comes again
      break;
    }
}

bool start_command(DIALOG_RUNNER_command_s *command) {
  // Refuses while another command is active.
  if (s.command_active)
    return false;
  // A pre callback that returns false stops the command before any callback or state is set up, so
  // end_command has nothing to undo.
  for (const callback_s &cb : command->pre)
    if (cb.fn != nullptr && !cb.fn(s.current, command, cb.data))
      return false;
  add_event_callback(event_cb);
  smUIenterState(nullptr, KVSTATE_QUICK_ACCESS_OFF);
  s.command_active = true;
  return true;
}

// An event in the top-level context ends an application command; another
// command ends once its dialogs are gone and the top-level context is back.
bool event_cb(void *) {
  DIALOG_RUNNER_command_s *command = active_command();
  if (!s.command_active || command == nullptr)
    return false;
  const EVT_event_context_t context = EVT_loop_ask_current_context();
  // An application command ends only when an event arrives in the top-level context. The runner
  // then resumes and moves on.
  if (command->application) {
    if (context == EVT_EVENT_TOP_LEVEL) {
      end_command();
      resume();
    }
    return false;
  }
  // For another command, the first event outside the top level shows its dialog is up. event_cb is
  // then swapped for wait_for_top_cb, and the direction is reset to NEXT.
  if (context != EVT_EVENT_TOP_LEVEL) {
    EVT_remove_if_event_cb(event_cb);
    add_event_callback(wait_for_top_cb);
    s.current->direction = DIALOG_RUNNER_NEXT;
  }
  return false;
}

bool wait_for_top_cb(void *) {
  // Keeps waiting while any context other than the top level is current. Once back at top level,
  // it ends the command and resumes the runner.
  if (EVT_loop_ask_current_context() != EVT_EVENT_TOP_LEVEL)
    return false;
  end_command();
  resume();
  return false;
}

// The error box of a command that could not run; true when the series goes on.
bool series_goes_on(DIALOG_RUNNER_series_s *series, const DIALOG_RUNNER_command_s &command,
                    bool found) {
  // more is true when another command follows this one. With 3 commands and index 1, 2 < 3.
  const bool more = series->index + 1 < static_cast<int>(series->commands.size());
  std::vector<const char *> lines{found ? text::NOT_AVAILABLE : text::NOT_FOUND,
                                  command.button.c_str()};
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  // For the last command there is only an error box with no buttons passed, and the series cannot
  // go on.
  if (!more) {
    MT_create_message_dialog(text::ERROR_TITLE, lines.data(), static_cast<int>(lines.size()), true,
                             ERROR_MB, nullptr, &attr);
    return false;
  }
  lines.push_back(text::CONTINUE);
  // Yes and No buttons that return YES and NO.
  const MT_BUTTONS_t buttons{{1, 1, 0}, {"Yes", "No", nullptr}, {YES, NO, 0}};
  return MT_create_message_dialog(text::ERROR_TITLE, lines.data(), static_cast<int>(lines.size()),
                                  true, ERROR_MB, &buttons, &attr) == YES;
}

void run_command(DIALOG_RUNNER_series_s *series, DIALOG_RUNNER_command_s *command) {
  // Trimmed in place, so the stored command keeps the trimmed names from now on.
  command->button = stripped(command->button);
  if (command->has_menubar)
    command->menubar = stripped(command->menubar);
  MB_menubar_data_s *menubar =
      command->has_menubar ? MB_ask_menubar_by_name(command->menubar.c_str()) : nullptr;
  const int id = MB_ask_button_by_name(menubar, command->button.c_str());
  const int application = APP_ask_current_app_id();
  // A named menubar that does not hold the button for the current application is dropped, so the
  // search below takes over.
  if (menubar != nullptr && !MB__find_button_instance(menubar, id, application, true))
    menubar = nullptr;
  if (id != 0 && menubar == nullptr) {
    // No menubar named, or not the one that holds the button: the first that does.
    int cursor = 0;
    // Walks the menubars with cursor and takes the first one holding the button. Its name is
    // written back to the command, so DIALOG_RUNNER_ask_menubar_name reports it afterwards.
    for (MB_menubar_data_s *each = nullptr; MB_ask_next_menubar(2, &cursor, &each);)
      if (each != nullptr && MB__find_button_instance(each, id, application, true)) {
        menubar = each;
        command->menubar = MB_ask_menubar_name_by_mbar(each);
        command->has_menubar = true;
        break;
      }
  }
  bool ran = false;
  // The button is activated only after start_command succeeds. A refusing pre callback leaves ran
  // false, and the user sees the "not available" box.
  if (id != 0 && start_command(command))
    ran = MB_activate_button(menubar, id);
  // If the command is still active and still the current one here, it ends now and its post
  // callbacks run.
  if (s.command_active && active_command() == command)
    end_command();
  // A button that was not found (id 0) or did not run asks the user whether to continue. On No, or
  // when this was the last command, index becomes size-1, so a forward move ends the series.
  if ((id == 0 || !ran) && !series_goes_on(series, *command, id != 0))
    series->index = static_cast<int>(series->commands.size()) - 1; // moves to the end
}

void finish(DIALOG_RUNNER_series_s *series) {
  // Undoes runner's set-up: the runner state, the toolbar, the runner button and running.
  smUIexitState(nullptr, DIALOG_RUNNER_STATE);
  if (series->toolbar != nullptr)
    MT_hide_toolbar(series->toolbar);
  series->toolbar = nullptr;
  runner_button(false);
  series->running = false;
  // The end callback gets a live series: it runs before the series is freed.
  const DIALOG_RUNNER_series_cb_t end = series->end;
  void *end_data = series->end_data;
  // current is cleared before the end callback runs. A new series started from that callback
  // through DIALOG_RUNNER_run_series therefore stays current.
  s.current = nullptr;
  kvui::on_exit release([series] {
    if (series->free_when_done)
      DIALOG_RUNNER_free_series(series);
  });
  if (end != nullptr)
    end(series, end_data);
}

// The global function: without a series it waits for the user's commands.
void runner(int) {
  DIALOG_RUNNER_series_s *series = s.current;
  // With no series, the runner only enters the top-level event loop.
  if (series == nullptr) {
    int response = 0;
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, nullptr, &response, nullptr);
    return;
  }
  // Set up only on the first entry for a series. Later resumes keep the toolbar and state.
  if (!series->running) {
    runner_button(true);
    series->toolbar = MT_show_toolbar(DIALOG_RUNNER_TOOLBAR, true);
    smUIenterState(nullptr, DIALOG_RUNNER_STATE);
    series->running = true;
  }
  // The first move takes index from -1 to 0. After a resume, it passes the command that just
  // ended, or returns to it when a post callback lowered index.
  move(series);
  while (series->index < static_cast<int>(series->commands.size())) {
    run_command(series, series->commands[static_cast<std::size_t>(series->index)]);
    move(series);
  }
  finish(series);
}

// Called when the rewind that DIALOG_RUNNER_step started has finished. Cancellation and completion
// show no message, while other end states show the reset-failure box. In every case the command
// ends and the runner resumes with the direction that step recorded.
void rewind_done(void *, int end_state) {
  if (end_state != KVUI_REWIND_USER_CANCELLED && end_state != KVUI_REWIND_COMPLETE)
    KVUI_display_rewind_failure_msg(end_state, text::RESET_FAILURE);
  end_command();
  resume();
}

} // namespace

DIALOG_RUNNER_series_s *DIALOG_RUNNER_initialize_series() {
  // The caller owns the series until DIALOG_RUNNER_free_series, or until the series ends when it
  // was run with free_when_done.
  auto *series = new DIALOG_RUNNER_series_s;
  series->commands.reserve(INITIAL_CAPACITY);
  return series;
}

DIALOG_RUNNER_command_s *DIALOG_RUNNER_add_menu_command(DIALOG_RUNNER_series_s *series,
                                                        const char *menubar, const char *button) {
  // A null series or button gives null. A null menubar is allowed, and run_command then searches
  // for the menubar.
  if (series == nullptr || button == nullptr)
    return nullptr;
  // Grows the capacity by GROWTH only when the vector is full.
  if (series->commands.size() == series->commands.capacity())
    series->commands.reserve(series->commands.capacity() + GROWTH);
  auto *command = new DIALOG_RUNNER_command_s;
  command->has_menubar = menubar != nullptr;
  command->menubar = menubar != nullptr ? menubar : "";
  command->button = button;
  // rfind at position 0 tests for the prefix. "KV_APP_OPEN" marks an application command;
  // "MY_KV_APP" does not.
  command->application = command->button.rfind("KV_APP", 0) == 0;
  series->commands.push_back(command);
  return command;
}

void DIALOG_RUNNER_add_pre_menu_command_cb(DIALOG_RUNNER_command_s *command,
                                           DIALOG_RUNNER_command_cb_t callback, void *client_data,
                                           bool free_data) {
  // A null command or callback is ignored. If free_data is set, DIALOG_RUNNER_free_series releases
  // client_data with SM_free.
  if (command != nullptr && callback != nullptr)
    command->pre.push_back({callback, client_data, free_data});
}

void DIALOG_RUNNER_add_post_menu_command_cb(DIALOG_RUNNER_command_s *command,
                                            DIALOG_RUNNER_command_cb_t callback, void *client_data,
                                            bool free_data) {
  if (command != nullptr && callback != nullptr)
    command->post.push_back({callback, client_data, free_data});
}

void DIALOG_RUNNER_add_series_cb(DIALOG_RUNNER_series_s *series, DIALOG_RUNNER_series_cb_t callback,
                                 void *client_data) {
  if (series == nullptr)
    return;
  // Replaces any earlier end callback. Passing null removes it.
  series->end = callback;
  series->end_data = client_data;
}

void DIALOG_RUNNER_run_series(DIALOG_RUNNER_series_s *series, bool free_when_done) {
  if (series == nullptr)
    return;
  // Reset so that a series run before starts again from its first command.
  series->index = -1;
  series->direction = DIALOG_RUNNER_NEXT;
  series->free_when_done = free_when_done;
  s.current = series;
  kvUIenterGlobalFunction(runner, 0);
}

void DIALOG_RUNNER_free_series(DIALOG_RUNNER_series_s *series) {
  if (series == nullptr)
    return;
  // Only data of callbacks flagged free_data is released. The command objects are deleted in every
  // case.
  for (DIALOG_RUNNER_command_s *command : series->commands) {
    for (const auto *list : {&command->pre, &command->post})
      for (const callback_s &cb : *list)
        if (cb.free_data)
          SM_free(cb.data);
    delete command;
  }
  // current is cleared when it is this series, so runner does not reach the deleted series.
  if (s.current == series)
    s.current = nullptr;
  delete series;
}

const char *DIALOG_RUNNER_ask_menubar_name(const DIALOG_RUNNER_command_s *command) {
  return command != nullptr && command->has_menubar ? command->menubar.c_str() : nullptr;
}
// -1 for a null series, the same value as a series that has not started.
int DIALOG_RUNNER_ask_current_index(const DIALOG_RUNNER_series_s *series) {
  return series != nullptr ? series->index : -1;
}
bool DIALOG_RUNNER_is_running(const DIALOG_RUNNER_series_s *series) {
  return series != nullptr && series->running;
}

// Records the direction and asks for a rewind to the top level. The runner resumes in rewind_done
// when the rewind is in progress, or right away when none is needed. Rejected and aborted rewinds
// show a message and leave the command active.
void DIALOG_RUNNER_step(DIALOG_RUNNER_direction_t direction) {
  if (s.current == nullptr)
    return;
  s.current->direction = direction;
  const int status = KVUI_rewind(KVUI_REWIND_TO_TOP, rewind_done, nullptr, nullptr);
  switch (status) {
  // The event callbacks are removed while the rewind runs, and rewind_done then ends the command
  // itself.
  case KVUI_REWIND_IN_PROGRESS: remove_event_callbacks(); break;
  case KVUI_REWIND_UNNECESSARY:
    end_command();
    resume();
    break;
  case KVUI_REWIND_REJECTED:
  case KVUI_REWIND_ABORTED: KVUI_display_rewind_failure_msg(status, text::RESET_FAILURE); break;
  default: ERROR_internal(text::REWIND_ERROR);
  }
}
