// The selectability test chain: every candidate of a pick runs through a
// fixed order of tests (kind, display, layer, colour, font, width,
// highlighting, scope, the filter procedures) and, when that fails, may be
// promoted to an owner that is selectable (its sketch, component or group).
#include "numerics/mtx.h"
#include "basesvc/errors/error.h"
#include "modeldoc/display/facet_views.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "pickgeom/udo_filters.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/git.h>
#include <kvui/sel_pick.h>

using namespace sel;

namespace {

// The pick's cache of answers: two tag sets of the object manager, objects
// found valid and objects found invalid, for one view.
struct test_data_s {
  // Both tag sets are created with the struct and deleted with it. Copying is deleted so the sets
  // are never deleted twice.
  tag_t valid = OM_create_tag_set();
  tag_t invalid = OM_create_tag_set();
  // The view that the cached answers belong to. SEL__test_candidate empties both sets when the
  // context's view differs.
  int view = 0;

  test_data_s() = default;
  test_data_s(const test_data_s &) = delete;
  test_data_s &operator=(const test_data_s &) = delete;
  void empty() {
    OM_empty_tag_set(valid);
    OM_empty_tag_set(invalid);
  }
  ~test_data_s() {
    OM_delete_object(valid);
    OM_delete_object(invalid);
  }
};

// Null when no test data was created. Callers then test every candidate in full without caching.
test_data_s *cache_of(KVUI_selection_s *ctx) { return static_cast<test_data_s *>(ctx->test_data); }

void ask_triple(tag_t object, int triple[3]) {
  SEL_ask_entity_type_and_subtype(object, &triple[0], &triple[1]);
  // Only solid subtypes 2 and 3 (faces and edges) read a form. Every other object gets form 0.
  triple[2] = triple[0] == RM_SOLID_TYPE && (triple[1] == 2 || triple[1] == 3)
                  ? ES_solid_read_entity_form(object)
                  : 0;
}

bool highlight_rule(const KVUI_selection_s *ctx, tag_t object) {
  if (ES_is_highlit(object))
    return option(ctx, SEL_OPT_HILITED_OK | SEL_OPT_DESELECT);
  // An unhighlighted object passes unless the context is deselecting.
  return !option(ctx, SEL_OPT_DESELECT);
}

bool on_selected_list(KVUI_selection_s *ctx, tag_t object) {
  SEL_selected_object_s *found = nullptr;
  tag_t adjusted = object;
  // Tries the scope-adjusted tag first and then the raw tag, so an object listed in either form
  // counts.
  SEL_adjust_for_context_scope(ctx, object, &adjusted);
  return SEL_find_in_list(&ctx->selected_list, adjusted, &found) ||
         SEL_find_in_list(&ctx->selected_list, object, &found);
}

} // namespace

// F. Whether the object's highlighting suits the gesture.
bool SEL__check_highlighting(KVUI_selection_s *ctx, tag_t object, bool bypass) {
  // With bypass set, a draggable or double-click candidate passes whatever its highlighting.
  if (bypass && (GIT_is_object_dragable(ctx, object) || GIT_is_dbclick_candidate(ctx, object)))
    return true;
  if (ES_is_highlit(object))
    return option(ctx, SEL_OPT_HILITED_OK | SEL_OPT_DESELECT);
  if (!option(ctx, SEL_OPT_DESELECT))
    return true;
  // While deselecting, gestures 3, 6 and 24 also accept an unhighlighted object that is on the
  // list. When filter type 63 is on, they also accept a member whose component is highlighted or
  // listed.
  if (ctx->g == 3 || ctx->g == 6 || ctx->g == 24) {
    if (on_selected_list(ctx, object))
      return true;
    const tag_t component = OCC_ask_component_of_member(object);
    if (type_bit(ctx->filter, 63) && component != NULL_TAG)
      return ES_is_highlit(component) || on_selected_list(ctx, component);
  }
  return false;
}

