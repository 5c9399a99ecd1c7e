// The toolkit's operations on selection steps: the selection-step logic a
// module registers, the operations forwarded to it, to the descriptor layer
// and to the windowing layer's step table, and the step data itself.
#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/session/descriptors/steps/desc_steps_internal.h"
#include "kvui/session/descriptors/steps/steps_toolkit_internal.h"
#include <kvui/mt_boxes.h>
#include <kvui/mt_steps.h>

namespace kvui::steps {

namespace {
// The only state of the toolkit's step logic is the set of functions a module registers through
// MT_steps_register_functions. Every forwarding call below reads them through toolkit().
state_s s;
// Registers s with the session. The first lambda puts s back to default values, so every
// registered function pointer becomes null again and the forwarders report an internal error until
// the module registers again. The second lambda gives a digest of s.
const session_registration reg{"toolkit selection steps", [] { s = state_s{}; }, kvui::reset_phase::normal,
                               [] { return kvui::record_digest(s); }};
} // namespace

// Shared with the other selection-step files through the internal header. Each call returns the
// same object.
state_s &toolkit() { return s; }

// This is two lookups: the handle's descriptor, then data_of on that descriptor.
UICOM_sel_step_data_s *data_of_handle(DLG_cb_data_s *handle) {
  return data_of(DESC_steps_get_desc_from_data(handle));
}

UICOM_private_step_definition_s *private_step(DLG_cb_data_s *handle, int step) {
  // The record starts as null, so a step the descriptor layer does not fill in gives null rather
  // than an indeterminate pointer. The lookup's own return value is dropped.
  UICOM_private_step_definition_s *record = nullptr;
  DESC_steps_get_private_step_rec(DESC_steps_get_desc_from_data(handle), step, &record);
  return record;
}

UICOM_step_definition_s *definition_of(DLG_cb_data_s *handle, int step) {
  UICOM_sel_step_data_s *data = data_of_handle(handle);
  // Bounds check. With n_steps 3, steps 0 to 2 return a definition, while -1 or 3 return null. A
  // handle with no step data or no definitions array also returns null.
  if (data == nullptr || data->definitions == nullptr || step < 0 || step >= data->n_steps)
    return nullptr;
  return &data->definitions[step];
}

bool is_single_select(const UICOM_step_definition_s *definition) {
  // A null definition counts as not single-select, so callers can pass definition_of's result
  // straight in.
  return definition != nullptr && (definition->flags & UICOM_STEP_SINGLE_SELECT) != 0;
}

} // namespace kvui::steps

using namespace kvui::steps;

namespace {

constexpr const char *NO_DRAW = "No draw function registered. Report this as a PR.";
constexpr const char *NO_CLEAR = "There is no clear selected function. Report this PR.";
constexpr const char *NO_ADD = "There is no add to selected function. Report this PR.";
constexpr const char *NO_ASK_ARRAY = "There is no ask selected array function. Report this PR.";

// The registered function, or an internal error and null.
template <typename Fn> Fn registered(Fn fn, const char *missing) {
  if (fn == nullptr)
    ERROR_internal(missing);
  // The function is returned unchanged even when it is null, so the caller's if skips the call in
  // that case.
  return fn;
}

} // namespace

// Splits the ten functions. The six drawing and selection functions are kept in the toolkit state
// for the MT_steps_ forwarders. The filter and active-step functions go to the descriptor layer. A
// second call replaces all six stored functions, with nulls if nulls are passed.
void MT_steps_register_functions(MT_steps_draw_selected_objects_fn_t draw_selected_objects,
                                 MT_steps_clear_selected_array_fn_t clear_selected_array,
                                 MT_steps_draw_object_fn_t draw_object,
                                 MT_steps_add_to_selected_fn_t add_to_selected,
                                 DESC_steps_update_sel_filter_fn_t update_selection_filter,
                                 MT_steps_ask_selected_array_fn_t ask_selected_array,
                                 MT_steps_remove_from_selected_fn_t remove_from_selected,
                                 DESC_steps_ask_number_of_filter_fn_t ask_number_of_filter,
                                 DESC_steps_set_active_step_fn_t set_active_step,
                                 DESC_steps_set_step_filter_fn_t set_step_filter) {
  // Assignment is by position, so this order must match the member order of registered_fns_s.
  toolkit().fns = {draw_selected_objects, clear_selected_array, draw_object,
                   add_to_selected,       ask_selected_array,   remove_from_selected};
  // update_selection_filter is fifth in this function's parameters but goes last to the descriptor
  // registration.
  DESC_register_steps_functions(ask_number_of_filter, set_active_step, set_step_filter,
                                update_selection_filter);
}

