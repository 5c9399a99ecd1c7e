// The face and curve rule tables of a toolbar record: which rules a combo
// box offers, in its order, with the kinds each applies to and its
// candidate filter; and which rule is in force at first.
#include <array>
#include <iterator>

#include "basesvc/errors/error.h"
#include "kvui/base/release.h"
#include "seli/ui/intent/sc_internal.h"

namespace {

// One combo-box rule: index is the rule number stored in a methods table and compared against rule
// constants, bit is its flag in the default and offered masks, label is the text shown in the
// current release, and mask is the entity kinds the rule applies to, copied into the table's
// entity_masks.
struct rule_row_s {
  int index;
  std::uint32_t bit;
  const char *label;
  const char *earlier_label; // null: the rule does not exist in the earlier release
  std::uint32_t mask;
};

constexpr std::uint32_t FACES_AND_FACE_LIKE = UI_SC_KIND_FACES | UI_SC_KIND_FACE_LIKE;
constexpr std::uint32_t EDGES_AND_CURVES = UI_SC_KIND_EDGES | UI_SC_KIND_CURVES;

// Combo-box order.
constexpr std::array<rule_row_s, 8> FACE_ROWS{{
    {UI_SC_FACE_SINGLE, UI_SC_FACE_SINGLE_BIT, "Single Face", "Single Face", FACES_AND_FACE_LIKE},
    {UI_SC_FACE_REGION, UI_SC_FACE_REGION_BIT, "Region Faces", "Add Region Boundary", UI_SC_KIND_FACES},
    {UI_SC_FACE_TANGENT, UI_SC_FACE_TANGENT_BIT, "Tangent Faces", "Add Tangent Faces", UI_SC_KIND_FACES},
    {UI_SC_FACE_TANGENT_REGION, UI_SC_FACE_TANGENT_REGION_BIT, "Tangent Region Faces",
     "Add Region Tangent Faces", UI_SC_KIND_FACES},
    {UI_SC_FACE_BODY, UI_SC_FACE_BODY_BIT, "Body Faces", "Add Body Faces", UI_SC_KIND_FACES},
    {UI_SC_FACE_ADJACENT, UI_SC_FACE_ADJACENT_BIT, "Adjacent Faces", nullptr, UI_SC_KIND_FACES},
    {UI_SC_FACE_FEATURE, UI_SC_FACE_FEATURE_BIT, "Feature Faces", "Add Feature Faces", FACES_AND_FACE_LIKE},
    {UI_SC_FACE_ANY, UI_SC_FACE_ANY_BIT, "Any", "Any", FACES_AND_FACE_LIKE},
}};

// Rows are in combo-box order, and a rule's table position follows this order. Most bits are
// section flags, while the two vertex rules use their own bits. build_curve_table drops the
// Feature row unless the record's kinds hold more than edges.
constexpr std::array<rule_row_s, 10> CURVE_ROWS{{
    {UI_SC_CURVE_SINGLE, UI_SC_SECTION_SINGLE, "Single Curve", "Single", EDGES_AND_CURVES},
    {UI_SC_CURVE_CONNECTED, UI_SC_SECTION_CONNECTED, "Connected Curves", "Add Connected", EDGES_AND_CURVES},
    {UI_SC_CURVE_TANGENT, UI_SC_SECTION_TANGENT_CHAIN, "Tangent Curves", "Add Tangent Chain", EDGES_AND_CURVES},
    {UI_SC_CURVE_FACE_EDGES, UI_SC_SECTION_FACE_EDGES, "Face Edges", "Add All of Face", UI_SC_KIND_EDGES},
    {UI_SC_CURVE_BODY_EDGES, UI_SC_SECTION_BODY_EDGES, "Body Edges", "Add Edges of Body", UI_SC_KIND_EDGES},
    {UI_SC_CURVE_SHEET_EDGES, UI_SC_SECTION_BODY_BNDRY_EDGES, "Sheet Edges",
     "Add All of Boundary Edges of Sheet Body", UI_SC_KIND_EDGES},
    {UI_SC_CURVE_FEATURE, UI_SC_SECTION_FEATURE_EDGES, "Feature Curves", "All Curves of Feature", UI_SC_KIND_CURVES},
    {UI_SC_CURVE_VERTEX, UI_SC_CURVE_VERTEX_BIT, "Vertex Edges", nullptr, UI_SC_KIND_EDGES},
    {UI_SC_CURVE_VERTEX_TANGENT, UI_SC_CURVE_VERTEX_TANGENT_BIT, "Vertex Tangent Edges", nullptr,
     UI_SC_KIND_EDGES},
    {UI_SC_CURVE_ANY, UI_SC_SECTION_ANY, "Any", "Any", EDGES_AND_CURVES},
}};

// The order in which a default's bits choose the first rule.
constexpr std::array<std::uint32_t, 7> FACE_DEFAULT_ORDER{
    UI_SC_FACE_SINGLE_BIT, UI_SC_FACE_REGION_BIT, UI_SC_FACE_TANGENT_BIT, UI_SC_FACE_TANGENT_REGION_BIT,
    UI_SC_FACE_BODY_BIT,   UI_SC_FACE_ADJACENT_BIT, UI_SC_FACE_FEATURE_BIT};
// Feature and Any are left out on purpose: build_curve_table falls back to Feature only when no
// bit here matched, and lets an Any bit override whatever this order picked.
constexpr std::array<std::uint32_t, 8> CURVE_DEFAULT_ORDER{
    UI_SC_SECTION_SINGLE,       UI_SC_SECTION_CONNECTED,        UI_SC_SECTION_TANGENT_CHAIN,
    UI_SC_SECTION_FACE_EDGES,   UI_SC_SECTION_BODY_EDGES,       UI_SC_SECTION_BODY_BNDRY_EDGES,
    UI_SC_CURVE_VERTEX_BIT,     UI_SC_CURVE_VERTEX_TANGENT_BIT};
// Used only when the default shares no bit with what is offered, so unlike the default order it
// includes Feature and Any as last resorts.
constexpr std::array<std::uint32_t, 10> CURVE_OFFERED_ORDER{
    UI_SC_SECTION_SINGLE,        UI_SC_SECTION_CONNECTED,  UI_SC_SECTION_TANGENT_CHAIN,
    UI_SC_SECTION_FACE_EDGES,    UI_SC_SECTION_BODY_EDGES, UI_SC_SECTION_BODY_BNDRY_EDGES,
    UI_SC_SECTION_FEATURE_EDGES, UI_SC_CURVE_VERTEX_BIT,   UI_SC_CURVE_VERTEX_TANGENT_BIT,
    UI_SC_SECTION_ANY};

// Linear search for the row carrying a bit, or null. The order arrays hold only bits that appear
// in their row arrays, so the lookups made from them find a row.
template <std::size_t N> const rule_row_s *row_of_bit(const std::array<rule_row_s, N> &rows, std::uint32_t bit) {
  for (const rule_row_s &row : rows)
    if (row.bit == bit)
      return &row;
  return nullptr;
}

// In the current release every row exists. In the earlier release only rows with an earlier label
// exist, so Adjacent Faces and both vertex rules never reach a table.
bool exists(const rule_row_s &row) { return !kvui::earlier_release || row.earlier_label != nullptr; }
// For a row with no earlier label this yields null in the earlier release. exists() keeps such
// rows out of tables, but face_label and curve_label can still return it.
const char *label_of(const rule_row_s &row) {
  return kvui::earlier_release ? row.earlier_label : row.label;
}

// Sizes all four parallel arrays to the full row count, so appending every row once always fits.
// UI_SC_calloc is given a count and a size, so unused slots start zeroed. The entry count restarts
// at zero.
void allocate(UI_SC_methods_table_s *table, int capacity) {
  table->n_methods = 0;
  table->methods = static_cast<std::int32_t *>(UI_SC_calloc(capacity, sizeof(std::int32_t)));
  table->labels = static_cast<const char **>(UI_SC_calloc(capacity, sizeof(const char *)));
  table->entity_masks = static_cast<std::uint32_t *>(UI_SC_calloc(capacity, sizeof(std::uint32_t)));
  table->filters = static_cast<UI_SC_candidate_filter_fn_t *>(
      UI_SC_calloc(capacity, sizeof(UI_SC_candidate_filter_fn_t)));
}

// Fills the next slot of the four parallel arrays in step and advances n_methods. There is no
// bound check: it relies on allocate() having reserved one slot per row and on each row being
// appended at most once.
void append(UI_SC_methods_table_s *table, const rule_row_s &row, UI_SC_candidate_filter_fn_t filter) {
  const int at = table->n_methods++;
  table->methods[at] = row.index;
  table->labels[at] = label_of(row);
  table->entity_masks[at] = row.mask;
  table->filters[at] = filter;
}

// Any filters like the last entry present among the given rules (the first
// entry's filter when none of them is present).
void give_any_its_filter(UI_SC_methods_table_s *table, int any_index, bool (*counts)(int rule)) {
  // Example for faces: a table of Single, Body, Any gives Any the Single filter, because Body does
  // not count. A table holding only Any falls back to filters[0], which is Any's own filter, so
  // nothing changes.
  int any_at = -1;
  UI_SC_candidate_filter_fn_t chosen = nullptr;
  for (int at = 0; at < table->n_methods; ++at) {
    if (table->methods[at] == any_index)
      any_at = at;
    else if (counts(table->methods[at]))
      chosen = table->filters[at];
  }
  // When Any is not offered the table stays as built.
  if (any_at < 0)
    return;
  if (chosen == nullptr && table->n_methods > 0)
    chosen = table->filters[0];
  table->filters[any_at] = chosen;
}

// The earlier release's Any filters like the last offered of the tangent
// chain, face, sheet boundary and feature rules; without them like the
// connected rule when it is offered, else like the first entry.
[[maybe_unused]] void give_any_earlier_curve_filter(UI_SC_methods_table_s *table) {
  // Example: a table of Connected, Face Edges, Body Edges, Any gives Any the Face Edges filter. A
  // table of Single, Body Edges, Any has neither a counted rule nor Connected, so Any takes
  // position 0, the Single filter.
  int any_at = -1, chosen_at = -1, connected_at = -1;
  for (int at = 0; at < table->n_methods; ++at) {
    const int rule = table->methods[at];
    if (rule == UI_SC_CURVE_ANY)
      any_at = at;
    else if (rule == UI_SC_CURVE_TANGENT || rule == UI_SC_CURVE_FACE_EDGES || rule == UI_SC_CURVE_SHEET_EDGES ||
             rule == UI_SC_CURVE_FEATURE)
      chosen_at = at;
    else if (rule == UI_SC_CURVE_CONNECTED)
      connected_at = at;
  }
  if (any_at < 0)
    return;
  if (chosen_at < 0)
    chosen_at = connected_at >= 0 ? connected_at : 0;
  table->filters[any_at] = table->filters[chosen_at];
}

// True when the kinds hold any bit other than edges. For example, edges plus curves is true, edges
// alone is false, and zero is false.
bool more_than_edges(std::uint32_t kinds) { return (kinds & ~UI_SC_KIND_EDGES) != 0; }

} // namespace

