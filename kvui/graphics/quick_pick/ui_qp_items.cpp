// The item record of a quick pick: six sectors, each a ring of items, and
// the ring of all items. Every item added lives twice: in its category's
// sector and, as a copy, in "All Objects".
#include <kvui/sel_fp.h>
#include <kvui/ui_qp.h>

#include "basesvc/sm.h"

namespace {

constexpr const char *ALL_OBJECTS_CUE = "All Objects";
constexpr const char *ALL_OBJECTS_ICON = "selection_cursor";

UI_QP_item_s *make_item(int category, int value, const char *label, const char *icon) {
  auto *item = static_cast<UI_QP_item_s *>(SM_alloc(sizeof(UI_QP_item_s)));
  *item = UI_QP_item_s{category, value, label, SM_string_copy(icon),
                       nullptr, nullptr, nullptr, nullptr};
  return item;
}

// Appends `item` at the end of the sector's ring.
void append_to_sector(UI_QP_sector_s &sector, UI_QP_item_s *item) {
  if (sector.first == nullptr) {
    item->prev_in_sector = item->next_in_sector = item;
    sector.first = sector.current = item;
  } else {
    UI_QP_item_s *last = sector.first->prev_in_sector;
    item->prev_in_sector = last;
    item->next_in_sector = sector.first;
    last->next_in_sector = item;
    sector.first->prev_in_sector = item;
  }
  ++sector.count;
}

void append_to_all(UI_QP_sectors_s &record, UI_QP_item_s *item) {
  if (record.first == nullptr) {
    item->prev_in_all = item->next_in_all = item;
    record.first = record.last = item;
    return;
  }
  item->prev_in_all = record.last;
  item->next_in_all = record.first;
  record.last->next_in_all = item;
  record.first->prev_in_all = item;
  record.last = item;
}

// Frees the `count` items of a ring, following `next`.
template <typename Next> void free_ring(UI_QP_item_s *first, int count, Next next) {
  UI_QP_item_s *item = first;
  for (int i = 0; i < count && item != nullptr; ++i) {
    UI_QP_item_s *following = next(item);
    SM_free(item->icon);
    SM_free(item);
    item = following;
  }
}

} // namespace

UI_QP_sectors_s *UI_QP_create_items() {
  auto *record = static_cast<UI_QP_sectors_s *>(SM_alloc(sizeof(UI_QP_sectors_s)));
  *record = UI_QP_sectors_s{};
  record->sectors[0] = UI_QP_sector_s{ALL_OBJECTS_CUE, ALL_OBJECTS_ICON, 0, nullptr, nullptr, 0};
  for (int k = 1; k < UI_QP_SECTOR_COUNT; ++k)
    record->sectors[k] = UI_QP_sector_s{SEL_fp_ask_cat_label(k - 1), SEL_fp_ask_cat_bitmap(k - 1),
                                        0, nullptr, nullptr, k};
  return record;
}

void UI_QP_add_item(UI_QP_sectors_s *record, int category, int value, const char *label,
                    const char *icon) {
  if (record == nullptr)
    return;
  // A category outside the five would index past the sectors: the set's
  // default category takes the item.
  if (category < 0 || category >= UI_QP_CATEGORY_COUNT)
    category = SEL_fp_ask_default_cat_index();
  if (category < 0 || category >= UI_QP_CATEGORY_COUNT)
    category = 0;
  UI_QP_item_s *item = make_item(category + 1, value, label, icon);
  UI_QP_item_s *copy = make_item(0, value, label, icon);
  append_to_all(*record, item);
  append_to_sector(record->sectors[0], copy);
  append_to_sector(record->sectors[category + 1], item);
  ++record->total;
}

void UI_QP_free_items(UI_QP_sectors_s *record) {
  if (record == nullptr)
    return;
  free_ring(record->first, record->total, [](UI_QP_item_s *i) { return i->next_in_all; });
  free_ring(record->sectors[0].first, record->sectors[0].count,
            [](UI_QP_item_s *i) { return i->next_in_sector; });
  SM_free(record);
}

const char *UI_QP_ask_item_label(const UI_QP_sectors_s *record, int value) {
  if (record == nullptr)
    return nullptr;
  const UI_QP_item_s *item = record->first;
  for (int i = 0; i < record->total; ++i, item = item->next_in_all)
    if (item->value == value)
      return item->label;
  return nullptr;
}
