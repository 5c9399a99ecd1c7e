// What the toolkit's selection-step files share: the registered step logic
// and the lookups of a handle's steps item.
#pragma once
#include <kvui/mt_steps.h>

namespace kvui::steps {

struct registered_fns_s {
  MT_steps_draw_selected_objects_fn_t draw_selected_objects = nullptr;
  MT_steps_clear_selected_array_fn_t clear_selected_array = nullptr;
  MT_steps_draw_object_fn_t draw_object = nullptr;
  MT_steps_add_to_selected_fn_t add_to_selected = nullptr;
  MT_steps_ask_selected_array_fn_t ask_selected_array = nullptr;
  MT_steps_remove_from_selected_fn_t remove_from_selected = nullptr;
};

struct state_s {
  registered_fns_s fns;
};
state_s &toolkit();

// The step data of the handle's steps item; null when it has none.
UICOM_sel_step_data_s *data_of_handle(DLG_cb_data_s *handle);
// A step's private record; null for a step outside the item's.
UICOM_private_step_definition_s *private_step(DLG_cb_data_s *handle, int step);
// A step's definition; null for a step outside the item's.
UICOM_step_definition_s *definition_of(DLG_cb_data_s *handle, int step);
bool is_single_select(const UICOM_step_definition_s *definition);

} // namespace kvui::steps
