// Reaching the windowing layer's named tables: each table is looked up by
// name on first use and kept for the session; a missing table or slot is
// reported once per lookup and answers a neutral result.
#pragma once
#include <utility>

namespace kvui {

// Looks `name` up when `cached` is null; reports an internal error naming
// the table when nothing is registered under it.
void *look_up_window_table(const char *name);

template <typename Table> Table *window_table(Table *&cached, const char *name) {
  if (cached == nullptr)
    cached = static_cast<Table *>(look_up_window_table(name));
  return cached;
}

// Calls one slot of a table; a missing table or slot gives `neutral`.
template <typename Table, typename Fn, typename Result, typename... Args>
Result call_slot(Table *table, Fn Table::*slot, Result neutral, Args &&...args) {
  if (table == nullptr || table->*slot == nullptr)
    return neutral;
  return (table->*slot)(std::forward<Args>(args)...);
}

template <typename Table, typename Fn, typename... Args>
void call_slot_void(Table *table, Fn Table::*slot, Args &&...args) {
  if (table != nullptr && table->*slot != nullptr)
    (table->*slot)(std::forward<Args>(args)...);
}

} // namespace kvui
