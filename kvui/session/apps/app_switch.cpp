// Moving the session from one application to another: leave the current
// one (its words, menus and role), load and enter the new one (libraries,
// menus, states, undo, selection defaults, help), then restart the command
// loop with an escape so that nothing of the old application stays on the
// stack.
#include <algorithm>
#include <exception>
#include <string>

#include "basesvc/session/callback.h"
#include "basesvc/session/kv_reason.h"
#include "basesvc/errors/error.h"
#include "commonkit/rtenv.h"
#include <kvui/app.h>
#include <kvui/dlg.h>
#include <kvui/evt.h>
#include <kvui/macro_stats.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_init.h>
#include <kvui/sel.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_editf.h>
#include <kvui/ui_states.h>
#include "kvui/base/release.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/session/apps/app_switch_internal.h"

namespace kvui::app {
namespace {

// The status the leave-with-status word gets from an application change.
constexpr int kChangeStatus = 0;
// The system reason whose list is called when an application has been
// entered (the display's listeners are on it).
constexpr int kEnteredReason = 5;
// Both zero values are passed to every dispatch of the dialog panic callbacks in this file,
// whether an application is being left or re-entered.
constexpr int kPanicValue = 0;
constexpr int kPanicFlag = 0;
constexpr const char *kLoadErrorTitle = "Application Load Error";
constexpr const char *kWorkPartTitle = "Work Part Changed";
constexpr const char *kWorkPartText = "Work part has been set to the displayed part";

// One row of the help table: an application id and the topic that is remembered and registered
// when that built-in application is entered.
struct help_topic_s {
  int id;
  const char *topic;
};
// Applications that keep whatever topic was set before.
constexpr int kKeepTopic[] = {14, 51, 68, 81, 89};
// set_help_for searches this table linearly, and several ids share a topic. An id that is also in
// kKeepTopic is never looked up here, because set_help_for returns before the search.
constexpr help_topic_s kHelpTopics[] = {
    {1, "DRF_INTRODUCTION"},     {16, "UI_CAM_INTRODUCTION"},   {40, "DSN_mdl_introduction"},
    {48, "gwy_introduction"},    {80, "gwy_introduction"},      {66, "UI_SMD_introduction"},
    {67, "formwright_intro"},    {69, "route_introduction"},    {71, "route_introduction"},
    {72, "route_introduction"},  {73, "route_introduction"},    {74, "route_introduction"},
    {75, "route_introduction"},  {82, "route_introduction"},    {83, "route_introduction"},
    {84, "route_introduction"},  {77, "wiring_introduction"},   {78, "UI_CAM_ISV_MTB_APP"},
    {79, "sketcher_introduction"}, {85, "SBSM_introduction"},   {86, "ASY_sequence_env"},
    {88, "DSN_studio_introduction"}, {90, "SHIP_introduction"}, {91, "AEROSM_introduction"}};

// Applications that leave the new-window state on entry.
constexpr int kSingleWindowApps[] = {APP_MODELING_ID, APP_BASE_APPLICATION_ID, APP_SIMULATION_ID,
                                     APP_SIMULATION_ALT_ID};

// The array size comes from its type, so callers pass kKeepTopic or kSingleWindowApps directly
// with no count.
template <std::size_t N> bool listed(const int (&ids)[N], int id) {
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// Both helpers act on the main menubar as it is at the time of the call and return what the state
// manager reports.
bool enter_state(int state) { return smUIenterState(MB_ask_main_menubar(), state); }
bool exit_state(int state) { return smUIexitState(MB_ask_main_menubar(), state); }

// When the code has no decoded text, the box shows the number instead; for example, code 12 with
// no text gives "Error number: 12".
void show_load_error(int code) {
  const char *text = ERROR_decode(code);
  const std::string line = text != nullptr ? text : kvui::format("Error number: %d", code);
  show_box(ERROR_MB, kLoadErrorTitle, line.c_str());
}

// Loads every library of the application not loaded yet; a failure shows
// its box and the rest still load.
void load_libraries(int id, const char *name) {
  // Libraries already loaded are skipped, so a second call retries only those that failed. status
  // keeps the last load result, and loaded becomes true only when that result is 0.
  APP_library_s *libraries = nullptr;
  const int count = APP_ask_libraries(id, &libraries);
  for (int i = 0; i < count; ++i) {
    if (libraries[i].loaded)
      continue;
    libraries[i].status = load_application_library(name, libraries[i].name);
    libraries[i].loaded = libraries[i].status == 0;
    if (libraries[i].status != 0)
      show_load_error(libraries[i].status);
  }
}

// The first library of an application that is not built in must load
// before anything of the change happens.
bool load_first_library(const APP_application_data_s &application) {
  // An application with no libraries (a count of 0), or whose first library is already loaded, may
  // change at once. Only libraries[0] is loaded here; the rest wait for load_libraries.
  APP_library_s *libraries = nullptr;
  if (APP_ask_libraries(application.id, &libraries) == 0 || libraries[0].loaded)
    return true;
  libraries[0].status = load_application_library(application.name, libraries[0].name);
  libraries[0].loaded = libraries[0].status == 0;
  if (libraries[0].loaded)
    return true;
  show_load_error(libraries[0].status);
  return false;
}

// Each loaded library's unload hook runs when it has one, and the library is marked unloaded
// either way, so the next entry loads it again.
void unload_libraries(int id) {
  APP_library_s *libraries = nullptr;
  const int count = APP_ask_libraries(id, &libraries);
  for (int i = 0; i < count; ++i) {
    if (!libraries[i].loaded)
      continue;
    if (libraries[i].unload != nullptr)
      libraries[i].unload();
    libraries[i].loaded = false;
  }
}

// Before going from the base application without a part to the one with:
// the part's last application is entered again when it is a registered
// built-in one.
void determine_application_to_reenter();

// When one of these three is current, the change steps run even if the next id equals the current
// one.
bool is_forced_change(int current) {
  return current == APP_BASE_APPLICATION_ID || current == APP_DRAFTING_ID ||
         current == APP_BASE_APPLICATION_WITHOUT_PART_ID;
}

} // namespace

// True only for these three ids. When leaving the current application, change_application passes
// the result as unmanage, so the main menubar's top level is unmanaged when the next application
// is one of these.
bool is_replacing_menubar(int id) { return id == 67 || id == 79 || id == 86; }

// An id in kKeepTopic returns before the search and leaves the earlier topic in place. An id in
// neither list only records a checking note and changes no topic.
void set_help_for(int id) {
  if (listed(kKeepTopic, id))
    return;
  const auto *found = std::find_if(std::begin(kHelpTopics), std::end(kHelpTopics),
                                   [id](const help_topic_s &entry) { return entry.id == id; });
  if (found == std::end(kHelpTopics)) {
    kvui::note_checking("This application needs to register a help context");
    return;
  }
  remember_help_topic(found->topic);
  KVUI_REG_set_application_help(found->topic);
}

void set_main_window_icon(const APP_application_data_s &application) {
  set_icon(menubar_button_id(application.name));
}

// keep skips the leave hook and the unloading of libraries, and it is passed on so the menu
// configuration stays. change_application sets keep when the next application is a task
// environment.
void leave_application(const APP_application_data_s &application, bool keep, bool unmanage,
                       bool call_leave, int status) {
  MT_set_working_indicator(true);
  kvUIupdateMessage(UI_STATUS_AREA, "");
  kvUIupdateMessage(UI_PROMPT_AREA, "");
  role_suspend_exit();
  DLG_dispatch_panic_cbs(kPanicValue, kPanicFlag);
  if (!application.built_in)
    exit_state(KVSTATE_IN_GATEWAY);
  // An error exception from the leave hooks is held, so that leave_done, the menu unload and
  // role_resume_exit still run; it is rethrown at the end. Other exception types are not caught
  // and skip all of that.
  std::exception_ptr held;
  try {
    if (!keep && call_leave && application.leave != nullptr)
      application.leave();
    if (application.leave_with_status != nullptr)
      application.leave_with_status(status);
  } catch (const ERROR_exception_s &) {
    held = std::current_exception();
  }
  if (application.leave_done != nullptr)
    application.leave_done();
  // A task environment hid the application toolbars on entry, so leaving it makes them available
  // again and pops its role task.
  if (application.task_environment) {
    set_application_toolbars_available(true);
    role_pop_task(application.name);
  }
  // Updates stay disabled until change_application enables them again, after the new current id is
  // set.
  EVT_disable_update_ui();
  APP_unload_all_menu_files(application.id, keep, unmanage);
  if constexpr (kvui::earlier_release)
    MB_regenerate_main_menus();
  if (!keep)
    unload_libraries(application.id);
  role_resume_exit();
  if (held)
    std::rethrow_exception(held);
}

// The earlier release's hook takes no unmanage argument.
void leave_for_switch(const APP_application_data_s &application, bool keep, bool unmanage, bool call_leave,
                      int status) {
  // The earlier release's own form leaves the main menubar's top level
  // managed.
  if constexpr (kvui::earlier_release)
    earlier_hooks.leave_application(keep, &application, call_leave, status);
  else
    leave_application(application, keep, unmanage, call_leave, status);
}

// Menu files load before the entry hook runs. Role init stays suspended from the role push until
// just before the input devices are told of the new id.
void enter_application(const APP_application_data_s &application, bool keep) {
  role_push(application.name, application.task_environment != 0);
  role_suspend_init();
  APP_load_all_menu_files(application.id, keep);
  // Single-window applications only leave the new-window-available state. All others enter it and
  // leave the new-windows-exist state.
  if (listed(kSingleWindowApps, application.id)) {
    exit_state(KVSTATE_NEW_WINDOW_AVAILABLE);
  } else {
    enter_state(KVSTATE_NEW_WINDOW_AVAILABLE);
    exit_state(KVSTATE_NEW_WINDOWS_EXIST);
  }
  if (application.task_environment)
    set_application_toolbars_available(false);
  if (application.entry != nullptr)
    application.entry();
  if (application.options & APP_OPTION_KEEP_DRAFTING)
    enter_state(KVSTATE_IN_DRAWING_APP);
  set_undo_state((application.options & APP_OPTION_UNDO_STATE) != 0,
                 application.task_environment != 0);
  // Every entry resets the default selection scope, the application-wide filter and the scope
  // stack.
  SEL_set_default_scope(SEL_INITIAL_DEFAULT_SCOPE);
  SEL_reset_appl_wide_filter();
  SEL_wipe_scope_stack();
  if (application.built_in)
    set_help_for(application.id);
  role_resume_init();
  tell_input_devices(application.id);
}

// Called for a task environment, and for an application that is not built in when it differs from
// the current one.
void entered_application_steps(const APP_application_data_s &application) {
  allow_assembly_dictionary();
  MT_reset_dialogs();
  if (!UI_APP_is_task_environment())
    smUIreset(MB_ask_main_menubar());
  // The reason number for kEnteredReason is looked up on each call, and its list is called with no
  // data.
  CALLBACK_call_list(KV_REASON_ask_reason_number(kEnteredReason), nullptr);
  if (root_part_exists() && application.id != APP_MODELING_ID && application.id != APP_STUDIO_ID)
    exit_drafting_display();
  if (application.id == APP_BASE_APPLICATION_ID)
    enter_state(KVSTATE_IN_GATEWAY);
  update_menubar();
  kvUIsetModuleTop();
}

// Steps of the change; see UI_APP__change_application.
void change_application(APP_application_data_s next, const char *title, bool escape) {
  // With no current application, current stays zero-filled and current_id is APP_NO_APPLICATION.
  APP_application_data_s current{};
  const bool has_current = APP_ask_current_application(&current);
  const int current_id = has_current ? current.id : APP_NO_APPLICATION;
  const bool same = next.id == current_id;
  const bool forced = has_current && is_forced_change(current_id);
  if (has_current)
    clear_persistent_selection_lists();
  if (current_id == APP_BASE_APPLICATION_WITHOUT_PART_ID && next.id == APP_BASE_APPLICATION_ID)
    determine_application_to_reenter();
  if (current_id == APP_MODELING_ID || current_id == APP_STUDIO_ID)
    UI_EDITF_check_update_pending();

  // The leave and set-current steps run when the id changes or the current application is forced.
  // For example, re-entering APP_BASE_APPLICATION_ID runs them, while re-entering APP_MODELING_ID
  // takes the panic-callback branch instead.
  const bool runs = !same || forced;
  if (runs) {
    // If the first library of an application that is not built in fails to load, the change
    // returns before anything is left. On success, next is read again from the registry.
    if (!next.built_in) {
      if (!load_first_library(next))
        return;
      APP_ask_application_by_id(next.id, &next);
    }
    // The current application keeps its configuration and libraries when the next one is a task
    // environment.
    if (has_current)
      leave_for_switch(current, next.task_environment != 0, is_replacing_menubar(next.id), true,
                        kChangeStatus);
    APP_set_current(next.id);
    APP_set_current_app_name(next.name);
    EVT_enable_update_ui();
    flush_menubar_hides_and_shows();
    APP_set_base_application();
    // Unless the next application is a task environment or keeps the work part, a work part other
    // than the root part is reset to the root part, and the user is told.
    if (!next.task_environment && !(next.options & APP_OPTION_KEEP_WORK_PART) &&
        root_part_exists() && !work_part_is_root_part()) {
      make_root_part_work_part();
      show_box(INFORMATION_MB, kWorkPartTitle, kWorkPartText);
    }
  } else if (has_current) {
    // The same application with no forced change only dispatches the panic callbacks and suspends
    // and resumes role exit.
    DLG_dispatch_panic_cbs(kPanicValue, kPanicFlag);
    role_suspend_exit();
    role_resume_exit();
  }
  // The earlier release counts how long each application is used.
  if constexpr (kvui::earlier_release)
    MACRO_stats_set_application(next.name, !runs, false);

  APP_set_app_mods(next.id, current_id);
  if (!next.task_environment && runs && !(next.options & APP_OPTION_KEEP_DRAFTING) &&
      root_part_exists() && work_part_exists())
    exit_drafting_environment();
  ABORT_set_abort_routine(ABORT_standard_kv_abort);

  // Libraries load and initialise runs on a forced change, or when the id differs. Re-entering the
  // same application that is not forced skips both.
  bool go_on = forced;
  if (next.task_environment) {
    entered_application_steps(next);
    go_on = go_on || !same;
  } else if (!same) {
    if (!next.built_in)
      entered_application_steps(next);
    go_on = true;
  }
  if (go_on) {
    load_libraries(next.id, next.name);
    if (next.initialise != nullptr)
      next.initialise();
  }

  set_main_window_icon(next);
  // This runs on every path that gets here, including re-entry of the same application, always
  // with keep false.
  enter_application(next, false);
  kvUIclearGlobalFunction();
  kvUIsetModuleTop();
  set_title(title);
  record_legacy_application(next.id);

  // A record without a loop raises APP_ERROR_NO_LOOP only after entry has completed.
  if (next.loop == nullptr)
    ERROR_raise(APP_ERROR_NO_LOOP);
  // The escape value is APP_CHANGE_ESCAPE plus the id; for example, id 16 gives APP_CHANGE_ESCAPE
  // + 16.
  if (escape) {
    run_startup_debug_hook();
    ERROR_escape(APP_CHANGE_ESCAPE + next.id);
  }
  // Without escape, the change ends here by updating the selection filter UI.
  update_selection_filter_ui();
}

namespace {

// With the switch off, nothing is set. Otherwise the part's last application is chosen if it is
// registered and built in, and kNoApplicationToReenter in every other case, including no last
// application.
void determine_application_to_reenter() {
  if (!reentry_switch_on())
    return;
  const int last = root_part_last_application();
  APP_application_data_s record{};
  set_application_to_reenter(last != APP_NO_APPLICATION && APP_ask_application_by_id(last, &record) &&
                                     record.built_in
                                 ? last
                                 : kNoApplicationToReenter);
}

} // namespace

} // namespace kvui::app

using namespace kvui::app;

// An unregistered id shows a box and returns. An ordinary application goes through
// change_application. A task environment raises APP_ERROR_TASK_IN_TASK when one is already
// running; otherwise enter_task handles it.
void UI_APP__change_application(int id, const char *title, bool escape) {
  APP_application_data_s next{};
  if (!APP_ask_application_by_id(id, &next)) {
    show_box(ERROR_MB, "Error", NOT_REGISTERED_TEXT);
    return;
  }
  if (!next.task_environment) {
    change_application(next, title, escape);
    return;
  }
  if (UI_APP_is_task_environment())
    ERROR_raise(APP_ERROR_TASK_IN_TASK);
  enter_task(next, title, nullptr);
}
