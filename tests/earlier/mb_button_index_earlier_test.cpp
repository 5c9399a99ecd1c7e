// Button slots of a menubar family: ids to slots by group, the slot array's
// growth in blocks of 350, and the name buckets.
#include <gtest/gtest.h>

#include "earlier/menus/mb_button_index_earlier.h"

namespace {

TEST(EarlierButtonSlots, IdsMapToTheirGroupsSlotsAndNeverToAnotherGroups) {
  MB__shared_button_data_s data;
  const MB__group_slots_s groups[] = {{2, 50}, {1, 100}};
  MB__set_group_offsets(&data, 2, groups);
  const std::pair<int, int> cases[] = {
      {1025, 0},    {1124, 99},  {2049, 100}, {2098, 149},
      {4097, 2148}, // beyond the last group: 100 + 2 * 1024
      {1125, -1},   // past group 1's 100 slots: it would take id 2049's slot
      {2099, -1},   // past group 2's 50 slots
      {1, -1},      {1024, -1}, {0, -1}, {-5, -1}, // below the first group
  };
  for (const auto &[id, slot] : cases)
    EXPECT_EQ(MB__button_index_of_id(&data, id), slot) << id;

  MB__shared_button_data_s one;
  const MB__group_slots_s single[] = {{1, 10}};
  MB__set_group_offsets(&one, 1, single);
  EXPECT_EQ(MB__button_index_of_id(&one, 7), 6);
  EXPECT_EQ(MB__button_index_of_id(&one, 5000), 4999);
}

TEST(EarlierButtonSlots, TheSlotArrayGrowsInBlocksOf350) {
  const std::pair<int, int> cases[] = {{0, 350}, {348, 350}, {349, 700}, {350, 700}, {699, 1050}};
  for (const auto &[slot, allocated] : cases) {
    MB__shared_button_data_s data;
    MB__grow_button_index(&data, slot);
    EXPECT_EQ(data.slots_allocated, allocated) << slot;
    EXPECT_EQ(data.slots_in_use, slot + 1);
  }
  MB__shared_button_data_s data;
  MB__grow_button_index(&data, 10);
  MB__grow_button_index(&data, 3);
  EXPECT_EQ(data.slots_in_use, 11);
  EXPECT_EQ(data.slots_allocated, 350);
}

TEST(EarlierButtonSlots, GroupDataGivesTheFirstIdAndTheSlotsInUseOfTheLastGroup) {
  MB__shared_button_data_s data;
  const MB__group_slots_s groups[] = {{1, 100}, {2, 50}};
  MB__set_group_offsets(&data, 2, groups);
  MB__grow_button_index(&data, MB__button_index_of_id(&data, 2060));
  int first = 0, count = 0;
  ASSERT_TRUE(MB_ask_group_data(&data, 1, &first, &count));
  EXPECT_EQ(first, 1025);
  EXPECT_EQ(count, 100);
  ASSERT_TRUE(MB_ask_group_data(&data, 2, &first, &count));
  EXPECT_EQ(first, 2049);
  EXPECT_EQ(count, 12);
  EXPECT_FALSE(MB_ask_group_data(&data, 3, &first, &count));
  EXPECT_FALSE(MB_ask_group_data(&data, 0, &first, &count));
}

TEST(EarlierButtonSlots, NamesHashToOneOf256Buckets) {
  EXPECT_EQ(MB__name_bucket(""), 0);
  EXPECT_EQ(MB__name_bucket("A"), 65);
  EXPECT_EQ(MB__name_bucket("AB"), (65 * 27 + 66) & 0xff);
  // Two names of one bucket.
  EXPECT_EQ(MB__name_bucket("\x01\x01"), MB__name_bucket("\x1c"));
  // Kept in 8 bits.
  EXPECT_LT(MB__name_bucket("KV_USER_BUTTON_12345"), MB_NAME_BUCKETS);
}

} // namespace
