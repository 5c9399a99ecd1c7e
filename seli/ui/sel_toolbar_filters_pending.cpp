// Stands for the selection toolbar's filter boxes and type tables until
// they are built: the standard type table a context's detailed filter
// reads, the filter-changed bits, the type-filter entry by label and the
// layer box.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "kvui/base/session_state.h"
#include "seli/model/sel_internal.h"
#include <kvui/sel_dfil.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_ui.h>

namespace {

// Keys 1 to 351 are entity types with their own filter bits. A type-row key above this, such as
// Curve's 9999, stands for a group of detail entries.
constexpr int LAST_ENTITY_TYPE = 351;
// The filter-changed bit of the user-defined attribute filter.
constexpr std::uint32_t SEL_RESET_ATTRIBUTES = 0x10;

// The standard type list of the selection toolbar.
constexpr std::uint32_t SHOWN = SEL_ROW_SHOWN;
constexpr std::uint32_t DETAILED = SEL_ROW_SHOWN | SEL_ROW_HAS_DETAILS;
const SEL_type_row_s STANDARD_ROWS[] = {
    {SEL_ROW_ENTITY_TYPE, 9999, "Curve", DETAILED, 0, 9999},
    {SEL_ROW_ENTITY_TYPE, 26, "Dimension", DETAILED, 0, 26},
    {SEL_ROW_SUBTYPE_CODE, 72, "Face", DETAILED, 1, 2500},
    {SEL_ROW_SUBTYPE_CODE, 73, "Edge", DETAILED, 1, 73},
    {SEL_ROW_SUBTYPE_CODE, 71, "Solid Body", SHOWN, 0, 0},
    {SEL_ROW_ENTITY_TYPE, 63, "Component", SHOWN, 0, 0},
    {SEL_ROW_ENTITY_TYPE, 9998, "Datum", DETAILED, 3, 3},
    {SEL_ROW_ENTITY_TYPE, 15, "Group", SHOWN, 0, 0},
};
// The row count is taken from the array, so rows can be added without changing it.
// SEL_set_type_filter_table falls back to this table.
const SEL_type_table_s STANDARD_TABLE{static_cast<int>(std::size(STANDARD_ROWS)), STANDARD_ROWS};

// The label is kept with a separate flag so that a null label and an empty one stay apart.
struct state_s {
  std::string type_filter_label;
  bool has_type_filter_label = false;
  std::vector<std::string> layer_box;
  int layer_box_shown = SEL_DFIL_NO_ENTRY;
};
state_s s;
const kvui::session_registration reg{"selection toolbar filters pending", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

bool is_entity_type(int key) { return key >= 1 && key <= LAST_ENTITY_TYPE; }

// A group row stands for its detailed types together.
bool row_enabled(KVUI_selection_s *c, const SEL_type_row_s &row) {
  const SEL_filter_s &f = c->filter;
  // A group row is enabled when any of its detail entries is. Entries are judged the same way, so
  // a group of groups recurses. An unknown row kind reads as disabled, and a user-defined-object
  // row reads type bit 191 whatever its key.
  switch (row.kind) {
  case SEL_ROW_ENTITY_TYPE: {
    if (is_entity_type(row.key))
      return sel::type_bit(f, row.key);
    int count = 0;
    const SEL_type_row_s *entries = SEL_DFIL_ask_detail_entries(row.detail_kind, row.detail_key, &count);
    for (int i = 0; i < count; ++i)
      if (row_enabled(c, entries[i]))
        return true;
    return false;
  }
  case SEL_ROW_SUBTYPE_CODE:
    return sel::code_bit(f, row.key);
  case SEL_ROW_FORM_CLASS:
    return sel::class_bit(f, row.key);
  case SEL_ROW_UDO_CLASS:
    return sel::type_bit(f, 191);
  default:
    return false;
  }
}

// Writes one row's enabled flag into the filter. A group row passes only its enabled flag to every
// detail entry, so each entry is switched the same way whatever its own flags. A group with no
// entries changes nothing.
void apply_row(KVUI_selection_s *c, const SEL_type_row_s &row) {
  const bool on = (row.flags & SEL_ROW_ENABLED) != 0;
  SEL_filter_s *f = &c->filter;
  switch (row.kind) {
  case SEL_ROW_ENTITY_TYPE:
    if (is_entity_type(row.key)) {
      (on ? SEL_enable_rm_types : SEL_disable_rm_types)(f, 1, &row.key);
    } else {
      int count = 0;
      const SEL_type_row_s *entries = SEL_DFIL_ask_detail_entries(row.detail_kind, row.detail_key, &count);
      for (int i = 0; i < count; ++i) {
        SEL_type_row_s entry = entries[i];
        entry.flags = row.flags & SEL_ROW_ENABLED;
        apply_row(c, entry);
      }
    }
    return;
  case SEL_ROW_SUBTYPE_CODE:
    (on ? SEL_enable_rm_subtypes : SEL_disable_rm_subtypes)(f, 1, &row.key);
    return;
  case SEL_ROW_FORM_CLASS:
    (on ? SEL_enable_om_classes : SEL_disable_om_classes)(f, 1, &row.key);
    return;
  case SEL_ROW_UDO_CLASS:
    SEL_set_udo_filter_active(row.key, on);
    return;
  default:
    return;
  }
}

} // namespace

// Stores the table in the context's second detailed-filter slot, or the standard table when given
// null. It also sets the count to SEL_DFIL_TABLE, which SEL_ask_type_filter_table checks. A null
// context changes nothing.
void SEL_set_type_filter_table(KVUI_selection_s *context, const SEL_type_table_s *table) {
  if (context == nullptr)
    return;
  // The cast only fits the slot's non-const type.
  context->dfil.tables[1] = const_cast<SEL_type_table_s *>(table != nullptr ? table : &STANDARD_TABLE);
  context->dfil.count = SEL_DFIL_TABLE;
  context->dfil.flag |= SEL_DFIL_DETAILS_ALLOWED;
}

const SEL_type_table_s *SEL_ask_type_filter_table(const KVUI_selection_s *context) {
  // Null unless SEL_set_type_filter_table set this context up.
  if (context == nullptr || context->dfil.count != SEL_DFIL_TABLE)
    return nullptr;
  return static_cast<const SEL_type_table_s *>(context->dfil.tables[1]);
}

// enabled must hold count entries, one per row. A null argument or a count of zero or less returns
// false and writes nothing.
bool SEL_ask_type_list_enabled(KVUI_selection_s *context, int count, bool enabled[],
                               const SEL_type_row_s *rows) {
  if (context == nullptr || count <= 0 || enabled == nullptr || rows == nullptr)
    return false;
  for (int i = 0; i < count; ++i)
    enabled[i] = row_enabled(context, rows[i]);
  return true;
}

void SEL_apply_type_list_to_filter(KVUI_selection_s *context, const SEL_type_row_s *rows) {
  if (context == nullptr || rows == nullptr)
    return;
  // rows carries no count: the walk stops at the first SEL_ROW_END row, so the list must end with
  // one.
  for (const SEL_type_row_s *row = rows; row->kind != SEL_ROW_END; ++row)
    apply_row(context, *row);
}

// Setting only raises the bits. Clearing also resets the colour, font and width masks to all bits
// set when the fonts bit is among them. The attribute bit is passed on to the attribute filter in
// both directions.
void SEL_set_reset_button(KVUI_selection_s *context, std::uint32_t bits, bool set) {
  if (context == nullptr)
    return;
  if (bits & SEL_RESET_ATTRIBUTES)
    SEL_set_attribute_filter_reset(set);
  if (set) {
    context->full_filter.flags |= bits;
    return;
  }
  context->full_filter.flags &= ~bits;
  if (bits & SEL_RESET_FONTS) {
    std::fill(std::begin(context->full_filter.colours), std::end(context->full_filter.colours), ~0u);
    context->full_filter.fonts = context->full_filter.widths = ~0u;
  }
}

std::uint32_t SEL_ask_reset_bits(const KVUI_selection_s *context) {
  return context != nullptr ? context->full_filter.flags : 0;
}

// A null label clears it, and SEL_ask_type_filter_label then answers null rather than an empty
// string.
void SEL_set_type_filter_index_by_label(const char *label) {
  s.has_type_filter_label = label != nullptr;
  s.type_filter_label = label != nullptr ? label : "";
}
const char *SEL_ask_type_filter_label() {
  return s.has_type_filter_label ? s.type_filter_label.c_str() : nullptr;
}

// The entries are copied and shown is kept as given, with no check against their count. Until this
// is called, shown is SEL_DFIL_NO_ENTRY.
void SEL_toolbar_set_layer_box(const std::vector<std::string> &entries, int shown) {
  s.layer_box = entries;
  s.layer_box_shown = shown;
}
// shown may be null; the list is returned by copy.
std::vector<std::string> SEL_toolbar_ask_layer_box(int *shown) {
  if (shown != nullptr)
    *shown = s.layer_box_shown;
  return s.layer_box;
}

// The type box shows "Any" while the filter is the maximal one, else no entry.
void SEL_reset_type_filter_combo(KVUI_selection_s *context) {
  // A null context counts as not maximal and clears the label.
  if (context != nullptr && SEL_is_filter_same_as_maximal(context, &context->filter))
    SEL_set_type_filter_index_by_label("Any");
  else
    SEL_set_type_filter_index_by_label(nullptr);
}
