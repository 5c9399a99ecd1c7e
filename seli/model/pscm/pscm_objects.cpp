// The client manager and the objects of the persistent selection: changes of
// the lists reported to the clients that accept the object, selection and
// deselection on a client's behalf, and walks over a client's objects.
#include "basesvc/session/callback.h"
#include "datakeep/undo.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/model.h"
#include "seli/model/pscm/pscm_internal.h"
#include "seli/model/sel_internal.h"
#include <kvui/git.h>
#include <kvui/sel_pscm.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>

namespace {

// The type given to part-occurrence records in record_for; PSCM_tags_selected compares with it.
constexpr int COMPONENT = 63;
// The action codes handed to GIT_process_psc_action.
constexpr int PSC_SELECT = 0, PSC_DESELECT = 1;
constexpr const char *CHECK_REASON = "PSCM_check_for_sel_object";

struct state_s {
  // The memo PSCM_object_removed passes to SEL_is_object_invalid; each added object resets it to
  // 0.
  int invalid_memo = 0;
};
state_s s;
const kvui::session_registration reg{"persistent selection objects", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

SEL_list_s *list_of(bool current) {
  KVUI_selection_s *c = current ? SEL_ask_current_selection_context() : SEL_ask_persistent_context();
  // Null when the asked context does not exist; callers then skip the list.
  return c != nullptr ? &c->selected_list : nullptr;
}

bool accepts(pscm::client_s &c, tag_t object) {
  unsigned replacement = NULL_TAG;
  // Only an answer of 1 counts, and any named replacement is ignored. A client without an accept
  // callback accepts nothing here.
  return c.accept_object != nullptr && c.accept_object(object, &replacement) == 1;
}

// Whether the client takes part in a walk over its objects.
bool walks_over(int client, tag_t object) {
  // -1 walks every object. A client without an accept callback takes every object; a free slot
  // takes none.
  if (client == -1)
    return true;
  pscm::client_s *c = pscm::client_at(client);
  return c != nullptr && (c->accept_object == nullptr || accepts(*c, object));
}

bool ignored_nonrm(tag_t object) {
  return SEL_is_nonrm_object(object) && !SEL_is_obj_non_selectable(object);
}

bool suppressed(tag_t object) {
  // The model holds no suppressed occurrences.
  (void)object;
  // Always false, so the checks for suppressed occurrences never skip an object.
  return false;
}

// A record for an object as a client names it.
SEL_selected_object_s record_for(tag_t object, bool full) {
  SEL_selected_object_s r{};
  // A part occurrence gets type COMPONENT with subtype 1. Otherwise `full` picks the full
  // initializer over asking the model for the type and subtype.
  if (OCC_is_part_occurrence(object)) {
    SEL_initialize_selected_object(&r, object, COMPONENT, 1);
  } else if (full) {
    SEL_initialize_selected_object_full(&r, object);
  } else {
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(object, &type, &subtype);
    SEL_initialize_selected_object(&r, object, type, subtype);
  }
  return r;
}

bool actions_ignored(bool transient) {
  // Not being at the module's top matters only outside a transient selection; disabled actions
  // ignore every selection.
  return (kvUImenuBarInState(KVSTATE_NOT_AT_MODULE_TOP) && !transient) ||
         !GIT_ask_psc_actions_enabled();
}

} // namespace

bool PSCM_is_transient_selection_active() {
  KVUI_selection_s *current = SEL_ask_current_selection_context();
  // Transient means a current context exists that is not the persistent one and takes gestures.
  return current != nullptr && current != SEL_ask_persistent_context() &&
         GIT_ask_gesture_mask(current) != 0;
}

bool PSCM_is_object_psc_specific(unsigned object) { return SEL_is_obj_non_selectable(object); }

int PSCM_ask_check_for_selectable_object_reason() { return CALLBACK_add_reason(CHECK_REASON); }

void PSCM_notify_clients(SEL_selected_object_s *object, PSCM_notify_reason_e reason, int skip) {
  // While undo is backing, no object notices go out.
  if (object == nullptr || UNDO_is_backing())
    return;
  int memo = 0;
  // A fresh memo is used for each call, unlike the memo kept in `s` for removals.
  if (SEL_is_object_invalid(object->eid, &memo))
    return;
  pscm::for_each_client([&](int index, pscm::client_s &c) {
    if (index == skip)
      return;
    // A client with an accept callback hears only of objects it accepts; a client without one
    // hears of every object.
    if (c.accept_object != nullptr && !accepts(c, object->eid))
      return;
    if (pscm::deliverable(c))
      pscm::tell(c, reason, object);
  });
}

void PSCM_object_added(SEL_selected_object_s *object) {
  s.invalid_memo = 0;
  if (object == nullptr || ignored_nonrm(object->eid))
    return;
  // Private-selection clients hear that the list changed before any client hears of the added
  // object.
  pscm::tell_private(PSCM_LIST_CHANGED, 0);
  PSCM_notify_clients(object, PSCM_OBJECT_ADDED, -1);
  pscm::raise_kept();
}

void PSCM_object_removed(SEL_selected_object_s *object) {
  // The tail of the current list is taken before the checks, so the clients can then hear which
  // object is now last.
  SEL_selected_object_s *last = nullptr;
  SEL_list_s *current = list_of(true);
  if (current != nullptr)
    SEL_find_tail_of_list(current, &last);
  if (object == nullptr || SEL_is_object_invalid(object->eid, &s.invalid_memo) ||
      ignored_nonrm(object->eid))
    return;
  PSCM_notify_clients(object, PSCM_OBJECT_REMOVED, -1);
  pscm::tell_private(PSCM_LIST_CHANGED, 0);
  if (last != nullptr)
    PSCM_notify_clients(last, PSCM_LAST_SELECTED, -1);
  pscm::raise_kept();
}

void PSCM_sel_list_activated(SEL_list_s *list) {
  SEL_selected_object_s *cursor = nullptr;
  // Reports each listed object as added, in list order.
  while (list != nullptr && SEL_find_next_in_list(list, &cursor))
    PSCM_object_added(cursor);
}

void PSCM_object_selected(const SEL_selected_object_s *object) {
  if (object == nullptr)
    return;
  const bool transient = PSCM_is_transient_selection_active();
  SEL_selected_object_s copy = *object;
  // The copy drops the caller's tool data before the dual-feature conversion.
  copy.tool_data = nullptr;
  SEL_convert_dual_feature(SEL_ask_current_selection_context(), object, &copy);
  if (transient && OCC_is_part_occurrence(copy.eid) && suppressed(copy.eid))
    return;
  if (actions_ignored(transient))
    return;
  // A non-selectable object in a transient selection starts as not selectable. The check callbacks
  // may change that before the answer is read.
  PSCM_check_for_sel_object_s check{copy.eid, !(transient && SEL_is_obj_non_selectable(copy.eid))};
  CALLBACK_call_list(PSCM_ask_check_for_selectable_object_reason(), &check);
  SEL_selected_object_s *listed = nullptr;
  SEL_list_s *current = list_of(true);
  // An object already on the current list is not selected again.
  if (!check.selectable || (current != nullptr && SEL_find_in_list(current, copy.eid, &listed)))
    return;
  SEL_set_obj_selected_from_list(&copy);
  GIT_process_psc_action(PSC_SELECT, &copy);
}

void PSCM_tag_selected(unsigned object) {
  const SEL_selected_object_s r = record_for(object, false);
  PSCM_object_selected(&r);
}

void PSCM_tags_selected(unsigned tag_set) {
  const bool transient = PSCM_is_transient_selection_active();
  if (actions_ignored(transient))
    return;
  SEL_list_s *current = list_of(true);
  // Unlike PSCM_object_selected, no check callbacks are called here, and the records are built in
  // full.
  for (tag_t object : OM_ask_tag_set_members(tag_set)) {
    SEL_selected_object_s *listed = nullptr;
    if (current != nullptr && SEL_find_in_list(current, object, &listed))
      continue;
    SEL_selected_object_s r = record_for(object, true);
    if (transient && r.type == COMPONENT &&
        (suppressed(object) || SEL_is_obj_non_selectable(object)))
      continue;
    SEL_set_obj_selected_from_list(&r);
    GIT_process_psc_action(PSC_SELECT, &r);
  }
}

void PSCM_object_deselected(const SEL_selected_object_s *object) {
  if (object == nullptr || !GIT_ask_psc_actions_enabled())
    return;
  // In a transient selection, non-selectable objects are never deselected here.
  if (PSCM_is_transient_selection_active() && SEL_is_obj_non_selectable(object->eid))
    return;
  SEL_selected_object_s copy = *object;
  copy.tool_data = nullptr;
  SEL_convert_dual_feature(SEL_ask_current_selection_context(), object, &copy);
  GIT_process_psc_action(PSC_DESELECT, &copy);
}

void PSCM_tag_deselected(unsigned object) {
  const SEL_selected_object_s r = record_for(object, false);
  PSCM_object_deselected(&r);
}

void PSCM_object_deleted(unsigned object) {
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  if (persistent == nullptr)
    return;
  const SEL_selected_object_s r = record_for(object, false);
  SEL_selected_object_s converted = r;
  SEL_convert_dual_feature(persistent, &r, &converted);
  SEL_selected_object_s *listed = nullptr;
  // Removed through sel::remove_quietly rather than through a deselection action.
  if (SEL_find_in_list(&persistent->selected_list, converted.eid, &listed))
    sel::remove_quietly(&persistent->selected_list, listed);
}

void PSCM_remove_all_objects(int client) {
  if (!pscm::valid_client(client, true))
    return;
  SEL_list_s *list = list_of(false);
  if (list == nullptr)
    return;
  // The objects are gathered before any is deselected, because deselection changes the list being
  // walked.
  std::vector<SEL_selected_object_s> going;
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(list, &cursor)) {
    if (client == -1) {
      going.push_back(*cursor);
      continue;
    }
    // The client is looked up again for each object; a null slot gathers nothing.
    pscm::client_s *c = pscm::client_at(client);
    if (c != nullptr && accepts(*c, cursor->eid))
      going.push_back(*cursor);
  }
  for (SEL_selected_object_s &object : going) {
    object.tool_data = nullptr;
    PSCM_object_deselected(&object);
  }
}

