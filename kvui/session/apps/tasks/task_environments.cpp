// Task environments: a registered application that runs inside the current
// one for a focused job. The current application is left without losing its
// role or libraries, the task's menus and words take over, the task runs
// its own event loop, and when it ends (by the leave escape or an error)
// everything is put back as it was.
#include <exception>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "datakeep/undo.h"
#include <kvui/app.h>
#include <kvui/evt.h>
#include <kvui/mb.h>
#include <kvui/mt_init.h>
#include <kvui/sel.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>
#include <kvui/ui_te.h>
#include "kvui/base/release.h"
#include "kvui/base/session_state.h"
#include "kvui/session/apps/app_switch_internal.h"

namespace kvui::app {
namespace {

constexpr int kNoTask = -1;

struct request_s {
  int task = kNoTask;
  int application = APP_NO_APPLICATION;
  int button = 0;
  void *client_data = nullptr;
  EVT_registered_update_ui_s *handle = nullptr;
};

struct state_s {
  bool in_task = false;
  int task_id = kNoTask;
  bool quick_access_off = false;
  bool raise_again = false;
  SEL_appl_wide_filter_fn_t saved_filter = nullptr;
  void *saved_filter_data = nullptr;
  request_s request;
};
state_s s;
const kvui::session_registration reg{"task environments", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

MB_menubar_data_s *menubar() { return MB_ask_main_menubar(); }

const APP_application_data_s *current_task(APP_application_data_s &record) {
  if (!s.in_task || !APP_ask_application_by_id(s.task_id, &record))
    return nullptr;
  return &record;
}

char *copy_or_null(const char *text) {
  return text != nullptr ? SM_string_copy(text) : nullptr;
}

// Leaving the task back to the application it ran in. Whatever the task's
// leave words raise, the application is entered again and the main window,
// loops and states are put back before the error goes on.
void leave_task(const APP_application_data_s &task, const APP_application_data_s *application,
                const std::string &full_title) {
  APP_set_current(task.id);
  EVT_enable_update_ui();
  if (application != nullptr)
    set_main_window_icon(*application);
  std::exception_ptr error;
  try {
    leave_for_switch(task, false, false, application != nullptr, 0);
  } catch (const ERROR_exception_s &) {
    error = std::current_exception();
  }
  if (application != nullptr)
    APP_set_current(application->id);
  s.in_task = false;
  if (application != nullptr)
    enter_application(*application, true);
  if constexpr (kvui::earlier_release)
    earlier_hooks.task_left();
  MT_exit_task_environment();
  EVT_enable_update_ui();
  kvUIrestoreDa2State();
  set_title(full_title.c_str());
  if (s.quick_access_off)
    smUIenterState(menubar(), KVSTATE_QUICK_ACCESS_OFF);
  update_selection_filter_ui();
  smUIupdate(menubar());
  if (error)
    std::rethrow_exception(error);
}

void run_task_word(const APP_application_data_s &task, void *client_data) {
  if (task.task_word == nullptr)
    ERROR_raise(APP_ERROR_NO_LOOP);
  reinterpret_cast<APP_task_fn_t>(task.task_word)(client_data);
}

// Every mark of one list moved to the other.
void set_all_marks_visible(bool visible) {
  const UNDO_mark_t *marks = nullptr;
  int count = 0;
  if (UNDO_KV_ask_mark_list(visible ? UNDO_KV_INVISIBLE_LIST : UNDO_KV_VISIBLE_LIST, &marks,
                            &count) != 0)
    return;
  const std::vector<UNDO_mark_t> moving(marks, marks + count);
  for (UNDO_mark_t mark : moving)
    UNDO_KV_set_mark_visibility(mark, visible ? UNDO_KV_VISIBLE : UNDO_KV_INVISIBLE);
}

// Waits in application 80 until the requested application is current, then
// enters the task from the top-level loop.
void enter_requested_task_cb(void *) {
  if (EVT_loop_ask_current_context() != EVT_EVENT_TOP_LEVEL)
    return;
  const int current = APP_ask_current_app_id();
  if (current != s.request.application) {
    if (current == APP_BASE_APPLICATION_ID)
      UI_APP__change_application(s.request.application,
                                 s.request.application == APP_MODELING_ID ? "Modeling" : "Drafting",
                                 true);
    return;
  }
  set_all_marks_visible(true);
  const request_s request = s.request;
  EVT_remove_update_ui(request.handle);
  s.request = request_s{};
  UI_APP_enter_task_environment(request.button, request.task, request.client_data);
}

// A switch into a task while it runs: what finishing it needs.
struct task_switch_s {
  const APP_application_data_s *task;
  const APP_application_data_s *application; // null when none was current
  std::string full_title;
  void *client_data;
  std::exception_ptr leave_error; // raised by the task's leave words
};

void run_switch_word(void *data) {
  const auto &running = *static_cast<task_switch_s *>(data);
  run_task_word(*running.task, running.client_data);
}

// Leaves the task, puts the selection filter back and tells the host.
void finish_switch(void *data) {
  auto &running = *static_cast<task_switch_s *>(data);
  try {
    leave_task(*running.task, running.application, running.full_title);
  } catch (const ERROR_exception_s &) {
    running.leave_error = std::current_exception();
  }
  SEL_set_appl_wide_filter(s.saved_filter, s.saved_filter_data);
  s.in_task = false;
  s.task_id = kNoTask;
  KVUI_REG_task_environment_changed();
}

} // namespace

void enter_task(const APP_application_data_s &task_record, const char *title, void *client_data) {
  APP_application_data_s task = task_record;
  APP_application_data_s application{};
  const bool has_application = APP_ask_current_application(&application);
  s.raise_again = false;
  s.saved_filter = SEL_ask_appl_wide_filter_fn(&s.saved_filter_data);
  s.in_task = true;
  s.task_id = task.id;

  s.quick_access_off = smUIinState(menubar(), KVSTATE_QUICK_ACCESS_OFF);
  if constexpr (kvui::earlier_release)
    earlier_hooks.task_entering();
  MT_enter_task_environment();
  kvUIsaveDa2State();
  if (has_application) {
    task.options = application.options;
    leave_for_switch(application, true, is_replacing_menubar(task.id), true, 0);
  }
  if (s.quick_access_off)
    smUIexitState(menubar(), KVSTATE_QUICK_ACCESS_OFF);
  const std::string full_title = kvui::app::title();

  entered_application_steps(task);
  if (task.initialise != nullptr)
    task.initialise();
  APP_set_current(task.id);
  set_main_window_icon(task);
  enter_application(task, false);
  kvUIsetModuleTopStates();
  set_title(title);
  if (has_application)
    APP_set_current(application.id);
  EVT_enable_update_ui();
  update_selection_filter_ui();

  task_switch_s running{&task, has_application ? &application : nullptr, full_title, client_data, {}};
  if constexpr (kvui::earlier_release) {
    earlier_hooks.run_task_protected(run_switch_word, finish_switch, &running);
  } else {
    std::exception_ptr error;
    try {
      run_switch_word(&running);
    } catch (const ERROR_exception_s &raised) {
      if (raised.code() != APP_LEAVE_TASK_ESCAPE) {
        s.raise_again = true;
        error = std::current_exception();
      }
    }
    finish_switch(&running);
    if (error)
      std::rethrow_exception(error);
  }
  if (running.leave_error)
    std::rethrow_exception(running.leave_error);
}

} // namespace kvui::app

using namespace kvui::app;

void UI_APP_enter_task_environment(int button_id, int task_id, void *client_data) {
  const std::string title = menubar_button_label(button_id);
  APP_application_data_s task{};
  if (!APP_ask_application_by_id(task_id, &task)) {
    show_box(ERROR_MB, "Error", NOT_REGISTERED_TEXT);
    return;
  }
  enter_task(task, title.c_str(), client_data);
}

void UI_APP_enter_app_and_task_environment(int button_id, int task_id, int application_id,
                                           void *client_data) {
  if (s.request.handle != nullptr)
    return;
  s.request = request_s{task_id, application_id, button_id, client_data, nullptr};
  EVT_update_ui_attribute_t attr;
  EVT_init_update_ui_attributes(enter_requested_task_cb, nullptr, false, &attr);
  s.request.handle = EVT_add_update_ui_cb(&attr);
}

bool UI_APP_is_task_environment() { return s.in_task; }

char *UI_APP_ask_task_environment_name() {
  APP_application_data_s record{};
  const APP_application_data_s *task = current_task(record);
  return task != nullptr ? copy_or_null(task->name) : nullptr;
}

char *UI_APP_ask_task_environment_cue() {
  APP_application_data_s record{};
  const APP_application_data_s *task = current_task(record);
  return task != nullptr ? copy_or_null(task->cue) : nullptr;
}

int UI_APP_ask_task_environment_id() { return s.in_task ? s.task_id : 0; }
