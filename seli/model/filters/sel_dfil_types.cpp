// The detailed filter's type lists: the type list and the mode's list of
// the Detailed Filtering dialog, the detailed types of a row, and the line
// fonts and widths.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/git_internal.h"
#include "seli/model/filters/sel_dfil_internal.h"
#include "seli/model/sel_internal.h"
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_support.h>
#include <kvui/sel_dfil.h>
#include <kvui/sel_ui.h>

namespace {

using sel::dfil::list_choice_s;

// ---- Detailed-type tables --------------------------------------------------------
struct detail_table_s {
  // kind and key match a type row's kind and number. entries are that row's detailed types, in the
  // order the list shows them.
  int kind;
  int key;
  std::vector<SEL_type_row_s> entries;
};

// Entries of the static tables: their labels are never freed.
SEL_type_row_s entry(int kind, int number, const char *label) {
  return {kind, number, const_cast<char *>(label), 1, 0, 0, 0};
}

// Keyed by the row that owns the detailed types: Curve shows curve kinds,
// Face surface kinds, and so on, as the select-by dialogs do.
const std::vector<detail_table_s> &detail_tables() {
  // Searched linearly by SEL_DFIL_ask_detail_entries; a row with no table here has no detailed
  // types.
  static const std::vector<detail_table_s> tables = {
      {0, 14, {entry(3, 4, "Members")}},
      {0, 26, {entry(1, 4, "Linear"), entry(1, 5, "Angular"), entry(1, 6, "Circular"), entry(1, 7, "Ordinate")}},
      {0, 139, {entry(1, 84, "Normal"), entry(1, 85, "Cloud")}},
      {0, 169, {entry(1, 95, "Deviation Gauge"), entry(1, 96, "Section Analysis"),
                entry(1, 98, "Grid Section Analysis"), entry(1, 103, "Highlight Lines Analysis"),
                entry(1, 104, "Surface Continuity Analysis")}},
      {0, 3569, {entry(0, 3, "Line"), entry(0, 5, "Arc"), entry(1, 1, "Ellipse"), entry(1, 3, "Hyperbola"),
                 entry(1, 2, "Parabola"), entry(0, 9, "Spline")}},
      {0, 9999, {entry(0, 88, "Spring"), entry(0, 98, "Damper"), entry(0, 90, "Scalar Force"),
                 entry(0, 99, "Scalar Torque"), entry(1, 90, "Vector Force"), entry(1, 91, "Vector Torque"),
                 entry(1, 89, "Bushing"), entry(1, 92, "Contact"), entry(0, 150, "Curve/Curve Contact")}},
      {1, 72, {entry(2, 21, "Plane"), entry(2, 22, "Cylinder"), entry(2, 23, "Cone"), entry(2, 24, "Sphere"),
               entry(2, 25, "Torus"), entry(2, 26, "B-surface"), entry(2, 27, "Blended"), entry(2, 28, "Offset"),
               entry(2, 30, "Revolved"), entry(2, 29, "Extruded"), entry(2, 31, "Foreign")}},
      {1, 73, {entry(2, 2, "Line"), entry(2, 3, "Circle"), entry(2, 4, "Ellipse"), entry(2, 5, "Intersection"),
               entry(2, 6, "Spline"), entry(2, 7, "SP-Curve"), entry(2, 8, "Foreign"),
               entry(2, 9, "Constant Parameter")}},
      {1, 2500, {entry(1, 12, "Centerline"), entry(1, 40, "GD&T Symbol"), entry(1, 39, "ID Symbol"),
                 entry(1, 14, "Intersection"), entry(1, 13, "Target Point"), entry(1, 15, "User Defined Symbol"),
                 entry(1, 28, "Area Fill"), entry(1, 9, "Crosshatching"), entry(1, 10, "Dim by Parts"),
                 entry(1, 94, "DMV Faceted Representation"), entry(1, 99, "Label on Parent")}},
      {3, 3, {entry(0, 220, "Control Point"), entry(0, 221, "Port"), entry(3, 5, "Segment"),
              entry(0, 225, "Part Anchor"), entry(3, 6, "Stock")}},
      {3, 8, {entry(0, 197, "Datum Plane"), entry(0, 196, "Datum Axis")}},
  };
  return tables;
}

// On apply, a chosen row of this kind with no table is skipped quietly, while any other kind with
// no table raises.
constexpr int KIND_IGNORED_ON_APPLY = 1;

// ---- Session state -------------------------------------------------------------
struct state_s {
  // detail_rows and detail_labels run in parallel: entry i of the detail menu is detail_rows[i].
  // chosen indexes them, with -1 meaning none.
  std::vector<SEL_type_row_s> detail_rows; // the table of detailed types
  std::vector<std::string> detail_labels;
  int chosen = -1;                        // the chosen detailed type
  std::string chosen_label;
};
state_s s;
const kvui::session_registration reg{"detailed filter types", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

SEL_type_table_s table_of(const KVUI_selection_s *context) { return SEL_ask_type_filter_table(context); }

std::vector<SEL_type_row_s> rows_of(const SEL_type_table_s &table) {
  // Copies the table's rows; a null rows pointer gives an empty vector.
  return table.rows != nullptr ? std::vector<SEL_type_row_s>(table.rows, table.rows + table.count)
                               : std::vector<SEL_type_row_s>{};
}

// The terminator that the row list passed to the apply carries at its end.
SEL_type_row_s ended() { return {SEL_ROW_END, 0, nullptr, 0, 0, 0, 0}; }

// A row to write: chosen as given, and marked as unapplied so that
// the application writes it.
SEL_type_row_s to_write(SEL_type_row_s row, bool on) {
  // Only a row turned on is written with applied 0; a row turned off carries applied 1.
  row.chosen = on ? 1 : 0;
  row.applied = on ? 0 : 1;
  return row;
}

// rows is taken by value so that the terminator is added to a copy.
void apply_rows(KVUI_selection_s *context, std::vector<SEL_type_row_s> rows) {
  rows.push_back(ended());
  // Reporting is 0 during the apply. The setting returned by the first call is put back
  // afterwards, both on return and when the apply throws.
  const int before = GIT_set_filter_reporting(-1);
  GIT_set_filter_reporting(0);
  try {
    SEL_apply_type_list_to_filter(context, rows.data());
  } catch (...) {
    GIT_set_filter_reporting(before);
    throw;
  }
  GIT_set_filter_reporting(before);
}

bool enabled(KVUI_selection_s *context, const SEL_type_row_s &row) {
  bool on = false;
  SEL_ask_type_list_enabled(context, 1, &on, &row);
  return on;
}

} // namespace

const SEL_type_row_s *SEL_DFIL_ask_detail_entries(int kind, int key, int *count) {
  // Linear search. When no table matches, count is 0 and the result is null. The pointer returned
  // points into the static table and stays valid.
  for (const detail_table_s &t : detail_tables())
    if (t.kind == kind && t.key == key) {
      if (count != nullptr)
        *count = static_cast<int>(t.entries.size());
      return t.entries.data();
    }
  if (count != nullptr)
    *count = 0;
  return nullptr;
}

std::vector<std::string> SEL_DFIL_build_detail_type_table(KVUI_selection_s *context, int *count) {
  s.detail_rows.clear();
  s.detail_labels.clear();
  // Only rows that have detailed types and are enabled in the filter are kept, up to
  // SEL_DFIL_MAX_DETAIL_LABELS; the rest are noted and dropped.
  for (const SEL_type_row_s &row : rows_of(table_of(context))) {
    if (row.detailed == 0 || !enabled(context, row))
      continue;
    if (static_cast<int>(s.detail_rows.size()) >= SEL_DFIL_MAX_DETAIL_LABELS) {
      kvui::note_checking("Detailed filter: more than %d detailed types, the rest left out",
                          SEL_DFIL_MAX_DETAIL_LABELS);
      break;
    }
    s.detail_rows.push_back(row);
    s.detail_labels.emplace_back(row.label != nullptr ? row.label : "");
  }
  if (count != nullptr)
    *count = static_cast<int>(s.detail_labels.size());
  // Returns a copy. chosen is kept, so a later fill can reuse it while it is still below the
  // count.
  return s.detail_labels;
}

void SEL_DFIL_free_detail_type_table() {
  s.detail_rows.clear();
  s.detail_labels.clear();
  s.chosen = -1;
  s.chosen_label.clear();
}

void SEL_DFIL_load_detail_types(KVUI_selection_s *context, int row, char *label) {
  // An index outside the table does nothing.
  if (row < 0 || row >= static_cast<int>(s.detail_rows.size()))
    return;
  const SEL_type_row_s &chosen = s.detail_rows[static_cast<std::size_t>(row)];
  int count = 0;
  const SEL_type_row_s *entries = SEL_DFIL_ask_detail_entries(chosen.kind, chosen.number, &count);
  // A row with no table of detailed types raises.
  if (entries == nullptr)
    sel::raise_text(SEL_ERR_DETAIL_SWITCH, SEL_ERR_DETAIL_SWITCH_TEXT);
  // Recorded before the dialog check, so the choice holds even with no dialog open.
  s.chosen = row;
  s.chosen_label = chosen.label != nullptr ? chosen.label : "";
  if (label != nullptr) {
    // Truncated to SEL_DFIL_LABEL_SIZE - 1 characters and always terminated.
    std::strncpy(label, s.chosen_label.c_str(), SEL_DFIL_LABEL_SIZE - 1);
    label[SEL_DFIL_LABEL_SIZE - 1] = '\0';
  }
  DLG_cb_data_s *dialog = SEL_dfil_ui_ask_dialog();
  if (dialog == nullptr)
    return;
  std::vector<std::string> labels;
  std::vector<bool> on;
  // Each detailed type is selected as the filter now enables it.
  for (int i = 0; i < count; ++i) {
    labels.emplace_back(entries[i].label);
    on.push_back(enabled(context, entries[i]));
  }
  sel::dfil::fill_list(dialog, SEL_DFIL_ITEM_DETAIL_LIST, labels, on);
}

void SEL_DFIL_apply_detail_types(KVUI_selection_s *context) {
  DLG_cb_data_s *dialog = SEL_dfil_ui_ask_dialog();
  if (context == nullptr || dialog == nullptr || s.chosen < 0 ||
      s.chosen >= static_cast<int>(s.detail_rows.size()))
    return;
  const SEL_type_row_s &chosen = s.detail_rows[static_cast<std::size_t>(s.chosen)];
  if (chosen.kind == KIND_IGNORED_ON_APPLY && SEL_DFIL_ask_detail_entries(chosen.kind, chosen.number, nullptr) == nullptr)
    return;
  int count = 0;
  const SEL_type_row_s *entries = SEL_DFIL_ask_detail_entries(chosen.kind, chosen.number, &count);
  if (entries == nullptr)
    sel::raise_text(SEL_ERR_DETAIL_SWITCH, SEL_ERR_DETAIL_SWITCH_TEXT);
  const list_choice_s choice = sel::dfil::ask_list(dialog, SEL_DFIL_ITEM_DETAIL_LIST);
  std::vector<SEL_type_row_s> rows;
  // List positions pair with table entries by index, as load_detail_types filled them; the shorter
  // of the two bounds the loop.
  for (int i = 0; i < count && i < static_cast<int>(choice.selected.size()); ++i) {
    rows.push_back(to_write(entries[i], choice.selected[static_cast<std::size_t>(i)]));
  }
  apply_rows(context, rows);
  SEL_set_reset_button(context, SEL_RESET_DETAILS, true);
  GIT_DBG__update_selection(context);
}

void SEL_DFIL_show_mode_filter(KVUI_selection_s *context) {
  DLG_cb_data_s *dialog = SEL_dfil_ui_ask_dialog();
  if (context == nullptr || dialog == nullptr)
    return;
  const SEL_mode_type_toolbar_data_t *list = SEL_ask_mode_type_toolbar_data(SEL_ask_current_mode_ix());
  // A mode whose own list was never filled fills it now.
  if (list != nullptr && list->label_count == 0)
    SEL_reset_custom_type_list();
  std::vector<std::string> labels;
  std::vector<bool> chosen;
  // A negative count is taken as 0. Exactly one row, the one at selected_index, is selected.
  const int count = list != nullptr && list->labels != nullptr ? std::max(list->label_count, 0) : 0;
  for (int i = 0; i < count; ++i) {
    const char *label = list->labels[i];
    labels.emplace_back(label != nullptr ? label : "");
    chosen.push_back(i == list->selected_index);
  }
  sel::dfil::fill_list(dialog, SEL_DFIL_ITEM_MODE_LIST, labels, chosen);
  // The mode list and its reset are shown in place of the type list and its reset; fill_type_list
  // does the reverse.
  mtChangeItemVisibility(dialog, SEL_DFIL_ITEM_TYPE_LIST, 0);
  mtChangeItemVisibility(dialog, SEL_DFIL_ITEM_MODE_LIST, 1);
  mtChangeItemVisibility(dialog, SEL_DFIL_ITEM_TYPE_RESET, 0);
  mtChangeItemVisibility(dialog, SEL_DFIL_ITEM_MODE_RESET, 1);
  // Its Reset is offered while the mode's choice differs from what the
  // mode's list was reset to.
  mtChangeItemSensitivity(dialog, SEL_DFIL_ITEM_MODE_RESET,
                          (SEL_ask_reset_bits(context) & SEL_RESET_TYPES) != 0 ? 1 : 0);
}

namespace sel::dfil {

// Fills list 1 with the shown rows, each selected as the filter enables it.
void fill_type_list(KVUI_selection_s *context, DLG_cb_data_s *dialog) {
  std::vector<std::string> labels;
  std::vector<bool> on;
  // Only offered rows, in table order; SEL_DFIL_apply_type_list reads the positions back against
  // the same filter.
  for (const SEL_type_row_s &row : rows_of(table_of(context)))
    if (row.offered != 0) {
      labels.emplace_back(row.label != nullptr ? row.label : "");
      on.push_back(enabled(context, row));
    }
  fill_list(dialog, SEL_DFIL_ITEM_TYPE_LIST, labels, on);
  mtChangeItemVisibility(dialog, SEL_DFIL_ITEM_TYPE_LIST, 1);
  mtChangeItemVisibility(dialog, SEL_DFIL_ITEM_MODE_LIST, 0);
  mtChangeItemVisibility(dialog, SEL_DFIL_ITEM_TYPE_RESET, 1);
  mtChangeItemSensitivity(dialog, SEL_DFIL_ITEM_TYPE_RESET,
                          (SEL_ask_reset_bits(context) & SEL_RESET_TYPES) != 0 ? 1 : 0);
  mtChangeItemVisibility(dialog, SEL_DFIL_ITEM_MODE_RESET, 0);
}

// The option menu of detailed-type kinds: one entry per kind (an empty menu
// keeps one blank entry, as an option menu shows one).
void fill_detail_menu(DLG_cb_data_s *dialog, const std::vector<std::string> &labels) {
  std::vector<char *> entries;
  // Static, so the pointer outlives the call. The other pointers point into labels and are valid
  // only during the call.
  static char blank[] = "";
  for (const std::string &label : labels)
    entries.push_back(const_cast<char *>(label.c_str()));
  if (entries.empty())
    entries.push_back(blank);
  MT_change_option_menu_options(dialog, SEL_DFIL_ITEM_DETAIL_MENU, static_cast<int>(entries.size()),
                                entries.data(), nullptr);
}

// The detailed-types page: the type list, then the detailed types of the
// enabled shown rows that have them.
void fill_detail_page(KVUI_selection_s *context, DLG_cb_data_s *dialog) {
  fill_type_list(context, dialog);
  int count = 0;
  const std::vector<std::string> labels = SEL_DFIL_build_detail_type_table(context, &count);
  fill_detail_menu(dialog, labels);
  // With no detailed types, the list is emptied. Otherwise the kept choice is reloaded if it is
  // still below the count, and the first entry is loaded if not.
  if (count == 0) {
    fill_list(dialog, SEL_DFIL_ITEM_DETAIL_LIST, std::vector<std::string>{}, {});
  } else {
    char label[SEL_DFIL_LABEL_SIZE];
    SEL_DFIL_load_detail_types(context, s.chosen >= 0 && s.chosen < count ? s.chosen : 0, label);
  }
  // Read back after filling: the reset is offered while some detailed type is unselected. An empty
  // list offers no reset.
  const list_choice_s detail = ask_list(dialog, SEL_DFIL_ITEM_DETAIL_LIST);
  const bool unselected = std::find(detail.selected.begin(), detail.selected.end(), false) !=
                          detail.selected.end();
  mtChangeItemSensitivity(dialog, SEL_DFIL_ITEM_DETAIL_RESET, unselected ? 1 : 0);
}

} // namespace sel::dfil

bool SEL_DFIL_apply_type_list(bool *has_details) {
  if (has_details != nullptr)
    *has_details = false;
  DLG_cb_data_s *dialog = SEL_dfil_ui_ask_dialog();
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  // Acts only when the context's dfil count is SEL_DFIL_TABLE. has_details is already false on
  // every early return.
  if (dialog == nullptr || context == nullptr || context->dfil.count != SEL_DFIL_TABLE)
    return false;
  std::vector<SEL_type_row_s> shown;
  // The same offered filter as fill_type_list, so shown[i] is the row at list position i+1.
  for (const SEL_type_row_s &row : rows_of(table_of(context)))
    if (row.offered != 0)
      shown.push_back(row);
  const list_choice_s choice = sel::dfil::ask_list(dialog, SEL_DFIL_ITEM_TYPE_LIST);
  std::vector<SEL_type_row_s> rows;
  std::vector<std::string> selected_labels;
  for (std::size_t i = 0; i < shown.size() && i < choice.selected.size(); ++i)
    if (choice.selected[i]) {
      const SEL_type_row_s &row = shown[i];
      rows.push_back(to_write(row, true));
      selected_labels.emplace_back(row.label != nullptr ? row.label : "");
    }
  // The detailed types chosen before stay as they were.
  bool kept = false;
  // When a detail table has been built, two kinds of row are added. Its rows whose label is not
  // among those selected are written off, and enabled rows without detailed types whose label is
  // not selected are written on. kept tells whether any such row was added.
  if (!s.detail_rows.empty()) {
    for (const SEL_type_row_s &detail : s.detail_rows)
      if (std::find(selected_labels.begin(), selected_labels.end(), detail.label) == selected_labels.end()) {
        rows.push_back(to_write(detail, false));
        kept = true;
      }
    for (const SEL_type_row_s &row : rows_of(table_of(context)))
      if (row.detailed == 0 && enabled(context, row) &&
          std::find(selected_labels.begin(), selected_labels.end(), row.label) == selected_labels.end()) {
        rows.push_back(to_write(row, true));
        kept = true;
      }
  }
  // With nothing kept, the types, classes and subtypes words are zeroed, so the filter ends with
  // only the rows selected.
  if (!kept) {
    std::fill(std::begin(context->filter.types), std::end(context->filter.types), 0u);
    std::fill(std::begin(context->filter.classes), std::end(context->filter.classes), 0u);
    std::fill(std::begin(context->filter.subtypes), std::end(context->filter.subtypes), 0u);
  }
  apply_rows(context, rows);
  // One selected row gives its label to the toolbar index. All shown rows selected, with at least
  // one shown, gives "Any"; anything else gives null. For example, four of four selected gives
  // "Any", and two of four gives null.
  if (selected_labels.size() == 1)
    SEL_set_type_filter_index_by_label(selected_labels.front().c_str());
  else if (!shown.empty() && selected_labels.size() == shown.size())
    SEL_set_type_filter_index_by_label("Any");
  else
    SEL_set_type_filter_index_by_label(nullptr);
  // True when some row written on has detailed types.
  const bool details = std::any_of(rows.begin(), rows.end(),
                                   [](const SEL_type_row_s &r) { return r.chosen != 0 && r.detailed != 0; });
  if (has_details != nullptr)
    *has_details = details;
  // Rebuilt because the enabled rows have just changed.
  SEL_DFIL_build_detail_type_table(context, nullptr);
  SEL_set_reset_button(context, SEL_RESET_TYPES, true);
  GIT_DBG__update_selection(context);
  return true;
}

// ---- Fonts and widths ---------------------------------------------------------------

namespace {

struct bit_label_s {
  const char *label;
  int bit;
};
// For WIDTHS, label order and bit order differ: Thin is bit 2 and Thick is bit 1.
constexpr bit_label_s FONTS[] = {{"Solid", 1},  {"Dashed", 2},      {"Phantom", 3},      {"Centerline", 4},
                                 {"Dotted", 5}, {"Long Dashed", 6}, {"Dotted Dashed", 7}};
constexpr bit_label_s WIDTHS[] = {{"Normal Width", 0}, {"Thin Width", 2}, {"Thick Width", 1}};

template <std::size_t N>
void fill_bits(DLG_cb_data_s *dialog, int item, const bit_label_s (&table)[N], std::uint32_t word) {
  std::vector<std::string> labels;
  std::vector<bool> on;
  for (const bit_label_s &b : table) {
    labels.emplace_back(b.label);
    // For example, a widths word of 5 (bits 0 and 2) selects Normal Width and Thin Width.
    on.push_back(((word >> b.bit) & 1u) != 0);
  }
  sel::dfil::fill_list(dialog, item, labels, on);
}

template <std::size_t N>
std::uint32_t chosen_bits(DLG_cb_data_s *dialog, int item, const bit_label_s (&table)[N]) {
  const list_choice_s choice = sel::dfil::ask_list(dialog, item);
  std::uint32_t word = 0;
  // List positions pair with table entries by index; a list with nothing selected gives 0.
  for (std::size_t i = 0; i < N && i < choice.selected.size(); ++i)
    if (choice.selected[i])
      word |= 1u << table[i].bit;
  return word;
}

} // namespace

void SEL_DFIL_load_font_width_lists(KVUI_selection_s *context) {
  DLG_cb_data_s *dialog = SEL_dfil_ui_ask_dialog();
  if (context == nullptr || dialog == nullptr)
    return;
  fill_bits(dialog, SEL_DFIL_ITEM_FONT_LIST, FONTS, context->full_filter.fonts);
  fill_bits(dialog, SEL_DFIL_ITEM_WIDTH_LIST, WIDTHS, context->full_filter.widths);
  mtChangeItemSensitivity(dialog, SEL_DFIL_ITEM_FONT_RESET,
                          (SEL_ask_reset_bits(context) & SEL_RESET_FONTS) != 0 ? 1 : 0);
}

void SEL_DFIL_apply_font_width_lists() {
  DLG_cb_data_s *dialog = SEL_dfil_ui_ask_dialog();
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  if (dialog == nullptr || context == nullptr || context->dfil.count != SEL_DFIL_TABLE)
    return;
  context->full_filter.fonts = chosen_bits(dialog, SEL_DFIL_ITEM_FONT_LIST, FONTS);
  context->full_filter.widths = chosen_bits(dialog, SEL_DFIL_ITEM_WIDTH_LIST, WIDTHS);
  // Both words are written to the context's full filter before the common filters are loaded from
  // it.
  SEL__load_filters_in_common(nullptr, &context->full_filter);
  SEL_set_reset_button(context, SEL_RESET_FONTS, true);
}

void SEL_DFIL_update_dialog(KVUI_selection_s *context) {
  DLG_cb_data_s *dialog = SEL_dfil_ui_ask_dialog();
  if (context == nullptr || dialog == nullptr)
    return;
  switch (SEL_dfil_ui_ask_active_page()) {
  case SEL_DFIL_PAGE_TYPES: {
    const int mode = SEL_ask_current_mode_ix();
    // On the types page, the mode list replaces the type list only for the persistent context, and
    // only when the mode index is not negative, 0 or 3.
    if (context == SEL_ask_persistent_context() && mode != 0 && mode != 3 && mode >= 0)
      SEL_DFIL_show_mode_filter(context);
    else
      sel::dfil::fill_type_list(context, dialog);
    break;
  }
  case SEL_DFIL_PAGE_DETAILS:
    sel::dfil::fill_detail_page(context, dialog);
    break;
  case SEL_DFIL_PAGE_LAYERS:
    SEL_DFIL_refresh_layers(context);
    break;
  case SEL_DFIL_PAGE_FONTS:
    SEL_DFIL_load_font_width_lists(context);
    break;
  default:
    break;
  }
}
