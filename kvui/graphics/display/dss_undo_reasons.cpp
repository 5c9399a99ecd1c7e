// The two callback reasons of the display's part of a user's undo, made on
// first use and remembered for the session.
#include "basesvc/session/callback.h"
#include "kvui/base/session_state.h"
#include <kvui/dss_view.h>

namespace {

constexpr const char *PRE_UNDO_REASON = "DSS_UNDO: user pre-undo";
constexpr const char *POST_UNDO_REASON = "DSS_UNDO: user post-undo";

struct state_s {
  int pre = 0;
  int post = 0;
};
state_s s;
const kvui::session_registration reg{"display undo reasons", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

} // namespace

int DSS_UNDO_ask_pre_user_undo_reason() {
  if (s.pre == 0)
    s.pre = CALLBACK_add_reason(PRE_UNDO_REASON);
  return s.pre;
}

int DSS_UNDO_ask_post_user_undo_reason() {
  if (s.post == 0)
    s.post = CALLBACK_add_reason(POST_UNDO_REASON);
  return s.post;
}