namespace {

bool bit_in(const std::uint32_t *words, int words_n, int n) {
  // Range-checked bit lookup: with 17 words, n must lie in 0..543. Layer 33 reads bit 1 of
  // words[1].
  return n >= 0 && n < words_n * 32 && ((words[n / 32] >> (n % 32)) & 1u);
}

// Displayed: the view's index shows it, unless the session says all are.
bool SEL__is_displayed(const KVUI_selection_s *ctx, tag_t object, int view) {
  double box[4];
  // Only whether the lookup finds the object matters; the box itself is not used.
  return flag(ctx, SEL_FLAG_NO_VISIB_CHECK) || DSS_IIF_lookup_box(view, object, box);
}

bool SEL__basic_entity_test(KVUI_selection_s *ctx, tag_t object, int view, const bool checks[3],
                            const int triple[3]);

constexpr int GROUP = 15;
constexpr int SOLID_BODY = 0, SOLID_FACE = 2, SOLID_EDGE = 3;
constexpr int FACET_FACE_CODES[] = {16, 17};

struct group_look_s {
  KVUI_selection_s *ctx;
  int view;
  bool any = false;
};

// A group member as the group's visibility sees it: its own display,
// layer, colour and highlighting, not its visibility (no group walk).
bool group_member_visible(MODEL_tag_t member, void *data) {
  auto *look = static_cast<group_look_s *>(data);
  int triple[3];
  ask_triple(member, triple);
  // Visibility (index 0) is off, so a member that is itself a group is not walked from here.
  const bool checks[3] = {false, true, true};
  // any holds the answer for the most recently tested member.
  look->any = SEL__basic_entity_test(look->ctx, member, look->view, checks, triple);
  return look->any;
}

bool shown_in_view(tag_t object, int view) {
  double box[4];
  return DSS_IIF_lookup_box(view, object, box);
}

// Whether the object can be seen in the view: a solid's faces and edges
// by what hides them, a group by its members; anything else is visible.
bool SEL__solid_visible(KVUI_selection_s *ctx, int view, const int triple[3], tag_t object) {
  // Objects that are neither solids nor groups always count as visible. A group is visible when a
  // member passes group_member_visible.
  if (triple[0] != RM_SOLID_TYPE) {
    if (triple[0] != GROUP)
      return true;
    group_look_s look{ctx, view};
    ES_loop_over_group(object, group_member_visible, &look);
    return look.any;
  }
  const bool facets = VIEW_ask_facet_view(static_cast<std::uint32_t>(view));
  switch (triple[1]) {
  case SOLID_BODY:
    return true;
  case SOLID_EDGE:
    // In a facet view, an edge missing from the view index can still count through the
    // point-on-facet test.
    return shown_in_view(object, view) || (facets && SEL_is_point_on_facet_visible(object, view, ctx));
  case SOLID_FACE:
    // In a facet view, a face missing from the view index counts when either facet face code is
    // enabled.
    return shown_in_view(object, view) ||
           (facets && (code_bit(ctx->filter, FACET_FACE_CODES[0]) || code_bit(ctx->filter, FACET_FACE_CODES[1])));
  default:
    ERROR_internal("Invalid solid subtype\n");
    return false;
  }
}

// E. The basic entity test in a view.
bool SEL__basic_entity_test(KVUI_selection_s *ctx, tag_t object, int view, const bool checks[3],
                       const int triple[3]) {
  const SEL_full_filter_s &full = ctx->full_filter;
  const int type = triple[0];
  // Type 60 is tested only for highlighting and layers. Every layer from 1 to 256 must be enabled,
  // so disabling layer 5 alone refuses it.
  if (type == 60) {
    if (checks[2] && !flag(ctx, SEL_FLAG_BYPASS_HILITE) && !SEL__check_highlighting(ctx, object, true))
      return false;
    for (int layer = 1; layer <= 256; ++layer)
      if (!bit_in(full.layers, 17, layer))
        return false; // a view is not selectable while selecting by layer
    return true;
  }
  // Types 111 and 205 pass without any display, layer or highlight test.
  if (type == 111 || type == 205)
    return true;
  if (SEL_is_rm_object(object)) {
    MODEL_display_attributes_s attrs{};
    // An object without display attributes, or one that is blanked, is refused.
    if (!ES_ask_display_attributes(object, &attrs) || attrs.blanked)
      return false;
    // Type 149 on layer 260 is exempt from both layer masks. Every other object's layer must be
    // enabled in both the filter and csblay.
    const bool display_object_layer = type == 149 && attrs.layer == 260;
    if (!display_object_layer &&
        (!bit_in(full.layers, 17, attrs.layer) || !bit_in(csblay.layers, 17, attrs.layer)))
      return false;
    if (checks[2]) {
      // Only colours 1 to 216, fonts above 0 and widths 0 to 2 are filtered. Values outside those
      // ranges always pass.
      if (attrs.colour >= 1 && attrs.colour <= 216 && !bit_in(full.colours, 7, attrs.colour))
        return false;
      if (attrs.font > 0 && !bit_in(&full.fonts, 1, attrs.font))
        return false;
      if (attrs.width >= 0 && attrs.width <= 2 && !bit_in(&full.widths, 1, attrs.width))
        return false;
    }
    // Visibility decides for solids and groups; for anything else it adds
    // nothing, so that an object the view does not show stays unshown.
    const bool visibility_decides =
        checks[0] && !flag(ctx, SEL_FLAG_NO_VISIB_CHECK) && (type == RM_SOLID_TYPE || type == GROUP);
    if (visibility_decides ? !SEL__solid_visible(ctx, view, triple, object) : !SEL__is_displayed(ctx, object, view))
      return false;
  }
  // Type 165 is exempt from the highlight test.
  if (checks[2] && !flag(ctx, SEL_FLAG_BYPASS_HILITE)) {
    if (type != 165 && !SEL__check_highlighting(ctx, object, true))
      return false;
  }
  if (checks[2]) {
    bool carries = true;
    // The attribute search clears carries when the object lacks the attributes the filter asks
    // for.
    SEL__attr_search_link_list(object, &carries, full.attributes);
    if (!carries)
      return false;
  }
  return true;
}

bool run_basic(KVUI_selection_s *ctx, tag_t object, const bool checks[3], const int triple[3],
               bool bypass_highlight) {
  // The bypass flag is set only for this test: restoring sel_options on return removes it again.
  // The test always runs in ctx->view.
  restore<std::uint32_t> flags(ctx->sel_options);
  if (bypass_highlight)
    set_flag(ctx, SEL_FLAG_BYPASS_HILITE, true);
  return SEL__basic_entity_test(ctx, object, ctx->view, checks, triple);
}

// H and G.
bool SEL__filter(KVUI_selection_s *ctx, tag_t *object, int triple[3]) {
  const tag_t original = *object;
  // The filter procedures may replace *object. The drag and double-click check still uses the tag
  // that was picked.
  if (SEL_call_sel_filter_procs(object, triple, ctx))
    return true;
  return GIT_is_object_dragable(ctx, original) || GIT_is_dbclick_candidate(ctx, original);
}

int SEL__filter_plus(tag_t *object, int triple[3], bool solids, KVUI_selection_s *ctx) {
  // Returns 1 to accept and 0 to refuse. A dead object is refused, and reported when checking is
  // on.
  if (!OM_is_object_alive(*object)) {
    if (kvui::checking())
      kvui::report(std::source_location::current(), "Invalid displayable object: %u", *object);
    return 0;
  }
  if (triple[0] == 191 && !SEL_ask_udo_filter_active(*object))
    return 0;
  // Type 205 skips the occurrence and scope check.
  if (triple[0] != 205 && !SEL_ask_occ_and_scope_ok(ctx, *object))
    return 0;
  SEL_initialize_selected_object(&ctx->candidate, *object, triple[0], triple[1]);
  bool solid_from_filter = false;
  void *data = nullptr;
  // The application-wide filter can refuse the object or replace it. A replacement is retyped and
  // becomes the candidate before the remaining tests.
  if (SEL_appl_wide_filter_fn_t appl = SEL_ask_appl_wide_filter_fn(&data);
      appl != nullptr && !flag(ctx, SEL_FLAG_BYPASS_APPL_FILTER)) {
    ctx->candidate.appl_data = nullptr;
    tag_t replacement = *object;
    if (appl(*object, triple, data, ctx, &replacement) == 0)
      return 0;
    if (replacement != *object && replacement != NULL_TAG) {
      *object = replacement;
      ask_triple(replacement, triple);
      SEL_initialize_selected_object(&ctx->candidate, replacement, triple[0], triple[1]);
      solid_from_filter = triple[0] == RM_SOLID_TYPE;
    }
  }
  // A solid that is neither a face nor an edge is accepted without the filter procedures. This
  // holds unless solids are asked for or the solid came from the application filter.
  const bool solid_skipped = triple[0] == RM_SOLID_TYPE && triple[1] != 2 && triple[1] != 3;
  if (solid_skipped && !solids && !solid_from_filter)
    return 1;
  if (!SEL__filter(ctx, object, triple))
    return 0;
  // Retyped after the filter procedures, since they may have replaced the object.
  ask_triple(*object, triple);
  SEL_initialize_selected_object(&ctx->candidate, *object, triple[0], triple[1]);
  return 1;
}

// J. Whether the object is on the selected list as only-on-list asks.
bool SEL__test_on_list(KVUI_selection_s *ctx, tag_t object) {
  // Without the only-on-list flag, every object passes.
  if (!flag(ctx, SEL_FLAG_ONLY_ON_LIST))
    return true;
  if (on_selected_list(ctx, object))
    return true;
  // An occurrence passes when its real occurrence is listed.
  if (const tag_t real = OCC_ask_real_occurrence(object); real != object && on_selected_list(ctx, real))
    return true;
  // For type 63 part occurrences with the matching flag, parent part occurrences are checked
  // upward, stopping before the root occurrence.
  if (flag(ctx, SEL_FLAG_MATCH_LISTED_PARENT) && SEL_ask_entity_type(object) == 63 &&
      OCC_is_part_occurrence(object))
    for (tag_t parent = OCC_ask_parent_part_occurrence(object);
         parent != NULL_TAG && parent != ASSY_ask_root_occurrence();
         parent = OCC_ask_parent_part_occurrence(parent))
      if (on_selected_list(ctx, parent))
        return true;
  // A dual object stands for its feature: the feature may be the one listed.
  if (type_bit(ctx->filter, 205)) {
    const int type = SEL_ask_entity_type(object);
    const tag_t prototype = OCC_is_occurrence(object) ? OCC_ask_prototype(object) : object;
    if ((type == 134 || type == 196 || type == 197) &&
        PART_ask_part_of_object(prototype) == PART_ask_work_part())
      if (const tag_t feature = MOD_UI_ask_frec_of_disp_entity(prototype); feature != NULL_TAG)
        return on_selected_list(ctx, feature);
  }
  return false;
}

bool class_select_single(const KVUI_selection_s *ctx) {
  // A class selection with an application dialog procedure under one of the five single-style
  // gestures.
  return ctx->appl_dialog_proc != nullptr &&
         (ctx->g == 1 || ctx->g == 2 || ctx->g == 3 || ctx->g == 13 || ctx->g == 24);
}

// D. The basic test and the member test.
int SEL__test_selectable(KVUI_selection_s *ctx, tag_t object, const int triple[3], const bool checks[3],
                    int opts) {
  // Returns 1 to accept, 0 to refuse and -1 to ask the caller to try promoting the object to an
  // owner.
  if (!(opts & SEL__OPT_NO_BASIC) &&
      !run_basic(ctx, object, checks, triple, (opts & SEL__OPT_NO_HILITE_TEST) != 0))
    return 0;
  const bool component_member = OCC_ask_component_of_member(object) != NULL_TAG;
  const bool group_member = GROUP_is_member_of_some_group(object);
  if (class_select_single(ctx)) {
    if (!option(ctx, SEL_OPT_MEMBERS_ONLY) || component_member || group_member)
      return 1;
    // Under class single selection, members-only refuses a non-member, but returns -1 when the
    // object belongs to a sketch.
    return ES_find_sketch_of_member(object) != NULL_TAG ? -1 : 0;
  }
  const bool promote = option(ctx, SEL_OPT_PROMOTE_TO_GROUP);
  const bool members_only = option(ctx, SEL_OPT_MEMBERS_ONLY);
  if (!promote && !members_only)
    return 1;
  if (component_member)
    return 1;
  if (group_member)
    return promote ? (type_bit(ctx->filter, 15) ? -1 : 0) : 1;
  // An object belonging to no component or group is refused under members-only and accepted
  // otherwise.
  return members_only ? 0 : 1;
}

// K. Promotion to an owner.
// K1. A routing segment or stock stands for itself when its class is wanted.
bool routing_object_stands(tag_t object, KVUI_selection_s *ctx, const int triple[3], int opts) {
  // Segments need class 91 and stock needs class 92. The object must also pass the list test and,
  // unless the basic test is skipped, a basic test of colour, font and width only.
  const bool special = (class_bit(ctx->filter, 91) && RTE_is_segment(object)) ||
                       (class_bit(ctx->filter, 92) && RTE_is_stock(object));
  if (!special || !SEL__test_on_list(ctx, object))
    return false;
  const bool checks[3] = {false, false, true};
  return (opts & SEL__OPT_NO_BASIC) ||
         run_basic(ctx, object, checks, triple, (opts & SEL__OPT_NO_HILITE_TEST) != 0);
}

// K5. Whether the filter wants the kind of feature a displayed entity has.
bool feature_kind_enabled(const SEL_filter_s &f, tag_t feature) {
  // Unknown feature kinds fall back to code 70.
  switch (MOD_UI_ask_feature_kind(feature)) {
  case 1: return code_bit(f, 115);
  case 2: return class_bit(f, 87) && !type_bit(f, 134);
  case 0: return class_bit(f, 88) && !type_bit(f, 197) && !type_bit(f, 196);
  default: return code_bit(f, 70);
  }
}

// K5. The feature (or its feature set) of a displayed entity of the work part.
tag_t owning_feature(tag_t object, KVUI_selection_s *ctx, bool displayed) {
  const tag_t prototype = OCC_is_occurrence(object) ? OCC_ask_prototype(object) : object;
  // Only displayed entities of the work part have an owning feature here.
  if (!displayed || PART_ask_part_of_object(prototype) != PART_ask_work_part())
    return NULL_TAG;
  const tag_t feature = MOD_UI_ask_frec_of_disp_entity(prototype);
  if (feature == NULL_TAG || !feature_kind_enabled(ctx->filter, feature))
    return NULL_TAG;
  // Tries the feature first and then its feature set. The first that passes both list tests is
  // returned.
  for (const tag_t candidate : {feature, MOD_UI_ask_fset_of_feature(feature)})
    if (candidate != NULL_TAG && SEL__test_selected_list_status(ctx, candidate, true) &&
        SEL__test_on_list(ctx, candidate))
      return candidate;
  return NULL_TAG;
}

int SEL__test_non_selectable(tag_t *object, KVUI_selection_s *ctx, int triple[3], int opts) {
  const SEL_filter_s &f = ctx->filter;
  // Tries owners in a fixed order: routing objects, sketch (134), feature (205), link (87),
  // component (63), group (15), then section lines (202, 200). The first accepted owner wins.
  if (routing_object_stands(*object, ctx, triple, opts))
    return 1;
  // When none of the owner types is enabled there is nothing to promote to, so the object is
  // refused at once.
  if (!type_bit(f, 15) && !type_bit(f, 63) && !type_bit(f, 87) && !type_bit(f, 202) &&
      !type_bit(f, 200) && !type_bit(f, 205) && !type_bit(f, 134))
    return 0;
  const bool checks[3] = {false, false, true};
  if (!(opts & SEL__OPT_NO_BASIC) && !run_basic(ctx, *object, checks, triple, true))
    return 0;
  auto take = [&](tag_t owner) {
    *object = owner;
    ask_triple(owner, triple);
    return SEL__test_on_list(ctx, owner);
  };
  double box[4];
  // Whether the picked object is displayed is read once, and every owner below requires it.
  const bool displayed = DSS_IIF_lookup_box(ctx->view, *object, box);
  if (type_bit(f, 134)) {
    const tag_t sketch = ES_find_sketch_of_member(*object);
    if (sketch != NULL_TAG && displayed && highlight_rule(ctx, sketch) && take(sketch))
      return 1;
  }
  if (type_bit(f, 205)) {
    if (const tag_t feature = owning_feature(*object, ctx, displayed); feature != NULL_TAG) {
      *object = feature;
      ask_triple(feature, triple);
      // A feature takes form 0 and skips take's list test, since owning_feature already ran it.
      triple[2] = 0;
      return 1;
    }
  }
  if (type_bit(f, 87)) {
    const tag_t link = KMC_ask_link_of_geometry(*object);
    if (link != NULL_TAG && displayed && highlight_rule(ctx, link) && take(link))
      return 1;
  }
  if (type_bit(f, 63)) {
    const tag_t component = OCC_ask_component_of_member(*object);
    if (component != NULL_TAG && displayed) {
      const bool listed = on_selected_list(ctx, component);
      // A listed component passes under the highlighted-OK or deselect option. An unlisted one
      // passes only when the context is not deselecting.
      const bool ok = listed ? option(ctx, SEL_OPT_HILITED_OK | SEL_OPT_DESELECT)
                             : !option(ctx, SEL_OPT_DESELECT);
      const bool solid = triple[0] == RM_SOLID_TYPE;
      if (ok && take(component)) {
        // Records that a solid was promoted to its owner.
        if (solid)
          set_flag(ctx, SEL_FLAG_SOLID_PROMOTED, true);
        return 1;
      }
    }
  }
  if (type_bit(f, 15)) {
    tag_t member = *object;
    // An object that is in no group is looked up through its sketch, so the sketch's group can be
    // taken.
    if (!GROUP_is_member_of_some_group(member))
      member = ES_find_sketch_of_member(member);
    const tag_t group = GROUP_ask_first_owning_group(member);
    const bool solid = triple[0] == RM_SOLID_TYPE;
    if (group != NULL_TAG && displayed && highlight_rule(ctx, group) && take(group)) {
      if (solid)
        set_flag(ctx, SEL_FLAG_SOLID_PROMOTED, true);
      return 1;
    }
  }
  // Section lines: an object of a section promotes to its line.
  const bool section_curves = code_bit(f, 83);
  // Type 202 uses mode 6 when section-curve code 83 is on, and mode 0 otherwise. Type 200 always
  // uses mode 0.
  for (const auto &[type, mode] : {std::pair{202, section_curves ? 6 : 0}, std::pair{200, 0}}) {
    if (!type_bit(f, type))
      continue;
    const tag_t section = SX_ask_promoted_object(*object, type, mode);
    if (section != NULL_TAG && displayed && highlight_rule(ctx, section) && take(section))
      return 1;
  }
  return 0;
}

// N. The persistent context's component rule: -1 when it does not apply.
int persistent_component_rule(KVUI_selection_s *ctx, const int triple[3], const bool tests[3]) {
  // Applies only to the persistent context while its filter equals the maximal filter. The type
  // test runs with type 63 disabled, and the filter is restored on return.
  if (ctx != SEL_ask_persistent_context() || !SEL_is_filter_same_as_maximal(ctx, &ctx->filter))
    return -1;
  restore<SEL_filter_s> saved(ctx->filter);
  const int components[] = {63};
  SEL_disable_rm_types(&ctx->filter, 1, components);
  return SEL_test_type(&ctx->filter, triple, tests);
}

bool type_test(tag_t object, KVUI_selection_s *ctx, const int triple[3], int opts,
               const bool tests[3]) {
  // Answers in order: skipped, pre-test procedure, persistent component rule, full type test,
  // non-RM type, then the plain triple test.
  if (opts & SEL__OPT_NO_TYPE_TEST)
    return true;
  if (SEL_pre_test_type_fn_t pre = ctx->filter.pre_test_type_proc) {
    int answer = pre(object, ctx, triple);
    if (answer < -1 || answer > 1) {
      if (kvui::checking())
        kvui::report(std::source_location::current(),
                     "Invalid return value for pre_test_type_proc = %d\n", answer);
      answer = -1;
    }
    // -1 defers to the later tests. Answers outside -1..1 are reported and treated as -1.
    if (answer != -1)
      return answer == 1;
  }
  if (opts & SEL__OPT_PERSISTENT_COMPONENTS) {
    const int rule = persistent_component_rule(ctx, triple, tests);
    if (rule != -1)
      return rule == 1;
  }
  if (opts & SEL__OPT_FULL_TYPE_TEST)
    return SEL_test_type_full(object, &ctx->filter, triple) != 0;
  if (!SEL_is_rm_object(object))
    return SEL_test_nonrm_type(&ctx->filter, SEL_ask_nonrm_type(object));
  return SEL_test_type(&ctx->filter, triple, tests) != 0;
}

// C.
int SEL__ask_is_selectable(tag_t *object, KVUI_selection_s *ctx, int triple[3], int opts,
                      bool *promoted) {
  // A solid skips the first type test and visibility. Its colour, font, width and highlight checks
  // run only for faces (subtype 2).
  bool tests[3] = {true, false, (opts & SEL__OPT_TRAVERSE_BYPASS) != 0};
  bool checks[3] = {true, true, true};
  const bool solid = triple[0] == RM_SOLID_TYPE;
  if (solid) {
    tests[0] = false;
    checks[0] = false;
    checks[2] = triple[1] == 2;
  }
  *promoted = false;
  const bool solids_switch = (opts & SEL__OPT_FILTER_SOLIDS) != 0;
  const bool rm = SEL_is_rm_object(*object);
  // A display object takes its own path: it never goes through promotion or the regular-object
  // flag.
  if (triple[0] == 149) {
    // A display object: a handle the gesture engine accepts, or one the
    // display lets be selected, when the context takes display objects.
    const bool handle = flag(ctx, SEL_FLAG_HANDLES) && GIT_is_hdl_selble(ctx, *object) > 0;
    if (handle)
      checks[2] = false;
    else if (!flag(ctx, SEL_FLAG_DISPLAY_OBJECTS) || !SEL_test_type(&ctx->filter, triple, tests) ||
             !DISP_OBJ_is_selectable(*object))
      return 0;
    if (!run_basic(ctx, *object, checks, triple, false))
      return 0;
    return SEL__filter_plus(object, triple, solids_switch, ctx);
  }
  // All other objects need the regular flag on.
  if (!flag(ctx, SEL_FLAG_REGULAR))
    return 0;
  int status = -1;
  const bool feature = triple[0] == 205;
  // Promote-only skips the object's own test, and a type 205 object then has nothing to promote
  // to.
  if (opts & SEL__OPT_PROMOTE_ONLY) {
    if (feature)
      return 0;
  } else if (type_test(*object, ctx, triple, opts, tests)) {
    status = SEL__test_selectable(ctx, *object, triple, checks, opts);
    if (status == 1) {
      // Non-RM objects skip filter_plus.
      const bool passes_filters = !rm || SEL__filter_plus(object, triple, solids_switch, ctx) == 1;
      if (feature && !passes_filters)
        return 0;
      // An object that fails the filters or the list test is sent on to promotion with -1, while a
      // feature (type 205) that fails the filters is refused outright.
      if (!feature && (!passes_filters || (!solid && !SEL__test_on_list(ctx, *object))))
        status = -1;
    }
    if (status != -1)
      return status;
  } else if (feature) {
    return 0;
  }
  if (!rm)
    return 0; // nothing to promote to: refused, the same on every test
  if (opts & SEL__OPT_NO_PROMOTE)
    return 0;
  *promoted = true;
  status = SEL__test_non_selectable(object, ctx, triple, opts);
  if (status == 1)
    status = SEL__filter_plus(object, triple, solids_switch, ctx);
  return status;
}

// Whether an owned object stands on its own: selectable, of a wanted
// subtype code, accepted by the filter procedures and shown in the view.
bool owned_object_selectable(tag_t object, KVUI_selection_s *ctx, int opts) {
  // The object is tested as itself. Promotion may change the copy in tested, but every later step
  // uses the original. It must also match a wanted subtype code, pass the filter procedures and be
  // in the view's index.
  int triple[3];
  ask_triple(object, triple);
  tag_t tested = object;
  bool promoted = false;
  if (SEL__ask_is_selectable(&tested, ctx, triple, opts, &promoted) != 1)
    return false;
  const bool codes_only[3] = {true, false, false};
  if (!SEL_test_type(&ctx->filter, triple, codes_only))
    return false;
  tag_t filtered = object;
  ask_triple(object, triple);
  if (!SEL__filter(ctx, &filtered, triple))
    return false;
  double box[4];
  return DSS_IIF_lookup_box(ctx->view, object, box);
}

// B5. The owner a pick of an owned object selects: the object itself when
// its owner's class lets it stand alone and it passes, else the topmost
// owner; `keep` says whether the object may still go on when the owner
// is refused.
tag_t SEL__promote_to_owning_udo(tag_t object, KVUI_selection_s *ctx, int opts, bool *keep) {
  *keep = true;
  tag_t current = object;
  int owned_selection = 0;
  // The model refuses owner loops; the bound keeps a bad answer finite.
  for (int steps = 0; UDOBJ_is_owned(current) && steps < 1000; ++steps) {
    const tag_t owner = UDOBJ_ask_owning_udo(current);
    int flag = 0;
    UDOBJ_ask_class_id_of_tag(owner, &flag);
    owned_selection = UDOBJ_ask_owned_object_selection(owner);
    // Stops at the first level whose owner has class flag 0 and owned selection other than 1, and
    // whose owned object stands alone. Example: object X under owner A with flag 0 and selection 0
    // returns X when X passes.
    if (flag == 0 && owned_selection != 1 && owned_object_selectable(current, ctx, opts))
      return current;
    current = owner;
  }
  // Only the last owner visited decides keep. With owned selection 1, refusing that owner refuses
  // the pick.
  if (owned_selection == 1)
    *keep = false;
  return current;
}

// B.
int SEL__full_test_candidate(tag_t object, KVUI_selection_s *ctx, int opts, tag_t *result,
                        bool *promoted) {
  *result = object;
  // For an owned RM object, a selectable promotion result replaces the object. A refused owner
  // drops the pick when keep is false; otherwise testing goes on with the original object.
  if (SEL_is_rm_object(object) && UDOBJ_is_owned(object)) {
    bool keep = true;
    const tag_t owner = SEL__promote_to_owning_udo(object, ctx, opts, &keep);
    int owner_triple[3];
    ask_triple(owner, owner_triple);
    tag_t tested = owner;
    bool owner_promoted = false;
    if (SEL__ask_is_selectable(&tested, ctx, owner_triple, opts, &owner_promoted) == 1)
      object = tested;
    else if (!keep)
      return 0;
    *result = object;
  }
  int triple[3];
  ask_triple(object, triple);
  // Faces go on like every other object: the surface-pole checks belong to
  // pole editing, which no pick asks for here.
  tag_t current = object;
  // The full selectable test then runs on whatever object is current, so an accepted owner is
  // tested again here.
  const int status = SEL__ask_is_selectable(&current, ctx, triple, opts, promoted);
  *result = current;
  return status;
}

} // namespace

