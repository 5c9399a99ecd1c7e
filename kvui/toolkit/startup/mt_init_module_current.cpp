// What only the current release's toolkit start-up has: the callback reasons
// of the graphics-window input field's visibility and of the pair by which
// another library says it pumps the event queue itself, and the
// dialog-visibility toggle set up at the first event.
#include "basesvc/session/callback.h"
#include "basesvc/errors/error.h"
#include "kvui/toolkit/mt_internal.h"
#include "kvui/toolkit/startup/mt_init_internal.h"
#include <kvui/mt_init.h>
#include <kvui/mt_persistent.h>

namespace kvui::mt_init {
namespace {

void peek_and_pump_start(int, void *, void *) {
  ERROR_check(!in_peek_and_pump(), "!is_in_peek_and_pump");
  in_peek_and_pump() = true;
}

void peek_and_pump_end(int, void *, void *) {
  ERROR_check(in_peek_and_pump(), "is_in_peek_and_pump");
  in_peek_and_pump() = false;
}

void add_reason_with_function(const char *name, CALLBACK_fn_t fn) {
  CALLBACK_register(CALLBACK_add_reason(name), fn, nullptr);
}

} // namespace

void add_added_reasons() {
  CALLBACK_add_reason(MT_GWIF_VIS_REASON);
  add_reason_with_function(MT_PEEK_AND_PUMP_START_REASON, peek_and_pump_start);
  add_reason_with_function(MT_PEEK_AND_PUMP_END_REASON, peek_and_pump_end);
}

void set_up_dialog_visibility_toggle() { MT__set_up_dialog_visibility_toggle(); }

} // namespace kvui::mt_init

bool MT_is_in_peek_and_pump() { return kvui::mt_init::in_peek_and_pump(); }
