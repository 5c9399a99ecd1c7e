// Stands in for the view menu until it is built: the listing window button's availability is kept.
#include "kvui/base/session_state.h"
#include <kvui/ui_view.h>

namespace {

struct state_s {
  bool info_available = false;
};
state_s s;

const kvui::session_registration reg{"view menu", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

} // namespace

void UI_VIEW_set_info_availability(bool available) { s.info_available = available; }
bool UI_VIEW_ask_info_availability() { return s.info_available; }
