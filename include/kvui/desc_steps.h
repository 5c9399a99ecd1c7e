// The descriptor side of selection-steps items (their step data, the step
// operations of the windowing layer's "DESCSteps" table and the four step
// functions the toolkit registers), and the creation of the data models of
// thumbnail-list and tree-control items.
#pragma once
#include <cstdint>

#include <kvui/desc.h>
#include <kvui/sel_model.h>

// The application's definition of one step.
struct UICOM_step_definition_s {
  char *name;
  char *cue;
  const char *filter_name; // the current filter's name
  std::int32_t flags;      // UICOM_STEP_SINGLE_SELECT
  void *reserved[3];
  std::int32_t num_filters;
};
inline constexpr std::int32_t UICOM_STEP_SINGLE_SELECT = 2;

// The system's own record of one step: its selection list, its selected
// objects, the selected object's tag and one word.
struct UICOM_private_step_definition_s {
  SEL_list_s selection_list;
  SEL_list_s selected_objects;
  std::uint32_t sel_object;
  std::int32_t word;
};

// The reason a gesture report gives its callback.
inline constexpr std::int32_t KVUI_PICK_REASON_GESTURE = 6;

// What a pick hands to a context's gesture callback and a step's
// selection callback: the reason and the reporting context.
struct KVUI_DIALOG_PICK_CB_s {
  std::int32_t reason;
  KVUI_selection_s *selection;
};

// A step's object filter (the item's reason-37 callback): object, an int
// array, its client data and the selection context; non-zero accepts.
using DESC_steps_object_filter_fn_t = int (*)(void *object, int *array, void *client_data,
                                              KVUI_selection_s *selection);

// The functions the toolkit's selection-step logic registers.
using DESC_steps_ask_number_of_filter_fn_t = void (*)(DLG_cb_data_s *cb_data, int step, int *result);
using DESC_steps_set_active_step_fn_t = void (*)(DLG_cb_data_s *cb_data, int old_step, int new_step);
using DESC_steps_set_step_filter_fn_t = int (*)(DLG_cb_data_s *cb_data, int step, int filter);
using DESC_steps_update_sel_filter_fn_t = void (*)(DLG_cb_data_s *cb_data, int step);

// ---- Options and data --------------------------------------------------------------
KVUI_EXPORT void DESC_set_selection_steps_options(int dialog, KVUI_descriptor_s *item,
                                                  UICOM_step_definition_s *definitions, int count,
                                                  void *client_data);
KVUI_EXPORT UICOM_sel_step_data_s *DESC_steps_get_data(KVUI_descriptor_s *desc);
KVUI_EXPORT KVUI_descriptor_s *DESC_steps_get_desc(DLG_cb_data_s *cb_data, int item);
KVUI_EXPORT KVUI_descriptor_s *DESC_steps_get_desc_from_data(DLG_cb_data_s *cb_data);
KVUI_EXPORT int DESC_steps_ask_index(DLG_cb_data_s *cb_data);
KVUI_EXPORT void DESC_clean_selection_steps_options(int dialog);
KVUI_EXPORT void DESC_steps_delete_selection_lists(unsigned dialog_id);
KVUI_EXPORT void DESC_steps_set_number_of_filter(KVUI_descriptor_s *desc, int step, int filter);
KVUI_EXPORT void DESC_steps_get_private_step_def(KVUI_descriptor_s *desc,
                                                 UICOM_private_step_definition_s **defs);
KVUI_EXPORT void DESC_steps_get_private_step_rec(KVUI_descriptor_s *desc, int step,
                                                 UICOM_private_step_definition_s **def);
KVUI_EXPORT void DESC_steps_set_sel_object(KVUI_descriptor_s *desc, int step, std::uint32_t tag);
KVUI_EXPORT std::uint32_t DESC_steps_ask_sel_object(KVUI_descriptor_s *desc, int step);
KVUI_EXPORT int DESC_steps_ask_num_steps(DLG_cb_data_s *cb_data);

// ---- Step operations of the windowing layer -------------------------------------------
KVUI_EXPORT int DESC_set_active_step(DLG_cb_data_s *cb_data, int item, int step);
KVUI_EXPORT int DESC_ask_active_step(DLG_cb_data_s *cb_data, int item);
KVUI_EXPORT bool DESC_set_step_visibility(DLG_cb_data_s *cb_data, int item, int step, bool flag);
KVUI_EXPORT bool DESC_ask_step_visibility(DLG_cb_data_s *cb_data, int item, int step);
KVUI_EXPORT bool DESC_set_step_sensitivity(DLG_cb_data_s *cb_data, int item, int step, bool flag);
KVUI_EXPORT bool DESC_ask_step_sensitivity(DLG_cb_data_s *cb_data, int item, int step);
// The next step after the active one that is sensitive and visible; the
// active step itself when there is none (-1 when no step is active).
KVUI_EXPORT int DESC_get_next_step(DLG_cb_data_s *cb_data);

// ---- Registered step functions ----------------------------------------------------------
KVUI_EXPORT void DESC_register_steps_functions(DESC_steps_ask_number_of_filter_fn_t ask_number_of_filter,
                                               DESC_steps_set_active_step_fn_t set_active_step,
                                               DESC_steps_set_step_filter_fn_t set_step_filter,
                                               DESC_steps_update_sel_filter_fn_t update_sel_filter);
KVUI_EXPORT int DESC_steps_set_step_filter(DLG_cb_data_s *cb_data, int step, int filter);
KVUI_EXPORT void DESC_steps_set_active_step(DLG_cb_data_s *cb_data, int old_step, int new_step);
KVUI_EXPORT void DESC_steps_update_sel_filter(DLG_cb_data_s *cb_data, int step);
KVUI_EXPORT int DESC_ask_step_filter(DLG_cb_data_s *cb_data, int item, int step);
KVUI_EXPORT int DESC_steps_dispatch_filter(void *object, int *array, DLG_cb_data_s *cb_data,
                                           KVUI_selection_s *selection);
KVUI_EXPORT int DESC_steps_dispatch_sel(DLG_cb_data_s *cb_data, void *unused,
                                        KVUI_DIALOG_PICK_CB_s *pick);

// ---- Thumbnail lists and trees ------------------------------------------------------------
// The windowing layer calls these when it makes the item's widgets.
KVUI_ENTRY void DESC_create_thumbnail_list(KVUI_descriptor_s *desc, void *parent, int a, int b);
KVUI_ENTRY void DESC_create_tree(KVUI_descriptor_s *desc, void *parent, int width, int height);

