// The item record of a quick pick: six sectors, each a ring of items, and
// the ring of all items. Every item added lives twice: in its category's
// sector and, as a copy, in "All Objects".
#include <kvui/sel_fp.h>
#include <kvui/ui_qp.h>

#include "basesvc/memory/sm.h"
#include "kvui/graphics/quick_pick/quick_pick_internal.h"

namespace {

// Sector 0 gets fixed text and an icon; the other sectors take theirs from the selection
// categories.
constexpr const char *ALL_OBJECTS_CUE = "All Objects";
constexpr const char *ALL_OBJECTS_ICON = "selection_cursor";

UI_QP_item_s *make_item(int category, int value, const char *label, const char *icon) {
  // The label pointer is stored as given, while the icon is copied, so free_item frees only the
  // icon and the item.
  auto *item = static_cast<UI_QP_item_s *>(SM_alloc(sizeof(UI_QP_item_s)));
  *item = UI_QP_item_s{category, value, label, SM_string_copy(icon),
                       nullptr, nullptr, nullptr, nullptr};
  return item;
}

// Appends `item` at the end of the sector's ring.
void append_to_sector(UI_QP_sector_s &sector, UI_QP_item_s *item) {
  if (sector.first == nullptr) {
    item->prev_in_sector = item->next_in_sector = item;
    // The first item forms a ring with itself and also becomes current; later appends leave
    // current unchanged.
    sector.first = sector.current = item;
  } else {
    // first's predecessor is the last item, so appending needs no tail pointer.
    UI_QP_item_s *last = sector.first->prev_in_sector;
    item->prev_in_sector = last;
    item->next_in_sector = sector.first;
    last->next_in_sector = item;
    sector.first->prev_in_sector = item;
  }
  ++sector.count;
}

// The ring of all items keeps explicit first and last pointers, unlike the sectors.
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

void free_item(UI_QP_item_s *item) {
  SM_free(item->icon);
  SM_free(item);
}

// Frees the `count` items of a ring, following `next`.
template <typename Next> void free_ring(UI_QP_item_s *first, int count, Next next) {
  UI_QP_item_s *item = first;
  for (int i = 0; i < count && item != nullptr; ++i) {
    // The successor is read before the item is freed; count bounds the walk because the ring never
    // reaches null.
    UI_QP_item_s *following = next(item);
    free_item(item);
    item = following;
  }
}

UI_QP_item_s *find_in_ring(UI_QP_item_s *first, int count, int value, bool all) {
  UI_QP_item_s *item = first;
  for (int i = 0; i < count && item != nullptr; ++i) {
    if (item->value == value)
      return item;
    item = all ? item->next_in_all : item->next_in_sector;
  }
  return nullptr;
}

// Takes `item` out of the sector's ring; a current item that goes hands
// over to the next one.
void unlink_from_sector(UI_QP_sector_s &sector, UI_QP_item_s *item) {
  // With one or no items the sector is simply emptied; the item's own links are left untouched.
  if (sector.count <= 1) {
    sector.first = sector.current = nullptr;
    sector.count = 0;
    return;
  }
  item->prev_in_sector->next_in_sector = item->next_in_sector;
  item->next_in_sector->prev_in_sector = item->prev_in_sector;
  if (sector.first == item)
    sector.first = item->next_in_sector;
  if (sector.current == item)
    sector.current = item->next_in_sector;
  --sector.count;
}

void unlink_from_all(UI_QP_sectors_s &record, UI_QP_item_s *item) {
  // With a single item left, first equals last and the ring becomes empty.
  if (record.first == record.last) {
    record.first = record.last = nullptr;
    return;
  }
  item->prev_in_all->next_in_all = item->next_in_all;
  item->next_in_all->prev_in_all = item->prev_in_all;
  if (record.first == item)
    record.first = item->next_in_all;
  if (record.last == item)
    record.last = item->prev_in_all;
}

} // namespace

bool qp::has_item(const UI_QP_sectors_s &record, int value) {
  // Only the ring of originals is searched, and total bounds the walk.
  return find_in_ring(record.first, record.total, value, true) != nullptr;
}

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
  // If the default category is also out of range, the item falls back to category 0, which is
  // sector 1.
  if (category < 0 || category >= UI_QP_CATEGORY_COUNT)
    category = 0;
  UI_QP_item_s *item = make_item(category + 1, value, label, icon);
  // The copy for "All Objects" has category 0 and its own copy of the icon.
  UI_QP_item_s *copy = make_item(0, value, label, icon);
  // The original goes on the ring of all items and into its category's sector; the copy goes only
  // into sector 0.
  append_to_all(*record, item);
  append_to_sector(record->sectors[0], copy);
  append_to_sector(record->sectors[category + 1], item);
  // total counts additions, one per call, and does not count the copies.
  ++record->total;
}

void UI_QP_free_items(UI_QP_sectors_s *record) {
  if (record == nullptr)
    return;
  // The originals are freed through the ring of all items and the copies through sector 0, so each
  // allocation is freed once.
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

bool UI_QP_remove_item(UI_QP_sectors_s *record, int value) {
  if (record == nullptr)
    return false;
  UI_QP_item_s *item = find_in_ring(record->first, record->total, value, true);
  // The category check keeps the sector index below inside the sectors.
  if (item == nullptr || item->category < 1 || item->category >= UI_QP_SECTOR_COUNT)
    return false;
  UI_QP_sector_s &all_objects = record->sectors[0];
  // The copy is matched by value, so with duplicate values the first copy in the ring goes.
  UI_QP_item_s *copy = find_in_ring(all_objects.first, all_objects.count, value, false);
  // The shown item is read before unlinking, so the comparison uses pointers that are still valid.
  const UI_QP_item_s *shown = UI_QP_ask_current_item();
  const bool current_goes = shown != nullptr && (shown == item || shown == copy);
  unlink_from_sector(record->sectors[item->category], item);
  unlink_from_all(*record, item);
  free_item(item);
  if (copy != nullptr) {
    unlink_from_sector(all_objects, copy);
    free_item(copy);
  }
  --record->total;
  // The dialog is updated only after total is decremented, so show_after_removal sees the new
  // count.
  qp::show_after_removal(record, current_goes);
  return true;
}
