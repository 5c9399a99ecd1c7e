// The resource bar's visibility, a list's position and the component around
// an item, which only the current release offers.
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/input_fields/mt_forwarders_internal.h"
#include "winlayer/dialogs/mt_service_tables.h"
#include <kvui/component.h>
#include <kvui/desc_ops.h>
#include <kvui/mt_support.h>

int MT_ask_list_position(DLG_cb_data_s *d, int item) { return DESC_ask_list_position(d, item); }

const KVUI_descriptor_s *kvui::mt_forward::component_around(const KVUI_descriptor_s *desc) {
  return DESC_ask_component_descriptor(desc);
}

using kvui::mt_forward::resource_bar;

bool MT_ask_resource_bar_visibility() {
  return kvui::call_slot(resource_bar(), &MT_resource_bar_table_s::ask_visibility, false);
}
void MT_set_resource_bar_visibility(bool shown) {
  kvui::call_slot_void(resource_bar(), &MT_resource_bar_table_s::set_visibility, shown);
}
