// What the application switch, the task environments and the error
// display share, and what they ask of the menubar, the role, the main
// window, selection and the drafting layer.
#pragma once
#include <string>

#include <kvui/app.h>
#include <kvui/kvui_reg.h>
#include <kvui/mt_boxes.h>
#include <kvui/ui_te.h>

struct SEL_list_s;

namespace kvui::app {

// ---- Shared by the switch and the task environments --------------------------
bool is_replacing_menubar(int id); // 67, 79 and 86
// Leaving an application: keep = the next one is a task environment (its
// leave word is not called and its libraries stay); unmanage = the next one
// replaces the main menubar. An error of the leave words is raised again at
// the end.
void leave_application(const APP_application_data_s &application, bool keep, bool unmanage,
                       bool call_leave, int status);
// What the switch and the task environments call to leave an application:
// the earlier release leaves through UI_APP__leave_application, which has
// no unmanage flag and regenerates the main menus.
void leave_for_switch(const APP_application_data_s &application, bool keep, bool unmanage, bool call_leave,
                      int status);
void enter_application(const APP_application_data_s &application, bool keep);
void entered_application_steps(const APP_application_data_s &application);
void set_main_window_icon(const APP_application_data_s &application);
void set_help_for(int id);
// Root and work part of the session's model.
bool root_part_exists();
bool work_part_exists();

// ---- Help and the part's state (kept by the event loops and part state) ----------
void remember_help_topic(const char *topic);
inline constexpr int kNoApplicationToReenter = -1;
bool reentry_switch_on();
void set_application_to_reenter(int id);
bool work_part_is_root_part();

// ---- Task environments (task family) ----------------------------------------------
void enter_task(const APP_application_data_s &task, const char *title, void *client_data);
// The undo state on entering an application (its undo bit, whether it is
// a task environment).
void set_undo_state(bool undo_bit, bool task_environment);

// ---- Boxes -----------------------------------------------------------------------------
// A box with OK only; answers the response.
int show_box(KVUI_MESSAGE_BOX_TYPE kind, const char *title, const char *const *lines, int count);
int show_box(KVUI_MESSAGE_BOX_TYPE kind, const char *title, const char *line);
inline constexpr const char *NOT_REGISTERED_TEXT =
    "This application has not been properly registered.";

// ---- The menubar -------------------------------------------------------------------
bool activate_menubar_button(int button_id);
// The label of a main-menubar button, "" for none.
std::string menubar_button_label(int button_id);
// The id of the main-menubar button named by the application, 0 for none.
int menubar_button_id(const char *name);
void set_menubar_toggle(int button_id, bool on);
void flush_menubar_hides_and_shows();
void update_menubar();
// Loads an application's library and calls its start-up entry: 0 or an
// error code.
int load_application_library(const char *application, const char *library);
void set_application_toolbars_available(bool available);

// ---- The role ------------------------------------------------------------------------
void role_push(const char *name, bool task);
void role_pop_task(const char *name);
void role_suspend_exit();
void role_resume_exit();
void role_suspend_init();
void role_resume_init();

// ---- The main window --------------------------------------------------------------
void set_title(const char *title);
const std::string &title();
void set_icon(int button_id);
void display_graphics_window(bool shown);
void tell_layout_part_state();

// What the role holds: its top entry's name and depth; whether the top
// application's toolbars are available.
const char *role_top();
int role_depth();
bool toolbars_available();

// ---- Selection, display and other libraries ---------------------------------------
void clear_persistent_selection_lists();
void highlight_selection_list(SEL_list_s *list, bool on);
void update_selection_filter_ui();
void exit_drafting_environment();
void exit_drafting_display();
void allow_assembly_dictionary();
void tell_input_devices(int id);
void run_startup_debug_hook();
// Error reports of the session metrics switched on.
void switch_error_reports_on();
// The display's attention state cleared and its abort clean-up run.
void clean_up_display_after_abort();
void regenerate_display();
// The legacy application common: the current id and whether a part is
// present.
void record_legacy_application(int id);
void record_legacy_part_present(bool present);
// The label of a named view ("Gateway"): the name itself.
std::string view_label(const char *name);
// The root part's last application, 0 for none.
int root_part_last_application();
// Work part of drawing or simulation type.
bool work_part_is_drawing_or_simulation();
bool product_allows_reentry();
void make_root_part_work_part();
int loaded_part_count();
void sensitise_work_layer_controls(bool sensitive);
// Hidden-line export of 3-D models is available.
bool export_3d_available();

// The earlier release's own steps of the switch, which it registers
// (earlier/session): called only in that release.
struct earlier_hooks_s {
  // Its toolbar lists follow the role's stack of names.
  void (*role_pushed)(const char *name, bool task) = nullptr;
  void (*task_popped)(const char *name) = nullptr;
  // The application's toolbar state is written before its exit is suspended.
  void (*application_suspending)() = nullptr;
  // The application's own buttons and the application switch are put away
  // while a task runs, and put back when it ends.
  void (*task_entering)() = nullptr;
  void (*task_left)() = nullptr;
  void (*run_task_protected)(void (*task)(void *data), void (*finish)(void *data), void *data) = nullptr;
  // Its own form of leaving an application.
  void (*leave_application)(bool keep, const APP_application_data_s *application, bool leave, int value) = nullptr;
};
inline constinit earlier_hooks_s earlier_hooks{};

} // namespace kvui::app
