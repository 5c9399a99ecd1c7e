/*
 * Looks up a windowing table by name, reporting an internal error when none is registered.
 */
#include "kvui/base/window_tables.h"

#include <string>

#include "basesvc/errors/error.h"
#include "winlayer/graphics/uip.h"

namespace kvui {

void *look_up_window_table(const char *name) {
  void *table = UIP_query_interface(name);
  // The error names the table; the null result still goes back to the caller.
  if (table == nullptr)
    ERROR_internal((std::string("windowing table \"") + name + "\" is not registered").c_str());
  return table;
}

} // namespace kvui
