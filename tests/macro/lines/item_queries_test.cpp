// The macro's questions about an item that its value does not answer: the
// current choice of an option item and the sensitivity of the item and of
// each option, as the user sees them.
#include <gtest/gtest.h>

#include <vector>

#include <kvui/desc.h>
#include <kvui/macro_boxes.h>
#include <kvui/mt_runtime.h>
#include "tests/toolkit/mt_item_access_fixture.h"

namespace {

// Each test runs its callbacks inside a two-item dialog. Item 0 is an option menu over `choice`
// with the three labels of `modes`, and item 1 is an integer over `count`; the items keep pointers
// to these members.
class ItemQueriesTest : public RuntimeTest {
protected:
  int choice = 0;
  int count = 0;
  const char *mode_labels[3] = {"A", "B", "C"};
  MT_options_s modes{3, mode_labels, nullptr};

  // 0 Mode, 1 Count
  std::vector<MT_item_s> items() {
    std::vector<MT_item_s> built{mt_item(MT_OPTION_MENU, "Mode", &choice),
                                 mt_item(MT_INTEGER, "Count", &count)};
    built[0].options = &modes;
    return built;
  }

  // The macro queries take a non-const descriptor, so the widget's const descriptor pointer is
  // cast for them.
  static KVUI_descriptor_s *item(int index) {
    return const_cast<KVUI_descriptor_s *>(widget(index).descriptor);
  }
};

TEST_F(ItemQueriesTest, ChoiceAndSensitivityComeFromTheWidgetOrThePlayedChoice) {
  run(items(), {[&](DLG_cb_data_s *h) {
        KVUI_descriptor_s *mode = item(0);
        ASSERT_NE(mode, nullptr);
        // The value starts at -5 so that a call which wrote nothing would show.
        int value = -5;
        widget(0).choice = 2;
        EXPECT_TRUE(MACRO_ask_item_choice(mode, nullptr, &value));
        EXPECT_EQ(value, 2);

        // A played choice overrides the widget's choice of 2 until it is set back to -1, after
        // which the widget's choice shows again.
        MACRO_set_played_choice(mode, 1);
        EXPECT_TRUE(MACRO_ask_item_choice(mode, nullptr, &value));
        EXPECT_EQ(value, 1) << "the choice being played stands for the widget's";
        MACRO_set_played_choice(mode, -1);
        EXPECT_TRUE(MACRO_ask_item_choice(mode, nullptr, &value));
        EXPECT_EQ(value, 2);

        // For an item with no options the query fails, and it still writes 0 into the value.
        EXPECT_FALSE(MACRO_ask_item_choice(item(1), nullptr, &value)) << "an integer has no choice";
        EXPECT_EQ(value, 0);

        // Option -1 asks about the item as a whole.
        EXPECT_TRUE(MACRO_is_item_sensitive(mode, -1));
        widget(0).option_insensitive = {false, true, false};
        EXPECT_TRUE(MACRO_is_item_sensitive(mode, 0));
        EXPECT_FALSE(MACRO_is_item_sensitive(mode, 1));
        // With item 0 made insensitive, option 0 reads insensitive even though its own flag is
        // false.
        mtChangeItemSensitivity(h, 0, 0);
        EXPECT_FALSE(MACRO_is_item_sensitive(mode, 0)) << "an insensitive item has no sensitive option";
      }});
}

} // namespace
