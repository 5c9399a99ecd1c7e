// Hash tables of the system services: entries found by a key, each holding
// one pointer of the caller's.
#pragma once
#include <cstddef>

struct RT_HASH_table_s;

// Keys of a table: texts (copied into the table) or the pointers themselves.
enum RT_HASH_key_kind_t : int {
  RT_HASH_STRING_KEYS = 0,
  RT_HASH_POINTER_KEYS = 1,
};

// Frees the value of an entry when the entry or the table goes.
using RT_HASH_free_fn_t = void (*)(void *value);

// A new table of about `size` entries; `free_value` (may be null) frees
// each value the table still holds when an entry is removed or the table
// deleted.
RT_HASH_table_s *RT_HASH_create_table(int size, RT_HASH_key_kind_t kind, RT_HASH_free_fn_t free_value);
// Deletes the table and every entry; null is ignored.
void RT_HASH_delete_table(RT_HASH_table_s *table);
// Adds the entry when the key is not there: true. When it is, the table
// is unchanged and false answered (the value stays the table's caller's).
bool RT_HASH_insert(RT_HASH_table_s *table, const void *key, void *value);
// The value of a key; false (and *value untouched) when there is none.
bool RT_HASH_lookup(const RT_HASH_table_s *table, const void *key, void **value);
// Removes an entry, freeing its value; false when there was none.
bool RT_HASH_remove(RT_HASH_table_s *table, const void *key);
std::size_t RT_HASH_ask_count(const RT_HASH_table_s *table);
// Calls `fn` for every entry until it answers false; answers whether every
// call answered true. The table must not change meanwhile.
using RT_HASH_visit_fn_t = bool (*)(const void *key, void *value, void *data);
bool RT_HASH_iterate(const RT_HASH_table_s *table, RT_HASH_visit_fn_t fn, void *data);
