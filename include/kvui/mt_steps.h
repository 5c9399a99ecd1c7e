// The toolkit's side of selection-steps items: the selection-step logic a
// module registers (drawing, the steps' arrays of selected objects,
// filters), the steps' lists of selected objects, preselection, the cue,
// and the selection callbacks that keep the active step in line with what
// the user selects in the graphics window.
#pragma once
#include <cstdint>

#include <kvui/desc_steps.h>
#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>

// Flags of a step definition besides UICOM_STEP_SINGLE_SELECT: an object may
// belong to this step while it belongs to another; the step remembers its
// current object.
inline constexpr std::int32_t UICOM_STEP_SHARED_OBJECTS = 1;
inline constexpr std::int32_t UICOM_STEP_REMEMBER_OBJECT = 4;

// A filter of a step: its label, its value and, for value 0, its function.
using UICOM_step_filter_fn_t = int (*)(void *object, KVUI_selection_s *selection);
struct UICOM_filter_definition_s {
  const char *label;
  std::int32_t value;
  UICOM_step_filter_fn_t filter;
  void *reserved[2]; // left as they are
};

// The selection-step logic another module registers.
using MT_steps_draw_selected_objects_fn_t = void (*)(DLG_cb_data_s *handle, int a, int b);
using MT_steps_clear_selected_array_fn_t = void (*)(DLG_cb_data_s *handle, int step);
using MT_steps_draw_object_fn_t = void (*)(tag_t tag, bool unhighlight);
using MT_steps_add_to_selected_fn_t = void (*)(DLG_cb_data_s *handle, int step, tag_t tag);
using MT_steps_ask_selected_array_fn_t = void (*)(DLG_cb_data_s *handle, int step, tag_t **tags,
                                                  int *count);
using MT_steps_remove_from_selected_fn_t = void (*)(DLG_cb_data_s *handle, int step, tag_t tag);
using MT_steps_compare_fn_t = bool (*)(tag_t element, tag_t tag);

// ---- Registration and definitions ----------------------------------------------------
KVUI_EXPORT void MT_steps_register_functions(
    MT_steps_draw_selected_objects_fn_t draw_selected_objects,
    MT_steps_clear_selected_array_fn_t clear_selected_array, MT_steps_draw_object_fn_t draw_object,
    MT_steps_add_to_selected_fn_t add_to_selected, DESC_steps_update_sel_filter_fn_t update_selection_filter,
    MT_steps_ask_selected_array_fn_t ask_selected_array,
    MT_steps_remove_from_selected_fn_t remove_from_selected,
    DESC_steps_ask_number_of_filter_fn_t ask_number_of_filter,
    DESC_steps_set_active_step_fn_t set_active_step, DESC_steps_set_step_filter_fn_t set_step_filter);
KVUI_EXPORT void MT_init_step_filter_definition(UICOM_filter_definition_s *records,
                                                const char *const *labels, int count,
                                                const int *values,
                                                const UICOM_step_filter_fn_t *functions);

// ---- Forwarded to the registered functions ----------------------------------------------
KVUI_EXPORT void MT_steps_draw_object(tag_t tag, bool unhighlight);
KVUI_EXPORT void MT_steps_draw_selected_objects(DLG_cb_data_s *handle, int a, int b);
KVUI_EXPORT void MT_steps_clear_selected_array(DLG_cb_data_s *handle, int step);
KVUI_EXPORT void MT_steps_add_to_selected(DLG_cb_data_s *handle, int step, tag_t tag);
KVUI_EXPORT void MT_steps_ask_selected_array(DLG_cb_data_s *handle, int step, tag_t **tags,
                                             int *count);
KVUI_EXPORT int MT_set_step_filter(DLG_cb_data_s *handle, int step, int filter);
// Not in the earlier release.
KVUI_EXPORT void MT_steps_remove_from_selected(DLG_cb_data_s *handle, int step, tag_t tag);

