// The named-table lookup through which the library reaches the windowing
// layer's operations.
#include "winlayer/uip.h"

#include <map>
#include <string>

namespace {

struct Interfaces {
  std::map<std::string, void *, std::less<>> tables;
  std::map<std::string, int, std::less<>> queries;
};

Interfaces &interfaces() {
  static Interfaces registry;
  return registry;
}

} // namespace

void *UIP_query_interface(const char *name) {
  if (name == nullptr)
    return nullptr;
  ++interfaces().queries[name];
  const auto found = interfaces().tables.find(name);
  return found == interfaces().tables.end() ? nullptr : found->second;
}

void UIP_register_interface(const char *name, void *table) {
  if (name == nullptr)
    return;
  if (table == nullptr)
    interfaces().tables.erase(name);
  else
    interfaces().tables[name] = table;
}

int UIP__ask_query_count(const char *name) {
  if (name == nullptr)
    return 0;
  const auto found = interfaces().queries.find(name);
  return found == interfaces().queries.end() ? 0 : found->second;
}
