// The data model of a dialog's thumbnail-list item and its native list.
#include <kvui/desc_steps.h>
#include "kvui/toolkit/thumbnails/thumbnail_list_internal.h"
#include "kvui/base/window_tables.h"
#include <kvui/tnl.h>

namespace {
constexpr const char *ITEM_LIST_ID = "THUMBNAIL_LIST";
constexpr const char *ITEM_LIST_TITLE = "THUMBNAIL_LIST_ITEM";
} // namespace

void DESC_create_thumbnail_list(KVUI_descriptor_s *desc, void *parent, int a, int b) {
  if (desc == nullptr)
    return;
  desc->list_handle = nullptr;
  UICOM_thumbnail_list_attributes_t attr;
  MT_init_thumbnail_list_attributes(&attr, ITEM_LIST_ID, ITEM_LIST_TITLE);
  TNL_thumbnail_list_s *list = TNL_init_thumbnail_list(&attr);
  // The attribute record's copies have served their purpose.
  kvui::tnl::free_block(attr.id);
  kvui::tnl::free_block(attr.title);
  if (list == nullptr)
    return;
  if (!kvui::call_slot(kvui::tnl::table(), &MT_thumbnail_list_table_s::create_in_parent, false,
                       parent, list, a, b)) {
    TNL_delete_thumbnail_list(list);
    return;
  }
  desc->list_handle = list;
}
