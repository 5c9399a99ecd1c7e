// The user drags entries while customizing.
#include "command_fixture.h"
#include "kvui/customize/actions/amx_actions_internal.h"

namespace {

// Bar One holds A, B and C at 0 to 2; bar Two starts empty. The two flags appear to mean drop
// after the target and move rather than copy.
class Drop : public CommandTest {
protected:
  void SetUp() override {
    CommandTest::SetUp();
    bar1 = AMX__create_toolbar("One");
    bar2 = AMX__create_toolbar("Two");
    for (const char *name : {"A", "B", "C"})
      button(name, bar1);
  }
  AMX__action_list_s *bar1 = nullptr;
  AMX__action_list_s *bar2 = nullptr;
};

// Dropping B after itself inserts a user separator before it, marked with index and visibility
// changes. Repeating the drop on B, now at 2, adds no second separator. A hidden separator there
// is shown again, and indexes stay 0 to 3.
TEST_F(Drop, DroppingAnEntryAfterItselfPutsASeparatorBeforeIt) {
  ASSERT_TRUE(HL_drag_command_item("One", 1, "One", 1, true, true));
  EXPECT_EQ(entries("One"), (std::vector<std::string>{"A", "|", "B", "C"}));
  EXPECT_EQ(bar1->items[1]->origin, AMX_ORIGIN_CUSTOM);
  EXPECT_EQ(bar1->items[1]->changed, AMX_ITEM_CHANGED_INDEX | AMX_ITEM_CHANGED_VISIBILITY);
  // Again: the separator is already there.
  HL_drag_command_item("One", 2, "One", 2, true, true);
  EXPECT_EQ(entries("One"), (std::vector<std::string>{"A", "|", "B", "C"}));
  // A hidden separator there is shown again.
  AMX__set_item_visibility(bar1->items[1], false);
  HL_drag_command_item("One", 2, "One", 2, true, true);
  EXPECT_EQ(entries("One"), (std::vector<std::string>{"A", "|", "B", "C"}));
  EXPECT_EQ(indexes(bar1), (std::vector<int>{0, 1, 2, 3}));
}

// A moved after C gives B, C, A, and its index is marked changed. Moving it before index 0
// restores A, B, C.
TEST_F(Drop, MovingAnEntryWithinItsBar) {
  HL_drag_command_item("One", 0, "One", 2, true, true);
  EXPECT_EQ(entries("One"), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_TRUE(bar1->items[2]->changed & AMX_ITEM_CHANGED_INDEX);
  HL_drag_command_item("One", 2, "One", 0, false, true);
  EXPECT_EQ(entries("One"), (std::vector<std::string>{"A", "B", "C"}));
}

// The user separator sits between B and C. Dropping C, at index 3, after B, at index 1, removes
// the separator instead of adding one.
TEST_F(Drop, DroppingAfterTheEntryBeforeASeparatorTakesTheSeparatorAway) {
  AMX__action_item_s *sep = AMX__add_separator_item(bar1, 2);
  sep->origin = AMX_ORIGIN_CUSTOM;
  ASSERT_EQ(entries("One"), (std::vector<std::string>{"A", "B", "|", "C"}));
  HL_drag_command_item("One", 3, "One", 1, true, true);
  EXPECT_EQ(entries("One"), (std::vector<std::string>{"A", "B", "C"}));
}

// The copy is appended to Two and looks as the source did. It keeps the title "Mine" and, having
// no image, shows text only. It is marked with four change flags, and the layout stays held until
// idle().
TEST_F(Drop, CopyingToAnotherBarLooksAsTheDraggedEntryDid) {
  AMX__set_item_title(bar1->items[0], "Mine");
  HL_drag_command_item("One", 0, "Two", -1, false, false);
  EXPECT_EQ(entries("Two"), (std::vector<std::string>{"Mine"}));
  EXPECT_EQ(entries("One").size(), 3U) << "a copy leaves the source alone";
  AMX__action_item_s *copy = bar2->items[0];
  EXPECT_EQ(copy->origin, AMX_ORIGIN_CUSTOM);
  EXPECT_EQ(copy->style, AMX_ITEM_STYLE_TEXT_ONLY) << "a button without any image shows its text";
  EXPECT_EQ(copy->changed, AMX_ITEM_CHANGED_INDEX | AMX_ITEM_CHANGED_VISIBILITY | AMX_ITEM_CHANGED_TITLE |
                               AMX_ITEM_CHANGED_STYLE);
  EXPECT_TRUE(AMX__is_layout_held()) << "held until the next idle moment";
  idle();
  EXPECT_FALSE(AMX__is_layout_held());
}

// Two holds a hidden A, then Z. Moving A after Z shows that existing entry rather than adding one.
// The code-made source entry is hidden, not removed, and only its visibility is marked changed.
TEST_F(Drop, MovingToABarThatHasTheCommandHiddenShowsItThere) {
  AMX__action_item_s *hidden = AMX__add_action_item("A", bar2, bar1->items[0]->action, -1);
  button("Z", bar2);
  AMX__set_item_visibility(hidden, false);
  HL_drag_command_item("One", 0, "Two", 1, true, true);
  EXPECT_EQ(entries("Two"), (std::vector<std::string>{"Z", "A"}));
  EXPECT_EQ(entries("One"), (std::vector<std::string>{"[A]", "B", "C"})) << "code entries are hidden, not removed";
  EXPECT_EQ(bar1->items[0]->changed, AMX_ITEM_CHANGED_VISIBILITY);
}

// Dropping the new-menu template at index 0 makes a fresh user cascade whose name starts with
// "BAR". Its pop-up menu has the same name, it gets the title "My Menu", and One grows to four
// entries.
TEST_F(Drop, TheNewMenuTemplateMakesAMyMenuWithItsPopUp) {
  AMX__action_list_s *templates = AMX__create_dialog_bar("Templates");
  AMX__add_action_item("t", templates, AMX__create_cascade_action("AMX_NEW_CASCADE_ACTION"), -1);
  HL_drag_command_item("Templates", 0, "One", 0, false, false);
  const HL_command_bar_s shown = bar("One");
  ASSERT_EQ(shown.items.size(), 4U);
  EXPECT_EQ(shown.items[0].title, "My Menu");
  AMX__action_s *made = bar1->items[0]->action;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->type, AMX_ACTION_CASCADE);
  EXPECT_EQ(made->origin, AMX_ORIGIN_CUSTOM);
  ASSERT_NE(made->cascade_list, nullptr);
  EXPECT_EQ(made->cascade_list->type, AMX_LIST_POPUPMENU);
  EXPECT_STREQ(made->cascade_list->name, made->name);
  EXPECT_EQ(std::string(made->name).rfind("BAR", 0), 0U);
}

// The drop-down's pop-up bar starts empty, so the first command copied into it, B, becomes its
// current command.
TEST_F(Drop, TheFirstCommandInAnEmptyDropDownBecomesItsCurrentOne) {
  AMX__action_s *dropdown = AMX__create_substdropdown_action("Shapes");
  AMX__action_list_s *popup = AMX__create_popup_bar("Shapes");
  AMX__set_cascade_list(dropdown, popup);
  HL_drag_command_item("One", 1, "Shapes", -1, false, false);
  HL_command_s shown;
  HL_ask_command("Shapes", &shown);
  EXPECT_EQ(shown.current, "B");
}

// Moving X leaves only separators on the user's bar. None stays at its ends, so the bar ends up
// empty.
TEST_F(Drop, MovingTheLastCommandOutOfTheUsersBarLeavesNoSeparatorAtItsEnds) {
  AMX__action_list_s *mine = AMX__create_toolbar("Mine");
  mine->origin = AMX_ORIGIN_CUSTOM;
  AMX__add_separator_item(mine, -1);
  AMX__add_action_item("X", mine, button("X"), -1);
  AMX__add_separator_item(mine, -1);
  AMX__add_separator_item(mine, -1);
  HL_drag_command_item("Mine", 1, "Two", -1, false, true);
  EXPECT_TRUE(entries("Mine").empty());
  EXPECT_EQ(entries("Two"), (std::vector<std::string>{"X"}));
}

// A drop whose source item widget or source bar widget is null makes no widgets and changes
// neither bar.
TEST_F(Drop, ADropWithoutItsSourceDoesNothing) {
  const std::size_t widgets = HL_command_widget_count();
  AMX__on_drop_item(bar1->widget, nullptr, bar2->widget, nullptr, 0, 1, 1);
  AMX__on_drop_item(nullptr, bar1->items[0]->widget, bar2->widget, nullptr, 0, 1, 1);
  EXPECT_EQ(HL_command_widget_count(), widgets);
  EXPECT_EQ(entries("One").size(), 3U);
}

} // namespace
