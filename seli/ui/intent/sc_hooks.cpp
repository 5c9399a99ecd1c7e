// The hooks the selection engine consults during a pick: selection and
// deselection through the rule in force, prehighlight, the candidate list,
// the status-line cue, the cursor and the filter procedures selection
// intent installs on a context. Without a toolbar record on the context
// every hook stays out of the way.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "featmodel/modl/features.h"
#include "featmodel/sc/rules.h"
#include "featmodel/sc/sections.h"
#include "featmodel/sc/sorting.h"
#include "modeldoc/display/view_placement.h"
#include "mxkernel/kernel.h"
#include "seli/ui/intent/sc_chains.h"
#include "seli/ui/intent/sc_internal.h"
#include <kvui/git.h>
#include <kvui/git_vocabulary.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_msg.h>
#include <kvui/sel_ui.h>

namespace {

// Values of the `kind` argument of UI_SC_get_selection_cue: 1 asks for the deselection cue and 2
// for the preselection cue.
constexpr int CUE_DESELECTION = 1;
constexpr int CUE_PRESELECTION = 2;
// Cursor codes that UI_SC_ask_cursor_cdec returns; it returns 0 when none of them applies.
constexpr int CURSOR_SEED = 7;
constexpr int CURSOR_FURTHER_FACES = 8;
constexpr int CURSOR_CHAIN_START = 9;
constexpr int CURSOR_CHAIN_END = 10;
constexpr int CURSOR_CURVES = 6;
// Subtype given to the feature candidates that rebuild_candidates puts in place of faces.
constexpr int FEATURE_SUBTYPE = 0;
// Debug flag that trace_candidates also needs, on top of a checking level above 0, before it
// writes anything.
constexpr const char *CANDIDATES_TRACE = "UI_SC_modify_sel_candidate_list";

// Used only when a record has both face and curve rules. Faces, type-197 objects and features that
// FREC_is_curve_frec does not call curve features go to the face rule; everything else goes to the
// curve rule.
bool goes_to_face_rules(tag_t entity) {
  return sc::is_face(entity) || sc::is_face_like(entity) ||
         (sc::is_feature(entity) && !FREC_is_curve_frec(entity));
}

// Takes one entry off the selected list the way a deselection does.
void deselect_entry(KVUI_selection_s *context, SEL_selected_object_s *entry) {
  // The copy is taken before the removal, which comes last, because `entry` points into the
  // selected list. Clearing its tool_data means the deselected list never holds the selected
  // entry's rule data pointer.
  GIT_process_selected_object(context, entry);
  SEL_unhighlight_single(entry);
  SEL_selected_object_s copy = *entry;
  copy.tool_data = nullptr;
  SEL_add_to_list(&context->deselected_list, &copy);
  SEL_remove_object_from_list(&context->selected_list, entry);
}

// Replaces the entry's rule data with a one-entity rule naming only its own entity. The local
// `entity` array can go out of scope because make_rule_data copies the input into the pool.
// UI_SC_free ignores any old tool_data that is not a pool block.
void give_single_rule(SEL_selected_object_s *entry) {
  QJ_SC_input_data_s input;
  const tag_t entity[1] = {entry->eid};
  const int kind = sc::single_rule_of(entry->eid, &input, entity);
  UI_SC_free(entry->tool_data);
  entry->tool_data = sc::make_rule_data(kind, &input);
}

// Every entry selected by the same rule as `listed`, and `listed` itself.
std::vector<tag_t> members_of_rule(KVUI_selection_s *context, const SEL_selected_object_s *listed) {
  // When `listed` has no rule data, the result is just its own tag. Otherwise `listed` is included
  // whenever it is on the selected list, because its own inputs pointer matches.
  std::vector<tag_t> members;
  // The first kind of `listed` decides how same_rule_data compares inputs, so a member of another
  // class (faces, edges or curves) never matches.
  const UI_SC_rule_data_s *rule = sc::rule_data_of(listed);
  if (rule == nullptr)
    return {listed->eid};
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(&context->selected_list, &cursor)) {
    const UI_SC_rule_data_s *other = sc::rule_data_of(cursor);
    // Members regrouped together share their input: no need to compare it.
    if (other != nullptr &&
        (other->rule_inputs == rule->rule_inputs ||
         sc::same_rule_data(rule->rule_kinds[0], rule->rule_inputs, other->rule_kinds[0], other->rule_inputs)))
      members.push_back(cursor->eid);
  }
  return members;
}

