// The selection callbacks of a steps dialog's selection context: the filter
// that decides whether a picked object may go to the active step, and the
// callback that moves what the user selected and deselected into and out of
// the active step's list. Both hand over to the application's own step
// callbacks. Also the active step shown again when its dialog is rebuilt.
#include <source_location>

#include "kvui/base/reports.h"
#include "kvui/session/descriptors/steps/desc_steps_internal.h"
#include "kvui/session/descriptors/steps/steps_toolkit_internal.h"
#include "seli/model/sel_internal.h"
#include <kvui/dlg.h>

using namespace kvui::steps;

namespace {

constexpr const char *UNEXPECTED_REMOVE = "Unexpected gesture %d upon remove";

// A snapshot of the active step. record is null when there is no step data or the active step has
// no private record, such as step -1. flags is 0 without a definition.
struct active_s {
  UICOM_sel_step_data_s *data = nullptr;
  int step = -1;
  UICOM_private_step_definition_s *record = nullptr;
  std::int32_t flags = 0;
};

active_s active_of(DLG_cb_data_s *handle) {
  active_s a;
  a.data = data_of_handle(handle);
  if (a.data == nullptr)
    return a;
  a.step = a.data->active_step;
  a.record = private_step(handle, a.step);
  const UICOM_step_definition_s *definition = definition_of(handle, a.step);
  a.flags = definition == nullptr ? 0 : definition->flags;
  return a;
}

bool in_list(SEL_list_s *list, tag_t tag) { return SEL_find_in_list(list, tag, nullptr); }

// Searches every step's selected objects, the active step included.
bool in_any_step(DLG_cb_data_s *handle, const UICOM_sel_step_data_s *data, tag_t tag) {
  for (int step = 0; step < data->n_steps; ++step)
    if (UICOM_private_step_definition_s *record = private_step(handle, step))
      if (in_list(&record->selected_objects, tag))
        return true;
  return false;
}

// Gestures after which the step's list is compared with the selection's list. Other gestures skip
// that and only reach the application callback.
bool compares_lists(int gesture) {
  switch (gesture) {
  case SELECT_SINGLE:
  case RESELECT_SINGLE:
  case DESELECT_SINGLE:
  case SELECT_RECT:
  case DESELECT_RECT:
  case ANT_SELECT_MSG:
  case ANT_DESEL_MSG:
    return true;
  default:
    return false;
  }
}

// The gestures among those compared that may take objects out of the step.
bool removes(int gesture) {
  return gesture == RESELECT_SINGLE || gesture == DESELECT_SINGLE || gesture == DESELECT_RECT ||
         gesture == ANT_DESEL_MSG;
}

// Visits the slots below next_slot and skips empty (NULL_TAG) entries.
template <typename Fn> void for_each_tag(const SEL_list_s &list, Fn fn) {
  for (int i = 0; list.objs != nullptr && i < list.next_slot; ++i)
    if (list.objs[i].eid != NULL_TAG)
      fn(list.objs[i].eid);
}

// A removed tag under a gesture that does not remove is reported when checking is on and stays in
// the step's list. Otherwise the tag leaves selected_objects, a single-select step forgets its
// object, and the tag is drawn unhighlighted.
void take_removed(const active_s &a, int gesture, const SEL_list_s &removed) {
  for_each_tag(removed, [&](tag_t tag) {
    if (!removes(gesture)) {
      kvui::report_checking(std::source_location::current(), UNEXPECTED_REMOVE, gesture);
      return;
    }
    if (a.flags & UICOM_STEP_SINGLE_SELECT)
      a.record->sel_object = NULL_TAG;
    SEL_find_and_remove_from_list(&a.record->selected_objects, tag);
    MT_steps_draw_object(tag, true);
  });
}

// When a single-select step holds A and B is picked, A is unhighlighted and dropped from both the
// selection list and selected_objects, and then B becomes sel_object, is added and is highlighted.
// A step with the remember-object flag also records the tag.
void take_added(DLG_cb_data_s *handle, const active_s &a, const SEL_list_s &added) {
  for_each_tag(added, [&](tag_t tag) {
    if ((a.flags & UICOM_STEP_SINGLE_SELECT) && a.record->sel_object != NULL_TAG) {
      // A single-select step lets its current object go for the new one.
      const tag_t old = a.record->sel_object;
      MT_steps_draw_object(old, true);
      SEL_list_s *selection_list = nullptr;
      MT_steps_ask_selection_list(handle, a.step, &selection_list);
      if (selection_list != nullptr)
        SEL_find_and_remove_from_list(selection_list, old);
      SEL_find_and_remove_from_list(&a.record->selected_objects, old);
    }
    if (a.flags & (UICOM_STEP_SINGLE_SELECT | UICOM_STEP_REMEMBER_OBJECT))
      a.record->sel_object = tag;
    SEL_selected_object_s object;
    SEL_initialize_selected_object(&object, tag, 0, 0);
    SEL_add_to_list(&a.record->selected_objects, &object);
    MT_steps_draw_object(tag, false);
  });
}

} // namespace

