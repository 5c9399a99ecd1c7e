// The persistent-selection client manager's table of clients, their
// acceptance filter on the persistent context, and the hooks it installs
// on undo and on the selection stacks while a client filters that context.
#include "seli/model/sel_earlier_hooks.h"
#include "kvui/base/release.h"
#include <exception>

#include "basesvc/session/callback.h"
#include "basesvc/errors/error.h"
#include "datakeep/undo.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/model/model.h"
#include "seli/model/pscm/pscm_internal.h"
#include "seli/model/sel_internal.h"
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/dss_view.h>
#include <kvui/sel_pscm.h>

namespace {

// The words an undo callback passes in its data that make before_undo clear the persistent lists
// and after_undo restore them; `clears` tests for these two and nothing else.
constexpr int UNDO_OF_THE_USER = 0, UNDO_RELOAD = 1;

// The module's whole state, replaced by a default-built one when the session resets. A client's id
// is its index in `clients`, and a deregistered client leaves a null slot so the other ids stay
// put. `next_serial` gives each registration a new number, so a reused slot can be told apart.
// `idle` is non-null only while an idle_sync is queued. `kept_error` holds the first error a
// client's notify threw until raise_kept. `mask_before_hooks` is the persistent context's gesture
// mask taken when the hooks go in.
struct state_s {
  std::vector<std::unique_ptr<pscm::client_s>> clients;
  unsigned next_serial = 1;
  int insert_status = PSCM_INSERT_SEARCHING;
  bool hooks_installed = false;
  bool allow_suppressed = false;
  std::uint32_t mask_before_hooks = 0;
  EVT_registered_workproc_s *idle = nullptr;
  std::exception_ptr kept_error;
  PSCM_notice_counts_s counts{};
};
state_s s;

void uninstall_hooks();

// Takes the callbacks and any queued workproc down before the state is wiped; wiping first would
// lose `hooks_installed` and `idle` and leave both registered.
const kvui::session_registration reg{"persistent selection clients", [] {
                                       if (s.hooks_installed)
                                         uninstall_hooks();
                                       if (s.idle != nullptr)
                                         EVT_remove_workproc(s.idle);
                                       s = state_s{};
                                     }};

// ---- The acceptance filter ----

int accept_filter(tag_t *object, int *, void *, KVUI_selection_s *) {
  // The earlier release asks the mode's filter first.
  if constexpr (kvui::earlier_release) {
    // In the earlier release, a rejection by the mode's filter ends the check before any client is
    // asked.
    if (!kvui::earlier_selection::hooks.mode_filter_accepts(*object))
      return 0;
  }
  // Allowing suppressed components is only reported here, and only under checking; it does not
  // change the answer.
  if (kvui::checking() && s.allow_suppressed)
    kvui::report_checking(std::source_location::current(),
                          "!PSCM__allow_suppressed_component_selection");
  // Any client answering 0 vetoes at once; an answer other than 0 or 1 abstains; 1 accepts and may
  // name a replacement. For example, A answers 1 naming the object itself and B answers 1 naming
  // tag T: the result is 1 and the object becomes T. If every client abstains or none has an
  // accept callback, the result is 0.
  bool accepted = false;
  tag_t replacement = NULL_TAG;
  for (std::size_t i = 0; i < s.clients.size(); ++i) {
    pscm::client_s *c = s.clients[i].get();
    if (c == nullptr || c->accept_object == nullptr)
      continue;
    // Starts as NULL_TAG so a client that leaves it unset names no replacement.
    unsigned named = NULL_TAG;
    const int answer = c->accept_object(*object, &named);
    if (answer == 0)
      return 0;
    if (answer != 1)
      continue;
    accepted = true;
    if (named != NULL_TAG && named != *object) {
      // Two clients naming different replacements is reported under checking, and the later
      // client's name wins.
      if (replacement != NULL_TAG && replacement != named)
        kvui::report_checking(std::source_location::current(),
                              "replacement_entity == NULL_TAG || replacement_entity == "
                              "actual_entity");
      replacement = named;
    }
  }
  // The object is rewritten only after the loop, so every client judges the original tag.
  if (replacement != NULL_TAG)
    *object = replacement;
  return accepted ? 1 : 0;
}

// ---- Hooks ----

int word_of(void *call_data) { return call_data != nullptr ? *static_cast<int *>(call_data) : -1; }

// Null call data gives -1 from word_of, which never clears.
bool clears(int word) { return word == UNDO_OF_THE_USER || word == UNDO_RELOAD; }

// Before a user undo or a reload, the persistent selection lists are cleared through
// SEL_PSCM_clear_psls.
void before_undo(int, void *call_data, void *) {
  if (clears(word_of(call_data)))
    SEL_PSCM_clear_psls(true, true, false, true);
}

// A reason other than post-user-undo is only reported and the handler goes on. The earlier
// release's unhighlighting runs for every undo, before the word is checked.
void after_undo(int reason, void *call_data, void *) {
  if (reason != DSS_UNDO_ask_post_user_undo_reason())
    kvui::report_checking(std::source_location::current(),
                          "callback_reason == DSS_UNDO_ask_post_user_undo_reason ( )");
  // An undo can leave components lit that the earlier release lit through
  // their members.
  if constexpr (kvui::earlier_release)
    kvui::earlier_selection::hooks.unhighlight_components();
  if (!clears(word_of(call_data)))
    return;
  // Every client hears of the undo before the saved copy is restored, and the first kept error is
  // raised only once all of them have heard.
  pscm::tell_all(PSCM_UNDONE, nullptr);
  SEL_PSCM_restore_undo_copy();
  pscm::raise_kept();
}

void stack_changed(int, void *call_data, void *) {
  // A non-zero first byte of the call data means the persistent context became active. Clients
  // hear the tail of the persistent list, or null when there is no context.
  const bool active = call_data != nullptr && *static_cast<const unsigned char *>(call_data) != 0;
  SEL_selected_object_s *last = nullptr;
  if (KVUI_selection_s *persistent = SEL_ask_persistent_context())
    SEL_find_tail_of_list(&persistent->selected_list, &last);
  pscm::tell_all(active ? PSCM_PERSISTENT_ACTIVE : PSCM_PERSISTENT_INACTIVE, last);
  pscm::raise_kept();
}

bool idle_sync(void *) {
  // Cleared before the sync, so within_loop can queue a new sync even if this one throws.
  s.idle = nullptr;
  try {
    pscm::sync_paste_states();
  } catch (const ERROR_exception_s &) {
    // Only ERROR_exception_s is caught and logged; any other exception leaves the workproc.
    ERROR_lprintf("PSCM::IDLE:ERROR - from sync work proc\n");
  }
  return true;
}

// Runs on each pass of the event loop. It queues at most one idle_sync at a time, so many passes
// lead to a single menubar sync.
bool within_loop(void *) {
  if (s.idle == nullptr)
    s.idle = EVT_add_workproc(idle_sync, nullptr);
  return false;
}

void install_hooks() {
  // The undo handler is set only while undo is not being backed out.
  if (!UNDO_is_backing())
    UNDO_set_handler(PSCM_reset_selection_filter);
  CALLBACK_register(DSS_UNDO_ask_post_user_undo_reason(), after_undo, nullptr);
  CALLBACK_register(DSS_UNDO_ask_pre_user_undo_reason(), before_undo, nullptr);
  CALLBACK_register(SEL_ask_gs_reason(), stack_changed, nullptr);
  // The mask is saved so that PSCM_reset_selection_filter can put it back when the hooks are
  // uninstalled.
  if (KVUI_selection_s *persistent = SEL_ask_persistent_context())
    s.mask_before_hooks = GIT_ask_gesture_mask(persistent);
  EVT_attribute_t attribute;
  EVT_init_attributes(within_loop, nullptr, EVT_WITHIN_WHILE_LOOP, &attribute);
  // Removing before adding keeps within_loop registered once, even if install_hooks runs twice.
  EVT_remove_if_event_cb(within_loop);
  EVT_add_event_cb(&attribute);
  s.hooks_installed = true;
}

// Undoes the callbacks and the event callback. The gesture mask is put back by
// PSCM_reset_selection_filter, not here.
void uninstall_hooks() {
  CALLBACK_unregister(DSS_UNDO_ask_post_user_undo_reason(), after_undo, nullptr);
  CALLBACK_unregister(DSS_UNDO_ask_pre_user_undo_reason(), before_undo, nullptr);
  CALLBACK_unregister(SEL_ask_gs_reason(), stack_changed, nullptr);
  EVT_remove_if_event_cb(within_loop);
  s.hooks_installed = false;
}

} // namespace