// With a section object, an entry without rule data first gets a single rule, yet only the entry
// itself is deselected. Only outside section mode does rule data pull in every member of the rule.
void deselect_whole_rule(KVUI_selection_s *context, SEL_selected_object_s *listed) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  if (sc::rule_data_of(listed) == nullptr && record->section_obj != nullptr)
    give_single_rule(listed);
  const std::vector<tag_t> members =
      sc::rule_data_of(listed) != nullptr && record->section_obj == nullptr ? members_of_rule(context, listed)
                                                                             : std::vector<tag_t>{listed->eid};
  for (tag_t member : members) {
    // Each member is looked up again because every deselect_entry call removes an entry from the
    // list. Members that are no longer selected are skipped.
    SEL_selected_object_s *entry = nullptr;
    if (SEL_find_in_list(&context->selected_list, member, &entry))
      deselect_entry(context, entry);
  }
}

// The other members of a rule keep their selection, each with a rule of
// single entities listing the rest of its kind. The group's rule is made
// once and each member's record points at its kind and input, so that a
// large group costs per member what a small one does: only a member's own
// record is ever freed by itself, the shared kind and input go with the pool.
void deselect_one_member(KVUI_selection_s *context, SEL_selected_object_s *listed) {
  const std::vector<tag_t> members = members_of_rule(context, listed);
  // `listed` is left out of the groups. Members that are neither faces, type-197 objects nor edges
  // count as curves.
  std::vector<tag_t> faces, edges, curves;
  for (tag_t member : members) {
    if (member == listed->eid)
      continue;
    if (sc::is_face(member) || sc::is_face_like(member))
      faces.push_back(member);
    else if (sc::is_edge(member))
      edges.push_back(member);
    else
      curves.push_back(member);
  }
  // For example, with three faces left, one rule over all three is made from the vector's storage.
  // Each face then gets its own pool record that is a shallow copy of it, so the three share one
  // inputs pointer, and members_of_rule later matches them by that pointer.
  const auto regroup = [&](const std::vector<tag_t> &group, int kind) {
    if (group.empty())
      return;
    QJ_SC_input_data_s input;
    // The input is initialised for the group's kind before its entity list is pointed at the
    // vector. make_rule_data copies that list, so the vector may be dropped afterwards.
    SC_init_input_data(kind, &input);
    input.entities.count = static_cast<int>(group.size());
    input.entities.tags = group.data();
    const UI_SC_rule_data_s *shared = sc::make_rule_data(kind, &input);
    for (tag_t member : group) {
      SEL_selected_object_s *entry = nullptr;
      // A member that has left the selected list keeps no record. The copy for the next member is
      // still made from `shared`.
      if (!SEL_find_in_list(&context->selected_list, member, &entry))
        continue;
      UI_SC_free(entry->tool_data);
      auto *own = static_cast<UI_SC_rule_data_s *>(UI_SC_alloc(sizeof(UI_SC_rule_data_s)));
      *own = *shared;
      entry->tool_data = own;
    }
  };
  // Without rule data, members_of_rule returned only `listed`, so there would be nothing to
  // regroup anyway.
  if (sc::rule_data_of(listed) != nullptr) {
    regroup(faces, SC_FACE_DUMB_FACES);
    regroup(edges, SC_EDGE_DUMB_EDGES);
    regroup(curves, SC_CURVE_DUMB_CURVES);
  }
  // `listed` goes last, after its former partners already hold their new single-entity rules.
  deselect_entry(context, listed);
}

