// The earlier release's four combo boxes (type, layer, category, name), in
// their order of registration; their availability follows the toolbar's
// table of states, not a state object.
#include "earlier/selection/sel_earlier_internal.h"
#include "seli/ui/toolbar/sel_filters_internal.h"
#include <kvui/sel_earlier.h>

void sel::filters::register_boxes() {
  const box_row_s rows[] = {
      {"KV_SEL_TYPE_FILTER", "Type Filter", 10, 12, true, type_update_cb, SEL_type_filter_activate_cb, type_init, nothing},
      {"KV_SEL_LAYER_FILTER", "Layer Filter", 4, 12, true, nullptr, SEL__layer_activate_cb, nothing,
       SEL__layer_refill_cb},
      {SEL_CATEGORY_FILTER_BOX_ID, "Category Filter", 10, 12, true, nullptr, nothing, SEL__category_clear_cb,
       nothing},
      {"KV_SEL_NAME_SELECTION", "Name Selection", 10, 10, false, nullptr, name_activate, nothing, nothing},
  };
  set_box(TYPE_BOX, register_box(rows[0]));
  set_box(LAYER_BOX, register_box(rows[1]));
  SEL__set_category_box(register_box(rows[2]));
  set_box(NAME_BOX, register_box(rows[3]));
}
