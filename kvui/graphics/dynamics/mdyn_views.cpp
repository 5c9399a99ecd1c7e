// The display's answers that decide which view dynamics a drag may run.
#include "kvui/graphics/dynamics/dynamics_internal.h"

#include <kvui/sm_ui.h>

#include "modeldoc/display/view_placement.h"

namespace mdyn {

bool is_unexpanded_drawing(std::uint32_t view_tag, int *drawing_vseq) {
  if (view_tag == 0 || VIEW_ask_type(view_tag) != VIEW_TYPE_DRAWING)
    return false;
  const int layout = DISPLAY_ask_current_layout_id();
  if (DISPLAY_ask_work_view_expanded_in_layout(layout))
    return false;
  if (drawing_vseq != nullptr)
    *drawing_vseq = DSS_VIEW_ask_work_vseq();
  return true;
}

bool can_be_rotated(std::uint32_t view_tag) {
  return view_tag != 0 && VIEW_ask_type(view_tag) != VIEW_TYPE_DRAWING &&
         !VIEW_is_drafting_member(view_tag);
}

bool can_apply_dynamics(std::uint32_t view_tag) { return view_tag != 0; }

bool no_part() { return smUIinState(nullptr, KVSTATE_NO_PART); }

} // namespace mdyn
