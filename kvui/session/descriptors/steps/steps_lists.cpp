// The lists of a selection step: its selection list, its selected objects,
// preselection and the objects an application adds. Every list a step keeps
// is its own copy: a step never shares storage with the caller's list.
#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/session/descriptors/steps/desc_steps_internal.h"
#include "kvui/session/descriptors/steps/steps_toolkit_internal.h"
#include <kvui/dlg.h>

using namespace kvui::steps;

namespace {

constexpr const char *PRESELECT_AFTER_SELECT = "Cannot preselect after the first select";
constexpr const char *SINGLE_SELECT_STEP = "Step %d is a single select step";

// The active step as the toolkit's step logic reports it, which the lists below use to choose
// highlighting and which list is live.
int active_step_of(DLG_cb_data_s *handle) { return MT_steps_ask_active_step(handle); }

// Every run: a step outside the item's would be read and written past its records.
UICOM_private_step_definition_s *known_step(DLG_cb_data_s *handle, int step) {
  // Unlike private_step, an unknown step is reported. Null is still returned so the caller stops.
  UICOM_private_step_definition_s *record = private_step(handle, step);
  ERROR_check(record != nullptr, "step < step_data->n_steps");
  return record;
}

// Objects are kept unique by eid. A null list is skipped.
void add_unique(SEL_list_s *list, const SEL_selected_object_s *object) {
  if (list != nullptr && !SEL_find_in_list(list, object->eid, nullptr))
    SEL_add_to_list(list, object);
}

} // namespace

// *list is cleared first, so it stays null for an unknown step. For the active step, when the
// dialog has selection data, the selection context's live selected list is handed out instead of
// the step's stored list.
void MT_steps_ask_selection_list(DLG_cb_data_s *handle, int step, SEL_list_s **list) {
  if (list == nullptr)
    return;
  *list = nullptr;
  UICOM_private_step_definition_s *record = private_step(handle, step);
  if (record == nullptr)
    return;
  if (step == active_step_of(handle) && handle != nullptr)
    if (KVUI_selection_s *selection = DLG_ask_selection_data(handle->index)) {
      *list = &selection->selected_list;
      return;
    }
  *list = &record->selection_list;
}

// Points into the step's record and is not a copy; it is null for an unknown step.
void MT_steps_ask_selected_objects(DLG_cb_data_s *handle, int step, SEL_list_s **list) {
  if (list == nullptr)
    return;
  UICOM_private_step_definition_s *record = private_step(handle, step);
  *list = record == nullptr ? nullptr : &record->selected_objects;
}

void MT_steps_set_sel_list(DLG_cb_data_s *handle, int step, SEL_list_s *list) {
  UICOM_private_step_definition_s *record = known_step(handle, step);
  if (record == nullptr || list == nullptr)
    return;
  // The caller's list is copied into the step, so the caller keeps its own list.
  SEL_copy_selection_list(list, &record->selection_list);
}

// The result is a fresh list owned by the caller, built by appending the step's records. For an
// unknown step it comes back empty.
SEL_list_s MT_steps_ask_sel_list(DLG_cb_data_s *handle, int step) {
  SEL_list_s copy;
  SEL_initialize_selection_list(&copy);
  if (UICOM_private_step_definition_s *record = private_step(handle, step))
    SEL_append_selection_list(&record->selection_list, &copy);
  return copy;
}

void MT_steps_set_step_data(DLG_cb_data_s *handle, int step, SEL_list_s *list) {
  UICOM_private_step_definition_s *record = known_step(handle, step);
  if (record == nullptr || list == nullptr)
    return;
  // Preselection is refused once the step holds any selected object, and nothing is added.
  if (SEL_ask_num_objects_in_list(&record->selected_objects) > 0) {
    ERROR_internal(PRESELECT_AFTER_SELECT);
    return;
  }
  // Objects of a step other than the active one are drawn with the unhighlight flag set.
  const bool unhighlight = step != active_step_of(handle);
  // The records are taken in list order straight from the list: one pass,
  // with no search per object.
  tag_t first = NULL_TAG;
  for (int i = 0; list->objs != nullptr && i < list->next_slot; ++i) {
    SEL_selected_object_s object = list->objs[i];
    if (object.eid == NULL_TAG)
      continue;
    object.tool_data = nullptr; // the caller's list keeps what it owns
    SEL_add_to_list(&record->selected_objects, &object);
    MT_steps_draw_object(object.eid, unhighlight);
    if (first == NULL_TAG)
      first = object.eid;
  }
  // A single-select step remembers the first non-null object; for the list [NULL_TAG, A, B] that
  // is A.
  if (is_single_select(definition_of(handle, step)) && first != NULL_TAG)
    record->sel_object = first;
  SEL_copy_selection_list(list, &record->selection_list);
}

// The second parameter is ignored. A single-select step given 2 tags is refused before anything
// changes.
void MT_steps_add_to_selected_array(DLG_cb_data_s *handle, int, int step, const tag_t *tags,
                                    int count) {
  if (!ERROR_check(count > 0 && tags != nullptr, "num_objs > 0 && array != NULL"))
    return;
  UICOM_private_step_definition_s *record = known_step(handle, step);
  if (record == nullptr)
    return;
  const bool single = is_single_select(definition_of(handle, step));
  if (single && count > 1) {
    ERROR_internal(kvui::format(SINGLE_SELECT_STEP, step).c_str());
    return;
  }
  SEL_list_s *selection_list = nullptr;
  // For the active step this is the live selection list, so the added objects also appear in the
  // current selection.
  MT_steps_ask_selection_list(handle, step, &selection_list);
  const bool unhighlight = step != active_step_of(handle);
  for (int i = 0; i < count; ++i) {
    SEL_selected_object_s object;
    SEL_initialize_selected_object(&object, tags[i], 0, 0);
    add_unique(&record->selected_objects, &object);
    add_unique(selection_list, &object);
    MT_steps_draw_object(tags[i], unhighlight);
  }
  if (single)
    record->sel_object = tags[0];
}

// With no compare function, tags are matched by equality. *found stays false when the step has no
// array.
void MT_steps_check_selected_list(DLG_cb_data_s *handle, int step, MT_steps_compare_fn_t compare,
                                  tag_t tag, bool *found) {
  if (found == nullptr)
    return;
  *found = false;
  tag_t *tags = nullptr;
  int count = 0;
  MT_steps_ask_selected_array(handle, step, &tags, &count);
  // The array stays the registered module's.
  for (int i = 0; tags != nullptr && i < count && !*found; ++i)
    *found = compare != nullptr ? compare(tags[i], tag) : tags[i] == tag;
}
