// What the application switch asks of the menubar, the role, the main
// window, selection, the display and the drafting layer. The menubar's
// buttons, toggles, states and application libraries, the main window's
// title, icon and graphics window, the persistent selection list and the
// role's initialisation bracket, the display's abort clean-up, the 3-D
// input devices and the 3-D export setting are the services themselves,
// reached where their owners keep them; the role's stack of applications
// and tasks is the command model's. The drafting and assembly calls and the
// display's attention state change nothing the session can see.
#include <string>

#include "basesvc/errors/error.h"
#include "commonkit/app.h"
#include <kvui/amx.h>
#include <kvui/bui.h>
#include <kvui/dss.h>
#include <kvui/input3d.h>
#include <kvui/layui.h>
#include <kvui/mb.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_toolbar.h>
#include <kvui/sel_pscm.h>
#include <kvui/sm_ui.h>
#include "modeldoc/display/view_table.h"
#include "modeldoc/model/model.h"
#include "kvui/base/release.h"
#include "kvui/base/session_state.h"
#include "kvui/session/apps/app_switch_internal.h"

namespace kvui::app {
namespace {

struct state_s {
  std::string title;
  int legacy_application = APP_NO_APPLICATION;
  bool legacy_part_present = false;
  bool toolbars_available = true;
  bool error_reports_on = false;
};
state_s s;
const kvui::session_registration reg{"application switch services", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

} // namespace

bool root_part_exists() { return PART_ask_root_part() != 0; }
bool work_part_exists() { return PART_ask_work_part() != 0; }
bool work_part_is_root_part() { return PART_ask_work_part() == PART_ask_root_part(); }
// The model's work part is always its root part.
void make_root_part_work_part() {}
int loaded_part_count() { return PART_ask_num_parts(); }
bool work_part_is_drawing_or_simulation() { return PART_is_fem_part(PART_ask_work_part()); }
// Parts carry no last application.
int root_part_last_application() { return APP_NO_APPLICATION; }
bool product_allows_reentry() { return true; }

bool activate_menubar_button(int id) { return MB_activate_button(MB_ask_main_menubar(), id); }

std::string menubar_button_label(int id) {
  const char *label = MB_ask_label(MB_ask_main_menubar(), id);
  return label != nullptr ? label : "";
}

// An application's name is also the name of its menubar button.
int menubar_button_id(const char *name) {
  return MB_ask_button_id_by_name(name, MB_ask_main_menubar(), 0);
}

void set_menubar_toggle(int id, bool on) { MB_set_toggle_state(MB_ask_main_menubar(), id, on); }
void flush_menubar_hides_and_shows() { MB_flush_hides_and_shows(); }
void update_menubar() { smUIupdate(MB_ask_main_menubar()); }
int load_application_library(const char *application, const char *library) {
  return MB_load_application_library(application, library);
}
void set_application_toolbars_available(bool available) { s.toolbars_available = available; }

// The earlier release keeps the applications' toolbars in its own lists;
// the role's stack of names stays the command model's in both.
void role_push(const char *name, bool task) {
  if (task)
    AMX_push_task(name);
  else
    AMX_push_application(name);
  if constexpr (kvui::earlier_release)
    earlier_hooks.role_pushed(name, task);
}

void role_pop_task(const char *name) {
  AMX_pop_task(name);
  if constexpr (kvui::earlier_release)
    earlier_hooks.task_popped(name);
}

void role_suspend_exit() {
  if constexpr (kvui::earlier_release)
    earlier_hooks.application_suspending();
  AMX_suspend_application_ui_exit();
}
void role_resume_exit() { AMX_resume_application_ui_exit(); }
void role_suspend_init() {
  if constexpr (kvui::earlier_release)
    MT_suspend_init_appstate();
  else
    AMX_suspend_application_ui_init();
}
void role_resume_init() {
  if constexpr (kvui::earlier_release)
    MT_resume_init_appstate();
  else
    AMX_resume_application_ui_init();
}

void set_title(const char *title) {
  s.title = title != nullptr ? title : "";
  MT_set_kv_title(s.title.c_str());
}
const std::string &title() { return s.title; }
// The bitmap of the application's menubar button; none without a button.
void set_icon(int button_id) {
  LAYUI_set_mgw_icon(button_id != 0 ? MB_ask_button_bitmap(MB_ask_main_menubar(), button_id) : nullptr);
}

void display_graphics_window(bool shown) {
  if (shown)
    LAYUI_display_graphics_window();
  else
    LAYUI_hide_graphics_window();
}

void tell_layout_part_state() {
  ERROR_lprintf("Layout told of the part state\n");
  LAYUI_update_part_state();
}

void clear_persistent_selection_lists() { SEL_PSCM_clear_psls(true, true, true, true); }
void highlight_selection_list(SEL_list_s *, bool) {}
void update_selection_filter_ui() {}
void exit_drafting_environment() {}
void exit_drafting_display() {}
void allow_assembly_dictionary() {}
void tell_input_devices(int) { INPUT3D_set_application(); }
void run_startup_debug_hook() {}
void switch_error_reports_on() { s.error_reports_on = true; }
void clean_up_display_after_abort() { DSS_abort_cleanup(); }
void regenerate_display() { DSS_REGEN_regenerate_display(DSS_REGEN_ALL_VIEWS, 0); }
void record_legacy_application(int id) { s.legacy_application = id; }
void record_legacy_part_present(bool present) { s.legacy_part_present = present; }
std::string view_label(const char *name) { return name != nullptr ? name : ""; }
void sensitise_work_layer_controls(bool) {}
bool export_3d_available() { return BUI_ask_export_inventor_3d(); }

// What tests see of the role and the main window.
const char *role_top() {
  const char *top = AMX_ask_top_application();
  return top != nullptr ? top : "";
}
int role_depth() {
  int depth = 0;
  for (const char *name = AMX_find_first_application(); name != nullptr;
       name = AMX_find_next_application(name))
    ++depth;
  return depth;
}
bool toolbars_available() { return s.toolbars_available; }

} // namespace kvui::app
