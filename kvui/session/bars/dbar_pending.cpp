// Stands in for the dialog bars until they are built: no bar exists, only focus-out verification is kept.
#include <map>

#include "kvui/base/session_state.h"
#include <kvui/dbar.h>
#include <kvui/dlg.h>

namespace {

struct state_s {
  const KVUI_descriptor_s *waiting = nullptr; // the item whose focus-out is expected
  bool verification_on = true;
  std::map<int, DLG_cb_data_s> bar_data;
};
state_s s;

const kvui::session_registration reg{"dialog bars", [] { s = state_s{}; }};

} // namespace

bool DBAR_is_valid_dialog_bar_data(int, const DLG_cb_data_s *) { return false; }
void DBAR_detach_dialog(int, DLG_cb_data_s *) {}
DLG_cb_data_s *DBAR__ask_bar_data(int index) { return &s.bar_data[index]; }

void DBAR_display_for_dialog(int) {}
void DBAR_notify_tracking(int) {}
bool DBAR_ask_iti() { return false; }
void DBAR_set_iti_failed(bool) {}

bool DBAR_should_dispatch_focus_cb(const KVUI_descriptor_s *desc) {
  return s.verification_on && desc != nullptr && s.waiting == desc;
}
void DBAR_init_verify_focus_out_cb() { s.waiting = nullptr; }
void DBAR_set_verify_focus_out_enabled(bool on) { s.verification_on = on; }
