// The file-dialog defaults through the older calling convention of counted
// strings, as an older caller uses them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <kvui/bui.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include "headless/headless.h"
#include "headless/headless_files.h"
#include "kvui/base/test_hooks.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "session_fixture.h"
#include "temp_dir.h"

namespace {

// Each test gets a temporary directory holding a.prt and sub/b.prt. Their own names serve as their
// contents.
class CountedDefaultsTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    HL_set_output([](const std::string &) {});
    MT__set_ui_up(true);
    for (const char *name : {"a.prt", "sub/b.prt"})
      dir_.write(name, name);
  }
  // Converts text to a counted FSPEC, and fails the test if the conversion refuses it.
  static FSPEC spec(const std::string &text) {
    FSPEC out{};
    EXPECT_TRUE(bui_Util_ConvertToCFI(text.c_str(), &out)) << text;
    return out;
  }
  // Turns an FSPEC back into text through a buffer of DFR_PATH_SIZE characters.
  static std::string text(const FSPEC &fspec) {
    char out[DFR_PATH_SIZE];
    bui_Util_ConvertFromCFI(&fspec, out);
    return out;
  }
  // Reads the directory remembered for one file kind.
  static std::string path_of(int index) {
    char path[DFR_PATH_SIZE];
    bui_Util_GetDFRPath(index, path);
    return path;
  }
  temp_dir dir_;
};

TEST_F(CountedDefaultsTest, CountedStringsCarryTheirLengthAndRefuseWhatDoesNotFit) {
  // A string of exactly CFI_MAX_PATH_NAME_LEN characters fits and comes back whole. One character
  // more is refused, and the stale length of 5 is cleared to 0.
  const std::string longest(CFI_MAX_PATH_NAME_LEN, 'p');
  EXPECT_EQ(text(spec(longest)), longest);
  EXPECT_EQ(text(spec("")), "");
  FSPEC over{};
  over.length = 5;
  EXPECT_FALSE(bui_Util_ConvertToCFI((longest + "q").c_str(), &over));
  EXPECT_EQ(over.length, 0);
  // A length below zero or above the maximum reads back as empty text, whatever the buffer holds.
  for (std::int32_t bad : {-1, CFI_MAX_PATH_NAME_LEN + 1}) {
    FSPEC wrong = spec("abc");
    wrong.length = bad;
    EXPECT_EQ(text(wrong), "") << bad;
  }
  // The buffer has no terminator anywhere, so only the length of 3 limits the result to "zzz".
  FSPEC unterminated{};
  std::memset(unterminated.text, 'z', sizeof unterminated.text);
  unterminated.length = 3;
  EXPECT_EQ(text(unterminated), "zzz");
}

TEST_F(CountedDefaultsTest, SavedFileTeachesTheDirectoryAndOnlyFilterKindsTheFilter) {
  const std::string sub = (dir_.path() / "sub").string();
  const FSPEC file = spec(sub + "/b.men");
  const FSPEC filter = spec(sub + "/*.men");
  // Both kinds learn the file's directory, but only kind 23 also keeps the filter, as
  // filenameandfilter then shows.
  bui_Util_SaveFileAndFilter(&file, &filter, 23); // kind 23 has a filter directory
  bui_Util_SaveFileAndFilter(&file, &filter, 6);  // kind 6 has none
  EXPECT_EQ(path_of(23), sub);
  EXPECT_EQ(path_of(6), sub);
  FSPEC kind_filter{}, kind_directory{};
  bui_Util_filenameandfilter(23, &kind_filter, &kind_directory);
  EXPECT_EQ(text(kind_filter), sub + "/*.men");
  EXPECT_EQ(text(kind_directory), sub);

  // A file whose directory does not exist teaches nothing; a kind outside
  // the table is refused.
  const FSPEC nowhere = spec("/no/such/dir/x.prt");
  // The directory does not exist, so kind 6 keeps sub.
  bui_Util_SaveFileAndFilter(&nowhere, &filter, 6);
  EXPECT_EQ(path_of(6), sub);
  // DFR_MAX_TABLE_SIZE is one past the last kind. The call is made only to be refused.
  bui_Util_SaveFileAndFilter(&file, &filter, DFR_MAX_TABLE_SIZE);
}

TEST_F(CountedDefaultsTest, ExtractDirNameGivesAnExistingDirectoryAndItsFilter) {
  const std::string root = dir_.path().string();
  const struct {
    std::string spec;
    std::string dirname;
    std::string filter;
  } cases[] = {
      {root + "/a.prt", root, root + "/*.prt"},
      {root + "/sub", root + "/sub", root + "/sub/*.prt"},
      {"/no/such/dir/a.prt", "", "*.prt"},
  };
  for (const auto &c : cases) {
    // Both buffers start as "x", so an empty result proves the call wrote them.
    char dirname[DFR_PATH_SIZE] = "x";
    char filter[DFR_PATH_SIZE] = "x";
    bui_Util_ExtractDirName(c.spec.c_str(), dirname, filter, "*.prt");
    EXPECT_EQ(std::string(dirname), c.dirname) << c.spec;
    EXPECT_EQ(std::string(filter), c.filter) << c.spec;
  }
}

TEST_F(CountedDefaultsTest, OlderFileBoxAnswersStatusThreeTwoAndCutsTheName) {
  const char cue_text[] = "Choose a part";
  const C_MSG_PTR cue{static_cast<std::int32_t>(std::strlen(cue_text)), cue_text};
  const C_MSG_PTR title{4, "Open"};
  FSPEC filter = spec((dir_.path() / "*.prt").string());
  // A one-character blank counts as no default, so the box opens with an empty name.
  const FSPEC no_default = spec(" "); // one character counts as empty
  FSPEC file = spec("kept");
  int status = 0;
  HL_queue_dismiss();
  bui_filenameandfilter(&cue, &title, &filter, &no_default, &file, 8, &status);
  // Status 2 is a dismissed box, and it leaves file unchanged as "kept".
  EXPECT_EQ(status, 2);
  EXPECT_EQ(text(file), "kept");
  EXPECT_EQ(HL_ask_shown_file_boxes().back().title, "Open");
  EXPECT_EQ(HL_ask_shown_file_boxes().back().name, "") << "no default name";

  HL_queue_pick("a.prt");
  HL_queue_accept();
  bui_filenameandfilter(&cue, &title, &filter, &no_default, &file, 8, &status);
  // Status 3 is an accepted pick. The full path is cut to 8 characters, the length passed.
  EXPECT_EQ(status, 3);
  EXPECT_EQ(text(file), (dir_.path() / "a.prt").string().substr(0, 8));
}

} // namespace
