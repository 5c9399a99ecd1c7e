// Type filters: the bit sets, the map from (type, subtype) to subtype codes,
// enabling and disabling codes, types, classes and non-modelling types, and
// the toolkit's seed masks.
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "pickgeom/udo_filters.h"
#include "seli/model/sel_internal.h"
#include <kvui/sel_pick.h>
#include <kvui/git.h>

using namespace sel;

namespace {

// Set only while a toolkit operation enables or disables kinds itself.
struct state_s {
  // True only while a toolkit_operation guard is alive. toolkit_bookkeeping returns early while it
  // is set, so a kind the toolkit enables for itself does not clear the toolkit's own mask bits.
  bool toolkit_operation = false;
};
// The single process-wide state. The registration below resets it to a default state_s and
// supplies its digest.
state_s s;
// Resets s to defaults in the normal reset phase and digests it when session state is recorded.
const kvui::session_registration reg{"selection filters", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// Sizes in bits of the type, class and code word arrays: 11, 4 and 5 words, which is the 11/4/5
// layout copy_bits uses. Every helper below rejects indices outside these, so no word past an
// array is touched.
constexpr int TYPE_BITS = 11 * 32, CLASS_BITS = 4 * 32, CODE_BITS = 5 * 32;

// Bit n lives in word n/32 at position n%32; for example, n=70 reads bit 6 of word 2. Negative or
// too-large n reads as false instead of indexing outside the array.
bool get(const std::uint32_t *words, int bits, int n) {
  return n >= 0 && n < bits && ((words[n / 32] >> (n % 32)) & 1u);
}
// Uses the same indexing as get. An out-of-range n is ignored silently, so callers may pass
// unchecked values from caller lists.
void put(std::uint32_t *words, int bits, int n, bool on) {
  if (n < 0 || n >= bits)
    return; // beyond the set: nothing to keep
  if (on)
    words[n / 32] |= 1u << (n % 32);
  else
    words[n / 32] &= ~(1u << (n % 32));
}

// T, C and S write type, class and code bits. on defaults to true, so a bare call sets the bit and
// passing false clears it.
void T(SEL_filter_s *f, int n, bool on = true) { put(f->types, TYPE_BITS, n, on); }
void C(SEL_filter_s *f, int n, bool on = true) { put(f->classes, CLASS_BITS, n, on); }
void S(SEL_filter_s *f, int n, bool on = true) { put(f->subtypes, CODE_BITS, n, on); }

// One toolkit seed. Its index j in SEEDS is the bit 1u<<j in toolkit_enabled_mask and
// toolkit_only_mask.
struct seed_row_s {
  int type;
  int subtype;
  // For other types this is a subtype code; 0 means the row is enabled by its type bit alone.
  int code; // the class bit for type 205
};
// 11 rows, so the toolkit masks use bits 0–10 only. Row order fixes what each mask bit means: row
// 5 {70,3,73} is bit 32. Reordering would change the meaning of masks already held in filters.
constexpr seed_row_s SEEDS[11] = {{2, 0, 0},    {3, 0, 0},    {5, 0, 0},  {6, 0, 0},
                                  {9, 0, 0},    {70, 3, 73},  {70, 2, 72}, {70, 0, 71},
                                  {197, 0, 0},  {205, 0, 90}, {205, 0, 87}};

// Linear membership test over a short literal list.
bool in(int value, std::initializer_list<int> set) {
  for (int v : set)
    if (v == value)
      return true;
  return false;
}

// Someone asks for a seed row's kind for its own sake: the toolkit no
// longer holds it alone. `clear_enabled` also forgets the toolkit's wish.
void toolkit_bookkeeping(SEL_filter_s *f, int row, bool clear_enabled) {
  // Nothing to do for a kind that is not a seed (row < 0), when filter_flags bit 4u is set, or
  // while the toolkit itself is enabling or disabling.
  if (row < 0 || (f->filter_flags & 4u) || s.toolkit_operation)
    return;
  // The mask bit for this seed row, as in SEEDS order.
  const std::uint32_t bit = 1u << row;
  // Disabling: the kind is gone, so the toolkit neither wants it nor solely holds it. Both bits
  // drop, and a later toolkit disable does nothing.
  if (clear_enabled) {
    f->toolkit_enabled_mask &= ~bit;
    f->toolkit_only_mask &= ~bit;
  } else if (f->toolkit_enabled_mask & bit) {
    // Enabling: the toolkit had it, but the caller now wants it too. Dropping only the only-bit
    // stops a later toolkit disable from removing the caller's kind.
    f->toolkit_only_mask &= ~bit;
  }
}

// Matches SEEDS[].code, but for code 0 compares the row's type with 0 instead. Type-205 rows store
// class bits here, so code 90 maps to row 9, 87 to row 10, and 73 to row 5.
int seed_row_of_code(int code) {
  for (int j = 0; j < 11; ++j)
    if (code == 0 ? SEEDS[j].type == 0 : SEEDS[j].code == code)
      return j;
  return -1;
}

// First row with the type: 70 gives row 5 (code 73), and 205 gives row 9. Type-level bookkeeping
// therefore touches only those rows.
int seed_row_of_type(int type) {
  for (int j = 0; j < 11; ++j)
    if (SEEDS[j].type == type)
      return j;
  return -1;
}

// ---- The subtype-code map ----

bool pair_valid(int subtype, int type) {
  // Inclusive bounds: range(2, 4) accepts 2, 3 and 4.
  auto range = [&](int lo, int hi) { return subtype >= lo && subtype <= hi; };
  // Type 0 accepts any subtype. Types not listed accept only subtype 0.
  switch (type) {
  case 0: return true;
  case 6: return range(2, 4);
  case 10: return range(0, 1);
  case 25: return range(1, 22) || subtype == 41;
  case 26: return range(1, 20);
  case 31: return range(8, 12);
  case 32: return range(1, 3);
  case 86: return range(3, 8) || range(11, 16);
  case 139: return range(0, 2);
  case 145: return range(0, 3);
  case 146: return in(subtype, {0, 2, 3});
  case 165: return in(subtype, {2, 3, 12, 13});
  case 169: return range(0, 4);
  // Any non-positive subtype is accepted for type 176.
  case 176: return subtype <= 0;
  case 232: return in(subtype, {0, 2});
  default: return subtype == 0;
  }
}

// Indexed by subtype 1–22, with slot 0 unused; for example, subtype 5 gives 12. Subtype 41 gives
// 94, and everything else gives 0, meaning no code.
int drafting_code(int subtype) {
  static const int table[] = {0,  27, 38, 39, 40, 12, 9,  10, 14, 13, 15, 28,
                              34, 33, 29, 30, 31, 32, 35, 36, 37, 97, 99};
  if (subtype >= 1 && subtype <= 22)
    return table[subtype];
  return subtype == 41 ? 94 : 0;
}

// Groups subtypes into codes 4–7 and 10. Subtype 9 falls in 8–12 and gives 6; 16 also gives 6.
// Unknown subtypes give 0.
int dimension_code(int subtype) {
  if (subtype >= 1 && subtype <= 5) return 4;
  if (subtype == 6 || subtype == 7) return 5;
  if (subtype >= 8 && subtype <= 12) return 6;
  if (subtype == 13 || subtype == 14) return 7;
  switch (subtype) {
  case 15: return 10;
  case 16: return 6;
  case 17: return 4;
  case 18: return 7;
  case 19:
  case 20: return 4;
  default: return 0;
  }
}

// ---- Codes ----

void set_code_bits(SEL_filter_s *f, int code) {
  // Face codes: sets the code, code 72 and type 70, then the listed classes. Class 20 is cleared
  // last because SEL_test_type lets every face form pass while 20 is set, which would widen the
  // listed forms.
  auto face = [&](std::initializer_list<int> classes) {
    S(f, code);
    S(f, 72);
    T(f, 70);
    for (int c : classes)
      C(f, c);
    C(f, 20, false);
  };
  // Edge codes work like face codes, with code 73 and all-forms class 1 in place of 72 and 20.
  auto edge = [&](std::initializer_list<int> classes) {
    T(f, 70);
    S(f, 73);
    for (int c : classes)
      C(f, c);
    C(f, 1, false);
  };
  // These groups mirror SEL__subtype_code: codes 1–3 come from type 6 and 4–7 from type 26, so
  // enabling a code also enables the type that SEL_test_type checks first.
  if (in(code, {1, 2, 3})) { S(f, code); T(f, 6); return; }
  if (code >= 4 && code <= 7) { S(f, code); T(f, 26); return; }
  // The codes drafting_code can return all belong to type 25.
  if (in(code, {8, 9, 12, 13, 14, 15, 94, 97, 99}) || (code >= 27 && code <= 40)) {
    S(f, code); T(f, 25); return;
  }
  switch (code) {
  // Code 10 is shared by types 25 and 26, so both type bits are set.
  case 10: S(f, 10); T(f, 25); T(f, 26); return;
  case 11:
    // Code 11 sets no bits; with checking on, it only leaves a note.
    if (kvui::checking())
      ERROR_note("SEL_MEMBER_SELECTABLE is obsoleted, use SEL_NO_MEMBERS_MASK if needed");
    return;
  case 16: face({22}); return;
  case 17: face({23}); return;
  case 18: face({24}); return;
  case 19: face({25, 30}); return;
  case 20: face({29}); return;
  // Three codes share face class 26.
  case 21: case 24: case 43: face({26}); return;
  case 22: face({21}); return;
  case 23: face({27}); return;
  case 25: case 26: S(f, code); T(f, 10); return;
  case 65: face({28}); return;
  case 66: face({31}); return;
  case 70: T(f, 205); S(f, 70); C(f, 89); return;
  // Reads the state before setting anything. Classes 35 and 36 are both set only when 71 was
  // already on or neither class was set. So a filter holding only class 35 keeps that narrowing:
  // it gains code 71 and type 70, but 36 stays off.
  case 71: {
    const bool was = code_bit(*f, 71);
    const bool kinds = class_bit(*f, 35) || class_bit(*f, 36);
    S(f, 71);
    T(f, 70);
    if (was || !kinds) {
      C(f, 35);
      C(f, 36);
    }
    return;
  }
  case 72: S(f, 72); T(f, 70); C(f, 20); return;
  case 73: S(f, 73); T(f, 70); C(f, 1); return;
  case 74: edge({2}); return;
  case 75: edge({3}); return;
  case 76: edge({2, 3, 4}); return;
  case 77: S(f, 77); T(f, 70); return;
  // 78–80 also set code 77, so the broader kind stays enabled with them.
  case 78: case 79: case 80: S(f, code); T(f, 70); S(f, 77); return;
  case 81: S(f, 81); T(f, 183); return;
  case 83: S(f, 83); S(f, 9); T(f, 25); T(f, 199); T(f, 202); return;
  case 84: case 85: S(f, code); T(f, 139); return;
  case 86: case 87: case 88: S(f, code); T(f, 146); return;
  case 89: case 90: case 91: S(f, code); T(f, 145); return;
  case 92: S(f, 92); T(f, 145); T(f, 176); return;
  case 93: S(f, 93); T(f, 3); T(f, 5); T(f, 9); T(f, 60); return;
  case 95: case 96: case 98: case 103: case 104: S(f, code); T(f, 169); return;
  case 100: S(f, 100); T(f, 218); return;
  case 101: case 102: S(f, code); T(f, 165); return;
  // Like code 72: 105–107 also set code 72, type 70 and class 20.
  case 105: case 106: case 107: S(f, code); S(f, 72); T(f, 70); C(f, 20); return;
  case 108: case 109: case 110: case 111: S(f, code); T(f, 31); return;
  case 112: case 113: case 114: S(f, code); T(f, 32); return;
  case 115: T(f, 205); S(f, 115); C(f, 90); return;
  case 116: S(f, 116); T(f, 160); return;
  case 117: case 118: S(f, code); T(f, 232); return;
  // Sets no code bit, only type 205 and classes 87 and 88; SEL_disable_rm_subtypes clears these
  // two classes for 119.
  case 119: T(f, 205); C(f, 87); C(f, 88); return;
  default:
    // Raising stops here. Codes earlier in the same list stay set, and their seed bookkeeping has
    // already run.
    raise(SEL_ERR_UNSUPPORTED, "Unknown subtype %d supplied to SEL_enable_rm_subtypes", code);
  }
}

// Codes a type expands into when it is enabled (or disabled).
void expand_type(int type, bool enabling, std::vector<int> &codes, SEL_filter_s *f) {
  // Appends a literal list to the collected codes.
  auto add = [&](std::initializer_list<int> list) { codes.insert(codes.end(), list); };
  // These types are their own face codes. Type 19 adds code 19, which face() expands to classes 25
  // and 30. Each also sets or clears the type 71 bit directly.
  if ((type >= 16 && type <= 24) || type == 43 || type == 65 || type == 66) {
    codes.push_back(type);
    T(f, 71, enabling);
    return;
  }
  switch (type) {
  case 6: add({1, 2, 3}); return;
  case 10: add({25, 26}); return;
  case 25: add({8, 9, 12, 13, 14, 15, 27, 10, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,
                94, 97, 99});
    return;
  case 26: add({4, 5, 6, 7, 10}); return;
  // Types 31, 32, 146 and 205 expand only when enabling; disabling them leaves their codes set.
  case 31: if (enabling) add({108, 109, 110, 111}); return;
  case 32: if (enabling) add({112, 113, 114}); return;
  case 71: add({16, 17, 18, 19, 20, 21, 22, 23, 43, 65, 66}); return;
  case 139: add({84, 85}); return;
  // Enabling adds 92, which also sets type 176. Disabling leaves 92 alone.
  case 145: if (enabling) add({89, 90, 91, 92}); else add({89, 90, 91}); return;
  case 146: if (enabling) add({86, 87, 88}); return;
  case 160: add({116}); return;
  case 169: add({95, 96, 98, 103, 104}); return;
  case 176: add({92}); return;
  // Type 191 adds no codes; enabling it calls SEL_enable_udo_filter_list.
  case 191: if (enabling) SEL_enable_udo_filter_list(); return;
  case 205: if (enabling) add({70, 115, 119}); return;
  default: return;
  }
}

} // namespace

namespace sel {

// Bounds-checked reads of the three bit sets; out-of-range numbers read as false.
bool type_bit(const SEL_filter_s &f, int type) { return get(f.types, TYPE_BITS, type); }
bool class_bit(const SEL_filter_s &f, int bit) { return get(f.classes, CLASS_BITS, bit); }
bool code_bit(const SEL_filter_s &f, int code) { return get(f.subtypes, CODE_BITS, code); }
// Forwards the filter to GIT_report_filter. The mutators below call it after their changes.
void report_filter(const SEL_filter_s *filter) { GIT_report_filter(filter); }

} // namespace sel

// Null filters read as false.
bool SEL__filter_type_bit(const SEL_filter_s *f, int type) { return f != nullptr && type_bit(*f, type); }
bool SEL__filter_class_bit(const SEL_filter_s *f, int bit) { return f != nullptr && class_bit(*f, bit); }
bool SEL__filter_subtype_bit(const SEL_filter_s *f, int code) {
  return f != nullptr && code_bit(*f, code);
}

// Subtype -1 means no subtype and gives code 0. Returning 0 tells callers to fall back to the type
// bit.
int SEL__subtype_code(int subtype, int type) {
  if (subtype == -1)
    return 0;
  // Validation runs only in checking runs. Subtype 0 with types 25 or 26 only leaves a note and
  // then maps to 0 below. Any other invalid pair returns 0 at once.
  if (kvui::checking()) {
    if (subtype == 0 && type == 25)
      ERROR_note("Invalid subtype 0 given with RM_drafting_entity_type");
    else if (subtype == 0 && type == 26)
      ERROR_note("Invalid subtype 0 given with RM_dimension_type");
    else if (!pair_valid(subtype, type)) {
      ERROR_note("Selection: Invalid rm subtype %d specified for rm type %d", subtype, type);
      return 0;
    }
  }
  switch (type) {
  // Subtype s of type 6 gives code s-1: subtype 3 gives code 2.
  case 6: return subtype >= 2 && subtype <= 4 ? subtype - 1 : 0;
  // Only subtype 0 gives 25; every other subtype gives 26.
  case 10: return subtype == 0 ? 25 : 26;
  case 25: return drafting_code(subtype);
  case 26: return dimension_code(subtype);
  // Subtypes 9–11 give 109–111 and 12 gives 108. Subtype 8 is a valid pair but maps to 0.
  case 31: return subtype == 9 ? 109 : subtype == 10 ? 110 : subtype == 11 ? 111 : subtype == 12 ? 108 : 0;
  // Subtype 1 gives 112, up to 3, which gives 114.
  case 32: return subtype >= 1 && subtype <= 3 ? 111 + subtype : 0;
  // Subtype 1 gives 85; any other gives 84.
  case 139: return subtype == 1 ? 85 : 84;
  // Subtype s gives 89+s, so 2 gives 91.
  case 145: return subtype >= 0 && subtype <= 3 ? 89 + subtype : 0;
  case 146: return subtype == 0 ? 86 : subtype == 2 ? 87 : subtype == 3 ? 88 : 0;
  case 160: return subtype == 2 ? 116 : 0;
  // Subtypes 2 and 12 give 101; 3 and 13 give 102.
  case 165: return in(subtype, {2, 12}) ? 101 : in(subtype, {3, 13}) ? 102 : 0;
  case 169: {
    // Subtype s indexes this table; subtype 2 gives 98.
    static const int codes[] = {95, 96, 98, 103, 104};
    return subtype >= 0 && subtype <= 4 ? codes[subtype] : 0;
  }
  case 176: return subtype == 0 ? 92 : 0;
  case 218: return in(subtype, {2, 12}) ? 100 : 0;
  // Subtype 0 gives 118 and 2 gives 117.
  case 232: return subtype == 0 ? 118 : subtype == 2 ? 117 : 0;
  default: return 0;
  }
}

// Clears all bits, both toolkit masks and all four procs. filter_flags is left unchanged.
void SEL_clear_filter(SEL_filter_s *f) {
  if (f == nullptr)
    return;
  std::fill(std::begin(f->types), std::end(f->types), 0u);
  std::fill(std::begin(f->classes), std::end(f->classes), 0u);
  std::fill(std::begin(f->subtypes), std::end(f->subtypes), 0u);
  f->attr_filter_proc = nullptr;
  f->filterProc = nullptr;
  f->toolkit_enabled_mask = f->toolkit_only_mask = 0;
  f->toolkit_filter_proc = nullptr;
  f->pre_test_type_proc = nullptr;
  report_filter(f);
}

// Like SEL_clear_filter but keeps the procs: only bits and toolkit masks are cleared.
void SEL_disable_all_types(SEL_filter_s *f) {
  if (f == nullptr)
    return;
  std::fill(std::begin(f->types), std::end(f->types), 0u);
  std::fill(std::begin(f->classes), std::end(f->classes), 0u);
  std::fill(std::begin(f->subtypes), std::end(f->subtypes), 0u);
  f->toolkit_enabled_mask = f->toolkit_only_mask = 0;
  report_filter(f);
}

// Seed bookkeeping runs before each code's bits are set. A non-positive n reports the unchanged
// filter.
void SEL_enable_rm_subtypes(SEL_filter_s *f, int n, const int *codes) {
  if (f == nullptr || codes == nullptr)
    return;
  for (int i = 0; i < n; ++i) {
    toolkit_bookkeeping(f, seed_row_of_code(codes[i]), false);
    set_code_bits(f, codes[i]);
  }
  report_filter(f);
}

// Clears only each code's own bit and the specific links below. Type and class bits set by
// set_code_bits stay on.
void SEL_disable_rm_subtypes(SEL_filter_s *f, int n, const int *codes) {
  if (f == nullptr || codes == nullptr)
    return;
  for (int i = 0; i < n; ++i) {
    const int code = codes[i];
    toolkit_bookkeeping(f, seed_row_of_code(code), true);
    S(f, code, false);
    // Codes 117 and 118 share type 232, so the type goes off only when the other code is off too.
    if (code == 117 && !code_bit(*f, 118))
      T(f, 232, false);
    if (code == 118 && !code_bit(*f, 117))
      T(f, 232, false);
    // 119 has no code bit of its own, so its classes are cleared here.
    if (code == 119) {
      C(f, 87, false);
      C(f, 88, false);
    }
  }
  report_filter(f);
}

namespace {

// Sets the types and the subtypes they expand into, on or off.
void set_rm_types_with_subtypes(SEL_filter_s *f, int n, const int *types, bool on) {
  // Sets the type bits and their bookkeeping first, collects the expansion codes, and then makes
  // one subtype call. That call also reports the filter, even when no codes were collected.
  if (f == nullptr || types == nullptr)
    return;
  std::vector<int> codes;
  for (int i = 0; i < n; ++i) {
    T(f, types[i], on);
    // Disabling a type clears both toolkit bits of its seed row; enabling clears only the
    // only-bit.
    toolkit_bookkeeping(f, seed_row_of_type(types[i]), !on);
    // Besides collecting codes, this can write the type 71 bit or call SEL_enable_udo_filter_list.
    expand_type(types[i], on, codes, f);
  }
  if (on)
    SEL_enable_rm_subtypes(f, static_cast<int>(codes.size()), codes.data());
  else
    SEL_disable_rm_subtypes(f, static_cast<int>(codes.size()), codes.data());
}

} // namespace

void SEL_enable_rm_types(SEL_filter_s *f, int n, const int *types) {
  set_rm_types_with_subtypes(f, n, types, true);
}

// Only type bits are cleared: no codes, no expansion and no toolkit bookkeeping, so seed masks
// stay as they were.
void SEL_disable_rm_types(SEL_filter_s *f, int n, const int *types) {
  if (f == nullptr || types == nullptr)
    return;
  for (int i = 0; i < n; ++i)
    T(f, types[i], false);
  report_filter(f);
}

void SEL__disable_rm_types_subtypes(SEL_filter_s *f, int n, const int *types) {
  set_rm_types_with_subtypes(f, n, types, false);
}

// Classes 40–90 also set type 205, which SEL_test_type needs first. C ignores classes outside
// 0–127.
void SEL_enable_om_classes(SEL_filter_s *f, int n, const int *classes) {
  if (f == nullptr || classes == nullptr)
    return;
  for (int i = 0; i < n; ++i) {
    const int c = classes[i];
    C(f, c);
    if (c >= 40 && c <= 90)
      T(f, 205);
    // Class 40 sets codes 115 and 70 and every feature class from 87 to 90.
    if (c == 40) {
      S(f, 115);
      S(f, 70);
      for (int k = 87; k <= 90; ++k)
        C(f, k);
    } else if (c >= 41 && c <= 73) {
      S(f, 70);
      C(f, 89, false);
    } else if (c == 89) {
      S(f, 70);
    } else if (c == 90) {
      S(f, 115);
    }
  }
  report_filter(f);
}

// Never clears type 205. Classes 40, 89 and 90 also drop the codes that enabling them set.
void SEL_disable_om_classes(SEL_filter_s *f, int n, const int *classes) {
  if (f == nullptr || classes == nullptr)
    return;
  for (int i = 0; i < n; ++i) {
    const int c = classes[i];
    if (c == 40) {
      S(f, 70, false);
      C(f, 89, false);
      S(f, 115, false);
      C(f, 87, false);
      C(f, 88, false);
      C(f, 90, false);
    } else if (c == 89) {
      S(f, 70, false);
      C(f, 89, false);
    } else if (c == 90) {
      S(f, 115, false);
      C(f, 90, false);
    } else {
      C(f, c, false);
    }
  }
  report_filter(f);
}

// Non-modelling types are class bits 110–127. exclusive clears all 18 first, and it still does so
// when types is null.
void SEL_enable_nonrm_types(SEL_filter_s *f, int n, const int *types, bool exclusive) {
  if (f == nullptr)
    return;
  if (exclusive)
    for (int c = 110; c <= 127; ++c)
      C(f, c, false);
  for (int i = 0; types != nullptr && i < n; ++i) {
    // An out-of-range entry is skipped, with a note in checking runs; the rest of the list still
    // applies.
    if (types[i] < 110 || types[i] > 127) {
      if (kvui::checking())
        ERROR_note("Invalid NONRM type %d", types[i]);
      continue;
    }
    C(f, types[i]);
  }
  report_filter(f);
}

void SEL_disable_nonrm_types(SEL_filter_s *f, int n, const int *types) {
  if (f == nullptr)
    return;
  for (int i = 0; types != nullptr && i < n; ++i) {
    if (types[i] < 110 || types[i] > 127) {
      if (kvui::checking())
        ERROR_note("Invalid NONRM type %d", types[i]);
      continue;
    }
    C(f, types[i], false);
  }
  report_filter(f);
}

// Types outside 110–127 always test false here.
bool SEL_test_nonrm_type(const SEL_filter_s *f, int type) {
  return f != nullptr && type >= 110 && type <= 127 && class_bit(*f, type);
}

// ---- Toolkit seeds ----

namespace {

// Exact (type, subtype) match, unlike SEL_is_type_enabled_for_toolkit.
int seed_row(int type, int subtype) {
  for (int j = 0; j < 11; ++j)
    if (SEEDS[j].type == type && SEEDS[j].subtype == subtype)
      return j;
  return -1;
}

// Whether the filter already takes the row's kind. Type-205 rows need their class bit, other rows
// their code bit. Row {205,0,90} needs type 205 and class 90.
bool kind_wanted(const SEL_filter_s *f, const seed_row_s &row) {
  const bool type_ok = row.type == 0 || type_bit(*f, row.type);
  const bool code_ok = row.code == 0 ||
                       (row.type == 205 ? class_bit(*f, row.code) : code_bit(*f, row.code));
  return type_ok && code_ok;
}

// Guard that sets toolkit_operation and restores the saved value on exit, so nested guards leave
// the outer setting intact.
class toolkit_operation {
public:
  toolkit_operation() : saved_(s.toolkit_operation) { s.toolkit_operation = true; }
  ~toolkit_operation() { s.toolkit_operation = saved_; }

private:
  bool saved_;
};

// Does nothing unless the toolkit had enabled the row. The enabled bit always drops, but the
// filter changes only when the toolkit alone held the kind.
void disable_a_type_for_toolkit(SEL_filter_s *f, int j) {
  const std::uint32_t bit = 1u << j;
  if (!(f->toolkit_enabled_mask & bit))
    return;
  f->toolkit_enabled_mask &= ~bit;
  const seed_row_s &row = SEEDS[j];
  // With checking on, disabling a seed whose type or code the filter does not
  // take is a caller's slip worth a note (the system's own wording); the
  // toolkit bit is cleared all the same and the filter is left as it is.
  if (kvui::checking() && !kind_wanted(f, row))
    ERROR_note("Seed type not yet enabled %d, subtype %d\n", row.type, row.subtype);
  // The caller also wants this kind, so it stays in the filter.
  if (!(f->toolkit_only_mask & bit))
    return;
  // Keeps the disable below out of the toolkit bookkeeping.
  toolkit_operation guard;
  // Type-205 rows disable a class and rows with a code disable that code. Otherwise only the type
  // bit goes, with no expansion.
  if (row.type == 205)
    SEL_disable_om_classes(f, 1, &row.code);
  else if (row.code != 0)
    SEL_disable_rm_subtypes(f, 1, &row.code);
  else
    SEL_disable_rm_types(f, 1, &row.type);
}

// The seed row of a type and subtype, or -1 (said in checking runs).
int known_seed_row(int type, int subtype) {
  // Returns -1 for a pair that is not a seed.
  const int j = seed_row(type, subtype);
  if (j < 0 && kvui::checking())
    kvui::report(std::source_location::current(), "Undefined collector seed type %d\n", type);
  return j;
}

} // namespace

// Filters with filter_flags bit 2u are left alone. For each seed pair: unknown or already-enabled
// rows are skipped. A kind the filter already takes is only recorded as enabled. Otherwise the
// kind is enabled under the guard and marked as held only by the toolkit.
void SEL_enable_rm_types_for_toolkit(SEL_filter_s *f, int n, const int *types,
                                     const int *subtypes) {
  if (f == nullptr || (f->filter_flags & 2u) || types == nullptr || subtypes == nullptr)
    return;
  for (int i = 0; i < n; ++i) {
    const int j = known_seed_row(types[i], subtypes[i]);
    if (j < 0)
      continue;
    const std::uint32_t bit = 1u << j;
    if (f->toolkit_enabled_mask & bit)
      continue;
    f->toolkit_enabled_mask |= bit;
    const seed_row_s &row = SEEDS[j];
    if (kind_wanted(f, row)) {
      f->toolkit_only_mask &= ~bit;
      continue;
    }
    {
      toolkit_operation guard;
      // Rows with code 0 enable their type with expansion; type-205 rows set a class; the rest set
      // a code.
      if (row.code == 0)
        SEL_enable_rm_types(f, 1, &row.type);
      else if (row.type == 205)
        SEL_enable_om_classes(f, 1, &row.code);
      else
        SEL_enable_rm_subtypes(f, 1, &row.code);
    }
    // Set after the guard closes; otherwise the enable above could not be told apart from a
    // caller's.
    f->toolkit_only_mask |= bit;
  }
}

void SEL_disable_rm_types_for_toolkit(SEL_filter_s *f, int n, const int *types,
                                      const int *subtypes) {
  // Same gate as enabling; unknown pairs are skipped.
  if (f == nullptr || (f->filter_flags & 2u) || types == nullptr || subtypes == nullptr)
    return;
  for (int i = 0; i < n; ++i) {
    const int j = known_seed_row(types[i], subtypes[i]);
    if (j < 0)
      continue;
    disable_a_type_for_toolkit(f, j);
  }
}

// Visits all 11 rows; rows the toolkit never enabled are no-ops.
void SEL_disable_all_types_for_toolkit(SEL_filter_s *f) {
  if (f == nullptr || (f->filter_flags & 2u))
    return;
  for (int j = 0; j < 11; ++j)
    disable_a_type_for_toolkit(f, j);
}

// Takes the first row of the type whose subtype matches or is 0. Type 70 subtype 2 hits row 6, and
// subtype 0 hits row 7. Any subtype of type 205 hits row 9, so row 10 is never reached.
bool SEL_is_type_enabled_for_toolkit(const SEL_filter_s *f, int type, int subtype) {
  if (f == nullptr)
    return false;
  for (int j = 0; j < 11; ++j)
    if (SEEDS[j].type == type && (SEEDS[j].subtype == subtype || SEEDS[j].subtype == 0))
      return (f->toolkit_enabled_mask >> j) & 1u;
  return false;
}
