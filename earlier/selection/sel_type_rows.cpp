// The earlier release's type rows (kinds 0 to 3) marked from a filter,
// the shortcuts that enable groups of types, and the selectability test
// for callers that pass their arguments by reference.
#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "earlier/selection/sel_earlier_hooks.h"
#include "earlier/selection/sel_earlier_internal.h"
#include "modeldoc/display/view_placement.h"
#include "seli/model/sel_internal.h"
#include "seli/ui/types/types_internal.h"
#include <kvui/git.h>

namespace kvui::earlier_selection {
namespace {

// Marks the rows of a type list from a selection filter. Each row's kind and number pick a rule
// that reads type, subtype and class bits. The maximal filter marks offered, and only when the
// context's class kind bits ask for it; the context's own filter marks chosen and applied. Row
// arrays end at a row of kind SEL_ROW_END. The file also enables groups of types, subtypes and
// classes in a filter, and tests one object's selectability on a fresh context for callers that
// pass pointers.
constexpr std::uint32_t CLASS_KIND_SHIFT = 24;
constexpr std::uint32_t CLASS_KIND_MASK = 3;
// (options_mask >> 24) & 3 must equal this for the maximal pass: 0x01000000 qualifies, and
// 0x03000000 does not.
constexpr std::uint32_t CLASS_KIND_FROM_MAXIMAL = 1;

// Row numbers with a rule of their own.
constexpr int ROW_DIMENSION = 26;
constexpr int ROW_DATUMS = 1967;
constexpr int ROW_CURVE = 3569;
constexpr int ROW_FORCE_OBJECTS = 9999;
constexpr int ROW_SYMBOL = 2500;
constexpr int ROW_NOTE = 27;
constexpr int ROW_LABEL = 28;
constexpr int ROW_SHEET_BODY = 1;
constexpr int ROW_SOLID_BODY = 2;
constexpr int ROW_ROUTING = 3;
constexpr int ROW_MEMBERS = 4;
constexpr int ROW_ROUTING_CLASS = 5;

constexpr int CLASS_SHEET = 35;
constexpr int CLASS_SOLID = 36;
constexpr int CLASS_ROUTING = 91;
constexpr int CLASS_FEATURES_FIRST = 40;
constexpr int CLASS_FEATURES_COUNT = 16;
constexpr int SUBTYPE_BODY = 71;
constexpr int SUBTYPE_FEATURE = 70;
constexpr int SUBTYPE_FACE_FORMS = 72;
constexpr int SUBTYPE_EDGE_FORMS = 73;

// The drafting symbol subtypes: the short set, then those the Symbol row
// takes besides.
constexpr int SHORT_SYMBOLS[] = {12, 29, 30, 31, 32, 33, 35, 36, 37, 97};
constexpr int SYMBOLS[] = {12, 29, 30, 31, 32, 33, 35, 36, 37, 97, 40, 39, 14, 13, 15, 28, 34, 9, 94, 99};

struct marking_s {
  // A reference, so the filter must outlive the marking_s; both callers build it from a filter
  // that lives through their loop.
  const SEL_filter_s &f;
  // True in the maximal pass, which changes the rules for some subtype rows.
  bool maximal;
  bool type(int t) const { return SEL__filter_type_bit(&f, t); }
  bool sub(int s) const { return SEL__filter_subtype_bit(&f, s); }
  bool cls(int c) const { return SEL__filter_class_bit(&f, c); }
  bool any_type(std::initializer_list<int> ts) const {
    return std::any_of(ts.begin(), ts.end(), [&](int t) { return type(t); });
  }
  template <typename R> bool any_sub(const R &subtypes) const {
    return std::any_of(std::begin(subtypes), std::end(subtypes), [&](int s) { return sub(s); });
  }
};

bool entity_row(const marking_s &m, int n) {
  // Four rows test bits other than their own number; every other entity row tests its own type
  // bit.
  switch (n) {
  case ROW_DIMENSION: return m.any_sub(std::initializer_list<int>{4, 5, 6, 7});
  case ROW_DATUMS: return m.any_type({TYPE_DATUM_AXIS, TYPE_DATUM_PLANE});
  case ROW_CURVE: return m.any_type({3, 5, 6, 9});
  case ROW_FORCE_OBJECTS: return m.any_type({88, 98, 90, 99, 145, 176});
  default: return m.type(n);
  }
}

// The entity type a subtype row depends on, 0 for none.
int owner_type(int n) {
  struct range_s {
    std::initializer_list<int> subtypes;
    int type;
  };
  // A subtype row is marked only when its owner type is set as well, and the first range listing n
  // wins. Row 85 needs type 139, while row 50 has no owner.
  static const range_s OWNERS[] = {
      {{1, 2, 3}, 6},
      {{4, 5, 6, 7}, 26},
      {{9, 13, 14, 15, 39, 40, 94, 99}, TYPE_DRAFTING},
      {{25, 26}, 10},
      {{84, 85}, 139},
      {{87}, TYPE_COMPOSITE},
      {{89, 90, 91}, 145},
      {{95, 96, 98, 103, 104}, 169},
  };
  for (const range_s &r : OWNERS)
    if (std::find(r.subtypes.begin(), r.subtypes.end(), n) != r.subtypes.end())
      return r.type;
  return 0;
}

bool subtype_row(const marking_s &m, int n) {
  const bool drafting = m.type(TYPE_DRAFTING);
  switch (n) {
  case 10: return (drafting || m.type(26)) && m.sub(10);
  case 12: return drafting && m.any_sub(SHORT_SYMBOLS);
  // With drafting on, the Note row tests its own subtype bit; without it, entity type 13 decides.
  case ROW_NOTE: return drafting ? m.sub(ROW_NOTE) : m.type(13);
  case ROW_LABEL: return drafting && (m.sub(28) || m.sub(34));
  case 38: return drafting && m.sub(38);
  // Either type 176 or type 145, together with subtype 92, marks the row.
  case 92: return m.type(176) ? m.sub(92) : m.type(145) && m.sub(92);
  case ROW_SYMBOL:
    // Symbol first takes the row 10 test, then any of the longer symbol list under drafting.
    if ((drafting || m.type(26)) && m.sub(10))
      return true;
    return drafting && m.any_sub(SYMBOLS);
  default: break;
  }
  const int owner = owner_type(n);
  // The owner gate applies only to rows without a case above.
  if (owner != 0 && !m.type(owner))
    return false;
  // In the maximal pass, rows 84 and 85 read subtype bits 0 and 1 instead of their own bit, still
  // behind the type 139 gate.
  if (m.maximal && (n == 84 || n == 85))
    return m.sub(0) || m.sub(1);
  if (m.maximal && (n == 95 || n == 96 || n == 98 || n == 103 || n == 104))
    return m.any_sub(std::initializer_list<int>{0, 1, 2, 3, 4});
  return m.sub(n);
}

bool class_row(const marking_s &m, int n) {
  // Edge classes 2 to 9 need the edge forms subtype, and face classes 21 to 31 need the face forms
  // subtype; any other class row is never marked.
  if (n >= 2 && n <= 9)
    return m.sub(SUBTYPE_EDGE_FORMS) && m.cls(n);
  if (n >= 21 && n <= 31)
    return m.sub(SUBTYPE_FACE_FORMS) && m.cls(n);
  return false;
}

bool composite_row(const marking_s &m, const KVUI_selection_s *context, int n) {
  switch (n) {
  case ROW_SHEET_BODY: return m.sub(SUBTYPE_BODY) && m.cls(CLASS_SHEET);
  case ROW_SOLID_BODY: return m.sub(SUBTYPE_BODY) && m.cls(CLASS_SOLID);
  case ROW_ROUTING: return m.any_type({220, 221, 225}) || m.cls(CLASS_ROUTING);
  case ROW_ROUTING_CLASS: return m.cls(CLASS_ROUTING);
  case ROW_MEMBERS:
    // The members row reads the context instead of the filter: the option in the maximal pass, and
    // the current value otherwise.
    return m.maximal ? SEL_ask_object_member_option(0, context) : SEL_ask_object_member_value(0, context);
  default: return false;
  }
}

bool row_marked(const marking_s &m, const KVUI_selection_s *context, const SEL_type_row_s &row) {
  switch (row.kind) {
  case SEL_ROW_ENTITY_TYPE: return entity_row(m, row.number);
  case SEL_ROW_SUBTYPE: return subtype_row(m, row.number);
  case SEL_ROW_CLASS: return class_row(m, row.number);
  case SEL_ROW_COMPOSITE: return composite_row(m, context, row.number);
  // Rows of an unknown kind are not marked.
  default: return false;
  }
}

void enable_one(SEL_filter_s *filter, int type) { SEL_enable_rm_types(filter, 1, &type); }

// The standard list of this release: kinds 0 to 3 only, "Curve" first.
constexpr standard_type_row_s STANDARD_ROWS[] = {
    {0, ROW_CURVE, "Curve", true},
    {0, TYPE_SKETCH, "Sketch", false},
    {1, SUBTYPE_EDGE_FORMS, "Edge", true},
    {1, SUBTYPE_FACE_FORMS, "Face", true},
    {3, ROW_SOLID_BODY, "Solid Body", false},
    {3, ROW_SHEET_BODY, "Sheet Body", false},
    {0, 139, "Faceted Body", true},
    {0, TYPE_COMPONENT, "Component", false},
    {0, ROW_DATUMS, "Datums", true},
    {0, 2, "Point", false},
    {0, 45, "CSYS", false},
    {0, 248, "Tolerance Feature", false},
    {0, 158, "Product Definition", false},
    {0, ROW_DIMENSION, "Dimension", true},
    {0, 148, "Dimension Set", false},
    {1, ROW_NOTE, "Note", false},
    {1, ROW_LABEL, "Label", false},
    {1, ROW_SYMBOL, "Symbol", true},
    {0, 177, "Drawing Image", false},
    {0, 202, "Section Line", false},
    {0, 200, "Section Segment", false},
    {1, 99, "Label on Parent", false},
    {0, TYPE_TABULAR_NOTE, "Tabular Note", false},
    {0, 14, "Boundary", false},
    {0, TYPE_GROUP, "Group", false},
    {0, 46, "Plane", false},
    {1, 87, "Compound Face", false},
    {0, TYPE_MESH, "Mesh", false},
    {0, TYPE_LOAD, "Load", false},
    {0, TYPE_CONDITION, "Boundary Condition", false},
    {1, 25, "Pattern", false},
    {1, 26, "Pattern Points", false},
    {3, ROW_ROUTING, "Routing Objects", true},
    {0, TYPE_LINK, "Link", false},
    {0, 86, "Joint", false},
    {0, ROW_FORCE_OBJECTS, "Force Objects", true},
    {0, 97, "Marker", false},
    {0, 169, "Analysis", true},
    {0, TYPE_VIEW, "View", false},
};

} // namespace
} // namespace kvui::earlier_selection

