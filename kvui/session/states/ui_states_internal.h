// What the session's modes ask of other libraries: the display settings, the
// data manager's undo button, the batch interpreter, the application
// registry and the system services' named callback lists.
#pragma once

namespace kvui::ui_states {

// The part every special, extra-special, exception and debug bracket shares
// on the way in (after its own state) and on the way out (ui_states.cpp).
void save_display_and_scope();
void restore_display_and_scope();

// The display settings: one save before and one restore after each special,
// extra-special, exception and debug bracket, with the same save word.
void display_settings_save(int *save_word);
void display_settings_restore(int *save_word);
int display_settings_saves_open();
void display_settings_reset();

// The display library's drawing to open on the next switch.
void set_drawing_to_open(const char *drawing);

// The data manager's undo button; lock and unlock answer 0 on success.
void disable_ui_undo();
int lock_undo_button();
int unlock_undo_button();

// Whether the session runs without a user interface.
bool in_batch();

// Calls the callbacks registered under a reason name of the system
// services' callback lists with the given data.
void call_named_callbacks(const char *reason, void *data);

// The application registry: a pending change to the base application and the
// current application's id (-1 none).
bool ask_gateway_application_change();
void clear_gateway_application_change();
int ask_current_application_id();
// The label of a name in the user's language.
const char *ask_label(const char *name);

} // namespace kvui::ui_states
