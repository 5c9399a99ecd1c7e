// The reset of the dialog manager at a module change or the toolkit's
// start, and its shutdown at the end of a checking session.
#include <kvui/dbar.h>
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/desc.h>
#include "kvui/session/dialogs/dlg_internal.h"
#include <kvui/dlg_run.h>
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/session/dialogs/stack/dlg_active_internal.h"
#include "kvui/session/dialogs/stack/dlg_stack_internal.h"
#include "kvui/session/tiles/tile_internal.h"
#include <kvui/uicom.h>

using namespace kvui::dlg_stack;

namespace {

// Persistent dialogs are left untouched. Top dialogs that pass the rebuild test are unlinked and
// kept for rebuild, with their popups unconfigured and freed; all others are deactivated.
bool reset_one(DLG_list_elem_s *, int dialog, unsigned, void *) {
  KVUI_dialog_header_s *h = header_of(dialog);
  if (h == nullptr || h->dialog_class == KVUI_DIALOG_CLASS_PERSISTENT)
    return false;
  if (h->tile_dialog != TILE_NULL_DIALOG_INDEX)
    TILE__clear_tile_callback(h->tile_dialog);
  if (h->top && DLG__passes_rebuild_test(h->dialog_id)) {
    if (h->desc_control_pos != DLG_NULL_DESC_POOL)
      DESC_null_descriptor_pool(h);
    DLG__unlink_from_active(dialog);
    DLG__keep_for_rebuild(dialog);
    DLG__configure_popup_list(h, false);
    DLG__free_popup_list(h);
    return false;
  }
  // This makes the next popup configuration, in DLG__configure_popup_list, use the old application
  // id.
  if (state().change_kv_application)
    state().use_previous_application = true;
  // Whether the dialog may be cached is read before DLG_deactivate_dialog runs; only a header with
  // a real id and can_cache set keeps its contents.
  const bool may_cache = h->dialog_id != DLG_NULL_DIALOG_ID && h->can_cache;
  DLG_deactivate_dialog(dialog, false);
  if (!may_cache)
    DLG__clear_header_for_reuse(h);
  // Answering false keeps the walk going, so every active dialog is reset.
  return false;
}

bool release_dialog(DLG_list_elem_s *, int dialog, unsigned, void *) {
  KVUI_dialog_header_s *h = header_of(dialog);
  if (h == nullptr)
    return false;
  // Only an active dialog is detached from its dialog bar; the descriptors and tile are released
  // in both cases.
  if (h->status == DLG_HEADER_ACTIVE)
    DBAR_detach_dialog(dialog, h->dialog_bar_data);
  DLG__release_descriptors_and_tile(h);
  return false;
}

} // namespace

void DLG_reset() {
  DLG_show_lists(text::RESET_START, DLG_SHOW_LISTS_RESET_START);
  DLG__walk_active_list(reset_one, nullptr);
  // The navigation update runs after the walk, with no dialog.
  DLG_do_nav_update_cb(DLG_NULL_DIALOG);
  DLG_show_lists(text::RESET_FINISH, DLG_SHOW_LISTS_RESET_FINISH);
}

void DLG_shutdown() {
  // Normal sessions leave the release to the end of the process.
  if (!checking())
    return;
  // All lists are walked here, not only the Active List.
  DLG__walk_all_lists(release_dialog, nullptr);
  SM_free_area(UICOM_ask_attr_area());
  kvui::dlg::state().shut_down = true;
}
