// Button slots of a menubar family in the earlier release: button ids come
// in groups of 1024, and each group the family's creator names holds a
// given number of slots, one after the other; ids beyond the last group
// continue after it, 1024 slots a group. The slot array grows in blocks of
// 350 slots. Buttons are also found by name through 256 buckets.
#pragma once
#include <vector>

#include <kvui/mb.h>

inline constexpr int MB_IDS_PER_GROUP = 1024;
inline constexpr int MB_SLOT_BLOCK = 350;
inline constexpr int MB_NAME_BUCKETS = 256;

// What a family's creator gives per group.
struct MB__group_slots_s {
  int group; // from 1
  int slots;
};

// The slot arithmetic of one family's shared record.
struct MB__shared_button_data_s {
  int slots_in_use = 0;    // one more than the highest slot given
  int slots_allocated = 0; // a multiple of MB_SLOT_BLOCK
  std::vector<int> group_slots;   // per group, from group 1
  std::vector<int> group_offsets; // the running sums of the slots before each group
};

// Stores each group's slot count at its group's position and turns the
// counts into running offsets; a group numbered outside 1 to `count` is
// left out.
void MB__set_group_offsets(MB__shared_button_data_s *data, int count, const MB__group_slots_s *groups);
// The slot of an id: with one group, id - 1; otherwise the offset of its
// group plus its place in the group. An id below the first group, or past
// the slots its group was given, has no slot: -1 (MB_ERROR_INVALID_BUTTON_ID
// for the caller), so that it never takes another group's slot.
int MB__button_index_of_id(const MB__shared_button_data_s *data, int id);
// The slots allocated once `slot` is in use: unchanged when it fits, else
// (slot + 1) / 350 * 350 + 350. The slots in use become slot + 1 when more.
void MB__grow_button_index(MB__shared_button_data_s *data, int slot);
// The first id and the slot count of group k (for the last group, the slots
// in use past its offset): false for a group the family does not have.
bool MB_ask_group_data(const MB__shared_button_data_s *data, int group, int *first_id, int *count);
// The name bucket of a button name: h = h * 27 + byte, kept in 8 bits.
int MB__name_bucket(const char *name);
