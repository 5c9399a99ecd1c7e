// Tree controls of dialogs: the tree list the descriptor layer made for a
// tree-control item, made again or deleted while the dialog is up, and tree
// icons from the windowing layer's bitmap service ("MTBitmap").
#include <cstdint>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/access/mt_item_access_internal.h"
#include "winlayer/dialogs/mt_service_tables.h"
#include <kvui/desc_ops.h>
#include <kvui/desc_steps.h>
#include <kvui/kvtl.h>
#include <kvui/mt_tree.h>
#include <kvui/tile.h>

namespace {

constexpr const char *NOT_TREE_ITEM = "This function is only used for tree control items";
constexpr const char *WIDGETS_NOT_BUILT = "The widgets for this item are not build";
// Room left beside a tree as wide as the dialog area.
constexpr int AREA_MARGIN = 5;
constexpr int DEFAULT_HEIGHT = 100;

struct state_s {
  MT_bitmap_table_s *bitmaps = nullptr;
};
state_s s;
const kvui::session_registration reg{"tree controls", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// The tree-control item with built widgets, or an internal error and null.
KVUI_descriptor_s *tree_item(DLG_cb_data_s *handle, int item) {
  KVUI_descriptor_s *desc = kvui::mtrt::reported_lookup(handle, item);
  if (desc == nullptr)
    return nullptr;
  if (desc->type != KVUI_TREE_CONTROL) {
    ERROR_internal(NOT_TREE_ITEM);
    return nullptr;
  }
  if (desc->widget == nullptr) {
    ERROR_internal(WIDGETS_NOT_BUILT);
    return nullptr;
  }
  return desc;
}

TL_tree_list_s *tree_of(const KVUI_descriptor_s *desc) {
  return static_cast<TL_tree_list_s *>(desc->list_handle);
}

} // namespace

TL_tree_list_s *MT_ask_tree_control(DLG_cb_data_s *handle, int item) {
  const KVUI_descriptor_s *desc = tree_item(handle, item);
  return desc == nullptr ? nullptr : tree_of(desc);
}

TL_tree_list_s *MT_recreate_tree_control(DLG_cb_data_s *handle, int item) {
  KVUI_descriptor_s *desc = tree_item(handle, item);
  if (desc == nullptr)
    return nullptr;
  if (tree_of(desc) == nullptr) {
    int width = desc->width;
    if (width == 0) {
      std::uint16_t area_width = 0;
      TILE_ask_dialog_area_size(&area_width, nullptr);
      width = area_width - AREA_MARGIN;
    }
    const int height = desc->height != 0 ? desc->height : DEFAULT_HEIGHT;
    DESC_create_tree(desc, nullptr, width, height);
  }
  return tree_of(desc);
}

void MT_delete_tree_control(DLG_cb_data_s *handle, int item) {
  KVUI_descriptor_s *desc = tree_item(handle, item);
  if (desc == nullptr)
    return;
  TL_tree_list_s *tree = tree_of(desc);
  if (tree == nullptr) {
    ERROR_internal(WIDGETS_NOT_BUILT);
    return;
  }
  TL_delete_tree(tree);
  KVTL_undo_tree_removed_from_dialog(tree);
  desc->list_handle = nullptr;
}

void *MT_ask_tree_icon(DLG_cb_data_s *handle, const char *bitmap_name) {
  return kvui::call_slot(kvui::window_table(s.bitmaps, MT_BITMAP_TABLE),
                         &MT_bitmap_table_s::ask_tree_icon, static_cast<void *>(nullptr),
                         handle, bitmap_name);
}

void MT_register_tree_event_handler() { DESC_register_tree_event_handler(); }