void MT_init_step_filter_definition(UICOM_filter_definition_s *records, const char *const *labels,
                                    int count, const int *values,
                                    const UICOM_step_filter_fn_t *functions) {
  // Nothing is written when count is zero or less (this is reported through ERROR_check) or when
  // records is null. labels and values may each be null; they then give null labels and zero
  // values.
  if (!ERROR_check(count > 0, "num_labels > 0") || records == nullptr)
    return;
  for (int i = 0; i < count; ++i) {
    records[i].label = labels != nullptr ? labels[i] : nullptr;
    records[i].value = values != nullptr ? values[i] : 0;
    // A filter function is kept only when the record's value is 0. For example, values {5, 0} with
    // functions {f, g} give filters null and g. With values null, every value is 0 and every
    // function is taken.
    records[i].filter = records[i].value == 0 && functions != nullptr ? functions[i] : nullptr;
  }
}

// ---- Forwarded to the registered functions ----

void MT_steps_draw_object(tag_t tag, bool unhighlight) {
  // Each forwarder calls the registered function only when one is set. Otherwise registered
  // reports the internal error and nothing else happens.
  if (auto fn = registered(toolkit().fns.draw_object, NO_DRAW))
    fn(tag, unhighlight);
}

// a and b are passed through unchanged.
void MT_steps_draw_selected_objects(DLG_cb_data_s *handle, int a, int b) {
  if (auto fn = registered(toolkit().fns.draw_selected_objects, NO_DRAW))
    fn(handle, a, b);
}

void MT_steps_clear_selected_array(DLG_cb_data_s *handle, int step) {
  if (auto fn = registered(toolkit().fns.clear_selected_array, NO_CLEAR))
    fn(handle, step);
}

void MT_steps_add_to_selected(DLG_cb_data_s *handle, int step, tag_t tag) {
  if (auto fn = registered(toolkit().fns.add_to_selected, NO_ADD))
    fn(handle, step, tag);
}

void MT_steps_ask_selected_array(DLG_cb_data_s *handle, int step, tag_t **tags, int *count) {
  // The outputs are cleared first. A caller then sees no tags and a count of 0 when no function is
  // registered or when the function leaves them untouched.
  if (tags != nullptr)
    *tags = nullptr;
  if (count != nullptr)
    *count = 0;
  if (auto fn = registered(toolkit().fns.ask_selected_array, NO_ASK_ARRAY))
    fn(handle, step, tags, count);
}

int MT_set_step_filter(DLG_cb_data_s *handle, int step, int filter) {
  // Goes to the descriptor layer's step-filter entry. MT_steps_set_step_filter below differs: it
  // sets the native filter in the windowing layer's table.
  return DESC_steps_set_step_filter(handle, step, filter);
}

// ---- Forwarded to the descriptor layer ----

int MT_set_active_step(DLG_cb_data_s *handle, int item, int step) {
  // These calls take an item as well as a step, and the descriptor layer looks up the item.
  // Results come back unchanged.
  return DESC_set_active_step(handle, item, step);
}
int MT_ask_active_step(DLG_cb_data_s *handle, int item) { return DESC_ask_active_step(handle, item); }
int MT_ask_step_filter(DLG_cb_data_s *handle, int item, int step) {
  return DESC_ask_step_filter(handle, item, step);
}
bool MT_set_step_visibility(DLG_cb_data_s *handle, int item, int step, bool flag) {
  return DESC_set_step_visibility(handle, item, step, flag);
}
bool MT_ask_step_visibility(DLG_cb_data_s *handle, int item, int step) {
  return DESC_ask_step_visibility(handle, item, step);
}
bool MT_set_step_sensitivity(DLG_cb_data_s *handle, int item, int step, bool flag) {
  return DESC_set_step_sensitivity(handle, item, step, flag);
}
bool MT_ask_step_sensitivity(DLG_cb_data_s *handle, int item, int step) {
  return DESC_ask_step_sensitivity(handle, item, step);
}
void MT_steps_delete_selection_lists(unsigned dialog_id) {
  DESC_steps_delete_selection_lists(dialog_id);
}
tag_t MT_steps_ask_sel_object(DLG_cb_data_s *handle, int step) {
  // The handle is turned into its descriptor first, because these descriptor-layer calls take a
  // descriptor.
  return DESC_steps_ask_sel_object(DESC_steps_get_desc_from_data(handle), step);
}
void MT_steps_set_sel_object(DLG_cb_data_s *handle, int step, tag_t tag) {
  DESC_steps_set_sel_object(DESC_steps_get_desc_from_data(handle), step, tag);
}
void MT_steps_ask_private_step_rec(DLG_cb_data_s *handle, int step,
                                   UICOM_private_step_definition_s **record) {
  DESC_steps_get_private_step_rec(DESC_steps_get_desc_from_data(handle), step, record);
}