bool PSCM_for_all_client_objects(int client, bool current_list, PSCM_object_fn_t fn, void *data) {
  if (fn == nullptr || !pscm::valid_client(client, true))
    return true;
  SEL_list_s *list = list_of(current_list);
  // The tags are copied first so `fn` may change the list. A false result from `fn` is reported
  // under checking, but the walk goes on, and the result is always true.
  std::vector<tag_t> objects;
  SEL_selected_object_s *cursor = nullptr;
  while (list != nullptr && SEL_find_next_in_list(list, &cursor))
    objects.push_back(cursor->eid);
  for (tag_t object : objects)
    if (walks_over(client, object) && !fn(object, data))
      kvui::report_checking(std::source_location::current(), "(int)result");
  return true;
}

bool PSCM_find_next_in_list(int client, bool current_list, SEL_selected_object_s **cursor) {
  if (cursor == nullptr || !pscm::valid_client(client, true))
    return false;
  // The walk continues from the caller's cursor; 0 selects the current list and 1 the persistent
  // one. Objects this client does not take are stepped over.
  while (SEL_PSCM_find_next_in_list(current_list ? 0 : 1, cursor))
    if (walks_over(client, (*cursor)->eid))
      return true;
  return false;
}

bool PSCM_is_on_list(bool current_list, unsigned object) {
  SEL_list_s *list = list_of(current_list);
  if (list == nullptr)
    return false;
  const SEL_selected_object_s r = record_for(object, false);
  SEL_selected_object_s converted = r;
  KVUI_selection_s *context =
      current_list ? SEL_ask_current_selection_context() : SEL_ask_persistent_context();
  // The tag is converted as the list's own context would convert it before the lookup.
  SEL_convert_dual_feature(context, &r, &converted);
  SEL_selected_object_s *listed = nullptr;
  return SEL_find_in_list(list, converted.eid, &listed);
}

int PSCM_ask_num_objects_in_list(bool current_list) {
  return SEL_ask_num_objects_in_list(list_of(current_list));
}

// Asks about the current list only.
bool PSCM_ask_objects_in_list(unsigned object) { return PSCM_is_on_list(true, object); }

void PSCM_reload_selection() {
  SEL_list_s *list = list_of(false);
  if (list == nullptr)
    return;
  std::vector<SEL_selected_object_s> copy;
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(list, &cursor)) {
    copy.push_back(*cursor);
    copy.back().tool_data = nullptr;
  }
  // All clients hear the clear, since the asker is -1. Each object is then selected again through
  // PSCM_object_selected and its checks, so objects that no longer pass are not restored.
  PSCM_notify_user_event(PSCM_CLEAR, -1);
  for (const SEL_selected_object_s &object : copy)
    PSCM_object_selected(&object);
}
