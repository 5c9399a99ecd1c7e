// Type-filter rows: the standard type list, the display-object and
// user-defined-object rows, marking rows from a context's filters, the
// labels of the toolbar's type box, and writing rows back into a filter.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "basesvc/memory/sm.h"
#include "seli/model/sel_earlier_hooks.h"
#include "kvui/base/release.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/entity_types.h"
#include "pickgeom/udo_filters.h"
#include "seli/model/sel_internal.h"
#include "seli/ui/types/types_internal.h"
#include <kvui/sel_dfil.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_ui.h>

namespace {

// Every bit index is range-checked against these sizes before the filter is read or written, so
// out-of-range numbers read as off and are never written.
constexpr int ENTITY_TYPES = 352; // bits of SEL_filter_s::types
constexpr int CLASSES = 128;
constexpr int SUBTYPE_CODES = 160;

// Numbers of the rows that stand for more than one bit.
constexpr int CURVE_GROUP = 3569;
constexpr int FORCE_GROUP = 9999;
constexpr int DATUMS_GROUP = 1967; // the earlier list's datum row
constexpr int DIMENSION_TYPE = 26;
constexpr int UDO_TYPE = 191;
constexpr int DISPLAY_OBJECT_TYPE = 149;
constexpr int BOUNDARY_TYPE = 14;
constexpr int SYMBOL_GROUP = 2500;
constexpr int SHORT_SYMBOL_CODE = 12;
constexpr int NOTE_CODE = 27;
constexpr int NOTE_TYPE = 13;
constexpr int LABEL_CODE = 28;
constexpr int LABEL_ON_PARENT_CODE = 34;
constexpr int SYMBOL_EXTRA_CODE = 10;
constexpr int BODY_CODE = 71;
constexpr int FACE_CODE = 72;
constexpr int EDGE_CODE = 73;
constexpr int SHEET_CLASS = 35; // the body kinds of the body subtype
constexpr int SOLID_CLASS = 36;
constexpr int ANY_FACE_CLASS = 20;
constexpr int ANY_EDGE_CLASS = 1;
constexpr int SEGMENT_CLASS = 91;
constexpr int STOCK_CLASS = 92;
constexpr int SKETCH_TYPE = 134;
constexpr int SKETCH_CLASS = 87;
constexpr int DATUM_PLANE_TYPE = 197;
constexpr int DATUM_AXIS_TYPE = 196;
constexpr int DATUM_CLASS = 88;
constexpr int LAST_SUBTYPE_CODE = 8; // disabled after every application

// Composite entries.
constexpr int SHEET_BODY = 1;
constexpr int SOLID_BODY = 2;
constexpr int ROUTING = 3;
constexpr int MEMBERS = 4;
constexpr int SEGMENT = 5;
constexpr int STOCK = 6;
constexpr int SKETCH = 7;
constexpr int DATUMS = 8;

// Filter kinds.
constexpr int CURVE_TYPES = 0;
constexpr int CURVE_SUBTYPES = 1;
constexpr int DIMENSION_SUBTYPES = 4;
constexpr int SYMBOL_SUBTYPES = 5;
constexpr int SHORT_SYMBOL_SUBTYPES = 6;
constexpr int ROUTING_TYPES = 7;
constexpr int FORCE_TYPES = 11;
constexpr int FORCE_SUBTYPES = 12;

struct standard_row_s {
  int kind;
  int number;
  const char *label;
  bool detailed;
};

[[maybe_unused]] const standard_row_s STANDARD[SEL_STANDARD_TYPE_ROWS] = {
    {0, 63, "Component", false},           {0, CURVE_GROUP, "Curve", true},
    {1, 115, "Curve Feature", false},      {3, SKETCH, "Sketch", false},
    {1, EDGE_CODE, "Edge", true},          {1, FACE_CODE, "Face", true},
    {1, 70, "Feature", false},             {3, SOLID_BODY, "Solid Body", false},
    {3, SHEET_BODY, "Sheet Body", false},  {0, 139, "Faceted Body", true},
    {3, DATUMS, "Datums", true},           {0, 2, "Point", false},
    {0, 34, "Mesh Point", false},          {0, 45, "CSYS", false},
    {0, 248, "Tolerance Feature", false},  {0, 158, "Product Definition", false},
    {0, DIMENSION_TYPE, "Dimension", true}, {0, 148, "Dimension Set", false},
    {1, NOTE_CODE, "Note", false},         {1, 38, "Label", false},
    {1, SYMBOL_GROUP, "Symbol", true},     {0, 177, "Drawing Image", false},
    {0, 202, "Section Line", false},       {0, 200, "Section Segment", false},
    {1, 99, "Label on Parent", false},     {0, 165, "Tabular Note", false},
    {0, BOUNDARY_TYPE, "Boundary", false}, {0, 15, "Group", false},
    {0, 46, "Plane", false},               {1, 87, "Compound Face", false},
    {1, 118, "Mesh", false},               {1, 25, "Pattern", false},
    {1, 26, "Pattern Points", false},      {3, ROUTING, "Routing Objects", true},
    {0, 87, "Link", false},                {0, 86, "Joint", false},
    {0, FORCE_GROUP, "Force Objects", true}, {0, 97, "Marker", false},
    {0, 169, "Analysis", true},            {0, 60, "View", false},
    {0, 30, "Motion Constraint", false},   {1, 105, "Model Feature", false},
    {1, 106, "Instance Array", false},     {1, 107, "Similar Geometry", false},
    {1, 108, "Polygon Body", false},       {1, 109, "Polygon Face", false},
    {1, 110, "Polygon Edge", false},       {1, 111, "Polygon Vertex", false},
    {1, 112, "Load", false},               {1, 113, "Constraint", false},
    {1, 114, "Simulation Object", false},  {0, 164, "Traceline", false},
    {1, 116, "Positioning Constraint", false}, {4, 110, "Element", false},
    {4, 111, "Node", false},               {0, 111, "Machining Feature", false},
};

struct filter_kind_s {
  int count;
  int values[SEL_FILTER_KIND_MAX_VALUES];
};
// Indexed by filter kind; SEL_ask_filter_kind_types copies an entry's first count values. Example:
// kind 0 gives the four values 3, 5, 6 and 9.
const filter_kind_s FILTER_KINDS[] = {
    {4, {3, 5, 6, 9}},
    {3, {1, 3, 2}},
    {8, {2, 3, 4, 5, 6, 7, 8, 9}},
    {11, {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
    {4, {4, 5, 6, 7}},
    {20, {12, 29, 30, 31, 32, 33, 35, 36, 37, 97, 40, 39, 14, 13, 15, 28, 34, 9, 94, 99}},
    {10, {12, 29, 30, 31, 32, 33, 35, 36, 37, 97}},
    {3, {220, 221, 225}},
    {1, {91}},
    {1, {92}},
    {2, {0, 1}},
    {6, {88, 98, 90, 99, 145, 176}},
    {4, {90, 91, 89, 92}},
    {5, {0, 1, 2, 3, 4}},
    {1, {92}},
};

struct state_s {
  // Set by SEL_add_display_object_type. The session registration resets it to empty and no row at
  // each reset.
  std::string display_object_name; // the extra row's label, when set
  bool has_display_object = false;
};
state_s s;
const kvui::session_registration reg{"selection type rows", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// ---- Filter bits --------------------------------------------------------------------

bool type_on(const SEL_filter_s &f, int n) { return n >= 0 && n < ENTITY_TYPES && sel::type_bit(f, n); }
// Each test answers false for a number outside its bit range instead of reading past the filter.
bool class_on(const SEL_filter_s &f, int n) { return n >= 0 && n < CLASSES && sel::class_bit(f, n); }
bool code_on(const SEL_filter_s &f, int n) { return n >= 0 && n < SUBTYPE_CODES && sel::code_bit(f, n); }

// True when any value of the given filter kind passes the test. An unknown kind gives no values,
// so the answer is false.
template <typename Test> bool any_of_kind(int kind, Test test) {
  int values[SEL_FILTER_KIND_MAX_VALUES];
  const int count = SEL_ask_filter_kind_types(values, kind);
  return std::any_of(values, values + count, test);
}

// Composite rows stand for several bits. A body row is on only when the body subtype and its own
// body class are both set. Routing is on when any routing type or the segment class is set.
// Members reads the context's member value, and is off without a context.
bool composite_enabled(const KVUI_selection_s *c, const SEL_filter_s &f, int number) {
  switch (number) {
  case SHEET_BODY:
    return code_on(f, BODY_CODE) && class_on(f, SHEET_CLASS);
  case SOLID_BODY:
    return code_on(f, BODY_CODE) && class_on(f, SOLID_CLASS);
  case ROUTING:
    return any_of_kind(ROUTING_TYPES, [&](int t) { return type_on(f, t); }) || class_on(f, SEGMENT_CLASS);
  case MEMBERS:
    return c != nullptr && SEL_ask_object_member_value(0, c);
  case SEGMENT:
    return class_on(f, SEGMENT_CLASS);
  case STOCK:
    return class_on(f, STOCK_CLASS);
  case SKETCH:
    return type_on(f, SKETCH_TYPE) || class_on(f, SKETCH_CLASS);
  case DATUMS:
    return type_on(f, DATUM_PLANE_TYPE) || type_on(f, DATUM_AXIS_TYPE) || class_on(f, DATUM_CLASS);
  default:
    return false;
  }
}

// ---- Writing into the filter --------------------------------------------------------

// Writes single bits, each only where the maximal filter allows it when the
// context uses one.
struct writer_s {
  // The filter being written is the context's own, so every change takes effect at once.
  KVUI_selection_s *context;
  SEL_filter_s *f;
  // Taken at construction: when set, each bit off in max is skipped, whether turning it on or off.
  bool restricted;
  SEL_filter_s max;

  explicit writer_s(KVUI_selection_s *c)
      : context(c), f(&c->filter), restricted(SEL_is_maxFilter_used(c)), max(sel::types::maximal_filter(c)) {}

  // Each single-bit writer turns one type, subtype code or class on or off through the filter
  // calls. It does nothing for a number out of range or one the maximal filter lacks.
  void type(int n, bool on) {
    if (n < 0 || n >= ENTITY_TYPES || (restricted && !type_on(max, n)))
      return;
    (on ? SEL_enable_rm_types : SEL_disable_rm_types)(f, 1, &n);
  }
  void code(int n, bool on) {
    if (n < 0 || n >= SUBTYPE_CODES || (restricted && !code_on(max, n)))
      return;
    (on ? SEL_enable_rm_subtypes : SEL_disable_rm_subtypes)(f, 1, &n);
  }
  void raw_class(int n, bool on) {
    if (n < 0 || n >= CLASSES || (restricted && !class_on(max, n)))
      return;
    (on ? SEL_enable_om_classes : SEL_disable_om_classes)(f, 1, &n);
  }
  // A face class brings the face subtype with it, an edge class the edge
  // subtype; a segment or stock class its filter triple.
  void a_class(int n, bool on) {
    // These class ranges are wider than the ones family and row_enabled use, so classes up to 39
    // (faces) and 19 (edges) also pull in their subtype.
    const bool face = n >= 21 && n <= 39;
    const bool edge = n >= 2 && n <= 19;
    if (on) {
      // Enabling a class while faces (edges) are off turns on the subtype and clears the
      // any-class, so that only this class is selectable. Example: class 22 with face code 72 off
      // sets code 72, clears class 20 and sets class 22.
      if (face && !code_on(*f, FACE_CODE)) {
        code(FACE_CODE, true);
        raw_class(ANY_FACE_CLASS, false);
      }
      if (edge && !code_on(*f, EDGE_CODE)) {
        code(EDGE_CODE, true);
        raw_class(ANY_EDGE_CLASS, false);
      }
      raw_class(n, true);
      if (n == SEGMENT_CLASS || n == STOCK_CLASS) {
        const SEL_filter_triple_s triple{0, 0, n};
        SEL_enable_filter_triples(f, 1, &triple, false);
      }
      return;
    }
    // Turning a class off also clears the any-class, since leaving it set would still admit every
    // face (edge).
    raw_class(n, false);
    if (face)
      raw_class(ANY_FACE_CLASS, false);
    if (edge)
      raw_class(ANY_EDGE_CLASS, false);
  }
  void kind_types(int kind, bool on) {
    int values[SEL_FILTER_KIND_MAX_VALUES];
    const int count = SEL_ask_filter_kind_types(values, kind);
    for (int i = 0; i < count; ++i)
      type(values[i], on);
  }
  void kind_codes(int kind, bool on) {
    int values[SEL_FILTER_KIND_MAX_VALUES];
    const int count = SEL_ask_filter_kind_types(values, kind);
    for (int i = 0; i < count; ++i)
      code(values[i], on);
  }
  // Face (edge) classes: with a maximal filter that lacks some, each class
  // it allows; otherwise the whole family.
  void family(bool faces, bool on) {
    // Faces use classes 21 to 31, edges 2 to 9. Turning the family off clears it whole.
    const int first = faces ? 21 : 2, last = faces ? 31 : 9;
    if (!on) {
      (faces ? SEL_disable_all_faces : SEL_disable_all_edges)(f);
      return;
    }
    bool lacks = false;
    for (int c = first; c <= last; ++c)
      lacks = lacks || !class_on(max, c);
    // The lacks test reads max even when unrestricted, but it matters only with a maximal filter
    // in use. Then each allowed class is enabled one by one; otherwise all are enabled together
    // with the any-class.
    if (restricted && lacks) {
      for (int c = first; c <= last; ++c)
        if (class_on(max, c))
          a_class(c, true);
      return;
    }
    (faces ? SEL_enable_all_faces : SEL_enable_all_edges)(f, false);
    const int any = faces ? ANY_FACE_CLASS : ANY_EDGE_CLASS;
    SEL_enable_om_classes(f, 1, &any);
  }
};

void apply_composite(writer_s &w, SEL_type_row_s *row, const SEL_filter_s &reference) {
  KVUI_selection_s *c = w.context;
  const bool on = row->chosen != 0;
  // Composite rows are applied on every pass, not only when chosen differs from applied, because
  // their bits overlap with other rows.
  row->applied = row->chosen;
  switch (row->number) {
  case SOLID_BODY: {
    // Solid and sheet go together: the sheet row follows the solid one.
    SEL_type_row_s *sheet = row[1].kind == SEL_ROW_COMPOSITE && row[1].number == SHEET_BODY ? &row[1] : nullptr;
    const bool sheet_on = sheet != nullptr && sheet->chosen != 0;
    if (sheet != nullptr)
      sheet->applied = sheet->chosen;
    // If either body kind is chosen, the body subtype goes on and each body class follows its row.
    // Example: solid off and sheet on gives class 36 off and class 35 on.
    if (on || sheet_on) {
      w.code(BODY_CODE, true);
      w.raw_class(SOLID_CLASS, on);
      w.raw_class(SHEET_CLASS, sheet_on);
    } else {
      w.code(BODY_CODE, false);
      // The solid type is also disabled when the body subtype goes off, but only if neither faces
      // nor edges still need it.
      if (!code_on(*w.f, FACE_CODE) && !code_on(*w.f, EDGE_CODE))
        SEL_disable_rm_types(w.f, 1, &RM_SOLID_TYPE);
    }
    return;
  }
  case SHEET_BODY: // handled with its solid row
    return;
  case ROUTING:
    w.kind_types(ROUTING_TYPES, on);
    w.a_class(SEGMENT_CLASS, on);
    w.a_class(STOCK_CLASS, on);
    return;
  case SEGMENT:
    w.a_class(SEGMENT_CLASS, on);
    return;
  case STOCK:
    w.a_class(STOCK_CLASS, on);
    return;
  case MEMBERS:
    SEL_set_object_member_value(0, on, c);
    return;
  case SKETCH:
    if (!on) {
      w.type(SKETCH_TYPE, false);
      w.raw_class(SKETCH_CLASS, false);
      return;
    }
    // Turning Sketch on restores only the bits the reference filter has, so it cannot add a sketch
    // type or class that the reference lacks.
    if (type_on(reference, SKETCH_TYPE))
      w.type(SKETCH_TYPE, true);
    if (class_on(reference, SKETCH_CLASS))
      w.raw_class(SKETCH_CLASS, true);
    return;
  case DATUMS: {
    if (!on) {
      w.type(DATUM_PLANE_TYPE, false);
      w.type(DATUM_AXIS_TYPE, false);
      w.raw_class(DATUM_CLASS, false);
      return;
    }
    const bool plane = type_on(reference, DATUM_PLANE_TYPE), axis = type_on(reference, DATUM_AXIS_TYPE);
    if (plane)
      w.type(DATUM_PLANE_TYPE, true);
    if (axis)
      w.type(DATUM_AXIS_TYPE, true);
    // The datum class is used only when the reference has neither datum type.
    if (!plane && !axis && class_on(reference, DATUM_CLASS))
      w.raw_class(DATUM_CLASS, true);
    return;
  }
  default:
    return;
  }
}

void apply_entity_type(writer_s &w, const SEL_type_row_s &row) {
  const bool on = row.chosen != 0;
  switch (row.number) {
  case DIMENSION_TYPE:
    w.kind_codes(DIMENSION_SUBTYPES, on);
    return;
  case CURVE_GROUP:
    // Unrestricted, choosing Curve enables every wire type at once. With a maximal filter, or when
    // turning it off, the curve types and subtypes are written one by one, so each is checked
    // against the maximal filter.
    if (w.restricted || !on) {
      w.kind_types(CURVE_TYPES, on);
      w.kind_codes(CURVE_SUBTYPES, on);
    } else {
      SEL_enable_all_wires(w.f, false);
    }
    return;
  case FORCE_GROUP:
    w.kind_types(FORCE_TYPES, on);
    w.kind_codes(FORCE_SUBTYPES, on);
    return;
  case DATUMS_GROUP:
    w.type(DATUM_PLANE_TYPE, on);
    w.type(DATUM_AXIS_TYPE, on);
    return;
  default:
    w.type(row.number, on);
    return;
  }
}

void apply_subtype(writer_s &w, const SEL_type_row_s &row) {
  const bool on = row.chosen != 0;
  switch (row.number) {
  case SHORT_SYMBOL_CODE:
    // Rows that stand for several bits write them all. Note also writes the note type, Label also
    // writes the label-on-parent code, and Symbol writes its subtype kind plus one extra code.
    w.kind_codes(SHORT_SYMBOL_SUBTYPES, on);
    return;
  case NOTE_CODE:
    w.code(NOTE_CODE, on);
    w.type(NOTE_TYPE, on);
    return;
  case LABEL_CODE:
    w.code(LABEL_CODE, on);
    w.code(LABEL_ON_PARENT_CODE, on);
    return;
  case FACE_CODE:
    w.family(true, on);
    return;
  case EDGE_CODE:
    w.family(false, on);
    return;
  case SYMBOL_GROUP:
    w.kind_codes(SYMBOL_SUBTYPES, on);
    w.code(SYMBOL_EXTRA_CODE, on);
    return;
  default:
    w.code(row.number, on);
    return;
  }
}

// Labels are copied into memory the row list owns; a null label becomes an empty string, so later
// frees and displays never meet a null.
char *copy_label(const char *label) { return SM_string_copy(label != nullptr ? label : ""); }

SEL_type_row_s row_of(int kind, int number, const char *label, bool detailed) {
  // New rows start offered, unchosen and unapplied; mark_rows sets the real state afterwards.
  return SEL_type_row_s{kind, number, copy_label(label), 1, 0, 0, detailed ? 1 : 0};
}

void free_labels_contents(SEL_type_filter_labels_s *labels) {
  if (labels == nullptr)
    return;
  // Frees the label strings and both arrays, then resets the record to empty, so a second call
  // frees nothing twice.
  for (int i = 0; labels->labels != nullptr && i < labels->count; ++i)
    SM_free(labels->labels[i]);
  SM_free(labels->labels);
  SM_free(labels->row_of);
  *labels = SEL_type_filter_labels_s{0, nullptr, nullptr, false};
}

} // namespace

// ---- Shared with the select-by dialogs and the toolbar -------------------------------

void sel::types::copy_bits_out(const SEL_filter_s &f, std::uint32_t bits[SEL_FILTER_BIT_WORDS]) {
  // The flat bit layout is types, then classes, then subtypes, end to end. copy_bits_in reads the
  // same order back.
  std::copy(std::begin(f.types), std::end(f.types), bits);
  std::copy(std::begin(f.classes), std::end(f.classes), bits + std::size(f.types));
  std::copy(std::begin(f.subtypes), std::end(f.subtypes), bits + std::size(f.types) + std::size(f.classes));
}

void sel::types::copy_bits_in(SEL_filter_s *f, const std::uint32_t bits[SEL_FILTER_BIT_WORDS]) {
  std::copy(bits, bits + std::size(f->types), f->types);
  std::copy(bits + std::size(f->types), bits + std::size(f->types) + std::size(f->classes), f->classes);
  std::copy(bits + std::size(f->types) + std::size(f->classes), bits + SEL_FILTER_BIT_WORDS, f->subtypes);
}

SEL_filter_s sel::types::maximal_filter(const KVUI_selection_s *context) {
  SEL_filter_s f{};
  // Without a context the maximal filter is all zero.
  if (context != nullptr)
    copy_bits_in(&f, context->full_filter.bits);
  return f;
}

SEL_filter_s sel::types::reference_filter(const KVUI_selection_s *context) {
  // The context must not be null. When bits 24 and 25 of options_mask hold 1, as in 0x01000000,
  // the maximal filter is the reference. Otherwise the toolbar's backup is used once it has been
  // taken, and the current filter is used before then.
  constexpr unsigned CLASS_KIND_SHIFT = 24;
  constexpr std::uint32_t CLASS_KIND_MASK = 3;
  if (((context->options_mask >> CLASS_KIND_SHIFT) & CLASS_KIND_MASK) == 1)
    return maximal_filter(context);
  if (SEL_ask_toolbar_filter_state(context)->backup_taken) {
    SEL_filter_s f{};
    copy_bits_in(&f, SEL_ask_toolbar_filter_state(context)->backup);
    return f;
  }
  return context->filter;
}

bool sel::types::row_enabled(const KVUI_selection_s *c, const SEL_filter_s &f, const SEL_type_row_s &row) {
  switch (row.kind) {
  case SEL_ROW_ENTITY_TYPE:
    switch (row.number) {
    case CURVE_GROUP:
      // Group rows count as enabled when any member bit is set. Dimension also counts its type bit
      // on its own.
      return any_of_kind(CURVE_TYPES, [&](int t) { return type_on(f, t); });
    case DIMENSION_TYPE:
      return type_on(f, DIMENSION_TYPE) || any_of_kind(DIMENSION_SUBTYPES, [&](int t) { return code_on(f, t); });
    case FORCE_GROUP:
      return any_of_kind(FORCE_TYPES, [&](int t) { return type_on(f, t); });
    default:
      return type_on(f, row.number);
    }
  case SEL_ROW_SUBTYPE:
    if (row.number == SYMBOL_GROUP)
      return any_of_kind(SYMBOL_SUBTYPES, [&](int t) { return code_on(f, t); });
    return code_on(f, row.number);
  case SEL_ROW_CLASS:
    // Face and edge classes count only while faces (edges) are selectable.
    if (row.number >= 21 && row.number <= 31 && !code_on(f, FACE_CODE))
      return false;
    if (row.number >= 2 && row.number <= 9 && !code_on(f, EDGE_CODE))
      return false;
    return class_on(f, row.number);
  case SEL_ROW_COMPOSITE:
    return composite_enabled(c, f, row.number);
  case SEL_ROW_NONRM:
    return SEL_test_nonrm_type(&f, row.number);
  default:
    return false;
  }
}

void sel::types::mark_rows(KVUI_selection_s *context, SEL_type_row_s *rows) {
  // The earlier release marks rows through its hooks. Otherwise offered follows the reference
  // filter, while chosen and applied follow the current filter.
  if constexpr (kvui::earlier_release) {
    kvui::earlier_selection::hooks.mark_type_rows(context, rows);
  } else {
    SEL_mark_enabled_type_rows(context, rows);
    SEL_mark_enabled_type_items(context, rows);
  }
}

bool sel::types::some_chosen_detailed(const SEL_type_row_s *rows) {
  if constexpr (kvui::earlier_release)
    return kvui::earlier_selection::hooks.any_type_toggle_set(rows);
  // Scans up to the end row. A null list answers false.
  for (const SEL_type_row_s *row = rows; row != nullptr && row->kind != SEL_ROW_END; ++row)
    if (row->chosen != 0 && row->detailed != 0)
      return true;
  return false;
}

SEL_type_row_s *sel::types::make_rows(const row_spec_s *specs, int count) {
  // One extra zeroed row holds the end marker that every row loop stops at. The select-by rows
  // start not detailed.
  auto *rows = static_cast<SEL_type_row_s *>(SM_calloc_persistent(static_cast<std::size_t>(count) + 1,
                                                                  sizeof(SEL_type_row_s)));
  for (int i = 0; i < count; ++i)
    rows[i] = row_of(specs[i].kind, specs[i].number, specs[i].label, false);
  rows[count] = SEL_type_row_s{SEL_ROW_END, 0, nullptr, 0, 0, 0, 0};
  return rows;
}

// ---- The operations ---------------------------------------------------------------------

int SEL_ask_filter_kind_types(int *values, int kind) {
  // An unknown kind answers 0 and copies nothing. With null values only the count is returned. The
  // caller's buffer must hold the kind's count, at most SEL_FILTER_KIND_MAX_VALUES.
  if (kind < 0 || kind >= static_cast<int>(std::size(FILTER_KINDS)))
    return 0;
  const filter_kind_s &k = FILTER_KINDS[kind];
  if (values != nullptr)
    std::copy(k.values, k.values + k.count, values);
  return k.count;
}

void SEL_add_display_object_type(const char *name) {
  // The caller's text may not outlive the call: the row keeps a copy.
  s.has_display_object = name != nullptr;
  // A null name removes the extra row. The next SEL_build_type_filter_list adds or leaves it out
  // accordingly.
  s.display_object_name = name != nullptr ? name : "";
}

void SEL_mark_enabled_type_rows(KVUI_selection_s *context, SEL_type_row_s *rows) {
  if (context == nullptr || rows == nullptr)
    return;
  const SEL_filter_s reference = sel::types::reference_filter(context);
  // Each row's offered mark follows the reference filter, so the list shows only what the context
  // or the toolbar's backup allows.
  for (SEL_type_row_s *row = rows; row->kind != SEL_ROW_END; ++row)
    row->offered = sel::types::row_enabled(context, reference, *row) ? 1 : 0;
}

void SEL_mark_enabled_type_items(KVUI_selection_s *context, SEL_type_row_s *rows) {
  if (context == nullptr || rows == nullptr)
    return;
  for (SEL_type_row_s *row = rows; row->kind != SEL_ROW_END; ++row)
    row->chosen = row->applied = sel::types::row_enabled(context, context->filter, *row) ? 1 : 0;
}

bool SEL_ask_type_list_enabled(KVUI_selection_s *context, int count, bool enabled[],
                               const SEL_type_row_s *rows) {
  if (context == nullptr || count <= 0 || enabled == nullptr || rows == nullptr)
    return false;
  // Reads exactly count rows, without looking for the end row; the caller must pass no more than
  // the list holds.
  for (int i = 0; i < count; ++i)
    enabled[i] = sel::types::row_enabled(context, context->filter, rows[i]);
  return true;
}

namespace {

// This release's standard rows, each with its label copied; the Boundary
// row has a select-by dialog while the context offers members.
int copy_standard_rows(const KVUI_selection_s *context, SEL_type_row_s *rows) {
  // A Boundary entity row gets a select-by dialog while the context offers object members,
  // whatever the table says.
  const bool boundary_detailed = SEL_ask_object_member_option(0, context);
  const auto detailed = [&](int kind, int number, bool d) {
    return d || (kind == SEL_ROW_ENTITY_TYPE && number == BOUNDARY_TYPE && boundary_detailed);
  };
  int n = 0;
  if constexpr (kvui::earlier_release) {
    int count = 0;
    const kvui::earlier_selection::standard_type_row_s *table = kvui::earlier_selection::hooks.standard_type_rows(&count);
    for (int i = 0; i < count; ++i)
      rows[n++] = row_of(table[i].kind, table[i].number, table[i].label,
                         detailed(table[i].kind, table[i].number, table[i].detailed));
  } else {
    for (const standard_row_s &r : STANDARD)
      rows[n++] = row_of(r.kind, r.number, r.label, detailed(r.kind, r.number, r.detailed));
  }
  return n;
}

int standard_row_count() {
  if constexpr (kvui::earlier_release) {
    int count = 0;
    kvui::earlier_selection::hooks.standard_type_rows(&count);
    return count;
  } else {
    return SEL_STANDARD_TYPE_ROWS;
  }
}

} // namespace

void SEL_build_type_filter_list(KVUI_selection_s *context, SEL_type_filter_labels_s *labels,
                                SEL_type_row_s **rows_out, int *row_count) {
  if (context == nullptr || rows_out == nullptr)
    return;
  // The previous detail type table is freed before the rows are rebuilt.
  SEL_DFIL_free_detail_type_table();
  // A negative user-defined count is treated as none.
  const int udo_count = std::max(0, SEL_ask_udo_filter_list_len());
  const int extra = s.has_display_object ? 1 : 0;
  // Example: 58 standard rows, the display-object row and 3 user-defined objects make 62 rows,
  // plus the end row allocated after them.
  const int count = standard_row_count() + extra + udo_count;
  auto *rows = static_cast<SEL_type_row_s *>(SM_calloc_persistent(static_cast<std::size_t>(count) + 1,
                                                                  sizeof(SEL_type_row_s)));
  int n = copy_standard_rows(context, rows);
  if (extra != 0)
    rows[n++] = row_of(SEL_ROW_ENTITY_TYPE, DISPLAY_OBJECT_TYPE, s.display_object_name.c_str(), false);
  const int first_udo = n;
  for (int i = 0; i < udo_count; ++i)
    rows[n++] = row_of(SEL_ROW_ENTITY_TYPE, UDO_TYPE, SEL_ask_udo_friendly_name(i), false);
  rows[n] = SEL_type_row_s{SEL_ROW_END, 0, nullptr, 0, 0, 0, 0};

  sel::types::mark_rows(context, rows);
  // Reconciles the user-defined objects with the filter. An unchosen row makes its object
  // inactive. A chosen row whose object has status 1 follows that object's active flag. Any other
  // status makes the object active.
  for (int i = 0; i < udo_count; ++i) {
    SEL_type_row_s &row = rows[first_udo + i];
    if (row.chosen == 0)
      SEL_set_udo_active(i, false);
    else if (SEL_ask_udo_status(i) == 1)
      row.chosen = SEL_ask_udo_active(i) ? 1 : 0;
    else
      SEL_set_udo_active(i, true);
  }
  if (row_count != nullptr)
    *row_count = count;
  if (labels != nullptr)
    sel_populate_tbr_info(count, labels, rows);
  // The list in *rows_out is freed before being replaced, so it must be null or a list from this
  // function.
  SEL_free_type_filter_list(nullptr, *rows_out);
  *rows_out = rows;
}

void sel_populate_tbr_info(int row_count, SEL_type_filter_labels_s *labels, const SEL_type_row_s *rows) {
  if (labels == nullptr)
    return;
  free_labels_contents(labels);
  if (rows == nullptr)
    return;
  int offered = 0;
  for (int i = 0; i < row_count && rows[i].kind != SEL_ROW_END; ++i)
    offered += rows[i].offered != 0 ? 1 : 0;
  // An any-label leads the box only when two or more rows are offered; it maps to row index 0.
  // Example: three offered rows give four labels.
  labels->has_any = offered >= 2;
  const int count = offered + (labels->has_any ? 1 : 0);
  // Both arrays get one extra zeroed slot past count.
  labels->labels = static_cast<char **>(SM_calloc_persistent(static_cast<std::size_t>(count) + 1, sizeof(char *)));
  labels->row_of =
      static_cast<std::int32_t *>(SM_calloc_persistent(static_cast<std::size_t>(count) + 1, sizeof(std::int32_t)));
  int n = 0;
  if (labels->has_any) {
    labels->labels[n] = copy_label(SEL_TYPE_ANY_LABEL);
    labels->row_of[n++] = 0;
  }
  for (int i = 0; i < row_count && rows[i].kind != SEL_ROW_END; ++i)
    if (rows[i].offered != 0) {
      labels->labels[n] = copy_label(rows[i].label);
      labels->row_of[n++] = i;
    }
  labels->count = n;
}

void SEL_apply_type_list_to_filter(KVUI_selection_s *context, SEL_type_row_s *rows) {
  if (context == nullptr || rows == nullptr)
    return;
  writer_s w(context);
  // The reference decides which bits Sketch and Datums may restore. It is the maximal filter when
  // one is in use, the toolbar-aware reference once the toolbar took its backup, and otherwise the
  // current filter.
  const SEL_filter_s reference =
      w.restricted ? w.max : SEL_ask_toolbar_filter_state(context)->backup_taken ? sel::types::reference_filter(context) : context->filter;
  int udo = 0;
  bool any_udo_chosen = false, has_udo = false;
  for (SEL_type_row_s *row = rows; row->kind != SEL_ROW_END; ++row) {
    // User-defined rows are numbered by their order in the list, which matches the order
    // SEL_build_type_filter_list added them in. Each sets its object's active flag and status 1.
    if (row->kind == SEL_ROW_ENTITY_TYPE && row->number == UDO_TYPE) {
      row->applied = row->chosen;
      SEL_set_udo_active(udo, row->chosen != 0);
      SEL_set_udo_status(udo, 1);
      ++udo;
      has_udo = true;
      any_udo_chosen = any_udo_chosen || row->chosen != 0;
      continue;
    }
    if (row->kind == SEL_ROW_COMPOSITE) {
      apply_composite(w, row, reference);
      continue;
    }
    // Other rows write the filter only when their choice changed since it was last applied.
    if (row->chosen == row->applied)
      continue;
    row->applied = row->chosen;
    switch (row->kind) {
    case SEL_ROW_ENTITY_TYPE:
      apply_entity_type(w, *row);
      break;
    case SEL_ROW_SUBTYPE:
      apply_subtype(w, *row);
      break;
    case SEL_ROW_CLASS:
      w.a_class(row->number, row->chosen != 0);
      break;
    case SEL_ROW_NONRM:
      if (row->chosen != 0)
        SEL_enable_nonrm_types(w.f, 1, &row->number, false);
      else
        SEL_disable_nonrm_types(w.f, 1, &row->number);
      break;
    default:
      break;
    }
  }
  // The single user-defined type bit is on while any user-defined row is chosen.
  if (has_udo)
    (any_udo_chosen ? SEL_enable_rm_types : SEL_disable_rm_types)(w.f, 1, &UDO_TYPE);
  // Whatever the rows said, the toolbar never widens the filter beyond what
  // it was when the toolbar took it over.
  if (SEL_ask_toolbar_filter_state(context)->backup_taken) {
    std::uint32_t bits[SEL_FILTER_BIT_WORDS], limit[SEL_FILTER_BIT_WORDS];
    sel::types::copy_bits_out(context->filter, bits);
    // With a maximal filter in use, the limit is the full filter; otherwise it is the toolbar's
    // backup. Bits outside the limit are cleared word by word.
    if (w.restricted)
      std::copy(std::begin(context->full_filter.bits), std::end(context->full_filter.bits), limit);
    else
      std::copy(std::begin(SEL_ask_toolbar_filter_state(context)->backup), std::end(SEL_ask_toolbar_filter_state(context)->backup), limit);
    for (int i = 0; i < SEL_FILTER_BIT_WORDS; ++i)
      bits[i] &= limit[i];
    sel::types::copy_bits_in(&context->filter, bits);
  }
  // This runs last, after the clamp, so code 8 is off after every application whatever the rows
  // said.
  SEL_disable_rm_subtypes(w.f, 1, &LAST_SUBTYPE_CODE);
}

void SEL_free_type_filter_list(SEL_type_filter_labels_s *labels, SEL_type_row_s *rows) {
  free_labels_contents(labels);
  if (rows == nullptr)
    return;
  // Frees each row's label up to the end row, then the array; the labels are freed first, and a
  // null rows pointer frees only the labels.
  for (SEL_type_row_s *row = rows; row->kind != SEL_ROW_END; ++row)
    SM_free(row->label);
  SM_free(rows);
}

int SEL_extract_objects(SEL_list_s *list, int count, const int *types, const int *subtypes, tag_t **tags) {
  if (tags == nullptr)
    return 0;
  *tags = nullptr;
  // With no list or no objects, the answer is 0 and *tags stays null. Otherwise *tags holds an
  // array sized for every object in the list.
  const int objects = list != nullptr ? SEL_ask_num_objects_in_list(list) : 0;
  if (objects <= 0)
    return 0;
  *tags = static_cast<tag_t *>(SM_calloc_persistent(static_cast<std::size_t>(objects), sizeof(tag_t)));
  const auto curve_type = [](int t) { return t == 3 || t == 5 || t == 6 || t == 9; };
  const auto wanted = [&](const SEL_selected_object_s &o) {
    // With no type pairs given, every object is kept. Otherwise an object must match a type and
    // subtype pair exactly. For curve types 3, 5, 6 and 9, a pair with subtype 0 matches any
    // subtype.
    if (count <= 0 || types == nullptr || subtypes == nullptr)
      return true;
    for (int j = 0; j < count; ++j) {
      if (o.type == types[j] && o.subtype == subtypes[j])
        return true;
      if (o.type == types[j] && subtypes[j] == 0 && curve_type(types[j]))
        return true;
    }
    return false;
  };
  int stored = 0;
  // Slots up to next_slot are scanned, and empty slots holding NULL_TAG are skipped. Kept objects
  // are packed from the start, and their number is returned.
  for (int i = 0; i < list->next_slot && stored < objects; ++i) {
    const SEL_selected_object_s &o = list->objs[i];
    if (o.eid != NULL_TAG && wanted(o))
      (*tags)[stored++] = o.eid;
  }
  return stored;
}

SEL_type_row_s *SEL_ask_context_type_rows(const KVUI_selection_s *context, int *row_count) {
  // The rows are in dfil table 1 and their count in word_before_count; the labels are in table 0.
  // A null context answers null and a count of 0.
  if (row_count != nullptr)
    *row_count = context != nullptr ? context->dfil.word_before_count : 0;
  return context != nullptr ? static_cast<SEL_type_row_s *>(context->dfil.tables[1]) : nullptr;
}

SEL_type_filter_labels_s *SEL_ask_context_type_labels(const KVUI_selection_s *context) {
  return context != nullptr ? static_cast<SEL_type_filter_labels_s *>(context->dfil.tables[0]) : nullptr;
}
