// Section completion: the rules of what is selected go into the section
// an application edits, and a completion context then edits the section at
// every select, snap and deselect gesture, each edit under an undo mark so
// that a failing edit leaves the section as it was. With Stop at
// Intersection, the chain is cut where other curves cross it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "featmodel/modl/features.h"
#include "featmodel/sc/collectors.h"
#include "featmodel/sc/rules.h"
#include "featmodel/sc/sections.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/point_collection.h"
#include "sampler/curves.h"
#include "../sc_internal.h"
#include "sections_internal.h"
#include <kvui/git_context.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_intent_sections.h>
#include <kvui/sel_ui.h>

namespace {

using sc::sections::step_mark_c;

// The gesture mask and option word of a completion context.
constexpr std::uint32_t COMPLETION_GESTURES = 180;
constexpr std::uint32_t COMPLETION_OPTIONS = 256;
// What a section step may answer besides 0 and an error: the step ended
// the completion (a point closed the section).
constexpr int COMPLETION_ENDED = -2;
constexpr int DEFAULT_SCOPE_WORK_PART = 1;
// Gesture bits a context takes while points may be snapped to.
constexpr std::uint32_t SNAP_GESTURE_BITS = 0x800000u | 0x400u | 0x2000u;
// Text of the undo mark that `add_rules` sets when its caller gives none.
constexpr const char *MARK_STEP_TEXT = "Cannot set undo mark";
// Debug flag that turns on the traces in `destroy_cb` and `UI_SC_disable_section`.
constexpr const char *TRACE_TOKEN = "SC_context";

// A null context, or one with no section data, gives a null record; every caller checks for it.
UI_SC_tbr_data_s *record_of(KVUI_selection_s *context) {
  return context != nullptr ? static_cast<UI_SC_tbr_data_s *>(context->sc_data) : nullptr;
}

// Objects of a list, as tags.
std::vector<tag_t> tags_of(SEL_list_s *list) {
  // The walk stops when the list has no next object or the cursor comes back null.
  std::vector<tag_t> tags;
  SEL_selected_object_s *cursor = nullptr;
  for (bool more = SEL_find_head_of_list(list, &cursor); more && cursor != nullptr;
       more = SEL_find_next_in_list(list, &cursor))
    tags.push_back(cursor->eid);
  return tags;
}

void take_off_list(SEL_list_s *list, const std::vector<tag_t> &tags) {
  // Nothing is removed for an empty vector.
  if (!tags.empty())
    SEL_find_and_remove_objects_from_list(list, static_cast<int>(tags.size()), tags.data());
}

// The parameter of a curve nearest a point; false for no curve.
// The point collection places a point on a curve by the fraction of its
// parameter range, not by the evaluator's own parameter.
bool parameter_at(tag_t curve, const double point[3], double *fraction) {
  // The evaluator is freed once both queries have run, whether or not they succeeded.
  EVC_evaluator_s *evaluator = EVC_initialize(curve);
  double closest[3], t = 0, t0 = 0, t1 = 0;
  const bool ok = evaluator != nullptr && EVC_ask_closest_point(evaluator, point, &t, closest) &&
                  EVC_ask_curve_limits(evaluator, &t0, &t1);
  EVC_free(evaluator);
  // An empty parameter range (t1 == t0) is refused, since the fraction would divide by zero.
  if (!ok || !std::isfinite(t) || !std::isfinite(t0) || !std::isfinite(t1) || t1 == t0)
    return false;
  *fraction = (t - t0) / (t1 - t0);
  return std::isfinite(*fraction);
}

// The limit points of a chain from the ends the intersection search found.
struct limits_s {
  tag_t start = NULL_TAG, end = NULL_TAG;
};
// For each end that was found, the help point starts as the found point. It is moved to a point
// placed on the chain curve at the curve's fraction, and a curve-curve intersection point is then
// made near it. `journaled` picks the JA_ or the JAX_ creators, so points are recorded or not.
limits_s make_limits(const SC_sort_sin_reference_data_s &found, bool journaled) {
  limits_s limits;
  const tag_t part = PART_ask_work_part();
  auto scalar = journaled ? JA_SCALAR_COLLECTION_create_scalar : JAX_SCALAR_COLLECTION_create_scalar;
  auto on_curve = journaled ? JA_POINT_COLLECTION_create_point_on_curve : JAX_POINT_COLLECTION_create_point_on_curve;
  auto crossing = journaled ? JA_POINT_COLLECTION_create_point_intersect_curve_curve
                            : JAX_POINT_COLLECTION_create_point_intersect_curve_curve;
  // An end that was not found keeps a zero help point, which is never used.
  double help[2][3] = {};
  for (int side = 0; side < 2; ++side) {
    const auto &end = found.ends[side];
    if (!end.found)
      continue;
    std::copy(end.point, end.point + 3, help[side]);
    double t = 0;
    tag_t value = NULL_TAG, point = NULL_TAG;
    // If any step fails, the help point stays at the found point.
    if (parameter_at(end.chain, end.point, &t) && scalar(part, t, 0, 1, &value) == 0 &&
        on_curve(part, end.chain, value, 1, &point) == 0 && point != NULL_TAG)
      JA_POINT_ask_coordinates(point, help[side]);
  }
  const auto &start = found.ends[0], &finish = found.ends[1];
  // When both ends stop at the same other curve, one intersection point, made from the start side,
  // serves as both limits.
  if (start.found && finish.found && start.other == finish.other) {
    tag_t both = NULL_TAG;
    crossing(part, start.chain, start.other, 0, help[0], 1, &both);
    limits.start = limits.end = both;
    return limits;
  }
  if (start.found)
    crossing(part, start.chain, start.other, 0, help[0], 1, &limits.start);
  if (finish.found)
    crossing(part, finish.chain, finish.other, 0, help[1], 1, &limits.end);
  return limits;
}

// Where Stop at Intersection cuts the chain of the single rule, searched
// from the seed; the ends start out as not found.
SC_sort_sin_reference_data_s search_intersections(UI_SC_tbr_data_s *record, int count, const int *kinds,
                                                  const QJ_SC_input_data_s *inputs) {
  // Returns the two chain ends found by `discover_chain_ends` on the sorted collector's members,
  // seeded from the record's seed. A failure raises an error.
  SC_sort_sin_reference_data_s found{};
  found.ends[0].found = found.ends[1].found = false;
  found.seed = record->seed;
  SC_collector_s *sorted = nullptr;
  if (const int error = SC_sorted_collector_create(PART_ask_work_part(), count, kinds, inputs,
                                                   record->chaining_tolerance, record->sorted_collector != 0, &sorted);
      error != 0)
    ERROR_raise(error);
  struct deleter_s {
    void operator()(SC_collector_s *collector) const { SC_collector_delete(collector); }
  };
  // The collector is deleted on return and also when the single-rule check below raises.
  const std::unique_ptr<SC_collector_s, deleter_s> owned{sorted};
  // Stop at Intersection works on a single rule only; more or fewer rules raise
  // `SC_ERR_NOT_ONE_RULE`.
  if (SC_collector_ask_rule_count(sorted) != 1)
    ERROR_raise(SC_ERR_NOT_ONE_RULE);
  std::vector<SC_tag_t> members;
  SC_collector_ask_members(sorted, &members);
  found = sc::sections::discover_chain_ends(sorted, members, record);
  return found;
}

// Faces of a rectangle selection give way to their edges.
void faces_to_edges(KVUI_selection_s *context, UI_SC_tbr_data_s *record) {
  // The faces are copied out first, and the list is changed only after the walk over it ends.
  std::vector<SEL_selected_object_s> faces;
  SEL_selected_object_s *cursor = nullptr;
  for (bool more = SEL_find_head_of_list(&context->selected_list, &cursor); more && cursor != nullptr;
       more = SEL_find_next_in_list(&context->selected_list, &cursor))
    if (sc::is_face(cursor->eid))
      faces.push_back(*cursor);
  for (SEL_selected_object_s &face : faces) {
    SEL_unhighlight_single(&face);
    const tag_t tag = face.eid;
    // The face leaves both the selected and the deselected lists.
    take_off_list(&context->selected_list, {tag});
    take_off_list(&context->deselected_list, {tag});
    QJ_SC_input_data_s input{};
    SC_init_input_data(SC_EDGE_BOUNDARY_EDGES, &input);
    input.entities.count = 1;
    // The input points at `tag`, which lives for this iteration; both calls that read the input
    // run inside it.
    input.entities.tags = &tag;
    std::vector<SC_tag_t> edges;
    SC_EDGE_find_collected_edges_from_kveids(SC_EDGE_BOUNDARY_EDGES, &input, false, &edges);
    for (SC_tag_t edge : edges) {
      // Boundary edges refused by the record's rule filter are dropped.
      if (!sc::rule_filter_accepts(record, edge, SC_EDGE_BOUNDARY_EDGES, &input))
        continue;
      // An edge already in the list is taken off first, so it is listed only once.
      take_off_list(&context->selected_list, {edge});
      SEL_selected_object_s object{};
      SEL_initialize_selected_object_full(&object, edge);
      SEL_set_selected_object_as_single(&object, face.view, false);
      // Each added edge carries boundary-edges rule data built from its face's input.
      object.tool_data = sc::make_rule_data(SC_EDGE_BOUNDARY_EDGES, &input);
      SEL_add_to_list(&context->selected_list, &object);
    }
  }
  // With this reset, the Stop at Intersection search in `add_rules` is skipped for this selection.
  record->chain_discovered = 0;
}

// Adds the rules of the context's selection to the section. Returns 0, an
// error code (shown or kept, and undone), or COMPLETION_ENDED when a point
// closed the section.
int add_rules(KVUI_selection_s *context, UI_SC_tbr_data_s *record, step_mark_c *given_mark, bool in_completion) {
  // The list is emptied of all its objects before return, whatever the result.
  SC_section_s *section = record->section_obj;
  SEL_list_s *list = &context->selected_list;
  const std::vector<tag_t> selected = tags_of(list);
  // A single selected point is added as a point, with no undo mark. Unless the section stays open,
  // completion ends here.
  if (selected.size() == 1 && sc::is_point(selected[0])) {
    UI_SC_add_point_to_section(section, selected[0], record->distance_tolerance);
    if (record->changed_cb != nullptr)
      record->changed_cb(section, NULL_TAG, true, record->cb_data);
    if (record->keep_section_open)
      return 0;
    // The list is freed before the completion context is taken down.
    SEL_free_list(list, false);
    UI_SC_disable_section();
    return COMPLETION_ENDED;
  }
  // `gesture_cb` passes no mark, so one is made here and lives until return.
  // `UI_SC_complete_section` passes its own mark.
  std::unique_ptr<step_mark_c> own_mark;
  if (given_mark == nullptr) {
    own_mark = std::make_unique<step_mark_c>(record->journaled != 0, MARK_STEP_TEXT);
    given_mark = own_mark.get();
  }
  if (SEL_is_rectangle_gesture(context))
    faces_to_edges(context, record);
  int count = 0, result = 0;
  int *kinds = nullptr;
  QJ_SC_input_data_s *inputs = nullptr;
  const UI_SC_rules_options_s options{false, false, false, false};
  // If no rules come back (count 0), nothing is added, but the inputs and the list are still
  // cleared below.
  result = UI_SC_rules_from_list(list, &options, &count, nullptr, &kinds, &inputs);
  if (result == 0 && count > 0) {
    bool skipped = false;
    try {
      SC_sort_sin_reference_data_s found{};
      bool searched = false;
      // The search runs only with Stop at Intersection on, a discovered chain and a seed.
      if (record->stop_at_intersection && record->chain_discovered && record->seed != NULL_TAG) {
        found = search_intersections(record, count, kinds, inputs);
        searched = true;
      }
      // The section goes back to the mark after the search and before the limits are made and the
      // rules added.
      given_mark->undo();
      const limits_s limits = searched ? make_limits(found, record->journaled != 0) : limits_s{};
      // Sorting is skipped only when the record allows it, the section does not sort itself, and
      // the chain has no limit at either end.
      if (record->may_skip_sorting && !SC_section_sorts_itself(section) && limits.start == NULL_TAG &&
          limits.end == NULL_TAG) {
        SC_skip_sorting();
        skipped = true;
      }
      result = SC_section__add_rules_to_section(section, count, kinds, inputs, record->chaining_tolerance,
                                                record->distance_tolerance, record->angle_tolerance, limits.start,
                                                limits.end, record->seed, record->seed_point,
                                                record->sorted_collector != 0, record->journaled != 0,
                                                record->section_mode);
    } catch (const ERROR_exception_s &error) {
      // An error exception becomes the result code and is logged; `SC_unskip_sorting` below still
      // runs.
      sc::sections::log_edit_error(error);
      result = error.code();
    }
    if (skipped)
      SC_unskip_sorting();
  }
  // While a section is being edited, the code is kept in `section_error` instead of shown; either
  // way the section goes back to the mark.
  if (result != 0) {
    if (record->editing_section)
      record->section_error = result;
    else
      sc::sections::show_cannot_add(result);
    given_mark->undo();
  } else if (in_completion) {
    if (record->changed_cb != nullptr)
      record->changed_cb(section, NULL_TAG, true, record->cb_data);
  } else {
    // Outside completion, the picks other than faces and face-like objects are unhighlighted in
    // one series of display changes.
    DSS_ATTR_begin_series_of_changes(-1);
    SEL_selected_object_s *cursor = nullptr;
    for (bool more = SEL_find_head_of_list(list, &cursor); more && cursor != nullptr;
         more = SEL_find_next_in_list(list, &cursor))
      if (!sc::is_face(cursor->eid) && !sc::is_face_like(cursor->eid))
        SEL_unhighlight_single(cursor);
    DSS_ATTR_end_series_of_changes();
  }
  // The rule inputs are freed on every path once they were asked for.
  UI_SC_free_rule_inputs(count, kinds, inputs);
  take_off_list(list, tags_of(list));
  return result;
}

// Takes the deselected objects out of the section.
void remove_from_section(KVUI_selection_s *context, UI_SC_tbr_data_s *record, bool in_completion) {
  // The deselected objects go into a local list, which the guard frees on every exit, a throw
  // included.
  SC_section_s *section = record->section_obj;
  SEL_list_s deselected{};
  SEL_initialize_selection_list(&deselected);
  SEL_ask_deselected_objects(context, &deselected);
  struct list_guard_s {
    SEL_list_s *list;
    ~list_guard_s() { SEL_free_list(list, false); }
  } guard{&deselected};
  UI_SC_section_hide(section, false);
  std::vector<SC_tag_t> before;
  // The output before the change is kept, so the outputs it loses can be found afterwards.
  SC_section_ask_output(section, &before);
  std::vector<SEL_selected_object_s> gone;
  SEL_selected_object_s *cursor = nullptr;
  for (bool more = SEL_find_head_of_list(&deselected, &cursor); more && cursor != nullptr;
       more = SEL_find_next_in_list(&deselected, &cursor))
    gone.push_back(*cursor);
  const bool journaled = record->journaled != 0;
  bool skipped = false;
  auto changed = [&](tag_t element) {
    if (in_completion && record->changed_cb != nullptr)
      record->changed_cb(section, element, false, record->cb_data);
  };
  try {
    if (record->may_skip_sorting && !SC_section_sorts_itself(section)) {
      SC_skip_sorting();
      skipped = true;
    }
    // Example: output {A, B} with {A, B, C} deselected removes everything, so the section is
    // cleared. An empty output never counts as all.
    const bool all = !before.empty() && std::all_of(before.begin(), before.end(), [&](SC_tag_t output) {
      return std::any_of(gone.begin(), gone.end(), [&](const SEL_selected_object_s &o) { return o.eid == output; });
    });
    if (all) {
      SC_section_clear(section, journaled);
      changed(NULL_TAG);
    } else if (gone.size() < 2) {
      for (const SEL_selected_object_s &object : gone) {
        const tag_t entity = OCC_is_occurrence(object.eid) ? OCC_ask_prototype(object.eid) : object.eid;
        if (!SC_section_holds(section, entity))
          continue;
        if (sc::rule_data_of(&object) != nullptr)
          SC_section__remove_all_of_intent(section, entity, journaled, record->section_mode);
        else
          SC_section__remove_single_section_element(section, entity, journaled, record->section_mode);
        changed(entity);
      }
    } else {
      // Two or more objects are removed as one set, by their tags as picked.
      std::vector<SC_tag_t> tags;
      for (const SEL_selected_object_s &object : gone)
        tags.push_back(object.eid);
      SC_section_remove_set(section, static_cast<int>(tags.size()), tags.data(), journaled);
      changed(NULL_TAG);
    }
  } catch (...) {
    // Sorting is restored before the exception leaves this function.
    if (skipped)
      SC_unskip_sorting();
    throw;
  }
  if (skipped)
    SC_unskip_sorting();
  std::vector<SC_tag_t> after;
  SC_section_ask_output(section, &after);
  std::vector<tag_t> left;
  // Example: output {A, B, C} before and {C} after takes A and B off the selected list.
  for (SC_tag_t output : before)
    if (std::find(after.begin(), after.end(), output) == after.end())
      left.push_back(output);
  take_off_list(&context->selected_list, left);
}

// A snap adds its point; unless the section stays open, completion ends.
int snap_point(KVUI_selection_s *context, UI_SC_tbr_data_s *record) {
  // The snap is added with the record's distance tolerance.
  UI_SC_add_snap_point_to_section(record->section_obj, context, record->distance_tolerance);
  if (record->keep_section_open)
    return 0;
  UI_SC_disable_section();
  return COMPLETION_ENDED;
}

// ---- The completion context ----

void destroy_cb(int, int, void *) {
  // Only traces, and only with the debug flag on.
  if (RDEBUG_ask_flag(TRACE_TOKEN, RDEBUG_FLAG_ON))
    ERROR_lprintf("SC_context:: destroy_cb()\n");
}

int candidate_filter(tag_t *object, int *, void *, KVUI_selection_s *context) {
  UI_SC_tbr_data_s *record = record_of(context);
  // With no record or no object, every candidate is accepted (1).
  if (record == nullptr || object == nullptr)
    return 1;
  return UI_SC_section_filter_candidate(record->section_obj, *object, context, record->distance_tolerance) ? 1 : 0;
}

int gesture_cb(DLG_cb_data_s *, void *, KVUI_DIALOG_PICK_CB_s *) {
  // Works on the current context, the completion context that `UI_SC_complete_section` pushed.
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  UI_SC_tbr_data_s *record = record_of(context);
  if (record == nullptr || record->section_obj == nullptr)
    return 0;
  const int gesture = SEL_ask_gesture(context);
  int result = 0;
  if (gesture == KVUI_SNAP_POSITION)
    result = snap_point(context, record);
  else if (SEL_is_deselect_gesture(context))
    remove_from_section(context, record, true);
  else if (SEL_is_select_gesture(context))
    result = add_rules(context, record, nullptr, true);
  // On this path `UI_SC_disable_section` has freed the record and popped the context, so neither
  // is touched again.
  if (result == COMPLETION_ENDED)
    return 0;
  // After every gesture the section's output goes back into the selected list and is shown
  // highlighted.
  UI_SC_section_add_output_to_sel_list(record->section_obj, &context->selected_list, true);
  // In chain-between mode with a pick mode above 0, the next pick is taken as a new seed.
  if (record->chain_between && record->pick_mode > 0)
    record->awaiting_seed = 1;
  return 0;
}

} // namespace