namespace pscm {

client_s *client_at(int index) {
  // Negative indices and indices past the end give null, like a free slot.
  if (index < 0 || index >= static_cast<int>(s.clients.size()))
    return nullptr;
  return s.clients[static_cast<std::size_t>(index)].get();
}

bool valid_client(int index, bool any_allowed) {
  // Index -1 passes only when `any_allowed` is true; any other unregistered index is reported.
  if ((any_allowed && index == -1) || client_at(index) != nullptr)
    return true;
  kvui::report(std::source_location::current(), "PSCM client %d is not registered", index);
  return false;
}

void for_each_client(const std::function<void(int, client_s &)> &fn) {
  // The (index, serial) pairs are copied first because `fn` may register or deregister clients.
  // Each slot is then looked up again. For example, if client 2 with serial 5 is deregistered
  // during the walk and its slot goes to a new client with serial 9, slot 2 is skipped because 9
  // differs from 5.
  std::vector<std::pair<int, unsigned>> visit;
  for (std::size_t i = 0; i < s.clients.size(); ++i)
    if (s.clients[i] != nullptr)
      visit.emplace_back(static_cast<int>(i), s.clients[i]->serial);
  for (auto [index, serial] : visit)
    if (client_s *c = client_at(index); c != nullptr && c->serial == serial)
      fn(index, *c);
}

bool deliverable(const client_s &c) {
  // A client with no notify never hears anything. One registered with PSCM_REG_ONLY_WHILE_ACTIVE
  // hears only while the persistent selection is active.
  return c.notify != nullptr &&
         ((c.flags & PSCM_REG_ONLY_WHILE_ACTIVE) == 0 || SEL_PSCM_pers_is_active());
}

void tell(client_s &c, PSCM_notify_reason_e reason, void *data) {
  try {
    c.notify(reason, data);
  } catch (const ERROR_exception_s &error) {
    ERROR_lprintf("PSCM: a client's notification %d failed with error %d\n", reason,
                  error.code());
    if (!s.kept_error)
      s.kept_error = std::current_exception();
  }
}

void raise_kept() {
  // The kept error is always cleared, but it is rethrown only under checking; otherwise it is
  // dropped after being logged.
  std::exception_ptr error = std::exchange(s.kept_error, nullptr);
  if (error && kvui::checking())
    std::rethrow_exception(error);
}

// The default `skip` of -1 matches no index, so no client is skipped.
void tell_all(PSCM_notify_reason_e reason, void *data, int skip) {
  for_each_client([&](int index, client_s &c) {
    if (index != skip && deliverable(c))
      tell(c, reason, data);
  });
}

void tell_private(PSCM_notify_reason_e reason, unsigned support) {
  for_each_client([&](int, client_s &c) {
    // A `support` of 0 matches every client with a private selection, since any bits masked with 0
    // equal 0.
    if (c.private_selection && (c.support & support) == support && deliverable(c))
      tell(c, reason, nullptr);
  });
}

// Returns a reference, so the edit commands and PSCM_set_client_private_insert_status all read and
// write this one value.
int &insert_status() { return s.insert_status; }

} // namespace pscm

