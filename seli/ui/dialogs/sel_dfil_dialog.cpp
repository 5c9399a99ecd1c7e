// The Detailed Filtering dialog: the persistent companion of the selection
// toolbar that shows the current context's filters on four pages (Types,
// Detailed Types, Layers, Display Attributes) and applies every change at
// once. The filter model behind the pages is the selection model's; this
// file owns the items, their callbacks, the page handling and the dialog's
// part in the toolbar's states.
#include <array>
#include <cstdint>
#include <exception>

#include "kvui/base/session_state.h"
#include <kvui/dlg.h>
#include <kvui/mb.h>
#include <kvui/mt.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_support.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_intent.h>
#include <kvui/sel_ui.h>

#include "bootstate/state_mgr.h"
#include "kvui/toolkit/item_arrays/mt_item_build.h"
#include "seli/ui/types/types_internal.h"

namespace {

constexpr const char *CUE = "Detailed Filtering";
constexpr const char *TITLE = "Detailed Filtering";
constexpr const char *RESET_BITMAP = "reset.bmp";
constexpr const char *INHERIT_BITMAP = "inherit_color_from_object_lc.bmp";
// The toolkit's text fields hold 132 characters.
constexpr int TEXT_LENGTH = 132;

// The items, by index.
enum item_t : int {
  // Each value is a slot in s.items. The SEL_DFIL constants the model uses must land on these
  // positions, and the literal values fill the slots between them, so ITEM_COUNT 33 covers slots 0
  // to 32.
  TYPES_PAGE = SEL_DFIL_PAGE_TYPES,
  TYPE_LIST = SEL_DFIL_ITEM_TYPE_LIST,
  MODE_LIST = SEL_DFIL_ITEM_MODE_LIST,
  TYPE_RESET = SEL_DFIL_ITEM_TYPE_RESET,
  MODE_RESET = SEL_DFIL_ITEM_MODE_RESET,
  TYPES_PAGE_END = 5,
  DETAILS_PAGE = SEL_DFIL_PAGE_DETAILS,
  DETAIL_LABEL = 7,
  DETAIL_MENU = SEL_DFIL_ITEM_DETAIL_MENU,
  DETAIL_LIST = SEL_DFIL_ITEM_DETAIL_LIST,
  DETAIL_RESET = SEL_DFIL_ITEM_DETAIL_RESET,
  DETAILS_PAGE_END = 11,
  LAYERS_PAGE = SEL_DFIL_PAGE_LAYERS,
  LAYER_TEXT = SEL_DFIL_ITEM_LAYER_STRING,
  CATEGORY_GROUP = 14,
  CATEGORY_FILTER = SEL_DFIL_ITEM_CATEGORY_FILTER,
  CATEGORY_LIST = SEL_DFIL_ITEM_CATEGORY_LIST,
  CATEGORY_GROUP_END = 17,
  LAYER_GROUP = 18,
  LAYER_LIST = SEL_DFIL_ITEM_LAYER_LIST,
  LAYER_GROUP_END = 20,
  LAYER_RESET = SEL_DFIL_ITEM_LAYER_RESET,
  INHERIT = SEL_DFIL_ITEM_INHERIT_LAYER,
  LAYERS_PAGE_END = 23,
  FONTS_PAGE = SEL_DFIL_PAGE_FONTS,
  FONT_LIST = SEL_DFIL_ITEM_FONT_LIST,
  WIDTH_LIST = SEL_DFIL_ITEM_WIDTH_LIST,
  FONT_RESET = SEL_DFIL_ITEM_FONT_RESET,
  FONTS_PAGE_END = 28,
  BACK = 29,
  CANCEL = 30,
  POST_CONSTRUCTOR = 31,
  PAGE_SWITCH = 32,
  ITEM_COUNT = 33
};
// Each Reset button; SEL_dfil_ui_desensitize_items greys all five.
constexpr int RESET_ITEMS[] = {TYPE_RESET, MODE_RESET, DETAIL_RESET, LAYER_RESET, FONT_RESET};

// The option menu shows these until the Detailed Types page fills it.
constexpr const char *PLACEHOLDER_KINDS[] = {"dummy", "dummy", "dummy"};

// States of the selection toolbar the dialog follows or sets.
constexpr int STATE_MODE_LIST = SEL_IN_CUSTOM_TYPE_FILTER_STATE;
// Entered when there is no current context or no detailed types apply; SEL_dfil_ui_set_state(true)
// leaves it.
constexpr int STATE_NO_DETAILS = SEL_NO_DETAILED_TYPE_FILTERING;
constexpr int DETAILED_FILTER_TOGGLE = SEL_BUTTON_DETAILED_FILTERING;
// The type filter's option bit that marks a change made from the toolbar.
constexpr std::uint32_t FILTER_SET_FROM_TOOLBAR = 0x04;

// Everything the dialog keeps, in one instance s. The session registration resets it to defaults
// and digests it.
struct state_s {
  void *handle = nullptr;
  bool open = false;
  // A copy with a null descriptor; open says whether it is valid.
  DLG_cb_data_s data{}; // the open dialog's callback data
  int page = SEL_DFIL_PAGE_TYPES; // kept between openings
  int inherit = 0;
  int detail_kind = 0;
  char range_text[TEXT_LENGTH + 1] = {};
  char filter_text[TEXT_LENGTH + 1] = {};
  // What the items point at while the dialog lives.
  std::array<MT_item_s, ITEM_COUNT> items{};
  MT_options_s kinds{};
  int type_value = 0, mode_value = 0, detail_value = 0, category_value = 0, layer_value = 0;
  int font_value = 0, width_value = 0;
};
state_s s;
const kvui::session_registration reg{"detailed filtering dialog", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// Null while closed, so sensitive and set_inherit_item change no item then.
DLG_cb_data_s *dialog() { return s.open ? &s.data : nullptr; }
KVUI_selection_s *current() { return SEL_ask_current_selection_context(); }

// A context whose filter the toolbar has not set up yet gets the standard
// type table, so that its rows can be shown and applied.
KVUI_selection_s *shown_context() {
  // A context whose type table is not the standard one (dfil.count differs from SEL_DFIL_TABLE)
  // gets the default table before it is shown.
  KVUI_selection_s *context = current();
  if (context != nullptr && context->dfil.count != SEL_DFIL_TABLE)
    SEL_set_type_filter_table(context, nullptr);
  return context;
}

// These three act on the toolbar's state object.
void enter_state(int state) { STATE_MGR_enter_state(SEL_ask_toolbar_state_obj(), state); }
void exit_state(int state) { STATE_MGR_exit_state(SEL_ask_toolbar_state_obj(), state); }
bool state_on(int state) { return STATE_MGR_is_state_on(SEL_ask_toolbar_state_obj(), state); }

void sensitive(int item, bool on) {
  if (DLG_cb_data_s *d = dialog())
    mtChangeItemSensitivity(d, item, on ? 1 : 0);
}

void set_inherit_item(int value) {
  // s.inherit is updated even while the dialog is closed.
  s.inherit = value;
  // Quietly: the toggle shows the pick's end, it does not end it again.
  if (DLG_cb_data_s *d = dialog())
    MT_set_item_value(d, INHERIT, &s.inherit, false);
}

void tell_intent(KVUI_selection_s *context) {
  if (context != nullptr)
    UI_SC_process_filter_change(context);
}

// The items are built afresh at every opening; what their callbacks took in
// the item attributes area goes back when the dialog is gone (its
// descriptors hold their own copies).
void release_items() {
  // Every one of the ITEM_COUNT slots is released, including the slots of items that were only
  // page or group markers.
  for (MT_item_s &item : s.items)
    kvui::mt::build::release(&item);
}

// Deletes the dialog and lets the toolbar's toggle go; a pending inherit
// pick ends with it.
void close_dialog() {
  // Ending the inherit pick comes before the dialog is deleted. The items are released only once
  // the dialog is gone, and the toolbar toggle is cleared last.
  SEL_DFIL_end_inherit_layer();
  s.inherit = 0;
  if (s.handle != nullptr)
    MT_delete_persistent_dialog(s.handle);
  s.handle = nullptr;
  s.open = false;
  release_items();
  MB_main_set_toggle_state(DETAILED_FILTER_TOGGLE, false);
}

// ---- Callbacks ---------------------------------------------------------------------

int on_post_construct(DLG_cb_data_s *d, void *, void *) {
  if (d != nullptr) {
    // The toolkit's data replaces the copy taken at creation, again with no descriptor.
    s.data = DLG_cb_data_s{d->type, d->index, nullptr};
    s.open = true;
  }
  // The remembered page is restored. The Types page then shows either the type list or the mode
  // list, each with its Reset.
  MT_set_active_property_page(dialog(), s.page);
  const bool mode_list = state_on(STATE_MODE_LIST);
  // Exactly one pair is visible; in the custom type state, for example, MODE_LIST and MODE_RESET
  // show and the type pair is hidden.
  mtChangeItemVisibility(dialog(), TYPE_LIST, mode_list ? 0 : 1);
  mtChangeItemVisibility(dialog(), TYPE_RESET, mode_list ? 0 : 1);
  mtChangeItemVisibility(dialog(), MODE_LIST, mode_list ? 1 : 0);
  mtChangeItemVisibility(dialog(), MODE_RESET, mode_list ? 1 : 0);
  if (KVUI_selection_s *context = shown_context())
    SEL_DFIL_update_dialog(context);
  else
    enter_state(STATE_NO_DETAILS);
  return 0;
}

int on_page_switch(DLG_cb_data_s *, void *, void *call) {
  const auto *record = static_cast<const KVUI_property_page_switch_cb_t *>(call);
  // Any inherit pick ends on a page switch. Without a context the no-details state is entered and
  // the page is not recorded.
  SEL_DFIL_end_inherit_layer();
  KVUI_selection_s *context = shown_context();
  if (context == nullptr) {
    enter_state(STATE_NO_DETAILS);
    return 0;
  }
  if (record == nullptr)
    return 0;
  // The page is kept in s, so the next opening returns to it.
  s.page = record->activated_page;
  switch (s.page) {
  case SEL_DFIL_PAGE_TYPES:
  case SEL_DFIL_PAGE_FONTS:
    SEL_DFIL_update_dialog(context);
    break;
  case SEL_DFIL_PAGE_DETAILS:
    SEL_dfil_ui_update_detail_types();
    break;
  case SEL_DFIL_PAGE_LAYERS:
    SEL_DFIL_refresh_layers(context);
    set_inherit_item(0);
    break;
  default:
    break;
  }
  return 0;
}

int on_type_list(DLG_cb_data_s *, void *, void *) {
  KVUI_selection_s *context = current();
  if (context == nullptr)
    return 0;
  // The filter counts as set from the toolbar while the rows apply.
  const std::uint32_t before = context->filter.filter_flags;
  // Only the toolbar bit returns to its earlier value; any other bits the applying changed stay.
  context->filter.filter_flags |= FILTER_SET_FROM_TOOLBAR;
  bool details = false;
  // details reports whether detailed types apply, which decides the no-details state.
  SEL_DFIL_apply_type_list(&details);
  context->filter.filter_flags = (context->filter.filter_flags & ~FILTER_SET_FROM_TOOLBAR) |
                                 (before & FILTER_SET_FROM_TOOLBAR);
  SEL_dfil_ui_set_state(details);
  sensitive(TYPE_RESET, true);
  tell_intent(context);
  return 0;
}

int on_mode_entry(DLG_cb_data_s *, void *, void *call) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call);
  if (value == nullptr)
    return 0;
  const SEL_mode_type_toolbar_data_t *list = SEL_ask_mode_type_toolbar_data(SEL_ask_current_mode_ix());
  // The type filter index changes only when the entry differs from the mode's selected index, or
  // when the mode has no list data.
  if (list == nullptr || value->integer_value != list->selected_index)
    SEL_set_type_filter_index(value->integer_value, 0, 0);
  sensitive(MODE_RESET, true);
  return 0;
}