// A disabled module only logs a warning, and the set-up goes on. Returns false only when the
// context has no record.
bool UI_SC_collector_enable_section(KVUI_selection_s *context, SC_section_s *section) {
  const sc::module_s &module = sc::module();
  if (!module.persistent_enabled && !module.others_enabled)
    ERROR_lprintf("Selection Intent is not enabled\n");
  UI_SC_tbr_data_s *record = record_of(context);
  if (record == nullptr)
    return false;
  // Only the current context gets the curve filter, and its toolbar type filter index is put back
  // afterwards.
  if (context == SEL_ask_current_selection_context()) {
    // The selection toolbar's type filter keeps its entry across the set-up.
    const int type_filter = SEL_ask_type_filter_index();
    sc::set_filter_for_curve(context, true, record, record->curve_rule);
    SEL_set_type_filter_index(type_filter, 0, 1);
  }
  record->section_obj = section;
  return true;
}

void UI_SC_set_section_face_filter_callback(KVUI_selection_s *context, UI_SC_face_veto_fn_t veto, void *data) {
  const sc::module_s &module = sc::module();
  UI_SC_tbr_data_s *record = record_of(context);
  // Nothing is stored when the module is disabled or the context has no record.
  if ((!module.persistent_enabled && !module.others_enabled) || record == nullptr)
    return;
  record->face_veto = veto;
  record->face_veto_data = data;
}

