// The end of a dialog's life as a live dialog: the start of its header's
// destruction, deactivation (what the dialog owns while it runs is released
// and the header goes to a cache list or the Free List), and reading the
// item values back into the application's variables.
#include <kvui/dbar.h>
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/desc.h>
#include "kvui/session/dialogs/dlg_internal.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/session/dialogs/stack/dlg_active_internal.h"
#include "kvui/session/tiles/tile_internal.h"
#include <kvui/kvtl.h>
#include <kvui/tile.h>

using namespace kvui::dlg;

namespace {

// Items of a dialog whose builder gave them their own text blocks.
void free_item_texts(KVUI_dialog_header_s *h) {
  for (int i = 0; h->descriptors && i < h->nextAvailable; ++i) {
    KVUI_descriptor_s &desc = h->descriptors[i];
    SM_free(desc.extra_text);
    desc.extra_text = nullptr;
    if (!(desc.owned & DESC_OWNS_NAME)) { // a copy the item made frees itself
      SM_free(desc.name);
      desc.name = nullptr;
    }
  }
  h->attributes.has_item_texts = 0;
}

// Tree lists and component items of the dialog's items; with
// `graphics_windows`, the graphics windows' data too (one walk for both).
void free_item_lists(KVUI_dialog_header_s *h, bool graphics_windows) {
  for (int i = 0; h->descriptors && i < h->nextAvailable; ++i) {
    KVUI_descriptor_s &desc = h->descriptors[i];
    if (desc.type == KVUI_TREE_CONTROL) {
      if (auto *tree = static_cast<TL_tree_list_s *>(desc.list_handle)) {
        TL_delete_tree(tree);
        KVTL_undo_tree_removed_from_dialog(tree);
        // A cached or rebuilt item must not find the deleted tree again.
        desc.list_handle = nullptr;
      }
    } else if (desc.type == KVUI_BEGIN_COMPONENT) {
      free_component_items(&desc);
    } else if (graphics_windows && desc.type == KVUI_GRAPHICS_WINDOW) {
      release_item_data(&desc);
    }
  }
}

void free_accelerators(KVUI_dialog_header_s *h) {
  SM_free(h->dialog_accels);
  h->dialog_accels = nullptr;
  h->dialog_accel_count = 0;
  SM_free(h->item_accels);
  h->item_accels = nullptr;
  h->item_accel_count = 0;
}

} // namespace

void kvui::dlg::free_top_dialog_items(int dialog) {
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  if (h == nullptr || h->descriptors == nullptr)
    return;
  free_item_lists(h, false);
  if (h->attributes.has_item_texts)
    free_item_texts(h);
}

void DLG_begin_header_destroy(int dialog) {
  KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  if (!h)
    return;
  ERROR_check(!h->being_destroyed, "!header->being_destroyed");
  h->being_destroyed = 1;
  for (int i = 0; h->descriptors && i < h->nextAvailable; ++i) {
    if (h->descriptors[i].type == KVUI_BEGIN_COMPONENT)
      release_component_data(&h->descriptors[i]);
  }
}

void DLG_deactivate_dialog(int dialog, bool clear_tile_callback) {
  if (state().shut_down)
    return;
  KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  if (!h)
    return;
  DLG_cb_data_s *bar_data = h->dialog_bar_data;
  if (h->attributes.has_item_texts)
    free_item_texts(h);
  if (clear_tile_callback &&
      ERROR_check(h->tile_dialog != TILE_NULL_DIALOG_INDEX,
                  "header->tile_dialog != TILE_NULL_DIALOG_INDEX"))
    TILE__clear_tile_callback(h->tile_dialog);
  free_item_lists(h, true);
  free_accelerators(h);
  DLG__configure_popup_list(h, false);
  DLG__free_popup_list(h);
  if (h->desc_control_pos != DLG_NULL_DESC_POOL)
    DESC_null_descriptor_pool(h);
  DBAR_detach_dialog(dialog, bar_data);
  if (h->dialog_id != DLG_NULL_DIALOG_ID && h->can_cache)
    DLG__deactivate_to_cache(dialog);
  else
    DLG__deactivate_to_free(dialog);

  DLG_set_curr_popup_list_vis(true);
  const int current = DLG_ask_current();
  if (current == DLG_NULL_DIALOG)
    return;
  DBAR_display_for_dialog(current);
  const KVUI_dialog_header_s *ch = DLG__ask_header(current);
  if (!(ch && ch->top && ch->stranded))
    DBAR_notify_tracking(DBAR_TRACKING_DIALOG_DEACTIVATED);
}

void DLG_update_application_vars(int dialog) {
  KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  if (!h)
    return;
  if (!h->descriptors || h->nextAvailable <= 0) {
    if (checking()) {
      note("DLG_update_application_vars (%d) should not be called from here, there are no "
           "descriptors.",
           dialog);
      note("This will be an internal error in a later release.");
    }
    return;
  }
  update_descriptor_app_vars(h->descriptors, h->nextAvailable);
}
