// Stands in for the graphics-window input fields until they are built: no dialog is an input field.
#include <kvui/dlg_gwif.h>

// Every query in this file answers as though no dialog were an input field: lookups give null,
// checks give false and reset does nothing.
DLG_gwif_list_s *DLG_list_ask_gwif_data_by_dialog_data(const DLG_cb_data_s *) { return nullptr; }

bool DLG_is_gwif_event_safe(int) { return false; }

bool DLG_is_gwif_visible(const DLG_cb_data_s *, bool *) { return false; }

void DLG_gwif_reset() {}

// Each non-null output is cleared to false, -1 or null, so callers see no accelerator match.
KVUI_dialog_header_s *DLG_input_field_is_item_accelerator(UICOM_accelerator_data_s *,
                                                          bool *dialog_accelerator,
                                                          bool *item_accelerator, int *id,
                                                          DLG_cb_data_s **item_data) {
  if (dialog_accelerator != nullptr)
    *dialog_accelerator = false;
  if (item_accelerator != nullptr)
    *item_accelerator = false;
  if (id != nullptr)
    *id = -1;
  if (item_data != nullptr)
    *item_data = nullptr;
  return nullptr;
}
