// Quick pick as a user meets it: the list comes up over the graphics
// window, MB2 browses, an MB1 click or MB3 chooses, Cancel cancels, typed
// numbers go to a candidate, and the choice is recorded and played back.
#include <cstdlib>
#include <string>
#include <vector>

#include "gestures/git_context_fixture.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_quick_pick.h"
#include "headless/headless_arbor.h"
#include "kvui/base/test_hooks.h"
#include "macro_files.h"
#include <kvui/macro.h>
#include <kvui/ui_qp.h>

namespace {

// Each value the run hands to the preview callback, in order; SetUp clears it so every test starts
// with an empty list.
std::vector<int> g_previews;
// The preview callback given to UI_QP_run; it ignores the user-data pointer and only records the
// previewed value.
void remember(int value, void *) { g_previews.push_back(value); }

class QuickPickTest : public GitContextTest {
protected:
  void SetUp() override {
    GitContextTest::SetUp();
    g_previews.clear();
    GIT_set_use_quick_pick(true);
    // Clicks queued on WINDOW reach the run only because the cursor window is set to it here.
    DSS_DVC_set_cursor_window(WINDOW);
    // A lock switch left over from another test or the environment would change whether the pin
    // button shows; see the pin-button test at the end.
    unsetenv("KVII_QP_LOCK");
  }
  void TearDown() override {
    // Tests that free items_ themselves set it to nullptr afterwards, so this call never sees a
    // record that was already freed.
    UI_QP_free_items(items_);
    GitContextTest::TearDown();
  }
  // `count` candidates, value i in category i % 2, labelled "object <i>".
  void make(int count) {
    items_ = UI_QP_create_items();
    labels_.clear();
    // Reserving first means no later push_back reallocates the vector, so the c_str() pointer
    // passed for each earlier label stays valid.
    labels_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      labels_.push_back("object " + std::to_string(i));
      // Sector 0 is "All Objects", so category i % 2 lands in sector i % 2 + 1; make(5) puts
      // values 0, 2 and 4 in sector 1 and values 1 and 3 in sector 2.
      UI_QP_add_item(items_, i % 2, i, labels_.back().c_str(), "point");
    }
  }
  int run() {
    const int position[2] = {200, 200};
    // The run writes the state it ended in to final_state_ and returns the chosen value or
    // UI_QP_CANCEL.
    return UI_QP_run(items_, WINDOW, position, remember, nullptr, &final_state_);
  }

  UI_QP_sectors_s *items_ = nullptr;
  std::vector<std::string> labels_;
  int final_state_ = -1;
  macro_files macros_;
};

TEST_F(QuickPickTest, TheItemRecordKeepsEachCandidateInItsCategoryAndInAllObjects) {
  make(5);
  EXPECT_EQ(items_->total, 5);
  EXPECT_STREQ(items_->sectors[0].cue, "All Objects");
  EXPECT_STREQ(items_->sectors[0].icon, "selection_cursor");
  EXPECT_EQ(items_->sectors[0].count, 5);
  EXPECT_EQ(items_->sectors[1].count, 3);
  EXPECT_EQ(items_->sectors[2].count, 2);
  // Each ring wraps; the copy in "All Objects" is not the category's item.
  const UI_QP_item_s *first = items_->sectors[2].first;
  EXPECT_EQ(first->value, 1);
  EXPECT_EQ(first->category, 2);
  EXPECT_EQ(first->next_in_sector->value, 3);
  EXPECT_EQ(first->next_in_sector->next_in_sector, first);
  EXPECT_EQ(first->prev_in_sector->value, 3);
  EXPECT_EQ(items_->sectors[0].first->category, 0);
  EXPECT_NE(items_->sectors[0].first, items_->first);
  EXPECT_EQ(items_->sectors[1].current, items_->sectors[1].first);
  EXPECT_STREQ(UI_QP_ask_item_label(items_, 4), "object 4");
  // A value that is in no category gives a null label instead of failing.
  EXPECT_EQ(UI_QP_ask_item_label(items_, 9), nullptr);
  // Freeing frees every item and copy once (the sanitizers watch it).
}

TEST_F(QuickPickTest, NoCandidatesIsACancelWithoutAList) {
  items_ = UI_QP_create_items();
  EXPECT_EQ(run(), UI_QP_CANCEL);
  // With nothing to pick, the run logs the count and cancels without ever showing the dialog, so
  // runs stays 0.
  EXPECT_TRUE(logged("Quick Pick: count is 0"));
  EXPECT_EQ(HL_ask_quick_pick().runs, 0);
  EXPECT_FALSE(UI_QP_is_active());
}

