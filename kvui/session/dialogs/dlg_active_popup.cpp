// The pop-up buttons of a dialog: application menu buttons, named by keys,
// that the dialog configures in the application's menus while it is
// current.
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/app.h>
#include "kvui/session/dialogs/stack/dlg_active_internal.h"
#include "kvui/session/dialogs/stack/dlg_stack_internal.h"
#include <kvui/mb.h>
#include <kvui/uicom.h>

using namespace kvui::dlg_stack;

// Keys are kept unique, so a key already in the list is a no-op. A new node, allocated in the UI
// area, goes to the front of the list, and a failed allocation leaves the list unchanged.
void DLG_add_popup_list(KVUI_dialog_header_s *header, int key) {
  if (!ERROR_check(header != nullptr, "header != NULL"))
    return;
  for (const DLG_popup_node_s *node = header->popup_list; node != nullptr; node = node->next)
    if (node->key == key)
      return;
  auto *node = static_cast<DLG_popup_node_s *>(
      SM_alloc_in_area(UICOM_ask_ui_area(), sizeof(DLG_popup_node_s)));
  if (node == nullptr)
    return;
  node->key = key;
  node->next = header->popup_list;
  header->popup_list = node;
}

void DLG_remove_popup_list(KVUI_dialog_header_s *header, int key) {
  if (!ERROR_check(header != nullptr, "header != NULL"))
    return;
  // Walking by the address of each link lets the head be unlinked like any other node; only the
  // first node with the key is removed.
  for (DLG_popup_node_s **link = &header->popup_list; *link != nullptr; link = &(*link)->next) {
    if ((*link)->key != key)
      continue;
    DLG_popup_node_s *node = *link;
    *link = node->next;
    SM_free(node);
    return;
  }
}

// Each key in the list is configured or unconfigured for one application, one button per call.
void DLG__configure_popup_list(KVUI_dialog_header_s *header, bool on) {
  if (header == nullptr)
    return;
  state_s &s = state();
  int application = APP_ask_current_app_id();
  // The flag set by the reset is used once and cleared here, so only this call configures against
  // the previous application.
  if (s.use_previous_application) {
    s.use_previous_application = false;
    application = APP_ask_old_app_id();
  }
  for (const DLG_popup_node_s *node = header->popup_list; node != nullptr; node = node->next) {
    const int ids[] = {node->key};
    if (on)
      MB_configure_buttons(application, ids, 1, nullptr);
    else
      MB_unconfigure_buttons(application, ids, 1, nullptr);
  }
}

void DLG__free_popup_list(KVUI_dialog_header_s *header) {
  if (header == nullptr)
    return;
  // The next pointer is read before the node is freed, and the head is cleared afterwards, so a
  // later configure or add sees an empty list.
  DLG_popup_node_s *node = header->popup_list;
  while (node != nullptr) {
    DLG_popup_node_s *next = node->next;
    SM_free(node);
    node = next;
  }
  header->popup_list = nullptr;
}

void DLG_set_curr_popup_list_vis(bool on) {
  // When no dialog is current, the header lookup is expected to give null, which the configure
  // step ignores.
  DLG__configure_popup_list(header_of(DLG_ask_current()), on);
}

void DLG_set_change_kv_application(bool on) { state().change_kv_application = on; }
