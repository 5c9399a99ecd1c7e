// Releasing what descriptors own.
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/dyn_pop.h>
#include "kvui/session/descriptors/desc_internal.h"
#include "kvui/session/descriptors/steps/desc_steps_internal.h"

using namespace kvui::desc;

namespace {

// The types whose parms carry windowing-layer data, which is given back through the util table's
// free_native_parms.
bool has_native_data(int type) {
  return type == KVUI_OPTION_MENU || type == KVUI_COMBO_BOX || type == KVUI_BEGIN_TAB ||
         type == KVUI_BEGIN_GROUP || type == KVUI_OPTION_TOGGLE;
}

} // namespace

namespace kvui::desc {

// For a selection-steps item, the step records and the step data go first, while parms still
// points at them; then the type's own data and the parms block itself are freed. Clearing parms
// makes a second call return at once.
void release_parms(KVUI_descriptor_s *desc) {
  if (desc->parms == nullptr)
    return;
  if (desc->type == KVUI_SELECTION_STEPS) {
    auto *steps = static_cast<DESC_steps_parms_s *>(desc->parms);
    kvui::steps::release_private_definitions(steps->step_data);
    SM_free(steps->step_data);
    steps->step_data = nullptr;
  }
  DESC_free_parms_data(desc);
  SM_free(desc->parms);
  desc->parms = nullptr;
}

} // namespace kvui::desc

// Frees only what parms points to, never the parms block itself; release_parms frees that
// afterwards.
void DESC_free_parms_data(KVUI_descriptor_s *desc) {
  if (!ERROR_check(desc != nullptr, "desc") || desc->parms == nullptr)
    return;
  if (has_native_data(desc->type)) {
    // A windowing layer without this operation keeps no native data.
    const DESC_util_table_s *table = util_table();
    if (table != nullptr && table->free_native_parms != nullptr)
      table->free_native_parms(desc);
  } else if (desc->type == KVUI_PULL_DOWN) {
    auto *pull_down = static_cast<DESC_pull_down_parms_s *>(desc->parms);
    if (pull_down->popup_list != nullptr) {
      if (pull_down->popup_list->first != nullptr)
        DYN_POP_free_nodes(pull_down->popup_list->first);
      SM_free(pull_down->popup_list);
      pull_down->popup_list = nullptr;
    }
  }
}

namespace {
// Owned blocks go first. A component's begin descriptor is turned into a null descriptor before
// its parms are released.
void release_one(KVUI_descriptor_s *desc) {
  release_owned_blocks(desc);
  if (desc->type == KVUI_BEGIN_COMPONENT)
    desc->type = KVUI_NULL_DESCRIPTOR;
  if (desc->parms != nullptr)
    release_parms(desc);
}
} // namespace

// Unlike DESC_free_descriptors, this releases only the descriptors for which holds_blocks is true,
// and it accepts a null array.
void kvui::desc::release_for_good(KVUI_descriptor_s *descs, int count) {
  for (int i = 0; descs != nullptr && i < count; ++i)
    if (holds_blocks(descs[i]))
      release_one(&descs[i]);
}

// A zero count expects a null array and reports otherwise; a negative count does nothing.
void DESC_free_descriptors(KVUI_descriptor_s *descs, std::int16_t count) {
  if (count == 0) {
    ERROR_check(descs == nullptr, "descs == NULL");
    return;
  }
  if (!ERROR_check(descs != nullptr, "descs != NULL") || count < 0)
    return;
  for (int i = 0; i < count; ++i)
    release_one(&descs[i]);
}
