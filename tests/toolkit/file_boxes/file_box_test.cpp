// File and directory boxes as applications ask for them and the user works
// them: the texts the system prepares, the real directory the box shows,
// and what comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "headless/headless_boxes.h"
#include "headless/headless_files.h"
#include "kvui/base/test_hooks.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "session_fixture.h"

namespace fs = std::filesystem;

namespace {

class FileBoxTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    HL_set_output([this](const std::string &line) { printed_.push_back(line); });
    MT__set_ui_up(true);
    // The directory name carries the process id and the test name, so separate runs and tests do
    // not share one. It is removed first so leftovers cannot change the listings.
    dir_ = fs::temp_directory_path() /
           ("kvui-boxes-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "parts");
    // Two part files and one text file at the top, and one part file in `parts`, give the filters
    // something to pass and something to leave out.
    for (const char *name : {"a.prt", "b.prt", "notes.txt"})
      std::ofstream(dir_ / name) << name;
    std::ofstream(dir_ / "parts" / "c.prt") << "c";
  }
  void TearDown() override {
    fs::remove_all(dir_);
    SessionTest::TearDown();
  }
  static HL_file_box_state_s last_box() { return HL_ask_shown_file_boxes().back(); }
  fs::path dir_;
  std::vector<std::string> printed_;
};

TEST_F(FileBoxTest, AppendLabelMakesTheNameEndInTheExtension) {
  struct Case {
    const char *name;
    const char *expected;
  };
  // The extension is added unless the name already ends in it; a trailing dot is completed; dots
  // in directory parts are ignored.
  const Case cases[] = {
      {"part", "part.prt"},
      {"part.prt", "part.prt"},
      {"part.", "part.prt"},
      {"dir.v2/part", "dir.v2/part.prt"},
      {"C:\\a.b\\part", "C:\\a.b\\part.prt"},
  };
  for (const Case &c : cases) {
    char name[MT_FILE_NAME_SIZE];
    std::strcpy(name, c.name);
    EXPECT_TRUE(mtFileAppendLabel(name, "prt")) << c.name;
    EXPECT_STREQ(name, c.expected);
  }
  // None of these valid names shows a box.
  EXPECT_TRUE(HL_ask_shown_boxes().empty());
}

TEST_F(FileBoxTest, AppendLabelRefusesEmptyAndTooLongNamesWithABox) {
  char empty[MT_FILE_NAME_SIZE] = "";
  HL_queue_answer("OK");
  EXPECT_FALSE(mtFileAppendLabel(empty, "prt"));
  EXPECT_EQ(HL_ask_shown_boxes().back().lines.at(0), "Invalid zero length filename");

  char name[MT_FILE_NAME_SIZE];
  // 250 characters plus ".abcde" makes 256, over the limit of 255, so the name is refused and left
  // as it was.
  const std::string long_name(250, 'n');
  std::strcpy(name, long_name.c_str());
  HL_queue_answer("OK");
  EXPECT_FALSE(mtFileAppendLabel(name, "abcde"));
  EXPECT_STREQ(name, long_name.c_str());
  const HL_box_state_s box = HL_ask_shown_boxes().back();
  EXPECT_EQ(box.title, "Invalid Filename");
  EXPECT_EQ(box.lines.at(0), "Filename exceeds character limit of 255 including the file extension.");
}

TEST_F(FileBoxTest, MakeFilterReplacesTheNameAfterTheLastDirectoryMark) {
  struct Case {
    const char *path;
    const char *expected;
  };
  // The last directory mark may be a backslash, a slash or a closing bracket; a bare name is
  // replaced whole.
  const Case cases[] = {
      {"C:\\work\\old.txt", "C:\\work\\*.prt"},
      {"old.txt", "*.prt"},
      {"/home/user/old.txt", "/home/user/*.prt"},
      {"DISK$USER:[work]old.txt", "DISK$USER:[work]*.prt"},
  };
  for (const Case &c : cases) {
    char path[MT_FILTER_SIZE];
    std::strcpy(path, c.path);
    EXPECT_TRUE(mtFileMakeFilter(path, "*.prt"));
    EXPECT_STREQ(path, c.expected);
  }
  char full[MT_FILTER_SIZE];
  // The prefix "/" plus 250 "d" plus "/" is 252 characters, and "*.longpattern" adds 13, giving
  // 265; the test expects that not to fit.
  const std::string deep = "/" + std::string(250, 'd') + "/x";
  std::strcpy(full, deep.c_str());
  EXPECT_FALSE(mtFileMakeFilter(full, "*.longpattern"));
  EXPECT_STREQ(full, deep.c_str()) << "a filter that would not fit is refused";
}

TEST_F(FileBoxTest, FilterLabelsFollowTheTypeRegistryAndPatterns) {
  MT_file_dialog_s dialog;
  MT_init_file_data(&dialog);
  // The types are all files, one type from the registry, a pattern type with "*.abc", and a
  // pattern type with no pattern set here.
  dialog.num_types = 4;
  dialog.types[0] = MT_FILE_TYPE_ALL;
  dialog.types[1] = 66;
  dialog.types[2] = MT_FILE_TYPE_PATTERN;
  std::strcpy(dialog.patterns[2], "*.abc");
  dialog.types[3] = MT_FILE_TYPE_PATTERN;
  char **labels = MT__build_filter_array(&dialog);
  ASSERT_NE(labels, nullptr);
  EXPECT_STREQ(labels[0], "All Files (*)");
  EXPECT_STREQ(labels[1], "Color Definition File (*.cdf)");
  EXPECT_STREQ(labels[2], "abc File (*.abc)");
  EXPECT_STREQ(labels[3], "All Files (*.*)");
  // Freed with the same count that built the labels.
  MT__free_filter_array(labels, dialog.num_types);

  // The index is the type's position in the list; an unknown type falls back to 0.
  EXPECT_EQ(MT_fsb_get_selected_index(dialog.types, dialog.patterns, 4, 66), 1);
  EXPECT_EQ(MT_fsb_get_selected_index(dialog.types, dialog.patterns, 4, 12345), 0);
}

