// The navigation buttons (OK, Apply, Back, Cancel) of a dialog and of the
// current dialog, the Esc key, and changes to the items of a running dialog.
#include "basesvc/errors/error.h"
#include <kvui/desc_ops.h>
#include <kvui/dlg_run.h>
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/session/dialogs/stack/dlg_stack_internal.h"
#include <kvui/evt.h>
#include "winlayer/dialogs/dlg_tables.h"

using namespace kvui::dlg_stack;

namespace {

// Indexed directly by button number, so the masks follow the order of the `DLG_*_BUTTON_INDEX`
// values, OK first.
constexpr std::uint8_t kNavMasks[DLG_NUM_NAV_BUTTONS] = {DLG_NAV_OK_MASK, DLG_NAV_APPLY_MASK,
                                                         DLG_NAV_BACK_MASK, DLG_NAV_CANCEL_MASK};

// A button number the windowing layer may be given; reported in checking
// runs, refused in every run.
bool valid_button(int button) {
  return ERROR_check(button >= DLG_OK_BUTTON_INDEX && button <= DLG_CANCEL_BUTTON_INDEX,
                     "button >= DLG_OK_BUTTON_INDEX && button <= DLG_CANCEL_BUTTON_INDEX");
}

// The table may be null, and any of its function slots may be null; every caller below checks
// both.
const DLG_dialog_table_s *table() { return DLG__ask_dialog_table(); }

// true or false as given; anything else is noted (checking runs) and taken
// as true.
bool as_bool(int value, const char *message) {
  // For example, `as_bool(2, ...)` notes the value when checking and answers true.
  if (value == 0 || value == 1)
    return value == 1;
  if (checking())
    note(message, value);
  return true;
}

bool is_dialog_data(const DLG_cb_data_s *data) {
  return ERROR_check(data != nullptr && data->type == DLG_DIALOG_DATA,
                     "cb_data != NULL && cb_data->type == DLG_DIALOG_DATA");
}

// The page index of a property page's begin item in an active dialog with
// pages; -1 for any other number.
int page_of_item(const DLG_cb_data_s *data, int item) {
  if (data == nullptr || data->type != DLG_DIALOG_DATA)
    return -1;
  const KVUI_dialog_header_s *header = header_of(data->index);
  // Only an active dialog with pages and a tile dialog can resolve a page item; any other header
  // gives -1.
  if (header == nullptr || header->status != DLG_HEADER_ACTIVE ||
      header->property_page_number <= 0 || header->tile_dialog == TILE_NULL_DIALOG_INDEX)
    return -1;
  return DLG_ask_page_index_for_item_number(data->index, item);
}

TILE_dialog_index_t tile_dialog_of(const DLG_cb_data_s *data) {
  const KVUI_dialog_header_s *header = header_of(data->index);
  return header != nullptr ? header->tile_dialog : TILE_NULL_DIALOG_INDEX;
}

// The current dialog's header when its widgets are on the screen (or kept
// hidden on purpose); null otherwise.
const KVUI_dialog_header_s *current_on_screen(int *dialog) {
  *dialog = DLG_ask_current();
  const KVUI_dialog_header_s *header = header_of(*dialog);
  if (header == nullptr)
    return nullptr;
  // The dialog counts as on screen when its tile dialog is live and all its widgets are managed; a
  // nonzero `dialog_vis` admits it even when the widgets are not shown.
  const bool shown = is_live(header->tile_dialog) &&
                     TILE_are_widgets_managed(header->tile_dialog, TILE_WIDGETS_WHOLE);
  if (!shown && header->dialog_vis == 0)
    return nullptr;
  return header;
}

bool current_button_usable(const KVUI_dialog_header_s *header, int dialog, int button) {
  // The header's button flags and the windowing layer's visibility and sensitivity must all agree.
  return header->has_nav_buttons && header->nav_vis != 0 && header->nav_sens != 0 &&
         DLG_is_nav_sens(dialog, button);
}

} // namespace

std::uint8_t DLG_nav_button_mask(int button) {
  // Out-of-range numbers give 0 instead of indexing past `kNavMasks`.
  return button >= DLG_OK_BUTTON_INDEX && button <= DLG_CANCEL_BUTTON_INDEX ? kNavMasks[button] : 0;
}

