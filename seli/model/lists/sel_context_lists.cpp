// The lists of a selection context: what the application asks for, the
// deselected list, the candidates, and freeing all three.
#include "basesvc/memory/sm.h"
#include "modeldoc/model/model.h"
#include "seli/model/sel_internal.h"
#include <kvui/git.h>

using namespace sel;

namespace {

bool is_select_or_reselect(const KVUI_selection_s *context) {
  return SEL_is_select_gesture(context) || SEL_is_reselect_gesture(context);
}

constexpr int MAX_CANDIDATES = 10000000;

// Asked into one of its own lists, a context's answer is made apart and
// then takes the list's place: emptying the list first would lose it.
template <class Ask> int ask_into_own_list(KVUI_selection_s *context, SEL_list_s *out, Ask ask) {
  SEL_list_s answer{};
  ask(context, &answer);
  SEL_move_selection_list(&answer, out);
  return out->num_objs;
}

} // namespace

int SEL_ask_selected_objects(KVUI_selection_s *context, SEL_list_s *out) {
  if (out == nullptr)
    return 0;
  // When out is the context's own selected list, the answer is built in a scratch list first, so
  // the source is not emptied before it is read; the inner call then takes the ordinary path.
  if (context != nullptr && out == &context->selected_list)
    return ask_into_own_list(context, out, SEL_ask_selected_objects);
  // Whatever out held is freed first, so every later return leaves out either empty or holding
  // only this answer.
  SEL__free_list_items(out);
  // Only select and reselect gestures give an answer; a null context, any other gesture or an
  // empty selected list returns 0.
  if (context == nullptr || !is_select_or_reselect(context) ||
      context->selected_list.num_objs == 0)
    return 0;
  SEL_list_s *list = &context->selected_list;
  SEL_selected_object_s *cursor = nullptr;
  // With a last_object set, only records after its last occurrence are copied: for A, B, C with B
  // last, out gets C alone. If it is no longer in the list, nothing is copied. Without one, the
  // null cursor makes the walk start at the head.
  if (context->last_object != NULL_TAG) {
    if (!SEL_find_in_list(list, context->last_object, &cursor))
      return 0;
  }
  while (SEL__find_next_after(list, &cursor)) {
    SEL_selected_object_s copy = *cursor;
    // The copy drops tool_data so that out's records never hold the pointer the selected list's
    // records own and free on removal.
    copy.tool_data = nullptr;
    SEL_add_to_list(out, &copy);
  }
  return out->num_objs;
}

int SEL_ask_deselected_objects(KVUI_selection_s *context, SEL_list_s *out) {
  if (out == nullptr)
    return 0;
  if (context != nullptr && out == &context->deselected_list)
    return ask_into_own_list(context, out, SEL_ask_deselected_objects);
  SEL__free_list_items(out);
  if (context == nullptr)
    return 0;
  // The whole deselected list is appended onto out, which was emptied above.
  SEL_append_selection_list(&context->deselected_list, out);
  return out->num_objs;
}

void SEL_add_to_deselected_list(KVUI_selection_s *context, const SEL_selected_object_s *object) {
  // Deselections are recorded only for a context with a gesture callback; otherwise the call does
  // nothing.
  if (context != nullptr && context->gesture_cb != nullptr)
    SEL_add_to_list(&context->deselected_list, object);
}

void SEL_remove_sel_candidate(KVUI_selection_s *context, SEL_selected_object_s *candidate) {
  if (context == nullptr || candidate == nullptr)
    return;
  // The application's free callback runs before the record is blanked, while appl_data is still
  // reachable; remove_quietly then frees tool_data and leaves a hole.
  if (candidate->appl_data != nullptr && context->cand_free_cb != nullptr)
    context->cand_free_cb(context, candidate, context->appl_data);
  remove_quietly(&context->q_cand_list, candidate);
}

