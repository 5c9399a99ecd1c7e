// The face rules: each widens a picked face into faces the feature-modelling
// library collects, offers each to the application's rule filter and
// selects the accepted ones with the rule attached. Region and tangent
// region take their boundary faces in a multiple-picks context first.
#include <algorithm>
#include <vector>

#include "basesvc/errors/error.h"
#include "featmodel/modl/features.h"
#include "featmodel/sc/rules.h"
#include "kvui/base/release.h"
#include "mxkernel/kernel.h"
#include "seli/ui/intent/sc_internal.h"
#include <kvui/git.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_hilite.h>

namespace {

// Reports whether the selection context carries a rule record; the tangent filter uses it to let
// every candidate through when there is none.
bool has_context_record(KVUI_selection_s *context) { return sc::record_of(context) != nullptr; }

tag_t body_of(tag_t face) { return ES_solid_ask_body(face); }

// The earlier release hands the application its own rule numbers for the
// region boundary and feature faces.
constexpr int EARLIER_REGION_RULE_KIND = 13;
// Used in place of SC_FACE_FEATURE_FACES when the earlier release is in force, as the region
// number above replaces SC_FACE_REGION_FACES.
constexpr int EARLIER_FEATURE_RULE_KIND = 14;

// ---- Candidate filters ----
bool single_face_filter(tag_t candidate, KVUI_selection_s *context) {
  // With no record, or a candidate that is not a face, the filter lets the candidate through
  // unchanged.
  const UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr || !sc::is_face(candidate))
    return true;
  QJ_SC_input_data_s input;
  const tag_t faces[1] = {candidate};
  // The one-face input points at `faces`, so it stays valid only while this call runs.
  const int kind = sc::single_rule_of(candidate, &input, faces);
  return sc::rule_filter_accepts(record, candidate, kind, &input);
}

// The region and tangent filters: never a pick again, always on the body of
// every pick, then the rule filter with the region the candidate would bound.
bool region_like_filter(tag_t candidate, KVUI_selection_s *context, int kind) {
  const UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr)
    return true;
  // A null picks array counts as no picks, whatever n_picks holds.
  const int n_picks = record->picks != nullptr ? record->n_picks : 0;
  for (int at = 0; at < n_picks; ++at) {
    if (record->picks[at] == candidate)
      return false;
    // Rejecting on the first pick on another body means every candidate must share the body of
    // each earlier pick.
    if (body_of(record->picks[at]) != body_of(candidate))
      return false;
  }
  // With no rule filter there is nothing more to ask, so the region input is not built.
  if (record->rule_filter == nullptr)
    return true;
  QJ_SC_input_data_s input;
  SC_init_input_data(kind, &input);
  std::vector<SC_tag_t> boundary;
  // Example: picks {A, B} and candidate C give seed A and boundary {B, C}, count 2; with no picks
  // the candidate is the seed, the boundary pointer is null and its count 0.
  if (n_picks > 0) {
    input.region.seed = record->picks[0];
    boundary.assign(record->picks + 1, record->picks + n_picks);
    boundary.push_back(candidate);
  } else {
    input.region.seed = candidate;
  }
  input.region.boundary_count = static_cast<int>(boundary.size());
  input.region.boundary = boundary.empty() ? nullptr : boundary.data();
  // Tangent regions always take the record's angle tolerance; plain regions take it only under the
  // earlier release.
  if (kind == SC_FACE_TANGENT_FACES || kvui::earlier_release)
    input.region.angle_tolerance = record->angle_tolerance;
  // Only the region kind is renumbered for the earlier release; the tangent kind is offered as it
  // is.
  const int offered_kind = kvui::earlier_release && kind == SC_FACE_REGION_FACES ? EARLIER_REGION_RULE_KIND : kind;
  return sc::rule_filter_accepts(record, candidate, offered_kind, &input);
}

bool region_filter(tag_t candidate, KVUI_selection_s *context) {
  // Unlike the tangent filter, this one runs the region check even on candidates that are not
  // faces.
  return region_like_filter(candidate, context, SC_FACE_REGION_FACES);
}

bool tangent_filter(tag_t candidate, KVUI_selection_s *context) {
  // No record or a non-face candidate passes without the region check.
  if (!has_context_record(context) || !sc::is_face(candidate))
    return true;
  return region_like_filter(candidate, context, SC_FACE_TANGENT_FACES);
}

bool body_filter(tag_t candidate, KVUI_selection_s *context) {
  const UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr || !sc::is_face(candidate))
    return true;
  QJ_SC_input_data_s input;
  SC_init_input_data(SC_FACE_BODY_FACES, &input);
  input.body.body = body_of(candidate);
  // The body, not the picked face, is what the rule filter is offered here.
  return sc::rule_filter_accepts(record, input.body.body, SC_FACE_BODY_FACES, &input);
}

