// The earlier release's own steps of the selection model, registered with
// it: the model reaches them only through these hooks.
#include "earlier/selection/sel_earlier_hooks.h"

namespace {

namespace es = kvui::earlier_selection;

const bool registered = [] {
  es::hooks = {
      .highlight_by_type = es::highlight_by_type,
      .unhighlight_components = es::unhighlight_components,
      .add_nearest_candidate = es::add_nearest_candidate,
      .order_candidates = es::order_candidates,
      .add_component_facets = es::add_component_facets,
      .default_snap_candidate_cb = es::default_snap_candidate_cb,
      .mode_filter_accepts = es::mode_filter_accepts,
      .set_layers_edited = es::set_layers_edited,
      .open_disable_items_dialog = es::open_disable_items_dialog,
      .apply_reset_rule = es::apply_reset_rule,
      .pop_held_scope = es::pop_held_scope,
      .scope_depth = es::scope_depth,
      .standard_type_rows = es::standard_type_rows,
      .mark_type_rows = es::mark_type_rows,
      .any_type_toggle_set = es::any_type_toggle_set,
  };
  return true;
}();

} // namespace
