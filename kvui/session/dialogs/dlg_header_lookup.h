// The header of a dialog index for the modules that ask it for every item:
// one look at the dialog state, and no report for an index outside the table.
#pragma once
#include <kvui/dlg.h>

namespace kvui::dlg {

// Null for an index outside the header table.
KVUI_dialog_header_s *header_or_null(int dialog);

} // namespace kvui::dlg
