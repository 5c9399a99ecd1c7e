// Bar layouts: taken from the bars, applied again with rows and columns
// renumbered, and the visibility a bar gets back.
#include <kvui/amx_profiles.h>

#include <algorithm>
#include <memory>

#include "command_fixture.h"
#include "kvui/customize/actions/amx_actions_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace {

// Lets unique_ptr free a layout through AMX__free_layout, so each layout a test makes is released
// when the test ends, even when an ASSERT returns early.
struct layout_deleter {
  void operator()(AMX__layout_s *layout) const { AMX__free_layout(layout); }
};
using layout_ptr = std::unique_ptr<AMX__layout_s, layout_deleter>;

// Adds helpers for stored bar layouts to CommandTest, plus one empty layout per test held in the
// layout field.
class Layout : public CommandTest {
protected:
  // Stores a visible toolbar entry for name with the given dock side, row and offset. Column is
  // always 0, so the tests show columns being derived from offsets and not taken from a stored
  // column.
  static AMX__bar_layout_s *docked(AMX__layout_s *layout, const char *name, int position, int row, int offset) {
    AMX__bar_layout_s *bar = AMX__new_bar_layout(layout, name, AMX_LIST_TOOLBAR);
    bar->info.position = position;
    bar->info.visible = true;
    bar->info.row = row;
    bar->info.column = 0;
    bar->info.offset = offset;
    return bar;
  }
  // Reads where the bar named name ended up on screen as a (row, column) pair, so EXPECT_EQ can
  // compare it with std::make_pair.
  static std::pair<int, int> row_column(const char *name) {
    const HL_command_bar_s shown = bar(name);
    return {shown.placement.row, shown.placement.column};
  }
  // Freed by layout_deleter. The build test releases it and resets it to the layout that
  // AMX__build_layout returns.
  layout_ptr layout{AMX__new_layout()};
};

// Top rows 3 and 7 become rows 0 and 1, so only their order counts. T3 and T4 share bottom row 5:
// the smaller offset (10, T4) gets column 0 and the larger (40, T3) gets column 1. The left bar is
// alone on its side and gets row 0, whatever its stored row 9.
TEST_F(Layout, StoredRowsOnlyNeedTheirOrderAndOneRowSharesColumnsByOffset) {
  for (const char *name : {"T1", "T2", "T3", "T4", "Left"})
    AMX__create_toolbar(name);
  docked(layout.get(), "T1", AMX_DOCK_TOP, 7, 0);
  docked(layout.get(), "T2", AMX_DOCK_TOP, 3, 0);
  docked(layout.get(), "T3", AMX_DOCK_BOTTOM, 5, 40);
  docked(layout.get(), "T4", AMX_DOCK_BOTTOM, 5, 10);
  docked(layout.get(), "Left", AMX_DOCK_LEFT, 9, 0);
  // Here the layout goes in as the second argument, with null as the first.
  AMX__apply_layouts(nullptr, layout.get());
  EXPECT_EQ(row_column("T2"), std::make_pair(0, 0));
  EXPECT_EQ(row_column("T1"), std::make_pair(1, 0));
  EXPECT_EQ(row_column("T4"), std::make_pair(0, 0));
  EXPECT_EQ(row_column("T3"), std::make_pair(0, 1));
  EXPECT_EQ(row_column("Left"), std::make_pair(0, 0));
  // docked stored visible = true, so the bar is shown after the apply.
  EXPECT_TRUE(bar("T1").shown);
}

// With a stored row of -1 the toolbar keeps the place set by AMX__set_bar_info (right side, row 4,
// column 2), not the stored top dock.
TEST_F(Layout, AToolbarStoredWithoutARowKeepsItsPlace) {
  AMX__action_list_s *list = AMX__create_toolbar("Stay");
  AMX__bar_info_s where;
  where.position = AMX_DOCK_RIGHT;
  where.row = 4;
  where.column = 2;
  where.visible = true;
  AMX__set_bar_info(list, &where);
  docked(layout.get(), "Stay", AMX_DOCK_TOP, -1, 0);
  // This time the layout is the first argument and the second is null, the reverse of the previous
  // test.
  AMX__apply_layouts(layout.get(), nullptr);
  EXPECT_EQ(bar("Stay").placement.position, AMX_DOCK_RIGHT);
  EXPECT_EQ(row_column("Stay"), std::make_pair(4, 2));
}

