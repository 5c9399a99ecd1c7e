// The resource bar's visibility, which only the current release offers.
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/input_fields/mt_forwarders_internal.h"
#include "winlayer/dialogs/mt_service_tables.h"
#include <kvui/mt_support.h>

using kvui::mt_forward::resource_bar;

bool MT_ask_resource_bar_visibility() {
  return kvui::call_slot(resource_bar(), &MT_resource_bar_table_s::ask_visibility, false);
}
void MT_set_resource_bar_visibility(bool shown) {
  kvui::call_slot_void(resource_bar(), &MT_resource_bar_table_s::set_visibility, shown);
}
