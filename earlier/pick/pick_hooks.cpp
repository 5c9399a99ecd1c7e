// The earlier release's own steps of picking, the pick map and inferred
// points, registered with the library: it reaches them only through these
// hooks.
#include "earlier/pick/pick_additions.h"

namespace {

const bool registered = [] {
  kvui::earlier_pick::hooks = {
      .setup_view_clipping = SEL__setup_view_clipping,
      .init_chain_candidate = SEL__init_chain_candidate,
      .closest_point_on_curve = INFER_PT__closest_point_on_curve,
      .ask_object_point = INFER_PT__ask_object_point,
      .delete_no_update = INFER_PT__delete_no_update,
  };
  return true;
}();

} // namespace