using namespace kvui::earlier_selection;

void SEL__mark_types_from_max_filter(KVUI_selection_s *context, SEL_type_row_s *rows) {
  // When the class kind bits differ, the rows are left untouched, offered included.
  if (context == nullptr || rows == nullptr ||
      ((context->options_mask >> CLASS_KIND_SHIFT) & CLASS_KIND_MASK) != CLASS_KIND_FROM_MAXIMAL)
    return;
  // A local copy that outlives the loop, so the marking_s reference stays valid throughout.
  const SEL_filter_s maximal = sel::types::maximal_filter(context);
  const marking_s m{maximal, true};
  for (SEL_type_row_s *row = rows; row->kind != SEL_ROW_END; ++row)
    row->offered = row_marked(m, context, *row) ? 1 : 0;
}

void SEL__mark_types_from_filter(KVUI_selection_s *context, SEL_type_row_s *rows) {
  if (context == nullptr || rows == nullptr)
    return;
  const marking_s m{context->filter, false};
  for (SEL_type_row_s *row = rows; row->kind != SEL_ROW_END; ++row) {
    row->chosen = row_marked(m, context, *row) ? 1 : 0;
    // applied starts out equal to chosen.
    row->applied = row->chosen;
  }
}

const standard_type_row_s *kvui::earlier_selection::standard_type_rows(int *count) {
  if (count != nullptr)
    *count = static_cast<int>(std::size(STANDARD_ROWS));
  return STANDARD_ROWS;
}