// Used only by the trace in UI_SC_process_selection. Any result other than the three named ones
// reads as "UI_SC_UNKNOWN".
const char *result_name(int result) {
  switch (result) {
  case UI_SC_DONT_CARE:
    return "UI_SC_DONT_CARE";
  case UI_SC_DONT_REPORT:
    return "UI_SC_DONT_REPORT";
  case UI_SC_REPORT:
    return "UI_SC_REPORT";
  default:
    return "UI_SC_UNKNOWN";
  }
}

// Builds a throwaway selected object of the entity's own type and subtype, sets it in the given
// view and superhighlights it.
void superhighlight(tag_t entity, int view) {
  int type = 0, subtype = 0;
  sc::type_of(entity, &type, &subtype);
  SEL_selected_object_s object;
  SEL_initialize_selected_object(&object, entity, type, subtype);
  object.view = static_cast<std::int16_t>(view);
  SEL_set_superhilite(&object, true);
}

// `curves` picks the curve collector over the edge collector. An error from either one leaves
// nothing highlighted, and each collected member must also pass the record's rule filter.
void superhighlight_collected(const UI_SC_tbr_data_s *record, int collect_kind, const QJ_SC_input_data_s *input,
                              bool curves, int view) {
  std::vector<SC_tag_t> members;
  const int error = curves ? SC_CURVE_find_collected_curves_from_kveids(collect_kind, input, true, &members)
                           : SC_EDGE_find_collected_edges_from_kveids(collect_kind, input, false, &members);
  if (error != 0)
    return;
  for (SC_tag_t member : members)
    if (sc::rule_filter_accepts(record, member, collect_kind, input))
      superhighlight(member, view);
}

} // namespace

namespace sc {

// Answers false, and does nothing, when the context has no record or the entity is not on its
// selected list.
bool deselect_rule_of(KVUI_selection_s *context, tag_t entity) {
  UI_SC_tbr_data_s *record = record_of(context);
  SEL_selected_object_s *listed = nullptr;
  if (record == nullptr || !SEL_find_in_list(&context->selected_list, entity, &listed))
    return false;
  deselect_whole_rule(context, listed);
  return true;
}

} // namespace sc

// ---- Selection and deselection ----
int UI_SC_process_selection(KVUI_selection_s *context, SEL_selected_object_s *object) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  // Without a toolbar record or an object, selection is left entirely to the default handling.
  if (record == nullptr || object == nullptr)
    return UI_SC_DONT_CARE;
  // The pick is scoped in place, so the rule and the trace both see the adjusted tag.
  SEL_adjust_for_scope(object->eid, &object->eid);
  sc::clear_pick(record);
  // current_view holds the pick's view only while the rule runs; both exits set it back to 0.
  record->current_view = static_cast<std::int32_t>(DISPLAY_ask_tag_of_vseq(object->view));
  double saved_point[3];
  // The candidate's absolute point is replaced by the object's point for the duration of the rule.
  // It is restored whether the rule returns or throws.
  std::copy_n(context->candidate.abspoint, 3, saved_point);
  std::copy_n(object->abspoint, 3, context->candidate.abspoint);
  int result = UI_SC_DONT_CARE;
  try {
    // Dispatch: with no rules at all the result is DONT_CARE. Curve rules alone send every pick to
    // the curve rule and face rules alone send it to the face rule. With both, goes_to_face_rules
    // chooses.
    const bool faces = sc::has_face_rules(record);
    const bool curves = sc::has_curve_rules(record);
    if (!faces)
      result = curves ? UI_SC_apply_curve_rule(context, object, UI_SC_resolve_curve_method(record, object->eid))
                      : UI_SC_DONT_CARE;
    else if (!curves || goes_to_face_rules(object->eid))
      result = UI_SC_apply_face_rule(context, object, UI_SC_resolve_face_method(record));
    else
      result = UI_SC_apply_curve_rule(context, object, UI_SC_resolve_curve_method(record, object->eid));
  } catch (...) {
    std::copy_n(saved_point, 3, context->candidate.abspoint);
    // The record is fetched again rather than reused, and current_view is reset only when the
    // context still has one. The exception is then rethrown unchanged.
    if (UI_SC_tbr_data_s *still = sc::record_of(context))
      still->current_view = 0;
    throw;
  }
  std::copy_n(saved_point, 3, context->candidate.abspoint);
  if (UI_SC_tbr_data_s *still = sc::record_of(context)) {
    still->current_view = 0;
    // Written only when error checking is above level 0.
    if (ERROR_ask_checking_level() > 0)
      ERROR_trace("UI_SC_process_selection: returning[%s] seed[%u] seed_point[%g %g %g]\n\n", result_name(result),
                  still->seed, still->seed_point[0], still->seed_point[1], still->seed_point[2]);
  }
  return result;
}

