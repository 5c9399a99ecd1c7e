// The contents of list items: insert, delete, select and query, named by
// the dialog's callback data and the toolkit item number.
#include "desc_dispatch_support.h"

namespace {

// Exercises the list calls that name a list by the dialog's callback data and an item number. Each
// test uses one dialog: a label at 0, a multiple-select list at 1 and a single-select list at 2
// bound to colour. SetUp builds and shows that dialog before each test and keeps its callback
// data, so every test starts from the rows Block, Boss and Red, Green, Blue. Positions passed to
// the calls count from 1, and 0 is used for the end or last row. The widget's selected indices and
// the integer a callback receives count from 0.
class ListTest : public ItemTest {
protected:
  void SetUp() override {
    ItemTest::SetUp();
    dialog = build({{KVUI_LABEL, "Parts"},
                    {KVUI_LIST_MULTIPLE_SELECT, "Bodies", nullptr, {"Block", "Boss"}},
                    {KVUI_LIST_SINGLE_SELECT, "Colour", &colour, {"Red", "Green", "Blue"}}});
    show(dialog);
    data = DLG_ask_cb_data(dialog);
  }

  // rows reads the row texts from the widget, and selected reads its 0-based selected indices, so
  // the checks see what the user would see.
  std::vector<std::string> rows(int n) { return HL_desc_ask_items(item(dialog, n)->widget); }
  std::vector<int> selected(int n) { return widget(dialog, n)->selected; }

