// What the toolbar bars and button actions share inside the toolbar code.
#pragma once
#include <kvui/tbr_records.h>
#include "kvui/menus/toolbars/tbr_internal.h"

namespace kvui::tbr {

// Shows and hides what a switch button's list names: its OFF entries
// first, then its ON entries (as the button's toggle says).
void run_switch_list(TBR__item_s *item);

} // namespace kvui::tbr