bool adjacent_filter(tag_t candidate, KVUI_selection_s *context) {
  const UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr || !sc::is_face(candidate))
    return true;
  QJ_SC_input_data_s input;
  SC_init_input_data(SC_FACE_ADJACENT_FACES, &input);
  input.adjacent.face = candidate;
  return sc::rule_filter_accepts(record, candidate, SC_FACE_ADJACENT_FACES, &input);
}

// Builds a one-feature input and asks the rule filter about `offered`, which may be the feature
// itself or one of its faces.
bool feature_accepted(const UI_SC_tbr_data_s *record, tag_t offered, tag_t feature) {
  QJ_SC_input_data_s input;
  SC_init_input_data(SC_FACE_FEATURE_FACES, &input);
  const SC_tag_t features[1] = {feature};
  input.entities.count = 1;
  input.entities.tags = features;
  return sc::rule_filter_accepts(record, offered,
                                 kvui::earlier_release ? EARLIER_FEATURE_RULE_KIND : SC_FACE_FEATURE_FACES, &input);
}

bool feature_filter(tag_t candidate, KVUI_selection_s *context) {
  const UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr || record->rule_filter == nullptr)
    return true;
  if (sc::is_face(candidate)) {
    std::vector<SC_tag_t> features;
    const SC_tag_t face = candidate;
    // Only the first feature found for the face is used; a face with no feature passes.
    SC_FACE__ask_features_of_faces(1, &face, &features);
    if (features.empty())
      return true;
    // A face passes only when the filter accepts both its first feature and the face itself under
    // that feature's input.
    return feature_accepted(record, features[0], features[0]) &&
           feature_accepted(record, candidate, features[0]);
  }
  if (sc::is_feature(candidate))
    return feature_accepted(record, candidate, candidate);
  return true;
}

// ---- Selecting ----
void trace_rule(const char *rule, tag_t seed) {
  // Tracing happens only when the error checking level is above zero.
  if (ERROR_ask_checking_level() > 0)
    ERROR_trace("UI_SC_process_selection:    Selecting [%u] using %s\n", seed, rule);
}

// The picked object alone, without rule data.
int select_single(KVUI_selection_s *context, const SEL_selected_object_s *picked, tag_t face, int view) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  QJ_SC_input_data_s input;
  const tag_t faces[1] = {face};
  const int kind = sc::single_rule_of(face, &input, faces);
  if (!sc::rule_filter_accepts(record, face, kind, &input))
    return UI_SC_DONT_REPORT;
  // Starts from a copy of the pick so its view and points carry over when the selected face is the
  // picked one.
  SEL_selected_object_s object = *picked;
  // The region rule may select the seed rather than the picked face; then a fresh object is built
  // for the seed, keeping only the pick's view.
  if (object.eid != face) {
    int type = 0, subtype = 0;
    sc::type_of(face, &type, &subtype);
    SEL_initialize_selected_object(&object, face, type, subtype);
    object.view = static_cast<std::int16_t>(view);
  }
  // Cleared so the selected copy carries none of the pick's tool data, and the list has no rule
  // data to free for it.
  object.tool_data = nullptr;
  trace_rule("SC_FACE_DUMB_FACES", face);
  GIT_process_selected_object(context, &object);
  SEL_highlight_single(&object);
  SEL_add_to_list(&context->selected_list, &object);
  return UI_SC_REPORT;
}

int collect_and_select(KVUI_selection_s *context, const SEL_selected_object_s *picked, int kind,
                       const QJ_SC_input_data_s *input) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  std::vector<SC_tag_t> faces;
  // A nonzero answer from collection ends the rule with nothing reported.
  if (SC_FACE_find_collected_faces_from_kveids(kind, input, &faces) != 0)
    return UI_SC_DONT_REPORT;
  int selected = 0;
  for (SC_tag_t face : faces) {
    // Each collected face is offered to the rule filter again with the same kind and input;
    // refused faces are skipped.
    if (!sc::rule_filter_accepts(record, face, kind, input))
      continue;
    // The pick's view doubles as the view for single-object selection of each member.
    sc::select_member(context, picked, face, kind, input, picked->view);
    ++selected;
  }
  // An empty collection, or one the filter refused entirely, reports nothing.
  return selected > 0 ? UI_SC_REPORT : UI_SC_DONT_REPORT;
}

