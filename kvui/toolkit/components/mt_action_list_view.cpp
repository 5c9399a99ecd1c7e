// Action-list views of dialogs: the item shows the commands of the action
// list it is handed.
#include "basesvc/errors/error.h"
#include "kvui/toolkit/access/mt_item_access_internal.h"
#include "winlayer/dialogs/desc_tables.h"
#include <kvui/desc_ops.h>
#include <kvui/mt_tree.h>

namespace {
constexpr const char *NOT_ACTION_LIST_VIEW = "descriptor->type == KVUI_ACTIONLISTVIEW";
} // namespace

void MT_ask_action_list_view_item(DLG_cb_data_s *handle, int item, void *list_widget) {
  KVUI_descriptor_s *desc = kvui::mtrt::strict_lookup(handle, item);
  if (desc == nullptr)
    return;
  if (!ERROR_check(desc->type == KVUI_ACTIONLISTVIEW, NOT_ACTION_LIST_VIEW) ||
      desc->type != KVUI_ACTIONLISTVIEW)
    return;
  desc->list_handle = list_widget;
  DESC_action_list_view_op(desc, DESC_ACTION_LIST_VIEW_SHOW_LIST);
}
