// Stands for the selection user interface's Detailed Filtering dialog and
// the selection toolbar's filter boxes until they are built: a dialog with
// the items the detailed filter reads and fills (a button per page heads
// each group of items and makes it the active page).
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "kvui/base/session_state.h"
#include "modeldoc/model/model.h"
#include "seli/model/sel_internal.h"
#include <kvui/dlg.h>
#include <kvui/git_context.h>
#include <kvui/mt.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_support.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_ui.h>
#include "kvui/toolkit/item_arrays/mt_item_build.h"

namespace {

// Passed to MT_init_attributes as the dialog's identifier.
constexpr unsigned DIALOG_ID = 5002;
// Matches the number of entries in the item array and is the item count given to mtDialogExtended.
constexpr int ITEM_COUNT = 30;
// The extended-cursor item, second to last in the array, whose data is set to the context the
// dialog narrows.
constexpr int SELECTION_ITEM = 28;
// The last item, whose proc1 is post_construct.
constexpr int POST_CONSTRUCTOR_ITEM = 29;
// Size of the two text buffers that the string items write into.
constexpr int TEXT_SIZE = 133;

// State read by every callback and accessor here. Only one dialog is open at a time, and `open`
// turns true only once the dialog has been built.
struct state_s {
  bool open = false;
  DLG_cb_data_s dialog{};
  KVUI_selection_s *context = nullptr; // the context the dialog narrows
  int page = SEL_DFIL_PAGE_TYPES;
  char category_text[TEXT_SIZE] = {};
  char layer_text[TEXT_SIZE] = {};
};
state_s s;
// Registers the state so that a session reset restores the defaults and the session digest covers
// it.
const kvui::session_registration reg{"detailed filtering dialog pending", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// Returns null until post_construct has run and again after the dialog closes.
DLG_cb_data_s *open_dialog() { return s.open ? &s.dialog : nullptr; }

// Falls back to the current selection context when no context is held, for example outside
// SEL_dfil_ui_run_dialog.
KVUI_selection_s *context() {
  return s.context != nullptr ? s.context : SEL_ask_current_selection_context();
}

// Copies the selected names of a list item and frees the query's buffers afterwards. A failed
// query gives an empty list, and a null entry becomes an empty name.
std::vector<std::string> chosen(int item) {
  std::vector<std::string> names;
  char **items = nullptr, **selected = nullptr;
  int *positions = nullptr;
  int count = 0, selected_count = 0;
  if (!mtQueryList(&s.dialog, item, &items, &count, &selected, &positions, &selected_count))
    return names;
  for (int i = 0; i < selected_count; ++i)
    names.emplace_back(selected[i] != nullptr ? selected[i] : "");
  mtFreeListQuery(&s.dialog, item, items, count, selected, positions, selected_count);
  return names;
}

// ---- Callbacks of the dialog's items ----
int to_page(DLG_cb_data_s *, void *client_data, void *) {
  // The page number arrives as client data, packed by page_data.
  s.page = static_cast<int>(reinterpret_cast<std::intptr_t>(client_data));
  SEL_DFIL_update_dialog(context());
  return 0;
}
int type_list_changed(DLG_cb_data_s *, void *, void *) {
  bool details = false;
  // Whether details are needed is not read here.
  SEL_DFIL_apply_type_list(&details);
  return 0;
}
// An entry of the mode's own list chosen: the mode takes it, as if chosen
// in the toolbar's type box.
int mode_entry_chosen(DLG_cb_data_s *, void *, void *call_data) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  const SEL_mode_type_toolbar_data_t *list = SEL_ask_mode_type_toolbar_data(SEL_ask_current_mode_ix());
  // Only an index different from the mode's current one is selected; choosing the current entry
  // again does nothing.
  if (value != nullptr && list != nullptr && value->integer_value != list->selected_index)
    SEL_type_filter_select(value->integer_value);
  return 0;
}
int mode_list_reset(DLG_cb_data_s *, void *, void *) {
  SEL_reset_custom_type_list();
  SEL_DFIL_update_dialog(context());
  return 0;
}
int detail_chosen(DLG_cb_data_s *, void *, void *call_data) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  // Buffer that SEL_DFIL_load_detail_types fills; the label is not read afterwards.
  char label[SEL_DFIL_LABEL_SIZE];
  if (value != nullptr)
    SEL_DFIL_load_detail_types(context(), value->integer_value, label);
  return 0;
}
int details_applied(DLG_cb_data_s *, void *, void *) {
  SEL_DFIL_apply_detail_types(context());
  return 0;
}
int category_filter(DLG_cb_data_s *, void *, void *call_data) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  // Without call data, categories are loaded with an empty filter.
  SEL_DFIL_load_layer_categories(value != nullptr ? value->string_value : "");
  return 0;
}
int categories_chosen(DLG_cb_data_s *, void *, void *) {
  // The pointers point into `names`, which lives until this function returns, after the set call
  // has finished with them.
  const std::vector<std::string> names = chosen(SEL_DFIL_ITEM_CATEGORY_LIST);
  std::vector<const char *> pointers;
  for (const std::string &name : names)
    pointers.push_back(name.c_str());
  SEL_DFIL_set_layers_from_categories(static_cast<int>(pointers.size()), pointers.data());
  return 0;
}
int layer_typed(DLG_cb_data_s *, void *, void *call_data) {
  const auto *value = static_cast<const KVUI_value_cb_s *>(call_data);
  if (value != nullptr)
    SEL_DFIL_set_layers_from_string(value->string_value);
  return 0;
}
int layers_chosen(DLG_cb_data_s *, void *, void *) {
  SEL_DFIL_apply_layer_list();
  return 0;
}
int inherit_layer(DLG_cb_data_s *, void *, void *) {
  SEL_DFIL_start_inherit_layer();
  return 0;
}
int reset_layers(DLG_cb_data_s *, void *, void *) {
  // All layers are enabled before the layer lists are refreshed, so the refresh shows them
  // enabled.
  SEL_DFIL_enable_all_layers(context());
  SEL_DFIL_refresh_layers(context());
  return 0;
}
// Handles changes to both the font list and the width list.
int fonts_chosen(DLG_cb_data_s *, void *, void *) {
  SEL_DFIL_apply_font_width_lists();
  return 0;
}
int post_construct(DLG_cb_data_s *dialog, void *, void *) {
  // Keeps the built dialog's type and index, marks it open and fills its items. From here on,
  // SEL_dfil_ui_ask_dialog returns it.
  s.dialog = DLG_cb_data_s{dialog->type, dialog->index, nullptr};
  s.open = true;
  SEL_DFIL_update_dialog(context());
  return 0;
}

