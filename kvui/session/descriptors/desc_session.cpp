// The descriptor pieces' session state, their reports and the small helpers
// they share.
#include <cstdarg>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/session/descriptors/desc_internal.h"
#include "kvui/session/dialogs/dlg_header_lookup.h"
#include "kvui/base/reports.h"
#include "kvui/base/window_tables.h"
#include "winlayer/graphics/uip.h"
#include "kvui/base/session_state.h"

namespace kvui::desc {

// A function-local static, built on the first call and shared by every descriptor piece;
// DESC__reset_for_tests assigns a fresh default to it.
state_s &state() {
  static state_s session;
  return session;
}

// Reports and returns null for an unknown dialog, a dialog without descriptors, or an item outside
// 0 to nextAvailable - 1.
KVUI_descriptor_s *dialog_item(int dialog, int item) {
  KVUI_dialog_header_s *header = header_of(dialog);
  if (!ERROR_check(header != nullptr, "header != NULL"))
    return nullptr;
  if (!ERROR_check(header->descriptors != nullptr && item >= 0 && item < header->nextAvailable,
                   "num < count"))
    return nullptr;
  return &header->descriptors[item];
}

// Finds the index by comparing addresses over the used part of the array. It gives -1 for null,
// for a dialog without descriptors, or for an address not found there.
int position_in_dialog(const KVUI_descriptor_s *desc) {
  if (desc == nullptr)
    return -1;
  const KVUI_dialog_header_s *header = header_of(desc->dialog);
  if (header == nullptr || header->descriptors == nullptr)
    return -1;
  for (int i = 0; i < header->nextAvailable; ++i)
    if (&header->descriptors[i] == desc)
      return i;
  return -1;
}

// The table is queried only while the cached pointer is null, so a null answer is queried again on
// the next call.
const DESC_create_table_s *create_table() {
  state_s &s = state();
  if (s.create_table == nullptr)
    s.create_table = static_cast<const DESC_create_table_s *>(UIP_query_interface(DESC_CREATE_TABLE));
  return s.create_table;
}

const DESC_util_table_s *util_table() {
  return kvui::window_table(state().util_table, DESC_UTIL_TABLE);
}

} // namespace kvui::desc

void DESC__reset_for_tests() {
  // The pool table lives in the "UI Tools Area", whose owner releases it.
  kvui::desc::state() = kvui::desc::state_s{};
}

namespace {
const kvui::session_registration session_registration{"item descriptors", DESC__reset_for_tests};
} // namespace