namespace sel {
int filter_plus_object(tag_t *object, int triple[3], bool solids, KVUI_selection_s *ctx) {
  return SEL__filter_plus(object, triple, solids, ctx);
}
} // namespace sel

void SEL__create_sel_test_data(KVUI_selection_s *ctx) {
  if (ctx == nullptr)
    return;
  // An existing cache is emptied and reset to view 0 rather than replaced.
  if (auto *cache = cache_of(ctx)) {
    cache->empty();
    cache->view = 0;
    ERROR_note("Selection processing should have cleared these!!");
    return;
  }
  ctx->test_data = new test_data_s;
}

void SEL__delete_sel_test_data(KVUI_selection_s *ctx) {
  if (ctx == nullptr)
    return;
  delete cache_of(ctx);
  ctx->test_data = nullptr;
}

int SEL__test_candidate(tag_t object, KVUI_selection_s *ctx, int opts, tag_t *result,
                        bool *promoted) {
  // Null output pointers are replaced by locals, so the tests below can always write through them.
  tag_t ignored_result = object;
  bool ignored_promoted = false;
  if (result == nullptr)
    result = &ignored_result;
  if (promoted == nullptr)
    promoted = &ignored_promoted;
  *result = object;
  *promoted = false;
  if (ctx == nullptr || object == NULL_TAG)
    return 0;
  int status = 0;
  if (test_data_s *cache = cache_of(ctx)) {
    int quick = -1;
    // A change of view empties both sets, since every answer depends on the view.
    if (cache->view != ctx->view) {
      cache->empty();
      cache->view = ctx->view;
    } else if (OM_is_in_tag_set(cache->valid, object)) {
      quick = 1;
    } else if (OM_is_in_tag_set(cache->invalid, object)) {
      quick = 0;
    }
    if (quick == 0)
      return 0;
    // A cached accept still rechecks highlighting, because that can change between picks. If the
    // recheck fails, the object moves to the invalid set.
    if (quick == 1) {
      if (SEL__check_highlighting(ctx, object, true))
        return 1;
      OM_remove_from_tag_set(cache->valid, object);
      OM_insert_into_tag_set(cache->invalid, object);
      return 0;
    }
    status = SEL__full_test_candidate(object, ctx, opts, result, promoted);
    // Only answers about the picked object itself are cached. A promoted result is not stored
    // under the picked tag.
    if (*result == object)
      OM_insert_into_tag_set(status == 1 ? cache->valid : cache->invalid, object);
  } else {
    status = SEL__full_test_candidate(object, ctx, opts, result, promoted);
  }
  if (status != 1)
    return 0;
  // Applies to fresh answers only; a cached accept returns before this check.
  if (GIT_is_chain_gesture(ctx)) {
    // Chaining needs a curve or an edge.
    int triple[3];
    ask_triple(*result, triple);
    const bool curve = triple[0] == 3 || triple[0] == 5 || triple[0] == 6 || triple[0] == 9;
    const bool edge = triple[0] == RM_SOLID_TYPE && triple[1] == 3;
    if (!curve && !edge)
      return 0;
  }
  return 1;
}

