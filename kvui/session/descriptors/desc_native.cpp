// Creation of a dialog's native widgets through the windowing layer
// ("DESCCreate"). A layer without the table, or without one of its slots,
// makes the call no action.
#include "basesvc/errors/error.h"
#include "kvui/session/descriptors/desc_internal.h"

using namespace kvui::desc;

void DESC_create_dialog_descriptors(int dialog, TILE_dialog_index_t tile_dialog, bool flag1,
                                    bool flag2) {
  const DESC_create_table_s *table = create_table();
  if (table == nullptr) {
    ERROR_internal("the windowing layer has no \"DESCCreate\" table");
    return;
  }
  if (table->create_dialog_descriptors != nullptr)
    table->create_dialog_descriptors(dialog, tile_dialog, flag1, flag2);
}

bool DESC_is_configure_self(KVUI_DIALOG_CLASS dialog_class) {
  const DESC_create_table_s *table = create_table();
  return table != nullptr && table->is_configure_self != nullptr &&
         table->is_configure_self(dialog_class);
}

void DESC_set_reconfigure_data() {
  const DESC_create_table_s *table = create_table();
  if (table != nullptr && table->set_reconfigure_data != nullptr)
    table->set_reconfigure_data();
}
