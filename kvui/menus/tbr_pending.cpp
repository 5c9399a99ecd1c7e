// Stands in for the toolbar store until it is built: it starts its area, event callback and termination, and loads no toolbar.
#include "basesvc/sm.h"
#include "basesvc/sys.h"
#include "kvui/base/session_state.h"
#include <kvui/evt.h>
#include "kvui/menus/menus_internal.h"
#include <kvui/mt_init.h>

namespace {

struct state_s {
  bool started = false;
  SM_area_id_t area = SM_null_area_id;
};
state_s s;

const kvui::session_registration reg{"toolbar store", [] { s = state_s{}; }};

// Runs within every loop pass: updates of loaded toolbars would go here.
bool toolbar_event_cb(void *) { return false; }

// At the end of the session the loaded toolbars would be stored here.
void toolbar_termination() {}

} // namespace

void kvui::menus::reset_toolbar_store() { s = state_s{}; }

void TBR_init_module() {
  if (s.started)
    return;
  if (s.area == SM_null_area_id)
    s.area = SM_create_area(TBR_AREA_NAME, TBR_AREA_GRANULE);
  EVT_attribute_t attr;
  EVT_init_attributes(toolbar_event_cb, nullptr, EVT_WITHIN_WHILE_LOOP, &attr);
  EVT_add_event_cb(&attr);
  SYS_register_termination_fn(toolbar_termination);
  s.started = true;
}

bool TBR_is_initialized() { return s.started; }
