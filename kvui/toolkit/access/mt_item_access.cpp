// Run-time item access: finding an item's descriptor from a dialog handle
// and an item number, the resize guard, and the operations on item values,
// labels, sensitivity, visibility and focus.
#include <cstdint>

#include <kvui/dbar.h>
#include "kvui/base/guards.h"
#include "kvui/toolkit/access/mt_item_access_internal.h"

namespace kvui::mtrt {

// ---- Lookups -------------------------------------------------------------------------

KVUI_descriptor_s *plain_lookup(DLG_cb_data_s *dialog_data, int item) {
  // The other lookups build on this one and differ only in how they report a null handle or a
  // missing descriptor; this one reports nothing.
  return kvUI__resolveDescriptor(dialog_data, item);
}

KVUI_descriptor_s *strict_lookup(DLG_cb_data_s *dialog_data, int item) {
  // A null handle is reported and gives null; a missing descriptor is only checked with
  // ERROR_check and is still returned as null.
  if (dialog_data == nullptr) {
    ERROR_internal(text::NULL_HANDLE);
    return nullptr;
  }
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  ERROR_check(desc != nullptr, "descriptor");
  return desc;
}

// The types counted as textual: real, integer, string and the three text kinds; components are
// accepted separately by textual_lookup.
bool is_textual_type(int type) {
  switch (type) {
  case KVUI_REAL:
  case KVUI_INTEGER:
  case KVUI_STRING:
  case KVUI_TEXT:
  case KVUI_WIDE_TEXT:
  case KVUI_MULTI_LINE_TEXT:
    return true;
  default:
    return false;
  }
}

// Same shape as strict_lookup, but both failures go to ERROR_internal, and the null-handle text is
// text::NULL_HANDLE_DOT.
KVUI_descriptor_s *reported_lookup(DLG_cb_data_s *dialog_data, int item) {
  if (dialog_data == nullptr) {
    ERROR_internal(text::NULL_HANDLE_DOT);
    return nullptr;
  }
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  if (desc == nullptr)
    ERROR_internal(text::NULL_DESCRIPTOR);
  return desc;
}

KVUI_descriptor_s *textual_lookup(DLG_cb_data_s *dialog_data, int item) {
  KVUI_descriptor_s *desc = reported_lookup(dialog_data, item);
  if (desc == nullptr)
    return nullptr;
  // A descriptor with no widget, or whose type is neither textual nor a component, draws a note
  // but is still returned, so callers cannot rely on its type.
  if (desc->widget == nullptr || (!is_textual_type(desc->type) && !is_component(desc)))
    ERROR_note(text::NOT_TEXTUAL, desc->widget);
  return desc;
}

// ---- Handle tests --------------------------------------------------------------------

void assert_dialog_handle(const void *dialog_data, const char *expression) {
  // The handle is judged only by the type DLG_ask_cb_data_type gives for it; expression is the
  // text reported when that type is not DLG_DIALOG_DATA.
  ERROR_check(DLG_ask_cb_data_type(static_cast<const DLG_cb_data_s *>(dialog_data)) ==
                  DLG_DIALOG_DATA,
              expression);
}

bool require_dialog_handle(const DLG_cb_data_s *dialog_data, const char *null_text,
                           const char *bar_text) {
  // Unlike assert_dialog_handle, this returns false so the caller can stop, and it reports a null
  // handle and a wrong type with separate texts.
  if (dialog_data == nullptr) {
    ERROR_internal(null_text);
    return false;
  }
  if (dialog_data->type != DLG_DIALOG_DATA) {
    ERROR_internal(bar_text);
    return false;
  }
  return true;
}

int dialog_of(const void *dialog_data) {
  const auto *data = static_cast<const DLG_cb_data_s *>(dialog_data);
  // A null handle maps to DLG_NULL_DIALOG, which tile_dialog_of in turn maps to
  // TILE_NULL_DIALOG_INDEX without asking the dialog manager.
  return data == nullptr ? DLG_NULL_DIALOG : data->index;
}

TILE_dialog_index_t tile_dialog_of(const void *dialog_data) {
  const int dialog = dialog_of(dialog_data);
  return dialog == DLG_NULL_DIALOG ? TILE_NULL_DIALOG_INDEX : DLG_ask_tile_dialog(dialog);
}

// ---- Resize guard --------------------------------------------------------------------

resize_guard_s::resize_guard_s(DLG_cb_data_s *dialog_data, bool allow_resize) {
  // For a null or non-dialog handle the resize policy is not touched.
  if (dialog_data == nullptr || dialog_data->type != DLG_DIALOG_DATA)
    return;
  dialog_data_ = dialog_data;
  // The policy in force before is kept so the destructor can put it back; with allow_resize false
  // on a resizable dialog, it stays fixed until the guard's scope ends and is then resizable
  // again.
  previous_ = mtChangeDialogResizePolicy(dialog_data, allow_resize);
}

resize_guard_s::~resize_guard_s() {
  if (dialog_data_ != nullptr)
    mtChangeDialogResizePolicy(dialog_data_, previous_);
}

} // namespace kvui::mtrt