TEST_F(QuickPickTest, MiddleClicksBrowseAndAClickChoosesInTheGraphicsWindow) {
  make(3);
  ASSERT_TRUE(macros_.record());
  HL_queue_call([] { EXPECT_EQ(UI_QP_ask_state(), UI_QP_SHOWN); }, "state while up");
  HL_queue_mouse_click_graphics(WINDOW, 200, 200, HL_MB2, 0);
  HL_queue_mouse_click_graphics(WINDOW, 200, 200, HL_MB2, 0);
  HL_queue_mouse_click_graphics(WINDOW, 200, 200, HL_MB2, HL_SHIFT);
  HL_queue_mouse_click_graphics(WINDOW, 201, 201, HL_MB1, 0);
  EXPECT_EQ(run(), 1);
  // The first candidate is previewed as soon as the list is up (0), two MB2 clicks go forward (1,
  // 2), Shift+MB2 goes back (1), and MB1 chooses the current one.
  EXPECT_EQ(g_previews, (std::vector<int>{0, 1, 2, 1}));
  EXPECT_EQ(final_state_, UI_QP_SHOWN) << "chosen in the graphics window";
  EXPECT_FALSE(UI_QP_is_active());
  // The macro records the chosen value, and playback depends on that line.
  EXPECT_NE(macros_.stop().find("CONFIRMATION 1"), std::string::npos);
  EXPECT_EQ(HL_ask_quick_pick().runs, 1);
}

TEST_F(QuickPickTest, BrowsingPastTheLastCandidateComesBackToTheFirst) {
  make(2);
  HL_queue_mouse_click_graphics(WINDOW, 200, 200, HL_MB2, 0);
  HL_queue_mouse_click_graphics(WINDOW, 200, 200, HL_MB2, 0);
  HL_queue_mouse_click_graphics(WINDOW, 200, 200, HL_MB3, 0);
  // make(2) previews 0, MB2 moves to 1, a second MB2 wraps back to 0, and MB3 chooses 0.
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(final_state_, UI_QP_CHOSEN_LIST) << "MB3 counts as a choice in the list";
}

TEST_F(QuickPickTest, ARowChosenInTheListIsAChoiceInTheList) {
  make(3);
  // List rows are numbered from 1, so row "3" is value 2 and the later "choose" of row "2" returns
  // value 1.
  HL_queue_tree_act("QuickPick", "select", "3");
  HL_queue_call([] {
    EXPECT_EQ(UI_QP_ask_state(), UI_QP_IN_LIST) << "the pointer is in the list";
    EXPECT_EQ(UI_QP_ask_current_item()->value, 2);
    HL_tree_node_s row;
    ASSERT_TRUE(HL_ask_tree_node("QuickPick", "3", &row));
    EXPECT_TRUE(row.selected);
    EXPECT_EQ(row.cells, (std::vector<std::string>{"3", "point", "object 2"}));
  }, "look");
  HL_queue_tree_act("QuickPick", "choose", "2");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(final_state_, UI_QP_CHOSEN_LIST);
  EXPECT_EQ(g_previews, (std::vector<int>{0, 2, 1, 1}));
}