// A deselect is accepted only for an object whose scope-adjusted tag is in the active step's list.
// Any other pick is refused when the object is already selected in some step, unless the step has
// the shared-objects flag. The objects left over go to the application's filter, which accepts
// when there is none.
int MT__steps_select_filter(tag_t *object, int *result, void *dialog, KVUI_selection_s *selection) {
  trace(MT_STEPS_DEBUG, "MT__steps_select_filter, p_object is %u \n",
        object == nullptr ? 0u : static_cast<unsigned>(*object));
  auto *handle = static_cast<DLG_cb_data_s *>(dialog);
  const active_s a = active_of(handle);
  // Without an active step there is no list for the object to go to.
  if (object == nullptr || a.record == nullptr)
    return 0;
  if (SEL_is_deselect_gesture(selection)) {
    tag_t adjusted = *object;
    SEL_adjust_for_scope(*object, &adjusted);
    if (!in_list(&a.record->selected_objects, adjusted))
      return 0;
  } else if ((a.flags & UICOM_STEP_SHARED_OBJECTS) == 0 && in_any_step(handle, a.data, *object)) {
    return 0;
  }
  return DESC_steps_dispatch_filter(object, result, handle, selection);
}

// The context's data is this dialog's callback data, as installed by
// MT__steps_install_selection_callbacks.
int MT__steps_selected_CB(DLG_cb_data_s *dialog, void *data, KVUI_DIALOG_PICK_CB_s *pick) {
  trace(MT_STEPS_DEBUG, "MT__steps_selected_CB\n");
  // The graphics window names no dialog; the context carries the dialog's
  // callback data as its data.
  DLG_cb_data_s *handle = dialog != nullptr ? dialog : static_cast<DLG_cb_data_s *>(data);
  KVUI_selection_s *selection = pick == nullptr ? nullptr : pick->selection;
  const active_s a = active_of(handle);
  const int gesture = SEL_ask_gesture(selection);
  if (a.record != nullptr && selection != nullptr && compares_lists(gesture)) {
    SEL_list_s added, removed;
    SEL_initialize_selection_list(&added);
    SEL_initialize_selection_list(&removed);
    // Removals are applied before additions. A single-select step whose object was just deselected
    // therefore has no sel_object when the new object arrives, and is not dropped a second time.
    SEL_comp_changes(&a.record->selected_objects, &selection->selected_list, &added, &removed);
    take_removed(a, gesture, removed);
    take_added(handle, a, added);
    // added and removed are filled by SEL_comp_changes, and their items are freed here after use.
    SEL__free_list_items(&added);
    SEL__free_list_items(&removed);
  }
  // The application's selection callback runs for every gesture, whether or not the lists were
  // compared.
  return DESC_steps_dispatch_sel(handle, data, pick);
}

// Both callbacks get the dialog's callback data as their data. A null selection installs nothing.
void MT__steps_install_selection_callbacks(int dialog, KVUI_selection_s *selection) {
  if (selection != nullptr)
    SEL_set_procs(selection, MT__steps_select_filter, MT__steps_selected_CB,
                  DLG_ask_cb_data(dialog));
}

// Does nothing without step data or when the stored active step is out of range. Otherwise the
// windowing layer shows the step, then the selection filter is updated, then the cue.
void MT__steps_set_active_step_again(int dialog) {
  DLG_cb_data_s *handle = DLG_ask_cb_data(dialog);
  KVUI_descriptor_s *desc = DESC_steps_get_desc_from_data(handle);
  const UICOM_sel_step_data_s *data = data_of(desc);
  if (data == nullptr || data->active_step < 0 || data->active_step >= data->n_steps)
    return;
  DESC__steps_set_native_step(desc, data->active_step);
  DESC_steps_update_sel_filter(handle, data->active_step);
  MT_steps_update_cue(handle, DESC_steps_ask_index(handle));
}