using namespace kvui::mtrt;

namespace {

// Reasons of value callbacks (a value record with another reason comes from
// another kind of callback).
bool is_value_reason(int reason) {
  // Reasons 3 to 9, 12, 14 to 20 and 22 upward are rejected; so 10, 11, 13 and 21 pass, as does
  // any value below 3.
  return !((reason >= 3 && reason <= 9) || reason == 12 || (reason >= 14 && reason <= 20) ||
           reason >= 22);
}

// Quiets one callback reason of an item until the scope ends, unless it was
// quiet already.
auto quiet_reason(KVUI_descriptor_s *desc, int reason) {
  // DESC_disable_callback reports whether the reason was enabled, and only then does the returned
  // on_exit re-enable it, so a reason that was already quiet stays quiet. The caller must keep the
  // returned object alive for the scope.
  const bool was_enabled = DESC_disable_callback(desc, reason);
  return kvui::on_exit([desc, reason, was_enabled] {
    if (was_enabled)
      DESC_enable_callback(desc, reason);
  });
}

// The page-level question of MT_ask_sens and MT_ask_vis about an item
// number that names no descriptor.
bool ask_page(DLG_cb_data_s *dialog_data, int item, bool (*ask)(TILE_dialog_index_t, int)) {
  // The handle is dereferenced without a null test; both callers run require_dialog_handle first.
  // False comes back when the dialog has no property pages or the item names no page.
  const int dialog = dialog_data->index;
  if (DLG_ask_property_page_number(dialog) <= 0)
    return false;
  const int page = DLG_ask_page_index_for_item_number(dialog, item);
  if (page < 0)
    return false;
  return ask(DLG_ask_tile_dialog(dialog), page);
}

} // namespace

// ---- Resize policy -----------------------------------------------------------------------

bool mtChangeDialogResizePolicy(void *dialog_data, bool allow) {
  assert_dialog_handle(dialog_data);
  const TILE_dialog_index_t tile_dialog = tile_dialog_of(dialog_data);
  // The previous policy is returned so that resize_guard_s can restore it.
  const bool previous = TILE_ask_dialog_resize_policy(tile_dialog);
  TILE_set_dialog_resize_policy(tile_dialog, allow);
  return previous;
}

// ---- Values and labels -------------------------------------------------------------------

void mtAskItemValue(DLG_cb_data_s *dialog_data, int item, KVUI_value_cb_s *value) {
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  if (desc == nullptr)
    return;
  // The reason test and the selection-steps check run only in checking runs; the value is read in
  // every run, and value may be null.
  if (checking()) {
    if (value != nullptr && !is_value_reason(value->reason))
      ERROR_note("Callback data is not a valid KVUI_value_cb_p_t.\nThis routine is probably "
                 "being called from another type of callback.");
    ERROR_check(desc->type != KVUI_SELECTION_STEPS, "descriptor->type != KVUI_SELECTION_STEPS");
  }
  DESC_do_ask_value_method(desc, true, value);
}

void mtSetItemValue(DLG_cb_data_s *dialog_data, int item, const void *value) {
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  if (desc == nullptr)
    return;
  if (desc->type == KVUI_PULL_DOWN) {
    // A pull-down item takes a DYN_POP_manager_list_s instead of a plain value, and const is cast
    // away because MT_set_pulldown_list takes a mutable list.
    MT_set_pulldown_list(dialog_data, item,
                         static_cast<DYN_POP_manager_list_s *>(const_cast<void *>(value)));
    return;
  }
  ERROR_check(desc->type != KVUI_MULTI_LINE_TEXT, "descriptor->type != KVUI_MULTI_LINE_TEXT");
  ERROR_check(desc->type != KVUI_SELECTION_STEPS, "descriptor->type != KVUI_SELECTION_STEPS");
  {
    // Dialog bars check a text item's value when it loses the focus; a value
    // set by the application is not the user's and is not checked.
    DBAR_set_verify_focus_out_enabled(false);
    // The on_exit turns verification back on when the block ends, before
    // DBAR_init_verify_focus_out_cb runs for dialog-bar handles.
    const kvui::on_exit verification_on([] { DBAR_set_verify_focus_out_enabled(true); });
    DESC_do_set_value_method(desc, value);
  }
  // Only dialog-bar handles have their focus-out verification callback set up again after the
  // value changes.
  if (dialog_data->type == DLG_DIALOG_BAR_DATA)
    DBAR_init_verify_focus_out_cb();
}