int UI_SC_process_deselection(KVUI_selection_s *context, SEL_selected_object_s *object) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  // A record with neither face nor curve rules leaves deselection to the default handling.
  if (record == nullptr || object == nullptr || (!sc::has_face_rules(record) && !sc::has_curve_rules(record)))
    return UI_SC_DONT_CARE;
  SEL_adjust_for_scope(object->eid, &object->eid);
  // Outside section mode, and when the record does not take curves, deselecting a curve or a point
  // is also left to the default handling.
  if (record->section_obj == nullptr && (record->entity_kinds & UI_SC_KIND_CURVES) == 0 &&
      (sc::is_curve(object->eid) || sc::is_point(object->eid)))
    return UI_SC_DONT_CARE;
  SEL_selected_object_s *listed = nullptr;
  if (!SEL_find_in_list(&context->selected_list, object->eid, &listed))
    return UI_SC_DONT_CARE;
  // The test is on the picked object, not on the listed entry. The candidate rebuild_candidates
  // puts first carries a copy of the rule, so picking it drops the whole rule. Picking the plain
  // candidate drops only that member, and the others are regrouped.
  if (sc::rule_data_of(object) != nullptr)
    deselect_whole_rule(context, listed);
  else
    deselect_one_member(context, listed);
  return UI_SC_REPORT;
}

// ---- Prehighlight ----
void UI_SC_process_prehighlight(KVUI_selection_s *context, SEL_selected_object_s *candidate, bool on) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  // Only a prehighlight turning on does anything. Turning it off leaves the superhighlight as it
  // is.
  if (record == nullptr || candidate == nullptr || !on)
    return;
  const tag_t entity = candidate->eid;
  // The curve method decides all three cases below. Any other method, or an object of the wrong
  // kind, highlights nothing.
  const int rule = UI_SC_resolve_curve_method(record, entity);
  int type = 0, subtype = 0;
  sc::type_of(entity, &type, &subtype);
  // Points, lines, arcs, conics, splines and sketches count as wireframe for the feature-curves
  // rule.
  const bool wire = type == sc::TYPE_POINT || sc::is_curve(entity) || type == sc::TYPE_SKETCH;
  if (rule == UI_SC_CURVE_FEATURE && wire) {
    const tag_t feature = MODL_ask_feature_of_rm_entity(entity);
    // The superhighlight is cleared only once a feature is known, so a curve without a feature
    // leaves the previous highlight in place.
    if (feature == 0)
      return;
    SEL_clear_superhilite();
    const SC_tag_t features[1] = {feature};
    QJ_SC_input_data_s input;
    SC_init_input_data(SC_CURVE_FEATURE_CURVES, &input);
    input.entities = {1, features};
    superhighlight_collected(record, SC_CURVE_FEATURE_CURVES, &input, true, candidate->view);
  } else if (rule == UI_SC_CURVE_FACE_EDGES && sc::is_edge(entity)) {
    // Cleared before the face is sought, so an edge with no face toward the pick ends with nothing
    // superhighlighted.
    SEL_clear_superhilite();
    const SC_tag_t faces[1] = {sc::face_toward_pick(record, context, entity)};
    if (faces[0] == NULL_TAG)
      return;
    // The face itself is highlighted as well as its boundary edges.
    superhighlight(faces[0], candidate->view);
    QJ_SC_input_data_s input;
    SC_init_input_data(SC_EDGE_BOUNDARY_EDGES, &input);
    input.entities = {1, faces};
    superhighlight_collected(record, SC_EDGE_BOUNDARY_EDGES, &input, false, candidate->view);
  } else if (rule == UI_SC_CURVE_SHEET_EDGES && sc::is_edge(entity)) {
    SEL_clear_superhilite();
    QJ_SC_input_data_s input;
    SC_init_input_data(SC_EDGE_SHBNDARY_EDGES, &input);
    // The sheet-boundary collector is given the edge's body rather than a list of entities.
    input.body.body = ES_solid_ask_body(entity);
    superhighlight_collected(record, SC_EDGE_SHBNDARY_EDGES, &input, false, candidate->view);
  }
}

