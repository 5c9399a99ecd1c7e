// Preset filters, filter triples, the maximal and exclusion filters, the
// type tests and the detailed filter's attributes.
#include <algorithm>
#include <cstring>

#include "basesvc/errors/error.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "modeltools/color.h"
#include "seli/model/sel_internal.h"

using namespace sel;

namespace {

// These wrappers forward literal lists to the public calls, so each call also reports the filter.
void types(SEL_filter_s *f, std::initializer_list<int> list) {
  SEL_enable_rm_types(f, static_cast<int>(list.size()), list.begin());
}
void codes(SEL_filter_s *f, std::initializer_list<int> list) {
  SEL_enable_rm_subtypes(f, static_cast<int>(list.size()), list.begin());
}
void no_codes(SEL_filter_s *f, std::initializer_list<int> list) {
  SEL_disable_rm_subtypes(f, static_cast<int>(list.size()), list.begin());
}
void classes(SEL_filter_s *f, std::initializer_list<int> list) {
  SEL_enable_om_classes(f, static_cast<int>(list.size()), list.begin());
}
void no_classes(SEL_filter_s *f, std::initializer_list<int> list) {
  SEL_disable_om_classes(f, static_cast<int>(list.size()), list.begin());
}
// Clears the type bit only, without expanding into codes.
void no_type_bit(SEL_filter_s *f, int type) { SEL_disable_rm_types(f, 1, &type); }
// Lets the preset enables below optionally start from an empty filter.
void clear_first(SEL_filter_s *f, bool clear) {
  if (clear)
    SEL_disable_all_types(f);
}
// The presets branch on whether the work part is a FEM part.
bool fem() { return PART_is_fem_part(PART_ask_work_part()); }

// Sets or clears a bit without the side effects of the enabling tables.
void raw_class(SEL_filter_s *f, int bit, bool on) {
  // 128 is CLASS_BITS; out-of-range bits are ignored.
  if (bit < 0 || bit >= 128)
    return;
  if (on)
    f->classes[bit / 32] |= 1u << (bit % 32);
  else
    f->classes[bit / 32] &= ~(1u << (bit % 32));
}
void raw_code(SEL_filter_s *f, int bit, bool on) {
  // 160 is CODE_BITS.
  if (bit < 0 || bit >= 160)
    return;
  if (on)
    f->subtypes[bit / 32] |= 1u << (bit % 32);
  else
    f->subtypes[bit / 32] &= ~(1u << (bit % 32));
}
void raw_type(SEL_filter_s *f, int bit, bool on) {
  // 352 is TYPE_BITS.
  if (bit < 0 || bit >= 352)
    return;
  if (on)
    f->types[bit / 32] |= 1u << (bit % 32);
  else
    f->types[bit / 32] &= ~(1u << (bit % 32));
}

} // namespace

