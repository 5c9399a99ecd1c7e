// The methods that applications register for their classes of
// user-defined objects.
#include <map>
#include <utility>

#include "modeldoc/model/model.h"

namespace {

// Keeps a table from class id and method number to the registered method. Registering nullptr
// removes the entry, and asking for an unregistered pair gives nullptr. The table is made on first
// use.
std::map<std::pair<int, int>, UDOBJ_method_t> &methods() {
  static std::map<std::pair<int, int>, UDOBJ_method_t> table;
  return table;
}

} // namespace

void UDOBJ_register_method(int class_id, int which, UDOBJ_method_t method) {
  if (method == nullptr)
    methods().erase({class_id, which});
  else
    methods()[{class_id, which}] = method;
}

UDOBJ_method_t UDOBJ_ask_method(int class_id, int which) {
  const auto found = methods().find({class_id, which});
  return found == methods().end() ? nullptr : found->second;
}