void MT_set_item_value(DLG_cb_data_s *dialog_data, int item, const void *value,
                       bool call_callbacks) {
  // The strict lookup reports a bad handle or item before anything is set; with callbacks on, the
  // call is just mtSetItemValue, which looks the item up again.
  KVUI_descriptor_s *desc = strict_lookup(dialog_data, item);
  if (desc == nullptr)
    return;
  if (call_callbacks) {
    mtSetItemValue(dialog_data, item, value);
    return;
  }
  // Both guards live until the function returns, so value-changed and modify-verify callbacks stay
  // quiet during the set and are re-enabled in reverse order afterwards.
  const auto value_changed = quiet_reason(desc, KVUI_VALUE_CHANGED_REASON);
  const auto modify_verify = quiet_reason(desc, KVUI_MODIFY_VERIFY_REASON);
  mtSetItemValue(dialog_data, item, value);
}

void mtChangeItemLabel(DLG_cb_data_s *dialog_data, int item, const char *label) {
  // The label changes without letting the dialog resize.
  MT_change_item_label(dialog_data, item, label, false);
}

void MT_change_item_label(DLG_cb_data_s *dialog_data, int item, const char *label,
                          bool allow_resize) {
  // The guard sets the resize policy to allow_resize for the label change and restores it when the
  // function returns.
  resize_guard_s guard(dialog_data, allow_resize);
  DLG_change_item_label(dialog_data, item, label);
}

bool mtChangeItemAutoTranslate(DLG_cb_data_s *dialog_data, int item, bool translate) {
  assert_dialog_handle(dialog_data);
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  // A missing item returns true, the same answer as when translation was on.
  if (desc == nullptr)
    return true;
  // auto_trans is stored as a number, and any non-zero previous value counts as on.
  const bool previous = desc->auto_trans != 0;
  desc->auto_trans = translate;
  return previous;
}

bool MT_change_pixmap(DLG_cb_data_s *dialog_data, int item, const char *bitmap) {
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  // False means a missing item or one with no widget; true only says the request was passed to
  // DESC_change_pixmap.
  if (desc == nullptr || desc->widget == nullptr)
    return false;
  DESC_change_pixmap(desc, bitmap);
  return true;
}

void MT_change_blo_item_labels(DLG_cb_data_s *dialog_data, int item, int count, char **labels,
                               int value) {
  assert_dialog_handle(dialog_data);
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  if (desc == nullptr)
    return;
  DESC_set_button_layout_labels(desc, count, labels, value);
}

void MT_change_label_within_item(DLG_cb_data_s *dialog_data, int item, const char *label,
                                 int index) {
  if (!require_dialog_handle(dialog_data, text::NULL_HANDLE))
    return;
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  if (desc == nullptr)
    return;
  // The label is checked only after the lookup, and the guard keeps the dialog from resizing while
  // the label changes.
  ERROR_check(label != nullptr, "label");
  resize_guard_s guard(dialog_data, false);
  DESC_change_label_within_item(desc, label, index);
}

bool MT_change_pixmap_within_item(DLG_cb_data_s *dialog_data, int item, const char *bitmap,
                                  int index) {
  if (!require_dialog_handle(dialog_data, text::NULL_HANDLE))
    return false;
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  if (desc == nullptr)
    return false;
  ERROR_check(bitmap != nullptr, "icon_name");
  resize_guard_s guard(dialog_data, false);
  // The result is DESC_change_pixmap_within_item's own, given only after the handle and item pass.
  return DESC_change_pixmap_within_item(desc, bitmap, index);
}

// ---- Sensitivity, visibility and focus ---------------------------------------------------

void mtChangeItemSensitivity(DLG_cb_data_s *dialog_data, int item, int sens) {
  // These three setters delegate entirely to the dialog manager, with no handle or item test here.
  DLG_change_item_sensitivity(dialog_data, item, sens);
}

void mtChangeItemVisibility(DLG_cb_data_s *dialog_data, int item, int vis) {
  DLG_change_item_visibility(dialog_data, item, vis);
}

void mtChangeNavButtonSensitivity(DLG_cb_data_s *dialog_data, int button, int sens) {
  DLG_change_nav_button_sensitivity(dialog_data, button, sens);
}

bool MT_ask_sens(DLG_cb_data_s *dialog_data, int item) {
  if (!require_dialog_handle(dialog_data, text::NULL_HANDLE_DOT))
    return false;
  // A number that names a descriptor is answered by it; one that names none is tried as a property
  // page, and anything else gives false.
  if (KVUI_descriptor_s *desc = plain_lookup(dialog_data, item))
    return DESC_ask_sens(desc);
  return ask_page(dialog_data, item, TILE_ask_item_sensitivity);
}

