// The descriptor pools: every descriptor array of a dialog is registered in
// one session table, through which any descriptor address can be validated.
#include <kvui/dbar.h>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/session/descriptors/desc_internal.h"
#include <kvui/uicom.h>

using namespace kvui::desc;

namespace {

pool_slot_s *slot_at(int slot) {
  state_s &s = state();
  if (slot < 0 || slot >= s.num_pools)
    return nullptr;
  return &s.pools[slot];
}

// The slot whose pool is `array`, -1 when none (a free slot never matches).
int slot_holding(const KVUI_descriptor_s *array) {
  state_s &s = state();
  for (int i = 0; i < s.num_pools; ++i)
    if (s.pools[i].pool_size != FREE_POOL_SLOT && s.pools[i].first == array)
      return i;
  return -1;
}

bool grow_pool_table() {
  state_s &s = state();
  const int grown = s.num_pools + POOL_TABLE_GROWTH;
  auto *pools = static_cast<pool_slot_s *>(
      SM_realloc_in_area(UICOM_ask_ui_area(), s.pools, sizeof(pool_slot_s) * grown));
  if (pools == nullptr) {
    ERROR_internal("the descriptor pool table cannot grow");
    return false;
  }
  for (int i = s.num_pools; i < grown; ++i)
    pools[i] = {FREE_POOL_SLOT, nullptr};
  s.pools = pools;
  s.num_pools = grown;
  return true;
}

void print_pools(std::FILE *out) {
  const state_s &s = state();
  for (int i = 0; i < s.num_pools; ++i) {
    const pool_slot_s &slot = s.pools[i];
    std::fprintf(out, MSG_POOL_LINE, i, slot.pool_size, static_cast<void *>(slot.first));
    if (slot.first != nullptr && slot.pool_size > 0)
      std::fprintf(out, MSG_POOL_LINE_END, static_cast<void *>(slot.first + slot.pool_size - 1));
    else
      std::fputc('\n', out);
  }
}

bool lies_in(const KVUI_descriptor_s *desc, const pool_slot_s &slot) {
  if (slot.pool_size <= 0 || slot.first == nullptr)
    return false;
  std::less_equal<const KVUI_descriptor_s *> not_after;
  std::less<const KVUI_descriptor_s *> before;
  return not_after(slot.first, desc) && before(desc, slot.first + slot.pool_size);
}

// Gives back what the descriptors of an array about to be freed still
// hold. A finished dialog's descriptors were released already, and nothing
// of them is read again, so those are passed over.
void release_before_freeing(KVUI_descriptor_s *descs, int count) {
  for (int i = 0; i < count; ++i)
    if (holds_blocks(descs[i]))
      DESC_free_descriptors(&descs[i], 1);
}

} // namespace

namespace kvui::desc {
bool may_hold_component_callbacks(const KVUI_dialog_header_s *header) {
  // Without its pool nothing is known of what the array holds.
  const pool_slot_s *slot = slot_at(header->desc_control_pos);
  return slot == nullptr || slot->pool_size == FREE_POOL_SLOT ||
         slot->first != header->descriptors || slot->component_callbacks;
}

void note_component_callbacks(const KVUI_descriptor_s *desc) {
  state_s &s = state();
  for (int i = 0; i < s.num_pools; ++i)
    if (lies_in(desc, s.pools[i]))
      s.pools[i].component_callbacks = true;
}
} // namespace kvui::desc

int DESC_add_desc_pool(KVUI_descriptor_s *array, int size) {
  state_s &s = state();
  int slot = -1;
  for (int i = 0; i < s.num_pools && slot < 0; ++i)
    if (s.pools[i].pool_size == FREE_POOL_SLOT)
      slot = i;
  if (slot < 0) {
    slot = s.num_pools;
    if (!grow_pool_table())
      return -1;
  }
  if (size < 0)
    size = 0;
  // An array made elsewhere may hold anything.
  s.pools[slot] = {size, size > 0 ? array : nullptr, INT32_MAX, true};
  return slot;
}

