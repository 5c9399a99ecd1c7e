// Button slots of a menubar family in the earlier release.
#include "earlier/menus/mb_button_index_earlier.h"

#include <algorithm>
#include <cstdint>

void MB__set_group_offsets(MB__shared_button_data_s *data, int count, const MB__group_slots_s *groups) {
  if (data == nullptr || count < 0 || (count > 0 && groups == nullptr))
    return;
  // Groups the creator does not name keep zero slots, and a later entry for the same group number
  // overwrites an earlier one.
  data->group_slots.assign(static_cast<std::size_t>(count), 0);
  data->group_offsets.assign(static_cast<std::size_t>(count), 0);
  for (int i = 0; i < count; ++i)
    if (groups[i].group >= 1 && groups[i].group <= count)
      data->group_slots[static_cast<std::size_t>(groups[i].group - 1)] = std::max(0, groups[i].slots);
  int offset = 0;
  // The offsets are running sums: slot counts 3, 5 and 2 give offsets 0, 3 and 8.
  for (int k = 0; k < count; ++k) {
    data->group_offsets[static_cast<std::size_t>(k)] = offset;
    offset += data->group_slots[static_cast<std::size_t>(k)];
  }
}

int MB__button_index_of_id(const MB__shared_button_data_s *data, int id) {
  if (data == nullptr || id < 1)
    return -1;
  const int count = static_cast<int>(data->group_offsets.size());
  // With no group or one group, ids map straight to slots, so id 1 is slot 0.
  if (count <= 1)
    return id - 1;
  // Id 1025 gives g 1 and place 0, which is slot 0 of group 1; ids 1 to 1024 give g 0 and have no
  // slot.
  const int g = (id - 1) / MB_IDS_PER_GROUP;
  const int place = (id - 1) % MB_IDS_PER_GROUP;
  if (g < 1)
    return -1;
  if (g <= count) {
    if (place >= data->group_slots[static_cast<std::size_t>(g - 1)])
      return -1;
    return data->group_offsets[static_cast<std::size_t>(g - 1)] + place;
  }
  // Past the last group, slots run on from its offset at 1024 a group. With offsets 0 and 3, id
  // 3073 gives g 3 and slot 3 + 1024. The sum is taken in long long before the INT32_MAX check.
  const long long slot = static_cast<long long>(data->group_offsets[static_cast<std::size_t>(count - 1)]) + place +
                         static_cast<long long>(g - count) * MB_IDS_PER_GROUP;
  return slot > INT32_MAX ? -1 : static_cast<int>(slot);
}

void MB__grow_button_index(MB__shared_button_data_s *data, int slot) {
  if (data == nullptr || slot < 0)
    return;
  if (slot >= data->slots_allocated)
    data->slots_allocated = (slot + 1) / MB_SLOT_BLOCK * MB_SLOT_BLOCK + MB_SLOT_BLOCK;
  data->slots_in_use = std::max(data->slots_in_use, slot + 1);
}

bool MB_ask_group_data(const MB__shared_button_data_s *data, int group, int *first_id, int *count) {
  const int groups = data != nullptr ? static_cast<int>(data->group_offsets.size()) : 0;
  if (group < 1 || group > groups)
    return false;
  const std::size_t k = static_cast<std::size_t>(group - 1);
  if (first_id != nullptr)
    *first_id = group * MB_IDS_PER_GROUP + 1;
  if (count != nullptr)
    *count = group == groups ? std::max(0, data->slots_in_use - data->group_offsets[k]) : data->group_slots[k];
  return true;
}

int MB__name_bucket(const char *name) {
  unsigned h = 0;
  for (const char *c = name; c != nullptr && *c != '\0'; ++c)
    h = (h * 27 + static_cast<unsigned char>(*c)) & 0xffU;
  return static_cast<int>(h);
}
