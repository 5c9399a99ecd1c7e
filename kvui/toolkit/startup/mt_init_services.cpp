// The toolkit module's services beside its start-up: the windowing-system
// start, the reset of all dialogs and the task-environment switch.
#include <kvui/dlg_run.h>
#include <kvui/dlg_stack.h>
#include <kvui/evt.h>
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/startup/mt_init_internal.h"
#include <kvui/mt_init.h>
#include "winlayer/dialogs/mt_init_tables.h"

namespace kvui::mt_init {
namespace {

// Two pieces of module state: the cached pointer to the init window table, handed to window_table
// on each lookup, and the flag read by MT_is_in_task_environment.
struct Services {
  MT_init_table_s *init_table = nullptr;
  bool in_task_environment = false;
};
Services g_services;

} // namespace

MT_init_table_s *init_table() { return window_table(g_services.init_table, MT_INIT_TABLE); }

void clear_task_environment_flag() { g_services.in_task_environment = false; }

// Clears both the cached table pointer and the task-environment flag, so the next init_table call
// passes window_table an empty cache.
void reset_services() { g_services = Services{}; }

} // namespace kvui::mt_init

using namespace kvui::mt_init;

void MT_init_windowing_system() {
  kvui::call_slot_void(init_table(), &MT_init_table_s::init_windowing_system);
}

// Resets the dialog manager first, then the dialog-bar manager and the main dialog, and turns
// bitmap error reporting back on last.
void MT_reset_dialogs() {
  DLG_manager_reset();
  reset_dialog_bar_manager();
  DLG_main_reset(true);
  show_bitmap_errors(true);
}

bool MT_is_in_task_environment() { return g_services.in_task_environment; }

// The flag is set before the dialog and event-loop layers are told, so MT_is_in_task_environment
// already answers true while they switch.
void MT_enter_task_environment() {
  g_services.in_task_environment = true;
  DLG_enter_task_environment();
  EVT_loop_enter_task_environment();
}

// Mirrors MT_enter_task_environment in the same order: the flag goes false before the dialog and
// event-loop layers leave.
void MT_exit_task_environment() {
  g_services.in_task_environment = false;
  DLG_exit_task_environment();
  EVT_loop_exit_task_environment();
}
