// Step operations the windowing layer carries out on a selection-steps item
// ("DESCSteps"): the active step, visibility, sensitivity and filters.
#include "basesvc/errors/error.h"
#include "kvui/session/descriptors/steps/desc_steps_internal.h"
#include "kvui/base/window_tables.h"

using kvui::call_slot;
using kvui::call_slot_void;
using namespace kvui::steps;
using T = DESC_steps_table_s;

namespace {

// Step and filter numbers are checked in every run: the windowing layer
// indexes its step and filter records with them.
bool step_known(const KVUI_descriptor_s *desc, int step) {
  // Fails for a descriptor that has no step data as well as for a step outside 0 to n_steps - 1;
  // for example, with 3 steps, step 3 fails and is reported. Callers branch on the result of the
  // check.
  const UICOM_sel_step_data_s *data = data_of(desc);
  return ERROR_check(data != nullptr && step >= 0 && step < data->n_steps,
                     "step < step_data->n_steps");
}
bool filter_known(const KVUI_descriptor_s *desc, int filter) {
  // A filter number must lie in 0 to options.other.numOptions - 1; with 4 options, index 4 is
  // refused.
  return ERROR_check(desc != nullptr && filter >= 0 && filter < desc->options.other.numOptions,
                     "filternumber < descriptor->options.other.numOptions");
}

} // namespace

// Returns -1 for a null descriptor or an unknown step. Otherwise it returns the table slot's
// result, and -1 is also the fallback value handed to call_slot.
int DESC__steps_set_native_step(KVUI_descriptor_s *desc, int step) {
  trace(MT_STEPS_DEBUG, "DESC__steps_set_native_step: step = %d\n", step);
  if (desc == nullptr || !step_known(desc, step))
    return -1;
  return call_slot(table(), &T::set_active_step, -1, desc, step);
}

int DESC__steps_ask_native_step(KVUI_descriptor_s *desc) {
  return desc == nullptr ? -1 : call_slot(table(), &T::ask_active_step, -1, desc);
}

// Unlike the step setter, a refusal here returns 0. Only the step is checked, while the filter
// number goes to the table as given.
int DESC__steps_set_native_filter(KVUI_descriptor_s *desc, int step, int filter) {
  trace(MT_STEPS_DEBUG, "DESC__steps_set_native_filter: step = %d, filter = %d\n", step, filter);
  if (desc == nullptr || !step_known(desc, step))
    return 0;
  return call_slot(table(), &T::set_step_filter, 0, desc, step, filter);
}

// The index is passed to the table unchecked. Only a null descriptor gives 0 without a call.
int DESC__steps_ask_index_filter(KVUI_descriptor_s *desc, int index) {
  return desc == nullptr ? 0 : call_slot(table(), &T::ask_index_filter, 0, desc, index);
}

void DESC__steps_change_filter_sens(KVUI_descriptor_s *desc, bool sens) {
  if (desc != nullptr)
    call_slot_void(table(), &T::change_filter_sens, desc, sens);
}

// Both the descriptor and the filter index must pass before the windowing layer is called, since
// it indexes its filter records with the index.
void DESC__steps_change_within_filter_vis(KVUI_descriptor_s *desc, int index, bool vis) {
  if (desc != nullptr && filter_known(desc, index))
    call_slot_void(table(), &T::change_within_filter_vis, desc, index, vis);
}

// Returns the requested step unchanged when there is no step data, when step is -1 or when the
// step is already active. An unknown step leaves the current step in place and returns it. For
// example, with the active step 1 and 3 steps, asking for 1 returns 1 with no calls, and asking
// for 5 returns 1.
int DESC_set_active_step(DLG_cb_data_s *cb_data, int item, int step) {
  trace(MT_STEPS_DEBUG, "DESC_set_active_step\n");
  KVUI_descriptor_s *desc = DESC_steps_get_desc(cb_data, item);
  const UICOM_sel_step_data_s *data = data_of(desc);
  if (data == nullptr || step == -1 || step == data->active_step)
    return step;
  if (!step_known(desc, step))
    return data->active_step;
  // The registered step logic learns the old and new step before the windowing layer switches. The
  // result is the windowing layer's.
  DESC_steps_set_active_step(cb_data, data->active_step, step);
  return DESC__steps_set_native_step(desc, step);
}