void SEL_free_candidate_list(KVUI_selection_s *context) {
  // Nothing is freed while GIT_is_qp_active is true.
  if (context == nullptr || GIT_is_qp_active() || context->q_cand_list.objs == nullptr)
    return;
  SEL_list_s *list = &context->q_cand_list;
  if (list->num_objs < 0 || list->num_objs > MAX_CANDIDATES)
    return; // a corrupt list is left alone rather than freed wrongly
  // The loop runs to next_slot rather than num_objs, because removed candidates leave holes with a
  // null eid, and those are skipped.
  if (context->cand_free_cb != nullptr)
    for (int i = 0; i < list->next_slot; ++i)
      if (list->objs[i].eid != NULL_TAG && list->objs[i].appl_data != nullptr)
        context->cand_free_cb(context, &list->objs[i], context->appl_data);
  SEL__free_list_items(list);
}

void SEL__free_context_lists(KVUI_selection_s *context) {
  if (context == nullptr)
    return;
  SEL__free_list(&context->selected_list, true, true);
  SEL__free_list_items(&context->deselected_list);
  SEL_free_candidate_list(context);
}

bool SEL__find_current_or_parent_in_list(KVUI_selection_s *context, bool remove) {
  if (context == nullptr)
    return false;
  SEL_list_s *list = &context->selected_list;
  // This finds the last record with the tag and removes it only when remove is set.
  auto look = [&](tag_t tag) {
    SEL_selected_object_s *found = nullptr;
    if (!SEL_find_in_list(list, tag, &found))
      return false;
    if (remove)
      SEL_remove_object_from_list(list, found);
    return true;
  };
  // The candidate itself is tried first; only RM objects fall back to a parent.
  if (look(context->candidate.eid))
    return true;
  if (!SEL_is_rm_object(context->candidate.eid))
    return false;
  // A parent that the filter allows: the owning sketch, else the group.
  const SEL_filter_s &f = context->filter;
  tag_t parent = NULL_TAG;
  int type = 0;
  // The sketch is preferred: the group is asked only when the sketch type bit is off or no sketch
  // is found.
  if (type_bit(f, 134) && (parent = ES_find_sketch_of_member(context->candidate.eid)) != NULL_TAG)
    type = 134;
  else if (type_bit(f, 15) &&
           (parent = GROUP_ask_first_owning_group(context->candidate.eid)) != NULL_TAG)
    type = 15;
  if (parent == NULL_TAG)
    return false;
  // The candidate is rewritten to the parent before the lookup, so a false return can still leave
  // context->candidate changed.
  SEL_initialize_selected_object(&context->candidate, parent, type, 0);
  return look(parent);
}

namespace {
// A class may add an object the list already holds (two occurrences of one
// sketch bring the same members): it goes in once.
void add_new_record(void *list, MODEL_tag_t object) {
  int type = 0, subtype = 0;
  SEL_ask_entity_type_and_subtype(object, &type, &subtype);
  tag_t tag = object;
  add_object_member(&tag, type, subtype, static_cast<SEL_list_s *>(list));
}

void highlight_tag(MODEL_tag_t object) { DSS_HILT_highlight(object, true); }
} // namespace

void SEL__add_object_by_class(KVUI_selection_s *context, SEL_list_s *list, tag_t object,
                              bool highlight) {
  // A null list, a null tag or a dead object adds nothing and highlights nothing.
  if (list == nullptr || object == NULL_TAG || !OM_is_object_alive(object))
    return;
  // An occurrence's class is its prototype's.
  const bool occurrence = OCC_is_occurrence(object) && !OCC_is_part_occurrence(object);
  const tag_t classed = occurrence ? OCC_ask_prototype(object) : object;
  // A class with its own add method decides what enters the list, using add_new_record and
  // highlight_tag; without a context, the options mask is 0.
  if (const RM_add_to_selection_fn_t method = RM_ask_add_to_selection_method(classed)) {
    const RM_selection_ops_s ops{list,         object,    add_new_record,
                                 highlight_tag, context != nullptr ? context->options_mask : 0,
                                 highlight,    occurrence};
    method(&ops);
    return;
  }
  // Otherwise the object alone is added as a full record and highlighted if asked.
  SEL_selected_object_s record;
  SEL_initialize_selected_object_full(&record, object);
  SEL_add_to_list(list, &record);
  if (highlight)
    DSS_HILT_highlight(object, true);
}
