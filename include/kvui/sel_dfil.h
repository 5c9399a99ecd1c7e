// The detailed filter: what narrows the current context's filter beyond
// object types (detailed types, line fonts and widths, layers), the model
// behind the Detailed Filtering dialog and the selection toolbar's layer box.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>
#include <kvui/sel_ui.h>

struct DLG_cb_data_s;

// ---- Type rows ---------------------------------------------------------------
// The type rows (SEL_type_row_s) are the selection user interface's; a row
// with a select-by dialog names its detailed types by its own kind and number.
// The type rows a context uses (tables[1] of its detailed-filter state,
// their count word_before_count).
struct SEL_type_table_s {
  int count;
  SEL_type_row_s *rows;
};
// Table modes of a context's detailed-filter state.
inline constexpr std::int32_t SEL_DFIL_PLAIN = 1000;
inline constexpr std::int32_t SEL_DFIL_TABLE = 2000;
// Bits of the detailed-filter flag byte.
inline constexpr std::uint8_t SEL_DFIL_DETAILS_ALLOWED = 0x4;
inline constexpr std::uint8_t SEL_DFIL_FONT_EXTRA = 0x8;

// Filter-changed bits (SEL_set_reset_button).
inline constexpr int SEL_RESET_TYPES = 4;
inline constexpr int SEL_RESET_LAYERS = 2;
inline constexpr int SEL_RESET_FONTS = 8;
inline constexpr int SEL_RESET_DETAILS = 32;

// The error of a detailed type whose kind and key name no table.
inline constexpr int SEL_ERR_DETAIL_SWITCH = 930000;
inline constexpr const char *SEL_ERR_DETAIL_SWITCH_TEXT = "Invalid switch option in SEL_detail";
// At most this many detailed-type labels are kept.
inline constexpr int SEL_DFIL_MAX_DETAIL_LABELS = 32;

// ---- Items and pages of the Detailed Filtering dialog --------------------------
inline constexpr int SEL_DFIL_PAGE_TYPES = 0;
inline constexpr int SEL_DFIL_PAGE_DETAILS = 6;
inline constexpr int SEL_DFIL_PAGE_LAYERS = 12;
inline constexpr int SEL_DFIL_PAGE_FONTS = 24;
inline constexpr int SEL_DFIL_ITEM_TYPE_LIST = 1;
inline constexpr int SEL_DFIL_ITEM_MODE_LIST = 2;
inline constexpr int SEL_DFIL_ITEM_TYPE_RESET = 3;
inline constexpr int SEL_DFIL_ITEM_MODE_RESET = 4;
inline constexpr int SEL_DFIL_ITEM_DETAIL_MENU = 8;
inline constexpr int SEL_DFIL_ITEM_DETAIL_LIST = 9;
inline constexpr int SEL_DFIL_ITEM_DETAIL_RESET = 10;
inline constexpr int SEL_DFIL_ITEM_LAYER_STRING = 13;
inline constexpr int SEL_DFIL_ITEM_CATEGORY_FILTER = 15;
inline constexpr int SEL_DFIL_ITEM_CATEGORY_LIST = 16;
inline constexpr int SEL_DFIL_ITEM_LAYER_LIST = 19;
inline constexpr int SEL_DFIL_ITEM_LAYER_RESET = 21;
inline constexpr int SEL_DFIL_ITEM_INHERIT_LAYER = 22;
inline constexpr int SEL_DFIL_ITEM_FONT_LIST = 25;
inline constexpr int SEL_DFIL_ITEM_WIDTH_LIST = 26;
inline constexpr int SEL_DFIL_ITEM_FONT_RESET = 27;

// The toolbar layer box shows no entry.
inline constexpr int SEL_DFIL_NO_ENTRY = -66;

// ---- The model ------------------------------------------------------------------
KVUI_EXPORT void SEL_DFIL_update_dialog(KVUI_selection_s *context);
// Rebuilds the table of detailed types (the enabled rows with detailed
// types, at most 32) and answers their labels.
KVUI_EXPORT std::vector<std::string> SEL_DFIL_build_detail_type_table(KVUI_selection_s *context,
                                                                     int *count);
