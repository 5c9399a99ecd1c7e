// Work files: opened by name, entries read back in order, emptied when the
// name is opened again, gone once closed.
#include <string>

#include "basesvc/files/wf.h"
#include "basesvc_fixture.h"

namespace {

// Both hooks reset the work files, so handles and entries left by one test never reach the next,
// even when a test fails part way.
class WorkFileTest : public BasesvcTest {
protected:
  void SetUp() override {
    BasesvcTest::SetUp();
    WF__reset_for_tests();
  }
  void TearDown() override {
    WF__reset_for_tests();
    BasesvcTest::TearDown();
  }
};

TEST_F(WorkFileTest, EntriesComeBackInOrderUntilTheNameIsOpenedAgain) {
  // A positive handle means the open worked; the padded and unpadded names must give different
  // handles.
  const int file = wf101("MDFIL   ", 18, 0);
  const int other = wf101("MDFIL", 18, 0);
  ASSERT_GT(file, 0);
  EXPECT_NE(other, file) << "blanks are part of the name";
  ASSERT_TRUE(WF_append_entry(file, 11, "DRILL_HOLES"));
  ASSERT_TRUE(WF_append_entry(file, 12, "SPOT_FACE"));
  int value = 0;
  std::string text;
  ASSERT_TRUE(wf214(file, &value, &text));
  EXPECT_EQ(value, 11);
  EXPECT_EQ(text, "DRILL_HOLES");
  ASSERT_TRUE(wf214(file, &value, &text));
  EXPECT_EQ(text, "SPOT_FACE");
  EXPECT_FALSE(wf214(file, &value, &text)) << "every entry has been read";
  EXPECT_FALSE(wf214(other, &value, &text));

  // Opening a name that is already open gives back the same handle but empties the file, which the
  // next read then shows.
  EXPECT_EQ(wf101("MDFIL   ", 18, 0), file) << "the open file keeps its handle";
  EXPECT_FALSE(wf214(file, &value, &text)) << "and is empty";
  ASSERT_TRUE(WF_append_entry(file, 21, "ROUGH_POCKET"));
  ASSERT_TRUE(wf214(file, &value, &text));
  EXPECT_EQ(value, 21);

  // The second close fails because the handle is already gone, and after that appends and reads on
  // it are refused.
  EXPECT_TRUE(wf131(file));
  EXPECT_FALSE(wf131(file));
  EXPECT_FALSE(WF_append_entry(file, 1, "x"));
  EXPECT_FALSE(wf214(file, &value, &text));
  // The count is 1 here, with `file` closed and `other` still open.
  EXPECT_EQ(WF_ask_array_count(), 1);
}

} // namespace