  int dialog = DLG_NULL_DIALOG;
  // This is the variable bound to the single-select list. It stays -1 until a selection is written
  // into it.
  int colour = -1;
  DLG_cb_data_s *data = nullptr;
};

using strings = std::vector<std::string>;

// The list calls take non-const char pointers, so literals are cast for them.
char *text(const char *t) { return const_cast<char *>(t); }

TEST_F(ListTest, InsertDeleteAndReplaceRows) {
  char *more[] = {text("Hole"), text("Rib")};
  EXPECT_TRUE(DESC_insert_list_items(data, 1, 0, more, 2, false, false)); // at the end
  char *first[] = {text("Sketch")};
  // Position 1 inserts before the current first row, while the position 0 used above appended.
  EXPECT_TRUE(DESC_insert_list_items(data, 1, 1, first, 1, false, false));
  EXPECT_EQ(rows(1), (strings{"Sketch", "Block", "Boss", "Hole", "Rib"}));
  EXPECT_EQ(DESC_ask_list_count(data, 1), 5);

  // Deleting 2 rows from position 2 removes Block and Boss. A delete that starts past the last row
  // fails and changes nothing.
  EXPECT_TRUE(DESC_delete_from_list_item(data, 1, 2, 2));
  EXPECT_EQ(rows(1), (strings{"Sketch", "Hole", "Rib"}));
  EXPECT_TRUE(DESC_delete_from_list_item(data, 1, 0, 1)); // the last row
  EXPECT_FALSE(DESC_delete_from_list_item(data, 1, 2, 5)); // past the end: nothing
  EXPECT_EQ(rows(1), (strings{"Sketch", "Hole"}));
  EXPECT_TRUE(DESC_replace_list_position(data, 1, 2, "Slot", false));
  EXPECT_EQ(rows(1), (strings{"Sketch", "Slot"}));
  EXPECT_TRUE(DESC_delete_all_list_items(data, 1));
  EXPECT_EQ(DESC_ask_list_count(data, 1), 0);
  EXPECT_EQ(DESC_ask_list_position(data, 1), 0);
}

TEST_F(ListTest, SelectionFollowsTheListKind) {
  // In the multiple-select list, positions 1 and 2 both stay selected, as indices 0 and 1. In the
  // single-select list, selecting 3 drops 1, and position 4 of three rows fails.
  EXPECT_TRUE(DESC_select_from_list_item(data, 1, 1, 0));
  EXPECT_TRUE(DESC_select_from_list_item(data, 1, 2, 0));
  EXPECT_EQ(selected(1), (std::vector<int>{0, 1}));
  EXPECT_TRUE(DESC_select_from_list_item(data, 2, 1, 0));
  EXPECT_TRUE(DESC_select_from_list_item(data, 2, 3, 0));
  EXPECT_EQ(selected(2), (std::vector<int>{2})); // one row at a time
  EXPECT_FALSE(DESC_select_from_list_item(data, 2, 4, 0));

  // Rows inserted before a selected row keep the selection on it.
  char *first[] = {text("White")};
  // White goes in at position 1 and pushes Blue from index 2 to 3, with its selection.
  DESC_insert_list_items(data, 2, 1, first, 1, false, false);
  EXPECT_EQ(selected(2), (std::vector<int>{3}));
  EXPECT_TRUE(DESC_deselect_from_list_item(data, 1, 1, 1));
  EXPECT_EQ(selected(1), (std::vector<int>{1}));
  EXPECT_TRUE(DESC_select_all_list_items(data, 1));
  EXPECT_EQ(selected(1), (std::vector<int>{0, 1}));
  // Select-all is refused on the single-select list.
  EXPECT_FALSE(DESC_select_all_list_items(data, 2));
  EXPECT_TRUE(DESC_deselect_all_list_items(data, 1));
  EXPECT_TRUE(selected(1).empty());
}

TEST_F(ListTest, QueryGivesRowsAndSelectionAsCopies) {
  DESC_select_from_list_item(data, 1, 2, 0);
  char **items = nullptr;
  char **chosen = nullptr;
  int *positions = nullptr;
  int count = 0;
  int chosen_count = 0;
  // The query returns copies of all rows and of the selected rows, with their 1-based positions.
  // These are given back through DESC_free_list_query with the same counts.
  ASSERT_TRUE(DESC_query_list(data, 1, &items, &count, &chosen, &positions, &chosen_count, false));
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(items[0], "Block");
  ASSERT_EQ(chosen_count, 1);
  EXPECT_STREQ(chosen[0], "Boss");
  EXPECT_EQ(positions[0], 2);
  EXPECT_TRUE(DESC_free_list_query(data, 1, items, count, chosen, positions, chosen_count));

  // A single row comes back as a copy, freed with SM_free. A position beyond the two rows gives
  // null.
  char *row = DESC_ask_list_item(data, 1, 1);
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(row, "Block");
  SM_free(row);
  EXPECT_EQ(DESC_ask_list_item(data, 1, 9), nullptr);
  char **all = nullptr;
  EXPECT_EQ(DESC_ask_list_items(data, 1, &all), 2);
  DESC_free_list_items(2, all);

  int position = -1;
  EXPECT_TRUE(DESC_is_item_in_list(data, 1, "Boss", &position));
  EXPECT_EQ(position, 2);
  EXPECT_FALSE(DESC_is_item_in_list(data, 1, "Rib", &position));
  EXPECT_TRUE(DESC_set_list_position(data, 1, 2));
  EXPECT_EQ(DESC_ask_list_position(data, 1), 2);
  // Setting the list by text moves the position to the row holding that text, here Block at 1.
  EXPECT_TRUE(DESC_set_list_item(data, 1, "Block", false));
  EXPECT_EQ(DESC_ask_list_position(data, 1), 1);
}

TEST_F(ListTest, SelectingWithNotifyCallsTheItemsCallbackAsAUserSelectionDoes) {
  on(dialog, 2, {KVUI_VALUE_CHANGED_REASON});
  // With notify set, selecting position 2 runs the value-changed callback with index 1 and text
  // Green and writes 1 into colour.
  EXPECT_TRUE(DESC_select_from_list_item(data, 2, 2, 1));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].integer, 1);
  EXPECT_EQ(calls[0].text, "Green");
  EXPECT_EQ(colour, 1);
  // The user's own choice reads the same way.
  HL_queue_choose_item("Colour", "Blue");
  ASSERT_EQ(run_user(), 0);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].integer, 2);
  EXPECT_EQ(colour, 2);
}

TEST_F(ListTest, ListsThatCannotBeNamedAnswerNeutrally) {
  // Item 9 does not exist, null data names no dialog, and dialog-bar callback data is not a
  // dialog's own. Each call therefore answers false or 0, or leaves its out pointer null.
  EXPECT_FALSE(DESC_insert_list_items(data, 9, 0, nullptr, 0, false, false));
  EXPECT_EQ(DESC_ask_list_count(data, 9), 0);
  EXPECT_EQ(DESC_ask_list_count(nullptr, 1), 0);
  DLG_cb_data_s bar{DLG_DIALOG_BAR_DATA, 0, nullptr};
  EXPECT_FALSE(DESC_select_all_list_items(&bar, 1));
  char **items = nullptr;
  EXPECT_EQ(DESC_ask_list_items(data, 9, &items), 0);
  EXPECT_EQ(items, nullptr);
}

} // namespace
