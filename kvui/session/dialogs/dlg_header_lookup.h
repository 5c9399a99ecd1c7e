// The header of a dialog index for the modules that ask it for every item:
// one look into a table of header addresses, and no report for an index
// outside the table.
#pragma once
#include <kvui/dlg.h>

namespace kvui::dlg {

// Every header's address by dialog index. The header table keeps it: the
// table only grows (headers never move) and is forgotten as a whole.
struct header_lookup_s {
  KVUI_dialog_header_s *const *headers = nullptr;
  int count = 0;
};
extern header_lookup_s header_lookup;

// Null for an index outside the header table.
inline KVUI_dialog_header_s *header_or_null(int dialog) {
  return dialog >= 0 && dialog < header_lookup.count ? header_lookup.headers[dialog] : nullptr;
}

} // namespace kvui::dlg
