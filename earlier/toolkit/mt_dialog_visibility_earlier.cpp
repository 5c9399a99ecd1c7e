// The earlier release's dialog-visibility toggle: one press hides the
// current dialog and the toggle list of input fields, the next shows them
// again; the main menubar's toggle button follows at idle time.
#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/toolkit/startup/mt_init_internal.h"
#include "kvui/toolkit/mt_internal.h"
#include <kvui/dlg.h>
#include <kvui/dlg_gwif.h>
#include <kvui/dlg_stack.h>
#include <kvui/evt.h>
#include <kvui/mb.h>
#include <kvui/mt_persistent.h>

namespace {

struct state_s {
  bool hidden = false;
  int remembered = DLG_NULL_DIALOG; // the dialog current at the last toggle
  EVT_registered_workproc_s *work = nullptr;
};
state_s s;
const kvui::session_registration reg{"earlier dialog-visibility toggle", [] { s = state_s{}; }};

// The application keeps a dialog's visibility when its header fixes it.
bool fixed(int dialog) { return DLG_ask_header_dialog_vis(dialog) != 0; }

void set_button(bool available, bool on) {
  MB_menubar_data_s *main = MB_ask_main_menubar();
  if (main == nullptr)
    return;
  MB_set_availability(main, MT_DIALOG_VISIBILITY_BUTTON, available);
  MB_set_toggle_state(main, MT_DIALOG_VISIBILITY_BUTTON, on);
}

bool sync_button(void *) {
  s.work = nullptr;
  try {
    const int current = DLG_ask_current();
    if (current == DLG_NULL_DIALOG) {
      set_button(false, true);
    } else {
      MB_set_availability(MB_ask_main_menubar(), MT_DIALOG_VISIBILITY_BUTTON, true);
      if (current != s.remembered) {
        MB_set_toggle_state(MB_ask_main_menubar(), MT_DIALOG_VISIBILITY_BUTTON, true);
        s.remembered = DLG_NULL_DIALOG;
      }
    }
  } catch (ERROR_exception_s &error) {
    error.set_handled(true);
    ERROR_lprintf("MT: the dialog-visibility button could not be brought in step (error %d)\n", error.code());
  }
  return true;
}

} // namespace

void MT_toggle_dialog_visibility() {
  const int current = DLG_ask_current();
  s.hidden = !s.hidden;
  if (current != DLG_NULL_DIALOG && !fixed(current))
    DLG_set_dialog_vis(current, !s.hidden);
  if (s.hidden)
    DLG_unmanage_list_of_gwifs(GWIF_BIT_TOGGLE);
  else
    DLG_manage_list_of_gwifs(GWIF_BIT_TOGGLE);
  s.remembered = current;
  if (MB_menubar_data_s *main = MB_ask_main_menubar())
    MB_set_toggle_state(main, MT_DIALOG_VISIBILITY_BUTTON, !s.hidden);
  MT__request_dialog_visibility_sync();
}

bool MT__dialogs_hidden_by_toggle() { return s.hidden; }

void MT__request_dialog_visibility_sync() {
  if (s.work == nullptr)
    s.work = EVT_add_workproc(sync_button, nullptr);
}

namespace {
const bool registered = [] {
  kvui::mt_init::earlier_hooks.first_event = MT__request_dialog_visibility_sync;
  return true;
}();
} // namespace