// ---- Candidate list ----
namespace {

bool is_deselecting(const KVUI_selection_s *context) {
  // The two gestures under which the candidate list is rebuilt for deselection.
  return context->g == DESELECT_SINGLE || context->g == KVUI_PRE_DESEL;
}

void trace_candidates(KVUI_selection_s *context, SEL_list_s *candidates) {
  // Both conditions must hold before anything is traced.
  if (ERROR_ask_checking_level() <= 0 || !RDEBUG_ask_flag(CANDIDATES_TRACE, RDEBUG_FLAG_ON))
    return;
  ERROR_trace("\nUI_SC: UI_SC_modify_sel_candidate_list( sel [%p], gesture [%s] )\n", static_cast<void *>(context),
              is_deselecting(context) ? "DESELECT" : "SELECT");
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(candidates, &cursor)) {
    const std::string name = "tag " + std::to_string(cursor->eid) + " type " + std::to_string(cursor->type) +
                             " subtype " + std::to_string(cursor->subtype);
    ERROR_trace("UI_SC:    %s\n", name.c_str());
  }
}

void rebuild_candidates(KVUI_selection_s *context, UI_SC_tbr_data_s *record, SEL_list_s *candidates,
                        SEL_selected_object_s *first) {
  // Deselecting puts a rule candidate ahead of the picked one. Selecting under the feature-faces
  // rule swaps faces for their features. In every other case the list is left unchanged.
  const bool deselecting = is_deselecting(context);
  SEL_list_s rebuilt;
  SEL_initialize_selection_list(&rebuilt);
  if (deselecting) {
    tag_t tag = first->eid;
    SEL_adjust_for_scope(tag, &tag);
    SEL_selected_object_s *listed = nullptr;
    // A pick that is not selected leaves the candidate list untouched.
    if (!SEL_find_in_list(&context->selected_list, tag, &listed))
      return;
    // Starts from the selected entry but takes the point of the current pick.
    SEL_selected_object_s entry = *listed;
    std::copy_n(first->abspoint, 3, entry.abspoint);
    if (sc::rule_data_of(listed) != nullptr) {
      const UI_SC_rule_data_s *rule = sc::rule_data_of(listed);
      // The candidate gets its own pool copy of the rule, so the selected entry's rule data is
      // never shared with the candidate list.
      entry.tool_data = sc::make_rule_data(rule->rule_kinds[0], rule->rule_inputs);
      SEL_add_to_list(&rebuilt, &entry);
    } else if (record->section_obj != nullptr && SC_section_holds(record->section_obj, tag)) {
      entry.distanceSquared = first->distanceSquared;
      entry.tool_data = nullptr;
      give_single_rule(&entry);
      SEL_add_to_list(&rebuilt, &entry);
    }
    // The picked object always follows without tool data, so it can be chosen to deselect a single
    // member.
    SEL_selected_object_s head = *first;
    head.tool_data = nullptr;
    SEL_add_to_list(&rebuilt, &head);
  } else {
    // Selection candidates are rewritten only under the feature-faces rule.
    if (record->face_rule != UI_SC_FACE_FEATURE)
      return;
    SEL_selected_object_s *cursor = nullptr;
    while (SEL_find_next_in_list(candidates, &cursor)) {
      // Non-faces and faces of parts that are not fully loaded pass through unchanged, except that
      // their tool data is cleared.
      if (!sc::is_face(cursor->eid) || !PART_is_object_fully_loaded(cursor->eid)) {
        SEL_selected_object_s kept = *cursor;
        kept.tool_data = nullptr;
        SEL_add_to_list(&rebuilt, &kept);
        continue;
      }
      std::vector<SC_tag_t> features;
      const SC_tag_t face = cursor->eid;
      // For example, a face owned by features A and B yields a candidate for each one the rule
      // filter accepts. A later face owned by A adds nothing more, and a face with no accepted
      // feature drops out.
      SC_FACE__ask_features_of_faces(1, &face, &features);
      for (SC_tag_t feature : features) {
        SEL_selected_object_s *already = nullptr;
        if (SEL_find_in_list(&rebuilt, feature, &already))
          continue;
        const SC_tag_t listed_features[1] = {feature};
        QJ_SC_input_data_s input;
        SC_init_input_data(SC_FACE_FEATURE_FACES, &input);
        input.entities = {1, listed_features};
        if (!sc::rule_filter_accepts(record, face, SC_FACE_FEATURE_FACES, &input))
          continue;
        SEL_selected_object_s candidate = *cursor;
        candidate.eid = feature;
        candidate.type = sc::TYPE_FEATURE;
        candidate.subtype = FEATURE_SUBTYPE;
        // The pool record lets a feature candidate remember which face it came from.
        auto *word = static_cast<sc::feature_candidate_s *>(UI_SC_calloc(1, sizeof(sc::feature_candidate_s)));
        word->face = face;
        candidate.tool_data = word;
        SEL_add_to_list(&rebuilt, &candidate);
      }
    }
  }
  // The rebuilt list takes the place of the old one's contents.
  SEL_free_list(candidates, false);
  SEL_move_selection_list(&rebuilt, candidates);
  // In section mode the head of a deselection list is passed to SEL_move_up_in_list when it is an
  // element of the section.
  if (deselecting && record->section_obj != nullptr) {
    SEL_selected_object_s *head = nullptr;
    SC_section_element_s element{};
    if (SEL_find_head_of_list(candidates, &head) &&
        SC_section_ask_element_of_entity(record->section_obj, head->eid, &element))
      SEL_move_up_in_list(candidates, head);
  }
}

} // namespace

