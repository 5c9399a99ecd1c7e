// What the dialog headers and lists need from the dialog manager's other
// services (current dialog, pop-up buttons, dialog bars, components, item
// data, layout parents, value methods, message boxes, application change).
// Each keeps the least behaviour these callers need until its owner exists.
#include "basesvc/error.h"
#include "basesvc/sm.h"
#include "dlg_internal.h"

namespace kvui::dlg {

namespace {

bool first_not_persistent(DLG_list_elem_s *, int dialog, unsigned, void *user_data) {
  const KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  if (!h || h->dialog_class == KVUI_DIALOG_CLASS_PERSISTENT)
    return false;
  *static_cast<int *>(user_data) = dialog;
  return true;
}

} // namespace

int current_dialog() {
  int found = DLG_NULL_DIALOG;
  DLG__walk_active_list(first_not_persistent, &found);
  return found;
}

// No application menus exist yet, so no buttons are configured.
void configure_popup_buttons(KVUI_dialog_header_s *, bool) {}

void free_popup_list(KVUI_dialog_header_s *header) {
  DLG_popup_node_s *node = header->popup_list;
  while (node) {
    DLG_popup_node_s *next = node->next;
    SM_free(node);
    node = next;
  }
  header->popup_list = nullptr;
}

void set_curr_popup_list_vis(bool on) {
  if (KVUI_dialog_header_s *h = DLG__ask_header(current_dialog()))
    configure_popup_buttons(h, on);
}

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

// No item has a value method yet.
void update_descriptor_app_vars(KVUI_descriptor_s *, int) {}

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
