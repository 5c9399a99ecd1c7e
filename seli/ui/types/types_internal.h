// What the type rows, the select-by dialogs and the toolbar's filter boxes
// share and nobody else uses.
#pragma once
#include <cstdint>

#include <kvui/sel.h>
#include <kvui/sel_ui.h>

namespace sel::types {

// The twenty bit-set words of a type filter (types, classes, subtypes).
void copy_bits_out(const SEL_filter_s &filter, std::uint32_t bits[SEL_FILTER_BIT_WORDS]);
void copy_bits_in(SEL_filter_s *filter, const std::uint32_t bits[SEL_FILTER_BIT_WORDS]);
// A filter holding only the context's maximal filter bits.
SEL_filter_s maximal_filter(const KVUI_selection_s *context);
// The filter a row's offer is judged by: the maximal filter for a class
// selection of kind 1, the toolbar's backup once taken, else the type filter.
SEL_filter_s reference_filter(const KVUI_selection_s *context);
// Whether a filter enables a row (groups by any member).
bool row_enabled(const KVUI_selection_s *context, const SEL_filter_s &filter, const SEL_type_row_s &row);

// Marks a built or select-by row list from the context, as this release
// does: what it offers, then what its type filter chooses.
void mark_rows(KVUI_selection_s *context, SEL_type_row_s *rows);
// Whether some row is both chosen and detailed (has a dialog of its own).
bool some_chosen_detailed(const SEL_type_row_s *rows);

// A row list with owned labels, freed on every path out.
struct row_list_s {
  SEL_type_row_s *rows = nullptr;
  int count = 0;
  row_list_s() = default;
  row_list_s(const row_list_s &) = delete;
  row_list_s &operator=(const row_list_s &) = delete;
  ~row_list_s() { SEL_free_type_filter_list(nullptr, rows); }
};
// A fresh list of rows from a table of (kind, number, label), ended.
struct row_spec_s {
  int kind;
  int number;
  const char *label;
};
SEL_type_row_s *make_rows(const row_spec_s *specs, int count);

} // namespace sel::types