void SEL_enable_all_wires(SEL_filter_s *f, bool clear) {
  clear_first(f, clear);
  // Type 6 expands into codes 1–3.
  types(f, {3, 5, 6, 9});
}
void SEL_disable_all_wires(SEL_filter_s *f) {
  const int list[] = {3, 5, 6, 9};
  // Disables the types together with their expanded codes.
  SEL__disable_rm_types_subtypes(f, 4, list);
}
void SEL_enable_all_faces(SEL_filter_s *f, bool clear) {
  clear_first(f, clear);
  // In FEM parts, faces are code 109, which sets type 31.
  if (fem()) {
    codes(f, {109});
    return;
  }
  // Code 72 sets class 20, which is removed again; the single forms 21–31 are then set one per
  // call.
  codes(f, {72});
  no_classes(f, {20});
  for (int c = 21; c <= 31; ++c)
    classes(f, {c});
}
void SEL_disable_all_faces(SEL_filter_s *f) {
  no_codes(f, {72, 109});
  // The body type stays while body (71) or edge (73) codes remain.
  if (!code_bit(*f, 71) && !code_bit(*f, 73))
    no_type_bit(f, RM_SOLID_TYPE);
  for (int c = 20; c <= 31; ++c)
    no_classes(f, {c});
}
void SEL_enable_all_edges(SEL_filter_s *f, bool clear) {
  clear_first(f, clear);
  // In FEM parts, edges are code 110.
  if (fem()) {
    codes(f, {110});
    return;
  }
  // Same pattern as faces, with code 73, all-forms class 1 and forms 2–9.
  codes(f, {73});
  no_classes(f, {1});
  for (int c = 2; c <= 9; ++c)
    classes(f, {c});
}
void SEL_disable_all_edges(SEL_filter_s *f) {
  no_codes(f, {73, 110});
  // The body type stays while body or face codes remain.
  if (!code_bit(*f, 71) && !code_bit(*f, 72))
    no_type_bit(f, RM_SOLID_TYPE);
  for (int c = 1; c <= 9; ++c)
    no_classes(f, {c});
}
// Only the wires call may clear the filter first.
void SEL_enable_all_wires_and_edges(SEL_filter_s *f, bool clear) {
  SEL_enable_all_wires(f, clear);
  SEL_enable_all_edges(f, false);
}
void SEL_enable_all_bodies(SEL_filter_s *f, bool clear) {
  // In FEM parts the triple maps through SEL__subtype_code(12, 31) to code 108. Otherwise it takes
  // the solid branch with feature 36: code 71 and class 36.
  const SEL_filter_triple_s triple = fem() ? SEL_filter_triple_s{31, 12, 0} : SEL_filter_triple_s{RM_SOLID_TYPE, 0, 36};
  SEL_enable_filter_triples(f, 1, &triple, clear);
}
void SEL_enable_all_dual_types(SEL_filter_s *f) { types(f, {134, 197, 196}); }
void SEL_enable_all_dual_features(SEL_filter_s *f) { classes(f, {87, 88}); }
// Raw writes set type 205 and code 70 and drop class 89 without bookkeeping. The class call then
// reports.
void SEL_enable_solid_features(SEL_filter_s *f, int n, const int *list) {
  raw_type(f, 205, true);
  raw_code(f, 70, true);
  raw_class(f, 89, false);
  SEL_enable_om_classes(f, n, list);
}
void SEL_enable_all_solid_features(SEL_filter_s *f, bool clear) {
  clear_first(f, clear);
  raw_type(f, 205, true);
  raw_code(f, 70, true);
  // Each class call clears class 89, so 89 is set only after the loop; setting it first would be
  // undone.
  for (int c = 41; c <= 73; ++c)
    classes(f, {c});
  classes(f, {89});
}
void SEL_enable_all_curve_features(SEL_filter_s *f, bool clear) {
  clear_first(f, clear);
  // Code 115 also sets type 205 and class 90.
  codes(f, {115});
}
void SEL_enable_all_solid_curve_features(SEL_filter_s *f, bool clear) {
  SEL_enable_all_solid_features(f, clear);
  codes(f, {115});
}
void SEL_enable_all_std_types(SEL_filter_s *f) {
  // Also clears procs and toolkit masks, not just bits.
  SEL_clear_filter(f);
  const SEL_filter_triple_s triples[] = {{0, 0, 91}, {0, 0, 92}};
  // Triples with type and subtype 0 set raw classes 91 and 92.
  SEL_enable_filter_triples(f, 2, triples, false);
  types(f, {2, 3, 5, 6, 9, 10, 13, 15, 25, 26, 165, 29, 45, 46, 63, 196, 197, 139, 60, 40, 220,
            221, 222, 225, 224, 169, 164, 160});
  codes(f, {71});
}
void SEL_enable_info_types(SEL_filter_s *f) {
  SEL_enable_all_std_types(f);
  types(f, {14, 198, 201, 199, 191, 248, 158, 134, 202, 200, 148, 177, 111});
  SEL_enable_all_faces(f, false);
  codes(f, {87});
  SEL_enable_all_edges(f, false);
  types(f, {232, 32, 34});
  codes(f, {118});
}
void SEL_enable_motion_types(SEL_filter_s *f) {
  // Types 145 and 176 expand into codes 89–92.
  types(f, {87, 86, 90, 97, 99, 88, 98, 145, 150, 176, 30});
}
void SEL_enable_cae_types(SEL_filter_s *f) {
  // Type 232 has no expansion, so code 118 is enabled separately.
  types(f, {232, 32, 34});
  codes(f, {118});
}

// ---- Triples ----

