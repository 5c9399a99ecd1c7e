// The toolbar store, as far as the toolkit's start-up starts it: its memory
// area, its event callback and its termination function. No toolbar is
// loaded yet, so the callback and the termination find nothing to do.
#include "basesvc/sm.h"
#include "basesvc/sys.h"
#include <kvui/evt.h>
#include "kvui/toolkit/startup/mt_init_internal.h"
#include <kvui/mt_init.h>

namespace kvui::mt_init {
namespace {

struct ToolbarStore {
  bool started = false;
  SM_area_id_t area = SM_null_area_id;
};
ToolbarStore g_store;

// Runs within every loop pass: updates of loaded toolbars would go here.
bool toolbar_event_cb(void *) { return false; }

// At the end of the session the loaded toolbars would be stored here.
void toolbar_termination() {}

} // namespace

void reset_toolbar_store() { g_store = ToolbarStore{}; }

} // namespace kvui::mt_init

using namespace kvui::mt_init;

void TBR_init_module() {
  if (g_store.started)
    return;
  if (g_store.area == SM_null_area_id)
    g_store.area = SM_create_area(TBR_AREA_NAME, TBR_AREA_GRANULE);
  EVT_attribute_t attr;
  EVT_init_attributes(toolbar_event_cb, nullptr, EVT_WITHIN_WHILE_LOOP, &attr);
  EVT_add_event_cb(&attr);
  SYS_register_termination_fn(toolbar_termination);
  g_store.started = true;
}

bool TBR_is_initialized() { return g_store.started; }
