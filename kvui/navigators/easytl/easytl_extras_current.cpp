// The easy tree list's column widths kept in the registry and its exports.
#include "basesvc/memory/sm.h"
#include "kvui/navigators/easytl/easytl_internal.h"
#include <kvui/kvtl_export.h>

namespace easytl {

// Copies the stored widths into a vector and frees the buffer. When the registry gives back no
// buffer, the result is empty whatever the count.
std::vector<int> registry_widths(const char *identifier) {
  int count = 0;
  int *widths = nullptr;
  KVTL_ask_registry_column_widths(KVTL_COLUMNS_KEY, identifier, &count, &widths);
  std::vector<int> found(widths, widths + (widths != nullptr ? count : 0));
  SM_free(widths);
  return found;
}

void write_registry_widths(TL_tree_list_s *tree, const char *identifier) {
  KVTL_write_registry_column_widths(tree, KVTL_COLUMNS_KEY, identifier);
}

// Writes the tree through the spreadsheet output when spreadsheet is true, otherwise through the
// HTML output.
void export_tree(TL_tree_list_s *tree, const char *title, bool spreadsheet) {
  if (spreadsheet)
    EASYTL_NAV_output_spreadsheet(tree, title);
  else
    EASYTL_NAV_output_html(tree, title);
}

} // namespace easytl
