// The toolkit module's callback reasons that only the current release has:
// the graphics-window input field's visibility, and the pair by which another
// library says it pumps the event queue itself.
#include "basesvc/callback.h"
#include "basesvc/error.h"
#include "kvui/toolkit/startup/mt_init_internal.h"
#include <kvui/mt_init.h>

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

} // namespace kvui::mt_init

bool MT_is_in_peek_and_pump() { return kvui::mt_init::in_peek_and_pump(); }
