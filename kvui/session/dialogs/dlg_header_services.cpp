// What the dialog headers and lists ask of components, item data, layout
// parents, item values and message boxes.
#include <iterator>

#include <kvui/desc.h>
#include "kvui/session/dialogs/dlg_internal.h"
#include <kvui/mt_boxes.h>
#include <kvui/uitools.h>

namespace kvui::dlg {

namespace {
constexpr const char *ITI_LOSS_LINES[] = {
    "Some text was in another language.",
    "Continuing will cause this text to be lost.",
    "Do you want to continue?",
};
constexpr int ITI_LOSS_LINE_COUNT = static_cast<int>(std::size(ITI_LOSS_LINES));
} // namespace

// The earlier release has no components: nothing to release.
void release_component_data(KVUI_descriptor_s *desc) {
  if constexpr (!kvui::earlier_release)
    free_component(desc);
}
void free_component_items(KVUI_descriptor_s *desc) {
  if constexpr (!kvui::earlier_release)
    free_component_mt_items(desc);
}
// No graphics-window item holds data of its own.
void release_item_data(KVUI_descriptor_s *) {}

// The parent deletes the controls it owns; the items forget them first.
void delete_control_parent(KVUI_dialog_header_s *header) {
  Tarvex::UITools::DESCControlParent *parent = header->control_parent;
  header->control_parent = nullptr;
  if (parent == nullptr)
    return;
  if (header->descriptors != nullptr)
    for (int i = 0; i < header->nextAvailable; ++i) {
      KVUI_descriptor_s &desc = header->descriptors[i];
      if (desc.control != nullptr && desc.control->GetControlParent() == parent)
        desc.control = nullptr;
    }
  delete parent;
}

void update_descriptor_app_vars(KVUI_descriptor_s *descs, int count) {
  DESC_update_application_vars(descs, count);
}

int ask_iti_loss_confirmation() {
  return mtMessage(INFORMATION_MB, ITI_LOSS_LINES, ITI_LOSS_LINE_COUNT);
}

} // namespace kvui::dlg
