// What the component registry's files share: method access, the trap
// around a type's methods, the default methods and the builder's helpers.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "basesvc/error.h"
#include <kvui/component.h>

#if !defined(KVUI_EARLIER_RELEASE)

struct MT_item_s;
struct MT_attributes_s;

namespace kvui::mtc {

// Registers the toolkit's built-in component types, MT_PREVIEW first.
void register_builtin_component_types();

// The method `id` of the object's table, null when it has none.
template <typename F> F method(const MT_component_s *component, int id) {
  if (component == nullptr || component->methods == nullptr || id < 1 ||
      id > MT_COMP_NUM_METHODS)
    return nullptr;
  return reinterpret_cast<F>(component->methods->fn[id - 1]);
}

// Logs an error raised by a type's method and reports "MT Component %s
// failed in '%s' function"; escapes travel on.
void report_failure(const ERROR_exception_s &error, const char *name, const char *what);

// Runs `call` inside the trap; false when it raised.
template <typename F> bool trap_named(const char *name, const char *what, F call) {
  try {
    call();
    return true;
  } catch (const ERROR_exception_s &error) {
    if (error.kind() != ERROR_KIND_ERROR)
      throw;
    report_failure(error, name, what);
    return false;
  }
}
const char *name_of(const MT_component_s *component);
template <typename F> bool trap_call(const MT_component_s *, const char *what, F call) {
  try {
    call();
    return true;
  } catch (const ERROR_exception_s &error) {
    if (error.kind() != ERROR_KIND_ERROR)
      throw;
    if (what != nullptr)
      report_failure(error, "MT_COMPONENT", what);
    return false;
  }
}

void fill_default_methods(MT_component_methods_s &methods);
const MT_component_methods_s *methods_of_type(std::int32_t type);
void reset();

// ---- The dialog builder's side ---------------------------------------------------------
// A component met in an item array, with its own items (persistent memory,
// handed to its begin descriptor when it is built).
struct entry_s {
  const MT_item_s *item = nullptr;
  MT_component_s *component = nullptr;
  int n_items = 0;
  MT_item_s *items = nullptr;
  bool taken = false; // its begin descriptor owns the items and the link
};

// The components of one build, in the order their items were met.
class table_s {
public:
  table_s() = default;
  table_s(const table_s &) = delete;
  table_s &operator=(const table_s &) = delete;
  ~table_s(); // frees what no descriptor took over
  // Enters the component of `item` (an MT_COMPONENT item or one of a
  // registered type) with its own items; null when none could be made.
  entry_s *enter(MT_item_s &item);
  entry_s *find(const MT_item_s *item);

private:
  std::deque<entry_s> entries_;
};

// The builder's calls of the type's methods, each inside the trap.
void ask_dialog_attrs(MT_component_s *component, MT_attributes_s *copy);
// Hands the entry's items to its begin descriptor and links the object.
void attach(entry_s &entry, KVUI_descriptor_s *comp_desc);

} // namespace kvui::mtc
#endif