void UI_SC_modify_sel_candidate_list(KVUI_selection_s *context, SEL_list_s *candidates, void *) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  SEL_selected_object_s *first = nullptr;
  // An empty candidate list is left alone.
  if (record == nullptr || candidates == nullptr || !SEL_find_head_of_list(candidates, &first))
    return;
  rebuild_candidates(context, record, candidates, first);
  trace_candidates(context, candidates);
}

// ---- Cue and cursor ----
bool UI_SC_get_selection_cue(KVUI_selection_s *context, SEL_selected_object_s *object, int kind, char **text,
                             bool *own) {
  // Outputs are cleared first, so every early false return leaves a null text and `*own` false.
  if (text != nullptr)
    *text = nullptr;
  if (own != nullptr)
    *own = false;
  UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr || object == nullptr || text == nullptr)
    return false;
  const bool pre_deselect = context->g == KVUI_PRE_DESEL;
  // The deselection cue is given only during the pre-deselect gesture.
  if (kind == CUE_DESELECTION && pre_deselect) {
    const char *cue = nullptr;
    // A rule-carrying candidate offers the whole rule. Otherwise the section element's kind names
    // the cue, and there is no cue outside section mode or for a non-element.
    if (sc::rule_data_of(object) != nullptr) {
      cue = "All of Intent";
    } else {
      SC_section_element_s element{};
      if (record->section_obj == nullptr ||
          !SC_section_ask_element_of_entity(record->section_obj, object->eid, &element))
        return false;
      cue = element.is_edge_reference ? "Edge" : element.is_point_entity ? "Point" : "Curve";
    }
    *text = SM_string_copy(cue);
    // `*own` true tells the caller the text was allocated here.
    if (own != nullptr)
      *own = true;
    return true;
  }
  // The preselection cue is never shown during pre-deselect.
  if (kind != CUE_PRESELECTION || pre_deselect)
    return false;
  const tag_t entity = object->eid;
  const bool face_kind = sc::is_face(entity) || sc::is_face_like(entity);
  // Faces and type-197 objects use the face rule when face rules exist. Everything else uses the
  // resolved curve method and the wireframe table.
  const bool by_faces = face_kind && sc::has_face_rules(record);
  const int rule = by_faces ? record->face_rule : UI_SC_resolve_curve_method(record, entity);
  const UI_SC_methods_table_s &table = by_faces ? record->face_methods_table : record->wireframe_methods_table;
  // A rule absent from its table gives no cue.
  const int at = sc::table_entry_of(table, rule);
  if (at < 0)
    return false;
  std::uint32_t mask = table.entity_masks[at];
  // The face-edges rule is picked through a face, so faces pass its mask too.
  if (!by_faces && rule == UI_SC_CURVE_FACE_EDGES)
    mask |= UI_SC_KIND_FACES;
  if ((mask & sc::kind_bit(entity)) == 0)
    return false;
  // The "any" rules carry no label worth showing.
  const bool any = by_faces ? rule == UI_SC_FACE_ANY : rule == UI_SC_CURVE_ANY;
  if (any)
    return false;
  const char *label = by_faces ? sc::face_label(rule) : sc::curve_label(rule);
  // With a preselection message the text reads "label : message"; without one it is the label
  // alone.
  char *presel = SEL_create_presel_msg(object, 0, false, nullptr);
  if (presel != nullptr) {
    *text = SM_sprintf("%s : %s", label, presel);
    SM_free(presel);
  } else {
    *text = SM_string_copy(label);
  }
  if (own != nullptr)
    *own = true;
  // True only when the text was actually allocated.
  return *text != nullptr;
}