// A candidate taken out of the record leaves its category and "All
// Objects"; the others keep their rings, and freeing frees each item once.
TEST_F(QuickPickTest, ARemovedItemLeavesBothItsRingsAndTheOthersStayLinked) {
  make(5);
  EXPECT_FALSE(UI_QP_remove_item(items_, 9));
  // After this removal sector 2 holds only value 3, so its first and current move to 3 and its
  // ring points back to itself.
  ASSERT_TRUE(UI_QP_remove_item(items_, 1)); // the first of category 2
  // Value 4 was the tail of the ring of all items, so last becomes 3 and now links round to first.
  ASSERT_TRUE(UI_QP_remove_item(items_, 4)); // the last of the ring of all
  EXPECT_EQ(items_->total, 3);
  EXPECT_EQ(items_->sectors[0].count, 3);
  EXPECT_EQ(items_->sectors[1].count, 2);
  EXPECT_EQ(items_->sectors[2].count, 1);
  EXPECT_EQ(items_->sectors[2].first->value, 3);
  EXPECT_EQ(items_->sectors[2].current->value, 3);
  EXPECT_EQ(items_->sectors[2].first->next_in_sector, items_->sectors[2].first);
  EXPECT_EQ(items_->last->value, 3);
  EXPECT_EQ(items_->last->next_in_all, items_->first);
  std::vector<int> all;
  const UI_QP_item_s *item = items_->sectors[0].first;
  // The walk counts its steps from first, so a broken ring would show up as a wrong value, not as
  // an endless loop.
  for (int i = 0; i < items_->sectors[0].count; ++i, item = item->next_in_sector)
    all.push_back(item->value);
  EXPECT_EQ(all, (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(UI_QP_ask_item_label(items_, 1), nullptr);
  for (int value : {0, 2, 3})
    EXPECT_TRUE(UI_QP_remove_item(items_, value));
  EXPECT_EQ(items_->total, 0);
  EXPECT_EQ(items_->first, nullptr);
  EXPECT_EQ(items_->sectors[1].first, nullptr);
}

// Candidates taken out while the list is up: their rows go and the others
// are numbered again; the current one going hands over to the next, which
// is previewed; the last one going ends the run as cancelled.
TEST_F(QuickPickTest, RowsOfRemovedCandidatesLeaveTheListAndTheLastEndsIt) {
  make(3);
  std::vector<std::string> rows;
  // Removing the current candidate makes the next one (value 1) current and previews it; this is
  // the 1 that follows the opening 0 in g_previews.
  HL_queue_call([&] { ASSERT_TRUE(UI_QP_remove_item(items_, 0)); }, "the current one goes");
  HL_queue_call([&] {
    EXPECT_EQ(UI_QP_ask_current_item()->value, 1);
    rows = HL_tree_lines("QuickPick");
    EXPECT_TRUE(UI_QP_remove_item(items_, 2));
  }, "another goes");
  HL_queue_mouse_click_graphics(WINDOW, 200, 200, HL_MB2, 0);
  HL_queue_mouse_click_graphics(WINDOW, 201, 201, HL_MB1, 0);
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(g_previews, (std::vector<int>{0, 1, 1})) << "browsing one candidate stays on it";
  // The rows were captured after value 0 had gone, so the two that remain are numbered 1 and 2.
  EXPECT_EQ(rows, (std::vector<std::string>{"Item | Icon | Label", "1 | point | object 1 <selected>",
                                            "2 | point | object 2"}));

  UI_QP_free_items(items_);
  make(2);
  HL_queue_call([&] {
    UI_QP_remove_item(items_, 1);
    UI_QP_remove_item(items_, 0);
  }, "both go");
  // Once the last candidate is gone the run ends as a cancel.
  EXPECT_EQ(run(), UI_QP_CANCEL);
  EXPECT_FALSE(UI_QP_is_active());
}

// A played-back or returned value names a candidate still listed.
TEST_F(QuickPickTest, AChoiceOfARemovedCandidateIsRefused) {
  make(3);
  HL_queue_call([&] {
    UI_QP_remove_item(items_, 1);
    int highest = -1;
    EXPECT_FALSE(UI_QP_play_back_choice(1, &highest));
    // The highest value stays 2 after value 1 is removed, because the remaining values keep their
    // original numbers.
    EXPECT_EQ(highest, 2);
    EXPECT_TRUE(UI_QP_play_back_choice(2, &highest)) << "values keep their meaning";
  }, "play back");
  EXPECT_EQ(run(), 2);
}

TEST_F(QuickPickTest, CancelEndsTheRunWithCancel) {
  make(2);
  ASSERT_TRUE(macros_.record());
  HL_queue_press(HL_NAV_CANCEL);
  EXPECT_EQ(run(), UI_QP_CANCEL);
  EXPECT_NE(macros_.stop().find("CONFIRMATION -3"), std::string::npos);
  EXPECT_FALSE(UI_QP_is_active());
}

TEST_F(QuickPickTest, APressThatMovesFurtherThanTwoUnitsDoesNotChoose) {
  make(3);
  // The drag moves 40 units between press and release, so it chooses nothing; MB2 then moves the
  // preview from 0 to 1 and MB1 chooses 1.
  HL_queue_mouse_drag_graphics(WINDOW, 200, 200, 240, 200, HL_MB1, 0);
  HL_queue_mouse_click_graphics(WINDOW, 240, 200, HL_MB2, 0);
  HL_queue_mouse_click_graphics(WINDOW, 240, 200, HL_MB1, 0);
  EXPECT_EQ(run(), 1) << "the drag chose nothing; the click after it chose";
}

TEST_F(QuickPickTest, TypedNumbersGoToThatCandidateAndStopGrowingPastTheCount) {
  make(15);
  HL_queue_call([] {
    // Typed numbers count from 1, so digits 1 then 2 name the twelfth candidate, which is value
    // 11.
    UI_QP_process_keyed_in_id(1);
    UI_QP_process_keyed_in_id(2);
  }, "type 12");
  HL_queue_wait(300);
  HL_queue_call([] { EXPECT_EQ(UI_QP_ask_current_item()->value, 11); }, "item 12 is current");
  // 9, 9, 9: past 15 the number stops growing, then names no item.
  HL_queue_call([] {
    for (int i = 0; i < 12; ++i)
      UI_QP_process_keyed_in_id(9);
  }, "type a long number");
  HL_queue_wait(300);
  // The long number names no candidate, so Return accepts the current one, value 11, left by the
  // earlier "12".
  HL_queue_call([] { UI_QP_select_keyed_in_item(UI_QP_KEY_ACCEPT); }, "Return");
  EXPECT_EQ(run(), 11);
}

TEST_F(QuickPickTest, TheDialogsKeysBrowseAndEnd) {
  struct case_s {
    std::vector<int> keys;
    int expected;
  };
  // With four candidates, PREVIOUS from the first wraps to 3, LAST then FIRST comes back to 0, and
  // the unknown key 99 changes nothing before CANCEL.
  const std::vector<case_s> cases{
      {{UI_QP_KEY_NEXT, UI_QP_KEY_NEXT, UI_QP_KEY_ACCEPT}, 2},
      {{UI_QP_KEY_PREVIOUS, UI_QP_KEY_ACCEPT}, 3},
      {{UI_QP_KEY_LAST, UI_QP_KEY_FIRST, UI_QP_KEY_ACCEPT}, 0},
      {{UI_QP_KEY_LAST, UI_QP_KEY_ACCEPT}, 3},
      {{UI_QP_KEY_NEXT, 99, UI_QP_KEY_CANCEL}, UI_QP_CANCEL},
  };
  for (const case_s &c : cases) {
    make(4);
    HL_queue_call([keys = c.keys] {
      for (int key : keys)
        UI_QP_select_keyed_in_item(key);
    }, "keys");
    EXPECT_EQ(run(), c.expected);
    UI_QP_free_items(items_);
    // Freed here, so it is set to nullptr to keep the next make and TearDown from using the freed
    // record.
    items_ = nullptr;
  }
}

TEST_F(QuickPickTest, APlayedBackChoiceOutsideTheCandidatesIsRefused) {
  make(3);
  HL_queue_call([] {
    int highest = 0;
    EXPECT_FALSE(UI_QP_play_back_choice(3, &highest));
    EXPECT_EQ(highest, 2);
    // Negative values are refused unless they equal UI_QP_CANCEL, which is accepted further on.
    EXPECT_FALSE(UI_QP_play_back_choice(-1, nullptr));
    EXPECT_FALSE(UI_QP_play_back_choice(-2, nullptr));
    EXPECT_TRUE(UI_QP_play_back_choice(2, nullptr));
  }, "play back");
  EXPECT_EQ(run(), 2);
  make(3);
  HL_queue_call([] { EXPECT_TRUE(UI_QP_play_back_choice(UI_QP_CANCEL, nullptr)); }, "cancel");
  EXPECT_EQ(run(), UI_QP_CANCEL);
  int highest = 7;
  // With no run active every choice is refused, and highest is set to -1.
  EXPECT_FALSE(UI_QP_play_back_choice(0, &highest)) << "no run";
  EXPECT_EQ(highest, -1);
}

TEST_F(QuickPickTest, ThePinButtonShowsUnlessTheLockSwitchIsZero) {
  const std::vector<std::pair<const char *, bool>> cases{
      {nullptr, true}, {"0", false}, {"1", true}, {"no", true}, {"off", true}};
  for (const auto &[value, shown] : cases) {
    if (value == nullptr)
      unsetenv("KVII_QP_LOCK");
    else
      setenv("KVII_QP_LOCK", value, 1);
    make(1);
    HL_queue_call([] { UI_QP_finish(UI_QP_CURRENT_ITEM); }, "choose");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(UI_QP_show_pin_button(), shown) << (value ? value : "unset");
    UI_QP_free_items(items_);
    items_ = nullptr;
  }
  // The switch is cleared again so later tests start with the default of a shown pin button.
  unsetenv("KVII_QP_LOCK");
}

} // namespace
