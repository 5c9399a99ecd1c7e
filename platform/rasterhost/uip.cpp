// The named-table lookup through which the library reaches the windowing
// layer's operations.
#include "winlayer/graphics/uip.h"

#include <map>
#include <string>

namespace {

struct Interfaces {
  std::map<std::string, void *, std::less<>> tables;
  std::map<std::string, int, std::less<>> queries;
  bool closed = false; // the program is ending: no table is registered
};

// The registry outlives every static of the program: exit handlers that
// run after the session's statics are destroyed still ask for tables. Once
// the program ends they are answered "not registered", since the tables
// registered belong to objects that may be gone.
struct Closer {
  Interfaces *registry;
  ~Closer() { registry->closed = true; }
};

Interfaces &interfaces() {
  static Interfaces *const registry = new Interfaces;
  static const Closer closer{registry};
  return *registry;
}

} // namespace

void *UIP_query_interface(const char *name) {
  if (name == nullptr)
    return nullptr;
  Interfaces &registry = interfaces();
  if (registry.closed)
    return nullptr;
  ++registry.queries[name];
  const auto found = registry.tables.find(name);
  return found == registry.tables.end() ? nullptr : found->second;
}

void UIP_register_interface(const char *name, void *table) {
  Interfaces &registry = interfaces();
  if (name == nullptr || registry.closed)
    return;
  if (table == nullptr)
    registry.tables.erase(name);
  else
    registry.tables[name] = table;
}

int UIP__ask_query_count(const char *name) {
  if (name == nullptr)
    return 0;
  const Interfaces &registry = interfaces();
  const auto found = registry.queries.find(name);
  return found == registry.queries.end() ? 0 : found->second;
}
