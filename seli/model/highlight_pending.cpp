// Stands for the selection model's highlighting until it is built: the
// display marks the object highlighted or not.
#include "modeldoc/model.h"
#include "seli/model/sel_internal.h"

namespace sel {

void highlight_object(const SEL_selected_object_s *object) {
  if (object != nullptr)
    DSS_HILT_highlight(object->eid, true);
}

void unhighlight_object(const SEL_selected_object_s *object) {
  if (object != nullptr)
    DSS_HILT_highlight(object->eid, false);
}

} // namespace sel
