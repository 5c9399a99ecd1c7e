// The resource bar's table, shared with the visibility forwarders of the
// current release.
#pragma once

struct MT_resource_bar_table_s;

namespace kvui::mt_forward {
MT_resource_bar_table_s *resource_bar();
}
