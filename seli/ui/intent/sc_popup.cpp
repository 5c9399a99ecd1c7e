// The MB3 pop-up of selection intent: for an object selected by a rule,
// the other rules of its table, and re-applying the chosen one to the
// object. With a section attached the change runs under an undo mark, so
// that a change the section refuses leaves everything as it was.
#include <algorithm>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "datakeep/undo.h"
#include "featmodel/modl/features.h"
#include "featmodel/sc/sections.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/temp_entities.h"
#include "seli/ui/intent/sc_internal.h"
#include <kvui/dyn_pop.h>
#include <kvui/git.h>
#include <kvui/git_vocabulary.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_toolbar.h>
#include <kvui/sel_hilite.h>

namespace {

// Builds the right-button pop-up of alternative selection rules for an object already selected in
// an equipped context, and re-applies the chosen rule. UI_SC_process_popup saves the pick point,
// then takes the first selected object that yields at least one applicable entry of its rule
// table. For each such entry it allocates a popup record, keeps it in the module's list and adds a
// menu item calling popup_item_cb. The callback acts only on records still in that list: it
// replaces the object's rule with the chosen face or curve rule, restores the flags it cleared and
// frees every popup record. For a section, the curve change runs under an undo mark, with copies
// of both selection lists restored if the section reports an error.
constexpr const char *EDIT_FAILED_TITLE = "Cannot edit section";

// The face table is used when there are no curve rules, or when face rules exist and the entity is
// a face or face-like. For example, with both rule sets an edge gets the wireframe table.
bool uses_face_table(const UI_SC_tbr_data_s *record, tag_t entity) {
  return !sc::has_curve_rules(record) ||
         (sc::has_face_rules(record) && (sc::is_face(entity) || sc::is_face_like(entity)));
}

// Whether a table entry is offered for an object (which a section may
// replace by its displayed entity).
bool entry_applies(const UI_SC_tbr_data_s *record, const UI_SC_methods_table_s &table, int at,
                   SEL_selected_object_s *object) {
  // Face objects are refused when the record collects no faces, and the region, tangent-region and
  // any-face rules are never offered for them. Non-face objects lose the any-curve rule when
  // edges, curves or points are collected.
  const int rule = table.methods[at];
  const std::uint32_t kinds = record->entity_kinds;
  if (sc::is_face(object->eid) || sc::is_face_like(object->eid)) {
    if ((kinds & (UI_SC_KIND_FACES | UI_SC_KIND_FACE_LIKE)) == 0)
      return false;
    if (rule == UI_SC_FACE_REGION || rule == UI_SC_FACE_TANGENT_REGION || rule == UI_SC_FACE_ANY)
      return false;
  } else {
    if (rule == UI_SC_CURVE_ANY && (kinds & (UI_SC_KIND_EDGES | UI_SC_KIND_CURVES | UI_SC_KIND_POINTS)) != 0)
      return false;
    // With a section, the object must belong to one of its elements, and its entity is replaced by
    // the displayed entity of the element's reference; this rewrites the caller's object.
    if (record->section_obj != nullptr) {
      SC_section_element_s element{};
      if (!SC_section_ask_element_of_entity(record->section_obj, object->eid, &element))
        return false;
      if (element.reference != NULL_TAG) {
        const tag_t shown = MOD_UI_disp_entity_of_ref(element.reference);
        if (shown != NULL_TAG)
          object->eid = shown;
      }
    }
  }
  // Existence and the asleep check apply to the possibly replaced entity, and the entry's entity
  // mask decides last.
  if (!MODEL_object_exists(object->eid) || OM_is_object_asleep(object->eid))
    return false;
  return (table.entity_masks[at] & sc::kind_bit(object->eid)) != 0;
}

// The list grows by one pointer per record, and the module frees it all in free_popup_records.
void keep_popup_record(sc::UI_SC_popup_record_s *popup) {
  sc::module_s &module = sc::module();
  module.popup_records = static_cast<sc::UI_SC_popup_record_s **>(UI_SC_realloc(
      module.popup_records, sizeof(sc::UI_SC_popup_record_s *) * static_cast<std::size_t>(module.n_popup_records + 1)));
  module.popup_records[module.n_popup_records++] = popup;
}

// Matches by address, so a record from a menu whose records were already freed is ignored.
bool is_popup_record(const sc::UI_SC_popup_record_s *popup) {
  const sc::module_s &module = sc::module();
  return popup != nullptr &&
         std::find(module.popup_records, module.popup_records + module.n_popup_records, popup) !=
             module.popup_records + module.n_popup_records;
}

void copy_list(SEL_list_s *from, SEL_list_s *to) {
  SEL_initialize_selection_list(to);
  SEL_selected_object_s *cursor = nullptr;
  while (SEL_find_next_in_list(from, &cursor)) {
    // Each copy takes tool_data from make_rule_data over the first rule kind, never the original's
    // pointer.
    SEL_selected_object_s copy = *cursor;
    const UI_SC_rule_data_s *rule = sc::rule_data_of(cursor);
    copy.tool_data = rule != nullptr ? sc::make_rule_data(rule->rule_kinds[0], rule->rule_inputs) : nullptr;
    SEL_add_to_list(to, &copy);
  }
}

void report_gesture(KVUI_selection_s *context, int gesture) {
  context->g = gesture;
  GIT_report_gesture(context);
}

// Without a combo box, nothing is shown.
void show_chosen(void *combo, const UI_SC_methods_table_s &table, int rule) {
  if (combo != nullptr)
    MT_select_toolbar_combobox_value(static_cast<TBR_combobox_s *>(combo), sc::table_entry_of(table, rule));
}

void reapply_face_rule(KVUI_selection_s *context, SEL_selected_object_s *object, int rule) {
  // Deselecting and reporting the gesture may leave a different current context. In that case the
  // apply continues on the new context, and its gesture is not restored.
  const int former = context->g;
  sc::deselect_rule_of(context, object->eid);
  report_gesture(context, DESELECT_SINGLE);
  KVUI_selection_s *now = SEL_ask_current_selection_context();
  const bool changed = now != nullptr && now != context;
  if (changed)
    context = now;
  UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr)
    return;
  // The copied tool_data is dropped so the apply attaches its own rule data.
  object->tool_data = nullptr;
  UI_SC_apply_face_rule(context, object, rule);
  report_gesture(context, SELECT_SINGLE);
  if (!changed)
    context->g = former;
  // After the apply, the combo, the record's face rule, the face filter and the published rule are
  // updated in that order.
  show_chosen(sc::module().face_combo, record->face_methods_table, rule);
  record->face_rule = rule;
  sc::set_filter_for_faces(context, true, record);
  sc::publish_face_rule(record);
}