// Edges count as allowed when the record picks edges, faces or face-like objects; curves only with
// the curve kind; faces with faces or face-like objects; anything else is refused.
bool kind_allowed(const UI_SC_tbr_data_s *record, tag_t entity) {
  const std::uint32_t kinds = record->entity_kinds;
  if (sc::is_edge(entity))
    return (kinds & (UI_SC_KIND_EDGES | UI_SC_KIND_FACES | UI_SC_KIND_FACE_LIKE)) != 0;
  if (sc::is_curve(entity))
    return (kinds & UI_SC_KIND_CURVES) != 0;
  if (sc::is_face(entity))
    return (kinds & (UI_SC_KIND_FACES | UI_SC_KIND_FACE_LIKE)) != 0;
  return false;
}

// A region or tangent region rule: the first pick opens the boundary picks,
// the second run collects.
int region_rule(KVUI_selection_s *context, SEL_selected_object_s *picked, int kind) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  const tag_t face = picked->eid;
  // A nonzero awaiting_seed marks the first run: the seed pick is checked and further boundary
  // picks are opened instead of collecting.
  if (record->awaiting_seed != 0) {
    if (record->single_pick_test != nullptr &&
        record->single_pick_test(picked, record->single_pick_data) == 1)
      return select_single(context, picked, face, picked->view);
    if (!kind_allowed(record, face))
      return UI_SC_DONT_CARE;
    return sc::start_further_picks(record, context, picked, -1, 1);
  }
  const int n_picks = record->picks != nullptr ? record->n_picks : 0;
  // On the second run the first recorded pick is the seed; without recorded picks the current pick
  // is.
  const tag_t seed = n_picks > 0 ? record->picks[0] : face;
  if (kind == SC_FACE_REGION_FACES) {
    // This overwrites the whole face rule option with the region bit alone, so an unset face rule
    // later resolves to region.
    sc::module().options.face_rule = UI_SC_FACE_REGION_BIT;
    // A region with only its seed and no alternate rules selects the seed by itself; the tangent
    // kind has no such fallback and still collects from the seed.
    if (n_picks <= 1 && record->alt_region_input.rule_count <= 0)
      return select_single(context, picked, seed, picked->view);
  }
  QJ_SC_input_data_s input;
  SC_init_input_data(kind, &input);
  input.region.seed = seed;
  if (kind == SC_FACE_TANGENT_FACES)
    input.region.angle_tolerance = record->angle_tolerance;
  // Alternate region rules take precedence over boundary picks; the boundary array points into the
  // record's picks, and select_member copies it into the pool.
  if (record->alt_region_input.rule_count > 0) {
    input.region.rule_count = record->alt_region_input.rule_count;
    input.region.rule_kinds = record->alt_region_input.rule_kinds;
    input.region.rule_inputs = record->alt_region_input.rule_inputs;
  } else if (n_picks > 1) {
    input.region.boundary_count = n_picks - 1;
    input.region.boundary = record->picks + 1;
  }
  trace_rule(kind == SC_FACE_REGION_FACES ? "SC_FACE_REGION_FACES" : "SC_FACE_TANGENT_FACES", seed);
  // The alternate rule arrays and boundary are borrowed from the record only for this call.
  return collect_and_select(context, picked, kind, &input);
}

} // namespace

