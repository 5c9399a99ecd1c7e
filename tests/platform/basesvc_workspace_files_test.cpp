// Registry workspaces read from workspace files, and the legacy file
// manager's units: what the system services keep when their files are bad
// or a write is cut short.
#include <gtest/gtest.h>

#include "basesvc/files/fm.h"
#include "basesvc/registry/reg_workspace.h"
#include "basesvc_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The workspaces and file-manager units are reset after each test, so a workspace left current or
// a unit left open cannot change the next test's results.
class WorkspaceTest : public BasesvcTest {
protected:
  void TearDown() override {
    REG__reset_workspaces();
    FM__reset_for_tests();
    BasesvcTest::TearDown();
  }
  static std::string workspace(const std::string &values) {
    return "KVUI registry 1\n[\"HKEY_CURRENT_USER\\\\Site\"]\n" + values + "KVUI registry end\n";
  }
  // The lambda captures nothing, so it converts to the plain callback; each line it gets reaches
  // the vector through the `data` pointer.
  static std::vector<std::string> dump() {
    std::vector<std::string> lines;
    REG_output_registry(true, [](const char *line, void *data) {
      static_cast<std::vector<std::string> *>(data)->push_back(line);
    }, &lines);
    return lines;
  }
};

TEST_F(WorkspaceTest, LaterFilesReplaceValuesAndTheCurrentWorkspaceBacksAsks) {
  write_file(dir_ / "a.rws", workspace("\"Width\"=int:1\n\"Name\"=string:\"first\"\n"));
  write_file(dir_ / "b.rws", workspace("\"Width\"=int:2\n"));
  // The kind given here (9) is read back unchanged by REG_ask_workspace_kind below.
  REG_workspace_s *ws = REG_create_workspace("DEFAULT_WORKSPACE", 9);
  EXPECT_EQ(REG_load_workspace(ws, (dir_ / "a.rws").c_str()), REG_OK);
  EXPECT_EQ(REG_load_workspace(ws, (dir_ / "b.rws").c_str()), REG_OK);
  // The size is 2, for Width and Name: b.rws replaced Width rather than adding a second one.
  EXPECT_EQ(REG_ask_workspace_size(ws), 2);
  EXPECT_EQ(REG_ask_workspace_kind(ws), 9);

  int width = 0;
  // Until the workspace is made current, its values do not answer asks.
  EXPECT_NE(REG_ask_int("HKEY_CURRENT_USER\\Site", "Width", 0, &width), REG_OK);
  // REG_set_current_workspace returns the workspace that was current before: null the first time,
  // then `ws` when it is cleared at the end.
  EXPECT_EQ(REG_set_current_workspace(ws), nullptr);
  EXPECT_EQ(REG_ask_int("HKEY_CURRENT_USER\\Site", "Width", 0, &width), REG_OK);
  EXPECT_EQ(width, 2);
  // The user's own value wins, and stores never reach the workspace.
  ASSERT_EQ(REG_store_int("HKEY_CURRENT_USER\\Site", "Width", 7), REG_OK);
  EXPECT_EQ(REG_ask_int("HKEY_CURRENT_USER\\Site", "Width", 0, &width), REG_OK);
  EXPECT_EQ(width, 7);
  const std::vector<std::string> lines = dump();
  // The dump still shows the workspace's 2 after the user stored 7, so the store changed only the
  // user's value.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\"Width\"=int:2"), lines.end());
  EXPECT_EQ(REG_set_current_workspace(nullptr), ws);
}

TEST_F(WorkspaceTest, BadFilesAreRefusedWholeWithFileAndLineAndLoseNothing) {
  write_file(dir_ / "good.rws", workspace("\"Kept\"=int:1\n"));
  write_file(dir_ / "bad.rws", workspace("\"New\"=int:5\n\"Broken\"=int:x\n"));
  REG_workspace_s *ws = REG_create_workspace("W", 0);
  ASSERT_EQ(REG_load_workspace(ws, (dir_ / "good.rws").c_str()), REG_OK);
  EXPECT_EQ(REG_load_workspace(ws, (dir_ / "bad.rws").c_str()), REG_WORKSPACE_CORRUPT);
  EXPECT_TRUE(logged("bad.rws\", line 4")) << log();
  EXPECT_EQ(REG_load_workspace(ws, (dir_ / "missing.rws").c_str()), REG_WORKSPACE_UNREADABLE);
  // A directory counts as unreadable, the same as a missing file.
  EXPECT_EQ(REG_load_workspace(ws, dir_.c_str()), REG_WORKSPACE_UNREADABLE);
  // A null workspace gets its own status before the file is looked at.
  EXPECT_EQ(REG_load_workspace(nullptr, (dir_ / "good.rws").c_str()), REG_WORKSPACE_NONE);
  EXPECT_EQ(REG_ask_workspace_size(ws), 1) << "nothing of the bad file was taken";
  // The site's file is left as it was (never set aside like the user's registry).
  EXPECT_TRUE(fs::exists(dir_ / "bad.rws"));
}