namespace {

// The body rule of code 71 without reporting twice.
void enable_triple(SEL_filter_s *f, const SEL_filter_triple_s &t) {
  const int feature = t.feature_type;
  // With type and subtype both 0, only features 91–93 act; other features are ignored.
  if (t.type == 0 && t.subtype == 0) {
    if (feature >= 91 && feature <= 93)
      raw_class(f, feature, true);
    return;
  }
  if (t.type == RM_SOLID_TYPE) {
    raw_type(f, RM_SOLID_TYPE, true);
    switch (feature) {
    case 0: codes(f, {71}); return;
    case 1: SEL_enable_all_edges(f, false); return;
    case 10: SEL_enable_all_wires_and_edges(f, false); return;
    case 19:
    case 20: SEL_enable_all_faces(f, false); return;
    // Raw writes avoid code 71's rule in set_code_bits, which could also set the other body class.
    case 35: raw_code(f, 71, true); raw_class(f, 35, true); return;
    case 36: raw_code(f, 71, true); raw_class(f, 36, true); return;
    default: break;
    }
    // Features that fail the check or are negative add nothing further, though the body type bit
    // is already set.
    if (!ERROR_check(feature > SEL_NOT_A_FEATURE, "triples[j].feature_type > SEL_NOT_A_FEATURE") ||
        feature < 0)
      return;
    // Cases 0, 1, 10, 19 and 20 are handled above. Below 40, feature 25 gives code 72 and class
    // 25, and feature 5 gives 73 and class 5; classes 1 and 20 are untouched.
    if (feature < 40) {
      raw_code(f, feature > 10 ? 72 : 73, true);
      raw_class(f, feature, true);
    } else if (feature == 89) {
      codes(f, {70});
    } else if (feature == 40) {
      codes(f, {70, 115, 119});
    } else if (feature >= 41 && feature <= 73) {
      raw_type(f, 205, true);
      raw_code(f, 70, true);
      raw_class(f, feature, true);
      raw_class(f, 89, false);
    }
    return;
  }
  // Features 32–34 map to codes 86–88.
  if (t.type == 146 && feature >= 32 && feature <= 34) {
    codes(f, {86 + feature - 32});
    return;
  }
  // Type 205 is chosen by subtype: 115, 70 or 119, then by feature.
  if (t.type == 205) {
    if (t.subtype == 115) {
      codes(f, {115});
    } else if (t.subtype == 70) {
      if (feature == 0)
        codes(f, {70});
      else
        SEL_enable_solid_features(f, 1, &feature);
    } else if (t.subtype == 119) {
      if (feature == 0)
        SEL_enable_all_dual_features(f);
      else
        classes(f, {feature});
    } else if (feature == 0) {
      types(f, {205});
    } else {
      raw_type(f, 205, true);
      raw_class(f, feature, true);
    }
    return;
  }
  // Any other triple uses its code; when none maps, the type is enabled with its expansion.
  const int code = SEL__subtype_code(t.subtype, t.type);
  if (code > 0)
    codes(f, {code});
  else if (t.type > 0)
    types(f, {t.type});
}

void disable_type_with_expansion(SEL_filter_s *f, int type) {
  // Type 0 or negative is skipped.
  if (type > 0)
    SEL__disable_rm_types_subtypes(f, 1, &type);
}

// Whether any class in [from, to] other than except is set.
bool any_class(const SEL_filter_s *f, int from, int to, int except) {
  for (int c = from; c <= to; ++c)
    if (c != except && class_bit(*f, c))
      return true;
  return false;
}

void disable_triple(SEL_filter_s *f, const SEL_filter_triple_s &t) {
  const int feature = t.feature_type;
  if (t.type == 0 && t.subtype == 0) {
    if (feature >= 91 && feature <= 93)
      raw_class(f, feature, false);
    return;
  }
  if (t.type == RM_SOLID_TYPE) {
    // Body off: code 71 and both body classes go. The type stays if face or edge codes remain.
    if (feature == 0) {
      raw_code(f, 71, false);
      raw_class(f, 35, false);
      raw_class(f, 36, false);
      if (!code_bit(*f, 72) && !code_bit(*f, 73))
        raw_type(f, RM_SOLID_TYPE, false);
    } else if (feature == 10) {
      SEL_disable_all_wires(f);
      SEL_disable_all_edges(f);
    } else if (feature == 1) {
      SEL_disable_all_edges(f);
    } else if (feature == 19 || feature == 20) {
      SEL_disable_all_faces(f);
    } else if (feature == 35) {
      // Code 71 goes only when the other body class is off too.
      raw_class(f, 35, false);
      if (!class_bit(*f, 36))
        raw_code(f, 71, false);
    } else if (feature == 36) {
      raw_class(f, 36, false);
      if (!class_bit(*f, 35))
        raw_code(f, 71, false);
    } else if (feature == 40) {
      no_codes(f, {70, 115});
      raw_class(f, 87, false);
      raw_class(f, 88, false);
    } else if (feature >= 41) {
      raw_class(f, 89, false);
    } else if (feature >= 2 && feature <= 9) {
      // With classes 3 and 5 set, disabling 3 clears classes 1 and 3 and keeps 5. A last form
      // disables all edges.
      if (any_class(f, 2, 9, feature)) {
        raw_class(f, 1, false);
        raw_class(f, feature, false);
      } else {
        SEL_disable_all_edges(f);
      }
    } else if (feature >= 11 && feature <= 39) {
      // Same rule for faces, checking the other classes 21–39.
      if (any_class(f, 21, 39, feature)) {
        raw_class(f, 20, false);
        raw_class(f, feature, false);
      } else {
        SEL_disable_all_faces(f);
      }
    }
    return;
  }
  if (t.type == 146 && feature >= 32 && feature <= 34) {
    no_codes(f, {86 + feature - 32});
    return;
  }
  if (t.type == 205) {
    if (feature == 40) {
      no_codes(f, {70, 115});
      raw_class(f, 87, false);
      raw_class(f, 88, false);
    } else if (feature == 89) {
      no_codes(f, {70});
    } else if (feature == 90) {
      no_codes(f, {115});
    } else {
      raw_class(f, feature, false);
    }
    // Always clears the type 205 bit. expand_type adds no codes for 205 when disabling, so only
    // the type bit and its seed bookkeeping change.
    disable_type_with_expansion(f, 205);
    return;
  }
  // Drops the code when the pair maps to one; otherwise the type with its expansion.
  const int code = SEL__subtype_code(t.subtype, t.type);
  if (code > 0)
    no_codes(f, {code});
  else
    disable_type_with_expansion(f, t.type);
}

} // namespace