void DESC_alloc_descriptors(KVUI_dialog_header_s *header, int count) {
  if (!ERROR_check(header != nullptr, "header"))
    return;
  if (header->descriptors == nullptr) {
    // An empty pool of the header's is given back before it gets another.
    pool_slot_s *slot = slot_at(header->desc_control_pos);
    if (slot != nullptr && slot->pool_size == 0)
      *slot = {FREE_POOL_SLOT, nullptr};
  } else {
    // A slot that still holds the array would validate freed memory; it is
    // given back in every run.
    int old_count = header->nextAvailable;
    const int slot = slot_holding(header->descriptors);
    if (slot >= 0) {
      note_checking("%s", MSG_NOT_FREED);
      if (state().pools[slot].pool_size > old_count)
        old_count = state().pools[slot].pool_size;
      state().pools[slot] = {FREE_POOL_SLOT, nullptr};
    }
    release_before_freeing(header->descriptors, old_count);
    SM_free(header->descriptors);
    header->descriptors = nullptr;
  }
  header->desc_control_pos = DLG_NULL_DESC_POOL;
  if (count > INT16_MAX) {
    ERROR_internal("a dialog holds at most 32767 descriptors");
    count = 0;
  }
  // Each descriptor is written once, from the fresh null descriptor; the
  // count is at most 32767, so the size cannot overflow.
  KVUI_descriptor_s *array = nullptr;
  if (count > 0) {
    array = static_cast<KVUI_descriptor_s *>(
        SM_alloc_in_area(UICOM_ask_ui_area(), static_cast<std::size_t>(count) * sizeof *array));
    if (array == nullptr) {
      ERROR_internal("no memory for the descriptors of a dialog");
      count = 0;
    }
  }
  init_fresh_descriptors(array, count);
  const int slot = DESC_add_desc_pool(array, count);
  if (pool_slot_s *added = slot_at(slot)) {
    added->fresh_from = 0;
    added->component_callbacks = false;
  }
  header->descriptors = array;
  header->desc_control_pos = static_cast<std::int16_t>(slot <= INT16_MAX ? slot : -1);
}

void DESC_null_descriptor_pool(KVUI_dialog_header_s *header) {
  if (!ERROR_check(header != nullptr, "header"))
    return;
  const int pos = header->desc_control_pos;
  if (pos == DLG_NULL_DESC_POOL)
    return;
  if (!ERROR_check(pos >= 0, "control_pos >= 0"))
    return;
  pool_slot_s *slot = slot_at(pos);
  if (slot == nullptr) {
    note_checking(MSG_POOL_BEYOND_BOUNDS, pos, state().num_pools);
    return;
  }
  if (slot->pool_size != FREE_POOL_SLOT && slot->first == header->descriptors)
    *slot = {FREE_POOL_SLOT, nullptr};
  header->desc_control_pos = DLG_NULL_DESC_POOL;
}

int DESC_ask_pool_size(int slot) {
  const pool_slot_s *found = slot_at(slot);
  return found ? found->pool_size : FREE_POOL_SLOT;
}

int DESC_ask_num_desc_controls() { return state().num_pools; }

void DESC_print_desc_controls(std::FILE *stream) {
  if (ERROR_ask_checking_level() <= 0)
    return;
  print_pools(stream ? stream : stdout);
}

bool DESC_is_valid_descriptor_addr(const KVUI_descriptor_s *desc) {
  if (desc == nullptr)
    return false;
  const state_s &s = state();
  for (int i = 0; i < s.num_pools; ++i)
    if (lies_in(desc, s.pools[i]))
      return true;
  // Dialog-bar items live in no pool: the active bar's are valid.
  return DBAR_is_active_bar_descriptor(desc);
}

KVUI_descriptor_s *DESC_allocate_descriptors(int n) {
  if (n <= 0)
    return nullptr;
  auto *descs = static_cast<KVUI_descriptor_s *>(
      SM_calloc_in_area(UICOM_ask_ui_area(), static_cast<std::size_t>(n), sizeof(KVUI_descriptor_s)));
  if (descs == nullptr) {
    ERROR_internal("no memory for descriptors");
    return nullptr;
  }
  for (int i = 0; i < n; ++i)
    DESC_init_descriptor(&descs[i], KVUI_NULL_DESCRIPTOR);
  return descs;
}

bool DESC__ask_dialog_descriptors(int dialog, KVUI_descriptor_s **descs, int *count) {
  const KVUI_dialog_header_s *header = header_of(dialog);
  if (header == nullptr)
    return false;
  if (descs)
    *descs = header->descriptors;
  if (count)
    *count = header->descriptors ? header->nextAvailable : 0;
  return true;
}