void kvui::earlier_selection::mark_type_rows(KVUI_selection_s *context, SEL_type_row_s *rows) {
  // offered is set before chosen; when the maximal pass is skipped, offered keeps whatever it
  // held.
  SEL__mark_types_from_max_filter(context, rows);
  SEL__mark_types_from_filter(context, rows);
}

bool kvui::earlier_selection::any_type_toggle_set(const SEL_type_row_s *rows) { return SEL__any_type_toggle_set(rows); }

bool SEL__any_type_toggle_set(const SEL_type_row_s *rows) {
  if (rows == nullptr)
    return false;
  // True only for a row that is both chosen and detailed; an empty or null list gives false.
  for (const SEL_type_row_s *row = rows; row->kind != SEL_ROW_END; ++row)
    if (row->chosen != 0 && row->detailed != 0)
      return true;
  return false;
}

void SEL_enable_features(SEL_filter_s *filter, int count, const int *classes) {
  if (filter == nullptr)
    return;
  enable_one(filter, TYPE_FEATURE);
  const int feature = SUBTYPE_FEATURE;
  SEL_enable_rm_subtypes(filter, 1, &feature);
  const int first = CLASS_FEATURES_FIRST;
  // Class 40 is turned off before the given classes go on, so it ends up on only if it is listed.
  SEL_disable_om_classes(filter, 1, &first);
  // With no classes given, the filter ends with the feature type and subtype on and class 40 off.
  if (count > 0 && classes != nullptr)
    SEL_enable_om_classes(filter, count, classes);
}