bool SEL_call_sel_filter_procs(tag_t *object, int *type_subtype, KVUI_selection_s *ctx) {
  if (ctx == nullptr || object == nullptr)
    return false;
  // Later procedures may see a remapped gesture, and the restore puts ctx->g back on every return,
  // including the catch.
  restore<std::int32_t> gesture(ctx->g);
  try {
    bool result = true;
    void *data = nullptr;
    if (SEL_filter_fn_t session = session_filter(&data)) {
      // The session filter can end the test alone. The toolkit filter runs only for types it is
      // enabled for, and its answer decides whether filterProc runs.
      result = session(object, type_subtype, data, ctx) != 0;
      if (!result)
        return false;
    }
    if (SEL_toolkit_filter_fn_t toolkit = ctx->filter.toolkit_filter_proc;
        toolkit != nullptr && type_subtype != nullptr &&
        SEL_is_type_enabled_for_toolkit(&ctx->filter, type_subtype[0], type_subtype[1]))
      result = toolkit(object, type_subtype, ctx) != 0;
    // When any of the 0xac type bits is set, gestures 13 and 14 are shown to filterProc and the
    // post filter as 1, and gesture 24 as 3.
    if (ctx->type & 0xacu) {
      if (ctx->g == 13 || ctx->g == 14)
        ctx->g = 1;
      else if (ctx->g == 24)
        ctx->g = 3;
    }
    if (result && ctx->filter.filterProc != nullptr) {
      const int answer = ctx->filter.filterProc(object, type_subtype, ctx->appl_data, ctx);
      if ((answer < 0 || answer > 1) && kvui::checking())
        kvui::report(std::source_location::current(),
                     "Filter function return value should be 0 or 1. \n");
      // Any non-zero answer, even one outside 0..1, accepts the object.
      result = answer != 0;
    }
    if (SEL_filter_fn_t post = post_filter(&data); result && post != nullptr)
      result = post(object, type_subtype, data, ctx) != 0;
    return result;
  } catch (...) {
    // A procedure that fails refuses the object; the pick goes on.
    if (kvui::checking())
      ERROR_trace("\nSEL_call_sel_filter_procs: Rejecting tag=%u[%d,%d] in ERROR_RECOVER block\n",
                  *object, type_subtype != nullptr ? type_subtype[0] : 0,
                  type_subtype != nullptr ? type_subtype[1] : 0);
    return false;
  }
}

