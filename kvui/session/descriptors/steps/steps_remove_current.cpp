// Removing an object from a step's selected array through the registered
// step logic (the earlier release has no such operation).
#include "basesvc/errors/error.h"
#include "kvui/session/descriptors/steps/steps_toolkit_internal.h"

void MT_steps_remove_from_selected(DLG_cb_data_s *handle, int step, tag_t tag) {
  auto fn = kvui::steps::toolkit().fns.remove_from_selected;
  if (fn == nullptr) {
    ERROR_internal("No remove from selection function registered. Report this as a PR.");
    return;
  }
  fn(handle, step, tag);
}