void SEL_enable_all_features(SEL_filter_s *filter, bool clear_first) {
  if (filter == nullptr)
    return;
  // clear_first starts from an empty type set, which is reported before the features are added.
  if (clear_first) {
    // Cleared as the wires' shortcut clears it when asked.
    SEL_disable_all_types(filter);
    GIT_report_filter(filter);
  }
  enable_one(filter, TYPE_FEATURE);
  int classes[CLASS_FEATURES_COUNT];
  // Classes 40 to 55: the 16 classes starting at CLASS_FEATURES_FIRST.
  for (int i = 0; i < CLASS_FEATURES_COUNT; ++i)
    classes[i] = CLASS_FEATURES_FIRST + i;
  SEL_enable_om_classes(filter, CLASS_FEATURES_COUNT, classes);
  const int feature = SUBTYPE_FEATURE;
  SEL_enable_rm_subtypes(filter, 1, &feature);
  GIT_report_filter(filter);
}

void SEL_enable_sfem_types(SEL_filter_s *filter) {
  if (filter == nullptr)
    return;
  constexpr int TYPES[] = {TYPE_MESH, TYPE_LOAD, TYPE_CONDITION, TYPE_COMPOSITE, TYPE_LINK, 86, 90,
                           97,        99,        88,             98,             145,       150, 176};
  // All fourteen types are enabled in one call.
  SEL_enable_rm_types(filter, static_cast<int>(std::size(TYPES)), TYPES);
}

int sel_ftn_test_selectability_(const tag_t *object, const int *option, int *status) {
  // Each call works on a freshly made context, set up from the defaults, the option, the common
  // filter and the view below.
  KVUI_selection_s *context = sel::new_context_memory();
  int result = 0;
  try {
    // A null option counts as 0.
    SEL_set_defaults(context, 0, option != nullptr ? static_cast<std::uint32_t>(*option) : 0u, nullptr, nullptr,
                     nullptr);
    SEL_load_filter_from_common(&context->filter);
    context->view = dsp599();
    tag_t promoted_to = NULL_TAG;
    bool promoted = false;
    // A null object gives 0 without any test; the promotion results are dropped.
    result = object != nullptr ? SEL__test_candidate(*object, context, 0, &promoted_to, &promoted) : 0;
  } catch (...) {
    sel::free_context(context);
    throw;
  }
  sel::free_context(context);
  // status, when given, repeats the return value.
  if (status != nullptr)
    *status = result;
  return result;
}