int SEL_is_selected_obj_selectable(SEL_selected_object_s *record, KVUI_selection_s *ctx) {
  if (record == nullptr || ctx == nullptr || SEL_is_nonrm_object_struct(record))
    return 0;
  // Tests the record's own triple with the full type test, then filter_plus with solids allowed. A
  // replacement from filter_plus is written back to the record.
  int triple[3] = {record->type, record->subtype, record->omtype};
  if (!SEL_test_type_full(record->eid, &ctx->filter, triple))
    return 0;
  tag_t object = record->eid;
  if (!SEL__filter_plus(&object, triple, true, ctx))
    return 0;
  record->eid = object;
  // A type 205 object is accepted only in the work part. Anything else has its eid adjusted for
  // the context's scope.
  if (triple[0] == 205)
    return PART_ask_part_of_object(object) == PART_ask_work_part();
  SEL_adjust_for_context_scope(ctx, object, &record->eid);
  return 1;
}

namespace {

struct name_view_s {
  KVUI_selection_s *ctx;
  tag_t object;
  const int *triple;
  bool full;
  int found = 0;
};

bool name_visible_in(KVUI_selection_s *ctx, tag_t object, const int triple[3], bool full, int view,
                     int depth = 0);

// Members of a group, sketch or link, tested in one view with full off.
struct members_s {
  KVUI_selection_s *ctx;
  int view;
  int depth;
  bool any = false;
};

// Groups and sketches may hold each other; a walk deeper than this is a
// loop in the model, not an owner worth visiting.
constexpr int MAX_OWNER_DEPTH = 64;

bool member_visible(MODEL_tag_t member, void *data) {
  auto *m = static_cast<members_s *>(data);
  int triple[3];
  ask_triple(member, triple);
  // Each nested owner is one level deeper, so a chain of owners stops after MAX_OWNER_DEPTH
  // levels.
  m->any = name_visible_in(m->ctx, member, triple, false, m->view, m->depth + 1);
  return m->any;
}

bool overlaps(const double box[4], const double bounds[4]) {
  // Boxes are (xmin, ymin, xmax, ymax) and edges count as overlapping: {0,0,1,1} and {1,1,2,2}
  // overlap.
  return !(box[2] < bounds[0] || box[0] > bounds[2] || box[3] < bounds[1] || box[1] > bounds[3]);
}

// Whether the object is visible, as name selection needs, in one view.
bool name_visible_in(KVUI_selection_s *ctx, tag_t object, const int triple[3], bool full,
                     int view, int depth) {
  if (depth > MAX_OWNER_DEPTH)
    return false;
  members_s members{ctx, view, depth};
  // Groups and sketches are visible through any member, tested with the full checks off.
  if (triple[0] == 15) {
    ES_loop_over_group(object, member_visible, &members);
    return members.any;
  }
  if (triple[0] == 134) {
    ES_loop_over_sketch(object, 0, member_visible, &members);
    return members.any;
  }
  double bounds[4], box[4];
  if (!DSS_VIEW_ask_bounds(view, bounds))
    return false;
  // The object must be in the view's index and overlap the view's bounds. The basic test runs with
  // ctx->view switched to that view and restored afterwards.
  if (DSS_IIF_lookup_box(view, object, box) && overlaps(box, bounds)) {
    const bool checks[3] = {true, true, full};
    restore<std::int32_t> current_view(ctx->view, view);
    if (run_basic(ctx, object, checks, triple, false))
      return true;
  }
  if (triple[0] == 87) { // a link is visible through its geometry
    KMC_loop_over_link_geometry(object, member_visible, &members);
    return members.any;
  }
  return false;
}

bool try_view(int view, void *data) {
  auto *w = static_cast<name_view_s *>(data);
  // Returning true stops the loop at the first view in which the object is visible.
  if (!name_visible_in(w->ctx, w->object, w->triple, w->full, view))
    return false;
  w->found = view;
  return true;
}

// The first view in which the object is visible becomes the context's view.
int SEL__check_name_visibility(tag_t object, const int triple[3], KVUI_selection_s *ctx, bool full) {
  const int type = triple[0];
  // Type 31 objects other than subtype 12 always pass. With the no-visibility flag, types 60, 63
  // and 205 pass without any view being looked at.
  if (type == 31 && triple[1] != 12)
    return 1;
  if (flag(ctx, SEL_FLAG_NO_VISIB_CHECK) && (type == 60 || type == 63 || type == 205))
    return 1;
  name_view_s walk{ctx, object, triple, full};
  DSS_VIEW_loop_over_views(try_view, &walk);
  if (walk.found == 0)
    return 0;
  // The context's view is changed as a side effect, to the view where the object was found.
  ctx->view = walk.found;
  return 1;
}

} // namespace