int DESC_ask_active_step(DLG_cb_data_s *cb_data, int item) {
  trace(MT_STEPS_DEBUG, "DESC_ask_active_step\n");
  return DESC__steps_ask_native_step(DESC_steps_get_desc(cb_data, item));
}

bool DESC_set_step_visibility(DLG_cb_data_s *cb_data, int item, int step, bool flag) {
  trace(MT_STEPS_DEBUG, "DESC_set_step_visibility\n");
  KVUI_descriptor_s *desc = DESC_steps_get_desc(cb_data, item);
  // The short-circuit keeps the slot from being called for a null descriptor or an unknown step;
  // both cases give false.
  return desc != nullptr && step_known(desc, step) &&
         call_slot(table(), &T::set_step_visibility, false, desc, step, flag);
}

bool DESC_ask_step_visibility(DLG_cb_data_s *cb_data, int item, int step) {
  trace(MT_STEPS_DEBUG, "DESC_ask_step_visibility\n");
  KVUI_descriptor_s *desc = DESC_steps_get_desc(cb_data, item);
  return desc != nullptr && step_known(desc, step) &&
         call_slot(table(), &T::ask_step_visibility, false, desc, step);
}

bool DESC_set_step_sensitivity(DLG_cb_data_s *cb_data, int item, int step, bool flag) {
  trace(MT_STEPS_DEBUG, "DESC_set_step_sensitivity\n");
  KVUI_descriptor_s *desc = DESC_steps_get_desc(cb_data, item);
  return desc != nullptr && step_known(desc, step) &&
         call_slot(table(), &T::set_step_sensitivity, false, desc, step, flag);
}

bool DESC_ask_step_sensitivity(DLG_cb_data_s *cb_data, int item, int step) {
  trace(MT_STEPS_DEBUG, "DESC_ask_step_sensitivity\n");
  KVUI_descriptor_s *desc = DESC_steps_get_desc(cb_data, item);
  return desc != nullptr && step_known(desc, step) &&
         call_slot(table(), &T::ask_step_sensitivity, false, desc, step);
}

// The active step comes from the windowing layer, not from data->active_step. Only a step that is
// both sensitive and visible may follow.
int DESC_get_next_step(DLG_cb_data_s *cb_data) {
  trace(MT_STEPS_DEBUG, "DESC_get_next_step\n");
  KVUI_descriptor_s *desc = DESC_steps_get_desc_from_data(cb_data);
  const UICOM_sel_step_data_s *data = data_of(desc);
  if (data == nullptr || data->n_steps <= 0)
    return -1;
  const int active = DESC__steps_ask_native_step(desc);
  // One full cycle at most: after the last step comes step 0, and the walk
  // ends where it began (before step 0 when no step is active).
  const int start = active >= 0 && active < data->n_steps ? active : -1;
  for (int k = 1; k <= data->n_steps; ++k) {
    // With 3 steps and step 2 active, the candidates are 0 and 1, and then 2 equals start and the
    // walk stops. With no active step, start is -1, so 0, 1 and 2 are all tried.
    const int candidate = (start + k) % data->n_steps;
    if (candidate == start)
      break;
    if (call_slot(table(), &T::ask_step_sensitivity, false, desc, candidate) &&
        call_slot(table(), &T::ask_step_visibility, false, desc, candidate))
      return candidate;
  }
  // When no other step qualifies, the step the windowing layer reported is returned as it is,
  // which may be -1.
  return active;
}
