// The Edit commands through the persistent selection's clients: which of
// Cut, Copy, Delete, Paste and Paste Special the main menubar offers, and
// what each command tells the clients.
#include "basesvc/session/clipboard.h"
#include "commonkit/stub.h"
#include "kvui/base/guards.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "seli/model/pscm/pscm_internal.h"
#include <kvui/mb.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>

namespace {

// In the sketcher's task environment, only this data type counts for a paste (see
// counts_for_paste).
constexpr const char *SKETCHER_DATA_TYPE = "VELK_Sketcher_Curves";
// A client with a private selection and any of these bits counts as offering cut/copy/delete in
// PSCM_set_client_private_selection.
constexpr unsigned CUT_COPY_DELETE = PSCM_SUPPORT_CUT | PSCM_SUPPORT_COPY | PSCM_SUPPORT_DELETE;

struct state_s {
  // True while clear runs, so that a clear reached again from within it returns at once.
  bool clearing = false;
};
state_s s;
const kvui::session_registration reg{"persistent selection edit commands", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// Whether a data type counts for a paste now: in the sketcher's task
// environment only the sketcher's curves do.
bool counts_for_paste(unsigned type, bool sketcher_rule) {
  // A type that is not on the clipboard never counts. With `sketcher_rule` false, the task
  // environment is not consulted.
  if (!CLIPBOARD_check(type))
    return false;
  return !sketcher_rule || !kvUImenuBarInState(KVSTATE_IN_SKETCHER_TASK_ENV) ||
         type == CLIPBOARD_establish_datatype(SKETCHER_DATA_TYPE);
}

bool any_type(const pscm::client_s &c, bool global, bool sketcher_rule) {
  // A non-zero `format_global` entry marks the format at the same index as a global type; only
  // entries of the asked kind are tested.
  for (std::size_t i = 0; i < c.formats.size(); ++i)
    if ((c.format_global[i] != 0) == global && counts_for_paste(c.formats[i], sketcher_rule))
      return true;
  return false;
}

bool pastable(unsigned private_support, bool sketcher_rule) {
  bool own = false, global = false;
  // "Own" needs a client with a private selection, any of the asked support bits, and any type of
  // either kind on the clipboard, with no sketcher rule. "Global" needs any client at all with a
  // global type under the sketcher rule.
  pscm::for_each_client([&](int, pscm::client_s &c) {
    if (c.private_selection && (c.support & private_support) != 0 &&
        (any_type(c, false, false) || any_type(c, true, false)))
      own = true;
    if (any_type(c, true, sketcher_rule))
      global = true;
  });
  return own || global;
}

void after_paste() {
  pscm::for_each_client([](int, pscm::client_s &c) {
    // The client hears once for each of its own types found on the clipboard, so a client with two
    // such types hears twice.
    if (!c.private_selection || (c.support & PSCM_SUPPORT_AFTER_PASTE) == 0 || !pscm::deliverable(c))
      return;
    for (std::size_t i = 0; i < c.formats.size(); ++i)
      if (c.format_global[i] == 0 && CLIPBOARD_check(c.formats[i]))
        pscm::tell(c, PSCM_AFTER_PASTE, nullptr);
  });
  // Set after the walk, even when no client heard.
  pscm::insert_status() = PSCM_INSERT_DONE;
}

bool searching() { return pscm::insert_status() == PSCM_INSERT_SEARCHING; }

void paste(PSCM_notify_reason_e event) {
  int &status = pscm::insert_status();
  // A refusal carries over, so a refused paste offers nothing and ends in the dialog.
  if (status != PSCM_INSERT_REFUSED)
    status = PSCM_INSERT_SEARCHING;
  // The offer of a client's own types to its private selection.
  pscm::for_each_client([&](int, pscm::client_s &c) {
    if (!c.private_selection || (c.support & PSCM_SUPPORT_PASTE_OFFER) == 0)
      return;
    // A client answering an offer through PSCM_set_client_private_insert_status can end the
    // search; searching() is checked before each format.
    for (std::size_t i = 0; i < c.formats.size() && searching(); ++i)
      if (c.format_global[i] == 0 && CLIPBOARD_check(c.formats[i]) && pscm::deliverable(c))
        pscm::tell(c, PSCM_PASTE_OFFER, nullptr);
  });
  // Own types go first and only to clients with PSCM_SUPPORT_PASTE_OWN; global types then go to
  // every client.
  for (bool global : {false, true})
    pscm::for_each_client([&](int, pscm::client_s &c) {
      if (!global && (c.support & PSCM_SUPPORT_PASTE_OWN) == 0)
        return;
      for (std::size_t i = 0; i < c.formats.size() && searching(); ++i)
        if ((c.format_global[i] != 0) == global && counts_for_paste(c.formats[i], true)) {
          if (pscm::deliverable(c))
            pscm::tell(c, event, nullptr);
          // The paste counts as taken even when the client cannot hear now. Because searching()
          // then fails, no later format or client is offered the paste.
          status = PSCM_INSERT_TAKEN;
        }
    });
  // A client that set TAKEN itself has already run after_paste, which left the status at DONE, so
  // this does not run a second time.
  if (status == PSCM_INSERT_TAKEN)
    after_paste();
  // Only a paste nobody took, or one that was refused, shows the dialog; DONE and TAKEN do not.
  if (status == PSCM_INSERT_SEARCHING || status == PSCM_INSERT_REFUSED) {
    if (STUB_mtInformationDialog_fn_t box = STUB_ask_mtInformationDialog_fp()) {
      const char *lines[] = {"Unable to paste the type of data on the clipboard"};
      box("Paste", lines, 1, false, nullptr);
    }
  }
}

void cut_copy_delete(PSCM_notify_reason_e event) {
  // Delete leaves the insert status alone; cut and copy start a new search.
  if (event != PSCM_DELETE)
    pscm::insert_status() = PSCM_INSERT_SEARCHING;
  if (event == PSCM_CUT)
    pscm::tell_private(PSCM_BEFORE_CUT, PSCM_SUPPORT_BEFORE_CUT);
  if (event == PSCM_COPY)
    pscm::tell_private(PSCM_BEFORE_COPY, PSCM_SUPPORT_BEFORE_COPY);
  // Support 0 sends the command to every client with a private selection. The before and after
  // notices go only to clients with the matching support bit.
  pscm::tell_private(event, 0);
  if (event == PSCM_CUT)
    pscm::tell_private(PSCM_AFTER_CUT, PSCM_SUPPORT_AFTER_CUT);
  if (event == PSCM_COPY)
    pscm::tell_private(PSCM_AFTER_COPY, PSCM_SUPPORT_AFTER_COPY);
}

void clear(int asker) {
  if (s.clearing)
    return;
  // restore_on_exit puts `clearing` back when clear returns. Deselecting every object with -1 may
  // come back here, and the guard stops that.
  kvui::restore_on_exit<bool> guard(s.clearing, true);
  PSCM_remove_all_objects(-1);
  // The client that asked for the clear does not hear PSCM_CLEARED.
  pscm::tell_all(PSCM_CLEARED, nullptr, asker);
}

} // namespace

namespace pscm {

void set_menubar_state(int state, bool in) {
  // Enters or leaves the state only when it differs, so repeated syncs do not toggle the menubar.
  if (kvUImenuBarInState(state) == in)
    return;
  MB_menubar_data_s *main = MB_ask_main_menubar();
  if (in)
    smUIenterState(main, state);
  else
    smUIexitState(main, state);
}

void sync_paste_states() {
  // While a transient selection is active, Paste and Paste Special are both off. Paste uses the
  // sketcher rule with own-paste support; Paste Special uses neither.
  const bool transient = PSCM_is_transient_selection_active();
  const bool paste = !transient && pastable(PSCM_SUPPORT_PASTE_OWN, true);
  const bool special = !transient && pastable(PSCM_SUPPORT_PASTE_SPECIAL, false);
  set_menubar_state(KVSTATE_PASTE_OFF, !paste);
  set_menubar_state(KVSTATE_PASTE_SPECIAL_OFF, !special);
}

} // namespace pscm

void PSCM_set_client_private_selection(int client, bool has_private, unsigned support) {
  if (!pscm::valid_client(client, false))
    return;
  pscm::client_s *c = pscm::client_at(client);
  c->private_selection = has_private;
  c->support = support;
  // Counts every client, including this one, that has a private selection and any cut/copy/delete
  // bit.
  int offering = 0;
  unsigned offered = 0;
  pscm::for_each_client([&](int, pscm::client_s &other) {
    if (other.private_selection && (other.support & CUT_COPY_DELETE) != 0) {
      ++offering;
      offered = other.support;
    }
  });
  // With more than one offer, `offered` is cleared, so Cut, Copy and Delete all go off.
  if (offering > 1) {
    kvui::note("More than one PSCM client is offering to support cut/copy/delete - this is a bug");
    offered = 0;
  }
  // For example, a single client offering CUT and COPY turns Copy and Cut on and leaves Delete
  // off. A transient selection turns all three off.
  const bool on = offering == 1 && !PSCM_is_transient_selection_active();
  pscm::set_menubar_state(KVSTATE_COPY_OFF, !(on && (offered & PSCM_SUPPORT_COPY) != 0));
  pscm::set_menubar_state(KVSTATE_CUT_OFF, !(on && (offered & PSCM_SUPPORT_CUT) != 0));
  pscm::set_menubar_state(KVSTATE_DELETE_SELECTED_OFF,
                          !(on && (offered & PSCM_SUPPORT_DELETE) != 0));
}

void PSCM_set_client_private_insert_status(int status) {
  pscm::insert_status() = status;
  // after_paste sets the status to DONE, so a caller that sets TAKEN reads DONE afterwards.
  if (status == PSCM_INSERT_TAKEN)
    after_paste();
}

int PSCM_ask_client_private_insert_status() { return pscm::insert_status(); }

void PSCM_notify_user_event(PSCM_notify_reason_e event, int asker) {
  switch (event) {
  case PSCM_CLEAR: clear(asker); break;
  case PSCM_CUT:
  case PSCM_COPY:
  case PSCM_DELETE: cut_copy_delete(event); break;
  case PSCM_PASTE:
  case PSCM_PASTE_SPECIAL: paste(event); break;
  default:
    kvui::report(std::source_location::current(),
                 "PSCM was notified of invalid or inappropriate user event");
    // An unknown event returns without raising any kept error.
    return;
  }
  pscm::raise_kept();
}