int on_type_reset(DLG_cb_data_s *, void *, void *) {
  KVUI_selection_s *context = current();
  if (context == nullptr)
    return 0;
  // The type filter goes back to what the toolbar saved before the user's changes.
  if (const SEL_toolbar_filter_state_s *toolbar = SEL_ask_toolbar_filter_state(context);
      toolbar != nullptr && toolbar->backup_taken)
    sel::types::copy_bits_in(&context->filter, toolbar->backup);
  // After the bits are restored, the toolbar, its type combo, the Reset state and the dialog are
  // refreshed in that order.
  SEL_update_toolbar(context, false, false, false, false);
  SEL_reset_type_filter_combo(context);
  SEL_set_reset_button(context, SEL_RESET_TYPES, false);
  SEL_DFIL_update_dialog(context);
  sensitive(TYPE_RESET, false);
  tell_intent(context);
  return 0;
}

int on_mode_reset(DLG_cb_data_s *, void *, void *) {
  SEL_reset_custom_type_list();
  if (KVUI_selection_s *context = current())
    SEL_DFIL_update_dialog(context);
  sensitive(MODE_RESET, false);
  return 0;
}

int on_detail_kind(DLG_cb_data_s *, void *, void *call) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call);
  KVUI_selection_s *context = current();
  if (value == nullptr || context == nullptr)
    return 0;
  s.detail_kind = value->integer_value;
  // The model fills label, which is not used further here.
  char label[SEL_DFIL_LABEL_SIZE];
  SEL_DFIL_load_detail_types(context, s.detail_kind, label);
  return 0;
}

