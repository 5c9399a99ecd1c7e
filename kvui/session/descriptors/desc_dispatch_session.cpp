// Session state of item dispatch and the item operations, and the
// windowing layer's item tables.
#include "basesvc/errors/error.h"
#include <kvui/dbar.h>
#include "kvui/session/descriptors/desc_internal.h"
#include "kvui/session/descriptors/desc_ops_internal.h"
#include "kvui/base/window_tables.h"
#include "kvui/base/session_state.h"

namespace kvui::desc_ops {

namespace {

// A table the layer did not register stands in as one without slots, so
// that each wrapper finds no function and does nothing.
template <typename Table> const Table &or_empty(const Table *table) {
  static const Table none{};
  return table ? *table : none;
}

} // namespace

state_s &state() {
  static state_s session;
  return session;
}

const DESC_util_table_s &util() { return or_empty(kvui::desc::util_table()); }

const DESC_method_table_s &methods() {
  return or_empty(kvui::window_table(state().method_table, DESC_METHOD_TABLE));
}

const DESC_list_table_s &lists() {
  return or_empty(kvui::window_table(state().list_table, DESC_LIST_TABLE));
}

void log_trapped(const char *where, int code) { ERROR_lprintf(MSG_TRAPPED, where, code); }

void check_widget(const KVUI_descriptor_s *desc) {
  if (desc != nullptr && desc->widget == nullptr)
    ERROR_internal(MSG_WIDGET_NULL);
}

} // namespace kvui::desc_ops

void DESC_OPS__reset_for_tests() {
  kvui::desc_ops::state() = kvui::desc_ops::state_s{};
  DBAR_init_verify_focus_out_cb();
  DBAR_set_verify_focus_out_enabled(true);
  if constexpr (!kvui::earlier_release)
    kvui::desc_ops::set_dispatch_switches(kvui::desc_ops::dispatch_switches_t{}.set());
}

namespace {
const kvui::session_registration session_registration{"item dispatch", DESC_OPS__reset_for_tests};
} // namespace
