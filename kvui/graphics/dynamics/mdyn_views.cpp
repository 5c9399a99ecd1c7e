// The display's answers that decide which view dynamics a drag may run.
#include "kvui/graphics/dynamics/dynamics_internal.h"

#include <kvui/sm_ui.h>

#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_placement.h"
#include "rendersvc/dss.h"

namespace mdyn {

// True only for a nonzero view that belongs to a drawing (it has a drawing tag, or is itself of
// drawing type) and is not expanded. When drawing_vseq is given, it receives the drawing's active
// vseq, or the work vseq when the view has no drawing tag or that vseq is 0.
bool is_unexpanded_drawing(std::uint32_t view_tag, int *drawing_vseq) {
  if (view_tag == 0)
    return false;
  const std::uint32_t drawing = DMV_ask_drawing_of_view(view_tag);
  const bool in_drawing = drawing != 0 || VIEW_ask_type(view_tag) == VIEW_TYPE_DRAWING;
  if (!in_drawing || DISPLAY_is_view_expanded(view_tag))
    return false;
  if (drawing_vseq != nullptr) {
    const int vseq = drawing != 0 ? DSS_VIEW_ask_active_vseq_of_tag(drawing) : 0;
    *drawing_vseq = vseq != 0 ? vseq : DSS_VIEW_ask_work_vseq();
  }
  return true;
}

bool can_be_rotated(std::uint32_t view_tag) { return DSS_VIEW_can_be_rotated(view_tag); }

bool can_apply_dynamics(std::uint32_t view_tag) { return DSS_VIEW_can_apply_dynamics(view_tag); }

bool no_part() { return smUIinState(nullptr, KVSTATE_NO_PART); }

} // namespace mdyn
