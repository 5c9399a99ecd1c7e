// The selection model's reports to the engine: objects added to and
// removed from the current list (the persistent-selection clients hear of
// each; the persistent list's undo copy and the object popup's tracking
// follow the persistent selection), a freed list, and a changed type
// filter, which the selection toolbar follows 100 ms later.
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/sel.h>
#include <kvui/sel_pscm.h>
#include <kvui/sel_ui.h>

#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/gestures/gestures_internal.h"

namespace {

constexpr unsigned FILTER_DELAY_MS = 100;
constexpr int TOOLBAR_OF_CURRENT_CONTEXT = 0;
constexpr const char *TOKEN = "GIT_main";

struct state_s {
  GIT_report_counts_s counts{};
  bool filter_reporting = true;
  EVT_registered_timeout_s *filter_timer = nullptr;
};
state_s s;
const kvui::session_registration reg{"graphics list reports", [] { s = state_s{}; },
                                     kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

void trace_object(const char *format, const SEL_selected_object_s *object) {
  git::trace(TOKEN, format, static_cast<int>(object->eid), object->type, object->subtype);
}

unsigned filter_timeout(void *data);

void arm_filter_timer(KVUI_selection_s *context) {
  s.filter_timer = EVT_add_timeout(filter_timeout, context, FILTER_DELAY_MS);
}

// The toolbar follows the filter of the context that is still the current
// window's; a toolbar that could not follow yet is asked again.
unsigned filter_timeout(void *data) {
  s.filter_timer = nullptr;
  auto *context = static_cast<KVUI_selection_s *>(data);
  if (context == nullptr || context != git::current_context())
    return 0;
  if (SEL_update_toolbar_filters(TOOLBAR_OF_CURRENT_CONTEXT) == 0)
    arm_filter_timer(context);
  return 0;
}

bool still_persistent(const SEL_selected_object_s *object) {
  const KVUI_selection_s *persistent = SEL_ask_persistent_context();
  SEL_selected_object_s *listed = nullptr;
  return persistent != nullptr &&
         SEL_find_in_list(const_cast<SEL_list_s *>(&persistent->selected_list), object->eid,
                          &listed);
}

} // namespace

namespace git {

void kill_filter_timer() {
  if (s.filter_timer != nullptr)
    EVT_remove_timeout(s.filter_timer);
  s.filter_timer = nullptr;
}
bool filter_timer_pending() { return s.filter_timer != nullptr; }
const void *filter_timer() { return s.filter_timer; }

} // namespace git

void GIT_report_object_added(const SEL_selected_object_s *object, bool persistent) {
  if (object == nullptr)
    return;
  trace_object("\nGIT_report_object_added: tag=%d, t=%d; subt=%d\n", object);
  ++s.counts.added;
  SEL_selected_object_s copy = *object;
  PSCM_object_added(&copy);
  if (!persistent)
    return;
  ++s.counts.added_persistent;
  SEL_PSCM_add_to_om_psl(object);
  GS_process_selection(1, object);
}

void GIT_report_object_removed(const SEL_selected_object_s *object, bool persistent) {
  if (object == nullptr)
    return;
  trace_object("\nGIT_report_object_removed: tag=%d, t=%d; subt=%d\n", object);
  ++s.counts.removed;
  SEL_selected_object_s copy = *object;
  PSCM_object_removed(&copy);
  if (!persistent)
    return;
  ++s.counts.removed_persistent;
  SEL_PSCM_remove_from_om_psl(object);
  if (!still_persistent(object))
    GS_process_deselection(1, object);
}

void GIT_report_freed_list() {
  git::trace(TOKEN, "\nGIT_report_freed_list.\n");
  ++s.counts.freed_lists;
  PSCM_freed_list();
  git::set_psc_actions_enabled(true);
}

int GIT_set_filter_reporting(int on) {
  if (on == 0 || on == 1)
    s.filter_reporting = on == 1;
  return s.filter_reporting ? 1 : 0;
}

void GIT_report_filter(const void *filter) {
  if (!s.filter_reporting || filter == nullptr)
    return;
  KVUI_selection_s *context = git::current_context();
  if (context == nullptr || filter != &context->filter)
    return;
  git::kill_filter_timer();
  if (git::macro_playing())
    SEL_update_toolbar_filters(TOOLBAR_OF_CURRENT_CONTEXT);
  else
    arm_filter_timer(context);
}

GIT_report_counts_s GIT__ask_report_counts() { return s.counts; }
