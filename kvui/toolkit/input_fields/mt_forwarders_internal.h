// The resource bar's table, shared with the visibility forwarders of the
// current release; and what only the current release's forwarders answer
// (mt_forwarders_current.cpp), which the other files call only under
// `if constexpr (!kvui::earlier_release)`.
#pragma once

struct MT_resource_bar_table_s;
struct KVUI_descriptor_s;

namespace kvui::mt_forward {
MT_resource_bar_table_s *resource_bar();
// The component an item stands in, null for none.
const KVUI_descriptor_s *component_around(const KVUI_descriptor_s *desc);
}