int on_detail_list(DLG_cb_data_s *, void *, void *) {
  KVUI_selection_s *context = current();
  if (context == nullptr)
    return 0;
  SEL_DFIL_apply_detail_types(context);
  sensitive(DETAIL_RESET, true);
  tell_intent(context);
  return 0;
}

int on_detail_reset(DLG_cb_data_s *d, void *, void *) {
  KVUI_selection_s *context = current();
  if (context == nullptr)
    return 0;
  // Deselecting then selecting every row leaves the whole detail list chosen before it is applied.
  mtDeselectAllListItems(d, DETAIL_LIST);
  mtSelectAllListItems(d, DETAIL_LIST);
  SEL_DFIL_apply_detail_types(context);
  SEL_set_reset_button(context, SEL_RESET_DETAILS, false);
  sensitive(DETAIL_RESET, false);
  tell_intent(context);
  return 0;
}

int on_layer_text(DLG_cb_data_s *, void *, void *call) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call);
  if (value != nullptr)
    SEL_DFIL_set_layers_from_string(value->string_value);
  return 0;
}

int on_category_filter(DLG_cb_data_s *, void *, void *call) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call);
  SEL_DFIL_load_layer_categories(value != nullptr ? value->string_value : "");
  return 0;
}

int on_categories(DLG_cb_data_s *d, void *, void *) {
  char **items = nullptr, **selected = nullptr;
  int *positions = nullptr;
  int count = 0, selected_count = 0;
  // When the query fails nothing is applied; otherwise the query's buffers are freed after the
  // selected categories are used.
  if (!mtQueryList(d, CATEGORY_LIST, &items, &count, &selected, &positions, &selected_count))
    return 0;
  SEL_DFIL_set_layers_from_categories(selected_count, selected);
  mtFreeListQuery(d, CATEGORY_LIST, items, count, selected, positions, selected_count);
  return 0;
}