using kvui::mt::build::item;
using kvui::mt::build::on;

// Packs a page number into client data; to_page unpacks it.
void *page_data(int page) { return reinterpret_cast<void *>(std::intptr_t{page}); }

} // namespace

DLG_cb_data_s *SEL_dfil_ui_ask_dialog() { return open_dialog(); }
// -1 when no dialog is open.
int SEL_dfil_ui_ask_active_page() { return s.open ? s.page : -1; }
KVUI_selection_s *SEL_dfil_ui_ask_context() { return s.open ? s.context : nullptr; }

// Refuses a second dialog with MT_RESPONSE_CANCEL. An unknown page starts on the types page, and
// both text buffers are cleared before the items point at them.
int SEL_dfil_ui_run_dialog(int page) {
  if (s.open)
    return MT_RESPONSE_CANCEL;
  if (page != SEL_DFIL_PAGE_TYPES && page != SEL_DFIL_PAGE_DETAILS && page != SEL_DFIL_PAGE_LAYERS &&
      page != SEL_DFIL_PAGE_FONTS)
    page = SEL_DFIL_PAGE_TYPES;
  s.page = page;
  s.category_text[0] = s.layer_text[0] = '\0';
  int type_value = 0, mode_value = 0, menu_value = 0, detail_value = 0, category_value = 0;
  int layer_value = 0, font_value = 0, width_value = 0;
  std::array<MT_item_s, ITEM_COUNT> items{
      item(MT_ACTION_BUTTON, "Types"),
      item(MT_LIST_MULTIPLE_SELECT, "Type List", &type_value),
      item(MT_LIST_SINGLE_SELECT, "Mode Filter", &mode_value),
      item(MT_ACTION_BUTTON, "Detailed Types..."),
      item(MT_ACTION_BUTTON, "Reset"),
      item(MT_SEPARATOR),
      item(MT_ACTION_BUTTON, "Detailed Types"),
      item(MT_LIST_SINGLE_SELECT, "Detailed Type", &menu_value),
      item(MT_SEPARATOR),
      item(MT_LIST_MULTIPLE_SELECT, "Details", &detail_value),
      item(MT_ACTION_BUTTON, "Apply Details"),
      item(MT_SEPARATOR),
      item(MT_ACTION_BUTTON, "Layers"),
      item(MT_LABEL, "Layer Categories"),
      item(MT_SEPARATOR),
      item(MT_STRING, "Category Filter", s.category_text),
      item(MT_LIST_MULTIPLE_SELECT, "Categories", &category_value),
      item(MT_SEPARATOR),
      item(MT_STRING, "Layer or Category", s.layer_text),
      item(MT_LIST_MULTIPLE_SELECT, "Selectable Layers", &layer_value),
      item(MT_ACTION_BUTTON, "Select Object"),
      item(MT_ACTION_BUTTON, "Reset Layers"),
      item(MT_SEPARATOR),
      item(MT_SEPARATOR),
      item(MT_ACTION_BUTTON, "Fonts and Widths"),
      item(MT_LIST_MULTIPLE_SELECT, "Line Fonts", &font_value),
      item(MT_LIST_MULTIPLE_SELECT, "Line Widths", &width_value),
      item(MT_LABEL, "Fonts of Members"),
      item(MT_EXTENDED_CURSOR),
      item(MT_DIALOG_POST_CONSTRUCTOR),
  };
  // Each page's constant is also the index of the button heading its group, so activating that
  // button switches to the page.
  for (int p : {SEL_DFIL_PAGE_TYPES, SEL_DFIL_PAGE_DETAILS, SEL_DFIL_PAGE_LAYERS, SEL_DFIL_PAGE_FONTS})
    on(&items[static_cast<std::size_t>(p)], KVUI_ACTIVATE_REASON, to_page, page_data(p));
  // The Detailed Types... button also switches to the details page.
  on(&items[SEL_DFIL_ITEM_DETAILS_BUTTON], KVUI_ACTIVATE_REASON, to_page, page_data(SEL_DFIL_PAGE_DETAILS));
  on(&items[SEL_DFIL_ITEM_TYPE_LIST], KVUI_VALUE_CHANGED_REASON, type_list_changed);
  on(&items[SEL_DFIL_ITEM_MODE_LIST], KVUI_VALUE_CHANGED_REASON, mode_entry_chosen);
  on(&items[SEL_DFIL_ITEM_MODE_RESET], KVUI_ACTIVATE_REASON, mode_list_reset);
  on(&items[SEL_DFIL_ITEM_DETAIL_MENU], KVUI_VALUE_CHANGED_REASON, detail_chosen);
  on(&items[SEL_DFIL_ITEM_DETAIL_APPLY], KVUI_ACTIVATE_REASON, details_applied);
  on(&items[SEL_DFIL_ITEM_CATEGORY_FILTER], KVUI_ACTIVATE_REASON, category_filter);
  on(&items[SEL_DFIL_ITEM_CATEGORY_LIST], KVUI_VALUE_CHANGED_REASON, categories_chosen);
  on(&items[SEL_DFIL_ITEM_LAYER_STRING], KVUI_ACTIVATE_REASON, layer_typed);
  on(&items[SEL_DFIL_ITEM_LAYER_LIST], KVUI_VALUE_CHANGED_REASON, layers_chosen);
  on(&items[SEL_DFIL_ITEM_INHERIT_LAYER], KVUI_ACTIVATE_REASON, inherit_layer);
  on(&items[SEL_DFIL_ITEM_LAYER_RESET], KVUI_ACTIVATE_REASON, reset_layers);
  on(&items[SEL_DFIL_ITEM_FONT_LIST], KVUI_VALUE_CHANGED_REASON, fonts_chosen);
  on(&items[SEL_DFIL_ITEM_WIDTH_LIST], KVUI_VALUE_CHANGED_REASON, fonts_chosen);
  // The post-constructor item is wired through proc1 rather than through on.
  items[POST_CONSTRUCTOR_ITEM].proc1 = post_construct;

  // The dialog narrows the context under it, which keeps taking picks (of
  // an object whose layer is wanted) while the dialog is up.
  KVUI_selection_s *c = context();
  // Without a context there is nothing to narrow, so the dialog is not shown.
  if (c == nullptr)
    return MT_RESPONSE_CANCEL;
  // A context whose filter count is not SEL_DFIL_TABLE is given a type filter table before the
  // dialog reads it.
  if (c->dfil.count != SEL_DFIL_TABLE)
    SEL_set_type_filter_table(c, nullptr);
  items[SELECTION_ITEM].data = c;
  s.context = c;
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, DIALOG_ID);
  attributes.relaxed = true;
  int response = MT_RESPONSE_CANCEL;
  // The same cleanup runs whether the dialog returns or throws, so the state is closed again and a
  // later call can open a new dialog; the exception is rethrown.
  try {
    response = mtDialogExtended("Narrow the selection filter", "Detailed Filtering", ITEM_COUNT,
                                items.data(), &attributes);
  } catch (...) {
    s.open = false;
    s.context = nullptr;
    SEL_DFIL_end_inherit_layer();
    SEL_DFIL_free_detail_type_table();
    throw;
  }
  // Inherit-layer mode is ended and the detail type table freed before the response is returned.
  s.open = false;
  s.context = nullptr;
  SEL_DFIL_end_inherit_layer();
  SEL_DFIL_free_detail_type_table();
  return response;
}