namespace sc {

// Returns the position of the first entry holding the rule, or -1 when the table does not offer
// it.
int table_entry_of(const UI_SC_methods_table_s &table, int rule) {
  for (int at = 0; at < table.n_methods; ++at)
    if (table.methods[at] == rule)
      return at;
  return -1;
}

// Looks up by rule number, not by table position. Returns null for an unknown number, and in the
// earlier release also for a rule that has no earlier label.
const char *face_label(int index) {
  for (const rule_row_s &row : FACE_ROWS)
    if (row.index == index)
      return label_of(row);
  return nullptr;
}

const char *curve_label(int index) {
  for (const rule_row_s &row : CURVE_ROWS)
    if (row.index == index)
      return label_of(row);
  return nullptr;
}

// The rule in force is chosen before the table is built. When the default overlaps what is
// offered, the first default bit in FACE_DEFAULT_ORDER wins, and an Any bit then overrides it. For
// example, Tangent plus Any gives Any, and face_default_bit keeps both bits. Otherwise the first
// offered bit in that order wins and becomes the sole default bit. When only Any is offered, Any
// is chosen with the Single bit as its default.
void build_face_table(UI_SC_tbr_data_s *record, std::uint32_t face_default, std::uint32_t offered) {
  // Stripped before the rule is chosen, so the earlier release can never start on a rule its table
  // will not contain.
  if (kvui::earlier_release)
    offered &= ~UI_SC_FACE_ADJACENT_BIT;
  // Stays -1 when neither the default nor the offered mask names any face rule.
  record->face_rule = -1;
  if ((face_default & offered) != 0) {
    for (std::uint32_t bit : FACE_DEFAULT_ORDER)
      if ((face_default & bit) != 0) {
        record->face_rule = row_of_bit(FACE_ROWS, bit)->index;
        break;
      }
    record->face_default_bit = face_default;
    if ((face_default & UI_SC_FACE_ANY_BIT) != 0)
      record->face_rule = UI_SC_FACE_ANY;
  } else {
    for (std::uint32_t bit : FACE_DEFAULT_ORDER)
      if ((offered & bit) != 0) {
        record->face_rule = row_of_bit(FACE_ROWS, bit)->index;
        record->face_default_bit = bit;
        break;
      }
    if (record->face_rule < 0 && (offered & UI_SC_FACE_ANY_BIT) != 0) {
      record->face_rule = UI_SC_FACE_ANY;
      record->face_default_bit = UI_SC_FACE_SINGLE_BIT;
    }
  }
  // The raw default mask is stored here, not the chosen rule. publish_face_rule later replaces it,
  // or ORs the Any bit into it when Any is in force.
  module().options.face_rule = face_default;

  allocate(&record->face_methods_table, static_cast<int>(FACE_ROWS.size()));
  for (const rule_row_s &row : FACE_ROWS)
    if ((offered & row.bit) != 0 && exists(row))
      append(&record->face_methods_table, row, face_filter(row.index));
  // For the face Any, every rule except Body, Adjacent and Any itself counts. The lambda captures
  // nothing, so it converts to the plain function pointer that give_any_its_filter takes.
  give_any_its_filter(&record->face_methods_table, UI_SC_FACE_ANY, [](int rule) {
    return rule == UI_SC_FACE_SINGLE || rule == UI_SC_FACE_REGION || rule == UI_SC_FACE_TANGENT ||
           rule == UI_SC_FACE_TANGENT_REGION || rule == UI_SC_FACE_FEATURE;
  });
  // ERROR_check reports an empty table, but the function returns either way, so callers can still
  // receive a table with no entries.
  ERROR_check(record->face_methods_table.n_methods > 0, "tbr_data->face_methods_table.n_methods > 0");
}

void build_curve_table(UI_SC_tbr_data_s *record, std::uint32_t curve_default, std::uint32_t offered) {
  // The vertex rules do not exist in the earlier release, so they are removed before the rule in
  // force is chosen.
  if (kvui::earlier_release)
    offered &= ~(UI_SC_CURVE_VERTEX_BIT | UI_SC_CURVE_VERTEX_TANGENT_BIT);
  // A record limited to edges has no use for the Feature rule, so it is neither offered nor chosen
  // from the offered mask.
  const bool feature_curves = more_than_edges(record->entity_kinds);
  if (!feature_curves)
    offered &= ~UI_SC_SECTION_FEATURE_EDGES;
  record->curve_rule = -1;
  if ((curve_default & offered) != 0) {
    for (std::uint32_t bit : CURVE_DEFAULT_ORDER)
      if ((curve_default & bit) != 0) {
        record->curve_rule = row_of_bit(CURVE_ROWS, bit)->index;
        break;
      }
    // Feature is absent from CURVE_DEFAULT_ORDER, so it is chosen only when no earlier default bit
    // matched and the record's kinds allow feature curves.
    if (record->curve_rule < 0 && (curve_default & UI_SC_SECTION_FEATURE_EDGES) != 0 && feature_curves)
      record->curve_rule = UI_SC_CURVE_FEATURE;
    // An Any bit in the default overrides the rule picked above, just as it does for faces.
    if ((curve_default & UI_SC_SECTION_ANY) != 0)
      record->curve_rule = UI_SC_CURVE_ANY;
  } else {
    for (std::uint32_t bit : CURVE_OFFERED_ORDER)
      if ((offered & bit) != 0) {
        record->curve_rule = row_of_bit(CURVE_ROWS, bit)->index;
        break;
      }
  }
  // As with faces, the raw default mask is stored, and publish_curve_rule refines it later.
  module().options.curve_rule = curve_default;

  allocate(&record->wireframe_methods_table, static_cast<int>(CURVE_ROWS.size()));
  for (const rule_row_s &row : CURVE_ROWS)
    if ((offered & row.bit) != 0 && exists(row))
      append(&record->wireframe_methods_table, row, curve_filter(row.index));
  // The earlier release uses its own fixed preference. The current release counts every rule but
  // Body Edges, so for Single, Body Edges, Any the Any entry takes the Single filter.
  if constexpr (kvui::earlier_release)
    give_any_earlier_curve_filter(&record->wireframe_methods_table);
  else
    give_any_its_filter(&record->wireframe_methods_table, UI_SC_CURVE_ANY,
                        [](int rule) { return rule != UI_SC_CURVE_BODY_EDGES; });
  ERROR_check(record->wireframe_methods_table.n_methods > 0,
              "tbr_data->wireframe_methods_table.n_methods > 0");
}

} // namespace sc
