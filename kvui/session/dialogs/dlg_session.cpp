#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/session/dialogs/dlg_header_lookup.h"
#include "kvui/session/dialogs/dlg_internal.h"
#include "kvui/base/session_state.h"

namespace kvui::dlg {

state_s &state() {
  static state_s s;
  return s;
}

list_s &list_of(DLG_list_t kind) { return state().lists[kind]; }

bool checking2() { return ERROR_ask_checking_level() >= 2; }

} // namespace kvui::dlg

namespace {
// The prompt and the property-page lists a header owns are its own
// copies, which nothing else holds.
void free_header_copies(const kvui::dlg::state_s &s) {
  for (KVUI_dialog_header_s *h : s.header_addresses) {
    SM_free(h->attributes.prompt);
    h->attributes.prompt = nullptr;
    SM_free(h->attributes.property_titles);
    h->attributes.property_titles = nullptr;
    SM_free(h->property_page_indexes);
    h->property_page_indexes = nullptr;
  }
}
} // namespace

void DLG__reset_for_tests() {
  free_header_copies(kvui::dlg::state());
  // The header blocks stay with the memory allocator, which tracks them;
  // the dialog manager only forgets them, as other state may still point
  // into them.
  kvui::dlg::state() = kvui::dlg::state_s{};
  kvui::dlg::header_lookup = {};
}

namespace {
const kvui::session_registration session_registration{"dialog headers and lists", DLG__reset_for_tests};
} // namespace