void SEL_enable_filter_triples(SEL_filter_s *f, int n, const SEL_filter_triple_s *triples,
                               bool clear) {
  if (f == nullptr)
    return;
  // Triples apply in order, so later triples see the bits earlier ones set.
  clear_first(f, clear);
  for (int j = 0; triples != nullptr && j < n; ++j)
    enable_triple(f, triples[j]);
  // The helpers report too; this final report covers the raw writes.
  report_filter(f);
}

void SEL_disable_filter_triples(SEL_filter_s *f, int n, const SEL_filter_triple_s *triples) {
  if (f == nullptr)
    return;
  for (int j = 0; triples != nullptr && j < n; ++j)
    disable_triple(f, triples[j]);
  report_filter(f);
}

namespace {
// Flat layout: 11 type words, then 4 class words at 11 and 5 code words at 15.
void copy_bits(SEL_filter_s *to, const std::uint32_t *bits) {
  std::memcpy(to->types, bits, sizeof to->types);
  std::memcpy(to->classes, bits + 11, sizeof to->classes);
  std::memcpy(to->subtypes, bits + 15, sizeof to->subtypes);
}
void bits_of(const SEL_filter_s *from, std::uint32_t *bits) {
  std::memcpy(bits, from->types, sizeof from->types);
  std::memcpy(bits + 11, from->classes, sizeof from->classes);
  std::memcpy(bits + 15, from->subtypes, sizeof from->subtypes);
}
} // namespace

void SEL_exclude_filter_triples(KVUI_selection_s *context, int n,
                                const SEL_filter_triple_s *triples) {
  if (context == nullptr)
    return;
  SEL_filter_s &ex = context->exclusion_filter;
  // Zeroed first, so the full-filter path leaves no stale bits.
  std::fill(std::begin(ex.types), std::end(ex.types), 0u);
  std::fill(std::begin(ex.classes), std::end(ex.classes), 0u);
  std::fill(std::begin(ex.subtypes), std::end(ex.subtypes), 0u);
  // When bits 24–25 of options_mask equal 1, only the bits come from the full filter. Otherwise
  // the whole context filter is copied, including procs, masks and flags.
  if (((context->options_mask >> 24) & 3u) == 1u)
    copy_bits(&ex, context->full_filter.bits);
  else
    ex = context->filter;
  for (int j = 0; triples != nullptr && j < n; ++j)
    disable_triple(&ex, triples[j]);
  // No report is made for the exclusion filter.
  ex.filter_flags |= 1u;
}