int UI_SC_ask_cursor_cdec(KVUI_selection_s *context) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  // The persistent context, and contexts without a record, get 0.
  if (record == nullptr || context == SEL_ask_persistent_context())
    return 0;
  const bool chain_cursor = record->chain_between != 0;
  // The chain-end cursor appears once the record holds at least one pick; before that it is the
  // chain-start cursor.
  const int chain = record->picks != nullptr && record->n_picks > 0 ? CURSOR_CHAIN_END : CURSOR_CHAIN_START;
  // Face rules take precedence over curve rules. An open boundary pick asks for further faces, and
  // the region rules switch between seed and further faces on awaiting_seed.
  if (sc::has_face_rules(record)) {
    const int rule = UI_SC_resolve_face_method(record);
    if (record->boundary_pick_context != 0)
      return CURSOR_FURTHER_FACES;
    if (rule == UI_SC_FACE_REGION || rule == UI_SC_FACE_TANGENT_REGION)
      return record->awaiting_seed != 0 ? CURSOR_SEED : CURSOR_FURTHER_FACES;
    return CURSOR_SEED;
  }
  if (sc::has_curve_rules(record)) {
    const int rule = record->curve_rule;
    // Only the connected and tangent rules with chain_between on show a chain cursor.
    if ((rule == UI_SC_CURVE_CONNECTED || rule == UI_SC_CURVE_TANGENT) && chain_cursor)
      return chain;
    return CURSOR_CURVES;
  }
  return chain_cursor ? chain : 0;
}

