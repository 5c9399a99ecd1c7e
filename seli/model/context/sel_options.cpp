// The option words, flags, procedures and callbacks of a selection context,
// the gesture predicates, member options, user bits and the defaults.
#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/model.h"
#include "seli/model/sel_internal.h"
#include <kvui/git.h>

using namespace sel;

namespace {

// Session-wide filters are held once for all contexts, not per context, and the session reset
// clears them.
struct state_s {
  SEL_filter_fn_t session_filter = nullptr;
  void *session_data = nullptr;
  SEL_filter_fn_t post_filter = nullptr;
  void *post_data = nullptr;
};
state_s s;
const kvui::session_registration reg{"selection options", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// Each option enables one of classes 35 and 36 and disables the other; with both bits set the
// solids rule runs last, so 36 ends on and 35 off.
void body_rule(KVUI_selection_s *context, std::uint32_t mask) {
  if (mask & SEL_OPT_SHEETS_ONLY) {
    const int on[] = {35}, off[] = {36};
    SEL_enable_om_classes(&context->filter, 1, on);
    SEL_disable_om_classes(&context->filter, 1, off);
  }
  if (mask & SEL_OPT_SOLIDS_ONLY) {
    const int on[] = {36}, off[] = {35};
    SEL_enable_om_classes(&context->filter, 1, on);
    SEL_disable_om_classes(&context->filter, 1, off);
  }
}

// A null context is in no gesture set, and every predicate built on this answers false for it.
bool gesture_in(const KVUI_selection_s *c, std::initializer_list<int> gestures) {
  if (c == nullptr)
    return false;
  for (int g : gestures)
    if (c->g == g)
      return true;
  return false;
}

// Member options exist for member type 0 only; anything else is refused in
// every run, since a shift by it would be meaningless.
bool member_ok(int n, const KVUI_selection_s *context) {
  // The report is a checking run's only, while the refusal holds in every run.
  if (context == nullptr) {
    if (kvui::checking())
      ERROR_internal("Invalid selection structure");
    return false;
  }
  // Only member type 0 passes: -1 is reported as negative and 1 as out of bound.
  if (n < 0 || n > 0) {
    if (kvui::checking())
      ERROR_internal(n < 0 ? "Negative member_type" : "Out of bound member_type");
    return false;
  }
  return true;
}

// The caller must keep n within 0-31, since larger shifts of a 32-bit word are undefined.
void set_bit(std::uint32_t &word, int n, bool on) {
  if (on)
    word |= 1u << n;
  else
    word &= ~(1u << n);
}

} // namespace

namespace sel {
// Hands back the session filter and, when asked, writes its data through the pointer; both are
// null until a filter is set.
SEL_filter_fn_t session_filter(void **data) {
  if (data != nullptr)
    *data = s.session_data;
  return s.session_filter;
}
SEL_filter_fn_t post_filter(void **data) {
  if (data != nullptr)
    *data = s.post_data;
  return s.post_filter;
}
} // namespace sel

// Replaces the whole mask and applies the body rule to the filter; adding or removing bits
// afterwards changes only the mask and does not touch the filter classes.
void SEL_set_options_mask(KVUI_selection_s *context, std::uint32_t mask) {
  if (context == nullptr)
    return;
  context->options_mask = mask;
  body_rule(context, mask);
}
void SEL_add_to_options_mask(KVUI_selection_s *c, std::uint32_t bits) {
  if (c != nullptr)
    c->options_mask |= bits;
}
void SEL_remove_from_options_mask(KVUI_selection_s *c, std::uint32_t bits) {
  if (c != nullptr)
    c->options_mask &= ~bits;
}
std::uint32_t SEL_ask_options_mask(const KVUI_selection_s *c) { return c != nullptr ? c->options_mask : 0; }

bool SEL_ask_select_arcs_at_center(const KVUI_selection_s *c) { return c != nullptr && flag(c, SEL_FLAG_ARC_CENTRES); }
void SEL_set_select_arcs_at_center(KVUI_selection_s *c, bool on) {
  if (c != nullptr)
    set_flag(c, SEL_FLAG_ARC_CENTRES, on);
}
bool SEL_ask_only_on_list(const KVUI_selection_s *c) { return c != nullptr && flag(c, SEL_FLAG_ONLY_ON_LIST); }
void SEL_set_only_on_list(KVUI_selection_s *c, bool on) {
  if (c != nullptr)
    set_flag(c, SEL_FLAG_ONLY_ON_LIST, on);
}
bool SEL_ask_bypass_appl_wide_filter(const KVUI_selection_s *c) { return c != nullptr && flag(c, SEL_FLAG_BYPASS_APPL_FILTER); }
void SEL_set_bypass_appl_wide_filter(KVUI_selection_s *c, bool on) {
  if (c != nullptr)
    set_flag(c, SEL_FLAG_BYPASS_APPL_FILTER, on);
}
bool SEL_ask_csys_axes_selection(const KVUI_selection_s *c) { return c != nullptr && flag(c, SEL_FLAG_CSYS_AXES); }
void SEL_set_csys_axes_selection(KVUI_selection_s *c, bool on) {
  if (c != nullptr)
    set_flag(c, SEL_FLAG_CSYS_AXES, on);
}
bool SEL_ask_match_listed_parent(const KVUI_selection_s *c) { return c != nullptr && flag(c, SEL_FLAG_MATCH_LISTED_PARENT); }
void SEL_set_match_listed_parent(KVUI_selection_s *c, bool on) {
  if (c != nullptr)
    set_flag(c, SEL_FLAG_MATCH_LISTED_PARENT, on);
}
bool SEL_ask_find_exact_faces(const KVUI_selection_s *c) { return c != nullptr && flag(c, SEL_FLAG_EXACT_FACES); }
void SEL_set_find_exact_faces(KVUI_selection_s *c, bool on) {
  if (c != nullptr)
    set_flag(c, SEL_FLAG_EXACT_FACES, on);
}

void SEL_suppress_status_info(KVUI_selection_s *c, int on) {
  if (c != nullptr)
    set_flag(c, SEL_FLAG_NO_STATUS, on != 0);
}
// Preselection hiliting is stored as a NO flag, so a context with all flags clear hilites; a null
// context still answers false.
bool SEL_ask_presel_hiliting(const KVUI_selection_s *c) { return c != nullptr && !flag(c, SEL_FLAG_NO_PRESEL); }
void SEL_set_presel_hiliting(KVUI_selection_s *c, bool on) {
  if (c != nullptr)
    set_flag(c, SEL_FLAG_NO_PRESEL, !on);
}
bool SEL_ask_pre_desel_hiliting(const KVUI_selection_s *c) {
  return c != nullptr && !flag(c, SEL_FLAG_NO_PRE_DESEL);
}
void SEL_set_pre_desel_hiliting(KVUI_selection_s *c, bool on) {
  if (c != nullptr)
    set_flag(c, SEL_FLAG_NO_PRE_DESEL, !on);
}
void SEL_suppress_visib_check(KVUI_selection_s *c) {
  if (c != nullptr)
    set_flag(c, SEL_FLAG_NO_VISIB_CHECK, true);
}
bool SEL_ask_suppress_visib_check(const KVUI_selection_s *c) {
  return c != nullptr && flag(c, SEL_FLAG_NO_VISIB_CHECK);
}
// The trace is printed only in checking runs with the GIT_main debug flag on; the flag change
// itself does not depend on it.
void SEL_enable_confirmation(KVUI_selection_s *c) {
  if (kvui::checking() && RDEBUG_ask_flag("GIT_main", RDEBUG_FLAG_ON))
    ERROR_trace("\nSEL_enable_confirmation( sel=%p )", static_cast<void *>(c));
  if (c != nullptr)
    set_flag(c, SEL_FLAG_NO_CONFIRM, false);
}
void SEL_disable_confirmation(KVUI_selection_s *c) {
  if (kvui::checking() && RDEBUG_ask_flag("GIT_main", RDEBUG_FLAG_ON))
    ERROR_trace("\nSEL_disable_confirmation( sel=%p )", static_cast<void *>(c));
  if (c != nullptr)
    set_flag(c, SEL_FLAG_NO_CONFIRM, true);
}
bool SEL_ask_confirmation(const KVUI_selection_s *c) { return c != nullptr && !flag(c, SEL_FLAG_NO_CONFIRM); }

// Kind 0 sets only the regular flag, kind 1 sets display objects and handles, kind 2 sets all
// three, and any other kind clears all three while still being stored.
void SEL_set_object_selection_option(KVUI_selection_s *c, int kind) {
  if (c == nullptr)
    return;
  c->object_selection = kind;
  set_flag(c, SEL_FLAG_REGULAR, kind == 0 || kind == 2);
  set_flag(c, SEL_FLAG_DISPLAY_OBJECTS, kind == 1 || kind == 2);
  set_flag(c, SEL_FLAG_HANDLES, kind == 1 || kind == 2);
}

// Type 149 is bit 21 of filter word 4, set for kinds 1 and 2 and cleared for any other kind.
void SEL_set_object_selection(KVUI_selection_s *c, int kind) {
  if (c == nullptr)
    return;
  SEL_set_object_selection_option(c, kind);
  // Type 149 (display objects) follows the kind; no report.
  if (kind == 1 || kind == 2)
    c->filter.types[149 / 32] |= 1u << (149 % 32);
  else
    c->filter.types[149 / 32] &= ~(1u << (149 % 32));
}

void SEL_set_find_all_faces(KVUI_selection_s *c, bool on) {
  if (c != nullptr)
    set_flag(c, SEL_FLAG_ALL_FACES, on);
}
void SEL_set_restore_global(KVUI_selection_s *c, bool on) {
  if (c != nullptr)
    set_flag(c, SEL_FLAG_RESTORE_GLOBAL, on);
}
void SEL_favor_display_objects(KVUI_selection_s *c, bool on) {
  if (c != nullptr)
    set_flag(c, SEL_FLAG_FAVOR_DISPLAY, on);
}
void SEL_set_chain_edge_like_curve(KVUI_selection_s *c) {
  if (c != nullptr)
    set_flag(c, SEL_FLAG_CHAIN_EDGE_LIKE_CURVE, true);
}
bool SEL_ask_chain_edge_like_curve(const KVUI_selection_s *c) {
  return c != nullptr && flag(c, SEL_FLAG_CHAIN_EDGE_LIKE_CURVE);
}

// ---- Procedures and callbacks ----

void SEL_set_filter_proc(KVUI_selection_s *c, SEL_filter_fn_t proc) {
  if (c != nullptr)
    c->filter.filterProc = proc;
}
// All three are overwritten, so passing null clears the filter procedure, the gesture callback or
// the user data.
void SEL_set_procs(KVUI_selection_s *c, SEL_filter_fn_t filter_proc, SEL_gesture_cb_t gesture_cb,
                   void *user_data) {
  if (c == nullptr)
    return;
  c->filter.filterProc = filter_proc;
  c->gesture_cb = gesture_cb;
  c->appl_data = user_data;
}
// The context owns its user data once this is called: the pointer is freed and then nulled, so a
// second call frees nothing further.
void SEL_free_user_data(KVUI_selection_s *c) {
  if (c == nullptr)
    return;
  SM_free(c->appl_data);
  c->appl_data = nullptr;
}
void SEL_set_toolkit_filter(KVUI_selection_s *c, SEL_toolkit_filter_fn_t proc) {
  if (c != nullptr)
    c->filter.toolkit_filter_proc = proc;
}
void SEL_reset_toolkit_filter(KVUI_selection_s *c) { SEL_set_toolkit_filter(c, nullptr); }
// With a null context the caller still receives a null procedure, as long as it passed a place to
// write it.
void SEL_ask_toolkit_filter(const KVUI_selection_s *c, SEL_toolkit_filter_fn_t *proc) {
  if (proc != nullptr)
    *proc = c != nullptr ? c->filter.toolkit_filter_proc : nullptr;
}
void SEL_set_pre_test_type_proc(KVUI_selection_s *c, SEL_pre_test_type_fn_t proc) {
  if (c != nullptr)
    c->filter.pre_test_type_proc = proc;
}
// Replaces the filter and data for every context at once; SEL_reset_session_filter clears both.
void SEL_set_session_filter(SEL_filter_fn_t proc, void *data) {
  s.session_filter = proc;
  s.session_data = data;
}
void SEL_reset_session_filter() { SEL_set_session_filter(nullptr, nullptr); }
void SEL_ask_session_filter(SEL_filter_fn_t *proc, void **data) {
  if (proc != nullptr)
    *proc = s.session_filter;
  if (data != nullptr)
    *data = s.session_data;
}
void SEL_set_post_filter(SEL_filter_fn_t proc, void *data) {
  s.post_filter = proc;
  s.post_data = data;
}
void SEL_reset_post_filter() { SEL_set_post_filter(nullptr, nullptr); }
void SEL_ask_post_filter(SEL_filter_fn_t *proc, void **data) {
  if (proc != nullptr)
    *proc = s.post_filter;
  if (data != nullptr)
    *data = s.post_data;
}
void SEL_register_cand_list_cb(KVUI_selection_s *c, SEL_cand_list_cb_t cb) {
  if (c != nullptr)
    c->cand_list_cb = cb;
}
void SEL_register_cand_free_cb(KVUI_selection_s *c, SEL_cand_free_cb_t cb) {
  if (c != nullptr)
    c->cand_free_cb = cb;
}
void SEL_set_num_to_select(KVUI_selection_s *c, int n) {
  if (c != nullptr)
    c->num_to_select = n;
}
// The gesture mask is kept by the graphics layer, so this pair forwards to it and checks nothing
// here.
void SEL_set_type(KVUI_selection_s *c, std::uint32_t mask) { GIT_set_gesture_mask(c, mask); }
std::uint32_t SEL_ask_type(const KVUI_selection_s *c) { return GIT_ask_gesture_mask(c); }

namespace {
// Does nothing; callers always receive a callable, non-null attention procedure.
void attention() {}
} // namespace
SEL_attn_fn_t SEL_ask_attn_procedure() { return attention; }

// ---- Gesture predicates ----

int SEL_ask_gesture(const KVUI_selection_s *c) { return c != nullptr ? c->g : -1; }
bool SEL_is_single_position(const KVUI_selection_s *c) { return gesture_in(c, {0}); }
// The sets overlap: gesture 5 is a select, a multiple and a rectangle gesture, and 9 is both a
// select and a single gesture.
bool SEL_is_select_gesture(const KVUI_selection_s *c) { return gesture_in(c, {1, 5, 7, 9}); }
bool SEL_is_reselect_gesture(const KVUI_selection_s *c) { return gesture_in(c, {2}); }
bool SEL_is_deselect_gesture(const KVUI_selection_s *c) { return gesture_in(c, {3, 6, 10}); }
bool SEL_is_single_gesture(const KVUI_selection_s *c) { return gesture_in(c, {1, 3, 9, 10}); }
bool SEL_is_multiple_gesture(const KVUI_selection_s *c) { return gesture_in(c, {5, 6, 7, 8}); }
bool SEL_is_rectangle_position(const KVUI_selection_s *c) { return gesture_in(c, {4}); }
// A rectangle gesture made while selecting by name does not count as a rectangle.
bool SEL_is_rectangle_gesture(const KVUI_selection_s *c) {
  return gesture_in(c, {4, 5, 6}) && !SEL_is_selected_by_name(c);
}
bool SEL_is_ant_gesture(const KVUI_selection_s *c) { return gesture_in(c, {9, 10}); }
bool SEL_is_preselection_gesture(const KVUI_selection_s *c) {
  return gesture_in(c, {12, 13, 14, 15});
}
// Only bit 0 of the name state decides this.
bool SEL_is_selected_by_name(const KVUI_selection_s *c) {
  return c != nullptr && (c->name_state & 1u) != 0;
}

// ---- Member options ----

bool SEL_ask_object_member_option(int n, const KVUI_selection_s *c) {
  // Reads bit 0 of the option word; refused member types and a null context answer false.
  return member_ok(n, c) && ((c->member_options >> n) & 1u);
}
void SEL_set_object_member_option(int n, bool on, KVUI_selection_s *c) {
  if (member_ok(n, c))
    set_bit(c->member_options, n, on);
}
bool SEL_ask_object_member_value(int n, const KVUI_selection_s *c) {
  return member_ok(n, c) && ((c->member_values >> n) & 1u);
}
// Turning a value on before its option is reported in checking runs, but the value is set either
// way.
void SEL_set_object_member_value(int n, bool on, KVUI_selection_s *c) {
  if (!member_ok(n, c))
    return;
  if (kvui::checking() && on && !((c->member_options >> n) & 1u))
    ERROR_internal("The object member option must be on first");
  set_bit(c->member_values, n, on);
}
void SEL_init_object_member_value(int n, bool on, KVUI_selection_s *c) {
  SEL_set_object_member_value(n, on, c);
}

// Runs only when member value 0 is on and the object's entity type is 14, adding members 1 to the
// member count; a count of 0 or less adds nothing.
void SEL_add_object_members_to_list(KVUI_selection_s *c, SEL_list_s *list, tag_t object) {
  if (list == nullptr || !SEL_ask_object_member_value(0, c) || SEL_ask_entity_type(object) != 14)
    return;
  const int count = DRAFT_ask_num_members(object);
  for (int n = 1; n <= count; ++n) {
    const tag_t member = DRAFT_ask_member(object, n);
    int type = 0, subtype = 0;
    SEL_ask_entity_type_and_subtype(member, &type, &subtype);
    SEL_selected_object_s record;
    // Each member gets a freshly initialised record, so the work view and cleared flags apply to
    // it.
    SEL_initialize_selected_object(&record, member, type, subtype);
    SEL_add_to_list(list, &record);
  }
}

// ---- User bits and application options ----
// Fields beyond the 32 user bits are refused in every run: the report is a
// checking run's, the refusal everybody's.

std::uint32_t SEL_ask_user_bit_value(const KVUI_selection_s *c, unsigned shift, unsigned width) {
  // A width of 0, or a field reaching past bit 31, answers 0 in every run.
  if (c == nullptr)
    return 0;
  if (shift + width > 32 || width == 0) {
    if (kvui::checking())
      kvui::report(std::source_location::current(),
                   "Tried to access beyond available user bits %u + %u\n", shift, width);
    return 0;
  }
  // A width of 32 needs its own mask because shifting 1 by 32 is undefined; for shift 4 and width
  // 3 the mask is 0x7 and bits 4-6 are returned.
  const std::uint32_t mask = width == 32 ? ~0u : ((1u << width) - 1u);
  return (c->user_bits >> shift) & mask;
}

void SEL_set_user_bit_value(KVUI_selection_s *c, unsigned shift, unsigned width,
                            std::uint32_t value) {
  if (c == nullptr)
    return;
  if (shift + width > 32 || width == 0) {
    if (kvui::checking())
      kvui::report(std::source_location::current(),
                   "Tried to access beyond available user bits %u + %u\n", shift, width);
    return;
  }
  const std::uint32_t mask = width == 32 ? ~0u : ((1u << width) - 1u);
  // An oversized value is reported in checking runs and then truncated: 9 in a 3-bit field stores
  // 1.
  if (kvui::checking() && (value & ~mask) != 0)
    kvui::report(std::source_location::current(), "User bit value too big: %u\n", value);
  // Only the bits of the field change; the rest of the user word is kept.
  c->user_bits = (c->user_bits & ~(mask << shift)) | ((value & mask) << shift);
}

// Options 0 to 9 exist; the range is checked before the context, so an invalid number is reported
// even with a null context.
bool SEL_ask_application_option(const KVUI_selection_s *c, unsigned n) {
  if (n > 9) {
    if (kvui::checking())
      kvui::report(std::source_location::current(), "Tried to access invalid option %u \n", n);
    return false;
  }
  return c != nullptr && ((static_cast<std::uint32_t>(c->application_option) >> n) & 1u);
}

void SEL_set_application_option(KVUI_selection_s *c, unsigned n, bool on) {
  if (n > 9) {
    if (kvui::checking())
      kvui::report(std::source_location::current(), "Tried to set invalid option %u \n", n);
    return;
  }
  if (c == nullptr)
    return;
  // The option word is signed, so the bit is set on an unsigned copy and written back.
  auto word = static_cast<std::uint32_t>(c->application_option);
  set_bit(word, static_cast<int>(n), on);
  c->application_option = static_cast<std::int32_t>(word);
}

void SEL_set_polygon_view(int view, KVUI_selection_s *c) {
  if (c == nullptr)
    return;
  // Only a positive, active view is kept; anything else stores 0, and only a non-zero invalid view
  // is reported in checking runs.
  if (view > 0 && DSS_VIEW_is_active(view)) {
    c->polygon_view = view;
    return;
  }
  c->polygon_view = 0;
  if (kvui::checking() && view != 0)
    kvui::report(std::source_location::current(), "Invalid view sequence number %d\n", view);
}
int SEL_ask_polygon_view(const KVUI_selection_s *c) { return c != nullptr ? c->polygon_view : 0; }

// Re-initialises a context from scratch; a null context is reported as an error in checking runs
// and ignored otherwise.
void SEL_set_defaults(KVUI_selection_s *c, std::uint32_t gesture_mask, std::uint32_t options_mask,
                      SEL_filter_fn_t filter_proc, SEL_gesture_cb_t gesture_cb, void *user_data) {
  if (c == nullptr) {
    if (kvui::checking())
      raise(SEL_ERR_SET_DEFAULTS_NULL, "NULL selection structure sent to SEL_set_defaults");
    return;
  }
  // A context that already holds lists gives them up before it is
  // re-initialised: the initialiser zeroes the record and would lose them.
  if (SEL_is_live_context(c)) {
    // Lists, test data and the full filter are released first, because GIT_init_context zeroes the
    // record and would lose them.
    SEL__free_context_lists(c);
    if (c->test_data != nullptr)
      SEL__delete_sel_test_data(c);
    SEL_terminate_selection(&c->full_filter);
  }
  GIT_init_context(c, user_data);
  GIT_set_gesture_mask(c, gesture_mask);
  GIT_register_gesture_cb(c, gesture_cb);
  // The options mask is applied after initialisation so the body rule works on the fresh filter,
  // and the filter procedure is set last.
  SEL_set_options_mask(c, options_mask);
  c->filter.filterProc = filter_proc;
}
