// What the dialog headers and lists need from the dialog manager's other
// services (dialog bars, components, item data, layout parents, value
// methods, message boxes, application change).
// Still waiting for:
//   - the dialog bars (no bar exists: nothing to detach, show or track, no
//     international text, no failure to pass on);
//   - components and graphics-window items that hold data of their own
//     (nothing to release);
//   - the layout control parents (the header only forgets its parent);
//   - the application registry (return_to_gateway does nothing).
#include <iterator>

#include "desc.h"
#include "dlg_internal.h"
#include "mt_boxes.h"

namespace kvui::dlg {

namespace {
constexpr const char *ITI_LOSS_LINES[] = {
    "Some text was in another language.",
    "Continuing will cause this text to be lost.",
    "Do you want to continue?",
};
constexpr int ITI_LOSS_LINE_COUNT = static_cast<int>(std::size(ITI_LOSS_LINES));
} // namespace

// No dialog bar can exist yet.
void dbar_detach_dialog(int, DLG_cb_data_s *) {}
void dbar_display_for_dialog(int) {}
void dbar_notify_tracking(int) {}
bool dbar_ask_iti() { return false; }
void dbar_set_iti_failed(bool) {}

// No component or graphics-window item holds data of its own yet.
void release_component_data(KVUI_descriptor_s *) {}
void free_component_items(KVUI_descriptor_s *) {}
void release_item_data(KVUI_descriptor_s *) {}

// Nothing creates a layout control parent yet; the header only forgets it.
void delete_control_parent(KVUI_dialog_header_s *header) { header->control_parent = nullptr; }

void update_descriptor_app_vars(KVUI_descriptor_s *descs, int count) {
  DESC_update_application_vars(descs, count);
}

int ask_iti_loss_confirmation() {
  return mtMessage(INFORMATION_MB, ITI_LOSS_LINES, ITI_LOSS_LINE_COUNT);
}

void return_to_gateway() {}

} // namespace kvui::dlg