namespace sc {

// Tangent and tangent region share one filter; any unknown index falls back to the single-face
// filter.
UI_SC_candidate_filter_fn_t face_filter(int index) {
  switch (index) {
  case UI_SC_FACE_SINGLE:
    return single_face_filter;
  case UI_SC_FACE_REGION:
    return region_filter;
  case UI_SC_FACE_TANGENT:
  case UI_SC_FACE_TANGENT_REGION:
    return tangent_filter;
  case UI_SC_FACE_BODY:
    return body_filter;
  case UI_SC_FACE_FEATURE:
    return feature_filter;
  case UI_SC_FACE_ADJACENT:
    return adjacent_filter;
  default:
    return single_face_filter;
  }
}

int face_rule(KVUI_selection_s *context, SEL_selected_object_s *picked, int index) {
  // No record or no pick means this code has no say in the selection.
  UI_SC_tbr_data_s *record = record_of(context);
  if (record == nullptr || picked == nullptr)
    return UI_SC_DONT_CARE;
  // The pick is recorded as seed, with the candidate's point and context position, before any rule
  // runs.
  record_pick(record, context, picked->eid);
  if (index == UI_SC_FACE_FEATURE) {
    // A feature pick is only handled when it carries a feature candidate record as tool data.
    if (!is_feature(picked->eid) || picked->tool_data == nullptr)
      return UI_SC_DONT_CARE;
    const tag_t feature = picked->eid;
    // The candidate's record stays with the candidate list that owns it.
    record->seed = static_cast<const feature_candidate_s *>(picked->tool_data)->face;
    QJ_SC_input_data_s input;
    SC_init_input_data(SC_FACE_FEATURE_FACES, &input);
    const SC_tag_t features[1] = {feature};
    input.entities.count = 1;
    input.entities.tags = features;
    trace_rule("SC_FACE_FEATURE_FACES", feature);
    // The feature's faces are collected with the feature itself as the one entity of the input.
    return collect_and_select(context, picked, SC_FACE_FEATURE_FACES, &input);
  }
  // Every other face rule needs a face pick.
  if (!is_face(picked->eid))
    return UI_SC_DONT_CARE;
  const tag_t face = picked->eid;
  QJ_SC_input_data_s input;
  switch (index) {
  case UI_SC_FACE_SINGLE:
    return select_single(context, picked, face, picked->view);
  case UI_SC_FACE_BODY:
    SC_init_input_data(SC_FACE_BODY_FACES, &input);
    input.body.body = ES_solid_ask_body(face);
    trace_rule("SC_FACE_BODY_FACES", face);
    return collect_and_select(context, picked, SC_FACE_BODY_FACES, &input);
  case UI_SC_FACE_ADJACENT:
    SC_init_input_data(SC_FACE_ADJACENT_FACES, &input);
    input.adjacent.face = face;
    trace_rule("SC_FACE_ADJACENT_FACES", face);
    return collect_and_select(context, picked, SC_FACE_ADJACENT_FACES, &input);
  case UI_SC_FACE_TANGENT:
    SC_init_input_data(SC_FACE_TANGENT_FACES, &input);
    input.region.seed = face;
    // A plain tangent rule starts from the pick alone, with no boundary faces.
    input.region.angle_tolerance = record->angle_tolerance;
    if (ERROR_ask_checking_level() > 0)
      ERROR_trace("UI_SC_process_selection:    Selecting [%u] SC_FACE_TANGENT_FACES\n", face);
    return collect_and_select(context, picked, SC_FACE_TANGENT_FACES, &input);
  case UI_SC_FACE_REGION:
    return region_rule(context, picked, SC_FACE_REGION_FACES);
  case UI_SC_FACE_TANGENT_REGION:
    return region_rule(context, picked, SC_FACE_TANGENT_FACES);
  default:
    return UI_SC_DONT_CARE;
  }
}

void show_face_prompts(UI_SC_tbr_data_s *record) {
  // No prompt is shown when the record has curve rules.
  if (record == nullptr || has_curve_rules(record))
    return;
  const char *prompt = nullptr;
  // Only the region and tangent region rules have prompts; awaiting_seed chooses between the seed
  // and boundary prompt.
  const int rule = UI_SC_resolve_face_method(record);
  if (rule == UI_SC_FACE_REGION)
    prompt = record->awaiting_seed != 0 ? "Select seed face for region" : "Select boundary faces for region";
  else if (rule == UI_SC_FACE_TANGENT_REGION)
    prompt = record->awaiting_seed != 0 ? "Select seed face for tangent region"
                                        : "Select boundary faces for tangent region";
  if (prompt == nullptr)
    return;
  // The status area is set to an empty message first, then to the prompt.
  KVUI_set_message(UI_STATUS_AREA, "", false, true);
  KVUI_set_message(UI_STATUS_AREA, prompt, false, true);
}

} // namespace sc

int UI_SC_resolve_face_method(UI_SC_tbr_data_s *record) {
  if (record == nullptr)
    return -1;
  // An explicit face rule on the record wins over the module options.
  if (record->face_rule != UI_SC_FACE_ANY)
    return record->face_rule;
  static constexpr struct {
    std::uint32_t bit;
    int index;
  } ORDER[] = {{UI_SC_FACE_SINGLE_BIT, UI_SC_FACE_SINGLE},     {UI_SC_FACE_REGION_BIT, UI_SC_FACE_REGION},
               {UI_SC_FACE_TANGENT_BIT, UI_SC_FACE_TANGENT},   {UI_SC_FACE_TANGENT_REGION_BIT, UI_SC_FACE_TANGENT_REGION},
               {UI_SC_FACE_BODY_BIT, UI_SC_FACE_BODY},         {UI_SC_FACE_ADJACENT_BIT, UI_SC_FACE_ADJACENT},
               {UI_SC_FACE_FEATURE_BIT, UI_SC_FACE_FEATURE}};
  // The first set bit in ORDER decides; for example region and body bits both set resolve to
  // UI_SC_FACE_REGION.
  const std::uint32_t bits = sc::module().options.face_rule;
  for (const auto &entry : ORDER)
    if ((bits & entry.bit) != 0)
      return entry.index;
  // With no bit set this is reported as an internal error and the single-face rule is used.
  ERROR_internal("No default face type found.");
  return UI_SC_FACE_SINGLE;
}

int UI_SC_apply_face_rule(KVUI_selection_s *context, SEL_selected_object_s *picked, int face_rule) {
  // Forwards to sc::face_rule, which treats an unknown index as no say.
  return sc::face_rule(context, picked, face_rule);
}
