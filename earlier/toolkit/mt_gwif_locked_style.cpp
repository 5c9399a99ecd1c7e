// The locked style of an item of a graphics-window input field.
#include "basesvc/errors/error.h"
#include <kvui/desc.h>
#include <kvui/desc_ops.h>
#include <kvui/mt_gwif.h>

void MT_gwif_set_locked_style(DLG_cb_data_s *dialog_data, int item, bool locked) {
  if (dialog_data == nullptr) {
    ERROR_internal("dialog_data is NULL");
    return;
  }
  KVUI_descriptor_s *descriptor = DESC_ask_dialog_descriptor(dialog_data, item);
  if (descriptor == nullptr) {
    ERROR_internal("descriptor is NULL");
    return;
  }
  DESC_set_locked_style(descriptor, locked);
}
