// The toolkit's dialog-visibility toggle, shared between its files.
#pragma once
#include <kvui/mt_persistent.h>

int MT__ask_dialog_visibility_state();
// The dialog manager's menu reset (whether it concerns the dialogs).
void MT__dialog_visibility_menu_reset(bool dialogs);
// At the first event.
void MT__set_up_dialog_visibility_toggle();
bool MT__dialogs_hidden_by_toggle();
// Asks the toggle button to be brought in step when the loop is next idle.
void MT__request_dialog_visibility_sync();
