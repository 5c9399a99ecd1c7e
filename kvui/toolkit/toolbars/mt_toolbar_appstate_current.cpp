// The current release's toolbar application state and hiding of all
// toolbars: the application state is the command model's, and hiding all
// makes every ordinary toolbar's bar unavailable until all are shown again.
// The earlier release keeps both in its own toolbar lists.
#include <kvui/mt_toolbar.h>

#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include <kvui/amx.h>
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

struct state_s {
  bool all_hidden = false;
};
state_s s;
const kvui::session_registration reg{"toolbar hide all", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

} // namespace

// ---- Application state ----
const char *MT_get_appname() { return AMX_ask_top_application(); }
void MT_suspend_init_appstate() { AMX_suspend_application_ui_init(); }
void MT_resume_init_appstate() { AMX_resume_application_ui_init(); }
void MT_reset_current_application_layout() { AMX_reset_current_application_profile(); }

// ---- Hiding and showing all ----
void MT_hide_all_toolbars() {
  if (s.all_hidden) {
    kvui::note("%s", MT_HIDE_SHOW_ALL_OUT_OF_SYNC);
    return;
  }
  s.all_hidden = true;
  const TBR_toolbar_list_s *list = TBR__ask_toolbar_list();
  for (int i = 0; i < list->count; ++i) {
    TBR_toolbar_id *toolbar = list->toolbars[i];
    if ((toolbar->type & TBR_KIND_KEEP_ON_HIDE_ALL) != 0)
      continue;
    toolbar->flags |= TBR_FLAG_HIDDEN_BY_HIDE_ALL;
    AMX__set_action_list_available(toolbar->action_list, false);
  }
}

void MT_show_all_toolbars() {
  if (!s.all_hidden) {
    kvui::note("%s", MT_HIDE_SHOW_ALL_OUT_OF_SYNC);
    return;
  }
  s.all_hidden = false;
  const TBR_toolbar_list_s *list = TBR__ask_toolbar_list();
  for (int i = 0; i < list->count; ++i) {
    TBR_toolbar_id *toolbar = list->toolbars[i];
    if (toolbar->type != 0 || (toolbar->flags & TBR_FLAG_HIDDEN_BY_HIDE_ALL) == 0)
      continue;
    toolbar->flags &= ~TBR_FLAG_HIDDEN_BY_HIDE_ALL;
    if (TBR__is_toolbar_available(toolbar) && toolbar->action_list != nullptr)
      AMX__set_action_list_available(toolbar->action_list, true);
  }
}