// The curve rule of the item on the object; with a section, under an undo
// mark of the data manager.
void reapply_curve_rule(KVUI_selection_s *context, SEL_selected_object_s *object, int rule) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  const int former = context->g;
  // The view is set only for the duration of the change and reset to 0 at the end.
  record->current_view = static_cast<std::int32_t>(DISPLAY_ask_tag_of_vseq(object->view));
  SC_section_s *section = record->section_obj;
  SEL_list_s selected_copy{}, deselected_copy{};
  UNDO_mark_t mark = UNDO_NO_MARK;
  tag_t element_entity = NULL_TAG;
  // For a section, the editing flag is set, the error is cleared and both lists are copied before
  // the invisible undo mark is set, so a failed edit can be rolled back.
  if (section != nullptr) {
    record->editing_section = 1;
    record->section_error = 0;
    copy_list(&context->selected_list, &selected_copy);
    copy_list(&context->deselected_list, &deselected_copy);
    const int failed = UNDO_KV_set_mark(UNDO_KV_INVISIBLE, nullptr, &mark);
    if (failed != 0) {
      // Nothing has changed yet: the editing flag, the copies and the
      // gesture go back before the failure is raised.
      record->editing_section = 0;
      SEL_free_list(&selected_copy, false);
      SEL_free_list(&deselected_copy, false);
      context->g = former;
      record->current_view = 0;
      ERROR_note("Cannot set UNDO mark\n");
      ERROR_raise(failed);
    }
    SC_section_element_s element{};
    // The element's entity is the displayed entity of its reference when it has one, and the
    // element itself otherwise.
    if (SC_section_ask_element_of_entity(section, object->eid, &element))
      element_entity = element.reference != NULL_TAG ? MOD_UI_disp_entity_of_ref(element.reference) : element.element;
  }
  sc::deselect_rule_of(context, object->eid);
  report_gesture(context, DESELECT_SINGLE);
  SEL_set_last_object(context);
  SEL_selected_object_s chosen = *object;
  chosen.tool_data = nullptr;
  // With a section element, the rule is applied to that entity with the object's view instead of
  // the clicked object.
  if (element_entity != NULL_TAG) {
    int type = 0, subtype = 0;
    sc::type_of(element_entity, &type, &subtype);
    SEL_initialize_selected_object(&chosen, element_entity, type, subtype);
    chosen.view = object->view;
  }
  context->g = SELECT_SINGLE;
  // The context point comes from the position saved in UI_SC_process_popup, and the candidate
  // point from the object.
  std::copy_n(record->saved_pick_position, 3, context->point);
  std::copy_n(object->abspoint, 3, context->candidate.abspoint);
  UI_SC_apply_curve_rule(context, &chosen, rule);
  GIT_report_gesture(context);
  if (section == nullptr) {
    show_chosen(sc::module().curve_combo, record->wireframe_methods_table, rule);
  } else {
    // A nonzero section error after the apply rolls back to the mark and moves the saved lists
    // back in. It then shows the section again and reports the decoded error, with zero message
    // lines if decoding gives null.
    if (record->section_error != 0) {
      const int error = record->section_error;
      UNDO_KV_undo_to_mark(mark);
      SEL_free_list(&context->selected_list, false);
      SEL_free_list(&context->deselected_list, false);
      SEL_move_selection_list(&selected_copy, &context->selected_list);
      SEL_move_selection_list(&deselected_copy, &context->deselected_list);
      SC_section_show(section);
      const char *lines[1] = {ERROR_decode(error)};
      MT_message_attr_s attr;
      MT_init_message_attr(&attr);
      MT_create_message_dialog(EDIT_FAILED_TITLE, lines, lines[0] != nullptr ? 1 : 0, true, ERROR_MB, nullptr,
                               &attr);
    } else {
      show_chosen(sc::module().curve_combo, record->wireframe_methods_table, rule);
      // After a successful section edit, the between-picks chain flag survives only for the
      // connected and tangent rules.
      if (rule != UI_SC_CURVE_CONNECTED && rule != UI_SC_CURVE_TANGENT)
        record->chain_between = 0;
    }
    // Both section paths clear the flags, delete the mark and free the copies.
    record->editing_section = 0;
    record->section_error = 0;
    UNDO_KV_delete_mark(mark);
    SEL_free_list(&selected_copy, false);
    SEL_free_list(&deselected_copy, false);
  }
  context->g = former;
  record->current_view = 0;
  record->curve_rule = rule;
  sc::publish_curve_rule(record);
}

