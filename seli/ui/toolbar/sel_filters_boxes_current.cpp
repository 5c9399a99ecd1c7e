// The current release's four combo boxes (scope, type, layer, name) and
// the state object whose states their availability follows.
#include "seli/ui/toolbar/sel_filters_internal.h"
#include <kvui/sel_ui.h>

void sel::filters::register_boxes() {
  const box_row_s rows[BOX_COUNT] = {
      {"KV_SEL_SCOPE_FILTER", "Select Scope", 13, 12, true, nothing, scope_activate, scope_init, nothing},
      {"KV_SEL_TYPE_FILTER", "Type Filter", 10, 12, true, SEL_type_filter_update_cb, SEL_type_filter_activate_cb, type_init,
       nothing},
      {"KV_SEL_LAYER_FILTER", "Layer Filter", 4, 12, true, nullptr, layer_activate, nothing, layer_refill},
      {"KV_SEL_NAME_SELECTION", "Name Selection", 10, 10, false, nullptr, name_activate, nothing, nullptr},
  };
  for (int i = 0; i < BOX_COUNT; ++i)
    set_box(i, register_box(rows[i]));
  SEL_create_toolbar_state_obj(type_box(), scope_box(), layer_box(), name_box());
}
