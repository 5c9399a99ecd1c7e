// Persistent dialogs: built once from items, then shown, placed, hidden,
// run modally and deleted by their owner.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/toolkit/item_arrays/mt_items_internal.h"
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>
#include <kvui/evt.h>
#include <kvui/mt_persistent.h>
#include <kvui/tile.h>

namespace {

constexpr const char *OWN_ATTRIBUTES = "Use your own attributes please";
constexpr const char *NOT_PERSISTENT = "Function used on a non-persistent dialog";
constexpr const char *ALREADY_MODAL =
    "The event loop context indicates already active persistent dialog";

int dialog_of(void *dialog_data) {
  const auto *data = static_cast<const DLG_cb_data_s *>(dialog_data);
  // A handle is read as DLG_cb_data_s. Null or any type other than DLG_DIALOG_DATA gives
  // DLG_NULL_DIALOG with no report, unlike persistent_dialog.
  return data != nullptr && data->type == DLG_DIALOG_DATA ? data->index : DLG_NULL_DIALOG;
}

// The persistent dialog of a handle; DLG_NULL_DIALOG (reported) otherwise.
int persistent_dialog(void *dialog_data) {
  const int dialog = dialog_of(dialog_data);
  if (dialog == DLG_NULL_DIALOG || !DLG_is_persistent(dialog)) {
    kvui::report(std::source_location::current(), "%s", NOT_PERSISTENT);
    return DLG_NULL_DIALOG;
  }
  return dialog;
}

TILE_dialog_index_t tile_of(int dialog) {
  const KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  // A dialog with no header yields the null tile index, which callers treat as "no window to
  // place".
  return h != nullptr ? h->tile_dialog : TILE_NULL_DIALOG_INDEX;
}

// Dialogs deleted since the event loop last passed; deactivated at its
// next pass.
std::vector<int> g_deleted;
const kvui::session_registration reg{"deleted persistent dialogs", [] { g_deleted.clear(); }};

bool deactivate_deleted(void *) {
  // The callback removes itself first, so it runs once per scheduling.
  EVT_remove_event_cb(deactivate_deleted);
  // The list is taken before the loop, so a deletion made during this pass starts a new list and
  // schedules a new pass. Only dialogs whose header is still active and persistent get
  // deactivated.
  const std::vector<int> deleted = std::exchange(g_deleted, {});
  for (const int dialog : deleted) {
    const KVUI_dialog_header_s *h = DLG__ask_header(dialog);
    if (h != nullptr && h->status == DLG_HEADER_ACTIVE && DLG_is_persistent(dialog))
      DLG_deactivate_dialog(dialog, true);
  }
  return false;
}

} // namespace

void MT_init_persistent_attr(MT_persistent_attributes_s *attr) {
  if (!ERROR_check(attr != nullptr, "attr != NULL"))
    return;
  *attr = MT_persistent_attributes_s{};
  attr->init_check = MT_PERSISTENT_INIT_CHECK;
  attr->placement_value = 1;
  attr->placement_flag = true;
}

void *MT_create_persistent_dialog(const char *cue, const char *title, int count, MT_item_s *items,
                                  MT_attributes_s *attributes, bool manage) {
  // Without attributes nothing is built and the call reports and returns null.
  if (attributes == nullptr) {
    kvui::report(std::source_location::current(), "%s", OWN_ATTRIBUTES);
    return nullptr;
  }
  kvui::mt::build_request_s r;
  r.dialog_class = KVUI_DIALOG_CLASS_PERSISTENT;
  r.cue = cue;
  r.title = title;
  r.count = count;
  r.items = items;
  r.attributes = attributes;
  r.stack_marker = __builtin_frame_address(0);
  int dialog = DLG_NULL_DIALOG;
  kvui::mt::build_dialog(r, &dialog);
  // A failed build, or one whose dialog has no header, gives null instead of a handle.
  if (dialog == DLG_NULL_DIALOG || DLG__ask_header(dialog) == nullptr)
    return nullptr;
  if (manage)
    DLG_manage_dialog(dialog, false);
  // The callback data returned here is the handle every other function in this file expects.
  return DLG_ask_cb_data(dialog);
}

int MT_show_persistent_dialog(void *dialog_data, const MT_persistent_attributes_s *attr) {
  const int dialog = persistent_dialog(dialog_data);
  if (dialog == DLG_NULL_DIALOG || !ERROR_check(attr != nullptr, "attr!= NULL"))
    return 0;
  if (kvui::checking())
    ERROR_check(attr->init_check == MT_PERSISTENT_INIT_CHECK, "attr->init_check == CHECK_FLAG");
  // Unless do_not_manage is set, the dialog is managed as partial-modal exactly when modality is
  // MT_PERSISTENT_PARTIAL_MODAL.
  if (!attr->do_not_manage)
    DLG_manage_dialog(dialog, attr->modality == MT_PERSISTENT_PARTIAL_MODAL);
  const TILE_dialog_index_t tile = tile_of(dialog);
  const int kind = attr->position_kind;
  // Only position kinds 0 and 2 through 6 go to the tile layer, whose result is returned. Any
  // other kind, such as 1 or 7, or a dialog without a tile, returns the kind itself unchanged.
  if (tile != TILE_NULL_DIALOG_INDEX && (kind == 0 || (kind >= 2 && kind <= 6)))
    return TILE_show_persistent_dialog(tile, kind, attr->x, attr->y, attr->placement_value,
                                       attr->placement_flag);
  return kind;
}