bool SEL_ask_name_selectable(tag_t *object, const int type_subtype[3], KVUI_selection_s *ctx) {
  if (object == nullptr || ctx == nullptr || type_subtype == nullptr)
    return false;
  return SEL__check_name_visibility(*object, type_subtype, ctx, true) == 1;
}

bool SEL_test_psc_candidate(tag_t object, KVUI_selection_s *ctx, tag_t *result) {
  if (result != nullptr)
    *result = object;
  if (ctx == nullptr)
    return false;
  // A dead object, or any object while the no-visibility flag is set, passes without testing.
  if (!OM_is_object_alive(object) || flag(ctx, SEL_FLAG_NO_VISIB_CHECK))
    return true;
  return SEL__test_candidate(object, ctx, 0x413, result, nullptr) != 0;
}

bool SEL__smdm_test_candidate(KVUI_selection_s *ctx, tag_t object, int flags, tag_t parent,
                              bool map_parent, tag_t *result) {
  // Never promotes and always uses the full type test. Flag bits 1, 2 and 4 each turn off one
  // further test: type, selected list and highlighting.
  int opts = SEL__OPT_NO_PROMOTE | SEL__OPT_FULL_TYPE_TEST;
  if (flags & 1)
    opts |= SEL__OPT_NO_TYPE_TEST;
  if (flags & 2)
    opts |= SEL__OPT_NO_SEL_LIST_TEST;
  if (flags & 4)
    opts |= SEL__OPT_NO_HILITE_TEST;
  if (parent != NULL_TAG && map_parent) {
    // A prototype RM object is mapped to its occurrence under the parent's part occurrence when
    // one is found.
    if (SEL_is_rm_object(object) && !OCC_is_occurrence(object)) {
      if (const tag_t occ = OCC_find_occurrence(OCC_ask_part_occurrence(parent), object))
        object = occ;
    } else if (!SEL_is_rm_object(object) && kvui::checking()) {
      ERROR_note("Got a Non-RM specific candidate (%u) whose parent (%u) is an occurrence.",
                 object, parent);
    }
  }
  if (ctx == nullptr)
    return false;
  // The pick-test library's question must not change the current candidate.
  restore<SEL_selected_object_s> candidate(ctx->candidate);
  return SEL__test_candidate(object, ctx, opts, result, nullptr) != 0;
}