int on_layer_list(DLG_cb_data_s *, void *, void *) {
  SEL_DFIL_apply_layer_list();
  return 0;
}

int on_layer_reset(DLG_cb_data_s *, void *, void *) {
  KVUI_selection_s *context = current();
  if (context == nullptr)
    return 0;
  SEL_DFIL_enable_all_layers(context);
  // The list, the toolbar's layer box, the layer bit and this Reset follow.
  SEL_DFIL_refresh_layers(context);
  sensitive(LAYER_RESET, false);
  return 0;
}

int on_inherit(DLG_cb_data_s *, void *, void *call) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call);
  // A missing value counts as off.
  s.inherit = value != nullptr ? value->integer_value : 0;
  // A failed start turns the toggle back off quietly. If an exception escapes, the pick is ended
  // and the toggle cleared before the exception is rethrown.
  try {
    if (s.inherit == 0)
      SEL_DFIL_end_inherit_layer();
    else if (!SEL_DFIL_start_inherit_layer())
      set_inherit_item(0);
  } catch (...) {
    SEL_DFIL_end_inherit_layer();
    set_inherit_item(0);
    throw;
  }
  return 0;
}

int on_fonts(DLG_cb_data_s *, void *, void *) {
  SEL_DFIL_apply_font_width_lists();
  sensitive(FONT_RESET, true);
  return 0;
}

