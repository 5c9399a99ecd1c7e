// The earlier release's side of task environments: the application's undo
// marks are hidden while a task runs, the application buttons of the main
// menu and the current application's own buttons are put away and brought
// back as they were, and the task runs under a guard that always finishes
// the switch.
#include <exception>
#include <vector>

#include "basesvc/errors/error.h"
#include "datakeep/undo.h"
#include "earlier/session/ui_app_internal.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/menus_internal.h"
#include "kvui/session/apps/app_switch_internal.h"
#include <kvui/app.h>
#include <kvui/mb.h>
#include <kvui/mt_toolbar.h>

namespace {

constexpr const char *UNKNOWN_ERROR_CODE = "Unknown error code: %d\n";
constexpr const char *DELETE_MARKS_FAILED = "UNDO_KV_delete_all_marks error: %d\n";
// An error that the task switch raises again without a word of its own.
constexpr int RAISED_AGAIN_AT_ONCE = 895001;

struct saved_button_s {
  int id;
  bool available;
  bool hidden;
};

struct state_s {
  std::vector<saved_button_s> button_range;
  std::vector<saved_button_s> app_buttons;
  std::vector<UNDO_mark_t> hidden_marks;
  bool marks_hidden = false; // from entering a task until leaving it
};
state_s s;
const kvui::session_registration registration{"earlier task environments", [] { s = state_s{}; }};

MB_menubar_data_s *main_menubar() { return MB_ask_main_menubar(); }

// Records each button's state and puts away every one that a user could
// see or use.
std::vector<saved_button_s> save_and_hide(const std::vector<int> &ids) {
  MB_menubar_data_s *menubar = main_menubar();
  std::vector<saved_button_s> saved;
  saved.reserve(ids.size());
  for (int id : ids) {
    const saved_button_s button{id, MB_is_button_available(menubar, id), MB_is_button_hidden(menubar, id)};
    saved.push_back(button);
    if (button.available || !button.hidden)
      MB_hide_and_set_unavailable(menubar, id);
  }
  return saved;
}

void restore(const std::vector<saved_button_s> &saved) {
  MB_menubar_data_s *menubar = main_menubar();
  for (const saved_button_s &button : saved) {
    if (button.available && !button.hidden) {
      MB_show_and_set_available(menubar, button.id);
    } else if (button.available) {
      MB_hide_button(menubar, button.id);
      MB_set_availability(menubar, button.id, true);
    } else if (button.hidden) {
      MB_hide_and_set_unavailable(menubar, button.id);
    } else {
      MB_show_and_set_available(menubar, button.id);
      MB_set_availability(menubar, button.id, false);
    }
  }
  // The buttons show as they were before the restore returns.
  MB_flush_hides_and_shows();
}

// The ids of the main-menu buttons registered for the current application.
std::vector<int> APP__ask_current_app_buttons() {
  const int application = APP_ask_current_app_id();
  std::vector<int> ids;
  if (application == APP_NO_APPLICATION)
    return ids;
  const int count = MB__ask_num_std_buttons();
  for (int position = 0; position < count; ++position) {
    int owner = 0, id = 0;
    if (MB__ask_std_button_by_index(position, &owner, nullptr, &id, nullptr, nullptr, nullptr) &&
        owner == application)
      ids.push_back(id);
  }
  return ids;
}

} // namespace

void UI_APP__save_button_range() {
  int first = 0, last = 0;
  UI_APP_ask_button_range(&first, &last);
  std::vector<int> ids;
  for (int id = first; id <= last; ++id)
    ids.push_back(id);
  s.button_range = save_and_hide(ids);
}

void UI_APP__restore_button_range() {
  restore(s.button_range);
  s.button_range.clear();
}

void UI_APP__save_app_buttons() { s.app_buttons = save_and_hide(APP__ask_current_app_buttons()); }

void UI_APP__restore_app_buttons() {
  restore(s.app_buttons);
  s.app_buttons.clear();
}

void UI_APP__hide_undo_marks() {
  s.marks_hidden = true;
  const UNDO_mark_t *marks = nullptr;
  int count = 0;
  if (UNDO_KV_ask_mark_list(UNDO_KV_VISIBLE_LIST, &marks, &count) != 0 || count <= 0)
    return;
  // The list changes as marks are hidden: work on a copy.
  const std::vector<UNDO_mark_t> visible(marks, marks + count);
  for (UNDO_mark_t mark : visible) {
    UNDO_KV_set_mark_visibility(mark, UNDO_KV_INVISIBLE);
    s.hidden_marks.push_back(mark);
  }
}

void UI_APP__show_undo_marks() {
  for (UNDO_mark_t mark : s.hidden_marks)
    if (UNDO_KV_mark_exists(mark))
      UNDO_KV_set_mark_visibility(mark, UNDO_KV_VISIBLE);
  s.hidden_marks.clear();
  s.hidden_marks.shrink_to_fit();
  s.marks_hidden = false;
}

bool UI_APP__undo_marks_hidden() { return s.marks_hidden; }

void UI_APP__run_task_protected(void (*task)(void *data), void (*finish)(void *data), void *data) {
  std::exception_ptr raised;
  int code = 0;
  bool expected = false;
  try {
    task(data);
  } catch (const ERROR_exception_s &error) {
    raised = std::current_exception();
    code = error.code();
    expected = code == APP_LEAVE_TASK_ESCAPE;
  } catch (...) {
    raised = std::current_exception();
  }
  // The switch is finished whatever happened, so that the session never
  // stays half inside the task.
  finish(data);
  if (!raised || expected)
    return;
  if (code != RAISED_AGAIN_AT_ONCE) {
    if (const char *text = code != 0 ? ERROR_decode(code) : nullptr)
      ERROR_lprintf("%s\n", text);
    else
      ERROR_lprintf(UNKNOWN_ERROR_CODE, code);
  }
  std::rethrow_exception(raised);
}

void UI_APP__leave_application(bool keep, const APP_application_data_s *application, bool leave, int value) {
  if (!ERROR_check(application != nullptr, "application != NULL"))
    return;
  kvui::app::leave_application(*application, keep, false, leave, value);
}

namespace kvui::app {

// The earlier release has no task journal session: the application's
// marks are hidden while the task runs.
void set_undo_state(bool undo_bit, bool task_environment) {
  if (task_environment) {
    UI_APP__hide_undo_marks();
  } else if (UI_APP__undo_marks_hidden()) {
    UI_APP__show_undo_marks();
  } else if (const int code = UNDO_KV_delete_all_marks(); code != 0) {
    ERROR_lprintf(DELETE_MARKS_FAILED, code);
    ERROR_raise(code);
  }
  UNDO_KV_set_application_undo_state(undo_bit);
}

} // namespace kvui::app

namespace {

void role_pushed(const char *name, bool task) {
  if (task)
    MT_set_subapp_name(name);
  else
    MT_set_appname(name);
}

void task_entering() {
  UI_APP__save_app_buttons();
  UI_APP__save_button_range();
}

void task_left() {
  UI_APP__restore_button_range();
  UI_APP__restore_app_buttons();
}

const bool registered = [] {
  kvui::app::earlier_hooks = {
      .role_pushed = role_pushed,
      .task_popped = MT_unset_subapp_name,
      .application_suspending = [] { MT_write_appstate(MT_get_appname()); },
      .task_entering = task_entering,
      .task_left = task_left,
      .run_task_protected = UI_APP__run_task_protected,
      .leave_application = UI_APP__leave_application,
  };
  return true;
}();

} // namespace