void sel_ftn_test_selectability(const tag_t *object, const int *options, int *status) {
  if (status == nullptr)
    return;
  *status = 0;
  if (object == nullptr)
    return;
  // Uses a stack context with the common filter and the work view. Its lists and test data are
  // freed before returning.
  KVUI_selection_s ctx{};
  SEL_set_defaults(&ctx, 0, options != nullptr ? static_cast<std::uint32_t>(*options) : 0, nullptr,
                   nullptr, nullptr);
  SEL_load_filter_from_common(&ctx.filter);
  ctx.view = DSS_VIEW_ask_work_view();
  *status = SEL__test_candidate(*object, &ctx, 0, nullptr, nullptr);
  SEL__free_context_lists(&ctx);
  SEL__delete_sel_test_data(&ctx);
}

bool SEL__edge_visible_in_any_view(tag_t edge) {
  struct look_s {
    tag_t edge;
    bool seen = false;
  } look{edge};
  DSS_VIEW_loop_over_views(
      [](int view, void *data) {
        auto *l = static_cast<look_s *>(data);
        double box[4];
        // Returning true stops the walk at the first view that indexes the edge.
        l->seen = DSS_IIF_lookup_box(view, l->edge, box);
        return l->seen;
      },
      &look);
  return look.seen;
}