// Every path returns COMPLETION_ENDED, failures included.
int UI_SC_complete_section(UI_SC_section_data_s *data) {
  if (data == nullptr)
    return COMPLETION_ENDED;
  KVUI_selection_s *parent = data->parent_context;
  UI_SC_tbr_data_s *parent_record = record_of(parent);
  if (!ERROR_check(parent_record != nullptr, "tbr_data != NULL"))
    return COMPLETION_ENDED;
  SC_section_s *section = data->section;
  parent_record->section_obj = section;
  // The parent's current gesture is applied to the section under one undo mark. Outside
  // completion, no changed callback runs, and picks are unhighlighted instead.
  if (data->apply_current_selection) {
    step_mark_c mark(parent_record->journaled != 0, sc::sections::MARK_FAILURE_TEXT);
    int ended = 0;
    const int gesture = SEL_ask_gesture(parent);
    if (gesture == KVUI_SNAP_POSITION)
      ended = snap_point(parent, parent_record);
    else if (SEL_is_deselect_gesture(parent))
      remove_from_section(parent, parent_record, false);
    else
      ended = add_rules(parent, parent_record, &mark, false);
    // A point that closed the section ends here, before any context is pushed.
    if (ended == COMPLETION_ENDED)
      return COMPLETION_ENDED;
  }
  // The new record starts as a member-by-member copy of the parent's. The fields below are then
  // reset, so that errors are shown rather than kept, and the callbacks come from `data`.
  auto *record = static_cast<UI_SC_tbr_data_s *>(UI_SC_alloc(sizeof(UI_SC_tbr_data_s)));
  *record = *parent_record;
  record->single_pick_test = nullptr;
  record->single_pick_data = nullptr;
  record->section_obj = section;
  record->parent_context = parent;
  record->editing_section = 0;
  record->section_error = 0;
  record->completion_context = nullptr;
  record->done_cb = data->done_cb;
  record->changed_cb = data->changed_cb;
  record->cb_data = data->client_data;
  KVUI_selection_s *context = SEL_push_current_selection(0, false, false, destroy_cb, record, nullptr);
  // If the push fails, the new record is freed and nothing links to it.
  if (context == nullptr) {
    UI_SC_free(record);
    return COMPLETION_ENDED;
  }
  SEL_set_defaults(context, COMPLETION_GESTURES, COMPLETION_OPTIONS, candidate_filter, gesture_cb, section);
  // The links run both ways: `sc_data` finds this record from the context, and the parent record
  // finds the context until `UI_SC_disable_section` clears it.
  context->sc_data = record;
  record->sel_context = context;
  parent_record->completion_context = context;
  // Contexts that take points get the snap toolbar and the snap gesture bits.
  if (record->entity_kinds & UI_SC_KIND_POINTS) {
    GIT_set_snap_toolbar(context, true);
    context->type |= SNAP_GESTURE_BITS;
  }
  SEL_set_default_scope(DEFAULT_SCOPE_WORK_PART);
  GIT_set_wcs_selection(context, false);
  sc::set_filter_for_curve(context, true, record, record->curve_rule);
  record->popup_enabled = 1;
  // The section's existing output starts out selected and shown.
  UI_SC_section_add_output_to_sel_list(section, &context->selected_list, true);
  SEL_set_pre_test_type_proc(context, UI_SC_pre_test_type);
  // In chain-between mode the first pick is taken as the seed.
  if (record->chain_between)
    record->awaiting_seed = 1;
  return COMPLETION_ENDED;
}