int PSCM_client_register(const PSCM_registration_s *r) {
  if (r == nullptr)
    return PSCM_NO_CLIENT;
  // Formats count only with PSCM_REG_FORMATS set. A count outside 0 to PSCM_MAX_FORMATS refuses
  // the whole registration.
  const int n_formats = (r->flags & PSCM_REG_FORMATS) != 0 ? r->n_formats : 0;
  if (n_formats < 0 || n_formats > PSCM_MAX_FORMATS) {
    kvui::report(std::source_location::current(),
                 "PSCM registration with %d clipboard data types refused", r->n_formats);
    return PSCM_NO_CLIENT;
  }
  auto c = std::make_unique<pscm::client_s>();
  // Each callback is taken only when its flag is set; the others stay null.
  if ((r->flags & PSCM_REG_ACCEPT_OBJECT) != 0)
    c->accept_object = r->accept_object;
  if ((r->flags & PSCM_REG_NOTIFY) != 0)
    c->notify = r->notify;
  if ((r->flags & PSCM_REG_FILTERS_PERSISTENT) != 0)
    c->filters_persistent = r->filters_persistent;
  c->formats.assign(r->formats, r->formats + n_formats);
  c->format_global.assign(r->format_global, r->format_global + n_formats);
  c->flags = r->flags;
  c->serial = s.next_serial++;
  int index = -1;
  // The lowest free slot is reused, and the table grows only when none is free. For example, with
  // slots [A, null, B] the new client gets index 1.
  for (std::size_t i = 0; i < s.clients.size() && index < 0; ++i)
    if (s.clients[i] == nullptr)
      index = static_cast<int>(i);
  if (index < 0) {
    index = static_cast<int>(s.clients.size());
    s.clients.emplace_back();
  }
  s.clients[static_cast<std::size_t>(index)] = std::move(c);
  // A new client may want the persistent context filtered, so the filter and hooks are decided
  // again.
  PSCM_reset_selection_filter();
  return index;
}

