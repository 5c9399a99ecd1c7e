// What the component registry's files share, and what the dialog builder and
// the item operations reach of it. Components are the current release's:
// their definitions are in the *_current.cpp files, and the rest of the
// library calls them only under `if constexpr (!kvui::earlier_release)`.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "basesvc/errors/error.h"
#include <kvui/component.h>
#include <kvui/desc.h>
#include "kvui/base/release.h"

struct MT_item_s;
struct MT_attributes_s;
struct MT_component_s;
struct MT_component_methods_s;

namespace kvui::mtc {

// Registers the toolkit's built-in component types, MT_PREVIEW first.
void register_builtin_component_types();

// The method `id` of the object's table, null when it has none; `method`
// answers it in the signature of its id.
using raw_method_t = void (*)();
raw_method_t raw_method(const MT_component_s *component, int id);
template <typename F> F method(const MT_component_s *component, int id) {
  return reinterpret_cast<F>(raw_method(component, id));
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
  ~table_s() {
    if constexpr (!kvui::earlier_release)
      release_untaken();
  }
  // Enters the component of `item` (an MT_COMPONENT item or one of a
  // registered type) with its own items; null when none could be made.
  entry_s *enter(MT_item_s &item);
  entry_s *find(const MT_item_s *item);

private:
  void release_untaken(); // frees what no descriptor took over
  std::deque<entry_s> entries_;
};

// The builder's calls of the type's methods, each inside the trap.
void ask_dialog_attrs(MT_component_s *component, MT_attributes_s *copy);
// Hands the entry's items to its begin descriptor and links the object.
void attach(entry_s &entry, KVUI_descriptor_s *comp_desc);
// The callbacks of the component's own items, ended by a null entry, on its
// begin descriptor.
void set_callbacks(KVUI_descriptor_s *comp_desc, const std::vector<KVUI_cb_list_s> &callbacks);
// Marks `desc` as an item of the component of `comp_desc` (null: of none).
void set_parent(KVUI_descriptor_s *desc, KVUI_descriptor_s *comp_desc);

} // namespace kvui::mtc