bool DLG_is_nav_vis(int dialog, int button) {
  const DLG_dialog_table_s *t = table();
  // False for a bad button number, a missing table or a missing slot.
  return valid_button(button) && t != nullptr && t->is_nav_vis != nullptr &&
         t->is_nav_vis(dialog, button);
}

void DLG_set_nav_vis(int dialog, int button, bool on) {
  const DLG_dialog_table_s *t = table();
  if (valid_button(button) && t != nullptr && t->set_nav_vis != nullptr)
    t->set_nav_vis(dialog, button, on);
}

void DLG_set_nav_sens(int dialog, int button, bool on) {
  const DLG_dialog_table_s *t = table();
  if (valid_button(button) && t != nullptr && t->set_nav_sens != nullptr)
    t->set_nav_sens(dialog, button, on);
}

bool DLG_ask_nav_sens(int dialog, int button) {
  const DLG_dialog_table_s *t = table();
  return valid_button(button) && t != nullptr && t->is_nav_sens != nullptr &&
         t->is_nav_sens(dialog, button);
}

bool DLG_is_nav_sens(int dialog, int button) {
  // Usable means both visible and sensitive in the windowing layer.
  return DLG_is_nav_vis(dialog, button) && DLG_ask_nav_sens(dialog, button);
}

// Same answer as `DLG_is_nav_sens`.
bool DLG_is_nav_active(int dialog, int button) { return DLG_is_nav_sens(dialog, button); }

void DLG_do_nav_update_cb(int dialog) {
  const DLG_dialog_table_s *t = table();
  if (t != nullptr && t->do_nav_update != nullptr)
    t->do_nav_update(dialog);
}

void DLG_change_nav_button_sensitivity(DLG_cb_data_s *data, int button, int on) {
  if (!is_dialog_data(data))
    return;
  // Converted before the button check, so a non-boolean value is noted even when the button number
  // is bad.
  const bool sensitive = as_bool(on, text::SENSITIVITY_NOT_BOOL);
  if (!valid_button(button))
    return;
  // The header bit is updated before the windowing layer, then the navigation update runs for the
  // current dialog, which may differ from `data->index`.
  DLG_set_header_nav_sens(data->index, kNavMasks[button], sensitive);
  DLG_set_nav_sens(data->index, button, sensitive);
  DLG_do_nav_update_cb(DLG_ask_current());
}

bool DLG_is_current_dialog_nav_vis(int button) {
  const int dialog = DLG_ask_current();
  const KVUI_dialog_header_s *header = header_of(dialog);
  return header != nullptr && header->has_nav_buttons && header->nav_vis != 0 &&
         DLG_is_nav_vis(dialog, button);
}

bool DLG_is_current_dialog_nav_sens(int button) {
  int dialog = DLG_NULL_DIALOG;
  // Unlike `DLG_is_current_dialog_nav_vis`, this also requires the dialog to be on screen.
  const KVUI_dialog_header_s *header = current_on_screen(&dialog);
  return header != nullptr && current_button_usable(header, dialog, button);
}

bool DLG_could_dispatch_esc() {
  int dialog = DLG_NULL_DIALOG;
  const KVUI_dialog_header_s *header = current_on_screen(&dialog);
  if (header == nullptr)
    return false;
  // With the native-Esc style, only Cancel's sensitivity in the windowing layer matters; the
  // header flags and the button's visibility are ignored.
  if (header->nav_btn_style == DLG_NAV_STYLE_NATIVE_ESC)
    return DLG_ask_nav_sens(dialog, DLG_CANCEL_BUTTON_INDEX);
  return current_button_usable(header, dialog, DLG_CANCEL_BUTTON_INDEX);
}

