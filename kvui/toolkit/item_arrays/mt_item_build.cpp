#include "kvui/toolkit/item_arrays/mt_item_build.h"

#include "basesvc/memory/sm.h"
#include <kvui/uicom.h>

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

void release(MT_item_s *item) {
  if (item == nullptr || item->attribs == nullptr)
    return;
  MT_element_attributes_s *record = item->attribs;
  const SM_area_id_t area = UICOM_ask_attr_area();
  // Only blocks of the area are the toolkit's to give back; a caller's own
  // record stays the caller's.
  if (record->allocated && SM_ask_block_area(record) == area) {
    if (SM_ask_block_area(record->callbacks) == area)
      SM_free(record->callbacks);
    SM_free(record);
  }
  item->attribs = nullptr;
}

} // namespace kvui::mt::build
