// Pending responses: a response given to an item of the top dialog while
// other dialogs are open above it. The dialogs above are cancelled, and when
// the top dialog is coaxed back it answers with the pending pair.
#include <functional>

#include "basesvc/errors/error.h"
#include <kvui/desc.h>
#include "kvui/session/dialogs/stack/dlg_active_internal.h"
#include "kvui/session/dialogs/stack/dlg_stack_internal.h"
#include <kvui/evt.h>

using namespace kvui::dlg_stack;

// `pair[0]` is the item index and `pair[1]` the value; the paused flag is not touched.
void DLG_set_pending(const int pair[2]) {
  if (!ERROR_check(pair != nullptr, "pair != NULL"))
    return;
  state().pending[0] = pair[0];
  state().pending[1] = pair[1];
}

void DLG_ask_pending(int pair[2]) {
  if (!ERROR_check(pair != nullptr, "pair != NULL"))
    return;
  pair[0] = state().pending[0];
  pair[1] = state().pending[1];
}

void DLG_cancel_pending() {
  // Clears the item and the paused flag; `pending[1]` keeps its old value.
  state().pending[0] = NO_PENDING_RESPONSE;
  state().pending_paused = false;
}

bool DLG_is_pending() {
  // A paused pending response counts as not pending.
  return state().pending[0] != NO_PENDING_RESPONSE && !state().pending_paused;
}

void DLG_set_pending_paused(int pause) {
  state_s &s = state();
  if (checking()) {
    ERROR_check(pause == 0 || pause == 1, "pause == TRUE || pause == FALSE");
    ERROR_check(s.pending[0] != NO_PENDING_RESPONSE, "pending_response[0] != NO_PENDING_RESPONSE");
    // Reports a pause request while already paused. These checks run only at checking level, and
    // the flag is set either way.
    ERROR_check((s.pending_paused && s.pending_paused != (pause != 0)) || !s.pending_paused,
                "(pending_paused == TRUE && pending_paused != pause) || pending_paused == FALSE");
  }
  s.pending_paused = pause != 0;
}

bool DLG_is_pending_paused() { return state().pending_paused; }

// Unlike `DLG_cancel_pending`, the paused flag stays.
void DLG__clear_pending() { state().pending[0] = NO_PENDING_RESPONSE; }

bool DLG_set_pending_response(const int pair[2]) {
  if (pair == nullptr)
    return false;
  const KVUI_dialog_header_s *header = header_of(DLG_find_top());
  if (header == nullptr) {
    if (checking() && DLG_find_top() != DLG_NULL_DIALOG)
      note("%s", text::NO_VALID_HEADER);
    return false;
  }
  // The item index must lie among the top dialog's used descriptors, from 0 to `nextAvailable -
  // 1`.
  if (pair[0] < 0 || pair[0] >= header->nextAvailable)
    return false;
  if (header->descriptors == nullptr) {
    if (checking())
      note("%s", text::PENDING_DESCRIPTOR_NULL);
    return false;
  }
  kvUI__setPendingResponse(pair[1], &header->descriptors[pair[0]]);
  return true;
}

void kvUI__setPendingResponse(int value, KVUI_descriptor_s *descriptor) {
  const int top = DLG_find_top();
  const KVUI_dialog_header_s *header = header_of(top);
  if (header == nullptr || header->descriptors == nullptr || descriptor == nullptr)
    return;
  // Only an item of the top dialog can be replayed into it.
  const std::less<const KVUI_descriptor_s *> before;
  // `std::less` gives a total order even for pointers outside the array, so the bounds test is
  // well defined.
  const KVUI_descriptor_s *first = header->descriptors;
  if (before(descriptor, first) || !before(descriptor, first + header->nextAvailable)) {
    ERROR_internal("the pending response names an item outside the top dialog");
    return;
  }
  state_s &s = state();
  // The index is the descriptor's offset in the top dialog; a descriptor at `first + 3` stores 3.
  s.pending[0] = static_cast<int>(descriptor - first);
  s.pending[1] = value;

  int *response = nullptr;
  void *handle = nullptr;
  EVT_loop_ask_thread_info(nullptr, &handle, &response);
  if (response != nullptr)
    *response = DLG_RESPONSE_CANCEL;
  record_pending_response(s.pending, descriptor, DLG_ask_name(top), DLG_ask_title(top));
  EVT_loop_set_return_value(1);
}
