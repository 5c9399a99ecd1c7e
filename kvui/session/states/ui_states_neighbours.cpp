// The services the session's modes call in other libraries. Still waiting
// for:
//   - the display-settings library (only the nesting of saves is kept);
//   - the drawing switch (the drawing to open is only remembered);
//   - the data manager's undo journal (only the button's lock is kept);
//   - the batch interpreter (every session has a user interface);
//   - the application switching (change_application does nothing);
//   - the application labels (labels are their names).
#include "kvui/session/states/ui_states_internal.h"

#include <kvui/app.h>
#include "basesvc/callback.h"

#include <string>

namespace kvui::ui_states {
namespace {

struct neighbours_s {
  int display_saves_open = 0;
  std::string drawing_to_open;
  bool undo_locked = false;
};
neighbours_s g_neighbours;

} // namespace

// Without the display-settings library there are no settings to keep; the
// nesting of saves and restores is kept so that each bracket's pairing can
// be seen.
void display_settings_save(int *save_word) {
  ++g_neighbours.display_saves_open;
  *save_word = g_neighbours.display_saves_open;
}

void display_settings_restore(int *save_word) {
  if (g_neighbours.display_saves_open > 0)
    --g_neighbours.display_saves_open;
  *save_word = g_neighbours.display_saves_open;
}

int display_settings_saves_open() { return g_neighbours.display_saves_open; }

void display_settings_reset() { g_neighbours = neighbours_s{}; }

void set_drawing_to_open(const char *drawing) {
  g_neighbours.drawing_to_open = drawing != nullptr ? drawing : "";
}

// Without the data manager there is no undo journal; the button's lock is
// kept and every change succeeds.
void disable_ui_undo() { g_neighbours.undo_locked = true; }

int lock_undo_button() {
  g_neighbours.undo_locked = true;
  return 0;
}

int unlock_undo_button() {
  g_neighbours.undo_locked = false;
  return 0;
}

// No batch interpreter exists here: every session has a user interface.
bool in_batch() { return false; }

// Only libraries that registered under the reason hear of the operation.
void call_named_callbacks(const char *reason, void *data) {
  if (const int number = CALLBACK_ask_reason_number(reason); number != 0)
    CALLBACK_call_list(number, data);
}

bool ask_gateway_application_change() { return APP_ask_gateway_application_change(); }
void clear_gateway_application_change() { APP_set_gateway_application_change(false); }
int ask_current_application_id() { return APP_ask_current_app_id(); }
void change_application(int, const char *, bool) {}
const char *ask_label(const char *name) { return name; }

} // namespace kvui::ui_states
