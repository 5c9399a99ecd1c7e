// The dialog-visibility toggle: each step hides the input fields, then the
// current dialog too, then shows everything again.
#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/toolkit/mt_internal.h"
#include <kvui/dlg.h>
#include <kvui/dlg_gwif.h>
#include <kvui/dlg_run.h>
#include <kvui/dlg_stack.h>
#include <kvui/evt.h>
#include <kvui/macro.h>
#include <kvui/mb.h>
#include <kvui/mt_persistent.h>

namespace {

enum toggle_state_e { FIELDS_HIDDEN = 0, DIALOG_HIDDEN = 1, ALL_SHOWN = 2 };

// The main menubar's button that runs the toggle.
constexpr int TOGGLE_BUTTON = 6201;

struct state_s {
  int state = ALL_SHOWN;
  int hidden_dialog = DLG_NULL_DIALOG; // the dialog the toggle hid
  EVT_registered_workproc_s *availability_work = nullptr; // at most one pending
};
state_s s;
const kvui::session_registration reg{"dialog-visibility toggle", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// The application keeps a dialog hidden when its dialog-visibility value is
// not 0.
bool kept_hidden(int dialog) { return DLG_ask_header_dialog_vis(dialog) != 0; }

void show_all(int current) {
  if (current != DLG_NULL_DIALOG && !kept_hidden(current))
    DLG_set_dialog_vis(current, true);
  s.hidden_dialog = current;
  DLG_manage_list_of_gwifs(GWIF_BIT_TOGGLE);
  s.state = ALL_SHOWN;
}

void menu_reset(bool dialogs) {
  if (!dialogs || s.state == ALL_SHOWN) {
    s.state = ALL_SHOWN;
    s.hidden_dialog = DLG_NULL_DIALOG;
    DLG_manage_list_of_gwifs(GWIF_BIT_TOGGLE);
    return;
  }
  if (s.hidden_dialog != DLG_NULL_DIALOG && !kept_hidden(s.hidden_dialog)) {
    DLG_set_dialog_vis(s.hidden_dialog, true);
    DLG_manage_list_of_gwifs(GWIF_BIT_TOGGLE);
  }
  s.state = ALL_SHOWN;
  s.hidden_dialog = DLG_NULL_DIALOG;
}

// The button's availability must never stop the loop that asks for it: a
// menubar error is logged and the button left as it was.
void set_button_available(bool available) {
  try {
    MB_set_availability(MB_ask_main_menubar(), TOGGLE_BUTTON, available);
  } catch (const ERROR_exception_s &error) {
    if (error.kind() != ERROR_KIND_ERROR)
      throw;
    ERROR_note("%s (caught setting the availability of button %d)", error.what(), TOGGLE_BUTTON);
  }
}

// Idle work: the toggle has something to act on only while a dialog is
// current; a dialog the toggle hid that is no longer current is forgotten.
bool update_availability(void *) {
  s.availability_work = nullptr;
  const int current = DLG_ask_current();
  set_button_available(current != DLG_NULL_DIALOG);
  if (current != s.hidden_dialog)
    s.hidden_dialog = DLG_NULL_DIALOG;
  return true;
}

// Each pass of the loop: a macro being played back may press the button
// whatever the dialogs, otherwise the availability is brought up to date
// when the loop is next idle.
bool on_loop_pass(void *) {
  if (MACRO_isPlayback())
    set_button_available(true);
  else if (s.availability_work == nullptr)
    s.availability_work = EVT_add_workproc(update_availability, nullptr);
  return false;
}

} // namespace

void MT_handle_F3_dialog_visibility() {
  const int current = DLG_ask_current();
  s.state = (s.state + 1) % 3;
  if (s.state == FIELDS_HIDDEN) {
    if (DLG_has_gwif_on_layout_device()) {
      DLG_unmanage_list_of_gwifs(GWIF_BIT_TOGGLE);
      return;
    }
    s.state = DIALOG_HIDDEN;
  }
  if (s.state == DIALOG_HIDDEN) {
    if (current != DLG_NULL_DIALOG && kept_hidden(current)) {
      show_all(current);
      return;
    }
    DLG_unmanage_list_of_gwifs(GWIF_BIT_TOGGLE);
    if (current != DLG_NULL_DIALOG)
      DLG_set_dialog_vis(current, false);
    s.hidden_dialog = current;
    return;
  }
  show_all(current);
}

int MT__ask_dialog_visibility_state() { return s.state; }

void MT__dialog_visibility_menu_reset(bool dialogs) { menu_reset(dialogs); }

// At the first event: everything shown, the button unavailable until the
// loop finds a dialog, and the dialog manager's menu reset brings the
// toggle back.
void MT__set_up_dialog_visibility_toggle() {
  EVT_remove_event_cb(on_loop_pass);
  EVT_remove_workproc(s.availability_work);
  s = state_s{};
  set_button_available(false);
  EVT_attribute_t attributes;
  EVT_init_attributes(on_loop_pass, nullptr, EVT_WITHIN_WHILE_LOOP, &attributes);
  attributes.dispatch_in_macro_event = 1; // it must run while a macro plays
  EVT_add_event_cb(&attributes);
  DLG_register_menu_reset_cb(menu_reset);
}
