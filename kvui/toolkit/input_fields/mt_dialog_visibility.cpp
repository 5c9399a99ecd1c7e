// The dialog-visibility toggle: each step hides the input fields, then the
// current dialog too, then shows everything again.
#include "kvui/base/session_state.h"
#include <kvui/dlg.h>
#include <kvui/dlg_gwif.h>
#include <kvui/dlg_run.h>
#include <kvui/dlg_stack.h>
#include <kvui/mt_persistent.h>

namespace {

enum toggle_state_e { FIELDS_HIDDEN = 0, DIALOG_HIDDEN = 1, ALL_SHOWN = 2 };

struct state_s {
  int state = ALL_SHOWN;
  int hidden_dialog = DLG_NULL_DIALOG; // the dialog the toggle hid
};
state_s s;
const kvui::session_registration reg{"dialog-visibility toggle", [] { s = state_s{}; }};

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

// At the first event: everything shown, and the dialog manager's menu reset
// brings the toggle back.
void MT__set_up_dialog_visibility_toggle() {
  s = state_s{};
  DLG_register_menu_reset_cb(menu_reset);
}
