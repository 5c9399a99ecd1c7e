// Activation notices between a dialog and the dialog beneath it, the modal
// state of dialogs with the stack of persistent modal dialogs, and the
// questions asked while a Cancel callback runs.
#include "kvui/base/release.h"
#include "kvui/session/dialogs/dlg_create_state.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/session/dialogs/stack/dlg_active_internal.h"
#include <kvui/evt.h>
#include <kvui/tile.h>
#include <kvui/ui_states.h>

using namespace kvui::run;

namespace {

namespace text {
constexpr const char *MODELESS_NOT_TOP = "Setting Modeless to non top Persistent dialog";
constexpr const char *TOO_MANY = "Too many Persistent modal dialogs.";
constexpr const char *OUT_OF_SYNC = "Persistent dialog modality is out of sync.";
} // namespace text

// Builds an activation record from `reason_record`, puts the other dialog's id in `integer_value`
// and the flag as 1 or 0 in `event_value1`, then runs the dialog's activation callbacks.
void notify(int dialog, unsigned dialog_id, bool flag) {
  KVUI_value_cb_s record = reason_record(KVUI_DIALOG_ACTIVATION_REASON);
  record.integer_value = static_cast<int>(dialog_id);
  record.event_value1 = flag ? 1 : 0;
  run_dialog_callbacks(dialog, KVUI_DIALOG_ACTIVATION_REASON, &record, true);
}

// The active dialog beneath, unless it is a stranded top dialog.
int dialog_beneath(int dialog) {
  // The dialog beneath is the first active dialog of the prior tile dialog; the dialog itself and
  // a top dialog marked stranded are refused, so neither gets a notice meant for a dialog beneath.
  const TILE_dialog_index_t prior = DLG_ask_prior_tile_dialog(DLG__ask_tile_dialog(dialog));
  if (prior == TILE_NULL_DIALOG_INDEX)
    return DLG_NULL_DIALOG;
  const int beneath = DLG__find_active_tile_dialog(prior);
  const KVUI_dialog_header_s *h = DLG__ask_header(beneath);
  if (h == nullptr || beneath == dialog || (h->top && h->stranded))
    return DLG_NULL_DIALOG;
  return beneath;
}

// Tells the new dialog, once its loop first runs, that it is active.
bool announce_activation(void *) {
  build_state_s &b = build();
  const int dialog = b.pending_activation;
  // Clears the waiting dialog and removes this callback before notifying, so each announcement
  // runs at most once.
  b.pending_activation = DLG_NULL_DIALOG;
  EVT_remove_event_cb(announce_activation);
  if (dialog != DLG_NULL_DIALOG && DLG_is_dialog_active(dialog))
    notify(dialog, DLG_NULL_DIALOG_ID, true);
  return false;
}

void drop_waiting_notice(int dialog) {
  build_state_s &b = build();
  // Only the dialog whose announcement is waiting can drop it; closing any other dialog leaves it
  // queued.
  if (b.pending_activation != dialog || dialog == DLG_NULL_DIALOG)
    return;
  b.pending_activation = DLG_NULL_DIALOG;
  EVT_remove_event_cb(announce_activation);
}

// The current release's check only.
[[maybe_unused]] void report_modeless_not_top() {
  ERROR_assertion_failed(__FILE__, __LINE__, text::MODELESS_NOT_TOP);
}

} // namespace