int on_font_reset(DLG_cb_data_s *, void *, void *) {
  KVUI_selection_s *context = current();
  if (context == nullptr)
    return 0;
  // Clearing the display-attribute bit enables every font and width and
  // fills the two lists again.
  SEL_set_reset_button(context, SEL_RESET_FONTS, false);
  SEL_DFIL_load_font_width_lists(context);
  sensitive(FONT_RESET, false);
  return 0;
}

int on_close(DLG_cb_data_s *, void *, void *) {
  close_dialog();
  // Each of the other callbacks answers 0; only this close answers 1.
  return 1;
}

// ---- Building --------------------------------------------------------------------

MT_item_s &at(int index, MT_TYPE type, const char *label = nullptr, void *data = nullptr) {
  // The slot is overwritten, so each opening starts from a freshly built item.
  MT_item_s &item = s.items[static_cast<std::size_t>(index)];
  item = kvui::mt::build::item(type, label, data);
  return item;
}

void on(MT_item_s &item, int reason, KVUI_cb_fn_t fn) {
  // The list carries one reason and ends with a KVUI_NULL_REASON entry.
  const KVUI_cb_list_s list[] = {{static_cast<KVUI_CB_REASON>(reason), fn, nullptr, 0, 1},
                                 {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&item, list);
}

void hot(int index, MT_TYPE type, const char *label, void *data, KVUI_cb_fn_t fn) {
  MT_item_s &item = at(index, type, label, data);
  // A hot item calls fn on each value change rather than waiting for OK.
  item.is_hot = 1;
  on(item, KVUI_VALUE_CHANGED_REASON, fn);
}

void button(int index, const char *label, const char *bitmap, KVUI_cb_fn_t fn) {
  MT_item_s &item = at(index, MT_ACTION_BUTTON, label);
  item.pixmap = bitmap;
  on(item, KVUI_ACTIVATE_REASON, fn);
}

void text(int index, const char *label, char *buffer, KVUI_cb_fn_t fn) {
  MT_item_s &item = at(index, MT_STRING, label, buffer);
  on(item, KVUI_ACTIVATE_REASON, fn);
}

// Builds the items in slot order. Text items point at s's buffers and lists at s's int values. The
// option menu starts with three placeholder kinds until the Detailed Types page fills it.
void build_items() {
  at(TYPES_PAGE, MT_BEGIN_PROPERTY_PAGE, "Types");
  hot(TYPE_LIST, MT_LIST_MULTIPLE_SELECT, nullptr, &s.type_value, on_type_list);
  hot(MODE_LIST, MT_LIST_SINGLE_SELECT, nullptr, &s.mode_value, on_mode_entry);
  button(TYPE_RESET, "Reset", RESET_BITMAP, on_type_reset);
  button(MODE_RESET, "Reset", RESET_BITMAP, on_mode_reset);
  at(TYPES_PAGE_END, MT_END_PROPERTY_PAGE);

  at(DETAILS_PAGE, MT_BEGIN_PROPERTY_PAGE, "Detailed Types");
  at(DETAIL_LABEL, MT_LABEL, "Type");
  MT_init_options_def(&s.kinds);
  s.kinds.num_options = static_cast<int>(std::size(PLACEHOLDER_KINDS));
  s.kinds.labels = PLACEHOLDER_KINDS;
  MT_item_s &kinds = at(DETAIL_MENU, MT_OPTION_MENU, nullptr, &s.detail_kind);
  kinds.options = &s.kinds;
  kinds.is_hot = 1;
  on(kinds, KVUI_ACTIVATE_REASON, on_detail_kind);
  hot(DETAIL_LIST, MT_LIST_MULTIPLE_SELECT, nullptr, &s.detail_value, on_detail_list);
  button(DETAIL_RESET, "Reset", RESET_BITMAP, on_detail_reset);
  at(DETAILS_PAGE_END, MT_END_PROPERTY_PAGE);

  at(LAYERS_PAGE, MT_BEGIN_PROPERTY_PAGE, "Layers");
  text(LAYER_TEXT, "Range or Category", s.range_text, on_layer_text);
  at(CATEGORY_GROUP, MT_BEGIN_GROUP, "Category");
  text(CATEGORY_FILTER, "Filter", s.filter_text, on_category_filter);
  hot(CATEGORY_LIST, MT_LIST_MULTIPLE_SELECT, nullptr, &s.category_value, on_categories);
  at(CATEGORY_GROUP_END, MT_END_GROUP);
  at(LAYER_GROUP, MT_BEGIN_GROUP, "Layers");
  hot(LAYER_LIST, MT_LIST_MULTIPLE_SELECT, nullptr, &s.layer_value, on_layer_list);
  at(LAYER_GROUP_END, MT_END_GROUP);
  button(LAYER_RESET, "Reset", RESET_BITMAP, on_layer_reset);
  MT_item_s &inherit = at(INHERIT, MT_TOGGLE_BUTTON, "Inherit", &s.inherit);
  inherit.pixmap = INHERIT_BITMAP;
  inherit.is_hot = 1;
  on(inherit, KVUI_VALUE_CHANGED_REASON, on_inherit);
  at(LAYERS_PAGE_END, MT_END_PROPERTY_PAGE);

  at(FONTS_PAGE, MT_BEGIN_PROPERTY_PAGE, "Display Attributes");
  hot(FONT_LIST, MT_LIST_MULTIPLE_SELECT, nullptr, &s.font_value, on_fonts);
  hot(WIDTH_LIST, MT_LIST_MULTIPLE_SELECT, nullptr, &s.width_value, on_fonts);
  button(FONT_RESET, "Reset", RESET_BITMAP, on_font_reset);
  at(FONTS_PAGE_END, MT_END_PROPERTY_PAGE);

  // Back and Cancel both close the dialog.
  at(BACK, MT_BACK).proc1 = on_close;
  MT_add_cancel_proc(&at(CANCEL, MT_CANCEL), on_close, nullptr);
  at(POST_CONSTRUCTOR, MT_DIALOG_POST_CONSTRUCTOR).proc1 = on_post_construct;
  at(PAGE_SWITCH, MT_PROPERTY_PAGE_SWITCH_CB).proc1 = on_page_switch;
}

} // namespace

