// The undo marks of task environments over the undo journal: the initial,
// active and valid-model marks, the next mark across both mark lists, and
// rolling back what was recorded since a mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datakeep/undo.h"
#include <kvui/ui_te.h>
#include "session_fixture.h"

namespace {

// Before each test the fixture gives the undo names: the tests below find "Enter Task" on the
// initial mark, "Update" on the mark set just after it, and "Exit Task" on the initial mark once
// it is reset.
class UndoMarksTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    UI_TE_init_undo("Update", "Enter Task", "Exit Task");
  }

  // Copies the marks reported for one list into a vector so lists compare by value; a count of 0
  // gives an empty vector.
  static std::vector<UNDO_mark_t> list(int which) {
    const UNDO_mark_t *marks = nullptr;
    int count = 0;
    UNDO_KV_ask_mark_list(which, &marks, &count);
    return std::vector<UNDO_mark_t>(marks, marks + count);
  }
};

TEST_F(UndoMarksTest, TheInitialMarkIsActiveUntilACommandSetsItsOwnActiveMark) {
  UI_TE_set_initial_mark();
  const int initial = UI_TE_ask_active_mark();
  EXPECT_STREQ(UNDO_KV_ask_mark_name(initial), "Enter Task");
  EXPECT_EQ(UI_TE_ask_valid_model_mark(), initial);
  const int update = initial + 1; // the update mark set right after it
  EXPECT_STREQ(UNDO_KV_ask_mark_name(update), "Update");

  const int first = UI_TE_set_undo_mark(1, "Extrude");
  UI_TE_set_undo_mark(0, "Trim");
  UI_TE_set_active_mark("Step 2");
  // The marks after the update mark are gone; the new active mark follows.
  EXPECT_FALSE(UNDO_KV_mark_exists(first));
  EXPECT_TRUE(UNDO_KV_mark_exists(update));
  const int active = UI_TE_ask_active_mark();
  EXPECT_STREQ(UNDO_KV_ask_mark_name(active), "Step 2");
  EXPECT_EQ(UI_TE_ask_valid_model_mark(), active);

  UI_TE_set_undo_mark(1, "Blend");
  // After compressing, the visible list is empty and the invisible list holds only the initial,
  // update and active marks, in that order; the "Blend" mark is not among them.
  UI_TE_compress_task_marks();
  EXPECT_EQ(list(UNDO_KV_VISIBLE_LIST), std::vector<UNDO_mark_t>{});
  EXPECT_EQ(list(UNDO_KV_INVISIBLE_LIST), (std::vector<UNDO_mark_t>{initial, update, active}));

  // Resetting renames the initial mark in place and leaves no active mark (0).
  UI_TE_reset_initial_mark();
  EXPECT_STREQ(UNDO_KV_ask_mark_name(initial), "Exit Task");
  EXPECT_EQ(UI_TE_ask_active_mark(), 0);
}

TEST_F(UndoMarksTest, MarksThatNeedTheNamesReportAnInternalErrorBeforeInitialisation) {
  // With the names gone, both calls that use them log the error, which gives the count of 2; the
  // active mark stays 0.
  UI_TE_exit_undo();
  UI_TE_set_active_mark(nullptr);
  UI_TE_set_initial_mark();
  EXPECT_EQ(logged_times("UI_TE_init_undo must be called first"), 2);
  EXPECT_EQ(UI_TE_ask_active_mark(), 0);
  UI_TE_set_active_mark("Named"); // a name of its own needs no initialisation
  EXPECT_STREQ(UNDO_KV_ask_mark_name(UI_TE_ask_active_mark()), "Named");
}

TEST_F(UndoMarksTest, TheNextMarkIsTheLowerOfTheCandidatesInBothLists) {
  // The flags alternate 1, 0, 0, 1, so the search for the next mark must cross from one list to
  // the other.
  const int m1 = UI_TE_set_undo_mark(1, "a");
  const int m2 = UI_TE_set_undo_mark(0, "b");
  const int m3 = UI_TE_set_undo_mark(0, "c");
  const int m4 = UI_TE_set_undo_mark(1, "d");
  struct next_case_s {
    int mark;
    bool found;
    int next;
  };
  // From 0 the next mark is the first one set; from the last mark there is none, and the output is
  // then not checked.
  const next_case_s cases[] = {{0, true, m1}, {m1, true, m2}, {m2, true, m3}, {m3, true, m4},
                               {m4, false, 0}};
  for (const next_case_s &c : cases) {
    SCOPED_TRACE(c.mark);
    int next = 0;
    EXPECT_EQ(UI_TE_ask_next_undo_mark(c.mark, &next), c.found);
    if (c.found) {
      EXPECT_EQ(next, c.next);
    }
  }
}

TEST_F(UndoMarksTest, TheValidModelMarkFallsBackToTheInitialMarkAndThenTheOneAfterIt) {
  UI_TE_set_initial_mark();
  const int initial = UI_TE_ask_active_mark();
  const int valid = UI_TE_set_valid_model_mark();
  EXPECT_EQ(UI_TE_ask_valid_model_mark(), valid);
  // The valid-model mark falls back step by step: the set mark, then the initial mark, then
  // initial + 1, which is the update mark.
  UNDO_KV_delete_mark(valid);
  EXPECT_EQ(UI_TE_ask_valid_model_mark(), initial);
  UNDO_KV_delete_mark(initial);
  EXPECT_EQ(UI_TE_ask_valid_model_mark(), initial + 1);
  // With the initial mark deleted there is nothing to rename, so the reset logs its failure.
  UI_TE_reset_initial_mark();
  EXPECT_TRUE(logged("Failed to rename initial UNDO mark on TE exit"));
}

TEST_F(UndoMarksTest, RollingBackPutsRecordedBytesBackAndCanForgetTheMark) {
  int value = 1;
  const int mark = UI_TE_set_undo_mark(1, "Change");
  UNDO_save_bytes(&value, sizeof value);
  value = 2;
  const int later = UI_TE_set_undo_mark(1, "Later");
  UNDO_save_bytes(&value, sizeof value);
  value = 3;
  // Both saves are undone: value goes back to 1, the bytes saved after the first mark; true also
  // deletes that mark and every later one.
  UI_TE_undo_to_mark(mark, true);
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(UNDO_KV_mark_exists(mark));
  EXPECT_FALSE(UNDO_KV_mark_exists(later));
  UI_TE_undo_to_mark(mark, false); // gone: nothing happens
  EXPECT_EQ(value, 1);
}

TEST_F(UndoMarksTest, ReplacingMarksForgetsTheLaterOnesAndHidesTheMark) {
  int value = 1;
  const int mark = UI_TE_set_undo_mark(1, "Keep");
  UNDO_save_bytes(&value, sizeof value);
  value = 2;
  const int later = UI_TE_set_undo_mark(1, "Drop");
  // Replacing deletes the later mark and leaves the kept mark as the only invisible one, but
  // restores no bytes, so value stays 2.
  UI_TE_replace_undo_marks(mark);
  EXPECT_FALSE(UNDO_KV_mark_exists(later));
  EXPECT_EQ(list(UNDO_KV_INVISIBLE_LIST), std::vector<UNDO_mark_t>{mark});
  EXPECT_EQ(value, 2); // the changes stay
}

} // namespace