namespace kvui::run {

void activation_notices(int dialog, bool shown) {
  if (!shown) {
    end_activation_notices(dialog);
    return;
  }
  const KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  // Unknown dialogs and top dialogs send no notices when shown.
  if (h == nullptr || h->top)
    return;
  const int beneath = dialog_beneath(dialog);
  if (beneath != DLG_NULL_DIALOG)
    notify(beneath, h->dialog_id, false);
  build_state_s &b = build();
  // At most one announcement waits at a time, so a dialog shown while another's is queued gets
  // none; neither does a dialog with no activation callback.
  if (!has_dialog_callback(dialog, KVUI_DIALOG_ACTIVATION_REASON) ||
      b.pending_activation != DLG_NULL_DIALOG)
    return;
  b.pending_activation = dialog;
  EVT_attribute_t attributes;
  // Queued at `EVT_PRIOR_WHILE_LOOP`, so `announce_activation` runs once the new dialog's loop
  // first runs, not while it is still being shown.
  EVT_init_attributes(announce_activation, nullptr, EVT_PRIOR_WHILE_LOOP, &attributes);
  EVT_add_event_cb(&attributes);
}

void end_activation_notices(int dialog) {
  // Drops a queued announcement first, so a dialog closed before its loop ran is never told it
  // became active.
  drop_waiting_notice(dialog);
  if (!DLG_is_dialog_active(dialog))
    return;
  notify(dialog, DLG_NULL_DIALOG_ID, false);
  const int beneath = dialog_beneath(dialog);
  if (beneath == DLG_NULL_DIALOG)
    return;
  // The dialog beneath receives the closing dialog's id only when it is a top dialog; otherwise it
  // gets the null id.
  const unsigned id = DLG_is_top(beneath) ? DLG_ask_dialog_id(dialog) : DLG_NULL_DIALOG_ID;
  notify(beneath, id, true);
}

} // namespace kvui::run

void DLG_set_dialog_modal(int dialog, bool modal, bool flag) {
  const KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  if (h == nullptr)
    return;
  auto &stack = persistent_modal();
  const bool persistent = h->dialog_class == KVUI_DIALOG_CLASS_PERSISTENT;
  if constexpr (kvui::earlier_release) {
    // The earlier release keeps one persistent modal dialog.
    if (persistent && modal) {
      // The earlier release keeps at most one entry; a second, different persistent modal dialog
      // is reported at checking level and then replaces the first.
      if (checking() && !stack.empty() && stack.back().first != dialog)
        ERROR_internal(text::TOO_MANY);
      stack.clear();
      stack.emplace_back(dialog, flag);
    } else if (persistent) {
      if (checking() && stack.empty())
        ERROR_internal(text::OUT_OF_SYNC);
      stack.clear();
    } else {
      // In the earlier release, any non-persistent dialog empties the stack.
      stack.clear();
    }
  } else {
    if (persistent && modal) {
      // The current release stacks entries; making a persistent dialog modeless pops the last
      // entry whichever dialog it holds.
      stack.emplace_back(dialog, flag);
    } else if (persistent) {
      if (stack.empty())
        report_modeless_not_top();
      else
        stack.pop_back();
    } else if (!stack.empty()) {
      // A non-persistent dialog while persistent modal dialogs are stacked is reported and leaves
      // the stack as it is.
      report_modeless_not_top();
    }
  }
  // The tile layer is told only when the dialog has a tile dialog; the stack changes either way.
  if (h->tile_dialog != TILE_NULL_DIALOG_INDEX)
    TILE_set_dialog_modal(h->tile_dialog, modal, flag);
}

int DLG_ask_persistent_modal_dialog() {
  const auto &stack = persistent_modal();
  // The most recently stacked persistent modal dialog, or `DLG_NULL_DIALOG` when the stack is
  // empty.
  return stack.empty() ? DLG_NULL_DIALOG : stack.back().first;
}

void DLG_process_cancel_callback(int context) {
  // Outside a Cancel callback this does nothing.
  if (!build().in_cancel_cb)
    return;
  ERROR_check(context == EVT_EVENT_MESSAGE_BOX, "context == EVT_EVENT_MESSAGE_BOX");
  // Inside a Cancel callback only the message-box context is expected; the current dialog is then
  // shown if it was hidden.
  show_if_hidden(DLG_ask_current());
}

bool DLG_is_cancel_user_action() {
  // A Cancel counts as a user action unless it runs inside a Cancel callback while a rewind is
  // suspended or a pending response is active. Outside Cancel callbacks the answer is always true.
  return !(build().in_cancel_cb && (KVUI_is_rewind_suspended() || DLG_is_pending()));
}
