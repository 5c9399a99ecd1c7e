// The file manager's scratch buffers and new files, as the translation of
// older macro files uses them: a scratch buffer reads back what was
// written and no name reaches it, a record size refuses a longer line
// whole, and a new file is only ever made where nothing stands.
#include <string>

#include "basesvc/files/fm.h"
#include "basesvc_fixture.h"

namespace {

class ScratchUnitTest : public BasesvcTest {
protected:
  void TearDown() override {
    FM__reset_for_tests();
    BasesvcTest::TearDown();
  }
  // The next line of a unit, or "<end>".
  static std::string next_line_of(int unit) {
    char buffer[64] = {};
    return fm1110(unit, buffer, sizeof buffer) == FM_OK ? std::string(buffer) : "<end>";
  }
};

TEST_F(ScratchUnitTest, AScratchBufferReadsBackWhatWasWrittenAndLeavesNothingBehind) {
  const ScopedEnv tmp("TMPDIR", dir_.c_str());
  const int units = FM_ask_unit_count();
  const int unit = fm1010(nullptr, FM_ACCESS_SCRATCH, 0);
  ASSERT_GT(unit, 0);
  EXPECT_EQ(FM_ask_unit_count(), units + 1);
  EXPECT_EQ(fm1441(unit, FM_SET_RECORD_SIZE, 5), FM_OK);
  EXPECT_EQ(fm1441(unit, 3, 5), FM_ERR_ACCESS);
  EXPECT_EQ(fm1210(unit, "one"), FM_OK);
  EXPECT_EQ(fm1210(unit, "12345"), FM_OK);
  EXPECT_EQ(fm1210(unit, "123456"), FM_ERR_RECORD) << "refused whole, never cut";
  ASSERT_EQ(fm1320(unit), FM_OK);
  EXPECT_EQ(next_line_of(unit), "one");
  EXPECT_EQ(next_line_of(unit), "12345");
  EXPECT_EQ(next_line_of(unit), "<end>");
  ASSERT_EQ(fm1320(unit), FM_OK);
  EXPECT_EQ(fm1210(unit, "two"), FM_OK) << "written over from the first line";
  ASSERT_EQ(fm1320(unit), FM_OK);
  EXPECT_EQ(next_line_of(unit), "two");
  for (const auto &entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find("kvui-scratch"), std::string::npos)
        << "no name reaches the buffer";
  EXPECT_EQ(fm1400(unit, 0), FM_OK);
  EXPECT_EQ(FM_ask_unit_count(), units);
}

TEST_F(ScratchUnitTest, ANewFileIsMadeOnlyWhereNothingStands) {
  const fs::path taken = dir_ / "taken.macro";
  write_file(taken, "old\n");
  const fs::path link = dir_ / "link.macro";
  const fs::path aim = dir_ / "aim.txt";
  fs::create_symlink(aim, link); // a link to nothing yet
  EXPECT_EQ(fm1010(taken.c_str(), FM_ACCESS_NEW, 0), FM_ERR_EXISTS);
  EXPECT_EQ(read_file(taken), "old\n");
  EXPECT_EQ(fm1010(link.c_str(), FM_ACCESS_NEW, 0), FM_ERR_EXISTS);
  EXPECT_FALSE(fs::exists(aim)) << "a link is never followed";
  const fs::path fresh = dir_ / "fresh.macro";
  const int unit = fm1010(fresh.c_str(), FM_ACCESS_NEW, 0);
  ASSERT_GT(unit, 0);
  EXPECT_EQ(fm1210(unit, "line"), FM_OK);
  EXPECT_EQ(fm1400(unit, 0), FM_OK);
  EXPECT_EQ(read_file(fresh), "line\n");
  const fs::path dropped = dir_ / "dropped.macro";
  const int second = fm1010(dropped.c_str(), FM_ACCESS_NEW, 0);
  ASSERT_GT(second, 0);
  EXPECT_EQ(fm1400(second, 1), FM_OK);
  EXPECT_FALSE(fs::exists(dropped)) << "a copy given up leaves nothing";
}

} // namespace