TEST_F(FileBoxTest, FileBoxShowsTheFiltersDirectoryAndHandsBackThePick) {
  char filter[MT_FILTER_SIZE];
  std::strcpy(filter, (dir_ / "*.prt").c_str());
  char chosen[MT_FILE_NAME_SIZE] = "";
  // Two picks: first into `parts/`, then `c.prt` there.
  HL_queue_pick("parts/");
  HL_queue_pick("c.prt");
  HL_queue_accept();
  EXPECT_EQ(MT_create_filebox("Choose a part", "Open Part", filter, "", chosen, 0, nullptr),
            MT_RESPONSE_OK);

  // The box opened in the filter's directory, showing what the filter passes.
  EXPECT_NE(std::find(printed_.begin(), printed_.end(),
                      "file box \"Open Part\" in " + dir_.string() +
                          ": parts/ a.prt b.prt [filter: Part File (*.prt)]"),
            printed_.end());
  const HL_file_box_state_s box = HL_ask_shown_file_boxes().front();
  EXPECT_EQ(box.title, "Open Part");
  // The recorded state is the box after the picks, now in `parts`.
  EXPECT_EQ(box.directory, (dir_ / "parts").string());
  EXPECT_EQ(box.entries, (std::vector<std::string>{"c.prt"}));
  EXPECT_EQ(box.filters, (std::vector<std::string>{"Part File (*.prt)"}));
  EXPECT_EQ(std::string(chosen), (dir_ / "parts" / "c.prt").string());
  // The filter is rewritten to the directory the user ended in.
  EXPECT_EQ(std::string(filter), (dir_ / "parts" / "*.prt").string());
  EXPECT_STREQ(KVUI_ask_message(UI_PROMPT_AREA), "") << "the cue is cleared after the box";
}

TEST_F(FileBoxTest, ChangingTheFilterChangesTheEntriesAndCancelLeavesTheNameAlone) {
  MT_file_dialog_s dialog;
  MT_init_file_data(&dialog);
  char chosen[MT_FILE_NAME_SIZE] = "untouched";
  dialog.title = "Pick";
  dialog.directory = dir_.c_str();
  dialog.file_name = chosen;
  dialog.num_types = 2;
  dialog.types[0] = 63;
  dialog.types[1] = 79;
  // Selects the second type before the box is dismissed, so the last listing is the one under that
  // type.
  HL_queue_filter(1);
  HL_queue_dismiss();
  EXPECT_EQ(MT_create_file_dialog(&dialog), MT_RESPONSE_CANCEL);
  EXPECT_EQ(last_box().entries, (std::vector<std::string>{"parts/", "notes.txt"}));
  EXPECT_STREQ(chosen, "untouched");
}

TEST_F(FileBoxTest, BoxWithSixExtraItemsIsRefused) {
  // Raised so that the refusal is logged.
  ERROR_set_checking_level(1);
  MT_item_s items[6]{};
  char filter[MT_FILTER_SIZE] = "*.prt";
  char chosen[MT_FILE_NAME_SIZE] = "";
  // Six extra items are refused before any box appears.
  EXPECT_EQ(MT_create_filebox("", "Six", filter, "", chosen, 6, items), MT_RESPONSE_CANCEL);
  EXPECT_TRUE(logged("numItems < 6")) << log();
  EXPECT_TRUE(HL_ask_shown_file_boxes().empty());
}

TEST_F(FileBoxTest, FileBoxGeometryIsTheWindowingLayers) {
  MT_set_fsb_geometry(33, 44);
  std::int16_t x = 0;
  std::int16_t y = 0;
  MT_get_fsb_geometry(&x, &y);
  EXPECT_EQ(x, 33);
  EXPECT_EQ(y, 44);
}

TEST_F(FileBoxTest, DirectoryBoxStartsInAValidDirectoryAndAnswersThePick) {
  MT_directory_dialog_s attr;
  // The directory does not exist, so `directory` stays null and a line is logged.
  MT_init_directory_attributes(&attr, "Folder", "Choose a folder", "/no/such/folder", nullptr);
  EXPECT_EQ(attr.directory, nullptr);
  EXPECT_TRUE(logged(" [/no/such/folder] This is not a valid directory. Using system default instead."));
  MT_free_directory_attributes(&attr);

  MT_init_directory_attributes(&attr, "Folder", "", dir_.c_str(), nullptr);
  HL_queue_pick("parts/");
  HL_queue_accept();
  EXPECT_EQ(MT_create_directory_dialog(&attr), MT_RESPONSE_OK);
  EXPECT_EQ(std::string(attr.result), (dir_ / "parts").string());
  // The box is flagged as a directory box, not a file box.
  EXPECT_TRUE(last_box().directory_box);
  MT_free_directory_attributes(&attr);
}

} // namespace