void SEL_load_maxFilter(KVUI_selection_s *context, const SEL_filter_s *filter) {
  if (context == nullptr || filter == nullptr)
    return;
  // Works on a copy, so the caller's filter keeps its all-forms bits.
  SEL_filter_s copy = *filter;
  // Expands the all-forms bits into single forms. In FEM parts, fem() picks codes 110 and 109
  // instead.
  if (class_bit(copy, 1))
    SEL_enable_all_edges(&copy, false);
  if (class_bit(copy, 20))
    SEL_enable_all_faces(&copy, false);
  bits_of(&copy, context->full_filter.bits);
  context->max_filter_used |= 1u;
}

bool SEL_is_maxFilter_used(const KVUI_selection_s *context) {
  return context != nullptr && (context->max_filter_used & 1u);
}

bool SEL_is_filter_same_as_maximal(const KVUI_selection_s *context, const SEL_filter_s *filter) {
  // With no maximal filter loaded, every filter counts as maximal.
  if (!SEL_is_maxFilter_used(context))
    return true;
  if (filter == nullptr)
    return false;
  std::uint32_t bits[SEL_FILTER_BIT_WORDS];
  bits_of(filter, bits);
  // Compares only the bit words, not procs or masks.
  return std::equal(bits, bits + SEL_FILTER_BIT_WORDS, context->full_filter.bits);
}

void SEL_ask_type_filter(SEL_filter_s *out) {
  if (out == nullptr)
    return;
  const KVUI_selection_s *current = SEL_ask_current_selection_context();
  // Without a current context the result is a default filter.
  if (current == nullptr) {
    *out = SEL_filter_s{};
    return;
  }
  *out = current->filter;
  // The procs are dropped; bits, masks and flags are copied as they are.
  out->attr_filter_proc = nullptr;
  out->filterProc = nullptr;
  out->toolkit_filter_proc = nullptr;
}

void SEL_enable_attributes(SEL_full_filter_s *full) {
  if (full == nullptr)
    return;
  // Only sets bits; bits already set stay set.
  auto set = [](std::uint32_t *words, int words_n, int n) {
    if (n >= 0 && n < words_n * 32)
      words[n / 32] |= 1u << (n % 32);
  };
  // Layers 1–256 fit in 17 words; bit 0 is never set.
  for (int layer = 1; layer <= 256; ++layer)
    set(full->layers, 17, layer);
  // The colour words hold 224 bits; a session that claims more colours is
  // clamped rather than written past them.
  const int colours = std::min(COLOR_ask_color_count(), 7 * 32 - 1);
  for (int colour = 1; colour <= colours; ++colour)
    set(full->colours, 7, colour);
  // Fonts 1–7 and widths 0–2 each fit in one word.
  for (int font = 1; font <= 7; ++font)
    set(&full->fonts, 1, font);
  for (int width = 0; width <= 2; ++width)
    set(&full->widths, 1, width);
  full->attributes = nullptr;
}

// ---- Type tests ----