bool UI_SC_process_completion(KVUI_selection_s *context) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  // Only section mode has a completion to end. Returning false leaves the completion to the
  // caller.
  if (record != nullptr && record->section_obj != nullptr)
    sc::end_section_completion();
  return false;
}

// ---- Filter procedures ----
bool UI_SC_candidate_filter(tag_t candidate, KVUI_selection_s *context) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  // No record, or any deselect gesture, accepts every candidate.
  if (record == nullptr || context->g == DESELECT_SINGLE || context->g == DESELECT_RECT ||
      context->g == KVUI_PRE_DESEL)
    return true;
  SEL_adjust_for_scope(candidate, &candidate);
  const auto by_face_rule = [&] {
    const int at = sc::table_entry_of(record->face_methods_table, record->face_rule);
    // A rule missing from the table, or one without a filter, accepts the candidate.
    return at < 0 || record->face_methods_table.filters[at] == nullptr ||
           record->face_methods_table.filters[at](candidate, context);
  };
  const auto by_curve_rule = [&] {
    const int rule = UI_SC_resolve_curve_method(record, candidate);
    const int at = sc::table_entry_of(record->wireframe_methods_table, rule);
    if (at >= 0 && record->wireframe_methods_table.filters[at] != nullptr &&
        !record->wireframe_methods_table.filters[at](candidate, context))
      return false;
    // Edges and curves of a kind the record takes are chained. Under any rule but single, those
    // that are degenerate at the model distance tolerance are refused.
    const bool chained = (sc::is_edge(candidate) && (record->entity_kinds & UI_SC_KIND_EDGES) != 0) ||
                         (sc::is_curve(candidate) && (record->entity_kinds & UI_SC_KIND_CURVES) != 0);
    if (chained && record->curve_rule != UI_SC_CURVE_SINGLE &&
        SC_sort_is_curve_degenerate(candidate, MODL_ask_distance_tol()))
      return false;
    return true;
  };
  const bool faces = sc::has_face_rules(record);
  const bool curves = sc::has_curve_rules(record);
  if (faces && !curves)
    return by_face_rule();
  if (curves && !faces) {
    // Outside the persistent context a curves-only record also refuses anything that
    // SC_CURVE_is_valid_curve rejects.
    if (context != SEL_ask_persistent_context() && !SC_CURVE_is_valid_curve(candidate))
      return false;
    return by_curve_rule();
  }
  if (faces && curves)
    return sc::is_face(candidate) || sc::is_face_like(candidate) ? by_face_rule() : by_curve_rule();
  return true;
}

int UI_SC_pre_test_type(tag_t entity, KVUI_selection_s *context, const int *) {
  // Only curves held by the section, under the single or rectangle deselect gestures, get an
  // answer here. All others get -1.
  constexpr int NO_OPINION = -1;
  UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr || record->section_obj == nullptr ||
      (context->g != DESELECT_SINGLE && context->g != DESELECT_RECT) || !sc::is_curve(entity) ||
      !SC_section_holds(record->section_obj, entity))
    return NO_OPINION;
  SC_section_element_s element{};
  // A curve with no element or no underlying entity passes.
  if (!SC_section_ask_element_of_entity(record->section_obj, entity, &element) || element.underlying == NULL_TAG)
    return 1;
  // The underlying entity is tested as a solid edge unless it is an rm object, in which case its
  // own type and subtype are tested. The filter tests type and subtype but not the third value.
  int type = RM_SOLID_TYPE, subtype = sc::SUBTYPE_EDGE;
  if (SEL_is_rm_object(element.underlying))
    sc::type_of(element.underlying, &type, &subtype);
  const int triple[3] = {type, subtype, 0};
  const bool tests[3] = {true, true, false};
  return SEL_test_type(&context->filter, triple, tests) != 0 ? 1 : 0;
}