// Makes row n of that table the chosen detailed type, copies its label
// (`label` holds 64 characters) and fills the detail list; raises 930000
// for a row whose kind and key name no table.
inline constexpr int SEL_DFIL_LABEL_SIZE = 64;
KVUI_EXPORT void SEL_DFIL_load_detail_types(KVUI_selection_s *context, int row, char *label);
KVUI_EXPORT void SEL_DFIL_apply_detail_types(KVUI_selection_s *context);
KVUI_EXPORT bool SEL_DFIL_apply_type_list(bool *has_details);
KVUI_EXPORT void SEL_DFIL_free_detail_type_table();
KVUI_EXPORT void SEL_DFIL_show_mode_filter(KVUI_selection_s *context);
KVUI_EXPORT void SEL_DFIL_load_font_width_lists(KVUI_selection_s *context);
KVUI_EXPORT void SEL_DFIL_apply_font_width_lists();
KVUI_EXPORT void SEL_DFIL_enable_all_layers(KVUI_selection_s *context);
// The part's selectable layers (state 2 or 3), each with its name and
// whether the context's filter enables it.
struct SEL_DFIL_layer_item_s {
  int layer;
  std::string name;
  bool enabled;
};
KVUI_EXPORT bool SEL_DFIL_ask_layer_items(KVUI_selection_s *context,
                                          std::vector<SEL_DFIL_layer_item_s> *items);
KVUI_EXPORT void SEL_DFIL_load_layer_list(KVUI_selection_s *context);
KVUI_EXPORT void SEL_DFIL_load_layer_combobox(KVUI_selection_s *context);
KVUI_EXPORT void SEL_DFIL_refresh_layers(KVUI_selection_s *context);
KVUI_EXPORT void SEL_DFIL_load_layer_categories(const char *filter_text);
KVUI_EXPORT void SEL_DFIL_apply_layer_list();
KVUI_EXPORT void SEL_DFIL_set_layers_from_categories(int count, const char *const names[]);
// Layers from a typed string: a layer, a range "a-b" or a category. A layer
// outside 1 to 256 is refused with a message and changes nothing; false
// then, and for a string that names nothing.
KVUI_EXPORT bool SEL_DFIL_set_layers_from_string(const char *text);
// Starts the pick of an object whose layer is to be enabled; false when it
// cannot start.
KVUI_EXPORT bool SEL_DFIL_start_inherit_layer();
KVUI_EXPORT void SEL_DFIL_end_inherit_layer();

// ---- What the selection user interface gives the model ----------------------------
// The Detailed Filtering dialog: its callback data while open (null when
// closed), and its active page.
KVUI_EXPORT DLG_cb_data_s *SEL_dfil_ui_ask_dialog();
KVUI_EXPORT int SEL_dfil_ui_ask_active_page();
// The context the open dialog shows (the current one); null while it is
// closed.
KVUI_EXPORT KVUI_selection_s *SEL_dfil_ui_ask_context();
// Gives a context its type rows (SEL_DFIL_TABLE mode): a copy of the given
// ones, or the standard list built for it when null.
KVUI_EXPORT void SEL_set_type_filter_table(KVUI_selection_s *context, const SEL_type_table_s *table);
// The context's type rows ({0, null} while it has none).
KVUI_EXPORT SEL_type_table_s SEL_ask_type_filter_table(const KVUI_selection_s *context);
// The detailed-type entries of a row's kind and number (null when none).
KVUI_EXPORT const SEL_type_row_s *SEL_DFIL_ask_detail_entries(int kind, int key, int *count);
// The filter-changed bits of the context: set or clear; the toolbar's reset
// button follows whether any is set.
KVUI_EXPORT void SEL_set_reset_button(KVUI_selection_s *context, std::uint32_t bits, bool set);
KVUI_EXPORT std::uint32_t SEL_ask_reset_bits(const KVUI_selection_s *context);
// The toolbar's type-filter entry by label (null: none).
KVUI_EXPORT void SEL_set_type_filter_index_by_label(const char *label);
KVUI_EXPORT const char *SEL_ask_type_filter_label();
// The selection toolbar's layer box: its entries and the one shown
// (SEL_DFIL_NO_ENTRY for none).
KVUI_EXPORT void SEL_toolbar_set_layer_box(const std::vector<std::string> &entries, int shown);
KVUI_EXPORT std::vector<std::string> SEL_toolbar_ask_layer_box(int *shown);
