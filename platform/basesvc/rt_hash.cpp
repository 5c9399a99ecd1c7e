// Hash tables keyed by texts or pointers.
#include "basesvc/memory/rt_hash.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {
// Texts are looked up without a copy of the key.
struct text_hash {
  using is_transparent = void;
  // With is_transparent and std::equal_to<>, the text map can be searched with a string_view, so
  // lookups make no copy of the key.
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
} // namespace

// Only one of the two maps is used, chosen by `kind` at creation. `free_value`, when set, is
// called on each stored value the table lets go of, on removal and on deletion.
struct RT_HASH_table_s {
  RT_HASH_key_kind_t kind;
  RT_HASH_free_fn_t free_value;
  std::unordered_map<std::string, void *, text_hash, std::equal_to<>> by_text;
  std::unordered_map<const void *, void *> by_pointer;
};

namespace {

// Null values, and tables made without a free function, are skipped.
void free_entry(const RT_HASH_table_s *table, void *value) {
  if (table->free_value != nullptr && value != nullptr)
    table->free_value(value);
}

// A text key read as the table holds it: null stands for "".
std::string_view text_key(const void *key) { return key != nullptr ? static_cast<const char *>(key) : ""; }

} // namespace

RT_HASH_table_s *RT_HASH_create_table(int size, RT_HASH_key_kind_t kind, RT_HASH_free_fn_t free_value) {
  auto *table = new RT_HASH_table_s{kind, free_value, {}, {}};
  // A size of 0 or less makes no reservation.
  if (size > 0) {
    if (kind == RT_HASH_STRING_KEYS)
      table->by_text.reserve(static_cast<std::size_t>(size));
    else
      table->by_pointer.reserve(static_cast<std::size_t>(size));
  }
  return table;
}

void RT_HASH_delete_table(RT_HASH_table_s *table) {
  if (table == nullptr)
    return;
  for (auto &entry : table->by_text)
    free_entry(table, entry.second);
  for (auto &entry : table->by_pointer)
    free_entry(table, entry.second);
  delete table;
}

// A duplicate key leaves the stored value in place and answers false; the table does not free the
// value it was handed. Text keys are copied into the table.
bool RT_HASH_insert(RT_HASH_table_s *table, const void *key, void *value) {
  if (table == nullptr)
    return false;
  if (table->kind == RT_HASH_STRING_KEYS)
    return table->by_text.try_emplace(std::string(text_key(key)), value).second;
  return table->by_pointer.try_emplace(key, value).second;
}

bool RT_HASH_lookup(const RT_HASH_table_s *table, const void *key, void **value) {
  if (table == nullptr)
    return false;
  if (table->kind == RT_HASH_STRING_KEYS) {
    const auto found = table->by_text.find(text_key(key));
    if (found == table->by_text.end())
      return false;
    if (value != nullptr)
      *value = found->second;
    return true;
  }
  const auto found = table->by_pointer.find(key);
  if (found == table->by_pointer.end())
    return false;
  if (value != nullptr)
    *value = found->second;
  return true;
}

// The value is freed only after its entry is erased, and a missing key frees nothing.
bool RT_HASH_remove(RT_HASH_table_s *table, const void *key) {
  if (table == nullptr)
    return false;
  void *value = nullptr;
  if (!RT_HASH_lookup(table, key, &value))
    return false;
  if (table->kind == RT_HASH_STRING_KEYS)
    table->by_text.erase(table->by_text.find(text_key(key)));
  else
    table->by_pointer.erase(key);
  free_entry(table, value);
  return true;
}

std::size_t RT_HASH_ask_count(const RT_HASH_table_s *table) {
  if (table == nullptr)
    return 0;
  return table->kind == RT_HASH_STRING_KEYS ? table->by_text.size() : table->by_pointer.size();
}

// Stops at the first visit that answers false and then answers false; a null table or function
// counts as a full visit. Text keys are passed as C strings held by the table.
bool RT_HASH_iterate(const RT_HASH_table_s *table, RT_HASH_visit_fn_t fn, void *data) {
  if (table == nullptr || fn == nullptr)
    return true;
  for (const auto &entry : table->by_text)
    if (!fn(entry.first.c_str(), entry.second, data))
      return false;
  for (const auto &entry : table->by_pointer)
    if (!fn(entry.first, entry.second, data))
      return false;
  return true;
}