void popup_item_cb(int, void *client_data, DYN_POP_call_data_s *) {
  auto *popup = static_cast<sc::UI_SC_popup_record_s *>(client_data);
  // Records from a menu already used or rebuilt are no longer in the list, so their items do
  // nothing.
  if (!is_popup_record(popup))
    return;
  KVUI_selection_s *context = popup->context;
  UI_SC_tbr_data_s *record = sc::record_of(context);
  // A context that lost its record ends the menu's life by freeing all records.
  if (record == nullptr) {
    sc::free_popup_records();
    return;
  }
  SEL_selected_object_s object = popup->object;
  const int rule = popup->rule;
  const bool face_table = popup->face_table;
  // The waiting and chain-between flags are saved and cleared for the apply, and the saved
  // position is switched on for it.
  const std::uint8_t awaiting = record->awaiting_seed, between = record->chain_between;
  record->use_saved_position = 1;
  record->awaiting_seed = 0;
  record->chain_between = 0;
  // On an exception the flags are restored on whatever record the context still has, and the
  // records are freed before rethrowing.
  try {
    if (face_table)
      reapply_face_rule(context, &object, rule);
    else
      reapply_curve_rule(context, &object, rule);
  } catch (...) {
    if (UI_SC_tbr_data_s *still = sc::record_of(context)) {
      still->awaiting_seed = awaiting;
      still->chain_between = between;
      still->use_saved_position = 0;
    }
    sc::free_popup_records();
    throw;
  }
  if (UI_SC_tbr_data_s *still = sc::record_of(context)) {
    still->awaiting_seed = awaiting;
    // After success, chain-between is restored only for face rules whose apply left it at 0; a
    // curve apply keeps what it left.
    if (still->chain_between == 0 && face_table)
      still->chain_between = between;
    still->use_saved_position = 0;
  }
  // Freeing after each use means no other item of the same menu passes is_popup_record afterwards.
  sc::free_popup_records();
}

} // namespace

