// Smaller section services: adding one entity to a section by the rule
// that suits it, and the seed of the current context's record.
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "featmodel/modl/features.h"
#include "featmodel/sc/rules.h"
#include "featmodel/sc/sections.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/temp_entities.h"
#include "mxkernel/kernel.h"
#include "../sc_internal.h"
#include "sections_internal.h"
#include <kvui/sel_intent_sections.h>

namespace {

// Subtype value that a solid-type entity reports when it is a whole body; rule_for tests it only
// after the face and edge subtypes.
constexpr int SUBTYPE_BODY = 0;

// The rule that adds one entity: its kind and the tag its input lists.
struct single_rule_s {
  // Kind used when no branch of rule_for matches, such as a curve with no owning feature, which is
  // then added as a single curve.
  int kind = SC_CURVE_DUMB_CURVES;
  tag_t tag = NULL_TAG;
  bool body = false; // the input names a body, not a list
  // A nonzero code marks the entity as one that cannot be added; UI_SC_edit_add_entity then skips
  // the edit and reports this code.
  int error = 0;
};

// Chooses the rule by entity type. A curve, sketch or feature with an owning feature that is not a
// feat frec is swapped for that feature under a feature-curves rule. A face takes its boundary
// edges and an edge stays a single edge. A body gets the sheet-boundary rule, which names the body
// itself rather than a list.
single_rule_s rule_for(tag_t entity) {
  single_rule_s rule;
  rule.tag = entity;
  int type = 0, subtype = 0;
  sc::type_of(entity, &type, &subtype);
  // The owning feature is asked only when the entity's part is fully loaded; otherwise it stays
  // NULL_TAG, which rules out the feature-curves branch.
  const tag_t feature = PART_is_object_fully_loaded(entity) ? MODL_ask_feature_of_rm_entity(entity) : NULL_TAG;
  if (type != RM_SOLID_TYPE && feature != NULL_TAG && !FREC_is_a_feat_frec(feature) &&
      (sc::is_curve(entity) || type == sc::TYPE_SKETCH || type == sc::TYPE_FEATURE)) {
    rule.kind = SC_CURVE_FEATURE_CURVES;
    rule.tag = feature;
  } else if (type == RM_SOLID_TYPE && subtype == sc::SUBTYPE_FACE) {
    rule.kind = SC_EDGE_BOUNDARY_EDGES;
  } else if (type == RM_SOLID_TYPE && subtype == sc::SUBTYPE_EDGE) {
    rule.kind = SC_EDGE_DUMB_EDGES;
  } else if (type == RM_SOLID_TYPE && subtype == SUBTYPE_BODY) {
    // A sleeping body is refused along with a non-sheet one, but kind and body are still set so
    // the rule is complete.
    if (OM_is_object_asleep(entity) || !ES_solid_is_a_sheet_body(entity))
      rule.error = SC_ERR_NOT_A_SHEET;
    rule.kind = SC_EDGE_SHBNDARY_EDGES;
    rule.body = true;
  }
  return rule;
}

// Accepts the same types that the check text of UI_SC_edit_add_entity spells out.
bool allowed_type(tag_t entity) {
  int type = 0, subtype = 0;
  sc::type_of(entity, &type, &subtype);
  return type == RM_SOLID_TYPE || sc::is_curve(entity) || type == sc::TYPE_SKETCH || type == sc::TYPE_FEATURE;
}

} // namespace

// Sets an undo mark first, then builds one rule, adds it to the section and shows the result.
// Returns false after showing the error and rolling back to the mark.
bool UI_SC_edit_add_entity(tag_t entity, double tolerance, bool self_crossing_allowed, bool journaled,
                           SC_section_s *section) {
  // Passing false selects the data manager's undo rather than the session's, whatever `journaled`
  // says; the mark is deleted when the function returns.
  sc::sections::step_mark_c mark(false, sc::sections::MARK_FAILURE_TEXT);
  ERROR_check(allowed_type(entity),
              "type == RM_solid_type || type == RM_line_type || type == RM_circle_type || type == RM_conic_type || "
              "type == RM_spline_type || type == RM_sketch_type || type == RM_feature_type");
  const single_rule_s rule = rule_for(entity);
  int result = rule.error;
  if (result == 0 && section != nullptr) {
    // The input is initialised for the rule's kind and freed with the same kind. `tags` points at
    // the local rule's tag, which outlives the add call.
    QJ_SC_input_data_s input{};
    SC_init_input_data(rule.kind, &input);
    if (rule.body) {
      input.body.body = rule.tag;
    } else {
      input.entities.count = 1;
      input.entities.tags = &rule.tag;
    }
    double distance = 0, chaining = 0, angle = 0;
    // The section's own distance and angle tolerances go to the add alongside the caller's
    // tolerance.
    SC_section_ask_tolerances(section, &distance, &chaining, &angle);
    const double origin[3] = {0, 0, 0};
    result = sc::sections::guarded_edit([&] {
      return SC_section__add_rules_to_section(section, 1, &rule.kind, &input, tolerance, distance, angle, NULL_TAG,
                                              NULL_TAG, NULL_TAG, origin, self_crossing_allowed, journaled, 0);
    });
    SC_free_input_data(rule.kind, &input);
    // When self-crossing is allowed, a self-intersection counts as success; otherwise the outcome
    // of the self-intersection check becomes the result.
    if (result == SC_ERR_SELF_INTERSECTION)
      result = self_crossing_allowed ? 0 : UI_SC_check_and_display_self_intersections(section);
    UI_SC_section_show(section, false);
  } else if (section == nullptr && result == 0) {
    result = SC_ERR_NO_SECTION;
  }
  // Any nonzero code, whether from the rule, the add or the self-intersection check, shows the
  // error box and rolls back to the mark.
  if (result != 0) {
    sc::sections::show_cannot_add(result);
    mark.undo();
    return false;
  }
  return true;
}

// Fills each non-null output from the current context's record. With no context or no record, the
// seed is NULL_TAG and both points are the origin.
void UI_SC_ask_seed_entity(tag_t *seed, PNT3_s *seed_point, PNT3_s *position) {
  const KVUI_selection_s *context = SEL_ask_current_selection_context();
  const auto *record = context != nullptr ? static_cast<const UI_SC_tbr_data_s *>(context->sc_data) : nullptr;
  const PNT3_s zero{0, 0, 0};
  if (seed != nullptr)
    *seed = record != nullptr ? record->seed : NULL_TAG;
  if (seed_point != nullptr)
    *seed_point = record != nullptr ? PNT3_s{record->seed_point[0], record->seed_point[1], record->seed_point[2]} : zero;
  if (position != nullptr)
    *position = record != nullptr ? PNT3_s{record->seed_position[0], record->seed_position[1], record->seed_position[2]}
                                  : zero;
  // Traces the record only when error checking is above zero and the UI_SC_tbr debug flag is set.
  if (ERROR_ask_checking_level() > 0 && RDEBUG_ask_flag("UI_SC_tbr", RDEBUG_FLAG_ON) && record != nullptr) {
    ERROR_lprintf("UI_SC_ask_seed_entity:\n");
    ERROR_lprintf("seed = %d, sel_pos = (%f, %f, %f)\n", static_cast<int>(record->seed), record->seed_position[0],
                  record->seed_position[1], record->seed_position[2]);
    ERROR_lprintf("seed_point = (%f, %f, %f)\n", record->seed_point[0], record->seed_point[1], record->seed_point[2]);
  }
}