int PSCM_client_deregister(int client) {
  if (!pscm::valid_client(client, false))
    return PSCM_NO_CLIENT;
  // Resetting the slot, rather than erasing it, keeps the other clients' indices valid.
  s.clients[static_cast<std::size_t>(client)].reset();
  PSCM_reset_selection_filter();
  // PSCM_NO_CLIENT is returned on success too, so a caller can store the result as its cleared id.
  return PSCM_NO_CLIENT;
}

void PSCM_allow_suppressed_component_selection(bool allow) { s.allow_suppressed = allow; }
bool PSCM_ask_hooks_installed() { return s.hooks_installed; }

void PSCM_reset_selection_filter() {
  ++s.counts.filter_resets;
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  bool wanted = false;
  // Every client's filters_persistent is called, highest index first. The call comes before `||
  // wanted`, so it still runs after an earlier client has already said yes.
  for (int i = static_cast<int>(s.clients.size()) - 1; i >= 0; --i)
    if (pscm::client_s *c = pscm::client_at(i); c != nullptr && c->filters_persistent != nullptr)
      wanted = c->filters_persistent(persistent) || wanted;
  // The persistent context is filtered only while a client asks for it;
  // without one it takes what its selection mode takes.
  if (persistent != nullptr)
    SEL_register_pscm_filter_cb(wanted ? accept_filter : nullptr);
  // The hooks are touched only when the wanted state differs from the installed one; otherwise
  // only the filter is set again.
  if (wanted == s.hooks_installed)
    return;
  if (wanted) {
    install_hooks();
    return;
  }
  // Teardown runs in order: undo handler, hooks, gesture mask, then a notice to clients of any
  // undo being backed out, a clear of active lists, and finally the kept error.
  if (!UNDO_is_backing())
    UNDO_set_handler(PSCM_reset_selection_filter);
  uninstall_hooks();
  // The gestures the persistent context took before the hooks come back:
  // a mask of 0 would stop every pick in the main window.
  if (persistent != nullptr)
    GIT_set_gesture_mask(persistent, s.mask_before_hooks);
  // While undo is backing, PSCM_notify_clients is silent, so the clients hear of the undo here
  // instead.
  if (UNDO_is_backing())
    pscm::tell_all(PSCM_UNDONE, nullptr);
  if (SEL_PSCM_pers_is_active())
    SEL_PSCM_clear_psls(true, true, false, true);
  pscm::raise_kept();
}

void PSCM_freed_list() {
  // Unlike the retained and cleared notices, this one is not counted.
  pscm::tell_all(PSCM_CLEAR, nullptr);
  pscm::raise_kept();
}

void PSCM_persistent_selection_list_retained() {
  ++s.counts.retained;
  pscm::tell_all(PSCM_LIST_RETAINED, nullptr);
  pscm::raise_kept();
}

void PSCM_persistent_selection_list_cleared() {
  ++s.counts.cleared;
  pscm::tell_all(PSCM_LIST_CLEARED, nullptr);
  pscm::raise_kept();
}

// Returns a copy of the counters, so later notices do not change what the caller holds.
PSCM_notice_counts_s PSCM__ask_notice_counts() { return s.counts; }

void PSCM_dump_state() {
  ERROR_lprintf("PSCM : \n");
  // Logs each client's private-selection flag, then each persistent entity and whether its object
  // is still alive.
  pscm::for_each_client([](int index, pscm::client_s &c) {
    ERROR_lprintf("       Client %i --> private selection \"%s\"; \n", index,
                  c.private_selection ? "y" : "n");
  });
  if (KVUI_selection_s *persistent = SEL_ask_persistent_context()) {
    SEL_selected_object_s *cursor = nullptr;
    while (SEL_find_next_in_list(&persistent->selected_list, &cursor))
      ERROR_lprintf("       Entity %u --> %s\n", cursor->eid,
                    OM_is_object_alive(cursor->eid) ? "live" : "no object");
  }
  ERROR_lprintf("\n");
}

void PSCM_check_list() {
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  if (persistent == nullptr)
    return;
  SEL_selected_object_s *cursor = nullptr;
  // An entity tag whose object is no longer alive goes to sel::raise with code 590010.
  while (SEL_find_next_in_list(&persistent->selected_list, &cursor))
    if (!OM_is_object_alive(cursor->eid))
      sel::raise(590010, "Tag %u on global selection list but has NULL object", cursor->eid);
}
