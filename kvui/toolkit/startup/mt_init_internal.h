// What the toolkit's start-up shares between its files and what it calls
// outside the toolkit.
#pragma once

struct MT_init_table_s;

namespace kvui::mt_init {

// The windowing layer's "MTInit" table, looked up on first use and kept.
MT_init_table_s *init_table();
void clear_task_environment_flag();

// ---- Session state, forgotten by MT_INIT__reset_for_tests ----
void reset_layout_registry();
void reset_module();
void reset_services(); // the cached table and the task-environment flag

// The current release's callback reasons: the graphics-window input field's
// visibility and the peek-and-pump pair (mt_init_module_current.cpp).
void add_added_reasons();
// The dialog-visibility toggle button, set up at the first event
// (mt_init_module_current.cpp).
void set_up_dialog_visibility_toggle();
// Whether another library is pumping the event queue itself.
bool &in_peek_and_pump();

// ---- Calls outside the toolkit (mt_init_calls.cpp) ----
// The part-utilities library's debug output.
void set_part_utilities_debug(bool on);
// Hands the common utilities the function that shows the message dialogs
// they deferred while the interface was not up.
void hand_over_deferred_message_dialogs();
// "DBARManager" slot 1: the dialog-bar manager's reset.
void reset_dialog_bar_manager();
// "MTBitmap" slot 2: whether bitmap load errors are reported.
void show_bitmap_errors(bool on);
void forget_window_tables();

// The earlier release's step at the first event, which it registers
// (earlier/toolkit): its dialog-visibility toggle brought in step.
struct earlier_hooks_s {
  void (*first_event)() = nullptr;
};
inline constinit earlier_hooks_s earlier_hooks{};

} // namespace kvui::mt_init
