// What the listing window's files share.
#pragma once
#include "winlayer/dialogs/listui_tables.h"

namespace kvui::listing {

// The "LISTUI" table, looked up at first use and kept; null (reported)
// when the windowing layer has none.
LISTUI_table_s *table();
// Notes of the output devices, in checking runs only.
void note(const char *format, ...) __attribute__((format(printf, 1, 2)));

} // namespace kvui::listing
