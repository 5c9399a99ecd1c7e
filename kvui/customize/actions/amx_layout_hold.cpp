// The layout hold: while it is on, the windowing layer batches bar
// changes, and toolbars that are shown or hidden keep their place on screen
// until the hold ends, at the next idle moment at the latest. Then the
// waiting changes are applied together, so the docking area is arranged
// once.
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

#include <algorithm>

#include "basesvc/errors/error.h"
#include <kvui/amx_customize.h>
#include "kvui/customize/dialogs/amx_customize_internal.h"

using namespace kvui::amx;

namespace {

pending_bar_s *pending_of(AMX__action_list_s *list) {
  auto &pending = state().pending;
  auto found = std::find_if(pending.begin(), pending.end(),
                            [list](const pending_bar_s &entry) { return entry.list == list; });
  return found == pending.end() ? nullptr : &*found;
}

bool AMX__end_layout_hold(void *) {
  state().hold_workproc = nullptr;
  AMX__hold_layout(false);
  return true;
}

void apply_pending() {
  // Applying may record nothing new: the hold is off by now.
  std::vector<pending_bar_s> pending = std::move(state().pending);
  state().pending.clear();
  for (pending_bar_s &entry : pending) {
    if (entry.info.position == AMX_DOCK_FLOAT)
      AMX__set_bar_info(entry.list, &entry.info);
    else
      AMX__set_action_list_visibility(entry.list, entry.info.visible);
    AMX__notify_customize_dialog(entry.list, AMX_CUSTOMIZE_LIST_VISIBILITY);
  }
}

} // namespace

namespace kvui::amx {

void record_pending_bar_info(AMX__action_list_s *list, const AMX__bar_info_s &info) {
  if (pending_bar_s *entry = pending_of(list)) {
    entry->info = info;
    return;
  }
  state().pending.push_back(pending_bar_s{list, info});
}

void record_pending_visibility(AMX__action_list_s *list, bool visible) {
  pending_bar_s *entry = pending_of(list);
  if (entry == nullptr) {
    pending_bar_s added{list, {}};
    native_void(&AMX_manager_table_s::ask_bar_info, list->widget, &added.info);
    state().pending.push_back(added);
    entry = &state().pending.back();
  }
  entry->info.visible = visible;
}

bool has_pending(AMX__action_list_s *list) { return pending_of(list) != nullptr; }

bool pending_visibility(AMX__action_list_s *list, bool *visible) {
  const pending_bar_s *entry = pending_of(list);
  if (entry == nullptr)
    return false;
  *visible = entry->info.visible;
  return true;
}

void drop_pending(AMX__action_list_s *list) {
  auto &pending = state().pending;
  std::erase_if(pending, [list](const pending_bar_s &entry) { return entry.list == list; });
}

void free_all_pending() {
  state().pending.clear();
  // The work procedure itself belongs to the event loop's records, which
  // start afresh with the session.
  state().hold_workproc = nullptr;
}

} // namespace kvui::amx

bool AMX__hold_layout(bool on) {
  state_s &st = state();
  if (on) {
    if (st.hold_workproc == nullptr) {
      ERROR_check(st.pending.empty(), "barInfoList == NULL && num_barInfo == 0");
      st.hold_workproc = EVT_add_workproc(AMX__end_layout_hold, nullptr);
    }
    return native(&AMX_manager_table_s::hold_layout, false, true);
  }
  if (st.hold_workproc != nullptr) {
    EVT_remove_workproc(st.hold_workproc);
    st.hold_workproc = nullptr;
  }
  apply_pending();
  return native(&AMX_manager_table_s::hold_layout, false, false);
}

bool AMX__is_layout_held() { return state().hold_workproc != nullptr; }
