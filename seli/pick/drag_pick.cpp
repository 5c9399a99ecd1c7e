// The object under the pointer of a drag over a graphics window. A device
// point is a point of the work view here: the views keep their boxes in
// device coordinates.
#include <algorithm>

#include "modeldoc/model/model.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/sel_drop_pick.h>
#include <kvui/sel_pick.h>

void SEL__map_drop_pointer(int, int x, int y, double point[3]) {
  point[0] = x;
  point[1] = y;
  point[2] = 0.0;
}

bool SEL__pick_for_drop_at(KVUI_selection_s *context, const double point[3],
                           SEL_selected_object_s *object) {
  if (context == nullptr || point == nullptr || object == nullptr)
    return false;
  context->view = DSS_VIEW_ask_work_view();
  // The search gives each candidate the context's point: the drop's.
  std::copy(point, point + 3, context->point);
  SEL__nearest(point, context);
  SEL_selected_object_s *first = nullptr;
  const bool found = SEL_find_head_of_list(&context->q_cand_list, &first) && first != nullptr;
  if (found) {
    *object = *first;
    object->tool_data = nullptr; // stays with the candidate list, freed below
  } else {
    *object = SEL_selected_object_s{};
    SEL_initialize_selected_object(object, 0, 0, 0);
    object->view = static_cast<std::int16_t>(context->view);
    for (int i = 0; i < 3; ++i)
      object->point[i] = object->abspoint[i] = point[i];
  }
  SEL_free_candidate_list(context);
  return found;
}

bool SEL__pick_for_drop(KVUI_selection_s *context, int device, int x, int y,
                        SEL_selected_object_s *object) {
  double point[3];
  SEL__map_drop_pointer(device, x, y, point);
  return SEL__pick_for_drop_at(context, point, object);
}
