// What the dialog headers and lists need from the dialog manager's other
// services (dialog bars, components, item data, layout parents, value
// methods, message boxes, application change).
// Each keeps the least behaviour these callers need until its owner exists.
#include "basesvc/error.h"
#include "basesvc/sm.h"
#include "desc.h"
#include "dlg_internal.h"

namespace kvui::dlg {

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

// Without the message boxes the lines go to the system log and the user's
// answer is taken as OK (continue, the text is lost).
int ask_iti_loss_confirmation() {
  ERROR_lprintf("Some text was in another language.\n");
  ERROR_lprintf("Continuing will cause this text to be lost.\n");
  ERROR_lprintf("Do you want to continue?\n");
  return -2;
}

void return_to_gateway() {}

} // namespace kvui::dlg
