// The descriptor pools: registering arrays, growing the table, giving slots
// back, and validating descriptor addresses through them.
#include <cstdio>
#include <functional>
#include <string>

#include "desc_support.h"

namespace {

// Tests the table that records each dialog's descriptor array as a pool with its size, so
// descriptor addresses can be checked against live arrays. Arrays are registered with
// DESC_add_desc_pool, or through open, which gives a dialog a header whose desc_control_pos names
// its slot. DESC_null_descriptor_pool gives a slot back, and DESC_alloc_descriptors swaps a new
// array into the dialog. DESC_ask_pool_size answers -1 for an empty or out-of-range slot, and the
// tests count live pools with it.
class DescPoolTest : public DescTest {};

TEST_F(DescPoolTest, FullTableGrowsByFourAndUsesTheFirstNewSlot) {
  // Five two-descriptor arrays are made, one more than the four slots the table starts with.
  KVUI_descriptor_s *arrays[5];
  for (int i = 0; i < 5; ++i)
    arrays[i] = DESC_allocate_descriptors(2);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(DESC_add_desc_pool(arrays[i], 2), i);
  EXPECT_EQ(DESC_ask_num_desc_controls(), 4);

  // The fifth pool grows the table from 4 to 8 slots and takes slot 4. Slots 5 to 7 stay empty,
  // and 8 and -3 fall outside the table.
  EXPECT_EQ(DESC_add_desc_pool(arrays[4], 2), 4);
  EXPECT_EQ(DESC_ask_num_desc_controls(), 8);
  for (int slot = 5; slot < 8; ++slot)
    EXPECT_EQ(DESC_ask_pool_size(slot), -1) << slot;
  EXPECT_EQ(DESC_ask_pool_size(4), 2);
  EXPECT_EQ(DESC_ask_pool_size(8), -1);
  EXPECT_EQ(DESC_ask_pool_size(-3), -1);
}

TEST_F(DescPoolTest, GivenBackSlotIsReusedFirst) {
  const int a = open(2);
  const int b = open(3);
  KVUI_dialog_header_s *ha = header(a);
  const int slot_a = ha->desc_control_pos;
  // Giving back a's slot marks the header with DLG_NULL_DESC_POOL and empties the slot. The next
  // pool takes that slot rather than a new one, and b's pool is untouched.
  DESC_null_descriptor_pool(ha);
  EXPECT_EQ(ha->desc_control_pos, DLG_NULL_DESC_POOL);
  EXPECT_EQ(DESC_ask_pool_size(slot_a), -1);
  EXPECT_EQ(DESC_add_desc_pool(DESC_allocate_descriptors(1), 1), slot_a);
  EXPECT_EQ(DESC_ask_pool_size(header(b)->desc_control_pos), 3);
}

TEST_F(DescPoolTest, AddressValidOnlyInsideALivePool) {
  const int dialog = open(3);
  KVUI_descriptor_s *first = header(dialog)->descriptors;
  EXPECT_TRUE(DESC_is_valid_descriptor_addr(first));
  EXPECT_TRUE(DESC_is_valid_descriptor_addr(first + 2));
  // The valid range is the pool's own elements: first to first + 2 for three descriptors.
  EXPECT_FALSE(DESC_is_valid_descriptor_addr(first + 3)); // one past the last
  EXPECT_FALSE(DESC_is_valid_descriptor_addr(nullptr));
  KVUI_descriptor_s outside;
  EXPECT_FALSE(DESC_is_valid_descriptor_addr(&outside));

  DESC_null_descriptor_pool(header(dialog));
  // Once the pool is given back, the same address is no longer valid.
  EXPECT_FALSE(DESC_is_valid_descriptor_addr(first));
}

TEST_F(DescPoolTest, NewArrayGivesBackTheSlotOfTheOldOneInEveryRun) {
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    // The case runs at checking levels 0 and 1, and only the checking run logs that the old
    // descriptors were not freed.
    checking(level);
    const int dialog = open(2);
    KVUI_dialog_header_s *h = header(dialog);
    KVUI_descriptor_s *old = h->descriptors;
    const int slots_in_use_before = [] {
      int n = 0;
      for (int i = 0; i < DESC_ask_num_desc_controls(); ++i)
        n += DESC_ask_pool_size(i) != -1;
      return n;
    }();
    // Replacing two descriptors with five keeps the dialog's slot, now sized 5, and uses no extra
    // slot.
    DESC_alloc_descriptors(h, 5);
    // The allocator may hand the freed block back for the new array: the old
    // address is valid again only where it falls inside the new one.
    const std::less_equal<const void *> not_after;
    // std::less_equal gives a total order on pointers, so comparing addresses from different
    // blocks is defined.
    const bool inside_new = not_after(h->descriptors, old) && !not_after(h->descriptors + 5, old);
    EXPECT_EQ(DESC_is_valid_descriptor_addr(old), inside_new);
    EXPECT_TRUE(DESC_is_valid_descriptor_addr(h->descriptors + 4));
    EXPECT_EQ(DESC_ask_pool_size(h->desc_control_pos), 5);
    int slots_in_use = 0;
    for (int i = 0; i < DESC_ask_num_desc_controls(); ++i)
      slots_in_use += DESC_ask_pool_size(i) != -1;
    EXPECT_EQ(slots_in_use, slots_in_use_before);
    EXPECT_EQ(logged("descriptors attached to dialog not 'freed'"), level > 0);
  }
}