// Each field stored as AMX_LAYOUT_UNSET comes back from AMX__ask_layout_bar_info as its default:
// -1 for row and column, 0 for offset, and 200 for float x, float y and width.
TEST_F(Layout, UnsetValuesOfAStoredLayoutTakeTheirDefaults) {
  AMX__action_list_s *list = AMX__create_toolbar("Float");
  // Stored with type -1. The lookup is still expected to match it to the toolbar named Float,
  // since the ask must succeed.
  AMX__bar_layout_s *stored = AMX__new_bar_layout(layout.get(), "Float", -1);
  stored->info.position = AMX_DOCK_FLOAT;
  for (int *value : {&stored->info.row, &stored->info.column, &stored->info.offset, &stored->info.float_x,
                     &stored->info.float_y, &stored->info.width})
    *value = AMX_LAYOUT_UNSET;
  AMX__bar_info_s info;
  ASSERT_TRUE(AMX__ask_layout_bar_info(nullptr, layout.get(), &info, list));
  EXPECT_EQ(info.row, -1);
  EXPECT_EQ(info.column, -1);
  EXPECT_EQ(info.offset, 0);
  EXPECT_EQ(info.float_x, 200);
  EXPECT_EQ(info.float_y, 200);
  EXPECT_EQ(info.width, 200);
}

// The system's layout (layout) puts D at 0 and B at 2, and the user's layout (custom) only hides
// C. Applying both to A B C D gives D A B [C], where brackets mark a hidden entry.
TEST_F(Layout, ItemLayoutsPlaceItemsAndOnlyTheUsersLayoutMarksThem) {
  AMX__action_list_s *list = AMX__create_toolbar("Tools");
  for (const char *name : {"A", "B", "C", "D"})
    button(name, list);
  AMX__bar_layout_s *defaults = AMX__new_bar_layout(layout.get(), "Tools", AMX_LIST_TOOLBAR);
  for (auto [name, index] : {std::pair{"B", 2}, std::pair{"D", 0}}) {
    AMX__item_info_s *item = AMX__new_item_layout(defaults, name, AMX_ACTION_BUTTON);
    item->index = index;
    item->marks = AMX_ITEM_CHANGED_INDEX;
  }
  layout_ptr custom(AMX__new_layout());
  AMX__item_info_s *hidden = AMX__new_item_layout(AMX__new_bar_layout(custom.get(), "Tools", -1), "C", -1);
  hidden->marks = AMX_ITEM_CHANGED_VISIBILITY;
  // The user's layout is the second argument and the system's layout the third.
  ASSERT_TRUE(AMX__apply_layout_to_list(list, custom.get(), layout.get()));
  EXPECT_EQ(entries("Tools"), (std::vector<std::string>{"D", "A", "B", "[C]"}));
  // items[0] is D, placed only by the system's layout, so its changed marks stay 0.
  EXPECT_EQ(list->items[0]->changed, 0U) << "the system's layout marks nothing";
  // items[3] is C. It was hidden by the user's layout, so it carries that mark and is written
  // again with the user's layout.
  EXPECT_EQ(list->items[3]->changed, AMX_ITEM_CHANGED_VISIBILITY) << "stored again with the user's layout";
}

// Each case applies one stored layout to a fresh bar of A to F, and order is the expected sequence
// both in the records and on screen. The targets act as moves done in turn. In the second case E
// goes to 0 (EABCDF), then B is taken out and put at 3 (EACBDF). In the fourth case index 9 puts B
// at the end.
TEST_F(Layout, ItemTargetsGiveTheOrderOfMovingEachItemInTurn) {
  struct case_s {
    std::vector<std::pair<const char *, int>> targets;
    const char *order;
  } cases[] = {
      {{{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}, {"E", 1}, {"F", 0}}, "FEDCBA"},
      {{{"E", 0}, {"B", 3}}, "EACBDF"},
      {{{"A", 2}, {"C", 2}, {"F", 2}}, "BDFCAE"}, // one place asked three times
      {{{"B", 9}, {"D", 1}}, "ADCEFB"},           // beyond the end
      {{{"C", 4}, {"E", -3}, {"A", 0}}, "ABDFCE"}, // before the start
  };
  // Counts the cases so each one gets its own toolbar name (Tools0, Tools1, ...) and no bar is
  // shared between cases.
  int made = 0;
  for (const case_s &c : cases) {
    const std::string toolbar = "Tools" + std::to_string(made++);
    AMX__action_list_s *list = AMX__create_toolbar(toolbar.c_str());
    for (const char *name : {"A", "B", "C", "D", "E", "F"})
      button(name, list);
    layout_ptr stored(AMX__new_layout());
    AMX__bar_layout_s *bar = AMX__new_bar_layout(stored.get(), toolbar.c_str(), AMX_LIST_TOOLBAR);
    for (auto [name, index] : c.targets) {
      AMX__item_info_s *item = AMX__new_item_layout(bar, name, AMX_ACTION_BUTTON);
      item->index = index;
      item->marks = AMX_ITEM_CHANGED_INDEX;
    }
    // There is no user's layout here. The stored layout goes in the third argument, as the
    // system's layout did in the previous test.
    ASSERT_TRUE(AMX__apply_layout_to_list(list, nullptr, stored.get()));
    std::string records;
    for (std::size_t i = 0; i < list->items.size(); ++i) {
      records += list->items[i]->action->name;
      // After the apply, every record's index must equal its position in items, whatever targets
      // were asked for.
      EXPECT_EQ(list->items[i]->index, static_cast<int>(i)) << c.order;
    }
    EXPECT_EQ(records, c.order);
    std::string shown;
    for (const std::string &entry : entries(toolbar.c_str()))
      shown += entry;
    EXPECT_EQ(shown, c.order) << "the bar on the screen follows the records";
  }
}