// ---- Forwarded to the descriptor layer -----------------------------------------------------
KVUI_EXPORT int MT_set_active_step(DLG_cb_data_s *handle, int item, int step);
KVUI_EXPORT int MT_ask_active_step(DLG_cb_data_s *handle, int item);
KVUI_EXPORT int MT_ask_step_filter(DLG_cb_data_s *handle, int item, int step);
KVUI_EXPORT bool MT_set_step_visibility(DLG_cb_data_s *handle, int item, int step, bool flag);
KVUI_EXPORT bool MT_ask_step_visibility(DLG_cb_data_s *handle, int item, int step);
KVUI_EXPORT bool MT_set_step_sensitivity(DLG_cb_data_s *handle, int item, int step, bool flag);
KVUI_EXPORT bool MT_ask_step_sensitivity(DLG_cb_data_s *handle, int item, int step);
KVUI_EXPORT void MT_steps_delete_selection_lists(unsigned dialog_id);
KVUI_EXPORT tag_t MT_steps_ask_sel_object(DLG_cb_data_s *handle, int step);
KVUI_EXPORT void MT_steps_set_sel_object(DLG_cb_data_s *handle, int step, tag_t tag);
KVUI_EXPORT void MT_steps_ask_private_step_rec(DLG_cb_data_s *handle, int step,
                                               UICOM_private_step_definition_s **record);

// ---- The windowing layer's step table, on the handle's steps item -------------------------
KVUI_EXPORT int MT_steps_set_step_filter(DLG_cb_data_s *handle, int step, int filter);
KVUI_EXPORT void MT_steps_change_filter_sens(DLG_cb_data_s *handle, bool sens);
KVUI_EXPORT void MT_steps_change_within_filter_vis(DLG_cb_data_s *handle, int index, bool vis);

// ---- Step data ------------------------------------------------------------------------------
KVUI_EXPORT void MT_steps_set_active_step(DLG_cb_data_s *handle, int step);
KVUI_EXPORT int MT_steps_ask_active_step(DLG_cb_data_s *handle);
KVUI_EXPORT void MT_steps_ask_sel_step_rec(DLG_cb_data_s *handle, int step,
                                           UICOM_step_definition_s **definition);
KVUI_EXPORT void MT_steps_ask_cue(DLG_cb_data_s *handle, int step, const char **cue);
KVUI_EXPORT const char *MT_steps_ask_filter_label(DLG_cb_data_s *handle, int index);
KVUI_EXPORT int MT_steps_ask_filter_number(DLG_cb_data_s *handle);
KVUI_EXPORT bool MT_steps_filter_menu_is_vis(DLG_cb_data_s *handle);
KVUI_EXPORT void *MT_steps_ask_appl_data(DLG_cb_data_s *handle);
// The active step's list is the dialog's selected list; any other step's is
// its own selection list.
KVUI_EXPORT void MT_steps_ask_selection_list(DLG_cb_data_s *handle, int step, SEL_list_s **list);
KVUI_EXPORT void MT_steps_ask_selected_objects(DLG_cb_data_s *handle, int step, SEL_list_s **list);
// The step's selection list becomes a copy of `list`; the caller keeps its own.
KVUI_EXPORT void MT_steps_set_sel_list(DLG_cb_data_s *handle, int step, SEL_list_s *list);
// A copy of the step's selection list that the caller owns and frees
// (SEL__free_list_items); an empty list for an unknown step.
KVUI_EXPORT SEL_list_s MT_steps_ask_sel_list(DLG_cb_data_s *handle, int step);
KVUI_EXPORT void MT_steps_set_step_data(DLG_cb_data_s *handle, int step, SEL_list_s *list);
KVUI_EXPORT void MT_steps_add_to_selected_array(DLG_cb_data_s *handle, int item, int step,
                                                const tag_t *tags, int count);
KVUI_EXPORT void MT_steps_check_selected_list(DLG_cb_data_s *handle, int step,
                                              MT_steps_compare_fn_t compare, tag_t tag,
                                              bool *found);
KVUI_EXPORT void MT_steps_update_cue(DLG_cb_data_s *handle, int item);