TEST_F(WorkspaceTest, NewFileReplacesTheOldOnlyWhenClosed) {
  const fs::path file = dir_ / "listing.txt";
  write_file(file, "old\n");
  // Text written to a write unit stays out of the named file until the unit is closed.
  const int unit = fm1010(file.c_str(), FM_ACCESS_WRITE, 0);
  ASSERT_GT(unit, 0);
  EXPECT_EQ(fm1210(unit, "new"), FM_OK);
  EXPECT_EQ(read_file(file), "old\n");
  EXPECT_EQ(fm1400(unit, 0), FM_OK);
  EXPECT_EQ(read_file(file), "new\n");

  // Closing with disposition 1 drops the new text and keeps the old file.
  const int dropped = fm1010(file.c_str(), FM_ACCESS_WRITE, 0);
  fm1210(dropped, "half");
  EXPECT_EQ(fm1400(dropped, 1), FM_OK);
  EXPECT_EQ(read_file(file), "new\n");
  // A session reset drops an unfinished file the same way.
  const int unfinished = fm1010(file.c_str(), FM_ACCESS_WRITE, 0);
  fm1210(unfinished, "cut short");
  FM__reset_for_tests();
  EXPECT_EQ(read_file(file), "new\n");
  // Only listing.txt is left in the directory, so neither the dropped close nor the reset leaves
  // any other file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1);
}

TEST_F(WorkspaceTest, UnitsAppendReadAndRefuseBadCalls) {
  const fs::path file = dir_ / "log.txt";
  write_file(file, "one\n");
  // Append access keeps "one" and adds after it, which the two reads below confirm.
  const int appending = fm1010(file.c_str(), FM_ACCESS_APPEND, 0);
  fm1210(appending, "two");
  fm1400(appending, 0);
  const int reading = fm1010(file.c_str(), FM_ACCESS_READ, 0);
  char line[8];
  // Each read returns one line without its newline, in a buffer of 8 chars; the third read reports
  // FM_ERR_END.
  EXPECT_EQ(fm1110(reading, line, sizeof line), FM_OK);
  EXPECT_STREQ(line, "one");
  EXPECT_EQ(fm1110(reading, line, sizeof line), FM_OK);
  EXPECT_STREQ(line, "two");
  EXPECT_EQ(fm1110(reading, line, sizeof line), FM_ERR_END);
  fm1400(reading, 0);

  // The results are 0 for an existing file, 1 for a missing file in an existing directory,
  // FM_ERR_OPEN when the directory itself is missing, and FM_ERR_NAME for an empty name.
  EXPECT_EQ(fm1500(file.c_str()), 0);
  EXPECT_EQ(fm1500((dir_ / "none").c_str()), 1);
  EXPECT_EQ(fm1500((dir_ / "no-dir" / "none").c_str()), FM_ERR_OPEN);
  EXPECT_EQ(fm1500(""), FM_ERR_NAME);
  // A name one char longer than FM_MAX_SPEC is refused with the same status as a null name.
  EXPECT_EQ(fm1010(std::string(FM_MAX_SPEC + 1, 'f').c_str(), FM_ACCESS_WRITE, 0), FM_ERR_NAME);
  EXPECT_EQ(fm1010(nullptr, FM_ACCESS_WRITE, 0), FM_ERR_NAME);
  // 99 is none of the access codes, and 12345 was never handed out as a unit.
  EXPECT_EQ(fm1010(file.c_str(), 99, 0), FM_ERR_ACCESS);
  EXPECT_EQ(fm1210(12345, "x"), FM_ERR_UNIT);
  EXPECT_EQ(fm1400(12345, 0), FM_ERR_UNIT);
}

TEST_F(WorkspaceTest, LinesAreReadWholeAfterARewindAndNamesJoinWithinTheirBuffer) {
  const fs::path file = dir_ / "long.txt";
  const std::string long_line(5000, 'x');
  write_file(file, "first\n" + long_line + "\n");
  const int unit = fm1010(file.c_str(), FM_ACCESS_READ, 0);
  // A rewind before anything has been read also succeeds.
  EXPECT_EQ(fm1420(unit), FM_OK);
  for (int pass = 0; pass < 2; ++pass) {
    // The lines come back as heap strings that the caller frees; the 5000-char line comes back
    // whole rather than cut to a buffer.
    char *first = CFI_read_line(unit);
    char *second = CFI_read_line(unit);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(first, "first");
    EXPECT_EQ(second, long_line) << "a long line comes whole";
    EXPECT_EQ(CFI_read_line(unit), nullptr);
    std::free(first);
    std::free(second);
    // The rewind at the end of each pass lets the second pass read the same two lines again.
    EXPECT_EQ(fm1320(unit), FM_OK);
  }
  fm1400(unit, 0);
  // Once the unit is closed, reading, rewinding and the rewind before the loop (fm1420) all fail,
  // with FM_ERR_UNIT for the last two.
  EXPECT_EQ(CFI_read_line(unit), nullptr);
  EXPECT_EQ(fm1320(unit), FM_ERR_UNIT);
  EXPECT_EQ(fm1420(unit), FM_ERR_UNIT);

  char out[16];
  // With or without a trailing slash on the directory, the join gives one separator.
  EXPECT_EQ(fm1860("/d", "a.men", out, sizeof out), FM_OK);
  EXPECT_STREQ(out, "/d/a.men");
  EXPECT_EQ(fm1860("/d/", "a.men", out, sizeof out), FM_OK);
  EXPECT_STREQ(out, "/d/a.men");
  // "/dir/a_long_name.men" needs 21 chars, more than the 16 of `out`, so the join fails and leaves
  // `out` empty.
  EXPECT_EQ(fm1860("/dir", "a_long_name.men", out, sizeof out), FM_ERR_NAME);
  EXPECT_STREQ(out, "") << "a join that does not fit leaves nothing";
  EXPECT_EQ(fm1860(nullptr, "a", out, sizeof out), FM_ERR_NAME);
  // fm1930 maps a status to its message, with one fallback text for any value it does not know.
  EXPECT_STREQ(fm1930(FM_ERR_UNIT), "File is not open");
  EXPECT_STREQ(fm1930(12345), "Unknown file manager status");
}

} // namespace
