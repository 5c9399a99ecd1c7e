// The data model of a dialog's thumbnail-list item and its native list.
#include "kvui/toolkit/thumbnails/thumbnail_list_internal.h"
#include <kvui/desc_steps.h>
#include <kvui/tnl.h>

void DESC_create_thumbnail_list(KVUI_descriptor_s *desc, void *parent, int a, int b) {
  if (desc == nullptr)
    return;
  desc->list_handle = MT__create_item_thumbnail_list(parent, a, b);
}
