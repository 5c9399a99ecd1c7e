// What only the current release's toolkit items have: the check that the
// library's names of the added item types agree with the exported ones, the
// test of a dialog's activity behind a handle, and the dialog-builder tool.
#include "kvui/toolkit/item_arrays/mt_items_internal.h"
#include <kvui/component.h>

namespace added = kvui::mt::added_type;
static_assert(added::PULL_DOWN == MT_PULL_DOWN && added::COMPONENT == MT_COMPONENT &&
              added::OPTION_TOGGLE == MT_OPTION_TOGGLE &&
              added::ACTIONLISTVIEW == MT_ACTIONLISTVIEW && added::KEY_STRING == MT_KEY_STRING &&
              added::FILE_FILTER_CHANGED_CB == MT_FILE_FILTER_CHANGED_CB &&
              added::THUMBNAIL_LIST == MT_THUMBNAIL_LIST &&
              added::BEGIN_BLOCK == MT_BEGIN_BLOCK && added::END_BLOCK == MT_END_BLOCK &&
              added::END_BLOCK + 1 == MT_NUM_TYPES);

bool MT_ask_dialog_active(DLG_cb_data_s *dialog_data) {
  if (dialog_data == nullptr || dialog_data->type != DLG_DIALOG_DATA ||
      dialog_data->index == DLG_NULL_DIALOG)
    return false;
  return DLG_is_dialog_active(dialog_data->index);
}

bool kvui::mt::component_formwright_active() { return MT_is_formwright_active(); }
