// What the thumbnail-list files share: the model's memory area, the
// windowing layer's table and the copying of records.
#pragma once
#include <cstddef>

#include <kvui/tnl.h>

// Attribute records carry this once initialised.
inline constexpr int MT__UI_INIT = -666;
// The list of a dialog's thumbnail-list item, made by the windowing layer in
// `parent`; null when it cannot be made (for the item descriptors).
TNL_thumbnail_list_s *MT__create_item_thumbnail_list(void *parent, int a, int b);

namespace kvui::tnl {

// Blocks and string copies in the "TNL Data" area (made on first use).
void *alloc(std::size_t size);
void *realloc_block(void *block, std::size_t size);
char *copy_text(const char *text);
void free_block(void *block);

// A new copy of an item (texts copied, values as they are), or null.
UICOM_thumbnail_item_s *copy_item(const UICOM_thumbnail_item_s *item);
// Replaces the texts and values of `to` with copies of those of `from`.
bool assign_item(UICOM_thumbnail_item_s *to, const UICOM_thumbnail_item_s *from);

// Inserts `entry` into the array at `index` (-1 appends), reallocating it to
// the exact new size. The position, or -1 (nothing changed).
template <typename T> int insert_at(T **&array, int &count, T *entry, int index) {
  if (index < -1 || index > count)
    return -1;
  auto *grown = static_cast<T **>(realloc_block(array, sizeof(T *) * static_cast<std::size_t>(count + 1)));
  if (grown == nullptr)
    return -1;
  array = grown;
  const int at = index == -1 ? count : index;
  for (int i = count; i > at; --i)
    array[i] = array[i - 1];
  array[at] = entry;
  ++count;
  return at;
}

// A new group of `set` with copies of the attribute texts and flag; its
// index or -1.
int append_group(TNL_data_set_s *set, const UICOM_thumbnail_group_s *attr, int index);
TNL_data_set_s *new_data_set(bool borrows_items, void *filter_value);

// The windowing layer's table, looked up once and kept.
MT_thumbnail_list_table_s *table();
void forget_table();

} // namespace kvui::tnl
