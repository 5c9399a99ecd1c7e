// The two callback reasons of a user's undo, registered once.
#include <kvui/kvui_bitmap.h>

#include "basesvc/session/callback.h"
#include "kvui/base/session_state.h"

namespace {
struct state_s {
  int pre = 0;
  int post = 0;
};
state_s s;
// The session reset sets both reasons back to zero, so the next add call registers them again.
const kvui::session_registration reg{"user undo reasons", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};
} // namespace

void KVUI_UNDO_add_callback_reasons() {
  // A nonzero pre reason means both reasons were already added, so repeated calls return without
  // adding more.
  if (s.pre != 0)
    return;
  s.pre = CALLBACK_add_reason(KVUI_UNDO_PRE_REASON);
  s.post = CALLBACK_add_reason(KVUI_UNDO_POST_REASON);
}

int KVUI_UNDO_ask_pre_user_undo_reason() { return s.pre; }
int KVUI_UNDO_ask_post_user_undo_reason() { return s.post; }
