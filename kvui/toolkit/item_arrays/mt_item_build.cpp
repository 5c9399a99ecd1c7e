#include "kvui/toolkit/item_arrays/mt_item_build.h"

namespace kvui::mt::build {

MT_item_s item(MT_TYPE type, const char *label, void *data, void *options) {
  MT_item_s made;
  MT_initialize_item(&made);
  made.type = type;
  made.label = label;
  made.data = data;
  made.options = options;
  return made;
}

void on(MT_item_s *item, int reason, KVUI_cb_fn_t fn, void *data) {
  const KVUI_cb_list_s list[] = {{reason, fn, data, 0, 1}, {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(item, list);
}

} // namespace kvui::mt::build
