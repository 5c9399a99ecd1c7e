// Run-time dialog access: title, size, sensitivity, prompt, visibility and
// focus of a live dialog, its item values as a whole, and the dialog-level
// odds and ends (cache, panic callback, pop-up buttons).
#include <kvui/app.h>
#include <kvui/dlg_gwif.h>
#include <kvui/macro.h>
#include <kvui/mb.h>
#include <kvui/mt_gwif.h>
#include "kvui/toolkit/access/mt_item_access_internal.h"

using namespace kvui::mtrt;

// ---- Title, size and look ----------------------------------------------------------------

void mtSetDialogTitle(void *dialog_data, const char *title) {
  assert_dialog_handle(dialog_data);
  // The title goes through DESC_translate_string first, so the tile layer receives the translated
  // text, not the caller's string.
  TILE_set_dialog_title(tile_dialog_of(dialog_data), DESC_translate_string(title));
}

void mtSetDialogWidth(void *dialog_data, int width) {
  // Width and height are passed straight to the tile dialog with no range test; the handle itself
  // is only checked by assertion.
  assert_dialog_handle(dialog_data);
  TILE_set_dialog_width(tile_dialog_of(dialog_data), width);
}

void MT_set_dialog_height(void *dialog_data, int height) {
  assert_dialog_handle(dialog_data);
  TILE_set_dialog_height(tile_dialog_of(dialog_data), height);
}

std::uint16_t MT_ask_dialog_width(void *dialog_data) {
  assert_dialog_handle(dialog_data);
  // The tile width is cast down to std::uint16_t to match the return type.
  return static_cast<std::uint16_t>(TILE_ask_dialog_width(tile_dialog_of(dialog_data)));
}

std::uint16_t MT_ask_dialog_height(void *dialog_data) {
  assert_dialog_handle(dialog_data);
  // The value comes from the tile's inner-height query and is returned as std::uint16_t.
  return TILE_ask_dialog_inner_height(tile_dialog_of(dialog_data));
}

bool mtChangeDialogSensitivity(void *dialog_data, bool sens) {
  assert_dialog_handle(dialog_data);
  const TILE_dialog_index_t tile_dialog = tile_dialog_of(dialog_data);
  // The sensitivity the whole widget set had before the change is returned, so a caller can
  // restore it by passing the result back.
  const bool previous = TILE_ask_widgets_sensitivity(tile_dialog, TILE_WIDGETS_WHOLE);
  // The navigation update callback runs for the current dialog, which need not be this handle's
  // dialog, and it runs before the new sensitivity is applied.
  DLG_do_nav_update_cb(DLG_ask_current());
  TILE_set_widgets_sensitivity(tile_dialog, TILE_WIDGETS_WHOLE, sens);
  return previous;
}

void MT_set_dialog_prompt(void *dialog_data, const char *prompt) {
  // Unlike the other setters here, the assertion reports the text::ASSERT_HANDLE_LOWER text.
  assert_dialog_handle(dialog_data, text::ASSERT_HANDLE_LOWER);
  DLG_set_dialog_prompt(dialog_of(dialog_data), prompt);
  // The prompt is both stored on the dialog and shown through mtPromptArea.
  mtPromptArea(prompt);
}

void MT_ring_bell() { DESC_ring_bell(); }

// ---- Visibility and focus ----------------------------------------------------------------

int MT_set_dialog_vis(void *dialog_data, int value) {
  assert_dialog_handle(dialog_data);
  ERROR_check(value == MT_DIALOG_VISIBLE || value == MT_DIALOG_INVISIBLE,
              "new_value == MT_DIALOG_VISIBLE || new_value == MT_DIALOG_INVISIBLE");
  // A dialog that DLG_is_gwif_visible answers for is handled by MT_gwif_manage alone; its
  // visibility before the change is returned and the header path below is skipped.
  if (bool shown = false; DLG_is_gwif_visible(as_cb_data(dialog_data), &shown)) {
    MT_gwif_manage(dialog_data, value == MT_DIALOG_VISIBLE);
    return shown ? MT_DIALOG_VISIBLE : MT_DIALOG_INVISIBLE;
  }
  const int dialog = dialog_of(dialog_data);
  // For other dialogs the header's visibility is updated first, and its old value is what the
  // function returns at the end.
  const int previous = DLG_set_header_dialog_vis(dialog, value);
  const TILE_dialog_index_t tile_dialog = DLG_ask_tile_dialog(dialog);
  if (value == MT_DIALOG_VISIBLE) {
    TILE_manage_widgets(tile_dialog, TILE_WIDGETS_WHOLE);
    KVUI_descriptor_s *descs = nullptr;
    int count = 0;
    DLG_ask_descriptors(dialog, &descs, &count);
    // Focus traversal runs only when showing, when the dialog has at least one descriptor and when
    // DLG_ask_initial_focus allows it; hiding just unmanages the widgets.
    if (descs != nullptr && count > 0 && DLG_ask_initial_focus(dialog))
      DESC_do_first_traversal(descs, count);
  } else {
    TILE_unmanage_widgets(tile_dialog, TILE_WIDGETS_WHOLE);
  }
  return previous;
}

int MT_ask_dialog_vis(void *dialog_data) {
  assert_dialog_handle(dialog_data);
  bool shown = false;
  // The query follows the same order as MT_set_dialog_vis: the gwif state first, otherwise the
  // visibility stored in the header.
  if (DLG_is_gwif_visible(as_cb_data(dialog_data), &shown))
    return shown ? MT_DIALOG_VISIBLE : MT_DIALOG_INVISIBLE;
  return DLG_ask_header_dialog_vis(dialog_of(dialog_data));
}