bool SEL_convert_dual_feature(const KVUI_selection_s *ctx, const SEL_selected_object_s *in,
                              SEL_selected_object_s *out) {
  if (in == nullptr || out == nullptr)
    return false;
  *out = *in;
  out->tool_data = nullptr; // the tool data stays with the record it came with
  if (ctx == nullptr || !OM_is_object_alive(in->eid) || SEL_ask_entity_type(in->eid) != 205)
    return false;
  const bool sketch_class = class_bit(ctx->filter, 87), curve_class = class_bit(ctx->filter, 88);
  // Nothing is converted when both the sketch and curve classes are enabled.
  if (sketch_class && curve_class)
    return false;
  const std::vector<MODEL_tag_t> general = MODL_ask_general_objects_of_feature(in->eid);
  // The feature must have exactly one general object.
  if (general.size() != 1)
    return false;
  int type = 0, subtype = 0;
  SEL_ask_entity_type_and_subtype(general.front(), &type, &subtype);
  const bool dual_sketch = type == 134 && !sketch_class;
  const bool dual_curve = (type == 196 || type == 197) && !curve_class;
  // Example: a feature whose only general object is type 196, with class 88 off, becomes that
  // object in out.
  if (!dual_sketch && !dual_curve)
    return false;
  out->eid = general.front();
  out->type = static_cast<decltype(out->type)>(type);
  out->subtype = static_cast<decltype(out->subtype)>(subtype);
  return true;
}

bool SEL__check_obj_within_z(tag_t object, int, const SEL_z_check_s *check) {
  if (check == nullptr)
    return true;
  // bounds is a three-bit mask of the section bounds to test. A value of 5 (binary 101) tests
  // bounds 0 and 2.
  const int bounds = (check->flags & SEL_ZCHECK_SECTIONS) >> 1;
  const bool sectioning = (check->flags & SEL_ZCHECK_TRANSIENT) != 0;
  double box[6];
  if (bounds != 0 && (!sectioning || !DSS_is_exempt_from_sectioning(object))) {
    if (!DSS_ask_object_box3(object, box))
      return false;
    // Each corner's bits choose min or max per axis: corner 5 is (box[3], box[1], box[5]). The
    // object is kept if any corner lies inside every enabled bound.
    for (int corner = 0; corner < 8; ++corner) {
      const double p[3] = {box[(corner & 1) ? 3 : 0], box[(corner & 2) ? 4 : 1],
                           box[(corner & 4) ? 5 : 2]};
      bool kept = true;
      for (int k = 0; k < 3 && kept; ++k) {
        if (((bounds >> k) & 1) == 0)
          continue;
        int inside = 0;
        double value = 0;
        h318(p, check->section_bounds[k][0], check->section_bounds[k][1], &inside, &value);
        kept = inside != 0;
      }
      if (kept)
        return true;
    }
    return false;
  }
  if (check->flags & SEL_ZCHECK_CLIP) {
    // An object without a box spans every depth.
    if (!DSS_ask_object_box3(object, box))
      box[2] = -1e20, box[5] = 1e20;
    // Depths are measured relative to entsel.T[2]. With a status of 1, a far depth beyond
    // front_limit, or a near depth below back_limit, refuses the object.
    const double near = box[2] - entsel.T[2], far = box[5] - entsel.T[2];
    if (check->front_status == 1 && far > check->front_limit)
      return false;
    if (check->back_status == 1 && near < check->back_limit)
      return false;
  }
  return true;
}