// ---- The dialog's interface ---------------------------------------------------------

void SEL_open_detailed_filtering_dialog() {
  // A call while the dialog is open does nothing.
  if (s.open)
    return;
  s.inherit = 0;
  build_items();
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  attributes.relaxed = true;
  void *handle = MT_create_persistent_dialog(CUE, TITLE, ITEM_COUNT, s.items.data(), &attributes, true);
  // When creation fails, the items built for it are released and the toolbar toggle is turned off.
  if (handle == nullptr) {
    s.handle = nullptr;
    release_items();
    MB_main_set_toggle_state(DETAILED_FILTER_TOGGLE, false);
    return;
  }
  s.handle = handle;
  // The handle's callback data is copied with its descriptor cleared; on_post_construct may
  // overwrite this copy.
  s.data = *static_cast<DLG_cb_data_s *>(handle);
  s.data.descriptor = nullptr;
  s.open = true;
  SEL_refresh_toolbar_states();
}

void SEL_close_detailed_filtering_dialog() { close_dialog(); }

DLG_cb_data_s *SEL_dfil_ui_ask_dialog() { return dialog(); }
int SEL_dfil_ui_ask_active_page() { return s.page; }
// Null while the dialog is closed, even if a selection context exists.
KVUI_selection_s *SEL_dfil_ui_ask_context() { return s.open ? current() : nullptr; }

void SEL_dfil_ui_set_state(bool details) {
  if (details)
    exit_state(STATE_NO_DETAILS);
  else
    enter_state(STATE_NO_DETAILS);
}

void SEL_dfil_ui_update_detail_types() {
  KVUI_selection_s *context = current();
  DLG_cb_data_s *d = dialog();
  if (context == nullptr || d == nullptr)
    return;
  int count = 0;
  SEL_DFIL_build_detail_type_table(context, &count);
  // The kind goes back to 0, so the menu and the list show the first kind.
  s.detail_kind = 0;
  // The model fills the option menu and the list of the first kind.
  SEL_DFIL_update_dialog(context);
  mtSetItemValue(d, DETAIL_MENU, &s.detail_kind);
}

void SEL_dfil_ui_clear_inherit_toggle(bool keep) {
  // With keep true the toggle is left as it is.
  if (!keep)
    set_inherit_item(0);
}

void SEL_dfil_ui_desensitize_items() {
  if (dialog() == nullptr)
    return;
  // Each Reset in RESET_ITEMS is greyed.
  for (int item : RESET_ITEMS)
    sensitive(item, false);
}
