// Groups of dialog items in the earlier release: which group an item lies
// in, equal-height groups and their masters, circular masters, and the
// attachments handed to the windowing layer.
#include <gtest/gtest.h>

#include <vector>

#include "headless/headless.h"
#include "headless/headless_desc.h"
#include "headless/headless_dialogs.h"
#include "mt_items.h"
#include "session_fixture.h"
#include <kvui/desc.h>
#include <kvui/desc_ops.h>
#include <kvui/dlg.h>
#include <kvui/dlg_stack.h>
#include <kvui/mt.h>

namespace {

class DescGroupsEarlierTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    MT_init_module();
    DLG_manager_init(10, 20, 400, 600);
    DLG_set_current_to_top();
  }

  // Runs `check` on the items of a dialog of two groups, the first holding
  // an integer: begin, integer, end, begin, end, then a string.
  static void with_groups(void (*check)(KVUI_descriptor_s *items, int count)) {
    static void (*pending)(KVUI_descriptor_s *, int);
    pending = check;
    static int value = 1;
    static char text[32] = "";
    std::vector<MT_item_s> items = {mt_item(MT_BEGIN_GROUP, "First"), mt_item(MT_INTEGER, "Count", &value),
                                    mt_item(MT_END_GROUP),          mt_item(MT_BEGIN_GROUP, "Second"),
                                    mt_item(MT_END_GROUP),          mt_item(MT_STRING, "Name", text)};
    HL_queue_call(
        [] {
          KVUI_descriptor_s *descs = nullptr;
          int count = 0;
          DLG_ask_descriptors(DLG_ask_current(), &descs, &count);
          pending(descs, count);
        },
        "look at the groups");
    HL_queue_press(HL_NAV_OK);
    mtDialog("Groups", "Pattern", static_cast<int>(items.size()), items.data());
  }

  // The place of the item of a type, the n-th of it.
  static int find(KVUI_descriptor_s *items, int count, KVUI_DESCRIPTOR_TYPE type, int nth = 0) {
    for (int i = 0; i < count; ++i)
      if (items[i].type == type && nth-- == 0)
        return i;
    return -1;
  }
};

TEST_F(DescGroupsEarlierTest, AnItemKnowsTheGroupItLiesIn) {
  with_groups([](KVUI_descriptor_s *items, int count) {
    const int first = find(items, count, KVUI_BEGIN_GROUP);
    const int second = find(items, count, KVUI_BEGIN_GROUP, 1);
    const int integer = find(items, count, KVUI_INTEGER);
    const int string = find(items, count, KVUI_STRING);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    KVUI_descriptor_s *begin = nullptr;
    EXPECT_TRUE(DESC_is_item_in_group(&items[integer], &begin));
    EXPECT_EQ(begin, &items[first]);
    EXPECT_FALSE(DESC_is_item_in_group(&items[string], &begin));
    EXPECT_FALSE(DESC_is_item_in_group(&items[second], &begin)); // a group item itself
  });
}

TEST_F(DescGroupsEarlierTest, EqualHeightGroupsAndCircularMasters) {
  with_groups([](KVUI_descriptor_s *items, int count) {
    const int first = find(items, count, KVUI_BEGIN_GROUP);
    const int second = find(items, count, KVUI_BEGIN_GROUP, 1);
    // The second names the first as its master: both are equal-height.
    DESC_set_resize_policy(&items[second], DESC_EQUAL_HEIGHT_GROUP_POLICY);
    DESC_set_master_group_index(&items[second], first);
    EXPECT_TRUE(DESC_is_equal_height_group(&items[first]));
    EXPECT_TRUE(DESC_is_equal_height_group(&items[second]));
    EXPECT_EQ(DESC_get_master_group_descriptor(items[0].dialog, first), &items[second]);
    EXPECT_EQ(DESC_get_master_group_descriptor(items[0].dialog, -1), nullptr);
    EXPECT_EQ(DESC_group_check_equal_height_dependency(&items[second]), 0);

    // A group naming itself is set to grow only, with the note.
    DESC_set_master_group_index(&items[second], second);
    EXPECT_EQ(DESC_group_check_equal_height_dependency(&items[second]), 1);
    EXPECT_EQ(items[second].resize_policy, DESC_GROW_ONLY_POLICY);
    EXPECT_EQ(DESC_ask_master_group_index(&items[second]), -1);
    EXPECT_FALSE(DESC_is_equal_height_group(&items[first]));

    DESC_do_dynamic_attachments(items, count, items[0].dialog, 320, 200, false);
    DESC_do_bottom_attachment();
  });
  EXPECT_TRUE(logged("You can not have circular equal height groups dependency, Set to UICOM_resize_grow_only"));
  const HL_attachments_s attachments = HL_desc_ask_attachments();
  EXPECT_EQ(attachments.passes, 1);
  EXPECT_EQ(attachments.width, 320);
  EXPECT_EQ(attachments.bottom_attachments, 1);
}

} // namespace