void DLG_dispatch_current_dialog_nav_cb(int button) {
  if (!DLG_is_current_dialog_nav_sens(button))
    return;
  // Apply runs the current dialog's apply callback and leaves the loop running.
  if (button == DLG_APPLY_BUTTON_INDEX) {
    DLG__dispatch_apply_cb(DLG_ask_cb_data(DLG_ask_current()));
    return;
  }
  int *response = nullptr;
  void *handle = nullptr;
  // Asks the running loop for its response slot; with none there is nothing to answer and nothing
  // happens.
  EVT_loop_ask_thread_info(nullptr, &handle, &response);
  if (response == nullptr)
    return;
  switch (button) {
  case DLG_OK_BUTTON_INDEX: *response = DLG_RESPONSE_OK; break;
  case DLG_BACK_BUTTON_INDEX: *response = DLG_RESPONSE_BACK; break;
  case DLG_CANCEL_BUTTON_INDEX: *response = DLG_RESPONSE_CANCEL; break;
  // Apply has already returned, so the default case only sees numbers outside the four buttons.
  default: ERROR_internal(text::UNKNOWN_NAV_BUTTON); return;
  }
  EVT_loop_set_return_value(1);
}

// ---- Items of a running dialog ----
bool DLG_validate_all_input_data(int dialog) {
  const DLG_dialog_table_s *t = table();
  // Without the windowing layer there is no typed input to refuse.
  if (t == nullptr || t->validate_all_input_data == nullptr)
    return true;
  return t->validate_all_input_data(dialog);
}

void DLG_set_default_action(DLG_cb_data_s *data, int item, int type) {
  const DLG_dialog_table_s *t = table();
  // Does nothing without the windowing layer.
  if (t != nullptr && t->set_default_action != nullptr)
    t->set_default_action(data, item, type);
}

void DLG_change_item_sensitivity(DLG_cb_data_s *data, int item, int on) {
  // Converted before the null check, so a bad value is noted even when `data` is null; unlike
  // visibility, no dialog-data check is made here.
  const bool sensitive = as_bool(on, text::SENSITIVITY_NOT_BOOL);
  if (data == nullptr) {
    kvui::report_checking(std::source_location::current(), "cb_data is NULL");
    return;
  }
  // A number that resolves to a descriptor is changed through the descriptor; otherwise it may be
  // a property page's begin item, handled by the tile layer.
  if (KVUI_descriptor_s *descriptor = kvUI__resolveDescriptor(data, item)) {
    DESC_do_set_sens_method(descriptor, sensitive);
    return;
  }
  if (const int page = page_of_item(data, item); page >= 0)
    TILE_set_item_sensitivity(tile_dialog_of(data), page, sensitive);
}

void DLG_change_item_visibility(DLG_cb_data_s *data, int item, int on) {
  if (!is_dialog_data(data))
    return;
  const bool visible = as_bool(on, text::VISIBILITY_NOT_BOOL);
  if (KVUI_descriptor_s *descriptor = kvUI__resolveDescriptor(data, item)) {
    // The end markers of a row-column and of a group show nothing of their
    // own; their begin items carry the visibility.
    if (descriptor->type == KVUI_END_GROUP || descriptor->type == KVUI_END_ROW_COLUMN)
      return;
    const TILE_dialog_index_t tile_dialog = tile_dialog_of(data);
    // When the dialog is on screen and its resize policy is off, the extent is saved before the
    // change and restored after it, so showing or hiding an item does not resize the dialog.
    const bool keep_extent = is_live(tile_dialog) && !TILE_ask_dialog_resize_policy(tile_dialog) &&
                             TILE_are_widgets_managed(tile_dialog, TILE_WIDGETS_WHOLE);
    const TILE_extent_t extent = keep_extent ? TILE_ask_dialog_extent(tile_dialog) : 0;
    DESC_do_set_vis_method(descriptor, visible);
    if (keep_extent)
      TILE_restore_dialog_extent(tile_dialog, extent);
    return;
  }
  if (const int page = page_of_item(data, item); page >= 0)
    TILE_set_item_visibility(tile_dialog_of(data), page, visible);
}

void DLG_change_item_label(DLG_cb_data_s *data, int item, const char *label) {
  // A null `data` is ignored silently, unlike sensitivity, which reports it.
  if (data == nullptr)
    return;
  if (KVUI_descriptor_s *descriptor = kvUI__resolveDescriptor(data, item)) {
    // The label change is bracketed by `DESC_size_changing` and `DESC_size_changed`, so a new
    // label size can be handled around it.
    DESC_size_changing(descriptor);
    DESC_do_set_label_method(descriptor, label);
    DESC_size_changed(descriptor);
    return;
  }
  if (const int page = page_of_item(data, item); page >= 0)
    TILE_set_item_label(tile_dialog_of(data), page, label);
}
