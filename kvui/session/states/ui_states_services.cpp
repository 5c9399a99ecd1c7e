// What the session's modes ask of other libraries. This session has no
// display settings, drawing switch, undo journal or batch interpreter: the
// nesting of display-settings saves, the drawing to open and the undo
// button's lock are kept, every session has a user interface, and labels
// are their names.
#include "kvui/session/states/ui_states_internal.h"

#include <kvui/app.h>
#include "basesvc/session/callback.h"

#include <string>

namespace kvui::ui_states {
namespace {

struct services_s {
  int display_saves_open = 0;
  std::string drawing_to_open;
  bool undo_locked = false;
};
services_s g_services;

} // namespace

// The nesting of saves and restores is kept so that each bracket's pairing
// can be seen.
void display_settings_save(int *save_word) {
  ++g_services.display_saves_open;
  *save_word = g_services.display_saves_open;
}

void display_settings_restore(int *save_word) {
  if (g_services.display_saves_open > 0)
    --g_services.display_saves_open;
  *save_word = g_services.display_saves_open;
}

int display_settings_saves_open() { return g_services.display_saves_open; }

void display_settings_reset() { g_services = services_s{}; }

void set_drawing_to_open(const char *drawing) {
  g_services.drawing_to_open = drawing != nullptr ? drawing : "";
}

// The button's lock is kept and every change succeeds.
void disable_ui_undo() { g_services.undo_locked = true; }

int lock_undo_button() {
  g_services.undo_locked = true;
  return 0;
}

int unlock_undo_button() {
  g_services.undo_locked = false;
  return 0;
}

// Every session has a user interface.
bool in_batch() { return false; }

// Only libraries that registered under the reason hear of the operation.
void call_named_callbacks(const char *reason, void *data) {
  if (const int number = CALLBACK_ask_reason_number(reason); number != 0)
    CALLBACK_call_list(number, data);
}

bool ask_gateway_application_change() { return APP_ask_gateway_application_change(); }
void clear_gateway_application_change() { APP_set_gateway_application_change(false); }
int ask_current_application_id() { return APP_ask_current_app_id(); }
const char *ask_label(const char *name) { return name; }

} // namespace kvui::ui_states
