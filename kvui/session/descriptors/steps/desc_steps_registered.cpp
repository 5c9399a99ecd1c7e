// The four step functions the toolkit's selection-step logic registers, and
// the dispatch of a steps item's object-filter and selection callbacks.
#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/session/descriptors/desc_internal.h"
#include "kvui/session/descriptors/steps/desc_steps_internal.h"

using namespace kvui::steps;

namespace {

constexpr const char *NO_SET_STEP_FILTER = "No set step filter function registered. Report this as a PR.";
constexpr const char *NO_SET_ACTIVE_STEP = "There is no set active step function. Report this PR.";
constexpr const char *NO_UPDATE_SEL_FILTER = "There is no update sel filter function. Report this PR.\n";
constexpr const char *NO_ASK_NUMBER_OF_FILTER =
    "There is no ask number of filter function. Report this PR.\n";

// All four slots stay null until DESC_register_steps_functions runs. Each caller below reports an
// internal error and does nothing when its slot is null.
struct registered_s {
  DESC_steps_ask_number_of_filter_fn_t ask_number_of_filter = nullptr;
  DESC_steps_set_active_step_fn_t set_active_step = nullptr;
  DESC_steps_set_step_filter_fn_t set_step_filter = nullptr;
  DESC_steps_update_sel_filter_fn_t update_sel_filter = nullptr;
};
// The function-local static is built on first use and lives for the process. It is cleared only by
// the test reset.
registered_s &registered() {
  static registered_s session;
  return session;
}

// The earlier release has no dialog-builder tool.
bool builder_tool_active() {
  if constexpr (kvui::earlier_release)
    return false;
  else
    return kvui::desc::builder_tool_active();
}

} // namespace

void DESC_register_steps_functions(DESC_steps_ask_number_of_filter_fn_t ask_number_of_filter,
                                   DESC_steps_set_active_step_fn_t set_active_step,
                                   DESC_steps_set_step_filter_fn_t set_step_filter,
                                   DESC_steps_update_sel_filter_fn_t update_sel_filter) {
  // Replaces all four functions at once, so a null argument clears its slot.
  registered() = {ask_number_of_filter, set_active_step, set_step_filter, update_sel_filter};
}

int DESC_steps_set_step_filter(DLG_cb_data_s *cb_data, int step, int filter) {
  trace(DESC_STEPS_DEBUG, "DESC_steps_set_step_filter: step = %d, filter = %d\n", step, filter);
  // A missing setter returns 0 after the report, as the windowing-layer filter setter does on
  // refusal.
  if (registered().set_step_filter == nullptr) {
    ERROR_internal(NO_SET_STEP_FILTER);
    return 0;
  }
  return registered().set_step_filter(cb_data, step, filter);
}

void DESC_steps_set_active_step(DLG_cb_data_s *cb_data, int old_step, int new_step) {
  trace(DESC_STEPS_DEBUG, "DESC_steps_set_active_step: old = %d, new = %d\n", old_step, new_step);
  if (registered().set_active_step == nullptr) {
    ERROR_internal(NO_SET_ACTIVE_STEP);
    return;
  }
  registered().set_active_step(cb_data, old_step, new_step);
}

// While the dialog-builder tool is active, the call returns before any trace or report.
void DESC_steps_update_sel_filter(DLG_cb_data_s *cb_data, int step) {
  if (builder_tool_active())
    return;
  trace(DESC_STEPS_DEBUG, "DESC_steps_update_sel_filter: step = %d\n", step);
  if (registered().update_sel_filter == nullptr) {
    ERROR_internal(NO_UPDATE_SEL_FILTER);
    return;
  }
  registered().update_sel_filter(cb_data, step);
}

// Needs step data and n_steps > step. On any early return *result keeps whatever the caller stored
// there.
void DESC__steps_ask_number_of_filter(KVUI_descriptor_s *desc, int step, int *result) {
  trace(DESC_STEPS_DEBUG, "DESC__steps_ask_number_of_filter: step = %d\n", step);
  const UICOM_sel_step_data_s *data = data_of(desc);
  if (data == nullptr || !ERROR_check(data->n_steps > step, "step_data->n_steps > step"))
    return;
  if (registered().ask_number_of_filter == nullptr) {
    ERROR_internal(NO_ASK_NUMBER_OF_FILTER);
    return;
  }
  registered().ask_number_of_filter(cb_data_of(desc), step, result);
}

// Gives 0 when there is no descriptor, when the step is out of range or when no function is
// registered, because result starts at 0.
int DESC_ask_step_filter(DLG_cb_data_s *cb_data, int item, int step) {
  int result = 0;
  DESC__steps_ask_number_of_filter(DESC_steps_get_desc(cb_data, item), step, &result);
  return result;
}

// With no step data or no application object filter the object is accepted (1). Otherwise the
// application's filter decides with its own data.
int DESC_steps_dispatch_filter(void *object, int *array, DLG_cb_data_s *cb_data,
                               KVUI_selection_s *selection) {
  trace(DESC_STEPS_DEBUG, "DESC_steps_dispatch_filter: object %u\n",
        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(object)));
  const UICOM_sel_step_data_s *data = data_of(DESC_steps_get_desc_from_data(cb_data));
  if (data == nullptr || data->object_filter_cb == nullptr)
    return 1;
  // The reason-37 entry holds an object filter, kept in the callback list's
  // common pointer type; it goes back to its own type through the generic
  // function pointer type.
  using any_fn_t = void (*)();
  auto filter = reinterpret_cast<DESC_steps_object_filter_fn_t>(reinterpret_cast<any_fn_t>(data->object_filter_cb));
  return filter(object, array, data->object_filter_data, selection);
}

// Without a selection callback the result is 0. The second argument is ignored, and a null pick
// passes a null selection on.
int DESC_steps_dispatch_sel(DLG_cb_data_s *cb_data, void *, KVUI_DIALOG_PICK_CB_s *pick) {
  trace(DESC_STEPS_DEBUG, "DESC_steps_dispatch_sel\n");
  const UICOM_sel_step_data_s *data = data_of(DESC_steps_get_desc_from_data(cb_data));
  if (data == nullptr || data->selection_cb == nullptr)
    return 0;
  return data->selection_cb(cb_data, data->selection_data,
                            pick == nullptr ? nullptr : pick->selection);
}

// Clears the registered functions and drops the cached windowing-layer table, so the next table()
// call looks it up again.
void DESC_STEPS__reset_for_tests() {
  registered() = registered_s{};
  forget_table();
}

namespace {
// Ties the reset above into the session's reset list under this name.
const kvui::session_registration session_registration{"selection-step functions", DESC_STEPS__reset_for_tests};
} // namespace