// A bar reordered whole by a layout, then changed one entry at a time: the
// screen keeps following the records after each move and removal.
TEST_F(Layout, EntriesMovedAndRemovedAfterTheWholeBarWasReorderedStayInOrder) {
  AMX__action_list_s *list = AMX__create_toolbar("Long");
  AMX__bar_layout_s *stored = AMX__new_bar_layout(layout.get(), "Long", AMX_LIST_TOOLBAR);
  const std::vector<std::string> names{"A", "B", "C", "D", "E", "F", "G", "H"};
  // Each stored index is count - 1 - i, so A goes to 7 and H to 0, and the whole bar comes out
  // reversed.
  for (std::size_t i = 0; i < names.size(); ++i) {
    button(names[i].c_str(), list);
    AMX__item_info_s *item = AMX__new_item_layout(stored, names[i].c_str(), AMX_ACTION_BUTTON);
    item->index = static_cast<int>(names.size() - 1 - i);
    item->marks = AMX_ITEM_CHANGED_INDEX;
  }
  ASSERT_TRUE(AMX__apply_layout_to_list(list, nullptr, layout.get()));
  std::vector<std::string> expected(names.rbegin(), names.rend());
  ASSERT_EQ(entries("Long"), expected);
  struct step_s {
    const char *entry;
    int to; // -1 the end; -2 removes the entry
  };
  // expected is changed before each step, and the same step is then done on the bar. The item is
  // taken from list->items at the entry's place in expected before the erase, which relies on the
  // records matching the screen order after every earlier step.
  for (step_s step : {step_s{"A", 0}, {"E", -2}, {"H", -1}, {"C", 3}, {"G", -2}, {"B", 1}, {"D", 0}, {"H", -2}}) {
    SCOPED_TRACE(std::string(step.entry) + " to " + std::to_string(step.to));
    const auto at = std::find(expected.begin(), expected.end(), step.entry);
    ASSERT_NE(at, expected.end());
    AMX__action_item_s *item = list->items[static_cast<std::size_t>(at - expected.begin())];
    expected.erase(at);
    if (step.to == -2) {
      AMX__remove_action_item(item);
    } else {
      // -1 means the end, which is the size of expected after the erase.
      const auto to = step.to == -1 ? expected.size() : static_cast<std::size_t>(step.to);
      expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(to), step.entry);
      AMX__move_action_item(item, step.to);
    }
    EXPECT_EQ(entries("Long"), expected);
  }
}

// The hold keeps Shown on screen, yet the built layout stores it as not visible. The stored layout
// for NotLoaded, a toolbar that was never created, survives the build with its row 3.
TEST_F(Layout, BuildingStoresTheMeantVisibilityAndKeepsToolbarsNotLoaded) {
  AMX__action_list_s *list = AMX__create_toolbar("Shown");
  AMX__show_action_list(list, true);
  AMX__new_bar_layout(layout.get(), "NotLoaded", AMX_LIST_TOOLBAR)->info.row = 3;
  AMX__hold_layout(true);
  AMX__show_action_list(list, false);
  ASSERT_TRUE(bar("Shown").shown) << "the hold keeps it on screen";
  // release takes the layout out of the fixture for the call, and reset puts the returned layout
  // under layout_deleter.
  AMX__layout_s *built = AMX__build_layout(layout.release());
  layout.reset(built);
  AMX__bar_layout_s *stored = AMX__find_bar_layout(built, "Shown", AMX_LIST_TOOLBAR);
  ASSERT_NE(stored, nullptr);
  EXPECT_FALSE(stored->info.visible);
  ASSERT_NE(AMX__find_bar_layout(built, "NotLoaded", AMX_LIST_TOOLBAR), nullptr);
  EXPECT_EQ(AMX__find_bar_layout(built, "NotLoaded", AMX_LIST_TOOLBAR)->info.row, 3);
  // idle ends the hold before the test finishes, as the hold tests in the operations file show.
  idle();
}

// The bar was visible when it was made unavailable. The hide asked while it was unavailable is not
// what it gets back: once it is available again, it is visible and shown.
TEST_F(Layout, ABarMadeAvailableAgainGetsTheVisibilityItHadWhenItWentAway) {
  AMX_push_application("MODELING");
  AMX__action_list_s *list = AMX__create_toolbar("Tools");
  AMX__show_action_list(list, true);
  AMX__set_action_list_available(list, false);
  AMX__show_action_list(list, false);
  AMX__set_action_list_available(list, true);
  EXPECT_TRUE(AMX__ask_action_list_visibility(list));
  EXPECT_TRUE(bar("Tools").shown);
}

} // namespace
