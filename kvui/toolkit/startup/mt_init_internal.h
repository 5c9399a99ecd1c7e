// What the toolkit's start-up shares between its files, and the least forms
// of neighbours it calls that are not here yet.
#pragma once

struct MT_init_table_s;

namespace kvui::mt_init {

// The windowing layer's "MTInit" table, looked up on first use and kept.
MT_init_table_s *init_table();
void clear_task_environment_flag();

// ---- Session state of the least forms, forgotten by MT_INIT__reset_for_tests ----
void reset_layout_registry();
void reset_toolbar_store();
void reset_module();
void reset_services(); // the cached table and the task-environment flag

// Registers the built-in component types, MT_PREVIEW first.
void register_builtin_component_types();
// The current release's callback reasons: the graphics-window input field's
// visibility and the peek-and-pump pair (mt_init_module_current.cpp).
void add_added_reasons();
// Whether another library is pumping the event queue itself.
bool &in_peek_and_pump();

// ---- Neighbours not built yet (mt_init_neighbours.cpp) ----
// Whether folded (most-recently-used) menus are available: the menubar
// layer's answer, from KVII_NO_FOLDED_MENUS, read once.
bool folded_menus_available();
void reset_folded_menus_answer();
// The part-utilities library's debug output.
void set_part_utilities_debug(bool on);
// The dialog-visibility toggle button, set up at the first event.
void set_up_dialog_visibility_toggle();
// Hands the common utilities the function that shows the message dialogs
// they deferred while the interface was not up.
void hand_over_deferred_message_dialogs();
// "DBARManager" slot 1: the dialog-bar manager's reset.
void reset_dialog_bar_manager();
// "MTBitmap" slot 2: whether bitmap load errors are reported.
void show_bitmap_errors(bool on);
void forget_neighbour_tables();

} // namespace kvui::mt_init