void UI_SC_disable_section() {
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  UI_SC_tbr_data_s *record = record_of(context);
  if (record == nullptr)
    return;
  // The parent's link is cleared even when the checks below return early.
  if (UI_SC_tbr_data_s *parent_record = record_of(record->parent_context); parent_record != nullptr)
    parent_record->completion_context = nullptr;
  // A context with no section or no parent is not a completion context, so it is not popped.
  if (record->section_obj == nullptr || record->parent_context == nullptr)
    return;
  UI_SC_section_hide(record->section_obj, true);
  if (record->done_cb != nullptr)
    record->done_cb(record->section_obj, record->cb_data);
  // The list is freed and the record detached and freed before the pop, so `record_of` gives null
  // for this context from here on.
  SEL_free_list(&context->selected_list, false);
  context->sc_data = nullptr;
  UI_SC_free(record);
  const bool tracing = RDEBUG_ask_flag(TRACE_TOKEN, RDEBUG_FLAG_ON);
  if (tracing)
    ERROR_lprintf("SC_context:: UI_SC_disable_section () popping current context [&%p]\n", static_cast<void *>(context));
  SEL_pop_current_selection(context);
  KVUI_selection_s *now = SEL_ask_current_selection_context();
  if (tracing)
    ERROR_lprintf("SC_context:: UI_SC_disable_section () current context after pop [&%p]\n", static_cast<void *>(now));
  // The context now current no longer points at the section.
  if (UI_SC_tbr_data_s *current = record_of(now); current != nullptr)
    current->section_obj = nullptr;
}