TEST_F(DescPoolTest, FreshDescriptorsAreNullWithTheirDefaults) {
  const int dialog = open(2);
  const KVUI_descriptor_s &d = *item(dialog, 1);
  EXPECT_EQ(d.type, KVUI_NULL_DESCRIPTOR);
  EXPECT_EQ(d.dialog, DLG_NULL_DIALOG);
  EXPECT_EQ(d.mt_index, -1);
  EXPECT_EQ(d.increment_value, INT32_MIN);
  EXPECT_EQ(d.border_thickness, UICOM_BORDER_ON);
  EXPECT_EQ(d.margin, -1);
  EXPECT_EQ(d.max_string_len, -1);
  EXPECT_EQ(d.vis, 1);
  EXPECT_EQ(d.sens, 1);
  EXPECT_EQ(d.auto_trans, 1);
  EXPECT_EQ(d.use_default_attachments, 1);
  EXPECT_EQ(d.attachments.top_item, -1);
  EXPECT_EQ(d.attachments.bottom_offset, 0);
  EXPECT_EQ(d.pull_down_flag, 1);
  EXPECT_EQ(d.layout_values[0][0], -1);
  EXPECT_EQ(d.layout_values[1][0], -1);
  EXPECT_EQ(d.layout_values[1][2], 0);

  // separator is uninitialised apart from tree_parent, which init is expected to leave alone.
  KVUI_descriptor_s separator;
  separator.tree_parent = &separator;
  DESC_init_descriptor(&separator, KVUI_SEPARATOR);
  EXPECT_EQ(separator.orientation, UICOM_horizontal);
  EXPECT_EQ(separator.tree_parent, &separator); // left as it was
  // Re-initialising it as a real switches the orientation to vertical and sets spin maximum 100
  // and increment 1.
  DESC_init_descriptor(&separator, KVUI_REAL);
  EXPECT_EQ(separator.orientation, UICOM_vertical);
  EXPECT_EQ(separator.options.spin.maximum, 100.0);
  EXPECT_EQ(separator.options.spin.increment, 1.0);
}

TEST_F(DescPoolTest, DialogWithoutItemsHoldsAnEmptySlot) {
  // A dialog with no items still takes a slot, of size 0 with a null array. Giving it back empties
  // slot 0, the slot it held here.
  const int dialog = open(0);
  KVUI_dialog_header_s *h = header(dialog);
  EXPECT_EQ(h->descriptors, nullptr);
  ASSERT_GE(h->desc_control_pos, 0);
  EXPECT_EQ(DESC_ask_pool_size(h->desc_control_pos), 0);
  DESC_null_descriptor_pool(h);
  EXPECT_EQ(DESC_ask_pool_size(0), -1);
}

TEST_F(DescPoolTest, PoolPositionOutsideTheTableChangesNothing) {
  const int dialog = open(1);
  KVUI_dialog_header_s *h = header(dialog);
  const int slot = h->desc_control_pos;
  // The position is set beyond the four-slot table, so the give-back is refused and logged, and
  // the real slot keeps its size of 1.
  h->desc_control_pos = 40;
  checking(1);
  DESC_null_descriptor_pool(h);
  EXPECT_TRUE(logged("desc_control_pos (40) is beyond array bounds (4)."));
  EXPECT_EQ(DESC_ask_pool_size(slot), 1);
}

TEST_F(DescPoolTest, PoolTablePrintsOnlyInCheckingRuns) {
  const int dialog = open(2);
  KVUI_descriptor_s *first = header(dialog)->descriptors;
  std::FILE *out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  // Without checking, the print writes nothing, so the file position stays at 0.
  DESC_print_desc_controls(out);
  EXPECT_EQ(std::ftell(out), 0);

  checking(1);
  DESC_print_desc_controls(out);
  std::rewind(out);
  char text[1024] = {};
  std::fread(text, 1, sizeof text - 1, out);
  std::fclose(out);
  char expected[200];
  // Each slot prints its index, its pool size and its first and last descriptor addresses; an
  // empty slot prints -1 as its size.
  std::snprintf(expected, sizeof expected, "desc_controls[ 0].pool_size:   2, desc_range: 0x%p - 0x%p\n",
                static_cast<void *>(first), static_cast<void *>(first + 1));
  EXPECT_NE(std::string(text).find(expected), std::string::npos) << text;
  EXPECT_NE(std::string(text).find("desc_controls[ 1].pool_size:  -1"), std::string::npos) << text;
}

} // namespace