namespace sc {

// Frees each record and then the array, leaving an empty list.
void free_popup_records() {
  module_s &state = module();
  for (int at = 0; at < state.n_popup_records; ++at)
    UI_SC_free(state.popup_records[at]);
  UI_SC_free(state.popup_records);
  state.popup_records = nullptr;
  state.n_popup_records = 0;
}

} // namespace sc

bool UI_SC_can_process_popup(KVUI_selection_s *context) {
  const UI_SC_tbr_data_s *record = sc::record_of(context);
  // The persistent context never gets the pop-up, and the record must have pop-ups enabled.
  return record != nullptr && context != SEL_ask_persistent_context() && record->popup_enabled != 0;
}

void UI_SC_process_popup(KVUI_selection_s *context, int count, SEL_selected_object_s *objects,
                         const GIT_popup_event_s *, DYN_POP_manager_list_s **list) {
  if (list == nullptr)
    return;
  *list = nullptr;
  UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr || context == SEL_ask_persistent_context() || objects == nullptr ||
      (!sc::has_face_rules(record) && !sc::has_curve_rules(record)))
    return;
  // This saved position is what reapply_curve_rule later writes back into the context point.
  std::copy_n(context->point, 3, record->saved_pick_position);
  // Records from any earlier menu are freed before new ones are made.
  sc::free_popup_records();
  for (int at = 0; at < count; ++at) {
    SEL_selected_object_s object = objects[at];
    // The object is moved to the current scope before it is looked up in the selected list.
    SEL_adjust_for_scope(object.eid, &object.eid);
    SEL_selected_object_s *listed = nullptr;
    if (!SEL_find_in_list(&context->selected_list, object.eid, &listed))
      continue;
    const bool face_table = uses_face_table(record, object.eid);
    const UI_SC_methods_table_s &table = face_table ? record->face_methods_table : record->wireframe_methods_table;
    // A table with at most one rule offers no alternative, so the object is skipped.
    if (table.n_methods <= 1)
      continue;
    for (int entry = 0; entry < table.n_methods; ++entry) {
      // Each entry works on its own copy, because entry_applies may rewrite the entity.
      SEL_selected_object_s offered = object;
      offered.tool_data = nullptr;
      if (!entry_applies(record, table, entry, &offered))
        continue;
      auto *popup = static_cast<sc::UI_SC_popup_record_s *>(UI_SC_calloc(1, sizeof(sc::UI_SC_popup_record_s)));
      popup->context = context;
      popup->object = offered;
      popup->rule = table.methods[entry];
      popup->face_table = face_table;
      keep_popup_record(popup);
      DYN_POP_item_s *item = nullptr;
      DYN_POP_init_item(&item);
      item->kind = DYN_POP_KIND_CLIENT;
      // Item ids follow the list count, so they run 0, 1, 2 in order of addition.
      item->id = *list != nullptr ? (*list)->count : 0;
      item->label = SM_string_copy(table.labels[entry]);
      item->callback = popup_item_cb;
      item->client_data = popup;
      // The list is created only when the first item exists, so an object with no applicable entry
      // leaves it null.
      if (*list == nullptr)
        DYN_POP_init_list(list);
      DYN_POP_add_item(item, -1, *list);
    }
    // Only the first object that yields items gets a menu; otherwise the next object is tried.
    if (*list != nullptr)
      return;
    sc::free_popup_records();
  }
}

void UI_SC_set_filter_for_popup(KVUI_selection_s *context, KVUI_selection_s *popup_context) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  if (popup_context == nullptr)
    return;
  // Without a record, the popup context only copies the context's filter, and it gets none when
  // the context is null.
  if (record == nullptr) {
    if (context != nullptr)
      popup_context->filter = context->filter;
    return;
  }
  // The filter follows the rule sets present: both, curves only, or faces otherwise.
  if (sc::has_face_rules(record) && sc::has_curve_rules(record))
    sc::set_filter_for_both(popup_context, false, record);
  else if (sc::has_curve_rules(record))
    sc::set_filter_for_curve(popup_context, false, record, record->curve_rule);
  else
    sc::set_filter_for_faces(popup_context, false, record);
}