// ---- The windowing layer's step table ----

int MT_steps_set_step_filter(DLG_cb_data_s *handle, int step, int filter) {
  // Sets the filter in the windowing layer's table rather than in the descriptor layer's step
  // state.
  return DESC__steps_set_native_filter(DESC_steps_get_desc_from_data(handle), step, filter);
}
void MT_steps_change_filter_sens(DLG_cb_data_s *handle, bool sens) {
  DESC__steps_change_filter_sens(DESC_steps_get_desc_from_data(handle), sens);
}
void MT_steps_change_within_filter_vis(DLG_cb_data_s *handle, int index, bool vis) {
  DESC__steps_change_within_filter_vis(DESC_steps_get_desc_from_data(handle), index, vis);
}

// ---- Step data ----

void MT_steps_set_active_step(DLG_cb_data_s *handle, int step) {
  // A handle without step data is ignored. The step is stored as given, with no comparison against
  // n_steps.
  if (UICOM_sel_step_data_s *data = data_of_handle(handle))
    data->active_step = step;
}

int MT_steps_ask_active_step(DLG_cb_data_s *handle) {
  const UICOM_sel_step_data_s *data = data_of_handle(handle);
  // -1 means the handle has no step data.
  return data == nullptr ? -1 : data->active_step;
}

void MT_steps_ask_sel_step_rec(DLG_cb_data_s *handle, int step, UICOM_step_definition_s **definition) {
  // A null output pointer writes nothing. A step out of range writes null.
  if (definition != nullptr)
    *definition = definition_of(handle, step);
}

void MT_steps_ask_cue(DLG_cb_data_s *handle, int step, const char **cue) {
  if (cue == nullptr)
    return;
  // Leaves cue null when the step has no definition, for example a step at or past n_steps.
  const UICOM_step_definition_s *definition = definition_of(handle, step);
  *cue = definition == nullptr ? nullptr : definition->cue;
}

const char *MT_steps_ask_filter_label(DLG_cb_data_s *handle, int index) {
  const KVUI_descriptor_s *desc = DESC_steps_get_desc_from_data(handle);
  // Labels come from the descriptor's options, not from the step data. With numOptions 2, index 0
  // and 1 give labels and index 2 gives null.
  if (desc == nullptr || desc->options.other.labels == nullptr || index < 0 ||
      index >= desc->options.other.numOptions)
    return nullptr;
  return desc->options.other.labels[index];
}

int MT_steps_ask_filter_number(DLG_cb_data_s *handle) {
  const KVUI_descriptor_s *desc = DESC_steps_get_desc_from_data(handle);
  // A handle without a descriptor gives 0 filters.
  return desc == nullptr ? 0 : desc->options.other.numOptions;
}

bool MT_steps_filter_menu_is_vis(DLG_cb_data_s *handle) {
  const UICOM_sel_step_data_s *data = data_of_handle(handle);
  // The filter menu counts as visible only when the step data exists and its multi_filter is
  // nonzero.
  return data != nullptr && data->multi_filter != 0;
}

void *MT_steps_ask_appl_data(DLG_cb_data_s *handle) {
  const UICOM_sel_step_data_s *data = data_of_handle(handle);
  // The client data pointer is handed back as stored in the step data.
  return data == nullptr ? nullptr : data->options_client_data;
}

void MT_steps_update_cue(DLG_cb_data_s *handle, int item) {
  trace(MT_STEPS_DEBUG, "MT_steps_update_cue\n");
  const char *cue = nullptr;
  // Uses the descriptor layer's active step for the item, not the active_step field that
  // MT_steps_ask_active_step reads. A step without a definition or without a cue leaves the prompt
  // area unchanged.
  MT_steps_ask_cue(handle, DESC_ask_active_step(handle, item), &cue);
  if (cue != nullptr)
    mtPromptArea(cue);
}