int SEL_test_type(const SEL_filter_s *f, const int triple[3], const bool tests[3]) {
  // Returns 1 or 0. tests[0] checks codes, tests[1] checks forms and tests[2] allows a body
  // through feature types.
  if (f == nullptr || triple == nullptr || tests == nullptr)
    return 0;
  const int type = triple[0], subtype = triple[1], form = triple[2];
  if (!type_bit(*f, type)) {
    // A body whose type bit is off still passes when tests[2] is on and a listed feature type is
    // enabled; type 146 also needs one of codes 86–88.
    const bool through_features =
        tests[2] && type == RM_SOLID_TYPE &&
        (type_bit(*f, 205) || type_bit(*f, 202) || type_bit(*f, 200) || type_bit(*f, 232) ||
         type_bit(*f, 111) ||
         (type_bit(*f, 146) && (code_bit(*f, 86) || code_bit(*f, 87) || code_bit(*f, 88))));
    if (!through_features)
      return 0;
  }
  switch (type) {
  case 6: case 10: case 26: case 31: case 32: case 139: case 145: case 169: case 176: case 232:
    // Without the code test, an enabled type passes.
    return tests[0] ? code_bit(*f, SEL__subtype_code(subtype, type)) : 1;
  case 25: {
    if (!tests[0])
      return 1;
    if (code_bit(*f, SEL__subtype_code(subtype, type)))
      return 1;
    // Drafting subtypes 1–4 also pass on code 8.
    return subtype <= 4 ? code_bit(*f, 8) : 0;
  }
  case 60:
    return 1;
  // Subtypes 0, 2 and 3 need codes 71, 72 and 73; other subtypes pass. Without the code test, only
  // tests[2] with subtype 2 still needs 72.
  case 70: {
    int result = 1;
    if (!tests[0]) {
      if (tests[2] && subtype == 2)
        result = code_bit(*f, 72);
    } else if (subtype == 0) {
      result = code_bit(*f, 71);
    } else if (subtype == 2) {
      result = code_bit(*f, 72);
    } else if (subtype == 3) {
      result = code_bit(*f, 73);
    }
    // Unless the all-forms class is set (20 for faces, 1 for edges), the form's own class decides.
    // Subtype 2, form 25, class 20 off gives class 25.
    if (result == 1 && tests[1] && (subtype == 2 || subtype == 3)) {
      const int all_forms = subtype == 2 ? 20 : 1;
      if (!class_bit(*f, all_forms))
        result = class_bit(*f, form);
    }
    return result;
  }
  case 71:
    // For type 71 the subtype is the code itself.
    return tests[0] ? code_bit(*f, subtype) : 1;
  case 165:
    // Subtypes 0, 1 and 11 always pass.
    if (!tests[0] || subtype == 0 || subtype == 1 || subtype == 11)
      return 1;
    return code_bit(*f, SEL__subtype_code(subtype, type));
  case 205:
    // A feature needs code 70, code 115 or class 87 or 88. With a form, it needs code 70 and then
    // class 89 or the form's class.
    if (!code_bit(*f, 70) && !code_bit(*f, 115) && !class_bit(*f, 87) && !class_bit(*f, 88))
      return 0;
    if (tests[1] && form != 0) {
      if (!code_bit(*f, 70))
        return 0;
      return class_bit(*f, 89) ? 1 : class_bit(*f, form);
    }
    return 1;
  default:
    return 1;
  }
}

int SEL_test_type_full(tag_t tag, const SEL_filter_s *f, const int triple[3]) {
  if (f == nullptr || triple == nullptr)
    return 0;
  // Checks codes and forms; the feature-type route of tests[2] is off.
  const bool tests[3] = {true, true, false};
  if (!SEL_test_type(f, triple, tests))
    return 0;
  if (triple[0] == RM_SOLID_TYPE && triple[1] == 0) {
    // A body's form says sheet (35) or solid (36); solid when unknown.
    const bool sheet = ES_solid_read_entity_form(tag) == 35;
    return sheet ? class_bit(*f, 35) : class_bit(*f, 36);
  }
  // Features: the feature kind lives with the construction model, which
  // the model does not hold; a feature passes on its type alone.
  return 1;
}

int SEL_check_face_type(tag_t face, const SEL_filter_s *f, bool always_read, int *form) {
  // 20 stands for all forms and is used when the form is not read.
  int read = 20;
  if (f == nullptr)
    return 0;
  // The form is read only when class 20 is off or always_read asks for it.
  if (!class_bit(*f, 20) || always_read)
    read = ES_solid_read_entity_form(face);
  if (form != nullptr)
    *form = read;
  const bool valid = read >= 21 && read <= 31;
  // Unknown forms raise only in checking runs.
  if (!valid && read != 20 && kvui::checking())
    raise(SEL_ERR_FACE_TYPE, "Unknown face type %d \n", read);
  // With class 20 off, form 23 gives class 23. With class 20 on, the result is 1 whatever form was
  // read.
  if (!class_bit(*f, 20) && valid)
    return class_bit(*f, read);
  return class_bit(*f, 20);
}

int SEL__smdm_test_type(KVUI_selection_s *context, const int triple[3], const bool tests[3]) {
  // A null context fails the test.
  return context != nullptr ? SEL_test_type(&context->filter, triple, tests) : 0;
}

bool SEL__smdm_test_nonrm_type(KVUI_selection_s *context, int type) {
  return context != nullptr && SEL_test_nonrm_type(&context->filter, type);
}