bool mtChangeDialogVisibility(void *dialog_data, bool vis) {
  assert_dialog_handle(dialog_data);
  DLG_cb_data_s *data = as_cb_data(dialog_data);
  // A component's own dialog data stands for the component's item in the
  // dialog around it.
  const KVUI_descriptor_s *own = data == nullptr ? nullptr : data->descriptor;
  // When DESC_find_matching_desc finds a KVUI_BEGIN_COMPONENT descriptor for the handle's own
  // descriptor, the change goes to that component item through its callback data and item index,
  // and the component's previous visibility is returned.
  if (KVUI_descriptor_s *component =
          own == nullptr ? nullptr
                         : DESC_find_matching_desc(own, false, KVUI_BEGIN_COMPONENT,
                                                   KVUI_END_COMPONENT)) {
    const bool previous = DESC_ask_vis(component);
    DLG_change_item_visibility(DESC_ask_cb_data(component), DESC_ask_cb_item_index(component),
                               vis);
    return previous;
  }
  const TILE_dialog_index_t tile_dialog = tile_dialog_of(dialog_data);
  // Without a component, the previous state is whether the whole tile widget set was managed.
  const bool previous = TILE_are_widgets_managed(tile_dialog, TILE_WIDGETS_WHOLE);
  if (vis)
    TILE_manage_widgets(tile_dialog, TILE_WIDGETS_WHOLE);
  else
    TILE_unmanage_widgets(tile_dialog, TILE_WIDGETS_WHOLE);
  return previous;
}

void mtSetInputFocus(void *dialog_data, bool focus) {
  assert_dialog_handle(dialog_data);
  // During macro playback the focus request is dropped.
  if (MACRO_isPlayback())
    return;
  TILE_set_input_focus(tile_dialog_of(dialog_data), focus);
}

// ---- Item values of the whole dialog -----------------------------------------------------

void mtUpdateItemValues(void *dialog_data) {
  assert_dialog_handle(dialog_data);
  KVUI_dialog_header_s *h = DLG_ask_cb_data_header(as_cb_data(dialog_data));
  // A handle with no header or no descriptor array has nothing to run over.
  if (h == nullptr || h->descriptors == nullptr)
    return;
  // Each descriptor from index 0 to nextAvailable - 1 gets its set-value method with a null value;
  // with nextAvailable 3, descriptors 0, 1 and 2 are visited.
  for (int i = 0; i < h->nextAvailable; ++i)
    DESC_do_set_value_method(&h->descriptors[i], nullptr);
}

void MT_update_dialog_data(void *dialog_data) {
  assert_dialog_handle(dialog_data);
  // Works on the dialog index rather than the tile dialog or the header.
  DLG_update_application_vars(dialog_of(dialog_data));
}

// ---- Odds and ends -----------------------------------------------------------------------

bool MT_ask_is_dialog_cached(unsigned dialog_id) { return DLG_is_dialog_cached(dialog_id); }

void MT_set_change_kv_application(bool changing) { DLG_set_change_kv_application(changing); }

void MT_remove_panic_cb(void *dialog_data) {
  // Unlike most functions here, a null handle is reported through ERROR_internal and returns early
  // instead of going through the handle assertion.
  if (dialog_data == nullptr) {
    ERROR_internal(text::NULL_HANDLE);
    return;
  }
  const int dialog = dialog_of(dialog_data);
  // Only a dialog for which DLG_is_top holds has its panic callback removed; any other dialog gets
  // a note and keeps its callback.
  if (DLG_is_top(dialog))
    DLG_remove_panic_cb(dialog);
  else
    ERROR_note("Function called on a non-DA1 dialog");
}

void MT_set_popup_items_vis(void *dialog_data, const int *ids, int count, bool vis) {
  // A null id array or a count of zero or less changes neither the buttons nor the header's pop-up
  // list.
  if (ids == nullptr || count <= 0)
    return;
  const int dialog = dialog_of(dialog_data);
  // Application buttons are configured only when the handle names the current dialog; a null
  // handle maps to DLG_NULL_DIALOG and skips this step. The header's pop-up list below is updated
  // either way.
  if (dialog != DLG_NULL_DIALOG && dialog == DLG_ask_current()) {
    // They are buttons of the current application.
    const int application = APP_ask_current_app_id();
    if (vis)
      MB_configure_buttons(application, ids, count, nullptr);
    else
      MB_unconfigure_buttons(application, ids, count, nullptr);
  }
  KVUI_dialog_header_s *h = DLG_ask_cb_data_header(as_cb_data(dialog_data));
  if (h == nullptr)
    return;
  // Ids are added or removed one at a time; ids {4, 7} with vis false remove 4 and then 7.
  for (int i = 0; i < count; ++i) {
    if (vis)
      DLG_add_popup_list(h, ids[i]);
    else
      DLG_remove_popup_list(h, ids[i]);
  }
}

void MT_set_popup_items_sens(void *, const int *ids, int count, bool sens) {
  // The handle is not used; without a main menu bar nothing changes, and a count of zero or less
  // runs no iterations.
  if (ids == nullptr || MB_ask_main_menubar() == nullptr)
    return;
  for (int i = 0; i < count; ++i)
    menubar_set_sensitivity(ids[i], sens);
}