void MT_manage_persistent_dialog(void *dialog_data) {
  // These four only need a dialog handle, not a persistent one. A bad handle is ignored without a
  // report.
  if (const int dialog = dialog_of(dialog_data); dialog != DLG_NULL_DIALOG)
    DLG_manage_dialog(dialog, false);
}

void MT_unmanage_persistent_dialog(void *dialog_data) {
  if (const int dialog = dialog_of(dialog_data); dialog != DLG_NULL_DIALOG)
    DLG_unmanage_dialog(dialog, false);
}

void MT_manage_partial_modal_pers_dlg(void *dialog_data) {
  if (const int dialog = dialog_of(dialog_data); dialog != DLG_NULL_DIALOG)
    DLG_manage_dialog(dialog, true);
}

void MT_unmanage_partial_modal_pers_dlg(void *dialog_data) {
  if (const int dialog = dialog_of(dialog_data); dialog != DLG_NULL_DIALOG)
    DLG_unmanage_dialog(dialog, true);
}

bool MT_is_managed_persistent_dialog(void *dialog_data) {
  const int dialog = dialog_of(dialog_data);
  return dialog != DLG_NULL_DIALOG && DLG_is_managed_dialog(dialog);
}

void MT_position_persistent_dialog(void *dialog_data, int x, int y) {
  const TILE_dialog_index_t tile = tile_of(dialog_of(dialog_data));
  // Without a tile, the failed check is all that happens.
  if (ERROR_check(tile != TILE_NULL_DIALOG_INDEX, "tile_dialog != TILE_NULL_DIALOG_INDEX"))
    TILE_position_persistent_dialog(tile, x, y);
}

void MT_ask_dialog_coords(void *dialog_data, std::int16_t *x, std::int16_t *y) {
  *x = 0;
  *y = 0;
  const TILE_dialog_index_t tile = tile_of(dialog_of(dialog_data));
  std::int32_t width = 0;
  std::int32_t height = 0;
  if (tile != TILE_NULL_DIALOG_INDEX)
    TILE_ask_dialog_coords(tile, x, y, &width, &height);
}

void MT_delete_persistent_dialog(void *dialog_data) {
  const int dialog = persistent_dialog(dialog_data);
  if (dialog == DLG_NULL_DIALOG)
    return;
  // Deleting hides the dialog at once; deactivation waits for the event loop's next pass.
  DLG_unmanage_dialog(dialog, false);
  // A second delete of the same dialog before that pass is ignored.
  if (std::find(g_deleted.begin(), g_deleted.end(), dialog) != g_deleted.end())
    return;
  g_deleted.push_back(dialog);
  // Only the first entry of an empty list adds the callback, so many deletions share one pass.
  if (g_deleted.size() == 1) {
    EVT_attribute_t attr;
    EVT_init_attributes(deactivate_deleted, nullptr, EVT_WITHIN_WHILE_LOOP, &attr);
    EVT_add_event_cb(&attr);
  }
}

void MT_doModal_persistent(void *dialog_data) {
  const int dialog = persistent_dialog(dialog_data);
  if (dialog == DLG_NULL_DIALOG)
    return;
  // A persistent-modal loop is never nested; the call reports and returns.
  if (EVT_loop_ask_current_context() == EVT_EVENT_PERSISTENT_MODAL) {
    kvui::report(std::source_location::current(), "%s", ALREADY_MODAL);
    return;
  }
  if (DLG_is_managed_dialog(dialog))
    DLG_unmanage_dialog(dialog, false);
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  EVT_loop_attributes_s loop;
  EVT_loop_init_attributes(&loop);
  loop.tile_widget = TILE_ask_dialog_handle(h->tile_dialog);
  loop.modal = h->modal;
  loop.dialog = dialog;
  DLG_manage_dialog(dialog, false);
  int response[2] = {0, -1};
  EVT_loop_enter(EVT_EVENT_PERSISTENT_MODAL, h->descriptors, nullptr, response, &loop);
  // The header is looked up again after the loop instead of reusing h. The dialog is unmanaged
  // only if it still has one.
  if (DLG__ask_header(dialog) != nullptr)
    DLG_unmanage_dialog(dialog, false);
}

void MT_end_doModal_persistent(void *) {
  // Sets return value 1 for the running loop only when it is a persistent-modal one. Otherwise the
  // call does nothing.
  if (EVT_loop_ask_current_context() == EVT_EVENT_PERSISTENT_MODAL)
    EVT_loop_set_return_value(1);
}
