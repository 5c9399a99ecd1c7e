// The earlier release keeps no column widths in the registry and exports
// no tree.
#include "kvui/navigators/easytl/easytl_internal.h"

namespace easytl {

std::vector<int> registry_widths(const char *) { return {}; }
void write_registry_widths(TL_tree_list_s *, const char *) {}
void export_tree(TL_tree_list_s *, const char *, bool) {}

} // namespace easytl
