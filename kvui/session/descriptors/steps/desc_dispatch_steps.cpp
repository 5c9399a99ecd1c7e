// Selection-steps items as dispatch sees them: the native step and filter,
// and the bookkeeping that makes the native active step and its filter the
// item's own. Also what a disconnected graphics-window item gives up.
#include "kvui/session/descriptors/desc_ops_internal.h"
#include "kvui/session/descriptors/steps/desc_steps_internal.h"

namespace kvui::desc_ops {

void steps_set_step(KVUI_descriptor_s *desc, int step) { DESC__steps_set_native_step(desc, step); }
int steps_ask_active_step(KVUI_descriptor_s *desc) { return DESC__steps_ask_native_step(desc); }
void steps_set_filter(KVUI_descriptor_s *desc, int step, int filter) {
  DESC__steps_set_native_filter(desc, step, filter);
}
void steps_update_active_step(KVUI_descriptor_s *desc) {
  const UICOM_sel_step_data_s *data = DESC_steps_get_data(desc);
  if (data != nullptr)
    DESC_steps_set_active_step(DLG_ask_cb_data(desc->dialog), data->active_step,
                               DESC__steps_ask_native_step(desc));
}
void steps_update_filter(KVUI_descriptor_s *desc) {
  if (DESC_steps_get_data(desc) == nullptr)
    return;
  const int step = DESC__steps_ask_native_step(desc);
  DESC_steps_set_step_filter(DLG_ask_cb_data(desc->dialog), step,
                             DESC__steps_ask_index_filter(desc, step));
}

// No selection client and no display device is kept for a graphics-window
// item here, so there is nothing to clean or disconnect.
void clean_selection_client(int) {}
void disconnect_display_device(int) {}

} // namespace kvui::desc_ops