bool MT_ask_vis(DLG_cb_data_s *dialog_data, int item) {
  if (!require_dialog_handle(dialog_data, text::NULL_HANDLE_DOT))
    return false;
  if (KVUI_descriptor_s *desc = plain_lookup(dialog_data, item))
    return DESC_ask_vis(desc);
  return ask_page(dialog_data, item, TILE_ask_item_visibility);
}

bool mtChangeSensWithinItem(DLG_cb_data_s *dialog_data, int item, int entry, bool sens,
                            bool *old) {
  assert_dialog_handle(dialog_data);
  return DESC_change_sens_within_item(dialog_data, item, entry, sens, old);
}

bool MT_ask_sens_within_item(DLG_cb_data_s *dialog_data, int item, int entry) {
  assert_dialog_handle(dialog_data);
  return DESC_ask_sens_within_item(dialog_data, item, entry);
}

bool MT_change_vis_within_item(DLG_cb_data_s *dialog_data, int item, int entry, bool vis) {
  assert_dialog_handle(dialog_data);
  if (item < 0 || entry < 0) {
    // A negative item or entry is noted and answered false without touching the item.
    kvui::note_checking("Invalid negative index supplied item %d, component %d", item, entry);
    return false;
  }
  return DESC_change_vis_within_item(dialog_data, item, entry, vis);
}

bool MT_change_vis_of_components(DLG_cb_data_s *dialog_data, int item, int first, int count,
                                 bool vis) {
  assert_dialog_handle(dialog_data);
  // A count of zero is not rejected here and is passed on.
  if (item < 0 || first < 0 || count < 0) {
    kvui::note_checking("Invalid negative value supplied item %d, first component %d, number of "
                        "components %d",
                        item, first, count);
    return false;
  }
  return DESC_change_vis_of_components(dialog_data, item, first, count, vis);
}

namespace {

bool can_highlight(int type) {
  switch (type) {
  case KVUI_REAL:
  case KVUI_INTEGER:
  case KVUI_STRING:
  case KVUI_TOGGLE:
  case KVUI_LIST_SELECTION_BOX:
  case KVUI_ACTION_BUTTON:
  case KVUI_WIDE_TEXT:
  case KVUI_OPTION_MENU:
  case KVUI_RADIO:
  case KVUI_LIST_SINGLE_SELECT:
  case KVUI_LIST_MULTIPLE_SELECT:
  case KVUI_TOOL_PALETTE:
  case KVUI_SCALE:
  case KVUI_BUTTON_LAYOUT:
    return true;
  default:
    return false;
  }
}

} // namespace

void MT_highlight_item(DLG_cb_data_s *dialog_data, int item, int entry, bool on) {
  KVUI_descriptor_s *desc = plain_lookup(dialog_data, item);
  if (desc == nullptr) {
    kvui::report_checking(std::source_location::current(), "Invalid descriptor for Highlight.");
    return;
  }
  // The type test is made only in checking runs.
  if (checking() && !can_highlight(desc->type))
    ERROR_internal("Invalid item for Highlight.");
  DESC_highlight_item(desc, entry, on);
}

void mtSetFocusToItem(DLG_cb_data_s *dialog_data, int item) {
  // Item -1 names no item: DESC_set_focus gets a null descriptor.
  if (item == -1) {
    DESC_set_focus(nullptr, true);
    return;
  }
  KVUI_descriptor_s *desc = strict_lookup(dialog_data, item);
  if (desc == nullptr)
    return;
  // A component takes the focus itself through call_component; the true here is the same flag that
  // mtTraverseToItem passes as false.
  if (is_component(desc)) {
    call_component(desc, COMPONENT_FOCUS, true);
    return;
  }
  DESC_set_focus(desc, true);
}

void mtTraverseToItem(DLG_cb_data_s *dialog_data, int item) {
  // Same path as mtSetFocusToItem with the flag false, but with no -1 case, so -1 goes through the
  // strict lookup.
  KVUI_descriptor_s *desc = strict_lookup(dialog_data, item);
  if (desc == nullptr)
    return;
  if (is_component(desc)) {
    call_component(desc, COMPONENT_FOCUS, false);
    return;
  }
  DESC_set_focus(desc, false);
}

void MT_set_default_action(DLG_cb_data_s *dialog_data, int item, int action) {
  // -2 and -3 are not item numbers here: the dialog manager reads them.
  if (item != -2 && item != -3) {
    KVUI_descriptor_s *desc = strict_lookup(dialog_data, item);
    if (desc == nullptr)
      return;
    // A component takes the default action itself and DLG_set_default_action is skipped; -2 and -3
    // reach the dialog manager with no lookup.
    if (is_component(desc)) {
      call_component(desc, COMPONENT_DEFAULT_ACTION, action);
      return;
    }
  }
  DLG_set_default_action(dialog_data, item, action);
}
